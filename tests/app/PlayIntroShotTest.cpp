// Pictures of the play introduction over the board in the whole game, drawn by the software renderer at
// 720 x 1280, to be looked at by eye, in English and in Chinese, once its pop-in has ended. They go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest): play-intro-en.png, play-intro-zh.png.
#include "tests/app/SessionFixture.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class PlayIntroShotTest : public LanguageShotFixture {
protected:
    PlayIntroShotTest() : LanguageShotFixture("merge-intro-shots") {}
};

TEST_P(PlayIntroShotTest, TheIntroductionOverTheBoard) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::PlayIntro));
    game.RunFor(1.8);
    EXPECT_TRUE(game.Shot(Picture("play-intro")));
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayIntroShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
