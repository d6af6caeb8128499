// The got-item overlay: a known item pops, rises and fades on a pooled element and then asks the cache to
// refresh; an unknown one shows nothing.
#include "tests/screens/board/ShowGetFixture.h"

#include "core/ZEventSystem.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "ui/UIFlyElementWidget.h"

namespace Game::Testing {
namespace {

// Shows items through the view itself, the utility or the event, then follows the flying elements
// over simulated time. The fixture's cacheRefreshes counts the refresh requests that finished
// items raise. Elements are pooled under the view's node, so the tests tell reuse from creation by
// comparing the number of elements with the idle count.
class ShowGetEntityTest : public ShowGetFixture {
protected:
    // The true argument includes inactive nodes, so idle elements in the pool are found as well as
    // flying ones.
    std::vector<UIFlyElementWidget*> Elements() {
        std::vector<UIFlyElementWidget*> out;
        EntityView()->GetNode()->GetInChildren(out, true);
        return out;
    }
};

TEST_F(ShowGetEntityTest, AnUnknownItemShowsNothingAndRefreshesNothing) {
    struct Case {
        int id;
        int level;
    };
    // An unknown id, a level beyond the chain, a negative level and item 0 must each be refused at
    // once.
    for (const Case c : {Case{12345, 0}, Case{PlainChain, 5}, Case{PlainChain, -1}, Case{0, 0}}) {
        EntityView()->Show(c.id, c.level, {360, 640, 0}, 1);
        EXPECT_EQ(EntityView()->ShowingCount(), 0) << c.id << "/" << c.level;
    }
    // The event without arguments asks for item 0.
    ZEventSystem::Dispatch(ZEventType::OnShowGetEntity);
    // Longer than a full animation, so a refresh that came late would still be counted.
    RunFor(1.5);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(cacheRefreshes, 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ShowGetEntityTest, TwoItemsInOneFrameRiseOnTheirOwnElementsAndEachRefreshesTheCache) {
    GameUtil::ShowGetEntity(PlainChain, 1, {200, 500, 0}, 0.5f);
    GameUtil::ShowGetEntity(PlainChain, 2, {500, 500, 0}, 1);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(EntityView()->ShowingCount(), 2);
    UIFlyElementWidget* first = Elements()[0];
    auto* rect = first->GetNode()->Get<Engine::UiRect>();
    const float startY = rect->AnchorPos().y;
    // The scale passed in is the starting size of the element, here 0.5.
    EXPECT_FLOAT_EQ(first->GetNode()->LocalScale().x, 0.5f);
    // Midway: the element has risen more than 50 of its 200 and begun to fade, but the refresh
    // waits for the end.
    RunFor(0.6);
    EXPECT_GT(rect->AnchorPos().y, startY + 50);
    EXPECT_LT(first->Group()->Alpha(), 1);
    EXPECT_EQ(cacheRefreshes, 0);
    RunFor(0.6);
    // Risen 200, shrunk to 0.8 of the start, faded out; the cache refreshed once per item.
    EXPECT_NEAR(rect->AnchorPos().y, startY + 200, 0.5f);
    EXPECT_EQ(cacheRefreshes, 2);
    // At 1.3 s in total both elements are idle and inactive, yet still exist, so the pointer to
    // the first stays usable.
    RunFor(0.1);
    EXPECT_EQ(EntityView()->ShowingCount(), 0);
    EXPECT_EQ(EntityView()->IdleElementCount(), 2);
    EXPECT_FALSE(first->GetNode()->IsActiveSelf());
}

TEST_F(ShowGetEntityTest, ARecycledElementIsReusedWithItsOpacityBack) {
    EntityView()->Show(PlainChain, 0, {360, 640, 0}, 1);
    RunFor(1.5);
    ASSERT_EQ(EntityView()->IdleElementCount(), 1);
    UIFlyElementWidget* element = Elements()[0];
    // An idle element keeps the zero opacity it ended with, so the next Show has to restore it or
    // the item would be invisible.
    EXPECT_FLOAT_EQ(element->Group()->Alpha(), 0);
    EntityView()->Show(PlainChain, 3, {360, 640, 0}, 1);
    // Still one element, counting inactive ones: the second item took the idle element and created
    // none.
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(EntityView()->IdleElementCount(), 0);
    EXPECT_TRUE(element->GetNode()->IsActiveSelf());
    EXPECT_FLOAT_EQ(element->Group()->Alpha(), 1);
}

TEST_F(ShowGetEntityTest, AClosedScreenNoLongerListens) {
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::ShowGetEntity));
    // Gives the closing time to finish before the next request is sent.
    RunFor(0.5);
    GameUtil::ShowGetEntity(PlainChain, 1, {200, 500, 0}, 1);
    EXPECT_EQ(EntityView()->ShowingCount(), 0);
}

} // namespace
} // namespace Game::Testing
