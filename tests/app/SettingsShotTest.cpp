// Pictures of the settings window over the town map, of the clear data question asked from it and of the privacy
// policy question, drawn by the software renderer at 720 x 1280 in English and in Chinese, to be looked at by
// eye. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots: settings-en.png, clear-data-en.png, privacy-en.png and the
// same with -zh.
#include "tests/app/SessionFixture.h"

#include "engine/canvas/Label.h"
#include "screens/map/UIMainView.h"
#include "screens/map/UISettingView.h"
#include "tests/ui/UiShooter.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class SettingsShotTest : public LanguageShotFixture {
protected:
    SettingsShotTest() : LanguageShotFixture("merge-settings-shots") {}
    static bool Ready(UIId id) {
        return UIMgr::Instance().IsOpen(id) && !UIMgr::Instance().GetCtrl(id)->isBusy &&
               UIViewRoot::Instance()->BlockCount() == 0;
    }
    static void RunUntilReady(BoardScreenSession& game, UIId id) {
        for (int i = 0; i < 600 && !Ready(id); ++i)
            game.Frames(1);
        ASSERT_TRUE(Ready(id));
        // The backdrop's fade and the window's pop come to rest.
        game.RunFor(0.6);
    }
};

TEST_P(SettingsShotTest, SettingsClearDataAndPrivacy) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    RunUntilReady(game, UIId::Main);
    game.RunFor(1.0);
    auto* town = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_NE(town, nullptr);
    ASSERT_TRUE(game.TapNode(town->SettingBtn()->GetNode()));
    RunUntilReady(game, UIId::Setting);
    EXPECT_TRUE(game.Shot(Picture("settings")));

    auto* view = UIMgr::Instance().GetView<UISettingView>(UIId::Setting);
    ASSERT_TRUE(game.TapNode(view->ClearCacheTxt()->GetNode()));
    RunUntilReady(game, UIId::ClearData);
    EXPECT_TRUE(game.Shot(Picture("clear-data")));
    UIMgr::Instance().Close(UIId::ClearData);
    UIMgr::Instance().Close(UIId::Setting);
    game.RunFor(0.6);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::PrivacyPolocy));
    RunUntilReady(game, UIId::PrivacyPolocy);
    EXPECT_TRUE(game.Shot(Picture("privacy")));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
