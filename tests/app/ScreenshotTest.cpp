// The demo scene drawn by the software renderer, compared with the picture checked in beside this
// test. UPDATE_GOLDENS=1 writes a new picture instead (look at it before committing it).
#include "app/Launcher.h"
#include "app/Registration.h"
#include "engine/app/App.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Game::Testing {
namespace {

struct Diff {
    int differing = 0; // pixels with a channel off by more than the tolerance
    int worst = 0;
};

Diff Compare(const Engine::RasterImage& a, const Engine::RasterImage& b, int tolerance) {
    Diff d;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        int off = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = static_cast<int>((a.rgba[i] >> shift) & 0xFF), cb = static_cast<int>((b.rgba[i] >> shift) & 0xFF);
            off = std::max(off, std::abs(ca - cb));
        }
        d.worst = std::max(d.worst, off);
        if (off > tolerance) ++d.differing;
    }
    return d;
}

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
    ASSERT_TRUE(Engine::LoadImageFile(cfg.screenshot, shot));
    std::string goldenPath = std::string(source) + "/tests/app/golden/demo.png";
    const char* update = std::getenv("UPDATE_GOLDENS");
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(Engine::SavePngFile(shot, goldenPath));
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    ASSERT_TRUE(Engine::LoadImageFile(goldenPath, golden)) << "no golden picture; run with UPDATE_GOLDENS=1";
    ASSERT_EQ(shot.width, golden.width);
    ASSERT_EQ(shot.height, golden.height);
    // Small differences (antialiasing, font hinting) pass; a moved or missing element does not.
    Diff d = Compare(shot, golden, 24);
    EXPECT_LE(d.differing, shot.width * shot.height / 500) << "worst channel difference " << d.worst;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace Game::Testing
