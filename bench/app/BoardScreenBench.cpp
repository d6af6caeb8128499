// The board screen's frame: the whole game started on a fresh data folder, the board screen open over the main
// board with every cell filled and the whole top strip up (the upgrade hint, the cache node with a waiting award,
// the diamond gift entry, the bag and map buttons), measured three ways against the 16.7 ms budget of 60 frames a
// second:
// - BM_BoardScreenFrame/software:0 — headless, logic and layout (the draw list is built, never drawn);
// - BM_BoardScreenFrame/software:1 — the same frame drawn by the software renderer at 720 x 1280, then its blit
//   floor in the same run (`screens` the last frame draws, `floor_ms` blitting that many screens of its sprites at
//   their own size, `ratio` the frame over the floor);
// - BM_BlitDrawList — the last draw list of the drawn frame, submitted to the same renderer with no game step.
#include "bench/common/ScreenApp.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "core/GameClock.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "ui/UIMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace Game {
namespace {

using Bench::BudgetMs;
using Bench::FrameIterations;
using Bench::ScreenApp;

// Ordinary items of mixed chains and levels in every empty unlocked cell.
int Fill(MergeGrid* grid) {
    const int chains[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
    int n = 0, placed = 0;
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x) {
            MergeCell* cell = grid->GetCell(x, y);
            if (cell == nullptr || cell->GetEntity() != nullptr) continue;
            MergeProto::MergeSpawnInfoConfig info;
            info.set_id(chains[n % 7]);
            info.set_lv(1 + (n / 7 + n) % 4);
            ++n;
            if (grid->SpawnAt(info, x, y, EntityCreateReason::Debug, 0) != nullptr) ++placed;
        }
    return placed;
}

// Every widget of the top strip shown: level 2 (the upgrade hint's least; a higher level changes the orders) with
// the bag and the map open, every building's next step paid for,
// an award waiting in the cache and the diamond gift's window open.
void ShowFullTopStrip() {
    using Key = PlayerDataKey;
    SaveMgr::SetInt(Key::UnlockInventoryEntry, 1);
    SaveMgr::SetInt(Key::UnlockDressEntry, 1);
    SaveMgr::SetInt(Key::CurLevel, 2);
    SaveMgr::SetDateTime(Key::DiamondGiftHideTime, GameClock::DeviceUtcNow().AddSeconds(24 * 3600));
    PropMgr& props = PropMgr::Instance();
    for (PropType type : {PropType::BuildingMaterial1, PropType::BuildingMaterial2, PropType::BuildingMaterial3,
                          PropType::BuildingMaterial4})
        props.SetProp(type, 999);
    props.AddProp(PropType::Money, 100000, PropChangeReason::ShopEntity, true, false);
    MergeProto::MergeOrderEntity award;
    award.set_id(1001);
    award.set_lv(3);
    award.set_count(2);
    MergeGameMgr::Instance().GiveReward(&award, EntityCreateReason::UnKnown);
    ZEventSystem::Dispatch(ZEventType::OnLevelChange);
    ZEventSystem::Dispatch(ZEventType::OnShopStart);
    for (const char* action : {"OpenInventory", "OpenMap"})
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string(action)));
}

// The board screen over a full board.
struct BoardScreen {
    explicit BoardScreen(bool software) : app(software) {
        if (!app.Ok()) return;
        filled = Fill(ScreenApp::Grid());
        ShowFullTopStrip();
        app.WarmUp();
    }
    ScreenApp app;
    int filled = 0;
};

void Report(benchmark::State& state, BoardScreen& board, double totalMs, std::int64_t frames) {
    ScreenApp& screen = board.app;
    const double perFrame = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_share"] = perFrame / BudgetMs;
    state.counters["filled_cells"] = board.filled;
    state.counters["draw_cmds"] = static_cast<double>(screen.Keeper().last.cmds.size());
    // The strip's widgets that were up: the two top nodes and the diamond gift entry make 3.
    const UIGameView* view = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
    const UIGameGiftEntry* diamond = view ? view->DiamondGiftEntry() : nullptr;
    state.counters["strip_widgets"] = view ? (view->IsTopNodeShown(TopNodeKind::Upgrade) ? 1 : 0) +
                                                 (view->IsTopNodeShown(TopNodeKind::Cache) ? 1 : 0) +
                                                 (diamond && diamond->Shown() ? 1 : 0)
                                           : 0;
}

void BM_BoardScreenFrame(benchmark::State& state) {
    BoardScreen board(state.range(0) != 0);
    ScreenApp& screen = board.app;
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    screen.Keeper().keep = false;
    const Engine::SdlRenderer::Stats before = screen.RendererStats();
    double totalMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.Frame();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    screen.Keeper().keep = true;
    screen.Frame();
    if (state.range(0) != 0) {
        const ScreenApp::CacheCounts cache = screen.FrameCacheSince(before, frames);
        state.counters["restored_share"] = cache.restoredShare;
        state.counters["hidden_cmds"] = cache.hiddenPerFrame;
        state.counters["drawn_cmds"] = cache.drawnPerFrame;
        state.counters["unchanged_start"] = cache.unchangedStart;
        state.counters["first_drawn"] = cache.firstDrawn;
        state.counters["kept_cmds"] = cache.kept;
        const ScreenApp::Floor floor = screen.MeasureFloor(static_cast<int>(frames));
        state.counters["screens"] = floor.screens;
        state.counters["floor_ms"] = floor.ms;
        state.counters["ratio"] = floor.ms > 0 ? totalMs / static_cast<double>(frames) / floor.ms : 0;
    }
    Report(state, board, totalMs, frames);
}

void BM_BlitDrawList(benchmark::State& state) {
    BoardScreen board(true);
    ScreenApp& screen = board.app;
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    screen.Keeper().keep = true;
    screen.Frame();
    const Engine::DrawList list = screen.Keeper().last;
    Engine::IRenderer* renderer = screen.Own();
    double totalMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer->Submit(list);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    Report(state, board, totalMs, frames);
}

BENCHMARK(BM_BoardScreenFrame)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(FrameIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitDrawList)->Iterations(FrameIterations)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Game

BENCHMARK_MAIN();
