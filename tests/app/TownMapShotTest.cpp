// Pictures of the town in the whole game, drawn by the software renderer at 720 x 1280, to be looked at by eye:
// the loading curtain closed over the board, and the town as the player first sees it, in English and in
// Chinese. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest):
// map-curtain-en.png, map-start-en.png and the same with -zh.
#include "tests/app/SessionFixture.h"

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

class TownMapShotTest : public LanguageShotFixture {
protected:
    TownMapShotTest() : LanguageShotFixture("merge-town-shots") {}
};

TEST_P(TownMapShotTest, TheCurtainAndTheTownAtTheStart) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(1.6);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    ASSERT_TRUE(game.Shot(Picture("map-curtain")));
    game.RunFor(2.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    ASSERT_TRUE(MergeMapMgr::Instance().IsActive());
    ASSERT_TRUE(game.Shot(Picture("map-start")));
}

INSTANTIATE_TEST_SUITE_P(Languages, TownMapShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
