#include "platform/file_bytes.h"

#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace morvane {
namespace {

#ifdef __linux__
// A large buffer is asked for in the system's large pages (Linux gives them to memory that
// asks): reading a 35 MB preset into small ones spent 90 ms of its run in page faults on a
// virtual machine, into large ones 5 ms. Smaller buffers, and other systems, take plain memory.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBuffer = std::size_t{4} << 20;
#endif

char* Allocate(std::size_t capacity) {
    void* bytes = nullptr;
#ifdef __linux__
    if (capacity >= kLargeBuffer) {
        const std::size_t rounded = (capacity + kLargePage - 1) / kLargePage * kLargePage;
        bytes = std::aligned_alloc(kLargePage, rounded);
        if (bytes != nullptr) {
            // Only a wish: memory without large pages is as good, only slower to fill.
            ::madvise(bytes, rounded, MADV_HUGEPAGE);
        }
    }
#endif
    if (bytes == nullptr) {
        bytes = std::malloc(capacity > 0 ? capacity : 1);
    }
    if (bytes == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<char*>(bytes);
}

} // namespace

void FileBytes::Free::operator()(char* bytes) const {
    std::free(bytes);
}

void FileBytes::Grow(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity = size_ + (room > size_ ? room : size_);
    std::unique_ptr<char, Free> grown(Allocate(capacity));
    if (size_ > 0) {
        std::memcpy(grown.get(), owned_.get(), size_);
    }
    owned_ = std::move(grown);
    capacity_ = capacity;
}

} // namespace morvane
