// The demo scene drawn by the software renderer, compared with the picture checked in beside this
// test. UPDATE_GOLDENS=1 writes a new picture instead (look at it before committing it).
#include "app/Launcher.h"
#include "app/Registration.h"
#include "engine/app/App.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "testkit/EngineFixture.h"
#include "tests/app/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Game::Testing {
namespace {

TEST(ScreenshotTest, DemoSceneMatchesTheGolden) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    auto dir = Engine::Testing::MakeTempDir("merge-shot");
    Engine::AppConfig cfg;
    cfg.headless = true;
    cfg.fast = true;
    cfg.seed = 1;
    cfg.frames = 30;
    cfg.strict = true;
    cfg.logLevel = Engine::LogLevel::Warn;
    cfg.assetsDir = std::string(source) + "/assets";
    cfg.dataDir = (dir / "data").string();
    cfg.screenshot = (dir / "demo.png").string();
    Engine::LogCapture logs;
    int code = 0;
    {
        Engine::App app(cfg, MakeBackend(cfg));
        ASSERT_TRUE(app.Init());
        {
            Engine::ContextScope scope(app.Ctx());
            RegisterComponents(*app.Ctx().components);
            ASSERT_TRUE(StartDemo(app.Ctx()));
        }
        code = app.Run();
    }
    EXPECT_EQ(code, 0) << logs.Dump();
    Engine::RasterImage shot, golden;
    ASSERT_NO_FATAL_FAILURE(LoadGolden(cfg.screenshot, "demo", shot, golden));
    if (::testing::Test::IsSkipped()) return;
    // Small differences (antialiasing, font hinting) pass; a moved or missing element does not.
    PictureDiff d = ComparePictures(shot, golden, 24);
    EXPECT_LE(d.differing, shot.width * shot.height / 500) << "worst channel difference " << d.worst;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace Game::Testing
