#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

// What a namespace-aware XML parser reads out of a Camera Raw settings preset.
struct XmpReading {
    // The prefix each namespace declaration bound, to its URI.
    std::map<std::string, std::string> namespaces;
    // The attributes in the Camera Raw settings namespace: local name to decoded value.
    std::map<std::string, std::string> settings;
    // The decoded text of each rdf:li item of the point tone curve, in order.
    std::vector<std::string> toneCurve;
};

// Thrown for anything a conforming parser refuses, with the parser's reason and position,
// or for a document that is no x:xmpmeta / rdf:RDF / rdf:Description packet.
class XmpReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kMetaNamespace = "adobe:ns:meta/";
inline constexpr const char* kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr const char* kCameraRawNamespace = "http://ns.adobe.com/camera-raw-settings/1.0/";

// Parses `bytes` as UTF-8 XML with namespaces. Throws XmpReadError.
XmpReading ReadXmp(std::string_view bytes);

} // namespace morvane::test
