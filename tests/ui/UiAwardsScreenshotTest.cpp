// Pictures of the show-awards screen (rewards popped in) and of the payment screen (coins in flight), drawn by
// the software renderer in English and in Chinese, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots (under build/tests when run by ctest):
//
//   ctest --test-dir build -R UiAwardsScreenshotTest
//   -> build/tests/ui-shots/ui-show-awards-en.png, ui-show-awards-zh.png, ui-fly-coin.png
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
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
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"
#include "ui/UIShowAwardsView.h"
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

// Opens the two screens through the screen manager, lets game time run to a chosen moment and
// saves what the renderer drew. The award pictures are taken once per language with texts from the
// two tables here, the payment picture once in all. The tests check that the pictures were
// written, not how they look.
const std::map<std::string, std::string, std::less<>> kEnglish = {
    {"TapToContinue", "Tap to continue"},
    {"ShowAwardsTittle", "Congratulations!"},
};
const std::map<std::string, std::string, std::less<>> kChinese = {
    {"TapToContinue", "点击继续"},
    {"ShowAwardsTittle", "恭喜获得"},
};

// Describes one reward of the kind Prop, with the resource's number as its id.
ShowAwardInfo Prop(ResourceType resource, int count) {
    ShowAwardInfo info;
    info.kind = ShopProductType::Prop;
    info.id = static_cast<int>(resource);
    info.count = count;
    return info;
}

class UiAwardsScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UiAwardsScreenshotTest, ShowAwardsAndPayment) {
    const std::string lang = GetParam();
    // A reference to a table at namespace scope, so the texts outlive the shooter and the screens
    // that read them.
    const auto& texts = lang == "zh" ? kChinese : kEnglish;
    UseShotTexts(texts);
    const fs::path data = Engine::Testing::MakeTempDir("merge-ui-awards-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        // The inner scope ends the shooter's life before the directory given to it is deleted.
        UiShooter s(data);
        ASSERT_TRUE(s.Start());
        std::vector<ShowAwardInfo> awards = {Prop(ResourceType::Money, 5000), Prop(ResourceType::Diamond, 120),
                                             Prop(ResourceType::Energy, 100), Prop(ResourceType::InfinityEnergy, 1800),
                                             Prop(ResourceType::Exp, 35)};
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ShowAwards, Args(awards)));
        // Long enough for the rewards to have popped in before the picture is taken.
        s.RunFor(1.2);
        EXPECT_TRUE(s.Shot(dir / ("ui-show-awards-" + lang + ".png")));
        // The awards screen is closed and given two frames to go, so that it isn't in the payment
        // picture.
        UIMgr::Instance().CloseAllExcept({});
        s.Frames(2);

        // The payment picture's name carries no language, so a second run would write over the
        // first.
        if (lang == "en") {
            SaveMgr::Init();
            PlayerDataMgr::ResetCaches();
            // The stock is set above the 1000 coins passed to the screen below.
            PropMgr::Instance().SetProp(ResourceType::Money, 9000);
            ASSERT_TRUE(
                UIMgr::Instance().Open(UIId::ShowFlyCoin, Args(ResourceType::Money, Engine::Vec3{560, 1220, 0},
                                                               Engine::Vec3{360, 500, 0}, 1000, PropChangeReason::None,
                                                               Engine::Vec3{1, 1, 1}, Engine::Vec3{0.4f, 0.4f, 0.4f})));
            // Stops in the middle of the flight; the 1.5 s after the picture let the rest play out
            // before the caches are reset.
            s.RunFor(0.45);
            EXPECT_TRUE(s.Shot(dir / "ui-fly-coin.png"));
            s.RunFor(1.5);
            PlayerDataMgr::ResetCaches();
        }
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("ui-show-awards-" + lang + ".png")));
    std::error_code ec;
    // With an error code the removal doesn't throw, so a leftover directory can't fail the test.
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, UiAwardsScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
