/*
 * Sorts settings into three lists after a conversion. The template's keys come first: those the
 * index finds are carried, the rest stay at their defaults. The source is then read again for its
 * own setting names, and those not carried are left behind with a reason. Names are matched in
 * lower case, but the lists keep the spelling of the template or the source.
 */
#include "engine/templates/template_report.h"

#include "engine/lua/lua_reader.h"
#include "engine/text/line_list.h"
#include "engine/text/text.h"

#include <set>

namespace morvane {
namespace {

// The names of the source's settings, in order, each once.
std::vector<std::string> SourceSettingNames(std::string_view sourceBytes) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    const auto add = [&](std::string name) {
        // The set takes a copy, so the name can still be moved into the list. Names that differ
        // only in case both stay.
        if (!name.empty() && seen.insert(name).second) {
            names.push_back(std::move(name));
        }
    };
    try {
        const LuaDocument document = ReadLuaPreset(sourceBytes);
        const auto value = document.Root().Find("value");
        const auto settings = value ? value->Find("settings") : std::nullopt;
        // A readable preset without a settings table also goes on to the line reading below.
        if (settings && settings->IsTable()) {
            for (const LuaField field : settings->Fields()) {
                if (!field.IsPositional()) {
                    add(std::string(field.Name()));
                }
            }
            return names;
        }
    } catch (const LuaSyntaxError&) {
        // Not a readable table: fall back to the lines below.
    }
    ForEachLine(sourceBytes, [&](std::string_view line) {
        const std::string trimmed = TrimBlanks(line);
        const auto equals = trimmed.find('=');
        // The name ends at the first '=': "Exposure = 0.5," gives "Exposure", and a line without
        // one names nothing.
        if (equals != std::string::npos) {
            add(TrimBlanks(trimmed.substr(0, equals)));
        }
        return true;
    });
    return names;
}

} // namespace

ConversionReport ReportTemplateConversion(const PreparedTemplate& prepared,
                                          const SourceIndex& index, std::string_view sourceBytes) {
    ConversionReport report;
    std::set<std::string> found;
    for (std::size_t at = 0; at < prepared.keyIds.size(); ++at) {
        const auto& id = prepared.keyIds[at];
        if (!id) {
            continue;
        }
        if (index.Find(*id)) {
            report.carried.push_back(prepared.keys[at]);
            // Lower case, as the source names are lowered before they are compared below.
            found.insert(LowerAscii(prepared.keys[at]));
        } else {
            report.defaults.push_back(prepared.keys[at]);
        }
    }
    for (const auto& name : SourceSettingNames(sourceBytes)) {
        const std::string lowered = LowerAscii(name);
        if (found.contains(lowered)) {
            continue;
        }
        report.leftBehind.push_back(prepared.keyTable.IdOf(lowered)
                                        ? name + " (its line does not match the lookup rules)"
                                        : name + " (the template has no such setting)");
    }
    return report;
}

} // namespace morvane
