/*
 * Runs Expat over a whole document and collects its namespaces, Camera Raw attributes and tone
 * curve points. ReadXmp hands a Reader to the parser, whose static callbacks cast the pointer back
 * and update the stack of open elements and the current text. Errors in the document's structure
 * are only noted during parsing and are thrown after the parser has been freed.
 */
#include "support/xmp_reader.h"

#include <expat.h>
#include <limits>

namespace morvane::test {
namespace {

// Expat reports a name in a namespace as "<uri><separator><local name>".
constexpr char kSeparator = '\x01';

struct Name {
    std::string uri;
    std::string local;
};

Name SplitName(const char* qualified) {
    const std::string_view text(qualified);
    const auto separator = text.find(kSeparator);
    if (separator == std::string_view::npos) {
        // A name without a separator belongs to no namespace, which leaves the URI empty.
        return {{}, std::string(text)};
    }
    return {std::string(text.substr(0, separator)), std::string(text.substr(separator + 1))};
}

class Reader {
public:
    XmpReading reading;
    // The elements now open, from the root to the innermost, so the last one is the parent of the
    // element about to start.
    std::vector<Name> open;
    // Character data since the last start or end tag; both clear it, so blanks between elements
    // never reach a list item.
    std::string text;
    bool sawDescription = false;
    std::string structureError;

    static void OnStart(void* self, const char* name, const char** attributes) {
        static_cast<Reader*>(self)->Start(SplitName(name), attributes);
    }
    static void OnEnd(void* self, const char* /*name*/) { static_cast<Reader*>(self)->End(); }
    static void OnText(void* self, const char* bytes, int length) {
        // Expat may deliver one run of text in several calls, so the pieces are appended.
        static_cast<Reader*>(self)->text.append(bytes, static_cast<std::size_t>(length));
    }
    static void OnNamespace(void* self, const char* prefix, const char* uri) {
        // A null prefix stands for the default namespace and is stored under the empty key; a
        // prefix declared again replaces its earlier URI.
        static_cast<Reader*>(self)->reading.namespaces[prefix ? prefix : ""] = uri ? uri : "";
    }

private:
    void Start(Name name, const char** attributes) {
        text.clear();
        const Name parent = open.empty() ? Name{} : open.back();
        if (open.empty() && (name.uri != kMetaNamespace || name.local != "xmpmeta")) {
            Fail("the root element is not x:xmpmeta");
        }
        // The packet's description sits in rdf:RDF; others (a local correction in a list)
        // are parts of a setting.
        if (name.uri == kRdfNamespace && name.local == "Description" &&
            parent.uri == kRdfNamespace && parent.local == "RDF") {
            sawDescription = true;
            // Expat passes names and values in turn, ended by a null pointer, hence the step of
            // two.
            for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
                const Name attributeName = SplitName(attribute[0]);
                if (attributeName.uri == kCameraRawNamespace) {
                    reading.settings[attributeName.local] = attribute[1];
                }
            }
        }
        open.push_back(std::move(name));
    }

    void End() {
        const Name closed = open.back();
        open.pop_back();
        // The li is already off the stack, so its list container is on top and ToneCurve must be
        // the one below: with xmpmeta, RDF, Description, ToneCurve, Seq open, index 3 of 5 is
        // checked.
        const bool inToneCurve = open.size() >= 2 &&
                                 open[open.size() - 2].uri == kCameraRawNamespace &&
                                 open[open.size() - 2].local == "ToneCurve";
        if (closed.uri == kRdfNamespace && closed.local == "li" && inToneCurve) {
            reading.toneCurve.push_back(text);
        }
        text.clear();
    }

    void Fail(const std::string& reason) {
        // Keeps the first reason, which later ones must not hide.
        if (structureError.empty()) {
            structureError = reason;
        }
    }
};

} // namespace

XmpReading ReadXmp(std::string_view bytes) {
    // XML_Parse takes its length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw XmpReadError("document too large for the parser");
    }
    XML_Parser parser = XML_ParserCreateNS("UTF-8", kSeparator);
    if (parser == nullptr) {
        throw XmpReadError("the XML parser could not be created");
    }
    Reader reader;
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, &Reader::OnStart, &Reader::OnEnd);
    XML_SetCharacterDataHandler(parser, &Reader::OnText);
    XML_SetStartNamespaceDeclHandler(parser, &Reader::OnNamespace);
    // XML_TRUE marks this as the last piece, so a document that breaks off early is an error.
    const XML_Status status =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // The message and position are copied out now because they cannot be asked for once the parser
    // is freed.
    std::string error;
    if (status != XML_STATUS_OK) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    XML_ParserFree(parser);
    if (!error.empty()) {
        throw XmpReadError(error);
    }
    if (!reader.structureError.empty()) {
        throw XmpReadError(reader.structureError);
    }
    if (!reader.sawDescription) {
        throw XmpReadError("no rdf:Description");
    }
    return reader.reading;
}

} // namespace morvane::test
