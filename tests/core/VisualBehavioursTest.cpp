// The visual behaviours of templates: single-line text fitting on the headless fixed font metrics (a narrow
// glyph advances 0.6 x size, a wide one 1.0 x size, a line is 1.2 x size high), the shared clock hand, the
// spinner, the blinking lights, the two progress sprites and the item information bindings.
#include "core/VisualBehaviours.h"

#include "core/CoreComponents.h"
#include "engine/app/EngineComponents.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Game {
namespace {

using Engine::Node;
using Engine::Vec2;
using nlohmann::json;

// Each test builds its nodes in a new scene, moves time on with Step and then reads the nodes
// back. Time passes through the Step calls written in the tests, so the expected angles and switch
// times can be worked out from the frame length times the frame count.
class VisualBehavioursTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Templates name their components by type string, so both sets are registered before a
        // test can call Spawn; without the second call "AnimatedClock" or "AutoRotate" would be
        // unknown.
        Engine::RegisterEngineComponents(*Ctx().components);
        RegisterCoreComponents(*Ctx().components);
        scene = Ctx().scenes->CreateEmpty("Visuals");
    }

    // Makes a new holder node for each tree, so the clock test can spawn the same tree twice. The
    // log check is an EXPECT because gtest's ASSERT macros need a function that returns void; the
    // node is therefore handed back even when errors were logged.
    Node* Spawn(const json& tree) {
        Node* node = Ctx().templates->SpawnJson(tree, scene->CreateNode("holder"), "test");
        EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
        return node;
    }

    // A label of font size 20 in a rect of the design size, with the fitting component added last.
    EnsureTextSingle* MakeFittedLabel(Vec2 design, const std::string& text, bool bestFit = false) {
        // The order matters: the rect has its size before EnsureTextSingle is added, because the
        // tests expect DesignSize() to equal that size. The text is set last, so the component
        // cannot have measured it when it was added, and the caller has to call Fit().
        Node* node = scene->CreateNode("price_txt");
        node->Add<Engine::UiRect>()->SetSize(design);
        auto* label = node->Add<Engine::Label>();
        label->SetFontSize(20);
        if (bestFit) label->SetBestFit(true, 2, 20);
        auto* fit = node->Add<EnsureTextSingle>();
        label->SetText(text);
        return fit;
    }
    // Needs a UiRect on the component's node and does not check for one, so the "no_rect" case
    // below must not go through it.
    static Vec2 SizeOf(const Engine::Component* c) { return c->GetNode()->Get<Engine::UiRect>()->Size(); }

    Engine::Scene* scene = nullptr;
};

// ---- EnsureTextSingle ----

TEST_F(VisualBehavioursTest, TextFittingKeepsTheDesignWidthAndTheOneLineAspect) {
    // The expected height is the design width times the one-line height divided by the one-line
    // width; the design height plays no part unless the text is empty. For 10 narrow glyphs that
    // is 200 x 24 / 120 = 40, for 20 glyphs 200 x 24 / 240 = 20, and for 4 wide ones 200 x 24 / 80
    // = 60.
    struct Case {
        const char* what;
        Vec2 design;
        std::string text;
        bool bestFit;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        // 10 narrow glyphs: 120 x 24 on one line.
        {"narrower than the design", {200, 50}, "ABCDEFGHIJ", false, {200, 40}},
        // 20 narrow glyphs: 240 x 24; would wrap at the design width, stays on one line.
        {"wider than the design", {200, 50}, "ABCDEFGHIJKLMNOPQRST", false, {200, 20}},
        // 4 wide glyphs: 80 x 24.
        {"wide glyphs", {200, 50}, "一二三四", false, {200, 60}},
        // Best fit does not change the measurement: the preferred size is that of the font size.
        {"best fit on", {200, 10}, "ABCDEFGHIJ", true, {200, 40}},
        {"an empty text gives the design size back", {200, 50}, "", false, {200, 50}},
    };
    for (const Case& c : cases) {
        EnsureTextSingle* fit = MakeFittedLabel(c.design, c.text, c.bestFit);
        // Checked before the first Fit(), which overwrites the size of the rect; the design size
        // has to be held apart from it.
        EXPECT_EQ(fit->DesignSize(), c.design) << c.what;
        fit->Fit();
        EXPECT_FLOAT_EQ(SizeOf(fit).x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(SizeOf(fit).y, c.expected.y) << c.what;
        // Fitting again from the fitted size gives the same size: the design size is the remembered one.
        fit->Fit();
        EXPECT_FLOAT_EQ(SizeOf(fit).y, c.expected.y) << c.what;
        // The cases share one scene and use the same node name, so each node is removed before the
        // next is made.
        fit->GetNode()->Destroy();
    }
}

// Two degrees of missing parts: a rect without a label keeps its 200 x 50, and a node with neither
// has nothing to compare, so that call merely has to return without crashing.
TEST_F(VisualBehavioursTest, TextFittingWithoutALabelDoesNothing) {
    Node* node = scene->CreateNode("bare");
    node->Add<Engine::UiRect>()->SetSize({200, 50});
    auto* fit = node->Add<EnsureTextSingle>();
    fit->Fit();
    EXPECT_EQ(SizeOf(fit), (Vec2{200, 50}));
    scene->CreateNode("no_rect")->Add<EnsureTextSingle>()->Fit();
}

// ---- AnimatedClock ----

TEST_F(VisualBehavioursTest, ClockHandsTurnInQuarterStepsAndAllShowTheSameAngle) {
    // "Spin" holds the name of a child node, which the spawned component resolves to the node that
    // Spin() returns.
    const json clockTree = {{"name", "clock"},
                            {"rect", json::object()},
                            {"components", {{{"type", "AnimatedClock"}, {"Spin", "hand"}}}},
                            {"children", {{{"name", "hand"}, {"rect", json::object()}}}}};
    Node* first = Spawn(clockTree);
    Node* firstHand = first->Find("hand");
    ASSERT_NE(firstHand, nullptr);
    ASSERT_NE(first->Get<AnimatedClock>()->Spin(), nullptr);

    // Frames of 0.05 s; the hand is read in the middle of each pause.
    const double dt = 0.05;
    // The first clock runs alone for 5 x 0.05 = 0.25 s, so a hand timed from its own creation
    // would lag by a quarter of a second and fail the comparison made in each frame below.
    Step(dt, 5);
    Node* second = Spawn(clockTree); // made later: still the same angle in every frame
    Node* secondHand = second->Find("hand");
    bool overshoot = false;
    struct Sample {
        double at;
        float angle;
    };
    // One quarter turn per second, read 0.8 s into each. The fourth reaches -360 and the fifth
    // reads -90 again, so the angle starts over after a full turn instead of running on to -450.
    const std::vector<Sample> samples = {{0.8, -90}, {1.8, -180}, {2.8, -270}, {3.8, -360}, {4.8, -90}, {5.8, -180}};
    double now = 5 * dt;
    for (const Sample& s : samples) {
        // The small margin absorbs the rounding that builds up from adding 0.05; without it a sum
        // just below 0.8 would cost one more frame and move the sample.
        while (now + 1e-9 < s.at) {
            Step(dt);
            now += dt;
            EXPECT_FLOAT_EQ(firstHand->LocalEuler().z, secondHand->LocalEuler().z) << "at " << now;
            // Looks for the hand beyond -90 while the first turn is still under way. The extra
            // half degree keeps rounding at the resting angle from counting as an overshoot.
            if (firstHand->LocalEuler().z < -90.5f && now < 0.5) overshoot = true;
        }
        EXPECT_NEAR(firstHand->LocalEuler().z, s.angle, 1e-3) << "at " << s.at;
        EXPECT_NEAR(secondHand->LocalEuler().z, s.angle, 1e-3) << "at " << s.at;
    }
    EXPECT_TRUE(overshoot) << "the back ease passes the quarter before it settles";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// The component has no "Spin" entry, so Spin() is null; the clock's own node must not be turned in
// its place over the 0.5 s.
TEST_F(VisualBehavioursTest, AClockWithoutAHandShowsNothing) {
    Node* clock = Spawn({{"name", "clock"}, {"components", {{{"type", "AnimatedClock"}}}}});
    Step(0.05, 10);
    EXPECT_EQ(clock->Get<AnimatedClock>()->Spin(), nullptr);
    EXPECT_FLOAT_EQ(clock->LocalEuler().z, 0);
}

// ---- AutoRotate ----

TEST_F(VisualBehavioursTest, AutoRotateSpinsBySpeedTimesScaledFrameTime) {
    Node* spinner = Spawn({{"name", "spinner"}, {"components", {{{"type", "AutoRotate"}, {"RotateSpeed", -90}}}}});
    // 20 frames of 0.05 s make one second, so a speed of -90 gives -90 degrees.
    Step(0.05, 20);
    EXPECT_NEAR(spinner->LocalEuler().z, -90, 1e-3);
}

// ---- EndlessTreasureLightEffect ----

TEST_F(VisualBehavioursTest, LightsSwitchEveryHalfSecondWhileEnabled) {
    // The tree starts with l1 on and l2 off, the reverse of what is checked right after Spawn, so
    // the checks prove that a switch took place without any frame being stepped.
    Node* effect =
        Spawn({{"name", "lights"},
               {"components", {{{"type", "EndlessTreasureLightEffect"}, {"mLight_1", "l1"}, {"mLight_2", "l2"}}}},
               {"children", {{{"name", "l1"}}, {{"name", "l2"}, {"active", false}}}}});
    Node* l1 = effect->Find("l1");
    Node* l2 = effect->Find("l2");
    // Enabled: the first switch happens at once (light 1 was on, so light 2 comes on).
    EXPECT_FALSE(l1->IsActiveSelf());
    EXPECT_TRUE(l2->IsActiveSelf());
    // 11 frames are 0.55 s, just past the switch at 0.5 s, and 10 more reach 1.05 s, just past the
    // one at 1.0 s. Stopping between switches keeps the result independent of rounding at the
    // boundary.
    Step(0.05, 11);
    EXPECT_TRUE(l1->IsActiveSelf());
    EXPECT_FALSE(l2->IsActiveSelf());
    Step(0.05, 10);
    EXPECT_FALSE(l1->IsActiveSelf());
    EXPECT_TRUE(l2->IsActiveSelf());

    // Disabled: the lights stay as they are.
    effect->Get<EndlessTreasureLightEffect>()->SetEnabled(false);
    // 1.5 s would hold three switches. The odd number matters: three would leave the lights
    // swapped, while two or four would look the same as none.
    Step(0.05, 30);
    EXPECT_FALSE(l1->IsActiveSelf());
    EXPECT_TRUE(l2->IsActiveSelf());
    // Destroyed while running: its routine ends with it.
    effect->Get<EndlessTreasureLightEffect>()->SetEnabled(true);
    // Enabled again first, so that the routine is running when its node goes; the steps that
    // follow would show an error if it still reached for the lights.
    effect->Destroy();
    Step(0.05, 30);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// ---- progress sprites ----

TEST_F(VisualBehavioursTest, CircularProgressFillsInverted) {
    // The fill sprite is found through the child name "cd_pro", while the timer's own SpriteVisual
    // serves as the background.
    Node* timer = Spawn({{"name", "timer"},
                         {"components", {{{"type", "SpriteVisual"}}, {{"type", "SpriteProgress"}}}},
                         {"children", {{{"name", "cd_pro"}, {"components", {{{"type", "SpriteVisual"}}}}}}}});
    auto* progress = timer->Get<SpriteProgress>();
    ASSERT_NE(progress->FillSprite(), nullptr);
    const auto& material = progress->FillMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->ShaderName(), SpriteProgress::FillShader);
    EXPECT_EQ(material->Kind(), Engine::ShaderKind::RadialFill);
    EXPECT_EQ(material->Tint("_ShowColor"), Engine::Color::Clear());
    EXPECT_EQ(progress->FillSprite()->GetMaterial(), material.get());

    // The fill is one minus the progress: 0.25 gives 0.75, an empty timer is fully covered and a
    // finished one is clear. Look().fill is read too, so that the named scalar and the look cannot
    // drift apart.
    for (const auto& [value, fill] : std::vector<std::pair<float, float>>{{0.25f, 0.75f}, {0, 1}, {1, 0}}) {
        progress->SetProgress(true, value);
        EXPECT_FLOAT_EQ(material->Scalar("_FillAmount"), fill) << value;
        EXPECT_FLOAT_EQ(material->Look().fill, fill) << value;
    }

    progress->SetSorting(3, 10);
    EXPECT_EQ(progress->Background()->SortLayer(), 3);
    EXPECT_EQ(progress->Background()->SortOrder(), 10);
    EXPECT_EQ(progress->FillSprite()->SortLayer(), 3);
    // The fill is sorted one above the background, 10 + 1 = 11, so it is drawn over it; the layer
    // is the same for both.
    EXPECT_EQ(progress->FillSprite()->SortOrder(), 11);
    progress->SetLayer(2);
    EXPECT_EQ(timer->Layer(), 2);
    EXPECT_EQ(timer->Find("cd_pro")->Layer(), 2);
}

TEST_F(VisualBehavioursTest, HorizontalProgressFillsAsGiven) {
    Node* bar = Spawn({{"name", "bar"},
                       {"components", {{{"type", "SpriteVisual"}}, {{"type", "SpriteProgressHor"}}}},
                       {"children", {{{"name", "fill"}, {"components", {{{"type", "SpriteVisual"}}}}}}}});
    auto* progress = bar->Get<SpriteProgressHor>();
    ASSERT_NE(progress->FillMaterial(), nullptr);
    EXPECT_EQ(progress->FillMaterial()->Kind(), Engine::ShaderKind::HorizontalFill);
    // Unlike the circular sprite, the value goes to the material unchanged.
    progress->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(progress->FillMaterial()->Scalar("_FillAmount"), 0.25f);
    progress->SetSorting(4, 7);
    EXPECT_EQ(progress->Background()->SortOrder(), 7);
    // Here the fill gets the same order as the background, 7 and not 8, so code that relies on the
    // circular sprite's offset of one does not carry over.
    EXPECT_EQ(progress->FillSprite()->SortOrder(), 7);
    EXPECT_EQ(progress->FillSprite()->SortLayer(), 4);
    progress->SetLayer(5);
    EXPECT_EQ(bar->Find("fill")->Layer(), 5);
}

// A missing fill child leaves FillSprite() and FillMaterial() null, and the setters have to skip
// that part. The circular sprite still sorts its background; the bar has no SpriteVisual at all,
// so its setters have nothing to act on.
TEST_F(VisualBehavioursTest, ProgressWithoutItsFillChildDoesNothing) {
    Node* timer =
        Spawn({{"name", "timer"}, {"components", {{{"type", "SpriteVisual"}}, {{"type", "SpriteProgress"}}}}});
    auto* circle = timer->Get<SpriteProgress>();
    circle->SetProgress(false, 0.5f);
    circle->SetSorting(1, 2);
    EXPECT_EQ(circle->FillSprite(), nullptr);
    EXPECT_EQ(circle->FillMaterial(), nullptr);
    EXPECT_EQ(circle->Background()->SortOrder(), 2);

    Node* bar = Spawn({{"name", "bar"}, {"components", {{{"type", "SpriteProgressHor"}}}}});
    auto* horizontal = bar->Get<SpriteProgressHor>();
    horizontal->SetProgress(0.5f);
    horizontal->SetSorting(1, 2);
    horizontal->SetLayer(1);
    EXPECT_EQ(horizontal->FillMaterial(), nullptr);
}

// ---- item information bindings ----

TEST_F(VisualBehavioursTest, ItemInformationBindingsFindTheirChildOnce) {
    Node* add = Spawn(
        {{"name", "add"}, {"rect", json::object()}, {"children", {{{"name", "add_txt"}, {"rect", json::object()}}}}});
    // The widget is a plain object and not a component: it knows no node until Bind, and its
    // getter returns null before that.
    UiEntityInfoAddWidgetWidgetBase addWidget;
    EXPECT_EQ(addWidget.AddTxt(), nullptr);
    addWidget.Bind(add->Get<Engine::UiRect>());
    // The child was spawned with a rect and no label, yet the getter must return a Label on that
    // very node, and the same pointer on the second call.
    Engine::Label* label = addWidget.AddTxt();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetNode(), add->Find("add_txt"));
    EXPECT_EQ(addWidget.AddTxt(), label);

    Node* arrow = Spawn({{"name", "arrow"}, {"rect", json::object()}});
    UiEntityInfoArrowWidgetWidgetBase arrowWidget;
    arrowWidget.Bind(arrow->Get<Engine::UiRect>());
    // A failed lookup logs the name of the missing child and is not remembered, so the child
    // created afterwards is found by the next call without binding again.
    EXPECT_EQ(arrowWidget.ArrowImg(), nullptr);
    EXPECT_TRUE(Logs().Contains("arrow_img"));
    arrow->CreateChild("arrow_img");
    ASSERT_NE(arrowWidget.ArrowImg(), nullptr);
    EXPECT_EQ(arrowWidget.ArrowImg()->GetNode(), arrow->Find("arrow_img"));
}

TEST_F(VisualBehavioursTest, EveryBehaviourIsRegistered) {
    // These strings are the "type" values that templates use, so renaming a class must not change
    // the name it is registered under.
    for (const char* name : {"AnimatedClock", "AutoRotate", "EndlessTreasureLightEffect", "EnsureTextSingle",
                             "SpriteProgress", "SpriteProgressHor"})
        EXPECT_TRUE(Ctx().components->Has(name)) << name;
}

} // namespace
} // namespace Game
