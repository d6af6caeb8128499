// Pictures of the progress screens in the whole game, drawn by the software renderer at 720 x 1280, to be looked
// at by eye, in English and in Chinese: the bakery's dialogue played line by line (two lines shown, the third
// still being typed), and the level-up celebration once its awards have come in. They go to $MERGE_UI_SHOT_DIR,
// else ./ui-shots (under build/tests when run by ctest): dialog-line-en.png, level-up-en.png and the same with -zh.
#include "tests/app/BoardScreenSession.h"

#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "screens/map/UIBuildingDialogView.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Bakery = 99;

class ProgressScreenShotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("merge-progress-shots-" + std::string(GetParam()) + "-" +
                                            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(data);
        shots = ShotDir();
        fs::create_directories(shots);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    fs::path Picture(const char* name) const { return shots / (std::string(name) + "-" + GetParam() + ".png"); }

    fs::path data;
    fs::path shots;
};

TEST_P(ProgressScreenShotTest, TheBakerysDialogueWhileItPlays) {
    BoardScreenSession::Options options;
    options.data = data;
    options.lang = GetParam();
    options.pictures = true;
    BoardScreenSession game(options);
    ASSERT_TRUE(game.Ready());
    PlayerDataMgr::SetBuildingLevel(Bakery, 0);
    PlayerDataMgr::SetBuildingStage(Bakery, 1);
    PropMgr::Instance().SetProp(PropType::Money, 500);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::BuildingDialog, Args(Bakery, true)));
    game.RunFor(0.3);
    auto* view = UIMgr::Instance().GetView<UIBuildingDialogView>(UIId::BuildingDialog);
    ASSERT_NE(view, nullptr);
    view->NextBtn()->onTap.Emit();
    game.RunFor(0.6);
    ASSERT_EQ(view->MsgNodes().size(), 3u);
    EXPECT_TRUE(game.Shot(Picture("dialog-line")));

    // Played to its end: the task of the next stage under the last line.
    view->NextBtn()->onTap.Emit();
    game.RunFor(0.6);
    EXPECT_EQ(view->TaskNodes().size(), 1u);
    EXPECT_TRUE(game.Shot(Picture("dialog-task")));
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressScreenShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
