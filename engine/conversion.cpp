#include "engine/conversion.h"

#include "engine/text.h"
#include "engine/xml_value.h"

#include <string_view>
#include <unordered_map>

namespace morvane {
namespace {

// A source line as the lookup sees it: trimmed, lower-cased, with the blanks around "="
// absorbed, split at its first "=".
struct SourceSetting {
    std::string key;
    std::string value;
};

// Maps each key to the first source line that sets it. A line sets the key before its first
// "=" only when that key also occurs in the trimmed, lower-cased line itself, so a key that
// only forms once tabs are removed ("expo<TAB>sure") sets nothing.
class SourceSettings {
public:
    SourceSettings(const LineList& sourceLines, const CodePage& codePage) {
        for (const auto& line : sourceLines) {
            const std::string lowered = LowerAscii(TrimBlanks(line));
            std::string normalised = ReplaceEvery(lowered, " =", "=", codePage);
            normalised = ReplaceEvery(normalised, "\t", "", codePage);
            normalised = ReplaceEvery(normalised, "= ", "=", codePage);
            const auto equals = normalised.find('=');
            if (equals == std::string::npos || equals == 0) {
                continue;
            }
            std::string key = normalised.substr(0, equals);
            if (FindText(key, lowered) == 0) {
                continue;
            }
            settings_.try_emplace(std::move(key), normalised.substr(equals + 1));
        }
    }

    const std::string* Find(const std::string& key) const {
        const auto found = settings_.find(key);
        return found == settings_.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::string, std::string> settings_;
};

// The key of a template attribute line: after "crs:", up to the first "=". Empty for lines
// without one, which are copied as they stand.
std::string TemplateKey(const std::string& templateLine) {
    const std::string trimmed = TrimBlanks(templateLine);
    const std::int64_t equals = FindText("=", trimmed);
    return CopyText(trimmed, 5, equals - 5);
}

// Namespace declarations belong to the packet's structure, not to the settings.
bool IsNamespaceDeclaration(const std::string& templateLine) {
    return TrimBlanks(templateLine).starts_with("xmlns:");
}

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

} // namespace

LineList ConvertLines(const LineList& templateLines, std::size_t headerCount,
                      const LineList& sourceLines, const CodePage& codePage) {
    const SourceSettings settings(sourceLines, codePage);
    LineList output;
    output.reserve(templateLines.size() + 13);
    ToneCurve curve = ToneCurve::Linear;
    for (std::size_t index = 0; index < templateLines.size(); ++index) {
        const std::string& line = templateLines[index];
        const std::string key = TemplateKey(line);
        const std::string* found = nullptr;
        if (index >= headerCount && !key.empty() && !IsNamespaceDeclaration(line)) {
            found = settings.Find(LowerAscii(key));
        }
        if (found == nullptr) {
            output.push_back(line);
            continue;
        }
        std::string_view value = *found;
        if (!value.empty() && value.back() == ',') {
            value.remove_suffix(1);
        }
        curve = CurveAfter(curve, value);
        std::string rebuilt = "   crs:" + key + "=" + QuotedAttributeValue(value);
        rebuilt.append(TextAfterValue(line));
        output.push_back(std::move(rebuilt));
    }
    for (auto& closing : ClosingLines(curve)) {
        output.push_back(std::move(closing));
    }
    return output;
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
    LineList sourceList;
    LineList outputList;
    ConvertPreset(TemplateFor(flavour), HeaderCountFor(flavour), sourcePath, destinationPath,
                  sourceList, outputList, codePage);
}

} // namespace morvane
