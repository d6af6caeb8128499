#pragma once
// Registers the component types of the interface library (the app calls this from its RegisterComponents)
// and the controllers of the screens it holds.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterUiComponents(Engine::ComponentRegistry& registry);

} // namespace Game
