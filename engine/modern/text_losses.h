#pragma once

#include <string>
#include <string_view>

namespace morvane {

// What XML cannot hold of the texts written for one setting (or the title, or the group): the
// control characters left out of them, and the noncharacters U+FFFE and U+FFFF, written as
// references to the bytes of their UTF-8 form. Nothing is lost without a word in the report.
class TextLosses {
public:
    void Add(std::string_view text);

    // The report's note on `what`, or empty when its texts lost nothing.
    std::string Note(std::string_view what) const;

private:
    // Each control byte met, once, in order of appearance.
    std::string controls_;
    bool nonFFFE_ = false;
    bool nonFFFF_ = false;
};

} // namespace morvane
