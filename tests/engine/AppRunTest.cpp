// The app's loop ends on a stop signal the way a quit does: what changed reaches the disk. A strict run fails on
// the errors logged in its own life only.
#include "engine/app/App.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "tests/engine/IoTestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace Engine {
namespace {

// A headless app on the fast clock that keeps its data in `dir` and runs `frames` frames.
std::unique_ptr<App> HeadlessApp(const Testing::IoTestDir& dir, int frames) {
    AppConfig cfg;
    cfg.headless = true;
    cfg.fast = true;
    cfg.frames = frames;
    cfg.dataDir = dir.Path();
    return std::make_unique<App>(cfg, std::make_unique<HeadlessBackend>());
}

TEST(AppRunTest, AStopSignalEndsTheLoopAndKeepsThePreferences) {
    for (int sig : {SIGTERM, SIGINT}) {
        Testing::IoTestDir dir;
        auto owned = HeadlessApp(dir, 10000);
        App& app = *owned;
        ASSERT_TRUE(app.Init());
        int frames = 0;
        auto sub = app.onFrameEnd.Connect(LifetimeToken::Forever(), [&] {
            ++frames;
            if (frames == 3) app.Ctx().prefs->WriteInt("Coins", 30);
            if (frames == 5) std::raise(sig);
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(frames, 5) << sig;

        std::ifstream in(dir / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("\"Coins\""), std::string::npos) << sig << ": " << text.str();
    }
    // The loop's handlers are gone once it has ended.
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
}

TEST(AppRunTest, EveryFrameThatChangedSomethingEndsWithACommit) {
    Testing::IoTestDir dir;
    auto owned = HeadlessApp(dir, 1);
    App& app = *owned;
    ASSERT_TRUE(app.Init());
    std::vector<std::string> writes;
    bool failing = false;
    Files::SetBeforeRenameHook([&](const std::string& target) {
        writes.push_back(target);
        return !failing;
    });
    const auto stored = [&] {
        PrefStore again;
        again.Open(dir / "prefs.json");
        return again.ReadInt("Coins", -1);
    };

    // The frame hands its commit to the store's writer thread; the disk is looked at once it is done.
    const auto frame = [&] {
        app.StepExact(1.0 / 60);
        app.Ctx().prefs->WaitForWriter();
    };
    app.Ctx().prefs->WriteInt("Coins", 1);
    frame();
    EXPECT_EQ(writes, std::vector<std::string>{dir / "prefs.json"});
    EXPECT_EQ(stored(), 1);
    writes.clear();
    frame();
    EXPECT_TRUE(writes.empty()) << "a frame without a change writes nothing";

    // A failing commit is not tried again at every frame, but the quit tries.
    failing = true;
    app.Ctx().prefs->WriteInt("Coins", 2);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(writes.size(), 1u);
    failing = false;
    EXPECT_EQ(app.Run(), 0);
    Files::SetBeforeRenameHook({});
    EXPECT_EQ(stored(), 2);
}

// Errors logged before the app was made (an earlier test of the same binary, say) do not fail its strict run.
TEST(AppRunTest, AStrictRunFailsOnTheErrorsOfItsOwnLifeOnly) {
    Log::SetConsoleEnabled(false);
    Log::Error("an error logged before the app was made");
    for (bool errorInRun : {false, true}) {
        Testing::IoTestDir dir;
        AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.strict = true;
        cfg.frames = 3;
        cfg.dataDir = dir.Path();
        App app(cfg, std::make_unique<HeadlessBackend>());
        ASSERT_TRUE(app.Init());
        LogCapture logs;
        auto sub = app.onFrameEnd.Connect(LifetimeToken::Forever(), [&] {
            if (errorInRun) Log::Error("an error in the run");
        });
        EXPECT_EQ(app.Run(), errorInRun ? 2 : 0) << errorInRun;
        EXPECT_EQ(logs.Contains("3 error line(s) were logged (--strict)", LogLevel::Warn), errorInRun);
    }
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace Engine
