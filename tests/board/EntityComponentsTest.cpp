// Which components an item gets from its configuration and save record, which records it saves, and what the
// pool does with them when the item goes back.
#include "board/EntityComponent.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDefaultComponent.h"
#include "board/components/MergeDeformComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "board/components/MergeEtowerComponent.h"
#include "board/components/MergeResourceComponent.h"
#include "board/components/MergeTimerComponent.h"
#include "board/components/MergeUpgradeComponent.h"
#include "tests/board/EntityFixture.h"

#include <array>
#include <string>

namespace Game::Testing {
namespace {

using Kinds = std::array<bool, ComponentKindCount>;

// A slot is true when the accessor returns a component. The entries must stand in the order of
// ComponentKind, because Only sets slots by enum value and Describe names slot i from
// ComponentRecordKeys[i]. An entry missing at the end would silently read as false, since
// std::array fills the rest with zeros.
Kinds PresentComponents(const MergeEntity& item) {
    return {item.DefaultComp() != nullptr, item.CreatorComp() != nullptr,  item.BoxComp() != nullptr,
            item.DeformComp() != nullptr,  item.ResourceComp() != nullptr, item.BoosterComp() != nullptr,
            item.BubbleComp() != nullptr,  item.DivideComp() != nullptr,   item.TowerComp() != nullptr,
            item.TimerComp() != nullptr,   item.UpgradeComp() != nullptr};
}

// Uses the same slot order as PresentComponents, so a saved record can be compared with the same
// expected set as the live item. A non-null pointer counts as saved; the record's contents are not
// looked at.
Kinds SavedRecords(const MergeEntityData& data) {
    return {data.MergeDefault != nullptr, data.MergeCreator != nullptr,  data.MergeBox != nullptr,
            data.MergeDeform != nullptr,  data.MergeResource != nullptr, data.MergeBooster != nullptr,
            data.MergeBubble != nullptr,  data.MergeDivide != nullptr,   data.MergeEtower != nullptr,
            data.MergeTimer != nullptr,   data.MergeUpgrade != nullptr};
}

// Turns the flags into text so that a failed comparison prints the kinds by name instead of a row
// of booleans. Each name is followed by a space, which does no harm because both sides of a
// comparison are built here.
std::string Describe(const Kinds& kinds) {
    std::string out;
    for (int i = 0; i < ComponentKindCount; ++i)
        if (kinds[static_cast<std::size_t>(i)])
            out += std::string(ComponentRecordKeys[static_cast<std::size_t>(i)]) + " ";
    return out.empty() ? "(none)" : out;
}

// The empty braces start every flag at false; without them the array would hold indeterminate
// values. Listing a kind twice changes nothing.
Kinds Only(std::initializer_list<ComponentKind> kinds) {
    Kinds out{};
    for (ComponentKind k : kinds)
        out[static_cast<std::size_t>(k)] = true;
    return out;
}

// Adds nothing to the fixture but gives these tests their own suite name. Items from MakeItem are
// returned in TearDown, while a record obtained from ToData is released by the test that asked for
// it.
class EntityComponentsTest : public EntityFixture {};

TEST_F(EntityComponentsTest, EachKindComesFromItsConfigurationAndIsSavedInTableOrder) {
    using K = ComponentKind;
    struct Case {
        int id;
        int level;
        Kinds expected;
    };
    // Each row gives MakeItem an id and a level with no component records, so whatever appears
    // comes from the item table. Components belong to a level, not to the whole chain: Coin has a
    // merge component at level 0 but not at level 1.
    const Case cases[] = {
        {Plain, 0, Only({K::Merge})},
        {Generator, 0, Only({K::Merge, K::Creator})},
        {Box, 0, Only({K::Box})},
        {Deform, 0, Only({K::Deform})},
        {Coin, 0, Only({K::Merge, K::Resource})},
        {Coin, 1, Only({K::Resource})},
        {Booster, 0, Only({K::Booster})},
        {Scissors, 0, Only({K::Divide})},
        {Tower, 0, Only({K::Etower})},
        {Timed, 0, Only({K::Merge, K::Timer})},
        {Card, 0, Only({K::Upgrade})},
        // The bubble configuration alone does not put an item into a bubble.
        {Bubbled, 0, Only({K::Merge})},
        // Not configured: no components at all.
        {Plain, 7, Kinds{}},
        {4242, 0, Kinds{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.id) + " lv " + std::to_string(c.level));
        MergeEntity* item = MakeItem(c.id, c.level);
        EXPECT_EQ(Describe(PresentComponents(*item)), Describe(c.expected));
        // The checks up to the release are EXPECTs, so a failed one still reaches Release. An
        // ASSERT here would return early and keep the record out of its pool.
        MergeEntityData* saved = item->ToData();
        EXPECT_EQ(Describe(SavedRecords(*saved)), Describe(c.expected));
        // Id and level must survive for the rows without a configuration too, so that saving an
        // unknown item such as 4242 does not lose what it was.
        EXPECT_EQ(saved->EntityId, c.id);
        EXPECT_EQ(saved->EntityLv, c.level);
        MergeEntityData::Release(saved);
    }
}

TEST_F(EntityComponentsTest, TheBubbleFollowsTheSaveRecordNotTheConfiguration) {
    // With a bubble record: in a bubble, with the configured rules when there are some.
    MergeEntity* configured = MakeItem(Bubbled, 0, nullptr, InBubble);
    // An ASSERT, because the next lines go through BubbleComp() and would dereference null if the
    // item were not in a bubble.
    ASSERT_TRUE(configured->InBubble());
    ASSERT_NE(configured->BubbleComp()->Config(), nullptr);
    // The 9 is the Cost in the table; the record made by InBubble sets just a time. The rules
    // therefore come from the configuration even though the record decides whether there is a
    // bubble.
    EXPECT_EQ(configured->BubbleComp()->Config()->cost(), 9);
    // A record for an item whose configuration has no bubble: still in a bubble, without rules.
    MergeEntity* plain = MakeItem(Plain, 0, nullptr, InBubble);
    ASSERT_TRUE(plain->InBubble());
    EXPECT_EQ(plain->BubbleComp()->Config(), nullptr);
    MergeEntityData* saved = plain->ToData();
    EXPECT_NE(saved->MergeBubble, nullptr);
    MergeEntityData::Release(saved);
}

TEST_F(EntityComponentsTest, ARecordOfAComponentTheConfigurationNoLongerHasIsDroppedAtTheNextSave) {
    // Level 0 of Plain is configured with a merge component alone, so neither of these two records
    // has a component to go to.
    MergeEntity* item = MakeItem(Plain, 0, nullptr, [](MergeEntityData& data) {
        data.MergeCreator = TakeRecord<MergeCreatorComponentData>();
        data.MergeCreator->Count = 3;
        data.MergeTimer = TakeRecord<MergeTimerComponentData>();
        data.MergeTimer->Time = 10;
    });
    EXPECT_EQ(item->CreatorComp(), nullptr);
    EXPECT_EQ(item->TimerComp(), nullptr);
    MergeEntityData* saved = item->ToData();
    EXPECT_EQ(saved->MergeCreator, nullptr);
    EXPECT_EQ(saved->MergeTimer, nullptr);
    // The record that was read held no MergeDefault, so finding one here shows that saving writes
    // from the live components and does not pass the old record through.
    EXPECT_NE(saved->MergeDefault, nullptr);
    MergeEntityData::Release(saved);
}

TEST_F(EntityComponentsTest, TheSavedStateComesBackAsItWasRead) {
    // Each value differs from an empty record's, so a field that is not copied shows up. No tick
    // runs before ToData, which is why LockTime must still be exactly 12.5.
    MergeEntity* item = MakeItem(Plain, 1, nullptr, [](MergeEntityData& data) {
        data.Disable = true;
        data.LockTime = 12.5f;
        data.LockMax = 30;
        data.Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
        data.SpawnTime = 1234.5;
    });
    MergeEntityData* saved = item->ToData();
    EXPECT_TRUE(saved->Disable);
    EXPECT_FLOAT_EQ(saved->LockTime, 12.5f);
    EXPECT_EQ(saved->LockMax, 30);
    EXPECT_EQ(saved->Guid, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_DOUBLE_EQ(saved->SpawnTime, 1234.5);
    MergeEntityData::Release(saved);
}

TEST_F(EntityComponentsTest, GoingBackToThePoolGivesEveryComponentBack) {
    MergeEntity* generator = MakeItem(Generator, 0, nullptr, InBubble);
    MergeEntity* timed = MakeItem(Timed, 0);
    // The counts are taken after both items exist, because making them may draw components from
    // these pools. Generator then holds a merge, a creator and a bubble component, and Timed a
    // merge and a timer component, hence +2 for the merge kind and +1 for the others.
    const int idleDefaults = ObjectPool::IdleCount<MergeDefaultComponent>();
    const int idleCreators = ObjectPool::IdleCount<MergeCreatorComponent>();
    const int idleBubbles = ObjectPool::IdleCount<MergeBubbleComponent>();
    const int idleTimers = ObjectPool::IdleCount<MergeTimerComponent>();
    ObjectPool::Release(generator);
    ObjectPool::Release(timed);
    EXPECT_EQ(ObjectPool::IdleCount<MergeDefaultComponent>(), idleDefaults + 2);
    EXPECT_EQ(ObjectPool::IdleCount<MergeCreatorComponent>(), idleCreators + 1);
    EXPECT_EQ(ObjectPool::IdleCount<MergeBubbleComponent>(), idleBubbles + 1);
    EXPECT_EQ(ObjectPool::IdleCount<MergeTimerComponent>(), idleTimers + 1);
    EXPECT_EQ(generator->CreatorComp(), nullptr);
    EXPECT_FALSE(generator->InBubble());
    EXPECT_EQ(generator->Id(), 0);
}

TEST_F(EntityComponentsTest, CreationReasonsHaveTheirRecordNames) {
    // The names are compared letter by letter, so a respelled one fails here. The last two rows
    // cast numbers outside the named reasons, one above and one below, and both must fall back to
    // "UnKnown".
    const std::pair<EntityCreateReason, std::string_view> cases[] = {
        {EntityCreateReason::UnKnown, "UnKnown"},         {EntityCreateReason::CreatorSpwan, "CreatorSpwan"},
        {EntityCreateReason::MergeExtra, "MergeExtra"},   {EntityCreateReason::Parachute, "Parachute"},
        {static_cast<EntityCreateReason>(99), "UnKnown"}, {static_cast<EntityCreateReason>(-1), "UnKnown"},
    };
    for (const auto& [reason, name] : cases)
        EXPECT_EQ(EntityCreateReasonName(reason), name) << static_cast<int>(reason);
}

// Needs package D (each kind's Init and Save): the saved numbers of every kind come back as they were read, and
// a kind without a record starts from its configuration.
TEST_F(EntityComponentsTest, ComponentRecordsRoundTripAndMissingRecordsStartFromTheConfiguration) {
    MergeEntity* generator = MakeItem(Generator, 0, nullptr, [](MergeEntityData& data) {
        data.MergeCreator = TakeRecord<MergeCreatorComponentData>();
        // Differs from the configured Count of 5, so reading 2 after the save proves that the
        // record wins over the configuration.
        data.MergeCreator->Count = 2;
        data.MergeCreator->CycleCd = 4;
        data.MergeCreator->SubCycleCd = 17;
        data.MergeCreator->SubCycleCdMax = 60;
        data.MergeCreator->PromiseCount = 1;
        data.MergeCreator->SpawnInCycle = 3;
        data.MergeCreator->SpawnInLifetime = 9;
        data.MergeCreator->BoosterCount = 2;
    });
    MergeEntityData* saved = generator->ToData();
    ASSERT_NE(saved->MergeCreator, nullptr);
    EXPECT_EQ(saved->MergeCreator->Count, 2);
    EXPECT_FLOAT_EQ(saved->MergeCreator->SubCycleCd, 17);
    EXPECT_EQ(saved->MergeCreator->SpawnInLifetime, 9);
    EXPECT_EQ(saved->MergeCreator->BoosterCount, 2);
    MergeEntityData::Release(saved);

    MergeEntity* fresh = MakeItem(Generator, 0);
    // Without a creator record the charges and the recharge time come from the table: Count 5 and
    // SubCycle 60.
    EXPECT_EQ(fresh->CreatorComp()->Count(), 5);
    EXPECT_FLOAT_EQ(fresh->CreatorComp()->SubCycleCd(), 60);

    MergeEntity* box = MakeItem(Box, 0, nullptr, [](MergeEntityData& data) {
        data.MergeBox = TakeRecord<MergeBoxComponentData>();
        data.MergeBox->Cd = 42;
        data.MergeBox->State = 1;
    });
    saved = box->ToData();
    EXPECT_FLOAT_EQ(saved->MergeBox->Cd, 42);
    EXPECT_EQ(saved->MergeBox->State, 1);
    MergeEntityData::Release(saved);

    // A configuration that gained a timer after the item was saved: the full configured time.
    EXPECT_FLOAT_EQ(MakeItem(Timed, 0)->TimerComp()->Time(), 120);
    EXPECT_EQ(MakeItem(Booster, 0)->BoosterComp()->UseTime(), 60);
    // The table gives this booster a Time of 2, yet UseTime is 0: with AddCount set, the number is
    // not reported as seconds of speed-up.
    EXPECT_EQ(MakeItem(AddBooster, 0)->BoosterComp()->UseTime(), 0);
    EXPECT_EQ(MakeItem(Scissors, 0)->DivideComp()->UseTimes(), 2);
    EXPECT_EQ(MakeItem(Card, 0)->UpgradeComp()->UseTimes(), 1);
    // The record's 20 s take precedence over the 30 s of the bubble configuration.
    EXPECT_FLOAT_EQ(MakeItem(Bubbled, 0, nullptr, InBubble)->BubbleComp()->Time(), 20);
}

} // namespace
} // namespace Game::Testing
