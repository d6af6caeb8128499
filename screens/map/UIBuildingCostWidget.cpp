/*
 * Shows one cost as an icon, an amount and a bar of how much of it is held. SetCost stores the
 * cost and writes all three; OwnedFill works from the stored cost and the current stock. The child
 * elements are looked up on first use and kept.
 */
#include "screens/map/UIBuildingCostWidget.h"

#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIBindings.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {

// A failed lookup is not remembered, so the next call tries again. A node that lacks the component
// gets one.
template <class T> T* FindIn(Engine::Node* root, Engine::Ref<T>& cache, std::string_view path) {
    if (T* cached = cache.Get()) return cached;
    Engine::Node* node = UIBindings::Find(root, path);
    if (!node) return nullptr;
    cache = node->GetOrAdd<T>();
    return cache.Get();
}

} // namespace

Engine::UiRect* UIBuildingCostWidget::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

Engine::Image* UIBuildingCostWidget::PropImg() {
    return FindIn(GetNode(), propImg, BuildingCostPaths::Icon);
}

Engine::Label* UIBuildingCostWidget::CountText() {
    return FindIn(GetNode(), countText, BuildingCostPaths::Count);
}

Engine::Image* UIBuildingCostWidget::CostPro() {
    return FindIn(GetNode(), costPro, BuildingCostPaths::Fill);
}

void UIBuildingCostWidget::OnDestroyed() {
    propImg.Reset();
    costPro.Reset();
    countText.Reset();
}

void UIBuildingCostWidget::BindCostNodes() {
    PropImg();
    CountText();
    CostPro();
}

void UIBuildingCostWidget::SetCost(const MergeProto::MergePropConfig& value) {
    // Stored first, because OwnedFill reads the member.
    cost = value;
    ResMgr* res = ResMgr::Instance();
    if (Engine::Image* icon = PropImg(); icon && res) {
        if (cost.isprop()) {
            icon->SetSpriteId(res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(cost.entityid()))));
        } else if (const auto* item = ConfigMgr::Instance().GetItemConfig(cost.entityid(), cost.entitylv())) {
            icon->SetSpriteId(res->GetEntitySprite(item->sprite()));
        }
    }
    if (Engine::Label* label = CountText()) label->SetText(std::to_string(cost.count()));
    RefreshOwnedFill();
}

float UIBuildingCostWidget::OwnedFill() const {
    // Nothing asked counts as fully covered, which also keeps zero out of the division. Holding 4
    // of 10 gives 0.4, and 25 of 10 is clamped to 1.
    if (cost.count() <= 0) return 1;
    const int owned = cost.isprop() ? PropMgr::Instance().GetProp(static_cast<PropType>(cost.entityid())) : 0;
    return std::clamp(static_cast<float>(owned) / static_cast<float>(cost.count()), 0.0f, 1.0f);
}

// Reads the stock at the time of the call, so it has to be called again after the amount changes.
void UIBuildingCostWidget::RefreshOwnedFill() {
    if (Engine::Image* bar = CostPro()) bar->SetFill(OwnedFill());
}

} // namespace Game
