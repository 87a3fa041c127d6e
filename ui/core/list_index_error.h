#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

// Asking a list for an item it does not have, such as the selected one when none is.
class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(int index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

} // namespace morvane
