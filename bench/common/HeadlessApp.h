#pragma once
// A headless app of the game's benchmarks: seeded, on the fast clock, on a fresh data folder that is the working
// folder while it lives (the board reads "./Config/"), the console log off, and a fake wall clock moved 1/60 s a
// frame. The board advances its items by the wall clock in milliseconds: with the fake clock every frame ticks
// every item as at 60 frames a second, however much shorter the frames are here.
#include "bench/common/BenchPaths.h"
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Bench {

class HeadlessApp {
public:
    using MakeBackend = std::function<std::unique_ptr<Engine::IBackend>(const Engine::AppConfig&)>;

    // folderPrefix names the data folder; makeBackend makes the backend of the app's settings.
    HeadlessApp(std::string_view folderPrefix, Engine::LogLevel logLevel, const MakeBackend& makeBackend) {
        Engine::Log::SetConsoleEnabled(false);
        dataDir = MakeTempDir(folderPrefix);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dataDir);
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.seed = 1;
        cfg.logLevel = logLevel;
        cfg.assetsDir = AssetsDir();
        cfg.dataDir = dataDir.string();
        app = std::make_unique<Engine::App>(cfg, makeBackend(cfg));
        if (!app->Init()) {
            error = "the app did not start";
            return;
        }
        scope = std::make_unique<Engine::ContextScope>(app->Ctx());
        auto fake = std::make_unique<Engine::FakeWallClock>();
        fake->Set(Engine::WallClock().UtcMillis());
        wall = fake.get();
        app->Ctx().wallClock = std::move(fake);
    }
    ~HeadlessApp() {
        scope.reset();
        app.reset();
        std::error_code ec;
        if (!previousFolder.empty()) std::filesystem::current_path(previousFolder, ec);
        std::filesystem::remove_all(dataDir, ec);
        Engine::Log::SetConsoleEnabled(true);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Moves the wall clock on by one frame of 1/60 s (16 or 17 ms).
    void AdvanceWall() {
        ++wallFrames;
        const std::int64_t due = wallFrames * 1000 / 60;
        wall->AddMillis(due - wallMillis);
        wallMillis = due;
    }
    // One engine frame, 1/60 s of wall clock later.
    void Frame() {
        AdvanceWall();
        app->Step();
    }

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    Engine::App& App() { return *app; }
    const std::filesystem::path& DataDir() const { return dataDir; }
    Engine::LogCapture& Logs() { return logs; }

protected:
    // The app started (its context is the current one).
    bool Started() const { return scope != nullptr; }
    void Fail(std::string why) { error = std::move(why); }

private:
    Engine::LogCapture logs;
    std::filesystem::path dataDir;
    std::filesystem::path previousFolder;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::ContextScope> scope;
    Engine::FakeWallClock* wall = nullptr;
    std::int64_t wallFrames = 0;
    std::int64_t wallMillis = 0;
    std::string error;
};

} // namespace Bench
