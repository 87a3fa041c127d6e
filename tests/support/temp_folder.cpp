/*
 * Gives each test a randomly named folder and removes it on destruction. Names are held as strings
 * and go through PathOf before each file system call and through NameOf on the way back, so both
 * conversions must stay each other's reverse. ReadFile uses the same conversion but takes a full
 * path rather than a name in the folder.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <stdexcept>

namespace morvane::test {
namespace {

// The program holds names as UTF-8 on Windows and as the file system's bytes elsewhere.
std::filesystem::path PathOf(const std::string& name) {
#ifdef _WIN32
    // A char8_t string is read as UTF-8; a plain string would be read in the system's code page.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return name;
#endif
}

std::string NameOf(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
#else
    return path.string();
#endif
}

} // namespace

TempFolder::TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / ("morvane-test-" + std::to_string(random()) + std::to_string(random()));
        // The result is false when the name already exists, and another one is then tried; other
        // failures throw.
        if (std::filesystem::create_directory(folder)) {
            // Without a trailing delimiter, whatever the system's temporary folder looks like.
            path_ = NameOf(folder);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Make everything writable again so that tests of read-only files can be cleaned up.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(PathOf(path_), ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::filesystem::remove_all(PathOf(path_), ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
#ifdef _WIN32
    return path_ + "\\" + std::string(name);
#else
    return path_ + "/" + std::string(name);
#endif
}

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::string file = *this / name;
    std::ofstream stream(PathOf(file), std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Covers a failed open too, since writing to a stream that never opened leaves it in a failed
    // state.
    if (!stream) {
        throw std::runtime_error("cannot write " + file);
    }
    return file;
}

std::string TempFolder::MakeFolder(std::string_view name) const {
    const std::string folder = *this / name;
    // Missing parent folders are created too, and a folder that already exists is no error.
    std::filesystem::create_directories(PathOf(folder));
    return folder;
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(path_))) {
        names.push_back(NameOf(entry.path().filename()));
    }
    // The directory iterator gives entries in no set order, so sorting lets tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream stream(PathOf(path), std::ios::binary);
    // This marks the test as failed but does not stop it: the caller goes on with an empty string.
    EXPECT_TRUE(stream.good()) << "cannot read " << path;
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace morvane::test
