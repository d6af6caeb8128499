#pragma once
// Registers the board screen's view and its controller (UIId Game); the app calls this with the other
// component registrations.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterBoardScreen(Engine::ComponentRegistry& registry);

// The order nodes note in a generated order's record when its claim button came on (the player data keeps it
// for the order's analytics report).
void InstallOrderClaimRecorder();

} // namespace Game
