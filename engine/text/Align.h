#pragma once
// Nine-way alignment of text in its box and of children in a layout group.
#include <cstdint>

namespace Engine {

enum class Align : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
constexpr float AlignX(Align a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 1 upper, 0.5 middle, 0 lower (y up).
constexpr float AlignY(Align a) {
    return 1.f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace Engine
