#pragma once
// Registers the component types of the core library (the app calls this from its RegisterComponents).
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterCoreComponents(Engine::ComponentRegistry& registry);

} // namespace Game
