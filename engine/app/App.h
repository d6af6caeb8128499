#pragma once
// Owns the context and the backend, and runs the frame: App::Step is the one place where the
// frame order is written down.
#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"
#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Signal.h"

#include <memory>

namespace Engine {

class App {
public:
    App(AppConfig cfg, std::unique_ptr<IBackend> backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Configures every service and starts the backend. False when the app cannot run.
    bool Init();
    // One frame, measured against the wall clock (or exactly one target frame when fast-forwarding).
    void Step();
    // One frame with an exact delta (tests).
    void StepExact(double dt);
    // Loops until quit or the frame limit, pacing to the target frame rate unless fast-forwarding.
    // Writes the screenshot when asked. Returns the process exit code. An interrupt or termination signal
    // (SIGINT, SIGTERM) ends the loop after the current frame as a quit does.
    int Run();
    // Every frame (Step, StepExact) ends with a commit of the preference store when anything changed, so the
    // stored state follows play frame by frame. The frame only hands the change set to the store's writer
    // thread (started by Init, drained by Run's end and the destructor); those commits leave the files' own syncs
    // for later (PrefStore::Flush); the files reach the device within about SyncSeconds of real time, and on
    // pause and at quit, which wait for the writer.
    // After a failed commit the next one is tried no sooner than SyncSeconds later (a pause and the quit always
    // try).
    static constexpr double SyncSeconds = 2.0;
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    Context& Ctx() { return ctx; }
    const AppConfig& Config() const { return cfg; }
    IBackend* Backend() const { return backend.get(); }

    // Fired at the end of each frame, after the draw (tools, benchmarks).
    Signal<> onFrameEnd;

private:
    void RunFrame(double wallDelta, bool exact);
    void Commit(bool always);
    AppConfig cfg;
    Context ctx;
    std::unique_ptr<IBackend> backend;
    Subscription prefsOnPause;
    double lastSeconds = -1;
    bool initialised = false;
    bool quitRequested = false;
    // Real time of the last failed commit; negative when the last one succeeded.
    double commitFailedAt = -1;
    // Real time since when committed files wait for their sync; negative when none do.
    double unsyncedSince = -1;
    // The process-wide count of error lines when this app was made: --strict counts only the app's own (a test
    // binary runs many apps, and some of its tests log errors on purpose).
    int errorsBefore = Log::ErrorCount();
};

} // namespace Engine
