/*
 * Prepares folders for tests and runs a whole app inside each one. SetUp creates the data folder,
 * builds and initialises the app, then installs its context; TearDown undoes this in reverse. The
 * stepping helpers advance that app, and Tap and Drag queue scripted input and run frames until it
 * is used up.
 */
#include "testkit/EngineFixture.h"

#include "engine/io/PrefStore.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Clock.h"

#include <cstdlib>
#include <random>

namespace Engine::Testing {

std::string SourceAssetsDir() {
    if (const char* src = std::getenv("MERGE_SOURCE_DIR")) return std::string(src) + "/assets";
    std::error_code ec;
    for (auto dir = std::filesystem::current_path(ec); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "manifest.json", ec)) return (dir / "assets").string();
        // The root folder is its own parent, so without this check the walk upwards would never
        // end.
        if (dir == dir.parent_path()) break;
    }
    return "assets";
}

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    std::error_code ec;
    for (;;) {
        auto dir = std::filesystem::temp_directory_path(ec) / (prefix + "-" + std::to_string(rd()));
        // create_directories returns false for a folder that already exists, so a name in use
        // leads to another random number.
        if (std::filesystem::create_directories(dir, ec)) return dir;
    }
}

std::filesystem::path MakeLinkedAssets(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path source = SourceAssetsDir();
    const fs::path dir = MakeTempDir(prefix);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        // A link to the whole templates folder would send a test's own files into the shipped one.
        // It is made as a real folder below, with a link per entry.
        if (entry.path().filename() == "templates") continue;
        // A relative link target would be resolved from the link's own folder, hence the absolute
        // path.
        fs::create_symlink(fs::absolute(entry.path()), dir / entry.path().filename(), ec);
    }
    const fs::path templates = dir / "templates";
    fs::create_directories(templates, ec);
    for (const auto& entry : fs::directory_iterator(source / "templates", ec))
        fs::create_symlink(fs::absolute(entry.path()), templates / entry.path().filename(), ec);
    return dir;
}

std::ofstream OwnFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Removing a link deletes the link and leaves its target alone.
    std::filesystem::remove(file, ec);
    return std::ofstream(file);
}

// Set in the constructor so that a derived fixture's constructor, which runs later, can change
// them before SetUp reads them.
EngineFixture::EngineFixture() {
    config.headless = true;
    config.fast = true;
    config.seed = 1;
    config.logLevel = LogLevel::Debug;
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::SetUp() {
    Log::SetConsoleEnabled(false);
    dataDir = MakeTempDir("merge-test");
    config.dataDir = dataDir.string();
    if (config.assetsDir.empty()) config.assetsDir = SourceAssetsDir();
    if (makeBackend) {
        app = std::make_unique<App>(config, makeBackend(config));
    } else {
        auto b = std::make_unique<HeadlessBackend>();
        // The app takes ownership on the next line; this plain pointer stays valid only as long as
        // the app does.
        backend = b.get();
        app = std::make_unique<App>(config, std::move(b));
    }
    ASSERT_TRUE(app->Init()) << logs.Dump();
    waitForCommit = app->onFrameEnd.Connect(LifetimeToken::Forever(), [this] { app->Ctx().prefs->WaitForWriter(); });
    scope = std::make_unique<ContextScope>(app->Ctx());
    if (beforeFirstFrame) beforeFirstFrame(app->Ctx());
}

void EngineFixture::TearDown() {
    // The scope refers to the app's context, so it goes before the app, and the data folder goes
    // once the app no longer uses it.
    scope.reset();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    Log::SetConsoleEnabled(true);
}

void EngineFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        app->Step();
}

void EngineFixture::Step(double dt, int n) {
    for (int i = 0; i < n; ++i)
        app->StepExact(dt);
}

void EngineFixture::RunFor(double seconds) {
    // The small tolerance absorbs rounding in the summed frame times: for 1 second from zero, a
    // clock at 0.9999999999 counts as arrived and no extra frame runs.
    double until = Ctx().clock->GameTime() + seconds - 1e-9;
    int guard = 0;
    while (Ctx().clock->GameTime() < until && guard++ < 1000000)
        app->Step();
}

void EngineFixture::RunScript() {
    // The guard ends the loop after 100000 frames if the script never empties.
    int guard = 0;
    while (!Ctx().input->Script().Empty() && guard++ < 100000)
        app->Step();
}

void EngineFixture::Tap(Vec2 screen) {
    Ctx().input->Script().Tap(screen);
    RunScript();
}

void EngineFixture::Drag(Vec2 from, Vec2 to, int frames) {
    Ctx().input->Script().Drag(from, to, frames);
    RunScript();
}

const RecordedFrame& EngineFixture::Draws() const {
    return backend->Renderer().Draws();
}

} // namespace Engine::Testing
