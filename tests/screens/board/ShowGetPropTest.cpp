// The got-prop overlay: how a reward splits into icons, how the counter counts up as they land, which gifts fly
// and which are granted at once, the flight times, and the handles callers wait on.
#include "tests/screens/board/ShowGetFixture.h"

#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIFlyElementWidget.h"

#include <cmath>

namespace Game::Testing {
namespace {

class ShowGetPropTest : public ShowGetFixture {
protected:
    PropMgr& Props() { return PropMgr::Instance(); }
};

TEST_F(ShowGetPropTest, AmountsSplitIntoAtMostFiveIconsTheLastCarryingTheRemainder) {
    struct Case {
        int amount;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {0, {}},
        {-4, {}},
        {1, {1}},
        {3, {1, 1, 1}},
        {5, {1, 1, 1, 1, 1}},
        {13, {2, 2, 2, 2, 5}},
        {100, {20, 20, 20, 20, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIShowGetPropView::Shares(c.amount), c.shares) << c.amount;
}

TEST_F(ShowGetPropTest, TheCounterCountsUpFromTheAmountBeforeTheRewardWhetherOrNotTheCallerAddedIt) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "added by the caller" : "added by the screen");
        animated.clear();
        punched.clear();
        added.clear();
        Props().SetProp(PropType::Money, 40);
        if (shown) {
            ASSERT_TRUE(Props().AddProp(PropType::Money, 13, PropChangeReason::CompleteOrder, false, false));
        }

        PropFlight* flight = PropView()->Play(Gift(PropType::Money, 13, shown));
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->pending, 1);
        // Added once, at the start, however it was added.
        EXPECT_EQ(Props().GetProp(PropType::Money), 53);
        EXPECT_EQ(PropView()->FlyingIconCount(), 5);
        RunFor(2.5);

        std::vector<int> counts;
        for (const Animated& a : animated) {
            EXPECT_EQ(a.type, PropType::Money);
            counts.push_back(a.amount);
        }
        EXPECT_EQ(counts, (std::vector<int>{42, 44, 46, 48, 53}));
        EXPECT_EQ(punched.size(), 5u);
        ASSERT_FALSE(added.empty());
        EXPECT_EQ(added.back().type, PropType::Money);
        EXPECT_EQ(added.back().amount, 53);
        EXPECT_EQ(flight->pending, 0);
        EXPECT_EQ(PropView()->FlyingIconCount(), 0);
        EXPECT_EQ(Props().GetProp(PropType::Money), 53);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ShowGetPropTest, ExperienceFliesWithoutCountingTheBarWhichCatchesUpAtTheEnd) {
    Props().SetProp(PropType::Exp, 0);
    PropFlight* flight = PropView()->Play(Gift(PropType::Exp, 3, false));
    ASSERT_NE(flight, nullptr);
    RunFor(2.5);
    EXPECT_TRUE(animated.empty());
    EXPECT_TRUE(punched.empty());
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back().amount, 3);
    EXPECT_EQ(flight->pending, 0);
}

TEST_F(ShowGetPropTest, GiftsThatCannotFlyAreStillGrantedUnlessTheyAreNothing) {
    struct Case {
        const char* name;
        PropType type;
        int amount;
        bool withBar;
        int expected;
    };
    const Case cases[] = {
        {"no top bar", PropType::Diamond, 7, false, 7},
        {"no counter for the type", PropType::BuildingMaterial1, 4, true, 4},
        {"no reward at all", PropType::Diamond, 0, true, 0},
        {"a negative reward", PropType::Diamond, -5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Props().SetProp(c.type, 0);
        ShowGetPropParam param = Gift(c.type, c.amount, false);
        if (!c.withBar) param.topWidget = nullptr;
        EXPECT_EQ(PropView()->Play(param), nullptr);
        EXPECT_EQ(Props().GetProp(c.type), c.expected);
        EXPECT_EQ(PropView()->FlyingIconCount(), 0);
    }
    // A gift the caller has added already is not added again.
    Props().SetProp(PropType::Diamond, 7);
    ShowGetPropParam param = Gift(PropType::Diamond, 7, true);
    param.topWidget = nullptr;
    EXPECT_EQ(PropView()->Play(param), nullptr);
    EXPECT_EQ(Props().GetProp(PropType::Diamond), 7);
    RunFor(0.5);
    EXPECT_TRUE(animated.empty());
}

TEST_F(ShowGetPropTest, WithoutTheScreenAGiftLeftToItIsGrantedAtOnce) {
    UIMgr::Instance().Reset();
    Props().SetProp(PropType::Money, 10);
    EXPECT_EQ(PresentGetProp(Gift(PropType::Money, 25, false)), nullptr);
    EXPECT_EQ(Props().GetProp(PropType::Money), 35);
    EXPECT_EQ(PresentGetProp(Gift(PropType::Money, 25, true)), nullptr);
    EXPECT_EQ(Props().GetProp(PropType::Money), 35);
}

TEST_F(ShowGetPropTest, FlightTimesFollowTheStartHeightAgainstTheReferenceDistance) {
    struct Case {
        Engine::Vec2 p0;
        float distance;
        float reference;
        float seconds;
    };
    const Case cases[] = {
        {{0, 101}, 500, 500, 0.48f},  // above 0.2 L
        {{0, -101}, 500, 500, 0.72f}, // below -0.2 L
        {{0, 0}, 500, 500, 0.6f},     // as far as the reference
        {{0, 50}, 750, 500, 0.9f},    // farther: longer
        {{0, 0}, 250, 500, 0.3f},     // nearer: shorter
        {{0, 0}, 300, 0, 0.6f},       // a counter without reference distance: no division by zero
    };
    for (const Case& c : cases) {
        const float seconds = UIShowGetPropView::FlightSeconds(c.p0, c.distance, c.reference);
        EXPECT_TRUE(std::isfinite(seconds));
        EXPECT_NEAR(seconds, c.seconds, 1e-4f) << c.p0.y << " " << c.distance << " " << c.reference;
    }
}

TEST_F(ShowGetPropTest, IconsPopInPlaceBeforeTheyMoveAndLeaveAFractionOfASecondApart) {
    Props().SetProp(PropType::Diamond, 0);
    // From the top of the screen, well above 0.2 L: every icon flies 0.48 s after its 0.2 s pop.
    PropFlight* flight = PropView()->Play(Gift(PropType::Diamond, 2, false, {360, 1150}));
    ASSERT_NE(flight, nullptr);
    ASSERT_TRUE(PropView()->ReferenceDistanceOf(PropType::Diamond).has_value());
    StepFrames(1);
    std::vector<Engine::Node*> icons;
    Engine::Node* overlay = PropView()->GetNode();
    for (int i = 0; i < overlay->ChildCount(); ++i)
        if (Engine::Node* child = overlay->Child(i); child->IsActiveSelf() && child->Get<UIFlyElementWidget>())
            icons.push_back(child);
    ASSERT_EQ(icons.size(), 2u);
    const Engine::Vec2 start = icons[0]->Get<Engine::UiRect>()->AnchorPos();
    RunFor(0.15);
    // Still popping where it appeared.
    EXPECT_EQ(icons[0]->Get<Engine::UiRect>()->AnchorPos(), start);
    EXPECT_GT(icons[0]->LocalScale().x, 0.5f);
    RunFor(0.2);
    EXPECT_NE(icons[0]->Get<Engine::UiRect>()->AnchorPos(), start);
    // First arrival at 0.2 + 0.48 s, the second 0.08 to 0.12 s later; everything over by 0.82 s.
    RunFor(0.25);
    EXPECT_EQ(animated.size(), 0u);
    RunFor(0.1);
    EXPECT_EQ(animated.size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(animated.size(), 2u);
    EXPECT_EQ(flight->pending, 0);
}

TEST_F(ShowGetPropTest, TheClosingEventCarriesTheRealTotalAfterOtherChanges) {
    Props().SetProp(PropType::Energy, 20);
    ASSERT_NE(PropView()->Play(Gift(PropType::Energy, 5, false)), nullptr);
    RunFor(0.3);
    ASSERT_TRUE(Props().AddProp(PropType::Energy, -8, PropChangeReason::None, false, false));
    RunFor(2.0);
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back().type, PropType::Energy);
    EXPECT_EQ(added.back().amount, 17);
    // The counter was counted from the value at the start: 21 ... 25, then the event corrects it.
    ASSERT_FALSE(animated.empty());
    EXPECT_EQ(animated.back().amount, 25);
}

TEST_F(ShowGetPropTest, HandlesReadZeroOnceBackInThePoolAndAreReused) {
    Props().SetProp(PropType::Money, 0);
    PropFlight* first = PropView()->Play(Gift(PropType::Money, 2, false));
    PropFlight* second = PropView()->Play(Gift(PropType::Money, 4, false));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PropView()->ActiveFlightCount(), 2);
    EXPECT_TRUE(first->InFlight());
    RunFor(2.5);
    EXPECT_EQ(first->pending, 0);
    EXPECT_EQ(second->pending, 0);
    EXPECT_EQ(PropView()->ActiveFlightCount(), 0);
    const int made = ShowGetPropHandlePool::MadeCount();
    const int idleIcons = PropView()->IdleIconCount();
    EXPECT_EQ(idleIcons, 6);
    // The next flight takes a pooled handle and pooled icons.
    PropFlight* third = PropView()->Play(Gift(PropType::Money, 3, false));
    EXPECT_TRUE(third == first || third == second);
    EXPECT_EQ(ShowGetPropHandlePool::MadeCount(), made);
    EXPECT_EQ(PropView()->IdleIconCount(), idleIcons - 3);
    RunFor(2.5);
    EXPECT_EQ(Props().GetProp(PropType::Money), 9);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ShowGetPropTest, AFlightCutShortByTheScreenGoingAwayEndsItsHandleAndKeepsTheReward) {
    Props().SetProp(PropType::Diamond, 1);
    PropFlight* flight = PropView()->Play(Gift(PropType::Diamond, 5, false));
    ASSERT_NE(flight, nullptr);
    RunFor(0.3);
    PropView()->GetNode()->Destroy();
    StepFrames(2);
    EXPECT_EQ(flight->pending, 0);
    EXPECT_EQ(Props().GetProp(PropType::Diamond), 6);
}

TEST_F(ShowGetPropTest, TheUtilitiesFlyTheGiftAndShowItsAmountAtTheStartPoint) {
    InstallHooks();
    Props().SetProp(PropType::Money, 0);
    ShowGetPropParam param = Gift(PropType::Money, 3, false, {200, 400});
    param.topWidget = nullptr; // the bar of the screen in front
    PropFlight* flight = GameUtil::ShowGetProp(param);
    EXPECT_EQ(ChangeView()->ShowingCount(), 1);
    // No board or map screen is open: no bar to fly to, and the coins are the player's at once.
    EXPECT_EQ(flight, nullptr);
    EXPECT_EQ(Props().GetProp(PropType::Money), 3);

    // With the bar named, as the awards screen does for a reward it has granted: the caller waits on the handle.
    param.topWidget = bar;
    param.shown = true;
    ASSERT_TRUE(Props().AddProp(PropType::Money, 3, PropChangeReason::CompleteOrder, false, false));
    flight = GameUtil::ShowGetProp(param);
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->InFlight());
    EXPECT_EQ(ChangeView()->ShowingCount(), 2);
    RunFor(2.5);
    EXPECT_FALSE(flight->InFlight());
    EXPECT_EQ(Props().GetProp(PropType::Money), 6);

    // A gift of nothing flies nothing but still shows its 0.
    param.amount = 0;
    EXPECT_EQ(GameUtil::ShowGetProp(param), nullptr);
    EXPECT_EQ(ChangeView()->ShowingCount(), 1);
    EXPECT_EQ(ChangeView()->IdleNodeCount(), 1);
    EXPECT_EQ(Props().GetProp(PropType::Money), 6);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
