// Pictures of the play introduction over the board in the whole game, drawn by the software renderer at
// 720 x 1280, to be looked at by eye, in English and in Chinese, once its pop-in has ended. They go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest): play-intro-en.png, play-intro-zh.png.
#include "tests/app/BoardScreenSession.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class PlayIntroShotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("merge-intro-shots-" + std::string(GetParam()) + "-" +
                                            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(data);
        shots = ShotDir();
        fs::create_directories(shots);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    fs::path data;
    fs::path shots;
};

TEST_P(PlayIntroShotTest, TheIntroductionOverTheBoard) {
    BoardScreenSession::Options options;
    options.data = data;
    options.lang = GetParam();
    options.pictures = true;
    BoardScreenSession game(options);
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::PlayIntro));
    game.RunFor(1.8);
    EXPECT_TRUE(game.Shot(shots / ("play-intro-" + std::string(GetParam()) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayIntroShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
