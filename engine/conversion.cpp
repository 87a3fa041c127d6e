#include "engine/conversion.h"

#include "engine/prepared_template.h"
#include "engine/source_index.h"
#include "engine/text.h"
#include "engine/xml_value.h"
#include "platform/files.h"

#include <string_view>

namespace morvane {
namespace {

// What follows the quoted value in a template line (the ">" that closes the description's
// start tag on the last line), kept when the value is replaced.
std::string_view TextAfterValue(std::string_view templateLine) {
    const auto equals = templateLine.find('=');
    const auto closingQuote = templateLine.rfind('"');
    if (equals == std::string_view::npos || closingQuote == std::string_view::npos ||
        closingQuote <= equals) {
        return {};
    }
    return templateLine.substr(closingQuote + 1);
}

ToneCurve CurveAfter(ToneCurve curve, std::string_view value) {
    if (FindText("medium contrast", value) > 0) {
        curve = ToneCurve::MediumContrast;
    }
    if (FindText("strong contrast", value) > 0) {
        curve = ToneCurve::StrongContrast;
    }
    return curve;
}

// Hands each output line to `emit` in order: the template filled in from `index`, then the
// tone curve and the closing lines.
template <typename Emit>
void AssembleOutput(const PreparedTemplate& prepared, const SourceIndex& index, Emit&& emit) {
    const LineList& lines = *prepared.lines;
    ToneCurve curve = ToneCurve::Linear;
    std::string rebuilt;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const auto& id = prepared.keyIds[at];
        const std::string* found = id ? index.Find(*id) : nullptr;
        if (found == nullptr) {
            emit(lines[at]);
            continue;
        }
        std::string_view value = *found;
        if (!value.empty() && value.back() == ',') {
            value.remove_suffix(1);
        }
        curve = CurveAfter(curve, value);
        rebuilt.assign("   crs:");
        rebuilt += prepared.keys[at];
        rebuilt += '=';
        AppendQuotedAttributeValue(rebuilt, value);
        rebuilt += TextAfterValue(lines[at]);
        emit(rebuilt);
    }
    for (const auto& closing : ClosingLines(curve)) {
        emit(closing);
    }
}

LineList ConvertSourceLines(const PreparedTemplate& prepared, const LineList& sourceLines,
                            const CodePage& codePage) {
    SourceIndex index(prepared.keyTable, codePage);
    for (const auto& line : sourceLines) {
        if (!index.Add(line)) {
            break;
        }
    }
    LineList output;
    output.reserve(prepared.lines->size() + 13);
    AssembleOutput(prepared, index, [&](std::string_view line) { output.emplace_back(line); });
    return output;
}

} // namespace

LineList ConvertLines(const LineList& templateLines, std::size_t headerCount,
                      const LineList& sourceLines, const CodePage& codePage) {
    // A built-in template (the window keeps copies of both) is prepared once for good; any
    // other template is prepared for this call.
    for (const auto flavour : {Flavour::Old, Flavour::New}) {
        if (headerCount == HeaderCountFor(flavour) && templateLines == TemplateFor(flavour)) {
            return ConvertSourceLines(PreparedTemplateFor(flavour), sourceLines, codePage);
        }
    }
    return ConvertSourceLines(PrepareTemplate(templateLines, headerCount), sourceLines, codePage);
}

std::string ConvertText(Flavour flavour, std::string_view sourceBytes, const CodePage& codePage) {
    const PreparedTemplate& prepared = PreparedTemplateFor(flavour);
    SourceIndex index(prepared.keyTable, codePage);
    ForEachLine(sourceBytes, [&](std::string_view line) { return index.Add(line); });
    std::string text;
    text.reserve(16 * 1024);
    AssembleOutput(prepared, index, [&](std::string_view line) {
        text.append(line);
        text.append("\r\n");
    });
    return text;
}

void ConvertPreset(const LineList& templateLines, std::size_t headerCount,
                   const std::string& sourcePath, const std::string& destinationPath,
                   LineList& sourceList, LineList& outputList, const CodePage& codePage) {
    outputList.clear();
    sourceList = LoadLines(sourcePath);
    outputList = ConvertLines(templateLines, headerCount, sourceList, codePage);
    SaveLines(outputList, destinationPath);
}

void ConvertPreset(Flavour flavour, const std::string& sourcePath,
                   const std::string& destinationPath, const CodePage& codePage) {
    // No line lists to keep: the source is read once, scanned in place and the output text
    // written in one piece.
    const std::string source = ReadWholeFile(sourcePath);
    WriteWholeFile(destinationPath, ConvertText(flavour, source, codePage));
}

} // namespace morvane
