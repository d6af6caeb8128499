#pragma once
// Registers the views and controllers of the map library's screens; the app calls this with the other
// component registrations.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterMapScreens(Engine::ComponentRegistry& registry);

} // namespace Game
