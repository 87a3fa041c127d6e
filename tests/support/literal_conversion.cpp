/*
 * Converts a template's lines against a preset's lines by plain repeated searching, as a slow
 * reference for the engine's result. LiteralConvertLines copies the header, then looks through the
 * source lines for each remaining template line and writes either a rebuilt attribute or the
 * template line unchanged. ReplaceEvery tidies the blanks around the equals sign, and the curve
 * noted along the way picks the closing lines.
 */
#include "support/literal_conversion.h"

#include "engine/templates/templates.h"
#include "engine/text/text.h"
#include "engine/text/xml_value.h"

namespace morvane::test {

std::string ReplaceEvery(std::string_view text, std::string_view oldPattern,
                         std::string_view newText, const CodePage& codePage) {
    // An empty pattern would be found at the same place forever, since the search would never move
    // on.
    if (oldPattern.empty()) {
        return std::string(text);
    }
    const std::vector<bool> secondBytes = codePage.SecondBytes(text);
    std::string result;
    result.reserve(text.size());
    std::size_t copiedUpTo = 0;
    std::size_t searchFrom = 0;
    for (;;) {
        const auto found = text.find(oldPattern, searchFrom);
        if (found == std::string_view::npos) {
            break;
        }
        // The match starts inside a two-byte character, so the search resumes one byte later and
        // nothing is copied yet; the skipped bytes go out with the next piece.
        if (secondBytes[found]) {
            searchFrom = found + 1;
            continue;
        }
        result.append(text.substr(copiedUpTo, found - copiedUpTo));
        result.append(newText);
        copiedUpTo = found + oldPattern.size();
        searchFrom = copiedUpTo;
    }
    result.append(text.substr(copiedUpTo));
    return result;
}

LineList LiteralConvertLines(const LineList& templateLines, std::size_t headerCount,
                             const LineList& sourceLines, const CodePage& codePage) {
    LineList output(templateLines.begin(),
                    templateLines.begin() + static_cast<std::ptrdiff_t>(headerCount));
    ToneCurve curve = ToneCurve::Linear;
    // Each source line trimmed and lowered, once: the same for every template line.
    std::vector<std::string> lowered;
    lowered.reserve(sourceLines.size());
    for (const auto& sourceLine : sourceLines) {
        lowered.push_back(LowerAscii(TrimBlanks(sourceLine)));
    }
    for (std::size_t i = headerCount; i < templateLines.size(); ++i) {
        const std::string& line = templateLines[i];
        const std::string t = TrimBlanks(line);
        const std::int64_t e = FindText("=", t);
        // Positions count from 1, so in crs:Exposure="0" the equals sign is at 13 and the 8
        // characters from position 5 give Exposure.
        const std::string key = CopyText(t, 5, e - 5);
        const std::string k = LowerAscii(key);
        bool matched = false;
        for (const std::string& s : lowered) {
            if (t.starts_with("xmlns:")) {
                break;
            }
            if (FindText(k, s) == 0) {
                continue;
            }
            // "contrast = 25," becomes "contrast=25,". Each pass takes one blank, so a key
            // followed by two blanks keeps one and does not match below.
            std::string n = ReplaceEvery(s, " =", "=", codePage);
            n = ReplaceEvery(n, "\t", "", codePage);
            n = ReplaceEvery(n, "= ", "=", codePage);
            const std::int64_t p = FindText("=", n);
            // The key must be equal as a whole: a line for exposure2012 contains exposure but is
            // not its setting.
            if (CopyText(n, 1, p - 1) != k) {
                continue;
            }
            std::string v = CopyText(n, p + 1, static_cast<std::int64_t>(n.size()) - p);
            if (!v.empty() && v.back() == ',') {
                v.pop_back();
            }
            if (FindText("medium contrast", v) > 0) {
                curve = ToneCurve::MediumContrast;
            }
            if (FindText("strong contrast", v) > 0) {
                curve = ToneCurve::StrongContrast;
            }
            const auto closingQuote = line.rfind('"');
            // Keeps what follows the last quote of the template line, such as a closing bracket,
            // but only if that quote comes after the equals sign.
            const std::string after =
                closingQuote != std::string::npos && closingQuote > line.find('=')
                    ? line.substr(closingQuote + 1)
                    : std::string();
            output.push_back("   crs:" + key + "=" + QuotedAttributeValue(v) + after);
            matched = true;
            // The first source line with the key wins; later duplicates are not looked at.
            break;
        }
        if (!matched) {
            output.push_back(line);
        }
    }
    for (const auto& closing : ClosingLines(curve)) {
        output.push_back(closing);
    }
    return output;
}

} // namespace morvane::test
