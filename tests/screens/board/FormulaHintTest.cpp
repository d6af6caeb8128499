// The formula hint of the board screen: which board item a picked-up or created ingredient shows the bubble over,
// the touch that toggles an item's bubble, how long a bubble stays (held by a drag, or 3 s), and the board's
// events that drive it.
#include "core/ZEventSystem.h"
#include "engine/scene/Node.h"
#include "tests/screens/board/FormulaFixture.h"

namespace Game::Testing {
namespace {

class FormulaHintTest : public FormulaFixture {};

TEST_F(FormulaHintTest, AnIngredientShowsTheBubbleOverTheItemThatNeedsItAndIsFurthestAlong) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    ASSERT_NE(Hint(), nullptr);
    MergeEntity* first = Place(GeneratorChain, 0, 1, 1);
    MergeEntity* second = Place(LifetimeChain, 0, 4, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second is a third of the way: it gets plain 0 although both need it.
    ASSERT_TRUE(Feed(4, 4, 2, 0, 5));
    EXPECT_GT(second->GetFormulaProgress(), first->GetFormulaProgress());

    struct Case {
        const char* name;
        int level;             // of the plain item picked up
        const MergeEntity* to; // null: no bubble
    };
    const Case before[] = {
        {"both need it: the one further along", 0, second},
        {"only the first needs it", 1, first},
        {"fed already: the second has its plain 2", 2, nullptr},
        {"only the second needs it", 3, second},
        {"nobody needs it", 4, nullptr},
    };
    // Once the second has its plain 0 it is no candidate for plain 0, however far along it is.
    const Case after[] = {
        {"the second is fed its plain 0", 0, first},
    };
    auto run = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        MergeEntity* picked = Place(PlainChain, c.level, 5, 0);
        ASSERT_NE(picked, nullptr);
        View()->ShowFormulaHint(picked, true);
        EXPECT_EQ(Hint()->Shown(), c.to != nullptr);
        EXPECT_EQ(BubbleShown(), c.to != nullptr);
        if (c.to) {
            EXPECT_EQ(Hint()->Target(), c.to);
        }
        View()->HideFormulaHint();
        picked->Destroy(false);
    };
    for (const Case& c : before)
        run(c);
    ASSERT_TRUE(Feed(4, 4, 0, 0, 5));
    for (const Case& c : after)
        run(c);

    // A picked-up item that nothing needs takes a shown bubble away; a created one leaves it.
    MergeEntity* wanted = Place(PlainChain, 1, 5, 0);
    MergeEntity* unwanted = Place(PlainChain, 4, 5, 1);
    View()->ShowFormulaHint(wanted, false);
    ASSERT_TRUE(Hint()->Shown());
    View()->ShowFormulaHint(unwanted, false);
    EXPECT_TRUE(Hint()->Shown());
    View()->ShowFormulaHint(unwanted, true);
    EXPECT_FALSE(Hint()->Shown());
    EXPECT_FALSE(Hint()->ShowFormulaFor(nullptr, true));
}

TEST_F(FormulaHintTest, ATouchTogglesTheBubbleAndAnUnheldBubbleGoesAfterThreeSeconds) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    MergeEntity* generator = Place(GeneratorChain, 0, 2, 2);
    MergeEntity* other = Place(LifetimeChain, 0, 4, 2);
    MergeEntity* plain = Place(PlainChain, 0, 0, 0);
    ASSERT_TRUE(generator && other && plain);
    // The plain item, created, showed the bubble over the generator that needs it.
    EXPECT_TRUE(BubbleShown());
    View()->HideFormulaHint();

    View()->ToggleFormulaHint(generator);
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(Hint()->Target(), generator);
    RunFor(2.9);
    EXPECT_TRUE(BubbleShown());
    RunFor(0.2);
    EXPECT_FALSE(BubbleShown()) << "3 s after the touch";

    // Touching the item whose bubble shows hides it; the next touch shows it again for 3 s.
    View()->ToggleFormulaHint(generator);
    View()->ToggleFormulaHint(generator);
    EXPECT_FALSE(BubbleShown());
    View()->ToggleFormulaHint(generator);
    EXPECT_TRUE(BubbleShown());
    EXPECT_NEAR(Hint()->HideAt() - Ctx().clock->GameTime(), UIGameFormulaHint::ShowSeconds, 1e-6);

    // Another item's touch moves the bubble without a new hide time: it goes when the first would have.
    RunFor(2);
    View()->ToggleFormulaHint(other);
    EXPECT_EQ(Hint()->Target(), other);
    RunFor(1.1);
    EXPECT_FALSE(BubbleShown());

    // An item without a formula, or one being held, hides it.
    View()->ToggleFormulaHint(generator);
    View()->ToggleFormulaHint(plain);
    EXPECT_FALSE(BubbleShown());
    View()->ToggleFormulaHint(generator);
    View()->ToggleFormulaHint(nullptr);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(FormulaHintTest, ABubbleShownByADragStaysUntilTheDragEndsOneShownByACreatedItemGoesAfterThreeSeconds) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    ASSERT_NE(Place(GeneratorChain, 0, 2, 2), nullptr);
    MergeEntity* ingredient = Place(PlainChain, 1, 0, 0);
    ASSERT_NE(ingredient, nullptr);
    // Created, it shows the bubble for 3 s; picked up within them, the bubble stays for the drag.
    EXPECT_TRUE(BubbleShown());
    RunFor(1);

    // The board's events, as the board sends them.
    ZEventSystem::Dispatch(ZEventType::OnStartDragEntity, Args(ingredient));
    EXPECT_TRUE(BubbleShown());
    RunFor(10);
    EXPECT_TRUE(BubbleShown()) << "held while dragging";
    ZEventSystem::Dispatch(ZEventType::OnStopDragEntity, Args(ingredient));
    EXPECT_FALSE(BubbleShown());

    ZEventSystem::Dispatch(ZEventType::OnCreateEntity, Args(ingredient));
    EXPECT_TRUE(BubbleShown());
    RunFor(3.1);
    EXPECT_FALSE(BubbleShown());

    // Closing the board screen takes a held bubble with it.
    ZEventSystem::Dispatch(ZEventType::OnStartDragEntity, Args(ingredient));
    ASSERT_TRUE(BubbleShown());
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Game));
    RunFor(0.5);
    EXPECT_FALSE(Hint() && Hint()->Shown());
}

} // namespace
} // namespace Game::Testing
