#include "engine/xmp/xmp_document.h"

#include "engine/preset_format_error.h"

#include <expat.h>
#include <memory>
#include <optional>

namespace morvane {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kXmpMetaNamespace = "adobe:ns:meta/";
// Expat gives a namespaced name as its namespace, this separator and its local name.
constexpr char kNameSeparator = ' ';
// Deeper than any preset: the reading below recurses once an element.
constexpr std::size_t kDeepestElement = 64;

struct QualifiedName {
    std::string space;
    std::string local;

    bool Is(std::string_view inSpace, std::string_view name) const {
        return space == inSpace && local == name;
    }
};

QualifiedName SplitName(const XML_Char* name) {
    const std::string_view whole = name;
    const std::size_t at = whole.rfind(kNameSeparator);
    if (at == std::string_view::npos) {
        return {{}, std::string(whole)};
    }
    return {std::string(whole.substr(0, at)), std::string(whole.substr(at + 1))};
}

// An element as the parser gave it: the first reading, before what it means is worked out.
struct Element {
    QualifiedName name;
    std::vector<std::pair<QualifiedName, std::string>> attributes;
    std::vector<Element> children;
    std::string text;

    const Element* Child(std::string_view space, std::string_view local) const {
        for (const Element& child : children) {
            if (child.name.Is(space, local)) {
                return &child;
            }
        }
        return nullptr;
    }

    std::optional<std::string_view> Attribute(std::string_view space,
                                              std::string_view local) const {
        for (const auto& [attribute, value] : attributes) {
            if (attribute.Is(space, local)) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// Builds the element tree as the parser reports the elements.
class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : parser_(parser) {}

    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<TreeBuilder*>(data)->Start(name, attributes);
    }
    static void XMLCALL End(void* data, const XML_Char* /*name*/) {
        static_cast<TreeBuilder*>(data)->open_.pop_back();
    }
    static void XMLCALL Text(void* data, const XML_Char* text, int length) {
        TreeBuilder& builder = *static_cast<TreeBuilder*>(data);
        if (!builder.open_.empty()) {
            builder.open_.back()->text.append(text, static_cast<std::size_t>(length));
        }
    }
    static void XMLCALL DocumentType(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                     int) {
        TreeBuilder& builder = *static_cast<TreeBuilder*>(data);
        builder.Refuse("it declares a document type, which no preset has");
    }

    const std::string& Refusal() const { return refusal_; }
    std::optional<Element>& Root() { return root_; }

private:
    void Start(const XML_Char* name, const XML_Char** attributes) {
        if (open_.size() >= kDeepestElement) {
            Refuse("its elements are nested deeper than any preset's");
            return;
        }
        Element element;
        element.name = SplitName(name);
        for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
            element.attributes.emplace_back(SplitName(attribute[0]), attribute[1]);
        }
        Element* added = nullptr;
        if (open_.empty()) {
            root_ = std::move(element);
            added = &*root_;
        } else {
            added = &open_.back()->children.emplace_back(std::move(element));
        }
        open_.push_back(added);
    }

    void Refuse(std::string reason) {
        if (refusal_.empty()) {
            refusal_ = std::move(reason);
        }
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    std::optional<Element> root_;
    // The elements open, innermost last; each lives in its parent's children, which grow only
    // while it is the innermost.
    std::vector<Element*> open_;
    std::string refusal_;
};

Element ParseXml(std::string_view bytes) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, kNameSeparator), &XML_ParserFree);
    if (!parser) {
        throw std::bad_alloc();
    }
    TreeBuilder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::Start, &TreeBuilder::End);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::Text);
    XML_SetStartDoctypeDeclHandler(parser.get(), &TreeBuilder::DocumentType);
    // Fed in pieces an int can measure.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(kPiece, bytes.size() - at);
        const bool last = at + length == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + at, static_cast<int>(length),
                      last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            if (!builder.Refusal().empty()) {
                throw PresetFormatError("not a preset: " + builder.Refusal());
            }
            throw PresetFormatError("not well-formed XML: " +
                                    std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) +
                                    " at line " +
                                    std::to_string(XML_GetCurrentLineNumber(parser.get())));
        }
        at += length;
    } while (at < bytes.size());
    if (!builder.Root()) {
        throw PresetFormatError("not well-formed XML: no element");
    }
    return std::move(*builder.Root());
}

std::vector<XmpField> FieldsOf(const Element& element);

bool IsCameraRaw(const QualifiedName& name) {
    return name.space == kCameraRawNamespace;
}

// What a property element (or a list item, which is written the same ways) holds.
XmpValue ValueOf(const Element& property) {
    XmpValue value;
    for (const std::string_view array : {"Seq", "Bag"}) {
        if (const Element* list = property.Child(kRdfNamespace, array)) {
            value.kind = XmpValue::Kind::List;
            for (const Element& item : list->children) {
                if (item.name.Is(kRdfNamespace, "li")) {
                    value.items.push_back(ValueOf(item));
                }
            }
            return value;
        }
    }
    if (const Element* alternative = property.Child(kRdfNamespace, "Alt")) {
        value.kind = XmpValue::Kind::Alternative;
        // The default language's text, or else the first.
        bool found = false;
        for (const Element& item : alternative->children) {
            if (!item.name.Is(kRdfNamespace, "li")) {
                continue;
            }
            const auto language = item.Attribute("http://www.w3.org/XML/1998/namespace", "lang");
            if (!found || (language && *language == "x-default")) {
                value.text = item.text;
                found = true;
            }
        }
        return value;
    }
    if (const Element* description = property.Child(kRdfNamespace, "Description")) {
        value.kind = XmpValue::Kind::Struct;
        value.fields = FieldsOf(*description);
        return value;
    }
    const bool resource = property.Attribute(kRdfNamespace, "parseType") == "Resource";
    bool hasFields = false;
    for (const auto& [name, text] : property.attributes) {
        hasFields = hasFields || IsCameraRaw(name);
    }
    for (const Element& child : property.children) {
        hasFields = hasFields || IsCameraRaw(child.name);
    }
    if (resource || hasFields) {
        value.kind = XmpValue::Kind::Struct;
        value.fields = FieldsOf(property);
        return value;
    }
    value.text = property.text;
    return value;
}

// The Camera Raw properties of a description or structure: its attributes, then its elements.
std::vector<XmpField> FieldsOf(const Element& element) {
    std::vector<XmpField> fields;
    for (const auto& [name, text] : element.attributes) {
        if (IsCameraRaw(name)) {
            fields.push_back({name.local, {XmpValue::Kind::Text, text, {}, {}}});
        }
    }
    for (const Element& child : element.children) {
        if (IsCameraRaw(child.name)) {
            fields.push_back({child.name.local, ValueOf(child)});
        }
    }
    return fields;
}

} // namespace

std::vector<XmpField> ReadXmpProperties(std::string_view bytes) {
    const Element root = ParseXml(bytes);
    const Element* rdf = root.name.Is(kRdfNamespace, "RDF") ? &root : nullptr;
    if (rdf == nullptr && root.name.Is(kXmpMetaNamespace, "xmpmeta")) {
        rdf = root.Child(kRdfNamespace, "RDF");
    }
    if (rdf == nullptr) {
        throw PresetFormatError("not a preset: no XMP packet (x:xmpmeta, rdf:RDF) in the file");
    }
    std::vector<XmpField> properties;
    for (const Element& description : rdf->children) {
        if (description.name.Is(kRdfNamespace, "Description")) {
            std::vector<XmpField> fields = FieldsOf(description);
            properties.insert(properties.end(), std::make_move_iterator(fields.begin()),
                              std::make_move_iterator(fields.end()));
        }
    }
    return properties;
}

} // namespace morvane
