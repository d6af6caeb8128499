// The prop-change overlay: the signed text and its icon in one centred row, the grow-and-fade at a counter, the
// rise at a reward's start point, and which changes the utilities show.
#include "tests/screens/board/ShowGetFixture.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"

#include <cmath>

namespace Game::Testing {
namespace {

// Plays prop-change labels over simulated time and reads back each label's text, position, scale
// and opacity. The tests call ShowAtPoint or ShowAtCounter to pick a motion directly, or Present,
// where the motion follows from the point given. Positions are sampled before the first RunFor,
// because later checks measure movement from them. A finished label goes back to the view's pool,
// which is why its pointer can still be read after the animation.
class PropChangeTest : public ShowGetFixture {
protected:
    // The screen point of a counter's change anchor. A failed conversion is reported with EXPECT,
    // since ASSERT cannot be used in a function that returns a value, and the test then goes on
    // with the point as it stands. Pass only types the fixture put in targets: operator[] would
    // add a null entry for another one.
    Engine::Vec2 ScreenOf(PropType type) {
        Engine::Vec2 point;
        EXPECT_TRUE(GameUtil::ScreenPointOf(targets[type], point));
        return point;
    }
};

TEST_F(PropChangeTest, TheTextCarriesItsSignAndTheRowStaysCentred) {
    struct Case {
        int amount;
        const char* text;
    };
    // Zero takes no sign, only amounts above it get the plus. The longest text must stay last,
    // directly after "0", because its icon is compared with that of the case before it.
    const Case cases[] = {{5, "+5"}, {-30, "-30"}, {0, "0"}, {123456, "+123456"}};
    float lastIconX = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UIShowPropChangeNode* node = ChangeView()->ShowAtPoint({360, 640}, PropType::Diamond, c.amount);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->CountTmpu()->Text(), c.text);
        const Engine::UiRect* icon = node->IconRect();
        const Engine::UiRect* text = node->TextRect();
        EXPECT_NEAR(text->Size().x, node->CountTmpu()->MeasuredWidth(), 0.01f);
        // Icon, gap, text: one row whose middle is the node's centre.
        const float left = icon->AnchorPos().x - icon->Size().x / 2;
        const float right = text->AnchorPos().x + text->Size().x / 2;
        // Both edges are measured from the node's centre, so a centred row has them at opposite
        // values: -50 and 50, for example, add up to 0.
        EXPECT_NEAR(left + right, 0, 0.01f);
        EXPECT_NEAR(text->AnchorPos().x - text->Size().x / 2 - (icon->AnchorPos().x + icon->Size().x / 2),
                    UIShowPropChangeNode::Gap, 0.01f);
        // The wider text makes the row wider, and keeping it centred pushes the icon further left
        // than it was for "0".
        if (c.amount == 123456) {
            EXPECT_LT(icon->AnchorPos().x, lastIconX);
        }
        lastIconX = icon->AnchorPos().x;
    }
}

TEST_F(PropChangeTest, AtTheCounterTheLabelGrowsInPlaceThenFades) {
    const Engine::Vec2 at = ScreenOf(PropType::Diamond);
    UIShowPropChangeNode* node = ChangeView()->ShowAtCounter(at, PropType::Diamond, -30);
    ASSERT_NE(node, nullptr);
    const Engine::Vec2 start = node->Rect()->AnchorPos();
    // Read before any frame has run: the label starts from nothing.
    EXPECT_FLOAT_EQ(node->GetNode()->LocalScale().x, 0);
    // Three samples follow one animation: at 0.75 s it is almost full size and still opaque, at
    // 0.9 s partly faded, at 1.05 s finished and back in the pool.
    RunFor(0.75);
    EXPECT_GT(node->GetNode()->LocalScale().x, 0.95f);
    EXPECT_FLOAT_EQ(node->MainCg()->Alpha(), 1);
    EXPECT_EQ(node->Rect()->AnchorPos(), start);
    RunFor(0.15);
    EXPECT_LT(node->MainCg()->Alpha(), 1);
    EXPECT_GT(node->MainCg()->Alpha(), 0);
    RunFor(0.15);
    EXPECT_EQ(ChangeView()->ShowingCount(), 0);
    EXPECT_EQ(ChangeView()->IdleNodeCount(), 1);
    EXPECT_FALSE(node->GetNode()->IsActiveSelf());
}

TEST_F(PropChangeTest, AtARewardsStartPointTheLabelAlsoRises) {
    UIShowPropChangeNode* node = ChangeView()->ShowAtPoint({300, 400}, PropType::Energy, 5);
    ASSERT_NE(node, nullptr);
    const float startY = node->Rect()->AnchorPos().y;
    RunFor(0.45);
    EXPECT_NEAR(node->Rect()->AnchorPos().y, startY + UIShowPropChangeView::Rise, 0.01f);
    // 1.15 s in total, by which time the label has ended and is idle.
    RunFor(0.7);
    EXPECT_EQ(ChangeView()->IdleNodeCount(), 1);
    // The next label takes the pooled node, shown and opaque again.
    UIShowPropChangeNode* again = ChangeView()->ShowAtPoint({300, 400}, PropType::Money, 1);
    EXPECT_EQ(again, node);
    EXPECT_TRUE(again->GetNode()->IsActiveSelf());
    EXPECT_FLOAT_EQ(again->MainCg()->Alpha(), 1);
}

TEST_F(PropChangeTest, AChangeAtTheCountersAnchorGrowsInPlaceAndAnyOtherRises) {
    // The hooks make the fixture's bar the top widget for every screen id, the same bar whose
    // money anchor supplies the first point below.
    InstallHooks();
    UIShowPropChangeNode* spent = ChangeView()->Present(ScreenOf(PropType::Money), PropType::Money, -10);
    UIShowPropChangeNode* reward = ChangeView()->Present({100, 300}, PropType::Money, 10);
    ASSERT_NE(spent, nullptr);
    ASSERT_NE(reward, nullptr);
    const float spentY = spent->Rect()->AnchorPos().y;
    const float rewardY = reward->Rect()->AnchorPos().y;
    // Half a second is enough for the whole rise, so the second label has its full offset while
    // the first has not moved.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(spent->Rect()->AnchorPos().y, spentY);
    EXPECT_NEAR(reward->Rect()->AnchorPos().y, rewardY + UIShowPropChangeView::Rise, 0.01f);
}

} // namespace
} // namespace Game::Testing
