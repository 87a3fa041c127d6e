#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane::fuzz {

// Cuts a fuzz input into the pieces a target needs: short texts whose length is given by
// the byte before them, single bytes, and the rest of the input as one text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }

    // A text of at most 15 bytes.
    std::string_view ShortText() {
        const std::size_t length = Byte() % 16u;
        const std::string_view text = rest_.substr(0, length);
        rest_.remove_prefix(text.size());
        return text;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Stops the run with a crash libFuzzer reports, when a property does not hold.
inline void Require(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

} // namespace morvane::fuzz
