// Pictures of the resource bar at the top of a 720 x 1280 screen, drawn by the software renderer in English and
// in Chinese, at level 1 and with infinite energy running, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR,
// else ./ui-shots (under build/tests when run by ctest):
//
//   ctest --test-dir build -R UITopWidgetScreenshotTest
//   -> build/tests/ui-shots/ui-top-widget-en.png, ui-top-widget-zh.png, ui-top-widget-infinite-en.png, ...
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"
#include "ui/UIBindings.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

const ShotTexts kNoTexts;

class UITopWidgetScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UITopWidgetScreenshotTest, LevelOneAndInfiniteEnergy) {
    const std::string lang = GetParam();
    UseShotTexts(kNoTexts);
    const fs::path data = Engine::Testing::MakeTempDir("merge-ui-top-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data);
        ASSERT_TRUE(s.Start());
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();
        SaveMgr::SetInt(Key::CurLevel, 1);
        SaveMgr::SetInt(Key::CurrentLanguage, lang == "zh" ? static_cast<int>(GameLanguage::SimplifiedChinese) : 0);
        PropMgr& props = PropMgr::Instance();
        props.SetProp(PropType::Exp, 12);
        props.SetProp(PropType::Energy, 87);
        props.SetProp(PropType::Money, 125400);
        props.SetProp(PropType::Diamond, 3560);
        SaveMgr::SetFloat(Key::EnergyRecoverTime, 95);

        Engine::Node* parent = UIViewRoot::Instance()->GetNode()->Find(ViewRootPaths::MiddleCanvas);
        ASSERT_NE(parent, nullptr);
        Engine::Node* node = s.Ctx().templates->Spawn("UI_TOP_WIDGET", parent);
        ASSERT_NE(node, nullptr);
        node->SetLayerRecursive(parent->Layer());
        UITopWidget* widget = node->Get<UITopWidget>();
        widget->Init(parent->Get<Engine::Canvas>(), parent->Layer(), true, TopWidgetParts::All);
        widget->RefreshAll();
        widget->StartListening();
        widget->Tick();
        s.Frames(3);
        EXPECT_TRUE(s.Shot(dir / ("ui-top-widget-" + lang + ".png")));

        SaveMgr::SetInt(Key::CurLevel, 12);
        SaveMgr::SetFloat(Key::InfinityEnergy, 1800);
        widget->RefreshAll();
        widget->RefreshAddFlags();
        s.Frames(8);
        widget->Tick();
        s.Frames(2);
        EXPECT_TRUE(s.Shot(dir / ("ui-top-widget-infinite-" + lang + ".png")));
        PlayerDataMgr::ResetCaches();
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("ui-top-widget-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, UITopWidgetScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
