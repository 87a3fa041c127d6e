#include "engine/conversion.h"

#include "engine/prepared_template.h"
#include "engine/source_index.h"
#include "engine/text.h"
#include "engine/xml_value.h"
#include "platform/files.h"

#include <string_view>

namespace morvane {
namespace {

ToneCurve CurveAfter(ToneCurve curve, std::string_view value) {
    // Most values are numbers, too short to name a curve.
    if (value.size() < std::string_view("medium contrast").size()) {
        return curve;
    }
    if (FindText("medium contrast", value) > 0) {
        curve = ToneCurve::MediumContrast;
    }
    if (FindText("strong contrast", value) > 0) {
        curve = ToneCurve::StrongContrast;
    }
    return curve;
}

// Fills the template in from `index`, handing the output to `sink` in order: runs of template
// lines copied as they stand, attribute lines with a value from the source, and the closing
// lines with the tone curve the values chose.
template <typename Sink>
void AssembleOutput(const PreparedTemplate& prepared, const SourceIndex& index, Sink& sink) {
    ToneCurve curve = ToneCurve::Linear;
    std::size_t copiedUpTo = 0;
    for (std::size_t at = 0; at < prepared.keyIds.size(); ++at) {
        const auto& id = prepared.keyIds[at];
        const auto found = id ? index.Find(*id) : std::nullopt;
        if (!found) {
            continue;
        }
        std::string_view value = *found;
        if (!value.empty() && value.back() == ',') {
            value.remove_suffix(1);
        }
        curve = CurveAfter(curve, value);
        sink.CopyLines(copiedUpTo, at);
        sink.AddAttribute(at, value);
        copiedUpTo = at + 1;
    }
    sink.CopyLines(copiedUpTo, prepared.keyIds.size());
    sink.AddClosingLines(curve);
}

// Collects the output as a line list.
class LineListSink {
public:
    explicit LineListSink(const PreparedTemplate& prepared) : prepared_(prepared) {
        lines_.reserve(prepared.lines->size() + 13);
    }
    void CopyLines(std::size_t from, std::size_t to) {
        lines_.insert(lines_.end(), prepared_.lines->begin() + static_cast<std::ptrdiff_t>(from),
                      prepared_.lines->begin() + static_cast<std::ptrdiff_t>(to));
    }
    void AddAttribute(std::size_t at, std::string_view value) {
        std::string& line = lines_.emplace_back(prepared_.attributeStarts[at]);
        AppendQuotedAttributeValue(line, value);
        line += prepared_.attributeEnds[at];
    }
    void AddClosingLines(ToneCurve curve) {
        const LineList& closing = ClosingLines(curve);
        lines_.insert(lines_.end(), closing.begin(), closing.end());
    }
    LineList Take() { return std::move(lines_); }

private:
    const PreparedTemplate& prepared_;
    LineList lines_;
};

// Writes the output straight into the text of a file, every line ended by CR LF.
class TextSink {
public:
    explicit TextSink(const PreparedTemplate& prepared) : prepared_(prepared) {
        text_.reserve(prepared.text.size() + 1024);
    }
    void CopyLines(std::size_t from, std::size_t to) {
        const std::size_t start = prepared_.lineStarts[from];
        text_.append(prepared_.text, start, prepared_.lineStarts[to] - start);
    }
    void AddAttribute(std::size_t at, std::string_view value) {
        text_ += prepared_.attributeStarts[at];
        AppendQuotedAttributeValue(text_, value);
        text_ += prepared_.attributeEnds[at];
        text_ += "\r\n";
    }
    void AddClosingLines(ToneCurve curve) { text_ += ClosingText(curve); }
    std::string Take() { return std::move(text_); }

private:
    static const std::string& ClosingText(ToneCurve curve) {
        static const std::string linear = JoinLines(ClosingLines(ToneCurve::Linear));
        static const std::string medium = JoinLines(ClosingLines(ToneCurve::MediumContrast));
        static const std::string strong = JoinLines(ClosingLines(ToneCurve::StrongContrast));
        return curve == ToneCurve::StrongContrast   ? strong
               : curve == ToneCurve::MediumContrast ? medium
                                                    : linear;
    }

    const PreparedTemplate& prepared_;
    std::string text_;
};

LineList ConvertSourceLines(const PreparedTemplate& prepared, const LineList& sourceLines,
                            const CodePage& codePage) {
    SourceIndex index(prepared.keyTable, codePage);
    for (const auto& line : sourceLines) {
        if (!index.Add(line)) {
            break;
        }
    }
    LineListSink sink(prepared);
    AssembleOutput(prepared, index, sink);
    return sink.Take();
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
    index.AddText(sourceBytes);
    TextSink sink(prepared);
    AssembleOutput(prepared, index, sink);
    return sink.Take();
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
