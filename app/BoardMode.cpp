/*
 * Puts a merge board into the current scene and keeps its orders fresh. StartBoard builds a scene
 * of its own and brings up the save, the services and the shop before it hands over to
 * LayOutBoard, which needs a current scene. LayOutBoard leaves behind a refresher node and a
 * locator that turns board cells into screen points; both look the grid up in MergeGameMgr on each
 * use.
 */
#include "app/BoardMode.h"

#include "app/GameServices.h"
#include "app/PlayScript.h"
#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Game {

namespace {
// The screen fraction the board uses without its screen: what the board screen leaves free between its bars.
constexpr Engine::Rect BoardViewRect{0.f, 0.12f, 1.f, 0.76f};
} // namespace

bool StartBoard(Engine::Context& ctx, const std::string& name) {
    if (Engine::Scene* shown = ctx.scenes->Current()) ctx.scenes->Unload(shown);
    Engine::Scene* scene = ctx.scenes->CreateEmpty("Game");
    ctx.scenes->SetCurrent(scene);
    if (!ResMgr::Instance()) scene->CreateNode("res_mgr")->Add<ResMgr>();
    SaveMgr::Init();
    StartServices();
    StartShop();
    MergeGameMgr::Instance().EnterBoardScene();
    return LayOutBoard(ctx, name);
}

bool LayOutBoard(Engine::Context& ctx, const std::string& name) {
    Engine::Scene* scene = ctx.scenes->Current();
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    if (!scene) {
        Log::Error("board {0} could not be laid out", name);
        return false;
    }
    mgr.SwitchBoard(name);
    // SwitchBoard's outcome is read from the manager's state: without a grid or a board name
    // nothing below may run, as the log line dereferences the grid.
    if (!mgr.Grid() || mgr.BoardName().empty()) {
        Log::Error("board {0} could not be laid out", name);
        return false;
    }
    scene->CreateNode("board_orders")->Add<BoardOrderRefresher>();
    mgr.SetBoardViewRect(BoardViewRect);
    mgr.ShowBoardCamera(true);
    InstallCellLocator();
    Log::Info("board {0} laid out ({1} x {2})", mgr.BoardName(), mgr.Grid()->Width(), mgr.Grid()->Height());
    return true;
}

void InstallCellLocator() {
    PlayScriptRunner::SetCellLocator([](int column, int row) -> std::optional<Engine::Vec2> {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        // Valid cells run from 0 to size - 1: on a grid 7 wide, column 6 is found and column 7
        // gives nullopt.
        if (!grid || !grid->Root() || column < 0 || row < 0 || column >= grid->Width() || row >= grid->Height())
            return std::nullopt;
        const Engine::Vec2 local = grid->GetCellPosition(column, row);
        const Engine::Vec3 world = grid->Root()->LocalToWorld({local.x, local.y, 0});
        return MergeGameMgr::Instance().WorldToScreen({world.x, world.y});
    });
}

void BoardOrderRefresher::OnCreated() {
    SetUpdates(true);
}

void BoardOrderRefresher::OnUpdate() {
    const double now = Engine::Ctx().clock->GameTime();
    // `refreshed` lets the first refresh through at once: at game time 0.4, 0.4 - 0 is below
    // Period and would hold it back.
    if (refreshed && now - lastRefresh < Period) return;
    // Leaving before the time is noted means that the first frame with a grid refreshes without a
    // further wait.
    if (!MergeGameMgr::HasInstance() || !MergeGameMgr::Instance().Grid()) return;
    refreshed = true;
    lastRefresh = now;
    ++refreshes;
    Engine::SafeCall("BoardOrderRefresher.RefreshOrders", [] { MergeGameMgr::Instance().RefreshOrders(); });
}

} // namespace Game
