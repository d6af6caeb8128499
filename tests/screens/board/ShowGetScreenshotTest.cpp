// Pictures of a coin reward in mid-air with its "+13" at the start point and a spend of diamonds at its counter,
// at 720 x 1280, drawn by the software renderer, in English and in Chinese, to be looked at by eye. They go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest): showget-flight-en.png,
// showget-flight-zh.png, and the same with the effects drawn: showget-flight-effects-en.png, -zh.png.
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "screens/board/ShowGetScreens.h"
#include "screens/board/UIShowGetPropView.h"
#include "screens/board/UIShowPropChangeView.h"
#include "systems/props/PropMgr.h"
#include "ui/UITopWidget.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class ShowGetScreenshotTest : public ::testing::TestWithParam<const char*> {};

// A plate standing for a counter of the top bar, at a point of the overlay.
Engine::UiRect* Plate(Engine::Node* parent, const char* name, Engine::Vec2 at, const char* color) {
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->Add<Engine::UiRect>();
    rect->SetSizeOffset({150, 56});
    rect->SetAnchorPos(at);
    auto* image = node->Add<Engine::Image>();
    image->SetColor(Engine::Color::Parse(color).value_or(Engine::Color::Black()));
    image->SetHitTarget(false);
    return rect;
}

TEST_P(ShowGetScreenshotTest, ACoinFlightInMidAirAndTheChangeTexts) {
    const std::string lang = GetParam();
    const ShotTexts texts;
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-showget-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data);
        ASSERT_TRUE(s.Start([](Engine::ComponentRegistry& registry) { RegisterShowGetScreens(registry); }));
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ShowGetProp));
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ShowPropChange));
        s.Frames(2);
        auto* view = UIMgr::Instance().GetView<UIShowGetPropView>(UIId::ShowGetProp);
        auto* change = UIMgr::Instance().GetView<UIShowPropChangeView>(UIId::ShowPropChange);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(change, nullptr);

        Engine::Node* barNode = s.Ctx().scenes->CreateEmpty("Bar")->Root()->CreateChild("bar");
        barNode->SetActive(false);
        UITopWidget* bar = barNode->Add<UITopWidget>();
        Engine::UiRect* coins = Plate(view->GetNode(), "coins", {100, 590}, "#3A2A1ACC");
        Engine::UiRect* gems = Plate(view->GetNode(), "gems", {270, 590}, "#3A2A1ACC");
        UIShowGetPropView::BarCalls calls;
        calls.flyTarget = [coins, gems](UITopWidget&, PropType type) {
            return type == PropType::Money ? coins : type == PropType::Diamond ? gems : nullptr;
        };
        calls.animateTo = [](UITopWidget&, PropType, int) {};
        calls.punch = [](UITopWidget&, PropType) {};
        UIShowGetPropView::SetBarCalls(calls);

        PropMgr::Instance().SetProp(PropType::Money, 100);
        ShowGetPropParam param;
        param.resource = PropType::Money;
        param.amount = 13;
        param.screenPos = {260, 520};
        param.topWidget = bar;
        ASSERT_NE(view->Play(param), nullptr);
        change->ShowAtPoint(param.screenPos, PropType::Money, 13);
        Engine::Vec2 gemsScreen;
        ASSERT_TRUE(GameUtil::ScreenPointOf(gems, gemsScreen));
        change->ShowAtCounter({gemsScreen.x, gemsScreen.y - 70}, PropType::Diamond, -30);
        s.RunFor(0.8);
        EXPECT_TRUE(s.Shot(dir / ("showget-flight-" + lang + ".png")));
        // The trails and hits are world effects on the interface's layer, drawn by the view root's camera; the
        // same moment with that camera fitted to the canvas's pixels shows how they look.
        if (Engine::Node* cameraNode = UIViewRoot::Instance()->GetNode()->Find("Camera")) {
            if (auto* camera = cameraNode->Get<Engine::Camera>()) {
                const float before = camera->OrthoSize();
                camera->SetOrthoSize(s.Ctx().platform->ScreenSize().y / 2);
                s.Frames(1);
                EXPECT_TRUE(s.Shot(dir / ("showget-flight-effects-" + lang + ".png")));
                camera->SetOrthoSize(before);
            }
        }
        s.RunFor(2);
        UIShowGetPropView::SetBarCalls({});
        UIMgr::Instance().CloseAllExcept({});
        s.Frames(2);
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("showget-flight-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShowGetScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
