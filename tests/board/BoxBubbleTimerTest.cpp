// Boxes (opening, one at a time, speed-up), bubbles (count-down, held while the advert plays, bursting, buying
// open) and timers (count-down, vanishing and what they leave).
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/components/MergeTimerComponent.h"
#include "tests/board/ComponentFixture.h"

namespace Game::Testing {
namespace {

// These tests build components on the stack and tick them by hand, without a grid, so each step of
// time is exact and nothing else moves the clock.
class BoxBubbleTimerTest : public ComponentFixture {};

// Tests keep the result in a local declared before the box, because Init takes a pointer to it and
// the configuration has to outlive the component.
MergeProto::MergeBoxComponentConfig BoxOf(int seconds) {
    MergeProto::MergeBoxComponentConfig config;
    config.set_time(seconds);
    return config;
}

TEST_F(BoxBubbleTimerTest, ABoxOpensOverItsTimeAndIsReadyAtExactlyZero) {
    const auto cfg = BoxOf(120);
    MergeBoxComponent box;
    box.Init(&cfg, nullptr);
    EXPECT_EQ(box.State(), BoxState::Closed);
    // The pair is the time left and the whole time. With nothing to count it is 0 of 1, so that
    // dividing one by the other still works and gives 0.
    EXPECT_EQ(box.GetCountdown(), std::make_pair(0.0f, 1.0f));
    box.Tick(500);
    EXPECT_EQ(box.State(), BoxState::Closed); // a closed box does not count down

    ASSERT_TRUE(box.StartOpening());
    // A second start is refused, and the countdown checked below is still the full 120 seconds.
    EXPECT_FALSE(box.StartOpening());
    EXPECT_EQ(box.State(), BoxState::Opening);
    EXPECT_EQ(box.GetCountdown(), std::make_pair(120.0f, 120.0f));
    box.Tick(119.5f);
    EXPECT_EQ(box.State(), BoxState::Opening);
    // 119.5 and 0.5 add up to 120 without rounding, so the time left is exactly zero. The box must
    // be ready at that point and not only below it.
    box.Tick(0.5f);
    EXPECT_EQ(box.State(), BoxState::Ready);
    EXPECT_EQ(box.GetCountdown(), std::make_pair(0.0f, 1.0f));

    MergeEntityData out;
    box.Save(out);
    ASSERT_NE(out.MergeBox, nullptr);
    // The state is saved as a number, 2 for ready and 1 for opening, so reordering the enumeration
    // would change the meaning of existing saves.
    EXPECT_EQ(out.MergeBox->State, 2);
    MergeBoxComponent restored;
    restored.Init(&cfg, out.MergeBox.get());
    EXPECT_EQ(restored.State(), BoxState::Ready);
}

TEST_F(BoxBubbleTimerTest, ABoxWithoutTimeIsReadyAtItsFirstTick) {
    const auto cfg = BoxOf(0);
    MergeBoxComponent box;
    box.Init(&cfg, nullptr);
    ASSERT_TRUE(box.StartOpening());
    // Starting never skips the opening state, even with no time to wait; the change to ready is
    // made by the tick.
    EXPECT_EQ(box.State(), BoxState::Opening);
    EXPECT_EQ(box.Cd(), 0);
    box.Tick(0.016f);
    EXPECT_EQ(box.State(), BoxState::Ready);
}

TEST_F(BoxBubbleTimerTest, ARecordWithAStateOutOfRangeReadsAsClosed) {
    const auto cfg = BoxOf(60);
    MergeBoxComponentData record;
    record.Cd = 12;
    record.State = 7;
    MergeBoxComponent box;
    box.Init(&cfg, &record);
    EXPECT_EQ(box.State(), BoxState::Closed);
    record.State = 1;
    // A second Init on the same box replaces what the first one set up. The time left comes from
    // the record (12), the whole time from the configuration (60).
    box.Init(&cfg, &record);
    EXPECT_EQ(box.State(), BoxState::Opening);
    EXPECT_EQ(box.GetCountdown(), std::make_pair(12.0f, 60.0f));
}

TEST_F(BoxBubbleTimerTest, ABoxSpeedUpIsOfferedOnlyWhileOpeningWithTimeLeft) {
    struct Row {
        const char* name;
        bool open;
        float elapsed;
        int max;
        bool offered;
        int used;
        BoxState after;
    };
    // The seconds used are the time left rounded up, but no more than the offer: after half a
    // second 119.5 are left, so 120 of the 300 are used. With an offer of 100, 20 seconds remain
    // and the box goes on opening.
    const Row rows[] = {
        {"closed", false, 0, 300, false, 0, BoxState::Closed},
        {"opening, all of it", true, 0.5f, 300, true, 120, BoxState::Ready},
        {"opening, part of it", true, 0, 100, true, 100, BoxState::Opening},
        {"no seconds offered", true, 0, 0, false, 0, BoxState::Opening},
        {"ready", true, 200, 300, false, 0, BoxState::Ready},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto cfg = BoxOf(120);
        MergeBoxComponent box;
        box.Init(&cfg, nullptr);
        if (row.open) box.StartOpening();
        box.Tick(row.elapsed);
        // The start value of -1 shows that a refused speed-up also writes its result, namely 0.
        int used = -1;
        EXPECT_EQ(box.SpeedUp(row.max, used), row.offered);
        EXPECT_EQ(used, row.used);
        // No tick follows the speed-up, so a box whose time is used up has to become ready within
        // the call.
        EXPECT_EQ(box.State(), row.after);
    }
}

TEST_F(BoxBubbleTimerTest, TappingABoxStartsItSaysItIsLockedWhileOpeningAndPassesOnWhenReady) {
    const auto cfg = BoxOf(5);
    MergeBoxComponent box;
    box.Init(&cfg, nullptr);
    MergeEntity* item = LooseItem(BoxChain, 0);
    // True means the box has dealt with the tap. Once it is ready it returns false, and the tap is
    // left for the item's other behaviour.
    EXPECT_TRUE(box.OnTap(item));
    EXPECT_EQ(box.State(), BoxState::Opening);
    EXPECT_TRUE(box.OnTap(item));
    EXPECT_EQ(box.State(), BoxState::Opening);
    box.Tick(5);
    EXPECT_FALSE(box.OnTap(item));
}

TEST_F(BoxBubbleTimerTest, ABubbleCountsDownAndWaitsWhileHeld) {
    MergeBubbleComponentData record;
    record.Time = 10;
    MergeBubbleComponent bubble;
    bubble.Init(nullptr, record);
    bubble.Tick(nullptr, 4);
    EXPECT_EQ(bubble.Time(), 6);
    bubble.SetHeld(true);
    bubble.Tick(nullptr, 100);
    // Holding puts off the burst but does not stop the clock: 6 minus 100 ends at 0, not at -94.
    EXPECT_EQ(bubble.Time(), 0);
    EXPECT_TRUE(bubble.IsHeld());

    MergeEntityData out;
    bubble.Save(out);
    ASSERT_NE(out.MergeBubble, nullptr);
    EXPECT_EQ(out.MergeBubble->Time, 0);
    bubble.Dispose();
    // Dispose also drops the hold; a hold that stayed on would keep the bubble from bursting in a
    // later use.
    EXPECT_FALSE(bubble.IsHeld());
}

TEST_F(BoxBubbleTimerTest, AnAdvertIsOfferedOnlyWhenAllowedAndReady) {
    struct Row {
        const char* name;
        bool hasConfig, ad, hookSet, ready, expected;
    };
    // Each refused row fails one condition. In the row with nobody to ask the hook is an empty
    // std::function, which throws when called, so it has to be tested before it is used.
    const Row rows[] = {
        {"no configuration", false, false, true, true, false},
        {"no advert allowed", true, false, true, true, false},
        {"advert not ready", true, true, true, false, false},
        {"nobody to ask", true, true, false, false, false},
        {"offered", true, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeProto::MergeBubbleComponentConfig cfg;
        cfg.set_ad(row.ad);
        MergeGameMgr::Hooks hooks;
        AdPlacement asked = AdPlacement::None;
        if (row.hookSet)
            hooks.rewardedAdReady = [&asked, ready = row.ready](AdPlacement placement) {
                asked = placement;
                return ready;
            };
        MergeGameMgr::SetHooks(hooks);
        MergeBubbleComponent bubble;
        bubble.Init(row.hasConfig ? &cfg : nullptr, MergeBubbleComponentData{});
        EXPECT_EQ(bubble.CanOfferAdvert(), row.expected);
        // The placement is compared only for the offered row, as a refusal may come before the
        // hook is asked.
        if (row.expected) {
            EXPECT_EQ(asked, AdPlacement::blast);
        }
    }
}

TEST_F(BoxBubbleTimerTest, ATimerStartsFromItsRecordOrItsConfiguration) {
    MergeProto::MergeTimerComponentConfig cfg;
    cfg.set_time(30);
    MergeTimerComponentData record;
    record.Time = 12;
    struct Row {
        const char* name;
        const MergeProto::MergeTimerComponentConfig* config;
        const MergeTimerComponentData* record;
        float time;
        std::pair<float, float> countdown;
    };
    // A record takes precedence for the time left, but the whole time still comes from the
    // configuration: 12 of 30 for the restored timer.
    const Row rows[] = {
        {"new", &cfg, nullptr, 30, {30.0f, 30.0f}},
        {"restored", &cfg, &record, 12, {12.0f, 30.0f}},
        {"no configuration", nullptr, nullptr, 0, {0.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeTimerComponent timer;
        timer.Init(row.config, row.record);
        EXPECT_EQ(timer.Time(), row.time);
        EXPECT_EQ(timer.GetCountdown(), row.countdown);
    }
    MergeTimerComponent timer;
    timer.Init(&cfg, nullptr);
    timer.Tick(nullptr, 40); // off the board: only counts down
    // 30 minus 40 stops at 0, so a negative time is never saved.
    EXPECT_EQ(timer.Time(), 0);
    MergeEntityData out;
    timer.Save(out);
    ASSERT_NE(out.MergeTimer, nullptr);
    EXPECT_EQ(out.MergeTimer->Time, 0);
}

// --- on a board ---

class BoxBubbleTimerBoardTest : public BoardComponentFixture {};

// Needs packages A, B, C: ForEachUsableEntity with the inventories, the items' box components.
TEST_F(BoxBubbleTimerBoardTest, OnlyOneBoxOpensAtATimeInventoriesIncluded) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* first = Place(BoxChain, 0, 0, 0);
    MergeEntity* second = Place(BoxChain, 0, 2, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->BoxComp()->OnTap(first));
    ASSERT_EQ(first->BoxComp()->State(), BoxState::Opening);
    ASSERT_FALSE(grid->PutIntoInventory(first)); // an opening box stays on the board
    // The tap counts as handled although the second box stays closed, so the result does not tell
    // whether opening began; the state has to be checked.
    EXPECT_TRUE(second->BoxComp()->OnTap(second));
    EXPECT_EQ(second->BoxComp()->State(), BoxState::Closed);
}

// Needs packages A, B, C.
TEST_F(BoxBubbleTimerBoardTest, ABubbleWithoutConfigurationBurstsIntoNothing) {
    MergeGrid* grid = LoadBoard(2, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* bubbled = Place(PlainChain, 2, 0, 0, true);
    ASSERT_NE(bubbled, nullptr);
    ASSERT_TRUE(bubbled->InBubble());
    // A bubble without a configured time gets the default, so it does not start at zero and burst
    // at once.
    EXPECT_EQ(bubbled->BubbleComp()->Time(), MergeBubbleComponent::DefaultTime);
    bubbled->BubbleComp()->Expire();
    RunFor(1);
    EXPECT_EQ(At(0, 0), nullptr);
    // The board has two cells, so a count of two shows that the burst also freed the cell and left
    // no item behind.
    EXPECT_EQ(grid->CountFreeCells(), 2);
}

// Needs packages A, B, C.
TEST_F(BoxBubbleTimerBoardTest, ABubbleBurstsIntoItsPickUnlessHeldAndBuyingOpenFreesTheItem) {
    // The configuration is changed before the board is loaded and the item placed, so that the
    // bubble starts with the 60 seconds set here.
    auto* level = config->Items->mutable_list(0)->mutable_group(2);
    level->mutable_bubblecomp()->set_time(60);
    // With a single entry in the weights the pick is certain, and the test does not depend on
    // chance.
    AddWeight(level->mutable_bubblecomp()->mutable_spawnweights(), ResourceChain, 0, 100);
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* held = Place(PlainChain, 2, 0, 0, true);
    ASSERT_NE(held, nullptr);
    held->BubbleComp()->SetHeld(true);
    // 61 seconds is past the configured 60, so only the hold keeps the item in its cell. Once it
    // is released, half a second is enough for the burst.
    RunFor(61);
    ASSERT_EQ(At(0, 0), held);
    held->BubbleComp()->SetHeld(false);
    RunFor(0.5);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->Id(), ResourceChain);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(ResourceChain, 0), KnowState::Known);

    // The second bubble goes into the last cell, as the first cell is now taken by the item the
    // burst left.
    MergeEntity* bought = Place(PlainChain, 2, 2, 0, true);
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(bought->BubbleComp()->BuyOpen(bought));
    RunFor(0.5);
    // The item is looked up by its cell and not through the earlier pointer, so the test does not
    // depend on whether buying open keeps the same entity.
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_FALSE(At(2, 0)->InBubble());
    EXPECT_EQ(At(2, 0)->Level(), 2);
}

// Needs packages A, B, C: the item's timer runs only while it is neither disabled, in a bubble nor locked.
TEST_F(BoxBubbleTimerBoardTest, ATimedItemVanishesAndLeavesItsPick) {
    MergeGrid* grid = LoadBoard(2, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* timed = Place(TimerChain, 0, 0, 0);
    ASSERT_NE(timed, nullptr);
    // The two runs bracket the moment: the item is still there after 29 seconds and replaced by
    // 31, which leaves room for the length of a tick.
    RunFor(29);
    EXPECT_EQ(At(0, 0), timed);
    RunFor(2);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->Id(), PlainChain);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(PlainChain, 0), KnowState::Known);
}

} // namespace
} // namespace Game::Testing
