// The merge rule, what merged generators pass on, the order of extra outputs, and merges on a board (the output
// on the target's cell, extra outputs around it, a full board).
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDefaultComponent.h"
#include "core/SaveMgr.h"
#include "tests/board/ComponentFixture.h"

namespace Game::Testing {
namespace {

// Checks the merge rules of MergeDefaultComponent in two stages. The first tests call its static
// functions on loose items that stand on no board, and read the answer from the return value and
// the output parameters. The MergeBoardTest cases then load a board, place a pair, call Merge and
// inspect the cells, so LoadBoard has to come before Place. The argument order differs: FindOutput
// takes the dragged item first, while CarriedOutputs and Merge take the target first.
class MergeComponentTest : public ComponentFixture {};

TEST_F(MergeComponentTest, ExtraOutputsAreOrderedExperienceCoinsBubblesThenTheRest) {
    struct Row {
        const char* name;
        int id, level;
        bool bubble;
        int expected;
    };
    // The kind of item outranks the bubble flag: experience scores 100 with or without a bubble,
    // while a plain item rises from 0 to 80 only through it. Within ResourceChain the level picks
    // the kind, and an unknown id scores 0 instead of failing.
    const Row rows[] = {
        {"experience", ResourceChain, 1, false, 100},
        {"experience in a bubble", ResourceChain, 1, true, 100},
        {"coins", ResourceChain, 0, false, 90},
        {"diamonds", ResourceChain, 3, false, 0},
        {"plain item in a bubble", PlainChain, 0, true, 80},
        {"plain item", PlainChain, 0, false, 0},
        {"unknown item", 12345, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeProto::MergeSpawnInfoConfig entry;
        entry.set_id(row.id);
        entry.set_lv(row.level);
        entry.set_hasbubble(row.bubble);
        EXPECT_EQ(MergeDefaultComponent::ExtraPriority(entry), row.expected);
    }
}

TEST_F(MergeComponentTest, AnItemNeverMergesWithItselfNorWhileLockedNorWithNothing) {
    MergeEntity* a = LooseItem(PlainChain, 1);
    MergeEntity* b = LooseItem(PlainChain, 1);
    MergeEntity* locked = LooseItem(PlainChain, 1, 5);
    MergeProto::MergeSpawnInfoConfig entry;
    // Starts at -1 so that the 0 expected below proves that a refused FindOutput still writes the
    // level.
    int level = -1;
    EXPECT_FALSE(MergeDefaultComponent::FindOutput(a, a, entry, level));
    EXPECT_FALSE(MergeDefaultComponent::FindOutput(nullptr, b, entry, level));
    EXPECT_FALSE(MergeDefaultComponent::FindOutput(a, nullptr, entry, level));
    EXPECT_FALSE(MergeDefaultComponent::FindOutput(locked, b, entry, level));
    EXPECT_FALSE(MergeDefaultComponent::FindOutput(a, locked, entry, level));
    EXPECT_EQ(level, 0);
    // Starts as true for the same reason: CarriedOutputs has to reset the flag even when it
    // returns -1, its value for nothing to pass on.
    bool lifetime = true;
    EXPECT_EQ(MergeDefaultComponent::CarriedOutputs(nullptr, b, lifetime), -1);
    EXPECT_FALSE(lifetime);
    MergeDefaultComponent component;
    EXPECT_FALSE(component.Merge(a, b, level)); // off the board
}

TEST_F(MergeComponentTest, KnowledgeReportsNewOnlyWhenTheItemBecomesKnownNow) {
    EXPECT_TRUE(MergeDefaultComponent::RaiseKnowledge(PlainChain, 2, KnowState::Known));
    EXPECT_FALSE(MergeDefaultComponent::RaiseKnowledge(PlainChain, 2, KnowState::Known));
    // Raising level 3 to OrderKnown is a change too, but the result reports only the step to
    // Known, which is why the next call still returns true.
    EXPECT_FALSE(MergeDefaultComponent::RaiseKnowledge(PlainChain, 3, KnowState::OrderKnown));
    EXPECT_TRUE(MergeDefaultComponent::RaiseKnowledge(PlainChain, 3, KnowState::Known));
    MergeProto::MergeSpawnInfoConfig bubbled;
    bubbled.set_id(PlainChain);
    bubbled.set_lv(4);
    bubbled.set_hasbubble(true);
    // An entry in a bubble raises its item only to OrderKnown, so this overload reports nothing
    // new.
    EXPECT_FALSE(MergeDefaultComponent::RaiseKnowledge(bubbled));
    EXPECT_EQ(PlayerDataMgr::GetKnowState(PlainChain, 4), KnowState::OrderKnown);
}

// Needs package B: the items' configurations and components (ReadData).
TEST_F(MergeComponentTest, TheMergeRuleTable) {
    struct Row {
        const char* name;
        int draggedId, draggedLevel, targetId, targetLevel;
        bool merges;
        int outputLevel, lockTime;
    };
    const Row rows[] = {
        {"two equal items make the next level", PlainChain, 1, PlainChain, 1, true, 2, 0},
        {"different levels", PlainChain, 1, PlainChain, 2, false, 0, 0},
        {"the last level does not merge", PlainChain, 4, PlainChain, 4, false, 0, 0},
        {"a wildcard on a plain level 3 makes level 4 with its lock", WildcardChain, 0, PlainChain, 3, true, 4, 5},
        {"a wildcard on a generator", WildcardChain, 0, GeneratorChain, 0, false, 0, 0},
        {"a wildcard never receives", PlainChain, 0, WildcardChain, 0, false, 0, 0},
        {"items without the merge component", BoosterChain, 0, BoosterChain, 0, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeProto::MergeSpawnInfoConfig entry;
        int level = 0;
        EXPECT_EQ(MergeDefaultComponent::FindOutput(LooseItem(row.draggedId, row.draggedLevel),
                                                    LooseItem(row.targetId, row.targetLevel), entry, level),
                  row.merges);
        // Refused rows stop here, so the zeros in their last two columns are never compared.
        if (!row.merges) continue;
        // The output keeps the target's chain and goes one level above the target: a level 0
        // wildcard on a plain level 3 gives plain level 4, not a wildcard.
        EXPECT_EQ(entry.id(), row.targetId);
        EXPECT_EQ(entry.lv(), row.outputLevel);
        EXPECT_EQ(level, row.outputLevel);
        EXPECT_EQ(entry.locktime(), row.lockTime);
    }
}

// Needs package B: the items' generator components.
TEST_F(MergeComponentTest, MergedGeneratorsPassOnTheirOutputs) {
    struct Row {
        const char* name;
        int chain, targetUsed, draggedUsed;
        int expected;
        bool lifetime;
    };
    // Each result adds up what the two generators have left. With 5 outputs each, 3 used and 0
    // used leave 2 + 5 = 7; with 10 each, 4 and 3 made leave 6 + 7 = 13. The value -1 means
    // nothing is passed on, which also covers a lifetime pair whose dragged generator is unused,
    // and the flag then stays false.
    const Row rows[] = {
        {"count-based: 2 and 5 left make 7", GeneratorChain, 3, 0, 7, false},
        {"count-based: both full pass nothing", GeneratorChain, 0, 0, -1, false},
        {"lifetime: made 4 and 3 of 10 leave 13 made", LifetimeChain, 4, 3, 13, true},
        {"lifetime: the dragged one made none", LifetimeChain, 4, 0, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeEntity* target = LooseItem(row.chain, 0);
        MergeEntity* dragged = LooseItem(row.chain, 0);
        ASSERT_NE(target->CreatorComp(), nullptr);
        for (int i = 0; i < row.targetUsed; ++i)
            target->CreatorComp()->CountOutput();
        for (int i = 0; i < row.draggedUsed; ++i)
            dragged->CreatorComp()->CountOutput();
        bool lifetime = false;
        EXPECT_EQ(MergeDefaultComponent::CarriedOutputs(target, dragged, lifetime), row.expected);
        EXPECT_EQ(lifetime, row.lifetime);
    }
}

class MergeBoardTest : public BoardComponentFixture {};

// Needs packages A, B, C: SpawnAt/SpawnFrom, the items' components, the manager's board.
TEST_F(MergeBoardTest, AMergeReplacesBothWithTheNextLevelAndThrowsItsExtraOutputAround) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    MergeEntity* target = Place(PlainChain, 1, 1, 1);
    MergeEntity* dragged = Place(PlainChain, 1, 0, 0);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(dragged, nullptr);
    int level = 0;
    ASSERT_TRUE(target->DefaultComp()->Merge(target, dragged, level));
    EXPECT_EQ(level, 2);
    RunFor(1);
    ASSERT_NE(At(1, 1), nullptr);
    EXPECT_EQ(At(1, 1)->Level(), 2);
    EXPECT_EQ(grid->CountEntities(ResourceChain, 0), 1); // the coins of the extra output
    EXPECT_EQ(PlayerDataMgr::GetKnowState(PlainChain, 2), KnowState::Known);
}

// Needs packages A, B, C. On a full board the dragged item's cell is freed first: the extra output lands there.
TEST_F(MergeBoardTest, OnAFullBoardTheFirstExtraOutputTakesTheDraggedItemsCell) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* target = Place(PlainChain, 1, 0, 0);
    MergeEntity* dragged = Place(PlainChain, 1, 2, 0);
    // The pair is placed first so that it keeps both end cells; the filler then takes what is
    // left, here the middle cell.
    FillBoard();
    ASSERT_EQ(grid->CountFreeCells(), 0);
    int level = 0;
    ASSERT_TRUE(target->DefaultComp()->Merge(target, dragged, level));
    RunFor(1);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->Level(), 2);
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_EQ(At(2, 0)->Id(), ResourceChain);
}

// Needs packages A, B, C. Without UnlockBubble an extra output in a bubble never comes.
TEST_F(MergeBoardTest, ExtraOutputsInABubbleNeedTheBubbleUnlock) {
    // Changed before the board is loaded and before items are placed, so that every item of this
    // test is created under the bubble setting.
    auto* extra = config->Items->mutable_list(0)->mutable_group(1)->mutable_mergedefaultcomp()->mutable_extraspawn();
    extra->mutable_weights(0)->mutable_spawninfo()->set_hasbubble(true);
    MergeGrid* grid = LoadBoard(4, 4);
    ASSERT_NE(grid, nullptr);
    // Each round uses its own row and only columns 0 and 1, so the rest of the 4 by 4 board stays
    // free and a lack of space cannot explain a missing output. The last pair goes into columns 2
    // and 3.
    for (int round = 0; round < 4; ++round) {
        MergeEntity* target = Place(PlainChain, 1, 0, round);
        MergeEntity* dragged = Place(PlainChain, 1, 1, round);
        int level = 0;
        ASSERT_TRUE(target->DefaultComp()->Merge(target, dragged, level));
    }
    EXPECT_EQ(grid->CountEntities(ResourceChain, 0), 0);
    SaveMgr::SetBool(PlayerDataKey::UnlockBubble, true); // bubbleRate 0: the chance is 100 %
    MergeEntity* target = Place(PlainChain, 1, 2, 0);
    MergeEntity* dragged = Place(PlainChain, 1, 3, 0);
    int level = 0;
    ASSERT_TRUE(target->DefaultComp()->Merge(target, dragged, level));
    int bubbled = 0;
    // No time is run after the merge, so the bubbled output has to be in its cell when Merge
    // returns.
    grid->ForEachCell([&bubbled](MergeCell* cell) {
        if (cell->GetEntity() != nullptr && cell->GetEntity()->InBubble()) ++bubbled;
    });
    EXPECT_EQ(bubbled, 1);
}

} // namespace
} // namespace Game::Testing
