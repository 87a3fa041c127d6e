#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace morvane::test {

// A small file system of its own (tmpfs) mounted on a fresh temporary folder, for the cases a
// normal folder cannot show to the superuser: a full disk and a read-only file system. Only
// the superuser on Linux may mount; elsewhere `Create` gives nothing and the test skips.
class ScratchMount {
public:
    // Mounts `bytes` of space; nullptr when this process may not mount. `why` says why not.
    static std::unique_ptr<ScratchMount> Create(std::size_t bytes, std::string& why);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Fills the remaining space with one file, `name`.
    void Fill(const std::string& name) const;
    // Makes the whole file system read-only, for the superuser too.
    void MakeReadOnly() const;

private:
    explicit ScratchMount(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

} // namespace morvane::test
