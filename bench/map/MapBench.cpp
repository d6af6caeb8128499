// The town map's frame in the whole game, against the 16.7 ms budget of 60 frames a second (compare with
// screen_bench's board screen): the game started on a fresh data folder to the board screen, which is then closed
// as the map screen closes it, and the map switched on with every building, decoration and hud shown, zoomed out to
// its smallest scale at 720 x 1280.
// - BM_MapFrame/software:0 — headless, logic and layout (the draw list is built, never drawn);
// - BM_MapFrame/software:1 — the same frame drawn by the software renderer, and its blit floor (`screens`,
//   `floor_ms`, `ratio`, as in screen_bench);
// - BM_BuildMap — the map built from its tables (MergeMapMgr::Init: the template, 24 tiles, 9 buildings, 6
//   decorations, 9 huds and the fog), the previous one destroyed first; the frame that frees it is not timed.
#include "bench/common/ScreenApp.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Game {
namespace {

using Bench::BudgetMs;
using Bench::FrameIterations;
using Bench::ScreenApp;

// Every decoration shown, whatever its building's level.
void ShowEverything(MergeMapMgr& map) {
    for (const DecorateEntry& decoration : map.Decorates())
        if (decoration.node && decoration.config) decoration.node->SetActive(true);
    map.SetHudsShown(true, false);
}

struct MapScreen {
    explicit MapScreen(bool software) : app(software) {
        if (!app.Ok()) return;
        UIMgr::Instance().Close(UIId::Game);
        MergeMapMgr& map = MergeMapMgr::Instance();
        if (!map.IsBuilt()) {
            error = "the map was not built";
            return;
        }
        map.SetActive(true);
        ShowEverything(map);
        map.ZoomTo(Engine::Ctx().render->ScreenSize() * 0.5f, 0);
        app.WarmUp();
    }
    bool Ok() const { return app.Ok() && error.empty(); }
    const char* Error() const { return !app.Ok() ? app.Error().c_str() : error.c_str(); }
    ScreenApp app;
    std::string error;
};

void Report(benchmark::State& state, MapScreen& screen, double totalMs, std::int64_t frames) {
    const double perFrame = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_share"] = perFrame / BudgetMs;
    state.counters["draw_cmds"] = static_cast<double>(screen.app.Keeper().last.cmds.size());
}

void BM_MapFrame(benchmark::State& state) {
    MapScreen screen(state.range(0) != 0);
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error());
        return;
    }
    screen.app.Keeper().keep = false;
    const Engine::SdlRenderer::Stats before = screen.app.RendererStats();
    double totalMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.app.Frame();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    screen.app.Keeper().keep = true;
    screen.app.Frame();
    if (state.range(0) != 0) {
        const ScreenApp::CacheCounts cache = screen.app.FrameCacheSince(before, frames);
        state.counters["restored_share"] = cache.restoredShare;
        state.counters["hidden_cmds"] = cache.hiddenPerFrame;
        state.counters["drawn_cmds"] = cache.drawnPerFrame;
        state.counters["unchanged_start"] = cache.unchangedStart;
        state.counters["first_drawn"] = cache.firstDrawn;
        state.counters["kept_cmds"] = cache.kept;
        const ScreenApp::Floor floor = screen.app.MeasureFloor(static_cast<int>(frames));
        state.counters["screens"] = floor.screens;
        state.counters["floor_ms"] = floor.ms;
        state.counters["ratio"] = floor.ms > 0 ? totalMs / static_cast<double>(frames) / floor.ms : 0;
    }
    Report(state, screen, totalMs, frames);
}

void BM_BuildMap(benchmark::State& state) {
    MapScreen screen(false);
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error());
        return;
    }
    MergeMapMgr& map = MergeMapMgr::Instance();
    double totalMs = 0;
    std::int64_t builds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        map.Init();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++builds;
        state.PauseTiming();
        screen.app.Frame();
        state.ResumeTiming();
    }
    state.counters["ms_per_build"] = builds > 0 ? totalMs / static_cast<double>(builds) : 0;
    state.counters["buildings"] = static_cast<double>(map.Buildings().size());
}

BENCHMARK(BM_MapFrame)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(FrameIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMap)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Game

BENCHMARK_MAIN();
