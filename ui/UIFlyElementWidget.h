#pragma once
// One flying picture of the reward and payment screens: a still sprite or a looping frame sequence (a spinning
// coin), with a fade group. The screens that own it move, scale and fade it; the widget only shows the picture.
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <deque>
#include <vector>

namespace Engine {
class FadeGroup;
class Image;
class Node;
} // namespace Engine

namespace Game {

class UIFlyElementWidgetBase : public Engine::Component {
public:
    // The picture, found on first use below the widget's root.
    Engine::Image* ElementImg();

private:
    Engine::Ref<Engine::Image> elementImg;
};

class UIFlyElementWidget : public UIFlyElementWidgetBase {
public:
    UIFlyElementWidget() { SetUpdates(true); }

    // Plays the frames once per period (at least 0.01 s) in a loop; timeOffset shifts the phase. The picture
    // shows the first frame at its native size, scaled by scale.
    void SetFrames(std::vector<int> frames, float period, float scale, float timeOffset = 0);
    // A still sprite at its native size, scaled by scale; stops the frames.
    void SetSprite(int sprite, float scale);
    void SetAlpha(float alpha);
    // A new tween of the picture's colour alpha to `alpha` over `seconds` (an empty one without a picture).
    Engine::Tween FadeImage(float alpha, float seconds);
    Engine::FadeGroup* Group();
    bool IsAnimating() const { return animating; }
    float Period() const { return period; }
    int FrameCount() const { return static_cast<int>(frames.size()); }

protected:
    void OnUpdate() override;

private:
    void ShowSprite(int sprite, bool nativeSize);

    std::vector<int> frames;
    float period = 0.01f;
    double startTime = 0;
    bool animating = false;
    Engine::Ref<Engine::FadeGroup> group;
};

// The fly elements of one screen: made from UI_FLY_ELEMENT_WIDGET under a parent when none is idle, and kept,
// inactive, when given back.
class UIFlyElementPool {
public:
    // An idle element, shown again, or a new one under parent; null without a resource manager or a parent.
    UIFlyElementWidget* Take(Engine::Node* parent);
    void Recycle(UIFlyElementWidget* element);
    void Clear() { idle.clear(); }
    int IdleCount() const { return static_cast<int>(idle.size()); }

private:
    std::deque<Engine::Ref<UIFlyElementWidget>> idle;
};

} // namespace Game
