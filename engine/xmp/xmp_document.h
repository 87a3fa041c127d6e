#pragma once

// A Camera Raw settings preset (.xmp) read into the properties of the Camera Raw namespace: what
// each holds, in the file's order, as texts, lists, structures and language alternatives,
// whichever of RDF's equivalent forms (attributes or elements) the preset was written in.
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct XmpField;

// The value of a property.
struct XmpValue {
    enum class Kind {
        // A simple value, as written (a number keeps its sign and decimals).
        Text,
        // An ordered or unordered array (rdf:Seq, rdf:Bag): `items`.
        List,
        // A structure: its fields in the Camera Raw namespace, in order.
        Struct,
        // A language alternative (rdf:Alt): `text` is its default language's.
        Alternative,
    };
    Kind kind = Kind::Text;
    std::string text;
    std::vector<XmpValue> items;
    std::vector<XmpField> fields;
};

// A property: its local name in the Camera Raw namespace, and its value.
struct XmpField {
    std::string name;
    XmpValue value;
};

// The Camera Raw namespace's name.
inline constexpr std::string_view kCameraRawNamespace =
    "http://ns.adobe.com/camera-raw-settings/1.0/";

// Reads the Camera Raw properties of every top-level description of an XMP packet (an
// x:xmpmeta holding an rdf:RDF, or an rdf:RDF alone); properties of other namespaces are passed
// over. Throws PresetFormatError for bytes that are no well-formed XML (with the parser's
// reason and line), that declare a document type (no preset does: its entities are never
// expanded), that nest elements deeper than 64, or that hold no RDF packet.
std::vector<XmpField> ReadXmpProperties(std::string_view bytes);

} // namespace morvane
