#include "engine/app/App.h"
#include "engine/app/Frame.h"

#include "engine/anim/Routine.h"
#include "engine/anim/Timers.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/io/Project.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/text/Fonts.h"

#include <chrono>
#include <csignal>

namespace Engine {

App::App(AppConfig c, std::unique_ptr<IBackend> b) : cfg(std::move(c)), backend(std::move(b)) {}

App::~App() {
    ContextScope scope(ctx);
    if (backend) {
        // Free every scene while the backend still exists, then let it go.
        while (ctx.scenes->SceneCount() > 0)
            ctx.scenes->Unload(ctx.scenes->SceneAt(0));
        ctx.runner->Flush();
        ctx.scenes->FreeUnloaded();
        backend->Shutdown(ctx);
    }
    // Everything handed to the save store's writer reaches the disk before the app is gone.
    ctx.prefs->StopWriter();
}

bool App::Init() {
    ContextScope scope(ctx);
    Log::SetLevel(cfg.logLevel);
    if (!backend) {
        Log::Error("App.Init failed, no backend");
        return false;
    }
    ctx.clock->SetKind(cfg.fast ? ClockKind::FastForward : ClockKind::Real);
    std::uint64_t seed = cfg.seed;
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    ctx.random->Seed(seed);
    ctx.scenes->SetSlowLoads(cfg.slowLoads);

    if (!backend->Init(ctx, cfg)) {
        Log::Error("App.Init failed, backend {} did not start", backend->Name());
        return false;
    }
    // Order matters: folders before files that live in them, the project before the lists and
    // fonts it names. A failing step logs and leaves its service with safe defaults.
    ctx.platform->Configure(cfg);
    ctx.files->Configure(cfg);
    ctx.prefs->Configure(cfg);
    // The end-of-frame commits run on the store's writer thread (App::Commit).
    ctx.prefs->StartWriter();
    ctx.project->Configure(cfg);
    ctx.assets->Configure(cfg);
    ctx.render->Configure(cfg);
    ctx.canvases->Configure(cfg);
    ctx.fonts->Configure(cfg);
    ctx.audio->Configure(cfg);
    ctx.templates->Configure(cfg);
    // The stored state is committed at the end of each frame that changed it, when the app loses focus and
    // when it ends.
    prefsOnPause = ctx.platform->onPause.Connect(LifetimeToken::Forever(), [this](bool paused) {
        ctx.audio->SetPausedAll(paused);
        if (paused) Commit(true);
    });
    initialised = true;
    return true;
}

void App::Step() {
    ContextScope scope(ctx);
    double now = ctx.platform->Backend() ? ctx.platform->Backend()->Seconds() : 0;
    double wall = lastSeconds < 0 ? 1.0 / ctx.clock->TargetFrameRate() : now - lastSeconds;
    lastSeconds = now;
    RunFrame(wall, false);
}

void App::StepExact(double dt) {
    ContextScope scope(ctx);
    RunFrame(dt, true);
}

void App::RunFrame(double wallDelta, bool exact) {
    StepFrame(ctx, wallDelta, exact);
    if (ctx.platform->QuitRequested()) quitRequested = true;
    Commit(false);
    onFrameEnd.Emit();
}

void App::Commit(bool always) {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!always && commitFailedAt >= 0 && now - commitFailedAt < SyncSeconds) return;
    const bool sync = always || (unsyncedSince >= 0 && now - unsyncedSince >= SyncSeconds);
    // The frame hands its changes to the writer and goes on; a pause and the quit wait for the disk. A failure
    // of the writer is reported by the flush after it.
    commitFailedAt = ctx.prefs->Flush(sync ? Files::Sync::Now : Files::Sync::Later, always) ? -1 : now;
    // A sync asked of the writer is done by a later frame: the next one is due SyncSeconds after this one.
    if (!ctx.prefs->HasUnsyncedFiles())
        unsyncedSince = -1;
    else if (unsyncedSince < 0 || sync)
        unsyncedSince = now;
}

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) {
    stopSignal = 1;
}

// SIGINT and SIGTERM set a flag while the loop runs; the previous handlers come back afterwards.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        previousInt = std::signal(SIGINT, OnStopSignal);
        previousTerm = std::signal(SIGTERM, OnStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
        std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool Raised() const { return stopSignal != 0; }

private:
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
};

} // namespace

int App::Run() {
    if (!initialised && !Init()) return 1;
    ContextScope scope(ctx);
    using clock = std::chrono::steady_clock;
    StopSignals stopSignals;
    long long frame = 0;
    while (!quitRequested && (cfg.frames < 0 || frame < cfg.frames)) {
        auto start = clock::now();
        Step();
        ++frame;
        if (stopSignals.Raised()) {
            Log::Info("App: stop signal received, quitting");
            quitRequested = true;
        }
        if (!ctx.clock->IsFastForward() && ctx.platform->Backend()) {
            double budget = 1.0 / ctx.clock->TargetFrameRate();
            double spent = std::chrono::duration<double>(clock::now() - start).count();
            if (spent < budget) ctx.platform->Backend()->SleepSeconds(budget - spent);
        }
    }
    int code = 0;
    Commit(true);
    if (!cfg.screenshot.empty()) {
        if (!ctx.renderer || !ctx.renderer->SaveScreenshot(cfg.screenshot)) {
            Log::Error("App: could not write the screenshot {}", cfg.screenshot);
            code = 1;
        } else {
            Log::Info("App: screenshot written to {}", cfg.screenshot);
        }
    }
    const int errors = Log::ErrorCount() - errorsBefore;
    if (cfg.strict && errors > 0) {
        Log::Warn("App: {} error line(s) were logged (--strict)", errors);
        code = code ? code : 2;
    }
    return code;
}

} // namespace Engine
