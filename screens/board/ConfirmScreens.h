#pragma once
// Registers the views of the board's two confirmations (split and sell) and their controllers; the app calls
// this with the other component registrations.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterConfirmScreens(Engine::ComponentRegistry& registry);

} // namespace Game
