#include "screens/map/ProgressScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/UIBuildingDialogView.h"

namespace Game {

void RegisterProgressScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIBuildingDialogView>("UIBuildingDialogView");
    registry.Register<UIBuildingDialogMsg>("UIBuildingDialogMsg");
    registry.Register<UIBuildingDialogTask>("UIBuildingDialogTask");
    registry.Register<UIBuildingDialogAllComplete>("UIBuildingDialogAllComplete");
    UIControllers::Register<UIBuildingDialogController>(UIId::BuildingDialog);
}

std::vector<UIBoundTemplate> ProgressScreenTemplates() {
    std::vector<UIBoundTemplate> all;
    for (const auto& bound : UIBuildingDialogView::BoundTemplates())
        all.push_back(bound);
    return all;
}

} // namespace Game
