#include "engine/xmp/xmp_document.h"

#include "engine/preset_format_error.h"

#include <algorithm>
#include <expat.h>
#include <memory>
#include <optional>

namespace morvane {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kXmpMetaNamespace = "adobe:ns:meta/";
// Expat gives a namespaced name as its namespace, this separator and its local name.
constexpr char kNameSeparator = ' ';
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
// Every namespace the reading does not look at, as one.
constexpr std::string_view kOtherNamespace = "\x01";
// Deeper than any preset: the reading below recurses once an element.
constexpr std::size_t kDeepestElement = 64;
// The memory the element tree may take: this many times the packet's size, and this much
// whatever its size. A real preset's tree takes under seven times its size (a brush's long list
// of dabs written without indentation, the most); a packet made of nothing but tiny elements
// would take twenty and more.
constexpr std::size_t kTreeBytesPerByte = 8;
constexpr std::size_t kTreeBytesAtLeast = std::size_t{1} << 20;

// The namespace `uri` as the reading holds it: one of the few it looks at, or the other.
std::string_view InternedNamespace(std::string_view uri) {
    for (const std::string_view known :
         {kRdfNamespace, kXmpMetaNamespace, kCameraRawNamespace, kXmlNamespace}) {
        if (uri == known) {
            return known;
        }
    }
    return uri.empty() ? std::string_view() : kOtherNamespace;
}

struct QualifiedName {
    // A view of a constant (InternedNamespace).
    std::string_view space;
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
    return {InternedNamespace(whole.substr(0, at)), std::string(whole.substr(at + 1))};
}

// An element as the parser gave it: the first reading, before what it means is worked out.
struct Element {
    QualifiedName name;
    std::vector<std::pair<QualifiedName, std::string>> attributes;
    std::vector<Element> children;
    std::string text;

    Element* Child(std::string_view space, std::string_view local) {
        for (Element& child : children) {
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

// Builds the element tree as the parser reports the elements: those of the namespaces the
// reading looks at, within a budget of memory set by the packet's size.
class TreeBuilder {
public:
    TreeBuilder(XML_Parser parser, std::size_t packetBytes)
        : parser_(parser), budget_(std::max(kTreeBytesAtLeast, packetBytes * kTreeBytesPerByte)) {}

    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<TreeBuilder*>(data)->Start(name, attributes);
    }
    static void XMLCALL End(void* data, const XML_Char* /*name*/) {
        TreeBuilder& builder = *static_cast<TreeBuilder*>(data);
        if (builder.skipping_ > 0) {
            --builder.skipping_;
        } else {
            builder.open_.pop_back();
        }
    }
    static void XMLCALL Text(void* data, const XML_Char* text, int length) {
        TreeBuilder& builder = *static_cast<TreeBuilder*>(data);
        if (builder.skipping_ == 0 && !builder.open_.empty()) {
            std::string& into = builder.open_.back()->text;
            const std::size_t before = into.capacity();
            into.append(text, static_cast<std::size_t>(length));
            builder.Charge(into.capacity() - before);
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
        if (open_.size() + skipping_ >= kDeepestElement) {
            Refuse("its elements are nested deeper than any preset's");
            return;
        }
        QualifiedName qualified = SplitName(name);
        // An element of another namespace or of none, and all it holds, says nothing to the
        // reading.
        if (skipping_ > 0 ||
            (!open_.empty() && (qualified.space == kOtherNamespace || qualified.space.empty()))) {
            ++skipping_;
            return;
        }
        Element element;
        element.name = std::move(qualified);
        for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
            QualifiedName attributeName = SplitName(attribute[0]);
            if (attributeName.space != kOtherNamespace) {
                element.attributes.emplace_back(std::move(attributeName), attribute[1]);
            }
        }
        // The element, with room for its parent's list to grow (half as much again, on
        // average), and what its texts hold.
        std::size_t cost = sizeof(Element) * 3 / 2 + element.name.local.capacity() +
                           element.attributes.capacity() * sizeof(element.attributes[0]);
        for (const auto& [attributeName, value] : element.attributes) {
            cost += attributeName.local.capacity() + value.capacity();
        }
        Charge(cost);
        Element* added = nullptr;
        if (open_.empty()) {
            root_ = std::move(element);
            added = &*root_;
        } else {
            added = &open_.back()->children.emplace_back(std::move(element));
        }
        open_.push_back(added);
    }

    // Counts memory the tree takes; stops the reading once it passes the budget.
    void Charge(std::size_t bytes) {
        charged_ += bytes;
        if (charged_ > budget_) {
            Refuse("it holds more elements than a preset of its size can (reading it would take "
                   "more than " +
                   std::to_string(kTreeBytesPerByte) + " times its size in memory)");
        }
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
    // How many elements deep the reading is inside one it passes over.
    std::size_t skipping_ = 0;
    const std::size_t budget_;
    std::size_t charged_ = 0;
    std::string refusal_;
};

Element ParseXml(std::string_view bytes) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, kNameSeparator), &XML_ParserFree);
    if (!parser) {
        throw std::bad_alloc();
    }
    TreeBuilder builder(parser.get(), bytes.size());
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

std::vector<XmpField> FieldsOf(Element& element);

bool IsCameraRaw(const QualifiedName& name) {
    return name.space == kCameraRawNamespace;
}

// What a property element (or a list item, which is written the same ways) holds. Its texts
// are moved out of the tree, and a list's items freed once read, so that the tree and the
// values are never both held whole.
XmpValue ValueOf(Element& property) {
    XmpValue value;
    for (const std::string_view array : {"Seq", "Bag"}) {
        if (Element* list = property.Child(kRdfNamespace, array)) {
            value.kind = XmpValue::Kind::List;
            value.items.reserve(static_cast<std::size_t>(std::count_if(
                list->children.begin(), list->children.end(),
                [](const Element& item) { return item.name.Is(kRdfNamespace, "li"); })));
            for (Element& item : list->children) {
                if (item.name.Is(kRdfNamespace, "li")) {
                    value.items.push_back(ValueOf(item));
                    item = Element();
                }
            }
            list->children = std::vector<Element>();
            return value;
        }
    }
    if (Element* alternative = property.Child(kRdfNamespace, "Alt")) {
        value.kind = XmpValue::Kind::Alternative;
        // The default language's text, or else the first.
        bool found = false;
        for (Element& item : alternative->children) {
            if (!item.name.Is(kRdfNamespace, "li")) {
                continue;
            }
            const auto language = item.Attribute(kXmlNamespace, "lang");
            if (!found || (language && *language == "x-default")) {
                value.text = std::move(item.text);
                found = true;
            }
        }
        return value;
    }
    if (Element* description = property.Child(kRdfNamespace, "Description")) {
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
    value.text = std::move(property.text);
    return value;
}

// The Camera Raw properties of a description or structure: its attributes, then its elements.
std::vector<XmpField> FieldsOf(Element& element) {
    std::vector<XmpField> fields;
    for (auto& [name, text] : element.attributes) {
        if (IsCameraRaw(name)) {
            fields.push_back(
                {std::move(name.local), {XmpValue::Kind::Text, std::move(text), {}, {}}});
        }
    }
    for (Element& child : element.children) {
        if (IsCameraRaw(child.name)) {
            fields.push_back({child.name.local, ValueOf(child)});
        }
    }
    return fields;
}

} // namespace

std::vector<XmpField> ReadXmpProperties(std::string_view bytes) {
    Element root = ParseXml(bytes);
    // The packet's RDF: the root itself, or each rdf:RDF the x:xmpmeta holds (a packet that
    // holds two loses the settings of neither).
    std::vector<Element*> packets;
    if (root.name.Is(kRdfNamespace, "RDF")) {
        packets.push_back(&root);
    } else if (root.name.Is(kXmpMetaNamespace, "xmpmeta")) {
        for (Element& child : root.children) {
            if (child.name.Is(kRdfNamespace, "RDF")) {
                packets.push_back(&child);
            }
        }
    }
    if (packets.empty()) {
        throw PresetFormatError("not a preset: no XMP packet (x:xmpmeta, rdf:RDF) in the file");
    }
    std::vector<XmpField> properties;
    for (Element* rdf : packets) {
        for (Element& description : rdf->children) {
            if (description.name.Is(kRdfNamespace, "Description")) {
                std::vector<XmpField> fields = FieldsOf(description);
                properties.insert(properties.end(), std::make_move_iterator(fields.begin()),
                                  std::make_move_iterator(fields.end()));
            }
        }
    }
    return properties;
}

} // namespace morvane
