#pragma once
// An entry of the board screen's top strip for a time-limited gift offer of the shop (the newbie gift or the
// diamond gift): the offer's face, a flag with the time left (written by the board screen) and the springy
// open/shut of the side widgets. A new entry counts as shown.
//
//   entry->Init(ShopGroupKind::NewbieShop);
//   entry->SetShown(false, true);
#include "board/shop/ShopTypes.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameGiftEntryBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    // "bg/newbie_gift_go", "bg/diamond_gift_go", "flag/time_left_tmpu".
    Engine::Node* NewbieGiftGo();
    Engine::Node* DiamondGiftGo();
    Engine::Label* TimeLeftTmpu();
    // The entry's own button (on its rectangle).
    Engine::Button* Btn();

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Node> newbieGiftGo, diamondGiftGo;
    Engine::Ref<Engine::Label> timeLeftTmpu;
    Engine::Ref<Engine::Button> button;
};

class UIGameGiftEntry : public UIGameGiftEntryBase {
public:
    // Shows the face of the group: the newbie face for NewbieShop, the diamond face for DiamondGiftShop, neither
    // for another group.
    void Init(ShopGroupKind group);
    // Nothing when already in that state. With animation the width springs open or shut (a change still playing
    // lands first); without, the scale is set at once.
    void SetShown(bool show, bool animate);
    bool Shown() const { return shown; }
    bool Animating() const { return sequence.IsActive(); }
    ShopGroupKind Group() const { return group; }

protected:
    void OnDestroyed() override;

private:
    bool shown = true;
    ShopGroupKind group = ShopGroupKind::None;
    Engine::Tween sequence;
};

} // namespace Game
