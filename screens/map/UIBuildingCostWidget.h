#pragma once
// One cost of a building stage: the resource's icon, the amount it takes and a bar of how much of it the
// player holds (full from the amount on). The building information screen shows one per cost of the next
// stage; the building dialogue's task node uses it too.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"

namespace Engine {
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class UIBuildingCostWidget : public Engine::Component {
public:
    // Once, after the widget was made from UI_BUILDING_COST_WIDGET.
    void BindCostNodes();
    // A resource shows its icon; a board item its picture (left as it was when the item is not configured).
    // Then the amount and the owned bar.
    void SetCost(const MergeProto::MergePropConfig& value);
    // The bar: the amount held / the amount asked (a board item counts as none held).
    void RefreshOwnedFill();

    const MergeProto::MergePropConfig& Cost() const { return cost; }
    // What the bar shows, 0 to 1.
    float OwnedFill() const;

    Engine::UiRect* Root();
    Engine::Image* PropImg();
    Engine::Label* CountText();
    Engine::Image* CostPro();

protected:
    void OnDestroyed() override;

private:
    MergeProto::MergePropConfig cost;
    Engine::Ref<Engine::Image> propImg, costPro;
    Engine::Ref<Engine::Label> countText;
};

} // namespace Game
