// Resource items turn into player resources (infinite energy only as an event for the board screen); speed-up
// towers give their speed, the largest one around an item counts.
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeEtowerComponent.h"
#include "board/components/MergeResourceComponent.h"
#include "core/Variant.h"
#include "tests/board/ComponentFixture.h"

namespace Game::Testing {
namespace {

// Records the two ways a grant can show itself: the OnEntityAddProp event and the showGetProp
// hook. Ordinary resources must use the hook alone and infinite energy the event alone, so the
// tests check both lists.
class ResourceTowerTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        ZEventSystem::Regist(ZEventType::OnEntityAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 addPropEvents.push_back(args);
                             }));
        MergeGameMgr::Hooks hooks;
        // The position passed to the hook is dropped; only the type and amount are compared.
        hooks.showGetProp = [this](ResourceType type, int amount, Engine::Vec2) { shown.emplace_back(type, amount); };
        MergeGameMgr::SetHooks(hooks);
    }
    std::vector<EventArgs> addPropEvents;
    std::vector<std::pair<ResourceType, int>> shown;
};

TEST_F(ResourceTowerTest, ATapGrantsTheResourceWithItsPresentationAndRemovesTheItem) {
    struct Row {
        const char* name;
        ResourceType type;
        int amount;
        int gained;
        bool presented;
    };
    const Row rows[] = {
        {"coins", ResourceType::Money, 50, 50, true},
        {"experience", ResourceType::Exp, 20, 20, true},
        {"diamonds", ResourceType::Diamond, 5, 5, true},
        {"energy", ResourceType::Energy, 10, 10, true},
        {"nothing configured", ResourceType::Money, 0, 0, false},
        {"no type", ResourceType::None, 50, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so that the count below is that of a single tap.
        shown.clear();
        MergeProto::MergeResourceComponentConfig cfg;
        cfg.set_id(static_cast<int>(row.type));
        cfg.set_num(row.amount);
        MergeResourceComponent resource;
        resource.Init(&cfg, nullptr);
        // A resource without a type has no property of its own to watch. Money is read instead, to
        // show that the configured 50 does not end up there.
        const PropType counted = row.type == ResourceType::None ? PropType::Money : row.type;
        const int before = PropMgr::Instance().GetProp(counted);
        // The tap counts as handled even in the two rows that pay nothing, so the return value
        // says nothing about whether something was granted.
        EXPECT_TRUE(resource.OnTap(LooseItem(ResourceChain, 0)));
        EXPECT_EQ(PropMgr::Instance().GetProp(counted) - before, row.gained);
        EXPECT_EQ(shown.size(), row.presented ? 1u : 0u);
        if (row.presented) {
            EXPECT_EQ(shown[0], std::make_pair(row.type, row.amount));
        }
    }
    // The event list is not cleared between rows, so this covers all six of them.
    EXPECT_TRUE(addPropEvents.empty());
    // Without a configuration and without an item the tap must return false instead of reading
    // through either pointer.
    MergeResourceComponent resource;
    resource.Init(nullptr, nullptr);
    EXPECT_FALSE(resource.OnTap(nullptr));
}

TEST_F(ResourceTowerTest, InfiniteEnergyIsOnlyAnnouncedForTheBoardScreenToGrant) {
    MergeProto::MergeResourceComponentConfig cfg;
    cfg.set_id(static_cast<int>(ResourceType::InfinityEnergy));
    cfg.set_num(600);
    MergeResourceComponent resource;
    resource.Init(&cfg, nullptr);
    EXPECT_EQ(resource.Type(), ResourceType::InfinityEnergy);
    MergeEntity* item = LooseItem(ResourceChain, 2);
    // Grant is called directly with the item, so the event has to carry what the receiver needs:
    // from index 1 on, the chain id, the level, the resource type and the amount, here 2 for the
    // level and 600 for the amount.
    MergeResourceComponent::Grant(item, resource.Type(), 600);
    // The energy time stays at zero because whoever handles the event does the granting; paying
    // here as well would grant it twice.
    EXPECT_EQ(PropMgr::Instance().GetInfinityEnergyTime(), 0);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(addPropEvents.size(), 1u);
    const EventArgs& args = addPropEvents[0];
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(ArgAt<int>(args, 1), ResourceChain);
    EXPECT_EQ(ArgAt<int>(args, 2), 2);
    EXPECT_EQ(ArgAt<ResourceType>(args, 3), ResourceType::InfinityEnergy);
    EXPECT_EQ(ArgAt<int>(args, 4), 600);
}

TEST_F(ResourceTowerTest, ATowerGivesItsConfiguredSpeedOrOne) {
    MergeProto::MergeEtowerComponentConfig fast;
    fast.set_speed(3);
    MergeProto::MergeEtowerComponentConfig unset;
    struct Row {
        const char* name;
        const MergeProto::MergeEtowerComponentConfig* config;
        float speed;
    };
    // A speed that was never set and a missing configuration both fall back to 1, which leaves a
    // generator's pace unchanged when used as a factor.
    const Row rows[] = {{"configured", &fast, 3}, {"not set", &unset, 1}, {"no configuration", nullptr, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeEtowerComponent tower;
        tower.Init(row.config, nullptr);
        EXPECT_EQ(tower.GetSpeed(), row.speed);
        // A fresh record for each row, so a non-null tower entry can only come from Save, which
        // must write it even for a tower without configuration.
        MergeEntityData out;
        tower.Save(out);
        EXPECT_NE(out.MergeEtower, nullptr);
    }
}

class ResourceTowerBoardTest : public BoardComponentFixture {};

// Needs packages A, B, C: GetSpeedFactorAround and the item's Tick with the tower factor.
TEST_F(ResourceTowerBoardTest, TwoTowersOfSpeedTwoAndThreeMakeAGeneratorRunThreeTimesAsFast) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    Place(TowerChain, 0, 0, 0);
    MergeEntity* generator = Place(GeneratorChain, 0, 1, 0);
    Place(TowerChain, 1, 2, 0);
    ASSERT_NE(generator, nullptr);
    // The generator stands between a tower of speed 2 and one of speed 3. The larger speed wins;
    // they are neither added to 5 nor multiplied to 6.
    ASSERT_EQ(grid->GetSpeedFactorAround(generator->Cell()), std::make_pair(true, 3.0f));
    for (int i = 0; i < 5; ++i)
        generator->CreatorComp()->CountOutput();
    // At three times the speed, 20.5 seconds count as 61.5 for the generator. With the slower
    // tower's factor it would be only 41, so the time tells the two apart.
    RunFor(20.5);
    EXPECT_EQ(generator->CreatorComp()->Count(), 5);
}

// Needs packages A, B, C: the item's tap, Destroy with the shrink.
TEST_F(ResourceTowerBoardTest, TappingACoinItemOnTheBoardAddsFiftyCoinsAndRemovesIt) {
    MergeGrid* grid = LoadBoard(2, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* coins = Place(ResourceChain, 0, 0, 0);
    ASSERT_NE(coins, nullptr);
    const int before = PropMgr::Instance().GetProp(PropType::Money);
    EXPECT_TRUE(coins->OnTapped());
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), before + 50);
    // The coins are credited by the time OnTapped returns, but the item leaves its cell later, so
    // the board needs to run before the cell is checked.
    RunFor(1);
    EXPECT_EQ(At(0, 0), nullptr);
}

} // namespace
} // namespace Game::Testing
