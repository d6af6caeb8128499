// The board screen's frame: the whole game started on a fresh data folder, the board screen open over the main
// board with every cell filled, measured three ways against the 16.7 ms budget of 60 frames a second:
// - BM_BoardScreenFrame/software:0 — headless, logic and layout (the draw list is built, never drawn);
// - BM_BoardScreenFrame/software:1 — the same frame drawn by the software renderer at 720 x 1280;
// - BM_BlitDrawList — the last draw list of the drawn frame, submitted to the same renderer with no game step.
#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "bench/common/BenchPaths.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "ui/UIMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr int StartFrames = 1200;
constexpr int WarmUpFrames = 120;
constexpr int FrameIterations = 1200;
constexpr double BudgetMs = 1000.0 / 60.0;

// Forwards every draw list to the real renderer (or to nothing) and keeps the last one.
class KeepingRenderer : public Engine::IRenderer {
public:
    explicit KeepingRenderer(Engine::IRenderer* next) : next(next) {}
    void Submit(const Engine::DrawList& list) override {
        if (keep) last = list;
        if (next) next->Submit(list);
    }
    bool SaveScreenshot(const std::string& path) override { return next && next->SaveScreenshot(path); }

    Engine::IRenderer* next;
    bool keep = false;
    Engine::DrawList last;
};

// The game as `merge-game --headless --fast` runs it, with a fake wall clock moved 1/60 s a frame.
class ScreenApp {
public:
    explicit ScreenApp(bool software) {
        Engine::Log::SetConsoleEnabled(false);
        dataDir = Bench::MakeTempDir("merge-screen-bench-");
        previousFolder = fs::current_path();
        fs::current_path(dataDir);
        ResetGame();
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.seed = 1;
        cfg.logLevel = Engine::LogLevel::Warn;
        cfg.assetsDir = Bench::AssetsDir();
        cfg.dataDir = dataDir.string();
        std::unique_ptr<Engine::IBackend> backend;
        if (software)
            backend = std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                                   std::make_unique<Engine::SilentAudioDevice>());
        else
            backend = std::make_unique<Engine::HeadlessBackend>();
        app = std::make_unique<Engine::App>(cfg, std::move(backend));
        if (!app->Init()) {
            error = "the app did not start";
            return;
        }
        scope = std::make_unique<Engine::ContextScope>(app->Ctx());
        Engine::Context& ctx = app->Ctx();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        fake->Set(Engine::WallClock().UtcMillis());
        wall = fake.get();
        ctx.wallClock = std::move(fake);
        RegisterComponents(*ctx.components);
        if (!StartGame(ctx)) {
            error = "the game did not start";
            return;
        }
        keeper = std::make_unique<KeepingRenderer>(software ? ctx.renderer : nullptr);
        own = ctx.renderer;
        ctx.renderer = keeper.get();
        for (int i = 0; i < StartFrames && !(UIMgr::Instance().IsOpen(UIId::Game) && Grid()); ++i)
            Frame();
        if (!UIMgr::Instance().IsOpen(UIId::Game) || !Grid()) {
            std::fprintf(stderr, "%s\n", logs.Dump().c_str());
            error = "the board screen did not open";
            return;
        }
        filled = Fill();
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame();
    }
    ~ScreenApp() {
        if (scope) {
            app->Ctx().renderer = own;
            StopGame();
            PropMgr::Instance().Stop();
            ResetGame();
        }
        scope.reset();
        app.reset();
        std::error_code ec;
        fs::current_path(previousFolder, ec);
        fs::remove_all(dataDir, ec);
    }
    ScreenApp(const ScreenApp&) = delete;
    ScreenApp& operator=(const ScreenApp&) = delete;

    // The game's process-wide state, so that the next benchmark starts the game afresh.
    static void ResetGame() {
        SceneSwitcher::SetHooks({});
        SceneSwitcher::Reset();
        Entry::Reset();
        NativeLayer::Clear();
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Reset();
        GameClock::ResetAnchor();
    }

    void Frame() {
        ++wallFrames;
        const std::int64_t due = wallFrames * 1000 / 60;
        wall->AddMillis(due - wallMillis);
        wallMillis = due;
        app->Step();
    }
    static MergeGrid* Grid() { return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr; }

    // Ordinary items of mixed chains and levels in every empty unlocked cell.
    int Fill() {
        const int chains[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
        int n = 0, placed = 0;
        MergeGrid* grid = Grid();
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

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    Engine::App& App() { return *app; }
    KeepingRenderer& Keeper() { return *keeper; }
    Engine::IRenderer* Own() const { return own; }
    int Filled() const { return filled; }

private:
    Engine::LogCapture logs;
    fs::path dataDir;
    fs::path previousFolder;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::ContextScope> scope;
    std::unique_ptr<KeepingRenderer> keeper;
    Engine::IRenderer* own = nullptr;
    Engine::FakeWallClock* wall = nullptr;
    std::int64_t wallFrames = 0;
    std::int64_t wallMillis = 0;
    std::string error;
    int filled = 0;
};

void Report(benchmark::State& state, ScreenApp& screen, double totalMs, std::int64_t frames) {
    const double perFrame = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_share"] = perFrame / BudgetMs;
    state.counters["filled_cells"] = screen.Filled();
    state.counters["draw_cmds"] = static_cast<double>(screen.Keeper().last.cmds.size());
}

void BM_BoardScreenFrame(benchmark::State& state) {
    ScreenApp screen(state.range(0) != 0);
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    screen.Keeper().keep = false;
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
    Report(state, screen, totalMs, frames);
}

void BM_BlitDrawList(benchmark::State& state) {
    ScreenApp screen(true);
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
    Report(state, screen, totalMs, frames);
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
