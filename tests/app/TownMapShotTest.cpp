// Pictures of the town in the whole game, drawn by the software renderer at 720 x 1280, to be looked at by eye:
// the loading curtain closed over the board, and the town as the player first sees it, in English and in
// Chinese. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest):
// map-curtain-en.png, map-start-en.png and the same with -zh.
#include "tests/app/BoardScreenSession.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "tests/ui/UiShooter.h"
#include "ui/GameUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class TownMapShotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        shots = ShotDir();
        fs::create_directories(shots);
        data = Engine::Testing::MakeTempDir(std::string("merge-town-shots-") + GetParam());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    fs::path File(const std::string& name) const { return shots / (name + "-" + GetParam() + ".png"); }

    fs::path shots, data;
};

TEST_P(TownMapShotTest, TheCurtainAndTheTownAtTheStart) {
    BoardScreenSession game({data, GetParam(), true});
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(1.6);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    ASSERT_TRUE(game.Shot(File("map-curtain")));
    game.RunFor(2.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    ASSERT_TRUE(MergeMapMgr::Instance().IsActive());
    ASSERT_TRUE(game.Shot(File("map-start")));
}

INSTANTIATE_TEST_SUITE_P(Languages, TownMapShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
