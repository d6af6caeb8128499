// Pictures of the progress screens in the whole game (over the town map; the new generator over the board), drawn by the software renderer at 720 x 1280, to be looked
// at by eye, in English and in Chinese: the bakery's dialogue played line by line (two lines shown, the third
// still being typed, then played to its task), the level-up celebration once its awards have come in, and the
// level's information, and a new generator's introduction. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest):
// dialog-line-en.png, dialog-task-en.png, level-up-en.png, level-info-en.png, new-creator-en.png and the same
// with -zh.
#include "tests/app/SessionFixture.h"

#include "core/config/ConfigMgr.h"
#include "board/MergeTouchInput.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UILevelUpView.h"
#include "ui/GameUtil.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Bakery = 99;

class ProgressScreenShotTest : public LanguageShotFixture {
protected:
    ProgressScreenShotTest() : LanguageShotFixture("merge-progress-shots") {}
    // From the board to the town map by the board's map button, through the loading curtain.
    static void GoToMap(BoardScreenSession& game) {
        ASSERT_TRUE(game.TapMapButton());
        game.RunFor(3.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
        ASSERT_GE(MergeTouchInput::Instance().BlockCount(), 1) << "the board under the town takes no touches";
    }
};

TEST_P(ProgressScreenShotTest, TheBakerysDialogueWhileItPlays) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    GoToMap(game);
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

TEST_P(ProgressScreenShotTest, TheLevelUpCelebration) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    GoToMap(game);
    // Level 4 completed: 50 energy, a Grand Oven and 10 diamonds.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 4);
    PropMgr::Instance().SetProp(PropType::Exp, 150);
    ASSERT_TRUE(GameUtil::TryLevelUp(false));
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::LevelUp, Args(true)));
    game.RunFor(1.4);
    auto* view = UIMgr::Instance().GetView<UILevelUpView>(UIId::LevelUp);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ShownAwards(), 3);
    EXPECT_TRUE(game.Shot(Picture("level-up")));

    // The information mode, opened from the resource bar's level.
    view->LevelUpBtn()->onTap.Emit();
    game.RunFor(2);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::LevelUp));
    game.RunFor(0.6);
    EXPECT_TRUE(game.Shot(Picture("level-info")));
}

TEST_P(ProgressScreenShotTest, ANewGenerator) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    // The Brick Oven's second level, against its first.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::NewCreator, Args(1034, 1)));
    game.RunFor(1.6);
    EXPECT_TRUE(game.Shot(Picture("new-creator")));
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressScreenShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
