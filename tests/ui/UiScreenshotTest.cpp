// Pictures of the loading panel and of a notice over a screen, drawn by the software renderer, in English
// and in Chinese, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests
// when run by ctest):
//
//   ctest --test-dir build -R UiScreenshotTest
//   -> build/tests/ui-shots/ui-loading.png, ui-notice-en.png, ui-notice-zh.png
#include "core/ResMgr.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string, std::less<>> kEnglish = {
    {"ClearDataTittle", "Clear data"},
    {"ClearDataDesc", "Your saved game comes from an older version and cannot be kept. Tap the button to start "
                      "a new game."},
    {"ClearDataBtn", "Confirm"},
    {"NoAds", "No video is available right now"},
};
const std::map<std::string, std::string, std::less<>> kChinese = {
    {"ClearDataTittle", "清除数据"},
    {"ClearDataDesc", "您的存档来自旧版本，无法保留。点击按钮开始新游戏。"},
    {"ClearDataBtn", "确认"},
    {"NoAds", "暂时没有可播放的视频"},
};

class UiScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UiScreenshotTest, LoadingPanelAndNoticeOverAScreen) {
    const std::string lang = GetParam();
    const auto& texts = lang == "zh" ? kChinese : kEnglish;
    UseShotTexts(texts);
    const fs::path data = Engine::Testing::MakeTempDir("merge-ui-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data);
        ASSERT_TRUE(s.Start());
        UIViewRoot& root = *UIViewRoot::Instance();

        // The loading panel has no text: one picture does for both languages.
        if (lang == "en") {
            root.ShowLoading();
            Engine::Ctx().routines->Global().Start(Engine::LifetimeToken::Forever(), root.PlayLoadingProgress());
            s.RunFor(1.8);
            EXPECT_TRUE(s.Shot(dir / "ui-loading.png"));
            root.HideLoading();
        }

        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ClearData));
        s.RunFor(0.5);
        root.ShowNotice("NoAds", true);
        s.RunFor(0.45);
        EXPECT_TRUE(s.Shot(dir / ("ui-notice-" + lang + ".png")));
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("ui-notice-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, UiScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
