#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string operator/(std::string_view name) const;

    // Writes `bytes` to the file `name` (created or replaced) and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // Creates the subfolder `name` and returns its path.
    std::string MakeFolder(std::string_view name) const;
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// The whole content of a file; fails the test when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace morvane::test
