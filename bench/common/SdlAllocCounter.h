#pragma once
// Counts SDL's own heap allocations (SDL_malloc, SDL_calloc, SDL_realloc, which bypass operator new): the
// benchmark installs the counting memory functions before SDL makes anything, and reads the count before and after
// the work it measures.
#include <cstdint>

namespace Bench {

// Puts the counting functions in front of SDL's current ones; false (and nothing counted) when SDL refuses.
bool InstallSdlAllocCounter();
std::uint64_t SdlAllocationCount();

} // namespace Bench
