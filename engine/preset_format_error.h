#pragma once

#include <stdexcept>

namespace morvane {

// A source that is no readable develop preset; the message says why, for the user.
class PresetFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A source that reads well but is another kind of template (print, web, a local adjustment),
// or no preset at all: one to pass over rather than a failure.
class NotADevelopPreset : public PresetFormatError {
public:
    using PresetFormatError::PresetFormatError;
};

} // namespace morvane
