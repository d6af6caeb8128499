// The board screen and the town map drawn by the software renderer at 720 x 1280, compared with the pictures
// checked in under tests/app/golden: a fresh data folder, the fast clock and a fixed number of frames, so the
// picture is the same on every run. Each channel may differ by one level at most (rounding in the blend paths);
// anything more is a change of the picture. UPDATE_GOLDENS=1 writes new pictures instead (look at them before
// committing them). Both pictures are taken after many steady frames, so they show what the renderer's caches of
// earlier frames draw, not only a first frame.
#include "tests/app/SessionFixture.h"
#include "tests/app/GoldenPicture.h"

#include "map/MergeMapMgr.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Tolerance = 1;

class GoldenFrameTest : public SessionFixture<> {
protected:
    GoldenFrameTest() : SessionFixture("merge-golden-frame") {}
    void SetUp() override {
        source = std::getenv("MERGE_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
        SessionFixture::SetUp();
    }

    // The session's last frame against the golden picture of that name.
    void ExpectGolden(BoardScreenSession& game, const std::string& name) {
        const fs::path shotPath = data / (name + ".png");
        ASSERT_TRUE(game.Shot(shotPath));
        Engine::RasterImage shot, golden;
        ASSERT_NO_FATAL_FAILURE(LoadGolden(shotPath.string(), name, shot, golden));
        if (IsSkipped()) return;
        const PictureDiff d = ComparePictures(shot, golden, Tolerance);
        EXPECT_EQ(d.differing, 0) << name << ": worst channel difference " << d.worst << ", first at (" << d.firstX
                                  << ", " << d.firstY << ") from the top left; the picture is " << shotPath;
        if (d.differing > 0) data.clear(); // keep the folder with the picture to look at
    }

    BoardScreenSession::Options Pictures() const { return {data / "game", "en", true}; }

    const char* source = nullptr;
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
