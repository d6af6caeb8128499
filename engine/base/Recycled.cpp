#include "engine/base/Recycled.h"

#include <mutex>
#include <new>

namespace Engine::Recycled {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every block comes from the heap and goes back to it, so that a use after the end and
// a block never given back are still found.
void* Allocate(std::size_t size) {
    return ::operator new(size);
}
void Free(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#else

namespace {
// Sizes are rounded up to a granule, with a list of free blocks per rounded size.
constexpr std::size_t Granule = 16;
constexpr std::size_t SizeClasses = MaxSize / Granule;

struct FreeBlock {
    FreeBlock* next;
};
// Constant-initialised and never destroyed, so a block dropped while the process ends is still taken back.
constinit std::mutex freeMutex;
constinit FreeBlock* freeLists[SizeClasses] = {};

std::size_t SizeClass(std::size_t size) {
    return (size + Granule - 1) / Granule;
}
} // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c == 0 || c > SizeClasses) return ::operator new(size);
    {
        const std::lock_guard lock(freeMutex);
        if (FreeBlock* block = freeLists[c - 1]) {
            freeLists[c - 1] = block->next;
            return block;
        }
    }
    return ::operator new(c * Granule);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = SizeClass(size);
    if (c == 0 || c > SizeClasses) {
        ::operator delete(p);
        return;
    }
    const std::lock_guard lock(freeMutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeLists[c - 1];
    freeLists[c - 1] = block;
}
#endif

} // namespace Engine::Recycled
