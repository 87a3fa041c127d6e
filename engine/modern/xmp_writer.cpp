#include "engine/modern/xmp_writer.h"

#include "engine/modern/camera_raw_notation.h"
#include "engine/text/xml_value.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace morvane {
namespace {

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table,
               const ItemAppended& itemAppended);

// One correction (or mask): its scalars as attributes of an rdf:Description, its lists as
// child elements.
void AppendStruct(std::string& out, const std::string& indent, const LuaValue& table) {
    out += indent + "<rdf:Description";
    std::string scratch;
    for (const LuaField field : table.Fields()) {
        if (field.Value().IsScalar()) {
            AppendAttribute(out, indent + " ", field.Name(),
                            ScalarText(field.Name(), field.Value(), true, scratch));
        }
    }
    std::string children;
    for (const LuaField field : table.Fields()) {
        if (field.Value().IsTable()) {
            AppendList(children, indent + " ", field.Name(), field.Value(), [] {});
        }
    }
    if (children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n" + children + indent + "</rdf:Description>\n";
}

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table,
               const ItemAppended& itemAppended) {
    out += indent + "<rdf:Seq>\n";
    std::string scratch;
    for (const LuaField field : table.Fields()) {
        if (field.Value().IsTable()) {
            out += indent + " <rdf:li>\n";
            AppendStruct(out, indent + "  ", field.Value());
            out += indent + " </rdf:li>\n";
        } else {
            out += indent + " <rdf:li>";
            AppendEscapedXmlText(out, ScalarText({}, field.Value(), true, scratch));
            out += "</rdf:li>\n";
        }
        itemAppended();
    }
    out += indent + "</rdf:Seq>\n";
}

} // namespace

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
    AppendSeq(out, inner, list, itemAppended);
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
