/*
 * Prepares a template's lines for merging with a source. Each line yields its key, a lower-cased
 * lookup key and the text around its value. The lookup keys form a KeyTable, whose ids are then
 * matched back to the lines. The per-line vectors stay parallel, with empty entries for lines that
 * are not looked up.
 */
#include "engine/templates/prepared_template.h"

#include "engine/text/text.h"

namespace morvane {
namespace {

// The key of a template attribute line: after "crs:", up to the first "=". Empty for lines
// without one, which are copied as they stand.
std::string TemplateKey(const std::string& templateLine) {
    const std::string trimmed = TrimBlanks(templateLine);
    const std::int64_t equals = FindText("=", trimmed);
    // Positions count from one: in "crs:Tint=" the "=" is ninth, so four characters are taken from
    // the fifth.
    return CopyText(trimmed, 5, equals - 5);
}

// What follows the quoted value in a template line, kept when the value is replaced.
std::string TextAfterValue(std::string_view templateLine) {
    const auto equals = templateLine.find('=');
    // The last quote closes the value, so `crs:Tint="0">` leaves ">".
    const auto closingQuote = templateLine.rfind('"');
    if (equals == std::string_view::npos || closingQuote == std::string_view::npos ||
        closingQuote <= equals) {
        return {};
    }
    return std::string(templateLine.substr(closingQuote + 1));
}

// Namespace declarations belong to the packet's structure, not to the settings.
bool IsNamespaceDeclaration(const std::string& templateLine) {
    return TrimBlanks(templateLine).starts_with("xmlns:");
}

PreparedTemplate PrepareTemplate(const LineList& templateLines, std::size_t headerCount) {
    std::vector<std::string> keys;
    std::vector<std::string> lookupKeys;
    for (std::size_t index = 0; index < templateLines.size(); ++index) {
        const std::string& line = templateLines[index];
        std::string key = TemplateKey(line);
        // TemplateKey does not check the prefix, so a namespace declaration also yields a key and
        // must be excluded here.
        const bool lookedUp = index >= headerCount && !key.empty() && !IsNamespaceDeclaration(line);
        lookupKeys.push_back(lookedUp ? LowerAscii(key) : std::string());
        keys.push_back(std::move(key));
    }
    KeyTable table(lookupKeys);
    std::vector<std::optional<std::size_t>> keyIds;
    for (const auto& lookupKey : lookupKeys) {
        // Lines that repeat a key share one id.
        keyIds.push_back(lookupKey.empty() ? std::nullopt : table.IdOf(lookupKey));
    }
    // The locals are moved from here on, so the loop below reads `prepared` instead.
    PreparedTemplate prepared{
        std::move(keys), std::move(keyIds), std::move(table), JoinLines(templateLines), {}, {}, {}};
    std::size_t start = 0;
    for (std::size_t index = 0; index < templateLines.size(); ++index) {
        prepared.lineStarts.push_back(start);
        // Two more for CR LF: lines of 10 and 5 bytes start at 0 and 12, and the closing entry is
        // 19.
        start += templateLines[index].size() + 2;
        prepared.attributeStarts.push_back(
            prepared.keyIds[index] ? "   crs:" + prepared.keys[index] + "=" : std::string());
        prepared.attributeEnds.push_back(
            prepared.keyIds[index] ? TextAfterValue(templateLines[index]) : std::string());
    }
    prepared.lineStarts.push_back(start);
    return prepared;
}

} // namespace

// The first call prepares both flavours, whichever is asked for; the returned reference stays
// valid until static objects are destroyed.
const PreparedTemplate& PreparedTemplateFor(Flavour flavour) {
    static const PreparedTemplate oldFlavour =
        PrepareTemplate(TemplateFor(Flavour::Old), HeaderCountFor(Flavour::Old));
    static const PreparedTemplate newFlavour =
        PrepareTemplate(TemplateFor(Flavour::New), HeaderCountFor(Flavour::New));
    return flavour == Flavour::Old ? oldFlavour : newFlavour;
}

} // namespace morvane
