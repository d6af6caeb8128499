#include "engine/base/Recycled.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MERGE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MERGE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MERGE_POISON(p, n) ((void)(p), (void)(n))
#define MERGE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::Recycled {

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
            MERGE_UNPOISON(block, c * Granule);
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
    // An object used after it was dropped is still caught by the address sanitizer.
    MERGE_POISON(block, c * Granule);
}

} // namespace Engine::Recycled
