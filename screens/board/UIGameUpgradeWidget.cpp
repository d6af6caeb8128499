/*
 * Shows an upgrade hint as an icon chosen by its kind and a number beside it. SetInfo is the entry
 * point: it gets the sprite from KindSprite, falls back to a common one, and writes to elements
 * that are looked up on demand below the widget's node.
 */
#include "screens/board/UIGameUpgradeWidget.h"

#include "core/ResMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"

#include <string>

namespace Game {

Engine::UiRect* UIGameUpgradeWidgetBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::UiRect* UIGameUpgradeWidgetBase::UpgradeRect() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, upgradeRect, UpgradeWidgetPaths::Upgrade);
}

Engine::Image* UIGameUpgradeWidgetBase::IconImg() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, iconImg, UpgradeWidgetPaths::Icon);
}

Engine::Label* UIGameUpgradeWidgetBase::CountTmpu() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, countTmpu, UpgradeWidgetPaths::Count);
}

// A kind outside the three cases gives -1, which SetInfo treats as having no sprite, just like a
// negative id in one of the fields.
int UIGameUpgradeWidget::KindSprite(UpgradeKind kind) const {
    switch (kind) {
    case UpgradeKind::MiniGame:
        return miniGameSp.id;
    case UpgradeKind::Upgrade:
        return upgradeSp.id;
    case UpgradeKind::Upstage:
        return upstageSp.id;
    }
    return -1;
}

void UIGameUpgradeWidget::SetInfo(const UpgradeInfo& info, int count) {
    int sprite = KindSprite(info.kind);
    if (sprite < 0)
        if (const ResMgr* res = ResMgr::Instance()) sprite = res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
    // Icon and label are handled separately, so a template lacking one still gets the other.
    if (Engine::Image* icon = IconImg()) {
        icon->SetSpriteId(sprite);
        // Has to follow SetSpriteId, since the size is taken from the sprite now set.
        icon->FitToSprite();
    }
    if (Engine::Label* label = CountTmpu()) label->SetText(std::to_string(count));
}

} // namespace Game
