// The demo scene the executable shows: it loads cleanly, the button counts taps and the texts are drawn.
#include "tests/app/AppFixture.h"

#include "app/DemoController.h"
#include "app/Launcher.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class DemoTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(StartDemo(Ctx()));
        StepFrames(3);
    }
    Engine::Node* Find(const char* name) { return Ctx().scenes->FindNode(name); }
    Engine::Vec2 ScreenCentre(const char* name) {
        Engine::Node* n = Find(name);
        auto* rect = n ? n->Get<Engine::UiRect>() : nullptr;
        if (!rect) return {};
        Engine::Vec2 c = rect->LocalRect().Center();
        return rect->LocalToScreen(c);
    }
};

TEST_F(DemoTest, LoadsWithoutWarnings) {
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warn), 0) << Logs().Dump();
    EXPECT_NE(Find("tap_btn"), nullptr);
    auto texts = Draws().Texts();
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Gull Cove merge demo"));
    EXPECT_TRUE(has("海鸥湾 · 合并小镇"));
}

TEST_F(DemoTest, TappingTheButtonCountsAndPunches) {
    auto* controller = Find("Demo")->Get<DemoController>();
    ASSERT_NE(controller, nullptr);
    Engine::Vec2 button = ScreenCentre("tap_btn");
    Tap(button);
    Tap(button);
    EXPECT_EQ(controller->Taps(), 2);
    auto* label = Find("count_txt")->Get<Engine::Label>();
    EXPECT_EQ(label->Text(), "Taps: 2  点击: 2");
    // The punch scales the button up and settles back at exactly 1.
    RunFor(0.04);
    EXPECT_GT(Find("tap_btn")->LocalScale().x, 1.f);
    RunFor(0.5);
    EXPECT_EQ(Find("tap_btn")->LocalScale().x, 1.f);
    // A tap beside the button does nothing.
    Tap({button.x, button.y + 200});
    EXPECT_EQ(controller->Taps(), 2);
}

TEST_F(DemoTest, TheItemBobs) {
    float y0 = Find("item_4")->LocalPosition().y;
    RunFor(0.45);
    EXPECT_GT(Find("item_4")->LocalPosition().y, y0 + 0.1f);
}

} // namespace
} // namespace Game::Testing
