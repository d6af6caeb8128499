#pragma once
// A fresh headless app per test: fast-forward clock, seeded random, a temporary data folder, the
// shipped assets, the recording renderer and a log capture. Frames run through the real frame order.
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace Engine::Testing {

// The repository's assets folder (from MERGE_SOURCE_DIR, else found above the working folder).
std::string SourceAssetsDir();
// A fresh empty folder under the system's temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);
// A fresh folder that reads as the shipped assets: a link to each of their entries, and a templates folder of links
// to each shipped template, so that a test can put templates of its own beside them (OwnFile). Removed by the caller.
std::filesystem::path MakeLinkedAssets(const std::string& prefix);
// Opens a file of its own for writing in place of whatever is at the path: writing through a link would
// overwrite the shipped file.
std::ofstream OwnFile(const std::filesystem::path& file);

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Options read before the app starts (override in a derived fixture's constructor).
    AppConfig config;
    // Extra set-up after the services are configured (register components, load a scene...).
    std::function<void(Context&)> beforeFirstFrame;
    // Another backend than the headless one with its recording renderer (the software renderer of the
    // screenshots, for instance); Backend() and Draws() then have nothing to answer and must not be used.
    std::function<std::unique_ptr<IBackend>(const AppConfig&)> makeBackend;

    void SetUp() override;
    void TearDown() override;

    Context& Ctx() { return app->Ctx(); }
    App& GetApp() { return *app; }
    HeadlessBackend& Backend() { return *backend; }

    void StepFrames(int n = 1);
    // Frames of exactly dt seconds.
    void Step(double dt, int n = 1);
    // Fast-forward frames until at least this much game time has passed.
    void RunFor(double seconds);
    // A mouse tap at a screen point (press, then release on the next frame), run to the end.
    void Tap(Vec2 screen);
    // A mouse drag over `frames` moving frames, run to the end.
    void Drag(Vec2 from, Vec2 to, int frames = 6);
    // Runs frames until the input script is empty.
    void RunScript();

    const RecordedFrame& Draws() const;
    LogCapture& Logs() { return logs; }
    const std::filesystem::path& DataDir() const { return dataDir; }

private:
    LogCapture logs;
    std::filesystem::path dataDir;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;
    std::unique_ptr<ContextScope> scope;
    // Each frame's commit is on the disk when the frame returns (the store's writer thread is waited for).
    Subscription waitForCommit;
};

} // namespace Engine::Testing
