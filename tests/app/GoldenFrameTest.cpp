// The board screen and the town map drawn by the software renderer at 720 x 1280, compared with the pictures
// checked in under tests/app/golden: a fresh data folder, the fast clock and a fixed number of frames, so the
// picture is the same on every run. Each channel may differ by one level at most (rounding in the blend paths);
// anything more is a change of the picture. UPDATE_GOLDENS=1 writes new pictures instead (look at them before
// committing them). Both pictures are taken after many steady frames, so they show what the renderer's caches of
// earlier frames draw, not only a first frame.
#include "tests/app/BoardScreenSession.h"

#include "engine/backend/sdl/ImageFiles.h"
#include "map/MergeMapMgr.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Tolerance = 1;

struct Diff {
    int differing = 0; // pixels with a channel off by more than the tolerance
    int worst = 0;
    int firstX = -1, firstY = -1; // the first such pixel, top row first
};

Diff Compare(const Engine::RasterImage& a, const Engine::RasterImage& b) {
    Diff d;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        int off = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = static_cast<int>((a.rgba[i] >> shift) & 0xFF), cb = static_cast<int>((b.rgba[i] >> shift) & 0xFF);
            off = std::max(off, std::abs(ca - cb));
        }
        d.worst = std::max(d.worst, off);
        if (off > Tolerance && d.differing++ == 0) {
            d.firstX = static_cast<int>(i % static_cast<std::size_t>(a.width));
            d.firstY = static_cast<int>(i / static_cast<std::size_t>(a.width));
        }
    }
    return d;
}

class GoldenFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = std::getenv("MERGE_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
        data = Engine::Testing::MakeTempDir("merge-golden-frame");
    }
    void TearDown() override {
        std::error_code ec;
        if (!data.empty()) fs::remove_all(data, ec);
    }

    // The session's last frame against the golden picture of that name.
    void ExpectGolden(BoardScreenSession& game, const std::string& name) {
        const fs::path shotPath = data / (name + ".png");
        ASSERT_TRUE(game.Shot(shotPath));
        Engine::RasterImage shot, golden;
        ASSERT_TRUE(Engine::LoadImageFile(shotPath.string(), shot));
        const std::string goldenPath = std::string(source) + "/tests/app/golden/" + name + ".png";
        const char* update = std::getenv("UPDATE_GOLDENS");
        if (update && std::strcmp(update, "1") == 0) {
            ASSERT_TRUE(Engine::SavePngFile(shot, goldenPath));
            GTEST_SKIP() << "wrote " << goldenPath;
        }
        ASSERT_TRUE(Engine::LoadImageFile(goldenPath, golden)) << "no golden picture; run with UPDATE_GOLDENS=1";
        ASSERT_EQ(shot.width, golden.width);
        ASSERT_EQ(shot.height, golden.height);
        const Diff d = Compare(shot, golden);
        EXPECT_EQ(d.differing, 0) << name << ": worst channel difference " << d.worst << ", first at (" << d.firstX
                                  << ", " << d.firstY << ") from the top left; the picture is " << shotPath;
        if (d.differing > 0) data.clear(); // keep the folder with the picture to look at
    }

    BoardScreenSession::Options Pictures() const { return {data / "game", "en", true}; }

    const char* source = nullptr;
    fs::path data;
};

TEST_F(GoldenFrameTest, BoardScreen) {
    BoardScreenSession game(Pictures());
    ASSERT_TRUE(game.Ready());
    game.Frames(120);
    ExpectGolden(game, "board-screen");
}

// A new player's first screen: the guide's welcome dialogue over the board, under a translucent veil.
TEST_F(GoldenFrameTest, BoardScreenWithTheWelcome) {
    BoardScreenSession::Options options = Pictures();
    options.guide = true;
    BoardScreenSession game(options);
    ASSERT_TRUE(game.Ready());
    game.Frames(120);
    ExpectGolden(game, "board-welcome");
}

TEST_F(GoldenFrameTest, TownMap) {
    BoardScreenSession game(Pictures());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(4.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    ASSERT_TRUE(MergeMapMgr::Instance().IsActive());
    game.Frames(60);
    ExpectGolden(game, "town-map");
}

} // namespace
} // namespace Game::Testing
