#include "screens/map/UIBuildingCostWidget.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIBindings.h"
#include "ui/UICommonPropConfigWidget.h"

#include <algorithm>
#include <string>

namespace Game {

Engine::UiRect* UIBuildingCostWidget::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

Engine::Image* UIBuildingCostWidget::PropImg() {
    return UIBindings::Element(GetNode(), propImg, BuildingCostPaths::Icon);
}

Engine::Label* UIBuildingCostWidget::CountText() {
    return UIBindings::Element(GetNode(), countText, BuildingCostPaths::Count);
}

Engine::Image* UIBuildingCostWidget::CostPro() {
    return UIBindings::Element(GetNode(), costPro, BuildingCostPaths::Fill);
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
    cost = value;
    // An item that is not configured leaves the icon as it was.
    if (Engine::Image* icon = PropImg())
        if (const int sprite = UICommonPropConfigWidget::RewardSprite(cost); sprite >= 0) icon->SetSpriteId(sprite);
    if (Engine::Label* label = CountText()) label->SetText(std::to_string(cost.count()));
    RefreshOwnedFill();
}

float UIBuildingCostWidget::OwnedFill() const {
    if (cost.count() <= 0) return 1;
    const int owned = cost.isprop() ? PropMgr::Instance().GetProp(static_cast<PropType>(cost.entityid())) : 0;
    return std::clamp(static_cast<float>(owned) / static_cast<float>(cost.count()), 0.0f, 1.0f);
}

void UIBuildingCostWidget::RefreshOwnedFill() {
    if (Engine::Image* bar = CostPro()) bar->SetFill(OwnedFill());
}

} // namespace Game
