#pragma once
// Registers the board screen's view and its controller (UIId Game); the app calls this with the other
// component registrations.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterBoardScreen(Engine::ComponentRegistry& registry);

} // namespace Game
