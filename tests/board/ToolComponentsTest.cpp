// Tools dragged onto items: boosters (speed-up seconds, added outputs, the global tap), scissors and upgrade
// cards (uses, stacking, what they make).
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "board/components/MergeUpgradeComponent.h"
#include "tests/board/ComponentFixture.h"

#include <algorithm>

namespace Game::Testing {
namespace {

// Works with loose items, which stand on no board, so these tests cover the components' own state
// and their refusals.
class ToolComponentsTest : public ComponentFixture {};

TEST_F(ToolComponentsTest, ABoosterStartsWithItsSecondsOnlyWhenPlain) {
    struct Row {
        const char* name;
        int time;
        bool addCount, global;
        const MergeBoosterComponentData* record;
        int useTime;
        bool plain;
    };
    MergeBoosterComponentData record;
    // Less than the 300 configured for the restored row, so the result tells which of the two
    // values won: the saved one.
    record.UseTime = 180;
    // A booster is plain when it neither adds outputs nor works globally. Only then does the
    // configured time become its seconds; the other two kinds start with 0 whatever their time
    // says.
    const Row rows[] = {
        {"plain", 300, false, false, nullptr, 300, true},
        {"adds outputs", 3, true, false, nullptr, 0, false},
        {"global", 60, false, true, nullptr, 0, false},
        {"restored", 300, false, false, &record, 180, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeProto::MergeBoosterComponentConfig cfg;
        cfg.set_time(row.time);
        cfg.set_addcount(row.addCount);
        cfg.set_globaluse(row.global);
        MergeBoosterComponent booster;
        booster.Init(&cfg, row.record);
        EXPECT_EQ(booster.UseTime(), row.useTime);
        EXPECT_EQ(booster.IsPlain(), row.plain);
        MergeEntityData out;
        booster.Save(out);
        ASSERT_NE(out.MergeBooster, nullptr);
        EXPECT_EQ(out.MergeBooster->UseTime, row.useTime);
    }
    // Without a configuration the component is inert: it is not plain, holds no seconds, and
    // refuses both a target and a tap.
    MergeBoosterComponent none;
    none.Init(nullptr, nullptr);
    EXPECT_FALSE(none.IsPlain());
    EXPECT_EQ(none.UseTime(), 0);
    EXPECT_FALSE(none.ApplyTo(LooseItem(BoosterChain, 0), LooseItem(PlainChain, 0)));
    EXPECT_FALSE(none.OnTap(LooseItem(BoosterChain, 2)));
}

TEST_F(ToolComponentsTest, ScissorsAndCardsStartWithTheirUsesAndSaveThem) {
    MergeProto::MergeDivideComponentConfig scissorsConfig;
    scissorsConfig.set_usetimes(3);
    MergeDivideComponent scissors;
    scissors.Init(&scissorsConfig, nullptr);
    EXPECT_EQ(scissors.UseTimes(), 3);
    MergeDivideComponentData scissorsRecord;
    scissorsRecord.UseTimes = 1;
    // A second Init on the same object replaces the uses: the saved 1 wins over the configured 3.
    scissors.Init(&scissorsConfig, &scissorsRecord);
    EXPECT_EQ(scissors.UseTimes(), 1);

    MergeProto::MergeUpgradeComponentConfig cardConfig;
    cardConfig.set_usetimes(2);
    MergeUpgradeComponent card;
    card.Init(&cardConfig, nullptr);
    EXPECT_EQ(card.UseTimes(), 2);
    // Both components write into one record, each filling its own part, so neither Save may
    // disturb the other's.
    MergeEntityData out;
    scissors.Save(out);
    card.Save(out);
    ASSERT_NE(out.MergeDivide, nullptr);
    ASSERT_NE(out.MergeUpgrade, nullptr);
    EXPECT_EQ(out.MergeDivide->UseTimes, 1);
    EXPECT_EQ(out.MergeUpgrade->UseTimes, 2);

    // Off the board nothing happens.
    EXPECT_FALSE(MergeDivideComponent::CanSplit(LooseItem(ScissorsChain, 0), LooseItem(PlainChain, 2)));
    EXPECT_FALSE(MergeUpgradeComponent::CanUpgrade(LooseItem(CardItem, 0), LooseItem(CardChain, 0)));
    EXPECT_FALSE(card.Upgrade(LooseItem(CardItem, 0), LooseItem(CardChain, 0)));
}

// Needs package B: the items' booster, divide and upgrade components (ReadData).
TEST_F(ToolComponentsTest, ToolsOfTheSameKindAndLevelStackTheirSecondsOrUses) {
    struct Row {
        const char* name;
        int id, level;
        bool stacks;
    };
    const Row rows[] = {
        {"plain boosters", BoosterChain, 0, true},       {"boosters that add outputs", BoosterChain, 1, false},
        {"global boosters", BoosterChain, 2, false},     {"scissors with uses", ScissorsChain, 0, true},
        {"unlimited scissors", ScissorsChain, 1, false}, {"cards with uses", CardItem, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both items share id and level, so a refusal comes from the kind of tool and not from a
        // mismatch.
        MergeEntity* dragged = LooseItem(row.id, row.level);
        MergeEntity* target = LooseItem(row.id, row.level);
        // Stays false if an item lacks its component, which makes the rows that expect stacking
        // fail instead of passing unnoticed.
        bool stacks = false;
        if (dragged->BoosterComp() != nullptr) stacks = MergeBoosterComponent::CanStack(dragged, target);
        if (dragged->DivideComp() != nullptr) stacks = MergeDivideComponent::CanStack(dragged, target);
        if (dragged->UpgradeComp() != nullptr) stacks = MergeUpgradeComponent::CanStack(dragged, target);
        EXPECT_EQ(stacks, row.stacks);
        // The same item as both arguments is refused; otherwise a tool could be merged into
        // itself.
        EXPECT_FALSE(MergeBoosterComponent::CanStack(target, target));
    }
    MergeEntity* a = LooseItem(BoosterChain, 0);
    MergeEntity* b = LooseItem(BoosterChain, 0);
    ASSERT_NE(b->BoosterComp(), nullptr);
    // Differs from a fresh booster's 300, so the sum shows where the seconds went: 300 + 120 =
    // 420, all on the target.
    b->BoosterComp()->SetUseTime(120);
    ASSERT_TRUE(MergeBoosterComponent::Stack(a, b));
    // The pointer has to leave the fixture's list because the item is no longer the test's to
    // handle.
    loose.erase(std::find(loose.begin(), loose.end(), a)); // given back by the stack
    EXPECT_EQ(b->BoosterComp()->UseTime(), 420);
}

class ToolBoardTest : public BoardComponentFixture {};

// Needs packages A, B, C: the items' SpeedUp, ReturnToCell, Destroy, the manager's board.
TEST_F(ToolBoardTest, APlainBoosterOpensABoxReturnsWithTheRestThenShortensARestAndVanishes) {
    // A single row of three cells; Place takes the chain, the level and then the cell's column and
    // row.
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* booster = Place(BoosterChain, 0, 0, 0);
    MergeEntity* box = Place(BoxChain, 0, 1, 0);
    ASSERT_NE(booster, nullptr);
    ASSERT_NE(box, nullptr);
    box->BoxComp()->StartOpening();
    // The booster brings 300 seconds and keeps 180, so opening the box costs it 120. A plain
    // booster pays just what the target needs and stays in its cell with the rest.
    ASSERT_TRUE(booster->BoosterComp()->ApplyTo(booster, box));
    EXPECT_EQ(box->BoxComp()->State(), BoxState::Ready);
    EXPECT_EQ(booster->BoosterComp()->UseTime(), 180);
    EXPECT_EQ(At(0, 0), booster);

    // The shared configuration is edited before the generator is placed, so the new item starts
    // out with these numbers. With a limit of 1, the first counted output begins the rest of 500.
    auto* level = config->Items->mutable_list(2)->mutable_group(0); // LifetimeChain 0: a long rest after 1 output
    level->mutable_creatorcomp()->set_cyclelimit(1);
    level->mutable_creatorcomp()->set_cycle(500);
    MergeEntity* generator = Place(LifetimeChain, 0, 2, 0);
    ASSERT_NE(generator, nullptr);
    generator->CreatorComp()->CountOutput();
    ASSERT_EQ(generator->CreatorComp()->CycleCd(), 500);
    ASSERT_TRUE(booster->BoosterComp()->ApplyTo(booster, generator));
    // The remaining 180 seconds are all spent: 500 - 180 = 320. With nothing left the booster is
    // removed, so the cell is checked below rather than the old pointer.
    EXPECT_EQ(generator->CreatorComp()->CycleCd(), 320);
    EXPECT_EQ(At(0, 0), nullptr);
}

// Needs packages A, B, C.
TEST_F(ToolBoardTest, AnAddingBoosterIsRefusedByAGeneratorWithoutAddTimes) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* booster = Place(BoosterChain, 1, 0, 0);
    MergeEntity* plainGenerator = Place(LifetimeChain, 0, 1, 0); // no "AddTimes" tag
    ASSERT_NE(booster, nullptr);
    ASSERT_NE(plainGenerator, nullptr);
    bool combine = false;
    // The question and the actual drop are checked separately, since both have to refuse.
    EXPECT_FALSE(plainGenerator->CanAccept(booster, combine));
    EXPECT_FALSE(plainGenerator->AcceptDrop(booster));
    MergeEntity* generator = Place(GeneratorChain, 0, 2, 0);
    // The same booster is used again, which works because the refusal above did not consume it.
    // Acceptance does, and its cell is empty at the end.
    ASSERT_TRUE(generator->AcceptDrop(booster));
    EXPECT_EQ(generator->CreatorComp()->Count(), 8);
    EXPECT_EQ(generator->CreatorComp()->BoosterCount(), 3);
    EXPECT_EQ(At(0, 0), nullptr);
}

// Needs packages A, B, C.
TEST_F(ToolBoardTest, AGlobalBoosterOnABoardWithoutCountdownsIsUsedUpAndAnswersFalse) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    MergeEntity* booster = Place(BoosterChain, 2, 1, 1);
    Place(PlainChain, 0, 0, 0);
    Place(PlainChain, 0, 2, 2);
    ASSERT_NE(booster, nullptr);
    // The answer is false although the booster is spent, so a caller cannot take false to mean
    // that the item is still there.
    EXPECT_FALSE(booster->BoosterComp()->OnTap(booster));
    RunFor(1);
    EXPECT_EQ(At(1, 1), nullptr);
    // The two plain items have no countdown to shorten and must come through untouched.
    EXPECT_EQ(grid->CountEntities(PlainChain, 0), 2);
}

// Needs packages A, B, C.
TEST_F(ToolBoardTest, OneUseScissorsSplitALevelThreeIntoTwoLevelTwosAndVanish) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, 0, 0, 0);
    MergeEntity* target = Place(PlainChain, 3, 1, 0);
    ASSERT_NE(scissors, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(MergeDivideComponent::CanSplit(scissors, target));
    // One half takes the target's cell and the other needs a cell of its own; column 2 is free
    // here. The single use is then gone, and the scissors with it.
    scissors->DivideComp()->Split(scissors, target);
    RunFor(1);
    ASSERT_NE(At(1, 0), nullptr);
    EXPECT_EQ(At(1, 0)->Level(), 2);
    EXPECT_EQ(grid->CountEntities(PlainChain, 2), 2);
    EXPECT_EQ(grid->CountEntities(ScissorsChain, 0), 0);
}

// Needs packages A, B, C.
TEST_F(ToolBoardTest, UnlimitedScissorsOnAFullBoardGoToTheRewardCache) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, 1, 0, 0);
    MergeEntity* target = Place(PlainChain, 3, 1, 0);
    // Fills the third cell, so the split finds no free place for its second half.
    Place(PlainChain, 4, 2, 0);
    ASSERT_NE(scissors, nullptr);
    scissors->DivideComp()->Split(scissors, target);
    // Still full: the two halves and the level 4 item hold the three cells, one half standing
    // where the scissors were. Unlimited scissors are not used up, so they move to the cache to
    // make room.
    EXPECT_EQ(grid->CountFreeCells(), 0);
    ASSERT_EQ(grid->Cache().size(), 1u);
    // The very same entity is cached, not a new one made in its image.
    EXPECT_EQ(grid->Cache()[0], scissors);
}

// Needs packages A, B, C.
TEST_F(ToolBoardTest, ACardRaisesAnItemAndIsRefusedOnTheLastLevel) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* card = Place(CardItem, 0, 0, 0);
    MergeEntity* low = Place(CardChain, 0, 1, 0);
    // Level 2 is the last of this chain, so there is nothing to raise it to.
    MergeEntity* top = Place(CardChain, 2, 2, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(MergeUpgradeComponent::CanUpgrade(card, top));
    ASSERT_TRUE(MergeUpgradeComponent::CanUpgrade(card, low));
    ASSERT_TRUE(card->UpgradeComp()->Upgrade(card, low));
    RunFor(1);
    // The cell is read again instead of using low, so the check holds whether the item was changed
    // or replaced.
    ASSERT_NE(At(1, 0), nullptr);
    EXPECT_EQ(At(1, 0)->Level(), 1);
    // One use is left after this upgrade, which is why the card stays in its cell.
    EXPECT_EQ(card->UpgradeComp()->UseTimes(), 1);
    EXPECT_EQ(At(0, 0), card);
}

} // namespace
} // namespace Game::Testing
