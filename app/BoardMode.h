#pragma once
// The first board in the board scene, laid out from the configuration and the save with the board's touch input,
// until the board screen takes over this job: the scene switcher's "Game" enter calls LayOutBoard (the board named
// by `--board NAME`, else the first). Board cells of a play script (`--play`) are located on this board. While
// the board is shown its orders are refreshed about once a second of game time, as the board screen will do.
#include "engine/scene/Component.h"

#include <string>

namespace Engine {
struct Context;
}

namespace Game {

// Shows the board `name` ("main", "massion"; empty: the first configured board) in the entered board scene.
// False (logged) when no board could be laid out.
bool LayOutBoard(Engine::Context& ctx, const std::string& name);
// Lets a play script (`--play`) find the cells of the board shown.
void InstallCellLocator();
// The board without the start-up (tests): replaces the current scene with an empty board scene, initialises the
// save store, starts the services and the shop, enters the board scene and lays the board out.
bool StartBoard(Engine::Context& ctx, const std::string& name);

// Lives on the board scene: activates the due orders and adds the generated ones (`RefreshOrders`) on its
// first frame and then once a second of the engine's game time, while a board is laid out.
class BoardOrderRefresher : public Engine::Component {
public:
    static constexpr double Period = 1.0;
    // Refreshes run so far.
    int Refreshes() const { return refreshes; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    double lastRefresh = 0;
    bool refreshed = false;
    int refreshes = 0;
};

} // namespace Game
