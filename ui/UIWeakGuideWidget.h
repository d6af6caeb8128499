#pragma once
// A pointing hand for hints that block nothing (UI_WEAK_GUIDE_WIDGET): the guide screen's hand, made inside
// the widget's holder, which can be turned to point from any side.
//
//   weak->Init(screenCanvas);     // the hand sorts with the host canvas
//   weak->SetRotation(90);
//   weak->Hand()->PlayTap({0, 0});
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class Canvas;
class Node;
} // namespace Engine

namespace Game {

class UIGuideHand;

struct WeakGuidePaths {
    static constexpr std::string_view Holder = "pos_rect";
};

class UIWeakGuideWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_WEAK_GUIDE_WIDGET";

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Places the widget at (0, 0) of its parent and records whether the holder is active; the first call makes
    // the hand, sorted with the host canvas.
    void Init(const Engine::Canvas* host);
    // The holder's turn about z, in degrees.
    void SetRotation(float degrees);
    bool HolderWasActive() const { return holderWasActive; }
    void SetHolderWasActive(bool value) { holderWasActive = value; }
    UIGuideHand* Hand() const { return hand.Get(); }
    Engine::Node* Holder();

private:
    Engine::Ref<UIGuideHand> hand;
    Engine::Ref<Engine::Node> holder;
    bool holderWasActive = false;
};

} // namespace Game
