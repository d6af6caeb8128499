#include "screens/map/MapScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/map/UIBackgroudView.h"

namespace Game {

void RegisterMapScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIBackgroudView>("UIBackgroudView");
    UIControllers::Register<UIBackgroundController>(UIId::GameBackground);
}

} // namespace Game
