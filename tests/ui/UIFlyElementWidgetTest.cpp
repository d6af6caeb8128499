// The flying picture of the reward screens: frames play once per period in a loop, a period of 0 still
// animates, a still sprite stops the frames, and the fade tween reaches the picture's alpha.
#include "tests/ui/UiFixture.h"

#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game::Testing {
namespace {

class UIFlyElementWidgetTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::Node* node = ResMgr::Instance()->Spawn(PrefabName::UI_FLY_ELEMENT_WIDGET, Root().GetNode());
        ASSERT_NE(node, nullptr);
        widget = node->Get<UIFlyElementWidget>();
        ASSERT_NE(widget, nullptr);
        for (int id = 0; id < 8; ++id) {
            ASSERT_NE(Ctx().assets->Sprite(id), nullptr);
            frames.push_back(id);
        }
        // A still sprite with a size of its own, unlike the frames'.
        still = ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_NULL);
    }
    // The index in `frames` of the sprite shown, -1 for another.
    int Shown() {
        const int id = widget->ElementImg()->SpriteId();
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == id) return static_cast<int>(i);
        return -1;
    }

    UIFlyElementWidget* widget = nullptr;
    std::vector<int> frames;
    int still = -1;
};

TEST_F(UIFlyElementWidgetTest, EightFramesOverEightTenthsPlayOncePerPeriod) {
    widget->SetFrames(frames, 0.8f, 1.5f);
    EXPECT_TRUE(widget->IsAnimating());
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(widget->ElementImg()->GetNode()->LocalScale(), (Engine::Vec3{1.5f, 1.5f, 1.5f}));
    // Frames after the call (1/60 s each) and the frame they show; frame 3 holds from 0.3 s to 0.4 s.
    const std::pair<int, int> expected[] = {{5, 0}, {17, 2}, {19, 3}, {23, 3}, {25, 4}, {47, 7}, {49, 0}, {53, 0}};
    int stepped = 0;
    for (const auto& [frame, index] : expected) {
        StepFrames(frame - stepped);
        stepped = frame;
        EXPECT_EQ(Shown(), index) << "frame " << frame;
    }
}

TEST_F(UIFlyElementWidgetTest, TheOffsetShiftsThePhase) {
    widget->SetFrames(frames, 0.8f, 1.0f, 0.3f);
    StepFrames(3);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(UIFlyElementWidgetTest, APeriodOfZeroCountsAsOneHundredth) {
    widget->SetFrames(frames, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(widget->Period(), 0.01f);
    widget->SetFrames(frames, -2.0f, 1.0f);
    EXPECT_FLOAT_EQ(widget->Period(), 0.01f);
    for (int i = 0; i < 10; ++i) {
        StepFrames(1);
        EXPECT_GE(Shown(), 0);
    }
}

TEST_F(UIFlyElementWidgetTest, ASpriteAfterFramesStopsTheAnimation) {
    widget->SetFrames(frames, 0.8f, 1.0f);
    StepFrames(20);
    widget->SetSprite(still, 0.5f);
    EXPECT_FALSE(widget->IsAnimating());
    StepFrames(30);
    EXPECT_EQ(widget->ElementImg()->SpriteId(), still);
    const Engine::SpriteAsset* asset = Ctx().assets->Sprite(still);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(widget->ElementImg()->GetNode()->Get<Engine::UiRect>()->Size(), asset->size);
    EXPECT_EQ(widget->ElementImg()->GetNode()->LocalScale(), (Engine::Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(UIFlyElementWidgetTest, NoFramesShowNothingNew) {
    widget->SetSprite(still, 1.0f);
    widget->SetFrames({}, 0.5f, 1.0f);
    StepFrames(10);
    EXPECT_EQ(widget->ElementImg()->SpriteId(), still);
}

TEST_F(UIFlyElementWidgetTest, FadeImageTweensThePictureAlpha) {
    Engine::Tween fade = widget->FadeImage(0.25f, 0.2f);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_FLOAT_EQ(widget->ElementImg()->GetColor().a, 1.0f);
    RunFor(0.3);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(widget->ElementImg()->GetColor().a, 0.25f);
    widget->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(widget->ElementImg()->GetColor().a, 0.25f) << "the group fades, not the picture";
}

} // namespace
} // namespace Game::Testing
