#pragma once
// Registers the building screens' views, controllers and widgets (the information bubble, its cost widget and
// the finish celebration).
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterBuildingScreens(Engine::ComponentRegistry& registry);

} // namespace Game
