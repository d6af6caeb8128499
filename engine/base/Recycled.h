#pragma once
// Memory for the small objects that a game makes and drops all the time (a tween's track, a routine's frame): a
// dropped block waits for the next request of its size, so that once the game has made the most it keeps at once,
// making more allocates nothing. Blocks are kept for the life of the process; sizes above MaxSize go to the heap, and
// so does everything under the address sanitizer.
#include <cstddef>

namespace Engine::Recycled {

inline constexpr std::size_t MaxSize = 1024;

void* Allocate(std::size_t size);
// size: the size given to Allocate.
void Free(void* p, std::size_t size) noexcept;

} // namespace Engine::Recycled
