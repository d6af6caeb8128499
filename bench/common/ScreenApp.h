#pragma once
// The whole game as `merge-game --headless --fast` runs it, for the benchmarks of a screen's frame: a fresh data
// folder, the start-up to the board screen, a fake wall clock moved 1/60 s a frame, and a renderer in front of the
// real one (the software renderer, or none) that keeps the last draw list when asked.
#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "bench/common/HeadlessApp.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "ui/UIMgr.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace Game::Bench {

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
class ScreenApp : public ::Bench::HeadlessApp {
public:
    // options: how the game starts (the guide on, as for a new player, by default).
    explicit ScreenApp(bool software, const GameOptions& options = {})
        : HeadlessApp("merge-screen-bench-", Engine::LogLevel::Warn,
                      [software](const Engine::AppConfig& cfg) -> std::unique_ptr<Engine::IBackend> {
                          if (!software) return std::make_unique<Engine::HeadlessBackend>();
                          return std::make_unique<Engine::SdlHeadlessBackend>(
                              std::make_unique<Engine::NullPlatform>(cfg), std::make_unique<Engine::SilentAudioDevice>());
                      }) {
        if (!Started()) return;
        ResetGame();
        Engine::Context& ctx = App().Ctx();
        RegisterComponents(*ctx.components);
        if (!StartGame(ctx, options)) {
            Fail("the game did not start");
            return;
        }
        keeper = std::make_unique<KeepingRenderer>(software ? ctx.renderer : nullptr);
        own = ctx.renderer;
        ctx.renderer = keeper.get();
        for (int i = 0; i < StartFrames && !(UIMgr::Instance().IsOpen(UIId::Game) && Grid()); ++i)
            Frame();
        if (!UIMgr::Instance().IsOpen(UIId::Game) || !Grid()) {
            std::fprintf(stderr, "%s\n", Logs().Dump().c_str());
            Fail("the board screen did not open");
            return;
        }
    }
    ~ScreenApp() {
        if (!Started()) return;
        if (keeper) App().Ctx().renderer = own;
        StopGame();
        PropMgr::Instance().Stop();
        ResetGame();
    }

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

    static MergeGrid* Grid() { return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr; }

    // Runs the warm-up frames.
    void WarmUp() {
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame();
    }
    KeepingRenderer& Keeper() { return *keeper; }
    Engine::IRenderer* Own() const { return own; }

    // The blit floor of the last kept draw list (SdlRenderer::PrepareFloor): the screens it draws, and the mean
    // time of blitting that many screens of its sprites at their own size, over this many rounds.
    struct Floor {
        double screens = 0;
        double ms = 0;
    };
    // What the software renderer's frame cache did over the frames since the last call: frames that started from
    // the snapshot, commands hidden and drawn per frame, and the last frame's unchanged start, first drawn
    // command and commands restored from the snapshot.
    struct CacheCounts {
        double restoredShare = 0;
        double hiddenPerFrame = 0;
        double drawnPerFrame = 0;
        double unchangedStart = 0;
        double firstDrawn = 0;
        double kept = 0;
    };
    CacheCounts FrameCacheSince(const Engine::SdlRenderer::Stats& before, std::int64_t frames) const {
        CacheCounts c;
        auto* sdl = dynamic_cast<Engine::SdlRenderer*>(own);
        if (!sdl || frames <= 0) return c;
        const Engine::SdlRenderer::Stats& now = sdl->GetStats();
        const double n = static_cast<double>(frames);
        c.restoredShare = static_cast<double>(now.restoredFrames - before.restoredFrames) / n;
        c.hiddenPerFrame = static_cast<double>(now.hiddenCommands - before.hiddenCommands) / n;
        c.drawnPerFrame = static_cast<double>(now.drawnCommands - before.drawnCommands) / n;
        c.unchangedStart = static_cast<double>(now.unchangedStart);
        c.firstDrawn = static_cast<double>(now.firstDrawn);
        c.kept = static_cast<double>(now.keptCommands);
        return c;
    }
    Engine::SdlRenderer::Stats RendererStats() const {
        auto* sdl = dynamic_cast<Engine::SdlRenderer*>(own);
        return sdl ? sdl->GetStats() : Engine::SdlRenderer::Stats{};
    }

    Floor MeasureFloor(int rounds) {
        Floor f;
        auto* sdl = dynamic_cast<Engine::SdlRenderer*>(own);
        if (!sdl || rounds <= 0) return f;
        f.screens = sdl->PrepareFloor(keeper->last);
        sdl->DrawFloor();
        double total = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            sdl->DrawFloor();
            total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        f.ms = total / rounds;
        return f;
    }

private:
    std::unique_ptr<KeepingRenderer> keeper;
    Engine::IRenderer* own = nullptr;
};

} // namespace Game::Bench
