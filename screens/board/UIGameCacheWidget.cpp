/*
 * Looks up the cache node's elements on first use and keeps them in the base class's references,
 * which the widget then fills with a sprite and a count. A tap goes the other way: the picture's
 * place on the screen becomes the start point handed to MergeGameMgr, which does the actual move.
 */
#include "screens/board/UIGameCacheWidget.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"

#include <string>

namespace Game {

Engine::UiRect* UIGameCacheWidgetBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::UiRect* UIGameCacheWidgetBase::CacheRect() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, cacheRect, CacheWidgetPaths::Cache);
}

Engine::Image* UIGameCacheWidgetBase::EntityImg() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, entityImg, CacheWidgetPaths::EntityImg);
}

Engine::Label* UIGameCacheWidgetBase::CountTmpu() {
    Engine::Ref<Engine::Node> root = GetNode();
    return UIBindings::Element(root, countTmpu, CacheWidgetPaths::Count);
}

void UIGameCacheWidget::SetEntity(int sprite, int count) {
    if (Engine::Image* image = EntityImg()) image->SetSpriteId(sprite);
    if (Engine::Label* label = CountTmpu()) label->SetText(std::to_string(count));
}

// Acts only on an animated hide. The null sprite replaces the picture, so SetEntity has to run
// again before the node is next seen with an item; the count label keeps its old number.
void UIGameCacheWidget::SetShown(bool shown, bool animate) {
    if (shown || !animate) return;
    if (Engine::Image* image = EntityImg())
        if (const ResMgr* res = ResMgr::Instance()) image->SetSpriteId(res->GetSprite(SpriteName::SPRITE_COMMON_NULL));
}

void UIGameCacheWidget::TakeFirst() {
    if (!MergeGameMgr::HasInstance()) return;
    // Written before the take, whatever the take then does.
    SaveMgr::SetInt(PlayerDataKey::HasGuideCache, 1);
    // Stays at 0, 0 if ScreenPointOf writes nothing, since its result is not checked.
    Engine::Vec2 point{0, 0};
    GameUtil::ScreenPointOf(IconRect(), point);
    MergeGameMgr::Instance().TakeFromCache(point);
}

Engine::UiRect* UIGameCacheWidget::IconRect() {
    Engine::Image* image = EntityImg();
    return image && image->GetNode() ? image->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

} // namespace Game
