#pragma once
// The whole game as `merge-game --headless --fast` runs it, for the benchmarks of a screen's frame: a fresh data
// folder, the start-up to the board screen, a fake wall clock moved 1/60 s a frame, and a renderer in front of the
// real one (the software renderer, or none) that keeps the last draw list when asked.
#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "bench/common/BenchPaths.h"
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
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "ui/UIMgr.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace Game::Bench {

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
        dataDir = ::Bench::MakeTempDir("merge-screen-bench-");
        previousFolder = fs::current_path();
        fs::current_path(dataDir);
        ResetGame();
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.seed = 1;
        cfg.logLevel = Engine::LogLevel::Warn;
        cfg.assetsDir = ::Bench::AssetsDir();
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

    // Runs the warm-up frames.
    void WarmUp() {
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame();
    }
    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    Engine::App& App() { return *app; }
    KeepingRenderer& Keeper() { return *keeper; }
    Engine::IRenderer* Own() const { return own; }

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
};

} // namespace Game::Bench
