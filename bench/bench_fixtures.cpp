/*
 * Builds the shared benchmark files the first time they are asked for, so the first caller pays
 * for the 20,000 writes and later calls get the same object back.
 */
#include "bench/bench_fixtures.h"

#include "bench/preset_shapes.h"
#include "engine/conversion.h"
#include "platform/files.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace morvane::bench {

const Fixtures& Fixtures::Get() {
    static const Fixtures fixtures;
    return fixtures;
}

Fixtures::Fixtures() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so `pattern` holds the real
    // folder name only once the call has succeeded.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder = pattern;
    typicalPreset = folder + "/typical.lrtemplate";
    typicalOutput = folder + "/typical.xmp";
    WriteWholeFile(typicalPreset, TypicalPreset());
    typicalOutputSize =
        Convert(Output::New, TypicalPreset(), {.codePage = CodePage::SingleByte()}).bytes.size();

    bigFolder = folder + "/big";
    std::filesystem::create_directory(bigFolder);
    for (int i = 0; i < 10000; ++i) {
        const std::string stem = bigFolder + "/Preset pack entry " + std::to_string(i);
        WriteWholeFile(stem + ".lrtemplate", "");
        WriteWholeFile(stem + ".txt", "");
    }
}

Fixtures::~Fixtures() {
    // With an error code, a file system failure during removal is reported there instead of being
    // thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace morvane::bench
