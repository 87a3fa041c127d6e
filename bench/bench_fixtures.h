#pragma once

#include <cstddef>
#include <string>

namespace morvane::bench {

// Files the in-process benchmarks work on, made once in a temporary folder that is removed
// when the program ends.
class Fixtures {
public:
    static const Fixtures& Get();
    ~Fixtures();
    Fixtures(const Fixtures&) = delete;
    Fixtures& operator=(const Fixtures&) = delete;

    std::string folder;
    // A typical preset, where its conversion goes, and how many bytes that conversion writes.
    std::string typicalPreset;
    std::string typicalOutput;
    std::size_t typicalOutputSize = 0;
    // 20,000 entries, half of them presets.
    std::string bigFolder;

private:
    Fixtures();
};

} // namespace morvane::bench
