#pragma once
namespace Engine {
class ComponentRegistry;
}

namespace Game {

// Registers every component type of the engine and the game's libraries.
void RegisterComponents(Engine::ComponentRegistry& registry);

} // namespace Game
