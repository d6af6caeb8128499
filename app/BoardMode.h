#pragma once
// The board on its own (`merge-game --board NAME`): the board scene laid out from the configuration and the
// save, with the board's touch input, until the board screen and the start-up sequence take over this job.
// Board cells of a play script (`--play`) are located on this board.
#include <string>

namespace Engine {
struct Context;
}

namespace Game {

// Replaces the current scene with the board scene and shows the board `name` ("main", "massion"; empty: the
// first configured board). False (logged) when no board could be laid out.
bool StartBoard(Engine::Context& ctx, const std::string& name);

} // namespace Game
