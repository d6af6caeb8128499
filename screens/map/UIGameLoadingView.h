#pragma once
// The curtain over a move between the board and the town map (UIId GameLoading, the topmost screen). The
// screen has no content of its own: it shows the transition effect (template EFFECT_TRANSITION, a 720 x 1280
// picture scaled to cover the whole screen), whose child "curtain" carries the two states "Show" (the curtain
// closes, 1.683 s) and "Hide" (it opens, 0.7 s). Opening the screen plays the first, closing it the second;
// UILoadingCover (ui/) opens it before a move and closes it after.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>

namespace Engine {
class Node;
class StateAnimator;
} // namespace Engine

namespace Game {

class UIGameLoadingView : public UIViewBase {
public:
    static constexpr float DesignWidth = 720;
    static constexpr float DesignHeight = 1280;
    static constexpr int ShowMilliseconds = 1683;
    static constexpr int HideMilliseconds = 700;
    static constexpr std::string_view EffectTemplate = "EFFECT_TRANSITION";
    static constexpr std::string_view AnimatedChild = "curtain";
    static constexpr std::string_view ShowState = "Show";
    static constexpr std::string_view HideState = "Hide";

    // The scale at which the design-sized effect covers a root of that size: the larger of the two ratios.
    static float CoverScale(Engine::Vec2 rootSize);

    // The effect's instance and its state machine; null before the first open (the machine also when the
    // effect has no animated child).
    Engine::Node* Effect() const { return effect.Get(); }
    Engine::StateAnimator* Animator() const { return animator.Get(); }

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Node> effect;
    Engine::Ref<Engine::StateAnimator> animator;
};

using UIGameLoadingViewCtrl = UIController<UIGameLoadingView>;

} // namespace Game
