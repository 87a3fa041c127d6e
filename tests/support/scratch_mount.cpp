/*
 * Mounts a small tmpfs on a new temporary folder and takes both away again on destruction. Create
 * reports a refusal through its text argument and a null result, while Fill and MakeReadOnly
 * throw, because by then the mount exists and a failure is unexpected.
 */
#include "support/scratch_mount.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace morvane::test {

std::unique_ptr<ScratchMount> ScratchMount::Create(std::size_t bytes, std::string& why) {
#ifdef __linux__
    if (::geteuid() != 0) {
        why = "only the superuser can mount a scratch file system";
        return nullptr;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "morvane-mount-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so the string itself becomes the real
    // path.
    if (::mkdtemp(folder.data()) == nullptr) {
        why = std::strerror(errno);
        return nullptr;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("morvane-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        // The reason is read before rmdir, which could overwrite errno.
        why = std::string("mount: ") + std::strerror(errno);
        ::rmdir(folder.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ScratchMount>(new ScratchMount(folder));
#else
    (void)bytes;
    why = "scratch file systems are mounted on Linux only";
    return nullptr;
#endif
}

ScratchMount::~ScratchMount() {
#ifdef __linux__
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
#endif
}

void ScratchMount::Fill(const std::string& name) const {
    const int fd = ::open((*this / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create the filler file");
    }
    const std::string block(4096, 'x');
    // Whole blocks first, then single bytes, until nothing more fits.
    for (std::size_t chunk : {block.size(), std::size_t{1}}) {
        // A short write ends this loop as an error does; the pass with single bytes then uses up
        // what is left.
        while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
        }
    }
    ::close(fd);
}

void ScratchMount::MakeReadOnly() const {
#ifdef __linux__
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        throw std::runtime_error(std::string("remount read-only: ") + std::strerror(errno));
    }
#endif
}

} // namespace morvane::test
