#include "screens/board/UIGameCacheWidget.h"

#include "board/MergeEntity.h"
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
    // The picture keeps the template's box: item sprites are drawn much larger than the cache's cell.
    if (Engine::Image* image = EntityImg()) image->SetSpriteId(sprite);
    if (Engine::Label* label = CountTmpu()) label->SetText(std::to_string(count));
}

bool UIGameCacheWidget::Refresh() {
    const std::vector<MergeEntity*>* cache =
        MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().GetCache() : nullptr;
    shown = cache != nullptr && !cache->empty();
    if (shown) {
        ResMgr* res = ResMgr::Instance();
        const auto* config = cache->front() ? cache->front()->Config() : nullptr;
        int sprite = -1;
        if (res)
            sprite = config ? res->GetEntitySprite(config->sprite()) : res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
        SetEntity(sprite, static_cast<int>(cache->size()));
    }
    if (GetNode()) GetNode()->SetLocalScale(shown ? 1.0f : 0.0f);
    return shown;
}

void UIGameCacheWidget::TakeFirst() {
    if (!MergeGameMgr::HasInstance()) return;
    SaveMgr::SetInt(PlayerDataKey::HasGuideCache, 1);
    Engine::Vec2 point{0, 0};
    GameUtil::ScreenPointOf(IconRect(), point);
    MergeGameMgr::Instance().TakeFromCache(point);
}

Engine::UiRect* UIGameCacheWidget::IconRect() {
    Engine::Image* image = EntityImg();
    return image && image->GetNode() ? image->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

} // namespace Game
