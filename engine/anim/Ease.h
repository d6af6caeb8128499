#pragma once
// Easing curves: map a linear progress t in [0, 1] to an eased fraction. Every curve gives exactly
// 0 at t <= 0 and exactly 1 at t >= 1; Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace Engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// The overshoot of the Back curves unless a tween asks for another.
constexpr float DefaultOvershoot = 1.70158f;
// What a tween uses when it names no ease.
constexpr Ease DefaultEase = Ease::OutQuad;

// The eased fraction of t. overshoot only affects the Back curves.
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);

// "OutQuad", "InSine", ... (exactly the enumerator names).
std::string_view EaseName(Ease ease);
// Looks an ease up by its name; nullopt for an unknown name.
std::optional<Ease> FindEase(std::string_view name);
// Like FindEase, but an unknown name logs an error and gives fallback.
Ease EaseByName(std::string_view name, Ease fallback = DefaultEase);

// Height of a hop at progress p in [0, 1] over `jumps` equal hops: height * 4q(1 - q), where q is
// the progress within the current hop. 0 at every landing and at both ends.
float JumpOffset(float p, float height, int jumps);

} // namespace Engine
