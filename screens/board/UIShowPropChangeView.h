#pragma once
// The prop-change overlay: short labels, an amount with its sign beside the prop's icon, that pop up where a
// prop changed: over the top bar's counter when coins, diamonds or energy are spent (they grow and fade in
// place), and at the start point of a reward flight (they also rise). The overlay stays open for the whole
// game state; labels are pooled and any number show at once.
//
//   view->ShowAtCounter(counterPoint, PropType::Diamond, -30);  // "-30" grows for 0.8 s, fades in 0.2 s
//   view->ShowAtPoint(rewardPoint, PropType::Energy, 5);        // "+5" also rises 55 units in 0.4 s
#include "core/Types.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>

namespace Engine {
class Camera;
class FadeGroup;
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class UIShowPropChangeNodeBase : public Engine::Component {
public:
    Engine::FadeGroup* MainCg();
    Engine::Image* IconImg();
    Engine::Label* CountTmpu();

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::FadeGroup> mainCg;
    Engine::Ref<Engine::Image> iconImg;
    Engine::Ref<Engine::Label> countTmpu;

    friend class UIShowPropChangeNode;
};

// One label: the prop's icon and the signed amount in one row, centred on the node.
class UIShowPropChangeNode : public UIShowPropChangeNodeBase {
public:
    static constexpr float Gap = 5;

    // Once, after instantiation: binds the node's rect and keeps the rects of the icon and the text.
    void Prepare();
    // "+5" above 0, else the plain number ("-30", "0"); the icon of the type.
    void SetProp(PropType type, int amount);

    Engine::UiRect* Rect() const { return rect.Get(); }
    Engine::UiRect* IconRect() const { return iconRect.Get(); }
    Engine::UiRect* TextRect() const { return textRect.Get(); }

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::UiRect> iconRect;
    Engine::Ref<Engine::UiRect> textRect;
};

class UIShowPropChangeViewBase : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;
};

class UIShowPropChangeView : public UIShowPropChangeViewBase {
public:
    static constexpr float GrowSeconds = 0.8f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float Rise = 55;
    static constexpr float RiseSeconds = 0.4f;
    // How near a point must lie to a counter's change anchor to count as shown at the counter (screen pixels).
    static constexpr float AnchorTolerance = 1;

    // A label that grows and fades in place.
    UIShowPropChangeNode* ShowAtCounter(Engine::Vec2 screenPos, PropType type, int amount);
    // A label that grows, rises and fades.
    UIShowPropChangeNode* ShowAtPoint(Engine::Vec2 screenPos, PropType type, int amount);
    // A change shown at a screen point: at the counter when the point is the change anchor of the board or map
    // screen's top bar (a spend), else as a rising label (a reward's start point).
    UIShowPropChangeNode* Present(Engine::Vec2 screenPos, PropType type, int amount);

    int IdleNodeCount() const { return static_cast<int>(idleNodes.size()); }
    int ShowingCount() const { return showing; }

    void OnCreate() override;

private:
    UIShowPropChangeNode* Show(Engine::Vec2 screenPos, PropType type, int amount, bool rise);
    Engine::Vec2 ScreenToLocal(Engine::Vec2 screen) const;
    Engine::Camera* Camera() const;
    UIShowPropChangeNode* TakeNode();
    void RecycleNode(UIShowPropChangeNode* node);

    Engine::Ref<Engine::UiRect> rect;
    std::deque<Engine::Ref<UIShowPropChangeNode>> idleNodes;
    int showing = 0;
};

using UIShowPropChangeViewCtrl = UIController<UIShowPropChangeView>;

} // namespace Game
