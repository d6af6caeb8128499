/*
 * Computes eased fractions with one closed formula per curve, translates eases to and from their
 * names, and gives the height of a hopping motion. Evaluate settles both ends before its switch,
 * so the formulas see only values strictly between 0 and 1. The power curves share small helpers,
 * the bounce curves derive from BounceOut, and the in-out curves join two halves at 0.5. Names are
 * looked up by enumerator value, so the name table and the Ease enumeration must keep the same
 * order.
 */
#include "engine/anim/Ease.h"

#include "engine/base/Log.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float HalfPi = 1.57079632679489661923f;
constexpr float PiF = 3.14159265358979323846f;

float Pow(float b, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= b;
    return r;
}
float PowIn(float t, int n) {
    return Pow(t, n);
}
float PowOut(float t, int n) {
    return 1 - Pow(1 - t, n);
}
float PowInOut(float t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5. For n = 3 the first half tends to 4 * 0.125
    // = 0.5, and the second starts at 1 - 1/2 = 0.5.
    return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Four parabolas that each reach 1 where they meet the next. The first ends at t = 1/2.75, where
// 7.5625 * t * t is 1. The others are centred in their intervals and dip to 0.75, 0.9375 and
// 0.984375, so the rebounds shrink. A changed constant would open a jump at a border.
float BounceOut(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1 / D) return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// clang-format off
constexpr std::array<std::string_view, EaseCount> Names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

} // namespace

float Evaluate(Ease ease, float t, float s) {
    if (!(t > 0)) return 0; // also NaN
    // Without the two end checks the exponential curves would miss their ends: InExpo gives 2^-10,
    // about 0.001, at t = 0. Beyond 1, the circular curves would take the root of a negative
    // number.
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -(std::cos(PiF * t) - 1) / 2;
    case Ease::InQuad:
        return PowIn(t, 2);
    case Ease::OutQuad:
        return PowOut(t, 2);
    case Ease::InOutQuad:
        return PowInOut(t, 2);
    case Ease::InCubic:
        return PowIn(t, 3);
    case Ease::OutCubic:
        return PowOut(t, 3);
    case Ease::InOutCubic:
        return PowInOut(t, 3);
    case Ease::InQuart:
        return PowIn(t, 4);
    case Ease::OutQuart:
        return PowOut(t, 4);
    case Ease::InOutQuart:
        return PowInOut(t, 4);
    case Ease::InQuint:
        return PowIn(t, 5);
    case Ease::OutQuint:
        return PowOut(t, 5);
    case Ease::InOutQuint:
        return PowInOut(t, 5);
    case Ease::InExpo:
        return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
        // Dips below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
        return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // The overshoot is scaled up for the two half-length pieces. Both equal 0.5 at the
        // midpoint whatever c is, so another overshoot does not break the join.
        float c = s * 1.525f;
        if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic: {
        // With this factor one swing of the sine takes 0.3 of the progress.
        constexpr float C = 2 * PiF / 3;
        return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * C);
    }
    case Ease::OutElastic: {
        constexpr float C = 2 * PiF / 3;
        return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * C) + 1;
    }
    case Ease::InOutElastic: {
        // One swing takes 0.225 here. The offset 11.125 makes the sine -1 at t = 0.5, so both
        // halves give 0.5 there.
        constexpr float C = 2 * PiF / 4.5f;
        return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * C)) / 2
                        : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * C) / 2 + 1;
    }
    case Ease::InBounce:
        return 1 - BounceOut(1 - t);
    case Ease::OutBounce:
        return BounceOut(t);
    case Ease::InOutBounce:
        // Each half runs a full bounce at double speed and half height. At t = 0.25,
        // BounceOut(0.5) is 0.765625, so the result is about 0.117.
        return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which is treated as linear; EaseName names
    // such a value "Linear" too.
    return t;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < EaseCount ? Names[static_cast<std::size_t>(i)] : std::string_view("Linear");
}

// The comparison is exact, including letter case, and the index found is the enumerator's value.
std::optional<Ease> FindEase(std::string_view name) {
    for (int i = 0; i < EaseCount; ++i) {
        if (Names[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

Ease EaseByName(std::string_view name, Ease fallback) {
    if (auto e = FindEase(name)) return *e;
    Log::Error("Ease \"{}\" is unknown, using {}", name, EaseName(fallback));
    return fallback;
}

float JumpOffset(float p, float height, int jumps) {
    // Fewer than one hop counts as one.
    if (jumps < 1) jumps = 1;
    if (!(p > 0) || p >= 1) return 0;
    float q = p * static_cast<float>(jumps);
    // Keeps the progress within the current hop. With 2 hops and height 10, p = 0.25 gives q = 0.5
    // and the peak of 10, while p = 0.5 gives q = 1, which wraps to 0 for the landing.
    q -= std::floor(q);
    return height * 4 * q * (1 - q);
}

} // namespace Engine
