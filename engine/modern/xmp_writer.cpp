#include "engine/modern/xmp_writer.h"

#include "engine/modern/camera_raw_notation.h"
#include "engine/modern/setting_placement.h"
#include "engine/text/xml_value.h"

namespace morvane {
namespace {

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table);

// One correction (or mask): its scalars as attributes of an rdf:Description, its lists as
// child elements.
void AppendStruct(std::string& out, const std::string& indent, const LuaValue& table) {
    out += indent + "<rdf:Description";
    for (const auto& field : table.fields) {
        if (IsScalar(field.value)) {
            AppendAttribute(out, indent + " ", field.name,
                            ScalarText(field.name, field.value, true));
        }
    }
    std::string children;
    for (const auto& field : table.fields) {
        if (field.value.IsTable()) {
            AppendList(children, indent + " ", field.name, field.value);
        }
    }
    if (children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n" + children + indent + "</rdf:Description>\n";
}

void AppendSeq(std::string& out, const std::string& indent, const LuaValue& table) {
    out += indent + "<rdf:Seq>\n";
    for (const auto& field : table.fields) {
        if (field.value.IsTable()) {
            out += indent + " <rdf:li>\n";
            AppendStruct(out, indent + "  ", field.value);
            out += indent + " </rdf:li>\n";
        } else {
            out += indent + " <rdf:li>" + EscapedXmlText(ScalarText({}, field.value, true)) +
                   "</rdf:li>\n";
        }
    }
    out += indent + "</rdf:Seq>\n";
}

} // namespace

void AppendAttribute(std::string& out, std::string_view indent, std::string_view name,
                     std::string_view value) {
    out += '\n';
    out += indent;
    out += "crs:";
    out += name;
    out += "=\"";
    AppendEscapedXmlText(out, value);
    out += '"';
}

void AppendList(std::string& out, std::string_view indent, std::string_view key,
                const LuaValue& list) {
    const std::string inner = std::string(indent) + " ";
    out += indent;
    out += "<crs:";
    out += key;
    out += ">\n";
    AppendSeq(out, inner, list);
    out += indent;
    out += "</crs:";
    out += key;
    out += ">\n";
}

void AppendPointList(std::string& out, std::string_view key, const LuaValue& points) {
    out += "   <crs:" + std::string(key) + ">\n    <rdf:Seq>\n";
    for (std::size_t i = 0; i + 1 < points.fields.size(); i += 2) {
        out += "     <rdf:li>" + PlainNumber(points.fields[i].value) + ", " +
               PlainNumber(points.fields[i + 1].value) + "</rdf:li>\n";
    }
    out += "    </rdf:Seq>\n   </crs:" + std::string(key) + ">\n";
}

void AppendLanguageAlternative(std::string& out, std::string_view name, std::string_view text) {
    out += "   <crs:" + std::string(name) +
           ">\n    <rdf:Alt>\n     <rdf:li xml:lang=\"x-default\">" + EscapedXmlText(text) +
           "</rdf:li>\n    </rdf:Alt>\n   </crs:" + std::string(name) + ">\n";
}

} // namespace morvane
