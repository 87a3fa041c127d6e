#pragma once

#include <stdexcept>

namespace morvane {

// A source that is no readable develop preset; the message says why, for the user.
class PresetFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace morvane
