#include "engine/modern/xmp_writer.h"

#include "engine/modern/camera_raw_notation.h"
#include "engine/text/number_text.h"
#include "engine/text/xml_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

namespace morvane {
namespace {

// What the items of a list are, for how they are written: local corrections, their masks and
// a brush mask's dabs as Lightroom writes them, anything else as it stands.
enum class Items { Plain, Corrections, Masks, Dabs };

Items ItemsOf(std::string_view listKey) {
    if (listKey.ends_with("BasedCorrections")) {
        return Items::Corrections;
    }
    if (listKey == "Dabs") {
        return Items::Dabs;
    }
    return listKey == "CorrectionMasks" ? Items::Masks : Items::Plain;
}

// A brush's dab ("d 0.503 0.484258": a letter, then its place) as Lightroom writes one: each
// number with six decimals ("d 0.503000 0.484258"). A part that is no plain number stays as
// it is.
void AppendDab(std::string& out, std::string_view dab) {
    bool first = true;
    while (!dab.empty()) {
        const std::size_t end = std::min(dab.find(' '), dab.size());
        const std::string_view part = dab.substr(0, end);
        dab.remove_prefix(std::min(end + 1, dab.size()));
        out += first ? "" : " ";
        first = false;
        if (AppendPlainDecimalAsFixed(out, part, 6)) {
            continue;
        }
        // The dab's letter, like any part that starts as no number does, stays as it is.
        if (part.empty() || (part.front() != '-' && part.front() != '.' &&
                             (part.front() < '0' || part.front() > '9'))) {
            AppendEscapedXmlText(out, part);
            continue;
        }
        double value = 0;
        const auto [stop, error] = ReadDouble(part, value);
        if (error != std::errc() || stop != part.data() + part.size() || !std::isfinite(value) ||
            std::fabs(value) >= 1e15) {
            AppendEscapedXmlText(out, part);
            continue;
        }
        out += FixedText(value, 6);
    }
}

// A table's fields, each name once: where a name is given again, the later field stands (as
// Lua keeps it), in its own place.
std::vector<LuaField> LastOfEachName(const LuaValue& table) {
    std::vector<LuaField> fields;
    for (const LuaField field : table.Fields()) {
        if (!field.IsPositional()) {
            std::erase_if(fields, [&field](const LuaField& earlier) {
                return earlier.Name() == field.Name();
            });
        }
        fields.push_back(field);
    }
    return fields;
}

// The order Lightroom gives a correction's fields; others follow in the preset's order.
constexpr std::array<std::string_view, 24> kCorrectionOrder = {
    "What",
    "CorrectionAmount",
    "CorrectionActive",
    "LocalExposure",
    "LocalSaturation",
    "LocalContrast",
    "LocalClarity",
    "LocalSharpness",
    "LocalBrightness",
    "LocalToningHue",
    "LocalToningSaturation",
    "LocalExposure2012",
    "LocalContrast2012",
    "LocalHighlights2012",
    "LocalShadows2012",
    "LocalWhites2012",
    "LocalBlacks2012",
    "LocalClarity2012",
    "LocalDehaze",
    "LocalLuminanceNoise",
    "LocalMoire",
    "LocalDefringe",
    "LocalTemperature",
    "LocalTint",
};

// The order Lightroom gives a mask's fields; others follow in the preset's order.
constexpr std::array<std::string_view, 18> kMaskOrder = {
    "What",  "MaskValue", "Radius",   "Flow",      "CenterWeight", "ZeroX",
    "ZeroY", "FullX",     "FullY",    "Top",       "Left",         "Bottom",
    "Right", "Angle",     "Midpoint", "Roundness", "Feather",      "Flipped",
};

// The range mask Lightroom gives a correction that has none: it limits nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNoRangeMask = {{
    {"Version", "+2"},
    {"Type", "0"},
    {"ColorAmount", "0.500000"},
    {"LumMin", "0.000000"},
    {"LumMax", "1.000000"},
    {"LumFeather", "0.500000"},
}};

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table, Items items,
               const ItemAppended& itemAppended);

// Whether Lightroom leaves a correction's field out: its toning luminance, which current
// Camera Raw has not.
bool IsLeftOutOfCorrections(std::string_view name) {
    return name == "LocalToningLuminance";
}

// The scalar fields of a correction or mask in the order Lightroom writes them: those of
// `order` first, then the others in the preset's order, less the ids Lightroom does not keep
// and what it leaves out.
std::vector<LuaField> ScalarsInOrder(const LuaValue& table, Items items) {
    std::vector<LuaField> scalars;
    for (const LuaField field : LastOfEachName(table)) {
        if (field.Value().IsScalar() && !IsCorrectionIdentifier(field.Name()) &&
            !(items == Items::Corrections && IsLeftOutOfCorrections(field.Name()))) {
            scalars.push_back(field);
        }
    }
    const auto rank = [items](std::string_view name) {
        const auto order = items == Items::Masks
                               ? std::span<const std::string_view>(kMaskOrder)
                               : std::span<const std::string_view>(kCorrectionOrder);
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) -
                                        order.begin());
    };
    std::stable_sort(scalars.begin(), scalars.end(), [&rank](const LuaField& a, const LuaField& b) {
        return rank(a.Name()) < rank(b.Name());
    });
    return scalars;
}

// One correction or mask of a list of `items`: its scalars as attributes, its lists as child
// elements; a correction's fields in Lightroom's order, in its number form, with the range
// mask Lightroom adds; anything else as it stands. `element` is the element that holds the
// attributes ("rdf:Description", or for a mask the list item itself).
void AppendStruct(std::string& out, const std::string& indent, const LuaValue& table, Items items,
                  std::string_view element) {
    out += indent + "<" + std::string(element);
    std::string scratch;
    const bool asLightroom = items == Items::Corrections || items == Items::Masks;
    for (const LuaField field :
         asLightroom ? ScalarsInOrder(table, items) : std::vector<LuaField>()) {
        const LuaValue value = field.Value();
        AppendAttribute(out, indent + " ", field.Name(),
                        value.IsNumber() ? CorrectionNumber(field.Name(), value, scratch)
                                         : ScalarText(field.Name(), value, true, scratch));
    }
    if (!asLightroom) {
        for (const LuaField field : LastOfEachName(table)) {
            if (field.Value().IsScalar()) {
                AppendAttribute(out, indent + " ", field.Name(),
                                ScalarText(field.Name(), field.Value(), true, scratch));
            }
        }
    }
    // A description's child elements stand level with it, as Lightroom writes them; a list
    // item's one step in. They are written in place (a brush's dabs may run to megabytes) and
    // the element closed empty when it has none.
    const std::string childIndent = element == "rdf:Description" ? indent : indent + " ";
    out += ">\n";
    const std::size_t childrenStart = out.size();
    bool hasRangeMask = false;
    for (const LuaField field : LastOfEachName(table)) {
        if (field.Value().IsTable()) {
            AppendList(out, childIndent, field.Name(), field.Value(), [] {});
            hasRangeMask = hasRangeMask || field.Name() == "CorrectionRangeMask";
        }
    }
    if (items == Items::Corrections && !hasRangeMask) {
        out += childIndent;
        out += "<crs:CorrectionRangeMask";
        for (const auto& [name, value] : kNoRangeMask) {
            AppendAttribute(out, childIndent + " ", name, value);
        }
        out += "/>\n";
    }
    if (out.size() == childrenStart) {
        out.resize(childrenStart - 2);
        out += "/>\n";
        return;
    }
    out += indent;
    out += "</";
    out += element;
    out += ">\n";
}

// Whether a table holds a table among its fields.
bool HoldsATable(const LuaValue& table) {
    for (const LuaField field : table.Fields()) {
        if (field.Value().IsTable()) {
            return true;
        }
    }
    return false;
}

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table, Items items,
               const ItemAppended& itemAppended) {
    out += indent + "<rdf:Seq>\n";
    std::string scratch;
    for (const LuaField field : table.Fields()) {
        if (field.Value().IsTable() && items == Items::Masks && !HoldsATable(field.Value())) {
            // Lightroom writes the fields of a mask of scalars alone on the list item itself;
            // a brush's, which holds its dabs, in a description of its own.
            AppendStruct(out, indent + " ", field.Value(), items, "rdf:li");
        } else if (field.Value().IsTable()) {
            out += indent + " <rdf:li>\n";
            AppendStruct(out, indent + "  ", field.Value(), items, "rdf:Description");
            out += indent + " </rdf:li>\n";
        } else if (items == Items::Dabs && field.Value().IsString()) {
            out += indent;
            out += " <rdf:li>";
            AppendDab(out, field.Value().Text());
            out += "</rdf:li>\n";
        } else {
            out += indent;
            out += " <rdf:li>";
            AppendEscapedXmlText(out, ScalarText({}, field.Value(), true, scratch));
            out += "</rdf:li>\n";
        }
        itemAppended();
    }
    out += indent + "</rdf:Seq>\n";
}

} // namespace

bool IsCorrectionIdentifier(std::string_view name) {
    return name == "CorrectionID" || name == "CorrectionSyncID" || name == "MaskID" ||
           name == "MaskSyncID" || name == "CorrectionReferenceX" || name == "CorrectionReferenceY";
}

std::vector<std::string_view> CorrectionIdentifiersIn(std::string_view key, const LuaValue& list) {
    std::vector<std::string_view> found;
    if (ItemsOf(key) != Items::Corrections) {
        return found;
    }
    const auto collect = [&found](const LuaValue& item, const auto& self) -> void {
        for (const LuaField field : item.Fields()) {
            const LuaValue value = field.Value();
            if (value.IsTable()) {
                for (const LuaField inner : value.Fields()) {
                    if (inner.Value().IsTable()) {
                        self(inner.Value(), self);
                    }
                }
            } else if (IsCorrectionIdentifier(field.Name()) &&
                       std::find(found.begin(), found.end(), field.Name()) == found.end()) {
                found.push_back(field.Name());
            }
        }
    };
    for (const LuaField item : list.Fields()) {
        if (item.Value().IsTable()) {
            collect(item.Value(), collect);
        }
    }
    return found;
}

void AppendAttribute(std::string& out, std::string_view indent, std::string_view name,
                     std::string_view value) {
    // The output's commonest line: put together in one piece where it is short and its value
    // needs no escaping, as nearly all are.
    constexpr std::string_view kPrefix = "crs:";
    constexpr std::string_view kEquals = "=\"";
    std::array<char, 192> line;
    const std::size_t length =
        1 + indent.size() + kPrefix.size() + name.size() + kEquals.size() + value.size() + 1;
    if (length <= line.size() && IsPlainXmlText(value)) {
        // The fixed parts copied as fixed sizes, which take no call.
        char* at = line.data();
        *at++ = '\n';
        at = std::copy(indent.begin(), indent.end(), at);
        std::memcpy(at, kPrefix.data(), kPrefix.size());
        at = std::copy(name.begin(), name.end(), at + kPrefix.size());
        std::memcpy(at, kEquals.data(), kEquals.size());
        at = std::copy(value.begin(), value.end(), at + kEquals.size());
        *at = '"';
        out.append(line.data(), length);
        return;
    }
    out += '\n';
    out += indent;
    out += kPrefix;
    out += name;
    out += kEquals;
    AppendEscapedXmlText(out, value);
    out += '"';
}

void AppendList(std::string& out, std::string_view indent, std::string_view key,
                const LuaValue& list, const ItemAppended& itemAppended) {
    const std::string inner = std::string(indent) + " ";
    out += indent;
    out += "<crs:";
    out += key;
    out += ">\n";
    AppendSeq(out, inner, list, ItemsOf(key), itemAppended);
    out += indent;
    out += "</crs:";
    out += key;
    out += ">\n";
}

void AppendPointList(std::string& out, std::string_view key, const LuaValue& points,
                     const ItemAppended& itemAppended) {
    out += "   <crs:" + std::string(key) + ">\n    <rdf:Seq>\n";
    const LuaFields fields = points.Fields();
    std::string scratch;
    for (auto x = fields.begin(); x != fields.end();) {
        const auto y = std::next(x);
        if (y == fields.end()) {
            break;
        }
        out += "     <rdf:li>";
        out += PlainNumber((*x).Value(), scratch);
        out += ", ";
        out += PlainNumber((*y).Value(), scratch);
        out += "</rdf:li>\n";
        x = std::next(y);
        itemAppended();
    }
    out += "    </rdf:Seq>\n   </crs:" + std::string(key) + ">\n";
}

void AppendLanguageAlternative(std::string& out, std::string_view name, std::string_view text) {
    out += "   <crs:";
    out += name;
    out += ">\n    <rdf:Alt>\n     <rdf:li xml:lang=\"x-default\"";
    if (text.empty()) {
        out += "/>\n";
    } else {
        out += '>';
        AppendEscapedXmlText(out, text);
        out += "</rdf:li>\n";
    }
    out += "    </rdf:Alt>\n   </crs:";
    out += name;
    out += ">\n";
}

} // namespace morvane
