// The small common widgets on their shipped templates: the switch (its looks, its labels, the knob back at its
// design place), the switch with its description, the bouncing red dot and its count, the transparent mask's four
// bands around a hole (in the middle, at an edge, past an edge), the weak guide hand, and the reward icon's count.
#include "tests/ui/UiFixture.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/platform/Clock.h"
#include "proto/merge_config.pb.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UICommonSwitch.h"
#include "ui/UICommonTransparentMask.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UIRedPointWidget.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UIWeakGuideWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Engine::Vec2;

// Spawns each small widget from its shipped template under the top layer, drives it through its
// public calls and reads the resulting nodes, texts and sizes back. The tests share no widget:
// each makes its own through the fixture's helper. What does outlast a test is the text source,
// which is static and so has to be cleared at teardown. Several widgets are initialised twice on
// purpose, because a repeated Init must neither add children nor lose what the first one recorded.
// Most tests end by requiring an error-free log.
class UICommonSmallWidgetsTest : public UiFixture {
protected:
    UICommonSmallWidgetsTest() : UiFixture(false) {}

    void TearDown() override {
        // The source is global, so it is dropped even when an assertion ends the test early;
        // otherwise the next test would read its labels through it.
        UIText::SetSource(nullptr);
        UiFixture::TearDown();
    }

    // Returns null both when the spawn fails and when the spawned root has no T, so callers assert
    // on the result before using it. The check inside is an EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    template <class T> T* Make(std::string_view templateName) {
        Engine::Node* made = Ctx().templates->Spawn(templateName, Root().GetTopLayerRect()->GetNode());
        EXPECT_NE(made, nullptr);
        return made ? made->Get<T>() : nullptr;
    }
};

TEST_F(UICommonSmallWidgetsTest, TheTemplatesHaveTheirElements) {
    using List = std::span<const UIBoundTemplate> (*)();
    for (List list : {List{&CommonSwitchTemplates}, List{&UIRedPointWidget::BoundTemplates},
                      List{&UIWeakGuideWidget::BoundTemplates}})
        for (const UIBoundTemplate& bound : list())
            ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(UICommonSmallWidgetsTest, TheSwitchShowsItsStateAndTheKnobGoesBackToItsPlace) {
    // Wrapping the key in brackets shows that a label was looked up, and with which key; a text
    // left over from the template would not match.
    UIText::SetSource([](std::string_view key) { return "<" + std::string(key) + ">"; });
    auto* toggle = Make<UICommonSwitch>(UICommonSwitch::Template);
    ASSERT_NE(toggle, nullptr);
    toggle->Init();
    const Vec2 design = toggle->Knob()->AnchorPos();
    // The on position is the design position with x negated. At x = 0 both would coincide and the
    // knob checks below could not tell on from off.
    ASSERT_NE(design.x, 0) << "the knob stands on one side";
    toggle->LocaliseSwitch();
    EXPECT_EQ(toggle->OnTxt()->Text(), "<CommonSwitchOn>");
    EXPECT_EQ(toggle->OffTxt()->Text(), "<CommonSwitchOff>");

    toggle->SetOn(true);
    EXPECT_TRUE(toggle->OnLook()->IsActiveSelf());
    EXPECT_TRUE(toggle->OnTxt()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(toggle->OffLook()->IsActiveSelf());
    EXPECT_FALSE(toggle->OffTxt()->GetNode()->IsActiveSelf());
    EXPECT_EQ(toggle->Knob()->AnchorPos(), Vec2(-design.x, design.y));
    // A second Init (a screen that binds again) keeps the design place, not where the knob is now.
    toggle->Init();
    // Off must return to the recorded place. With a design x of 20, on puts the knob at -20; had
    // the second Init recorded that, off would no longer give 20.
    toggle->SetOn(false);
    EXPECT_EQ(toggle->Knob()->AnchorPos(), design);
    EXPECT_FALSE(toggle->OnLook()->IsActiveSelf());
    EXPECT_TRUE(toggle->OffLook()->IsActiveSelf());
    EXPECT_TRUE(toggle->OffTxt()->GetNode()->IsActiveSelf());

    auto* music = Make<UICommonSwitchWithDesc>(UICommonSwitchWithDesc::Template);
    ASSERT_NE(music, nullptr);
    music->Init("SettingMusic");
    music->Init("SettingMusic");
    ASSERT_NE(music->Switch(), nullptr);
    EXPECT_EQ(music->Switch()->GetNode()->Parent()->Name(), CommonSwitchWithDescPaths::SwitchPos);
    EXPECT_EQ(music->Switch()->GetNode()->Parent()->ChildCount(), 1) << "made once";
    EXPECT_EQ(music->Switch()->GetNode()->Get<Engine::UiRect>()->AnchorPos(), Vec2(0, 0));
    // One call on the outer widget has to reach both its own description and the labels of the
    // switch inside it.
    music->LocaliseSwitch();
    EXPECT_EQ(music->DescTxt()->Text(), "<SettingMusic>");
    EXPECT_EQ(music->Switch()->OnTxt()->Text(), "<CommonSwitchOn>");
    music->SetOn(true);
    EXPECT_TRUE(music->Switch()->IsOn());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UICommonSmallWidgetsTest, TheRedDotBouncesWithOrWithoutItsCount) {
    auto* dot = Make<UIRedPointWidget>(UIRedPointWidget::Template);
    ASSERT_NE(dot, nullptr);
    // Moved away first, so that the zero position below can only come from Init.
    dot->GetNode()->Get<Engine::UiRect>()->SetAnchorPos({50, 50});
    dot->Init();
    dot->Init();
    EXPECT_EQ(dot->GetNode()->Get<Engine::UiRect>()->AnchorPos(), Vec2(0, 0));
    dot->SetCount(3);
    EXPECT_EQ(dot->CountTxt()->Text(), "3");
    dot->SetCount(0);
    EXPECT_EQ(dot->CountTxt()->Text(), "");
    // Zero and negative counts both clear the text, while the dot itself keeps bouncing.
    dot->SetCount(-2);
    EXPECT_EQ(dot->CountTxt()->Text(), "");
    EXPECT_TRUE(dot->IsBouncing());

    // Hops to the top in 0.3 s, squashes as it lands, one cycle every 1.6 s.
    std::vector<double> tops;
    double pressed = -1;
    float widest = 1;
    bool up = false;
    // 240 frames of 1/60 s are 4 s, more than two cycles of 1.6 s, so two tops fall inside
    // whatever the phase at the start.
    for (int i = 0; i < 60 * 4; ++i) {
        StepFrames(1);
        const float y = dot->Dot()->AnchorPos().y;
        widest = std::max(widest, dot->Dot()->GetNode()->LocalScale().x);
        // `up` still holds the previous frame's state here, so a top is noted once per hop,
        // however many frames the dot stays there.
        if (!up && y >= UIRedPointWidget::Hop - 0.01f) tops.push_back(Ctx().clock->GameTime());
        if (up && y <= 0.01f && pressed < 0) pressed = Ctx().clock->GameTime();
        // Updated last, since both checks above need the old value. Between the two limits the
        // state is kept, and only reaching the ground arms the next top.
        up = y >= UIRedPointWidget::Hop - 0.01f ? true : (y <= 0.01f ? false : up);
    }
    ASSERT_GE(tops.size(), 2u);
    // Tops are seen only on whole frames, so the tolerance is a little more than one frame of 1/60
    // s.
    EXPECT_NEAR(tops[1] - tops[0], UIRedPointWidget::CycleSeconds, 0.02);
    EXPECT_NEAR(pressed - tops[0], UIRedPointWidget::HopSeconds, 0.05);
    EXPECT_NEAR(widest, 1.05f, 1e-3);

    dot->SetShown(false);
    EXPECT_FALSE(dot->GetNode()->IsActiveSelf());
    // Destroyed with its bounce started; the two frames let anything still acting on the dot show
    // up in the log.
    dot->GetNode()->Destroy();
    StepFrames(2);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UICommonSmallWidgetsTest, TheMasksBandsSurroundTheHoleAndStayInside) {
    auto* mask = Make<UICommonTransparentMask>(UICommonTransparentMask::Template);
    ASSERT_NE(mask, nullptr);
    Engine::Node* refNode = Root().GetTopLayerRect()->GetNode()->CreateChild("reference");
    auto* reference = refNode->Add<Engine::UiRect>();
    // Centred on the origin, the mask spans -500 to 500 across and -400 to 400 up, which the
    // expected numbers below build on.
    reference->SetSizeOffset({1000, 800});
    mask->Init(reference);
    EXPECT_EQ(mask->Size(), Vec2(1000, 800));
    EXPECT_EQ(mask->GetNode()->Get<Engine::UiRect>()->Size(), Vec2(1000, 800));

    struct Case {
        const char* what;
        Vec2 center, size;
        float left, right, top, bottom, across;
    };
    // Off centre: the hole covers x -200 to 0 and y 100 to 200, leaving 300 left, 500 right, 200
    // above and 500 below. Past the corner: x 470 to 570 is cut at 500, so 970 remain on the left,
    // none on the right, and the bands across are 30 wide.
    const Case cases[] = {
        {"centre", {0, 0}, {200, 200}, 400, 400, 300, 300, 200},
        {"off centre", {-100, 150}, {200, 100}, 300, 500, 200, 500, 200},
        {"on the left edge", {-500, 0}, {200, 200}, 0, 900, 300, 300, 100},
        {"past the top right corner", {520, 420}, {100, 100}, 970, 0, 0, 770, 30},
        {"outside", {-900, 0}, {100, 100}, 0, 1000, 350, 350, 0},
        {"none", {0, 0}, {0, 0}, 500, 500, 400, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mask->SetHole(c.center, c.size);
        // The hole keeps the centre and size it was given, even past the edge; only the bands are
        // clipped.
        EXPECT_EQ(mask->Hole()->AnchorPos(), c.center);
        EXPECT_EQ(mask->Hole()->Size(), c.size);
        // The side bands take the full height and the other two only the hole's width, so no spot
        // is covered twice.
        EXPECT_EQ(mask->Left()->Size(), Vec2(c.left, 800));
        EXPECT_EQ(mask->Right()->Size(), Vec2(c.right, 800));
        EXPECT_EQ(mask->Top()->Size(), Vec2(c.across, c.top));
        EXPECT_EQ(mask->Bottom()->Size(), Vec2(c.across, c.bottom));
        // The bands above and below sit over the hole's columns, inside the mask.
        for (Engine::UiRect* band : {mask->Top(), mask->Bottom()}) {
            const Engine::Rect r = band->LocalRect();
            // The local rect is relative to the pivot, so adding the node's position gives the
            // band's left edge whatever its pivot is.
            const float x0 = band->GetNode()->LocalPosition().x + r.x;
            EXPECT_NEAR(x0, -500 + c.left, 1e-3);
            EXPECT_LE(x0 + r.w, 500 + 1e-3);
        }
    }
    mask->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(mask->Alpha(), 0.25f);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UICommonSmallWidgetsTest, TheWeakGuideMakesItsHandOnceAndTurns) {
    auto* weak = Make<UIWeakGuideWidget>(UIWeakGuideWidget::Template);
    ASSERT_NE(weak, nullptr);
    Engine::Canvas* host = Root().GetTopLayerRect()->GetNode()->Get<Engine::Canvas>();
    weak->Init(host);
    ASSERT_NE(weak->Hand(), nullptr);
    EXPECT_TRUE(weak->HolderWasActive());
    UIGuideHand* hand = weak->Hand();
    // Switched off before the second Init to show that each Init records the holder's state anew,
    // while the hand is kept.
    weak->Holder()->SetActive(false);
    weak->Init(host);
    EXPECT_EQ(weak->Hand(), hand);
    EXPECT_EQ(weak->Holder()->ChildCount(), 1);
    EXPECT_FALSE(weak->HolderWasActive());
    weak->SetHolderWasActive(true);
    EXPECT_TRUE(weak->HolderWasActive());
    weak->SetRotation(90);
    EXPECT_NEAR(weak->Holder()->LocalEuler().z, 90, 1e-3);
    weak->Holder()->SetActive(true);
    hand->PlayTap({10, 20});
    EXPECT_TRUE(hand->IsAnimating());
    // Stopping must also undo the press, leaving the hand at full scale.
    hand->StopAnim();
    EXPECT_FALSE(hand->IsAnimating());
    EXPECT_EQ(hand->HandRect()->GetNode()->LocalScale().x, 1);
    weak->GetNode()->Destroy();
    StepFrames(2);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UICommonSmallWidgetsTest, TheRewardIconCountsFromTwo) {
    auto* icon = Make<UICommonPropConfigWidget>("UI_COMMON_PROP_CONFIG_WIDGET");
    ASSERT_NE(icon, nullptr);
    icon->InitIconWidget(150);
    MergeProto::MergePropConfig reward;
    reward.set_isprop(true);
    reward.set_entityid(static_cast<int>(ResourceType::Money));
    // The same icon is reused, with 0 and 1 giving no text, then "x2" and "x25".
    for (int count : {0, 1, 2, 25}) {
        SCOPED_TRACE(count);
        reward.set_count(count);
        icon->ShowAt(&reward, false);
        EXPECT_EQ(icon->Count()->Text(), count < 2 ? "" : "x" + std::to_string(count));
        EXPECT_FALSE(icon->InfoBtn()->GetNode()->IsActiveSelf()) << "no information for a resource";
        const Vec2 shown = icon->Icon()->GetNode()->Get<Engine::UiRect>()->Size();
        // Only the longer side is compared with the 150 given at Init, so wide and tall pictures
        // are held to the same limit.
        EXPECT_LE(std::max(shown.x, shown.y), 150.001f);
        EXPECT_NEAR(std::max(shown.x, shown.y), 150, 1e-3) << "fits the widget";
    }
}

} // namespace
} // namespace Game::Testing
