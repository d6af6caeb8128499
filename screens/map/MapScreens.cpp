#include "screens/map/MapScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/BuildingScreens.h"
#include "screens/map/ProgressScreens.h"
#include "screens/map/UIBackgroudView.h"
#include "screens/map/UIExitView.h"

namespace Game {

void RegisterMapScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIBackgroudView>("UIBackgroudView");
    UIControllers::Register<UIBackgroundController>(UIId::GameBackground);
    registry.Register<UIExitView>("UIExitView");
    UIControllers::Register<UIExitController>(UIId::Exit);
    RegisterBuildingScreens(registry);
    RegisterProgressScreens(registry);
}

} // namespace Game
