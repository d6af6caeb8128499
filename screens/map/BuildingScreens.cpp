/*
 * Registers the component classes under their names and ties the two screens' controllers to their
 * UIId; the cost widget is a plain component and has no controller.
 */
#include "screens/map/BuildingScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/UIBuildingCostWidget.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"

namespace Game {

void RegisterBuildingScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIBuildingCostWidget>("UIBuildingCostWidget");
    registry.Register<UIBuildingFinishView>("UIBuildingFinishView");
    UIControllers::Register<UIBuildingFinishCtrl>(UIId::BuildingFinish);
    registry.Register<UIBuildingInfoView>("UIBuildingInfoView");
    UIControllers::Register<UIBuildingInfoCtrl>(UIId::BuildingInfo);
}

} // namespace Game
