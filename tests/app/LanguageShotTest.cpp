// Pictures of the language screen over the board in each of the ten languages (each picked on the screen itself,
// so every picture also shows the board re-texted), and of the offline notice, the exit dialog and the get coins
// dialog in English and in Chinese, drawn by the software renderer at 720 x 1280 to be looked at by eye. They go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots: language-<code>.png, offline-<lang>.png, offline-map-<lang>.png, exit-<lang>.png,
// get-coins-<lang>.png.
#include "tests/app/SessionFixture.h"

#include "engine/platform/Platform.h"
#include "screens/map/UILanguageView.h"
#include "systems/language/LanguageMgr.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class LanguageShotTest : public SessionFixture<> {
protected:
    LanguageShotTest() : SessionFixture("merge-language-shots") {}
    void SetUp() override {
        SessionFixture::SetUp();
        MakeShotDir();
    }
    BoardScreenSession::Options Options(const std::string& lang) const {
        BoardScreenSession::Options options = SessionFixture::Options(lang, true);
        options.data = data / lang;
        return options;
    }
};

TEST_F(LanguageShotTest, TheLanguageScreenInEachLanguage) {
    constexpr const char* kCodes[] = {"en", "fr", "ru", "zh-Hans", "de", "it", "es", "zh-Hant", "ja", "ko"};
    BoardScreenSession game(Options("en"));
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Language));
    game.RunFor(0.6);
    auto* view = UIMgr::Instance().GetView<UILanguageView>(UIId::Language);
    ASSERT_NE(view, nullptr);
    // English last, so that the first picture is not the one the screen opened with.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        SCOPED_TRACE(kCodes[i]);
        ASSERT_TRUE(game.TapNode(view->LanguageNodes()[static_cast<std::size_t>(i)]->GetNode()));
        game.RunFor(0.3);
        EXPECT_EQ(LanguageMgr::Instance().CurrentLanguage(), i);
        EXPECT_TRUE(game.Shot(shots / ("language-" + std::string(kCodes[i]) + ".png")));
    }
}

class SystemDialogShotTest : public LanguageShotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemDialogShotTest, TheOfflineNoticeTheExitAndTheGetCoinsDialogs) {
    const std::string lang = GetParam();
    BoardScreenSession game(Options(lang));
    ASSERT_TRUE(game.Ready());

    // The device loses its network: the notice fades in between the board and its information panel, pictured
    // near full strength; then the same over the town.
    game.Ctx().platform->SetReachability(Engine::NetworkReachability::None);
    game.RunFor(1.0);
    EXPECT_TRUE(game.Shot(shots / ("offline-" + lang + ".png")));
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(4.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_TRUE(game.Shot(shots / ("offline-map-" + lang + ".png")));
    game.Ctx().platform->SetReachability(Engine::NetworkReachability::Local);
    game.Frames(2);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Exit));
    game.RunFor(0.6);
    EXPECT_TRUE(game.Shot(shots / ("exit-" + lang + ".png")));
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Exit));
    game.RunFor(0.6);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GetCoins));
    game.RunFor(0.6);
    EXPECT_TRUE(game.Shot(shots / ("get-coins-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemDialogShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
