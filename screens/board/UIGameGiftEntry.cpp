/*
 * Finds the parts of a gift entry on first use, shows the face that belongs to its shop group, and
 * opens or shuts the entry through the horizontal scale of its node.
 */
#include "screens/board/UIGameGiftEntry.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "ui/UIBindings.h"

namespace Game {

Engine::UiRect* UIGameGiftEntryBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::Node* UIGameGiftEntryBase::NewbieGiftGo() {
    if (!newbieGiftGo) newbieGiftGo = UIBindings::Find(GetNode(), GiftEntryPaths::NewbieFace);
    return newbieGiftGo.Get();
}

Engine::Node* UIGameGiftEntryBase::DiamondGiftGo() {
    if (!diamondGiftGo) diamondGiftGo = UIBindings::Find(GetNode(), GiftEntryPaths::DiamondFace);
    return diamondGiftGo.Get();
}

Engine::Label* UIGameGiftEntryBase::TimeLeftTmpu() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, timeLeftTmpu, GiftEntryPaths::TimeLeft);
}

Engine::Button* UIGameGiftEntryBase::Btn() {
    if (!button && GetNode()) button = GetNode()->GetOrAdd<Engine::Button>();
    return button.Get();
}

void UIGameGiftEntry::Init(ShopGroupKind kind) {
    group = kind;
    Rect();
    UIBindings::SetShown(NewbieGiftGo(), kind == ShopGroupKind::NewbieShop);
    UIBindings::SetShown(DiamondGiftGo(), kind == ShopGroupKind::DiamondGiftShop);
}

void UIGameGiftEntry::SetShown(bool show, bool animate) {
    // The early return keeps a repeated call from restarting the animation.
    if (show == shown) return;
    shown = show;
    // The running change is completed before the next one starts, so the new spring begins from a
    // settled width and not from halfway.
    sequence.Complete();
    sequence = {};
    Engine::Node* node = GetNode();
    if (!node) return;
    if (animate)
        sequence = SpringWidth(node, show, nullptr);
    else
        node->SetLocalScale({show ? 1.0f : 0.0f, 1.0f, 1.0f});
}

void UIGameGiftEntry::OnDestroyed() {
    // Killed rather than completed: the node is going away and needs no final width.
    sequence.Kill();
}

} // namespace Game
