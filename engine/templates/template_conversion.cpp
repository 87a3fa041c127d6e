/*
 * Writes a preset by walking the prepared template once and putting in the values that the source
 * index finds for its keys. Template lines without a match are copied in runs, while a matched
 * line is rebuilt around its value. Matched values also pass through the curve choice, whose
 * result picks the closing lines. The optional report is made from the same index, so it agrees
 * with the text.
 */
#include "engine/templates/template_conversion.h"

#include "engine/templates/prepared_template.h"
#include "engine/templates/source_index.h"
#include "engine/templates/template_report.h"
#include "engine/text/text.h"
#include "engine/text/xml_value.h"

namespace morvane {
namespace {

ToneCurve CurveAfter(ToneCurve curve, std::string_view value) {
    // Most values are numbers, too short to name a curve.
    if (value.size() < std::string_view("medium contrast").size()) {
        // Both curve names are 15 characters long, so one length check serves the two.
        return curve;
    }
    if (FindText("medium contrast", value) > 0) {
        curve = ToneCurve::MediumContrast;
    }
    // Tested last, so strong wins when a value holds both names.
    if (FindText("strong contrast", value) > 0) {
        curve = ToneCurve::StrongContrast;
    }
    return curve;
}

// The closing lines of a curve as one text, made once.
const std::string& ClosingText(ToneCurve curve) {
    static const std::string linear = JoinLines(ClosingLines(ToneCurve::Linear));
    static const std::string medium = JoinLines(ClosingLines(ToneCurve::MediumContrast));
    static const std::string strong = JoinLines(ClosingLines(ToneCurve::StrongContrast));
    return curve == ToneCurve::StrongContrast   ? strong
           : curve == ToneCurve::MediumContrast ? medium
                                                : linear;
}

// The output text: runs of template lines copied in one piece, attribute lines with a value
// from the source, and the closing lines with the tone curve the values chose.
std::string AssembleOutput(const PreparedTemplate& prepared, const SourceIndex& index) {
    std::string text;
    text.reserve(prepared.text.size() + 1024);
    const auto copyLines = [&](std::size_t from, std::size_t to) {
        // lineStarts needs one entry more than there are lines: the final copy reads the one at
        // keyIds.size().
        const std::size_t start = prepared.lineStarts[from];
        text.append(prepared.text, start, prepared.lineStarts[to] - start);
    };
    ToneCurve curve = ToneCurve::Linear;
    std::size_t copiedUpTo = 0;
    for (std::size_t at = 0; at < prepared.keyIds.size(); ++at) {
        const auto& id = prepared.keyIds[at];
        const auto found = id ? index.Find(*id) : std::nullopt;
        if (!found) {
            continue;
        }
        std::string_view value = *found;
        // One separating comma is dropped: "0.50," is written as "0.50".
        if (!value.empty() && value.back() == ',') {
            value.remove_suffix(1);
        }
        // Matches are met in template order, so the last value naming a curve wins, wherever it
        // stood in the source.
        curve = CurveAfter(curve, value);
        // Copies nothing when the line before was replaced too, as both ends are then equal.
        copyLines(copiedUpTo, at);
        text += prepared.attributeStarts[at];
        AppendQuotedAttributeValue(text, value);
        text += prepared.attributeEnds[at];
        text += "\r\n";
        copiedUpTo = at + 1;
    }
    copyLines(copiedUpTo, prepared.keyIds.size());
    text += ClosingText(curve);
    return text;
}

} // namespace

Converted ConvertWithTemplate(Flavour flavour, std::string_view sourceBytes,
                              const CodePage& codePage, bool wantReport) {
    const PreparedTemplate& prepared = PreparedTemplateFor(flavour);
    const SourceIndex index(prepared.keyTable, sourceBytes, codePage);
    Converted converted{AssembleOutput(prepared, index), {}};
    if (wantReport) {
        converted.report = ReportTemplateConversion(prepared, index, sourceBytes);
    }
    return converted;
}

} // namespace morvane
