#include "screens/board/UIGameOrderEntityWidget.h"

#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"
#include "ui/ZEventListener.h"

#include <algorithm>

namespace Game {

// --- binding ---

Engine::UiRect* UIGameOrderEntityWidgetBase::Rect() {
    if (!root) root = GetNode();
    if (Engine::UiRect* cached = rect.Get()) return cached;
    if (Engine::Node* node = root.Get()) rect = node->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::Node* UIGameOrderEntityWidgetBase::AllCompleteGo() {
    if (!root) root = GetNode();
    if (Engine::Node* cached = allCompleteGo.Get()) return cached;
    allCompleteGo = UIBindings::Find(root.Get(), OrderEntityPaths::AllComplete);
    return allCompleteGo.Get();
}

Engine::Node* UIGameOrderEntityWidgetBase::PartCompleteGo() {
    if (!root) root = GetNode();
    if (Engine::Node* cached = partCompleteGo.Get()) return cached;
    partCompleteGo = UIBindings::Find(root.Get(), OrderEntityPaths::PartComplete);
    return partCompleteGo.Get();
}

Engine::Image* UIGameOrderEntityWidgetBase::EntityImg() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, entityImg, OrderEntityPaths::Entity);
}

Engine::UiRect* UIGameOrderEntityWidgetBase::CenterRect() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, centerRect, OrderEntityPaths::Center);
}

Engine::Node* UIGameOrderEntityWidgetBase::ShopHintGo() {
    if (!root) root = GetNode();
    if (Engine::Node* cached = shopHintGo.Get()) return cached;
    shopHintGo = UIBindings::Find(root.Get(), OrderEntityPaths::ShopHint);
    return shopHintGo.Get();
}

// --- the widget ---

void UIGameOrderEntityWidget::Init(Engine::ScrollView* scrollView) {
    root = GetNode();
    Rect();
    scroll = scrollView;
    ForwardDragToScroll(ZEventListener::Get(GetNode()), scrollView);
    ForwardDragToScroll(ZEventListener::Get(ShopHintGo()), scrollView);
}

bool UIGameOrderEntityWidget::HasConfig(int id, int level) {
    return ConfigMgr::Instance().GetItemConfig(id, level) != nullptr;
}

int UIGameOrderEntityWidget::EntitySprite(int id, int level) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    if (const auto* config = ConfigMgr::Instance().GetItemConfig(id, level))
        return res->GetEntitySprite(config->sprite());
    return res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
}

void UIGameOrderEntityWidget::ShowSprite(Engine::Image* image, int sprite, Engine::Vec2& box) {
    if (!image) return;
    auto* rect = image->GetNode()->GetOrAdd<Engine::UiRect>();
    // The template's size of the picture is the box its native size is scaled into.
    if (box.x <= 0 || box.y <= 0) box = rect->Size();
    image->SetSpriteId(sprite);
    image->FitToSprite();
    const Engine::Vec2 native = rect->Size();
    float scale = 1;
    if (native.x > 0 && native.y > 0 && box.x > 0 && box.y > 0) scale = std::min(box.x / native.x, box.y / native.y);
    image->GetNode()->SetLocalScale(Engine::Vec3{scale, scale, 1});
}

void UIGameOrderEntityWidget::SetEntity(const MergeProto::MergeOrderEntity& entity) {
    ID = entity.id();
    Lv = entity.lv();
    Count = entity.count();
    ShowSprite(EntityImg(), EntitySprite(ID, Lv), imageBox);
}

void UIGameOrderEntityWidget::SetState(OrderState state) {
    UIBindings::SetShown(AllCompleteGo(), state == OrderState::Finish);
    UIBindings::SetShown(PartCompleteGo(), state == OrderState::PartFinish);
}

void UIGameOrderEntityWidget::ShowShopHint(bool show) {
    UIBindings::SetShown(ShopHintGo(), show);
}

} // namespace Game
