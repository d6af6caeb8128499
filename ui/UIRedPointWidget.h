#pragma once
// A red notification dot that bounces, with an optional number on it (UI_RED_POINT_WIDGET). The owner makes it
// under the element it marks, calls Init once, then SetCount and SetShown as its news change.
//
// One cycle of 1.6 s, looping for as long as the widget lives (paused while it is hidden): the dot hops 30 units
// up and back (0.3 s each), squashes a little as it lands (0.1 s each way), then rests for a second.
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class Label;
class UiRect;
} // namespace Engine

namespace Game {

struct RedPointPaths {
    static constexpr std::string_view Dot = "redpoint_rect";
    static constexpr std::string_view Count = "redpoint_rect/count_txt";
};

class UIRedPointWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_RED_POINT_WIDGET";
    static constexpr float Hop = 30;
    static constexpr float HopSeconds = 0.3f;
    static constexpr float SquashSeconds = 0.1f;
    static constexpr float CycleSeconds = 1.6f;

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Places the widget at (0, 0) of its parent and starts the bounce (once).
    void Init();
    // The count shows n when n is above 0, nothing otherwise; the dot keeps bouncing either way.
    void SetCount(int n);
    void SetShown(bool shown);
    bool IsBouncing() const { return bounce.IsActive(); }
    const Engine::Tween& Bounce() const { return bounce; }

    Engine::UiRect* Dot();
    Engine::Label* CountTxt();

protected:
    void OnDestroyed() override;

private:
    Engine::Tween bounce;
    Engine::Ref<Engine::UiRect> dot;
    Engine::Ref<Engine::Label> count;
};

} // namespace Game
