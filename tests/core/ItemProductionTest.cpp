#include "core/config/ItemProductionQueries.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <utility>

namespace Game {
namespace {

using F = SpawnSourceFlags;

// 1 X (two levels), 4 Y, 5 Z: plain items. 2 B: generator of X. 3 A: generator of B and Y, with an automatic
// list of Z that is switched off. 6 M: merges into generator B. 7 D: turns into Y, once disabled and once not.
// 8 G: generator listing B twice and again in its automatic list. 9 and 10: generators of each other and of Y.
// 11 T: timer dropping X. 12 W: generator dropping X when worn out. 13: X only in a bubble. 14: X only
// disabled. 15 and 16: X in an automatic list, switched on and off.
constexpr const char* kTable = R"(
List { Id: 1 Group { Name: "x0" } Group { Name: "x1" } }
List { Id: 2 Group { CreatorComp { Spawn { Weights { Weight: 10 SpawnInfo { Id: 1 Lv: 0 } } }
                                   SpawnOnDestroy { Weights { Weight: 10 SpawnInfo { Id: 1 Lv: 0 } } } } } }
List { Id: 3 Group { CreatorComp {
  Spawn { Weights { Weight: 10 SpawnInfo { Id: 2 Lv: 0 } } Weights { Weight: 0 SpawnInfo { Id: 4 Lv: 0 } } }
  AutoSpawnGroup { Weights { Weight: 10 SpawnInfo { Id: 5 Lv: 0 } } } } } }
List { Id: 4 Group { Name: "y" } }
List { Id: 5 Group { Name: "z" } }
List { Id: 6 Group { MergeDefaultComp { Spawn { Weights { Weight: 10 SpawnInfo { Id: 2 Lv: 0 } } } } } }
List { Id: 7 Group { DeformComp { DeformWeights {
  Weights { Weight: 1 SpawnInfo { Id: 4 Lv: 0 Disable: true } } Weights { Weight: 1 SpawnInfo { Id: 4 Lv: 0 } }
  Weights { Weight: 1 SpawnInfo { Id: 99 Lv: 0 } } } } } }
List { Id: 8 Group { CreatorComp { AutoSpawn: true
  Spawn { Weights { Weight: 1 SpawnInfo { Id: 2 Lv: 0 } } Weights { Weight: 1 SpawnInfo { Id: 2 Lv: 0 } } }
  AutoSpawnGroup { Weights { Weight: 1 SpawnInfo { Id: 2 Lv: 0 } } } } } }
List { Id: 9 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 10 Lv: 0 } } } } } }
List { Id: 10 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 9 Lv: 0 } } Weights { SpawnInfo { Id: 4 Lv: 0 } } } } } }
List { Id: 11 Group { MergeTimerComp { SpawnOnDestroy { Weights { SpawnInfo { Id: 1 Lv: 0 } } } } } }
List { Id: 12 Group { CreatorComp { SpawnOnDestroy { Weights { SpawnInfo { Id: 1 Lv: 0 } } } } } }
List { Id: 13 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 1 Lv: 0 HasBubble: true } } } } } }
List { Id: 14 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 1 Lv: 0 Disable: true } } } } } }
List { Id: 15 Group { CreatorComp { AutoSpawn: true AutoSpawnGroup { Weights { SpawnInfo { Id: 1 Lv: 0 } } } } } }
List { Id: 16 Group { CreatorComp { AutoSpawnGroup { Weights { SpawnInfo { Id: 1 Lv: 0 } } } } } }
)";

class ItemProductionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kTable, &items)); }

    const MergeProto::MergeEntityConfig* Config(int id, int level = 0) const {
        return ItemProductionQueries::FindItemConfig(&items, id, level);
    }
    std::vector<std::pair<int, bool>> Products(int id, int level = 0) {
        std::vector<EntityInfoData> list;
        queries.GetProducts(&items, &list, id, level);
        std::vector<std::pair<int, bool>> keys;
        for (const auto& row : list) {
            EXPECT_EQ(row.config, Config(row.entityId, row.entityLv));
            keys.emplace_back(row.entityId, row.disable);
        }
        return keys;
    }
    std::vector<int> Producers(SpawnSourceFlags sources, int id = 1, int level = 0) const {
        std::vector<EntityInfoData> list;
        ItemProductionQueries::GetProducers(&items, &list, id, level, sources);
        std::vector<int> ids;
        for (const auto& row : list) {
            EXPECT_EQ(row.config, Config(row.entityId, row.entityLv));
            EXPECT_FALSE(row.disable);
            ids.push_back(row.entityId);
        }
        return ids;
    }

    MergeProto::MergeEntityConfigGroupList items;
    ItemProductionQueries queries;
};

using Keys = std::vector<std::pair<int, bool>>;

TEST_F(ItemProductionTest, ProductsLookThroughGenerators) {
    EXPECT_EQ(Products(3), (Keys{{1, false}, {4, false}})); // X through B, then Y; Z's list is off
    EXPECT_EQ(Products(6), (Keys{{2, false}}));             // a merge output is listed as it is
    EXPECT_EQ(Products(7), (Keys{{4, true}, {4, false}}));  // disabled and not: two rows; 99 has no config
    EXPECT_EQ(Products(8), (Keys{{1, false}}));             // B followed in both passes, X listed once
    EXPECT_EQ(Products(9), (Keys{{4, false}}));             // generators of each other end
    EXPECT_TRUE(Products(1).empty());
    EXPECT_TRUE(Products(1, 5).empty());
    EXPECT_TRUE(Products(42).empty());

    // An existing list is appended to, without repeating its rows.
    std::vector<EntityInfoData> list{{4, 0, Config(4), false}};
    queries.GetProducts(&items, &list, 3, 0);
    EXPECT_EQ(list.size(), 2u);
    queries.GetProducts(&items, nullptr, 3, 0);
    queries.GetProducts(nullptr, &list, 3, 0);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(ItemProductionTest, ProducersBySource) {
    struct Case {
        SpawnSourceFlags sources;
        std::vector<int> producers;
    } cases[] = {
        {F::CreatorSpawn, {2}},
        {F::CreatorDestroy, {}}, // only together with CreatorSpawn
        {F::CreatorAutoSpawn, {}},
        {F::CreatorSpawn | F::CreatorDestroy, {2, 12}},
        {F::CreatorSpawn | F::CreatorAutoSpawn, {2, 15}},
        {F::TimerDestroy, {11}},
        {F::DefaultSpawn | F::DeformSpawn, {}},
        {F::None, {}},
        {F::All, {2, 11, 12, 15}}, // B drops X twice over, listed once; bubbles and disabled never count
    };
    for (const Case& c : cases)
        EXPECT_EQ(Producers(c.sources), c.producers) << static_cast<int>(c.sources);

    EXPECT_EQ(Producers(F::DefaultSpawn, 2), (std::vector<int>{6}));
    EXPECT_EQ(Producers(F::DeformSpawn, 4), (std::vector<int>{7}));
    ItemProductionQueries::GetProducers(&items, nullptr, 1, 0, F::All);
}

} // namespace
} // namespace Game
