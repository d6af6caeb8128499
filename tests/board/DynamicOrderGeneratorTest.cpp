// The dynamic order generator: the quota bands and coin tables, which kinds are open, the weighted pick of the
// demanded series over a small item table, the level and the coins of an order, its record and its trace.
#include "GameMgrFixture.h"

#include "board/orders/DynamicOrderGenerator.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Clock.h"

#include <fmt/format.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Game {
namespace {

using Type = DynamicOrderType;
using Gen = DynamicOrderGenerator;

// Generators 5001 to 5006 (tag "OriginCreator") and the series they lead to (tag "Order" unless said):
//   5001 (4 levels) -> 6001: difficulties 10, 24, 48, 96
//   5002 (2 levels) -> 6002: difficulties 10, 20, 30 and a generator level (200) that is never demanded;
//                      6003 (difficulty 50) only inside a bubble
//   5003 -> 6004 (no tag), whose merge yields 6005 (difficulty 50)
//   5004 -> 6001, 5005 -> 6002, 5006 -> 6006 (difficulty 50)
//   5007 -> 6004 only: no demandable series
constexpr const char* ItemTable = R"(
  Tags: "Order" Tags: "OriginCreator"
  List { Id: 5001 Tags: 1
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6001 } Weight: 1 } } } }
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6001 } Weight: 1 } } } }
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6001 } Weight: 1 } } } }
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6001 } Weight: 1 } } } } }
  List { Id: 5002 Tags: 1
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6002 } Weight: 1 }
                                       Weights { SpawnInfo { Id: 6003 HasBubble: true } Weight: 1 } } } }
         Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6002 } Weight: 1 } } } } }
  List { Id: 5003 Tags: 1 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6004 } Weight: 1 } } } } }
  List { Id: 5004 Tags: 1 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6001 } Weight: 1 } } } } }
  List { Id: 5005 Tags: 1 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6002 } Weight: 1 } } } } }
  List { Id: 5006 Tags: 1 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6006 } Weight: 1 } } } } }
  List { Id: 5007 Tags: 1 Group { CreatorComp { Spawn { Weights { SpawnInfo { Id: 6004 Lv: 1 } Weight: 1 } } } } }
  List { Id: 6001 Tags: 0
         Group { MergeDefaultComp {} EntityDifficulty: 10 }
         Group { MergeDefaultComp {} EntityDifficulty: 24 }
         Group { MergeDefaultComp {} EntityDifficulty: 48 }
         Group { MergeDefaultComp {} EntityDifficulty: 96 } }
  List { Id: 6002 Tags: 0
         Group { MergeDefaultComp {} EntityDifficulty: 10 }
         Group { MergeDefaultComp {} EntityDifficulty: 20 }
         Group { MergeDefaultComp {} EntityDifficulty: 30 }
         Group { CreatorComp {} EntityDifficulty: 200 } }
  List { Id: 6003 Tags: 0 Group { MergeDefaultComp {} EntityDifficulty: 50 } }
  List { Id: 6004
         Group { MergeDefaultComp { Spawn { Weights { SpawnInfo { Id: 6005 } Weight: 1 } } } }
         Group { MergeDefaultComp {} } }
  List { Id: 6005 Tags: 0 Group { MergeDefaultComp {} EntityDifficulty: 50 } }
  List { Id: 6006 Tags: 0 Group { MergeDefaultComp {} EntityDifficulty: 50 } }
)";

// MaterialOrderAndItsRecord compares the formatted form of this instant with a literal string, so
// a change here needs the same change there.
constexpr std::int64_t StartMillis = 1799145015000; // 2027-01-05 10:30:15 UTC

// Each test runs on a real board with the small item table above in place of the configured one.
// The generator's trace, its hook and the config are static or singleton state that would outlive
// a test, so SetUp and TearDown both reset them.
class DynamicOrderTest : public Testing::GameMgrFixture {
protected:
    DynamicOrderTest() {
        // Assigned in the constructor because gtest builds the fixture before it calls SetUp, so
        // the callback is already in place when the base SetUp runs.
        beforeFirstFrame = [](Engine::Context& ctx) { Engine::RegisterEngineComponents(*ctx.components); };
    }

    void SetUp() override {
        GameMgrFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        fake->Set(StartMillis);
        // The context takes ownership of the fake clock. The anchor is reset after the swap, not
        // before it, so that game time is taken afresh from the fake clock.
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();

        ConfigMgr& config = ConfigMgr::Instance();
        // Copied before anything that can fail below. gtest still calls TearDown after a failed
        // ASSERT in SetUp, and TearDown writes this copy back whatever happened.
        savedItems = config.Items;
        MergeProto::MergeEntityConfigGroupList items;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(ItemTable, &items));
        config.Items = items;
        // The item index is derived from Items, so each replacement of the table is followed by an
        // invalidation, here and in TearDown.
        config.InvalidateItemIndex();

        // The tests place items at x from 0 to 5 and y from 0 to 1, so the board must not get
        // smaller than this.
        WriteBoard("main", 6, 2);
        Mgr().SwitchBoard("main");
        ASSERT_EQ(Mgr().BoardName(), "main");
        // Level 10 lies in the first quota band and has a coin base of 4, the factor behind the
        // money expected in tests that do not call SetLevel themselves.
        SetLevel(10);
        Gen::SetBuildingUnlockedHook({});
        Gen::AttachTrace(nullptr);
    }

    void TearDown() override {
        // The trace test bodies attach the address of a local string, which is gone by the time
        // TearDown runs. Detaching comes first so that nothing in the rest of the tear-down can
        // write through that pointer.
        Gen::AttachTrace(nullptr);
        Gen::SetBuildingUnlockedHook({});
        GameClock::ResetAnchor();
        GameMgrFixture::TearDown();
        // The original table returns after the base tear-down, so whatever that still looks up
        // finds the items the test ran with.
        ConfigMgr::Instance().Items = savedItems;
        ConfigMgr::Instance().InvalidateItemIndex();
        PlayerDataMgr::ResetCaches();
    }

    static void SetLevel(int level) { SaveMgr::SetInt(PlayerDataKey::CurLevel, level); }

    // An item on the cell (x, y) spawned at `spawnTime`.
    MergeEntity* Place(int id, int level, int x, int y, double spawnTime = 0) {
        // Levels count from 0 here and in the order's demands: 6001 at level 2 is the third group
        // of the table, difficulty 48. Records and trace lines count from 1 and write the same
        // item as 6001-3.
        MergeEntityData data;
        data.EntityId = id;
        data.EntityLv = level;
        data.SpawnTime = spawnTime;
        MergeEntity* item = Mgr().Grid()->RestoreEntity(data, Mgr().Grid()->GetCell(x, y));
        EXPECT_NE(item, nullptr) << id << "-" << level;
        return item;
    }
    // An item in the reward cache.
    MergeEntity* Cache(int id, int level, double spawnTime) {
        MergeEntityData data;
        data.EntityId = id;
        data.EntityLv = level;
        data.SpawnTime = spawnTime;
        // A null cell restores the item without a place on the board, so it has to be added to the
        // cache by hand. A failed restore is handed back as null and adds nothing.
        MergeEntity* item = Mgr().Grid()->RestoreEntity(data, nullptr);
        if (item) Mgr().Grid()->MutableCache().push_back(item);
        return item;
    }

    // A dynamic order on screen, with its configuration in the board's dynamic list.
    static void ShowDynamic(int id, Type type, const std::vector<std::pair<int, int>>& demands = {}) {
        // A dynamic order lives in two lists joined by its id: the configuration carries the
        // demands, and the order record carries the kind. Both are written, since the demands of a
        // shown order cannot be found from the record alone.
        MergeProto::MergeOrderConfig config;
        config.set_id(id);
        for (auto [series, level] : demands) {
            auto* demand = config.add_demands();
            demand->set_id(series);
            demand->set_lv(level);
            demand->set_count(1);
        }
        PlayerDataMgr::GetDynamicOrders("main").push_back(config);
        MergeOrderData record;
        record.ID = id;
        record.DynamicOrderType = static_cast<int>(type);
        PlayerDataMgr::GetOrders("main").push_back(record);
    }
    // Fixed orders on screen (ids without a configuration).
    static void ShowFixed(int count) {
        // The kind is left at its default and no configuration is added, so such an order shows up
        // in the trace as type None with no demands.
        for (int i = 0; i < count; ++i) {
            MergeOrderData record;
            record.ID = 800000 + i;
            PlayerDataMgr::GetOrders("main").push_back(record);
        }
    }
    // This id among the past orders is the condition that opens MaterialNormal; OpenKinds tests it
    // with and without.
    static void CompleteMaterialUnlock() { PlayerDataMgr::GetPastOrders("main").push_back(90040); }

    // One order with the number of demands fixed by the random draw (1 or 2).
    std::optional<MergeProto::MergeOrderConfig> Generate(Type type, int difficulty, int demands = 1) {
        // Calls GenerateOrder directly, so neither the quota nor the check for open kinds applies:
        // the record test gets a material order without completing the unlock. The first draw sets
        // the number of demands, 0.0 giving one and 0.99 giving two.
        Engine::ScriptedRandom random;
        random.Push(demands == 1 ? 0.0 : 0.99);
        return Gen::GenerateOrder(type, difficulty, &random);
    }

    // The result points into the generator's own list of the latest generation, so fetch it again
    // after another Generate. Null means that the series was not a candidate.
    static const Gen::SeriesInfo* Candidate(int series) {
        for (const auto& c : Gen::LastCandidates())
            if (c.series == series) return &c;
        return nullptr;
    }
    // Keeps the generator's order, which matters because the earlier of two equally heavy
    // candidates wins the pick.
    static std::vector<int> CandidateSeries() {
        std::vector<int> list;
        for (const auto& c : Gen::LastCandidates())
            list.push_back(c.series);
        return list;
    }
    static std::vector<std::pair<int, int>> Demands(const MergeProto::MergeOrderConfig& order) {
        std::vector<std::pair<int, int>> list;
        for (const auto& d : order.demands())
            list.emplace_back(d.id(), d.lv());
        return list;
    }

    // Optional because the config's own table is: a config that had no items before the test goes
    // back to having none.
    std::optional<MergeProto::MergeEntityConfigGroupList> savedItems;
};

// --- tables ---

TEST(DynamicOrderTables, QuotaBandsByLevel) {
    struct Case {
        int level;
        // counts of CoinSimple, CoinNormal, CoinHard, CoinSuperHard, MaterialNormal; -1 for no band
        std::array<int, 5> counts;
        // Compared just where the count is above 0, so the zeros beside empty quotas are fillers
        // and not expectations.
        std::array<int, 5> difficulties;
    };
    // The levels sit on both sides of the edges 19/20, 34/35 and 49/50. Levels 0 and 50 fall
    // outside the bands and must give null, not the nearest band.
    const std::vector<Case> cases = {
        {0, {-1}, {}},
        {1, {3, 1, 0, 0, 1}, {50, 150, 0, 0, 100}},
        {19, {3, 1, 0, 0, 1}, {50, 150, 0, 0, 100}},
        {20, {2, 2, 0, 0, 1}, {80, 200, 0, 0, 160}},
        {27, {2, 1, 1, 0, 1}, {80, 200, 400, 0, 160}},
        {34, {1, 2, 1, 0, 1}, {100, 400, 800, 0, 200}},
        {35, {1, 2, 1, 1, 1}, {100, 400, 800, 1250, 250}},
        {49, {1, 2, 1, 1, 1}, {125, 500, 1000, 1500, 250}},
        {50, {-1}, {}},
    };
    // The position in the quotas array is part of the contract: FillDynamicOrders produces its
    // kinds in this same order.
    const std::array<Type, 5> columns = {Type::CoinSimple, Type::CoinNormal, Type::CoinHard, Type::CoinSuperHard,
                                         Type::MaterialNormal};
    for (const Case& c : cases) {
        const Gen::LevelBand* band = Gen::FindBand(c.level);
        // The initializer {-1} sets the first element and leaves the others 0, so the marker for a
        // missing band is looked for in the first column.
        if (c.counts[0] < 0) {
            EXPECT_EQ(band, nullptr) << c.level;
            continue;
        }
        ASSERT_NE(band, nullptr) << c.level;
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(band->quotas[i].type, columns[i]) << c.level;
            EXPECT_EQ(band->quotas[i].count, c.counts[i]) << c.level << " column " << i;
            if (c.counts[i] > 0) {
                EXPECT_EQ(band->quotas[i].difficulty, c.difficulties[i]) << c.level << " " << i;
            }
        }
    }
    // The cases probe single levels, so a band added or lost between them could go unnoticed
    // without this count.
    EXPECT_EQ(Gen::Bands().size(), 7u);
}

TEST(DynamicOrderTables, CoinBaseCoefficientAndRounding) {
    // The pairs sit on the steps of the base. Levels 0 and 60 are outside the range and give 0,
    // which makes the whole reward 0 as well.
    const std::vector<std::pair<int, int>> bases = {{0, 0},  {1, 4},   {19, 4},  {20, 5},  {24, 5},  {25, 6}, {30, 7},
                                                    {34, 7}, {35, 10}, {44, 10}, {45, 15}, {59, 15}, {60, 0}};
    for (auto [level, base] : bases)
        EXPECT_EQ(Gen::CoinBase(level), base) << level;
    EXPECT_FLOAT_EQ(Gen::CoinCoefficient(Type::CoinSimple), 0.6f);
    EXPECT_FLOAT_EQ(Gen::CoinCoefficient(Type::CoinNormal), 0.75f);
    EXPECT_FLOAT_EQ(Gen::CoinCoefficient(Type::CoinHard), 0.8f);
    EXPECT_FLOAT_EQ(Gen::CoinCoefficient(Type::CoinSuperHard), 0.95f);
    EXPECT_FLOAT_EQ(Gen::CoinCoefficient(Type::MaterialNormal), 0.0f);

    struct Case {
        int level;
        Type type;
        float difficulty;
        int coins;
    };
    // The reward is base x coefficient x difficulty, rounded down to a whole number; above 100 it
    // then drops to a multiple of 50. Level 27, CoinHard, 99: 6 x 0.8 x 99 = 475.2, then 475, then
    // 450. An exact multiple is sensitive to float error: 10 x 0.95 x 100 must reach 950, since
    // 949 would fall a whole step to 900.
    const std::vector<Case> cases = {
        {10, Type::CoinSimple, 48, 100},     // 115 falls to 100
        {10, Type::CoinSimple, 40, 96},      // 100 or less stays
        {10, Type::CoinSimple, 42, 100},     // 100.8 floors to 100
        {10, Type::CoinSimple, 75, 150},     // 180
        {10, Type::CoinSimple, 125, 300},    // 300
        {35, Type::CoinSuperHard, 101, 950}, // 959.5
        {35, Type::CoinSuperHard, 100, 950}, // 950 is a multiple of 50
        {27, Type::CoinHard, 99, 450},       // 475.2 -> 475 -> 450
        {60, Type::CoinSimple, 500, 0},      {10, Type::MaterialNormal, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gen::CoinReward(c.level, c.type, c.difficulty), c.coins) << c.level << " " << c.difficulty;
}

// --- open kinds and the fill ---

TEST_F(DynamicOrderTest, OpenKinds) {
    struct Case {
        int fixedOrders;
        bool buildingUnlocked;
        bool materialOrderDone;
        bool coinOpen;
        bool materialOpen;
    };
    // Coin kinds need at most two fixed orders and an unlocked building group. The material kind
    // depends on the completed order alone, so the last row opens it with five fixed orders and a
    // locked building.
    const std::vector<Case> cases = {
        {0, true, false, true, false},   {2, true, true, true, true},   {3, true, true, false, true},
        {1, false, false, false, false}, {5, false, true, false, true},
    };
    for (const Case& c : cases) {
        PlayerDataMgr::GetOrders("main").clear();
        PlayerDataMgr::GetPastOrders("main").clear();
        // With the dynamic order added below, the second row has three orders on screen, yet its
        // coin kinds must stay open: the limit of two counts fixed orders.
        ShowFixed(c.fixedOrders);
        ShowDynamic(910001, Type::CoinSimple); // dynamic orders do not count
        if (c.materialOrderDone) CompleteMaterialUnlock();
        int askedGroup = 0;
        // Captures the loop's locals by reference. The hook is replaced on the next pass and
        // cleared after the loop, so it is not called once they are gone.
        Gen::SetBuildingUnlockedHook([&](int group) {
            askedGroup = group;
            return c.buildingUnlocked;
        });
        for (Type type : {Type::CoinSimple, Type::CoinNormal, Type::CoinHard, Type::CoinSuperHard})
            EXPECT_EQ(Gen::IsOrderTypeOpen(type), c.coinOpen) << c.fixedOrders << " " << static_cast<int>(type);
        EXPECT_EQ(Gen::IsOrderTypeOpen(Type::MaterialNormal), c.materialOpen) << c.fixedOrders;
        // None and a raw value outside the five kinds must be closed, not fall through to the
        // answer of some other kind.
        EXPECT_FALSE(Gen::IsOrderTypeOpen(Type::None));
        EXPECT_FALSE(Gen::IsOrderTypeOpen(static_cast<Type>(6)));
        // With more than two fixed orders the coin kinds are closed whatever the building says, so
        // the test does not require the hook to be asked then.
        if (c.fixedOrders <= 2) {
            EXPECT_EQ(askedGroup, 108);
        }
    }
    // Unset hook: the building group counts as unlocked.
    Gen::SetBuildingUnlockedHook({});
    // Removes the fixed orders of the last row, which would keep the coin kinds closed and hide
    // the effect of the unset hook.
    PlayerDataMgr::GetOrders("main").clear();
    EXPECT_TRUE(Gen::IsOrderTypeOpen(Type::CoinSimple));
    // A hook that throws keeps the coin orders closed and is logged.
    Gen::SetBuildingUnlockedHook([](int) -> bool { throw std::runtime_error("map not ready"); });
    // Captures from before the call, because the exception is swallowed inside IsOrderTypeOpen and
    // the log is the one place where it shows.
    Engine::LogCapture logs;
    EXPECT_FALSE(Gen::IsOrderTypeOpen(Type::CoinSimple));
    EXPECT_TRUE(logs.Contains("map not ready", Engine::LogLevel::Error));
}

TEST_F(DynamicOrderTest, FillGeneratesWhatTheBandStillNeeds) {
    struct Case {
        const char* name;
        int level;
        int fixedOrders;
        bool materialOrderDone;
        std::vector<Type> shown;    // dynamic orders on screen
        std::vector<Type> expected; // kinds generated, in order
    };
    // What is made is the band's quota less the shown orders of the same kind, for open kinds.
    // Level 27 wants 2 CoinSimple, 1 CoinNormal, 1 CoinHard and 1 MaterialNormal; the CoinNormal
    // is already shown and the material kind is closed, which leaves two CoinSimple and one
    // CoinHard.
    const std::vector<Case> cases = {
        {"level 12, the coin orders shown",
         12,
         0,
         true,
         {Type::CoinSimple, Type::CoinSimple, Type::CoinSimple, Type::CoinNormal},
         {Type::MaterialNormal}},
        {"three fixed orders", 12, 3, false, {}, {}},
        {"three fixed orders, material open", 12, 3, true, {}, {Type::MaterialNormal}},
        {"two fixed orders", 12, 2, false, {Type::CoinSimple}, {Type::CoinSimple, Type::CoinSimple, Type::CoinNormal}},
        {"level 27", 27, 0, false, {Type::CoinNormal}, {Type::CoinSimple, Type::CoinSimple, Type::CoinHard}},
        {"level 50", 50, 0, true, {}, {}},
    };
    // Placed once for all cases: the loop resets the order lists and the level but leaves the
    // board alone. Without a generator on it each fill would come out empty.
    Place(5001, 3, 0, 0, 100);
    for (const Case& c : cases) {
        PlayerDataMgr::GetOrders("main").clear();
        PlayerDataMgr::GetDynamicOrders("main").clear();
        PlayerDataMgr::GetPastOrders("main").clear();
        SetLevel(c.level);
        ShowFixed(c.fixedOrders);
        int id = 919001;
        for (Type type : c.shown)
            ShowDynamic(id++, type);
        if (c.materialOrderDone) CompleteMaterialUnlock();

        Gen::OrderList made;
        // No draw is scripted, as the checks below hold for orders with one demand and with two.
        Engine::ScriptedRandom random;
        Gen::FillDynamicOrders(made, &random);
        std::vector<Type> kinds;
        for (const auto& [type, order] : made) {
            kinds.push_back(type);
            EXPECT_GT(order.id(), DynamicOrderIdFloor) << c.name;
            // The two rewards exclude each other: a material order carries an award and no money,
            // a coin order money and no award.
            EXPECT_EQ(order.has_award(), type == Type::MaterialNormal) << c.name;
            EXPECT_EQ(order.money() > 0, type != Type::MaterialNormal) << c.name;
        }
        // Comparing the whole list checks the order of the kinds as well as their number.
        EXPECT_EQ(kinds, c.expected) << c.name;
    }
}

TEST_F(DynamicOrderTest, NothingWithoutGeneratorsOrABoard) {
    SetLevel(12);
    CompleteMaterialUnlock();
    // An empty board is an ordinary state for the generator, so it must give up without logging an
    // error.
    Engine::LogCapture logs;
    Gen::OrderList made;
    Gen::FillDynamicOrders(made);
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(Generate(Type::CoinSimple, 50).has_value());
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    // A refused generation must not leave a record behind.
    EXPECT_FALSE(PlayerDataMgr::FindDynamicOrderRecord(910001).has_value());

    // Generators that lead to no demandable series.
    Place(5007, 0, 0, 0, 1);
    // 5007 yields 6004 at level 1, whose merge spawns nothing. 5003 yields 6004 at the default
    // level 0 and so reaches 6005 through the merge; the two differ in this alone.
    EXPECT_FALSE(Generate(Type::CoinSimple, 50).has_value());
    EXPECT_TRUE(Gen::LastCandidates().empty());

    // No board loaded.
    Place(5001, 0, 1, 0, 2);
    // A usable generator was placed just before, so the refusals below come from the missing board
    // and not from a lack of candidates.
    Mgr().LeaveBoardScene();
    Gen::FillDynamicOrders(made);
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(Generate(Type::CoinSimple, 50).has_value());
    // Neither the hook nor a fixed order stands in the way here, so this shows that an open kind
    // needs a loaded board.
    EXPECT_FALSE(Gen::IsOrderTypeOpen(Type::CoinSimple));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    Mgr().EnterBoardScene(); // for the tear-down
}

// --- the weighted pick ---

TEST_F(DynamicOrderTest, OneDemandOrderPicksTheHeaviestSeriesAndTheClosestLevel) {
    // The last argument is the spawn time, and it decides the order of the candidates: 5002 is
    // newer and puts 6002 in front.
    Place(5001, 0, 0, 0, 100);
    Place(5002, 0, 1, 0, 200);
    const auto order = Generate(Type::CoinSimple, 50);
    ASSERT_TRUE(order.has_value());
    // Newest generator first; the bubble output 6003 is not a candidate.
    EXPECT_EQ(CandidateSeries(), (std::vector<int>{6002, 6001}));
    // 6002's highest demandable level weighs 30 (< 0.8 x 50): a tenth of 6001's weight.
    EXPECT_EQ(Candidate(6002)->difficulty, 30);
    // The limit is 0.8 x 50 = 40. 6002 reaches 30 and drops to 0.1, while 6001 reaches 96 and
    // keeps the full weight of 1.
    EXPECT_FLOAT_EQ(Candidate(6002)->difficultyWeight, 0.1f);
    // The factors in order: difficulty 1, shown orders 10, association 7, production 1, super-hard
    // 1, generator 6, board 6, predecessor 5, first pick 5. Their product is 63000, the total that
    // the trace test expects too.
    EXPECT_FLOAT_EQ(Candidate(6001)->totalWeight, 1.0f * 10 * 7 * 1 * 1 * 6 * 6 * 5 * 5);
    EXPECT_EQ(Demands(*order), (std::vector<std::pair<int, int>>{{6001, 2}})); // difficulty 48, closest to 50
    EXPECT_EQ(order->money(), 100);                                            // floor(4 x 0.6 x 48) = 115 -> 100
    EXPECT_FALSE(order->has_award());
    EXPECT_GT(order->id(), DynamicOrderIdFloor);
}

TEST_F(DynamicOrderTest, FactorsOfTheBoardTheShownOrdersAndThePredecessor) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> shownDemands; // of one dynamic order on screen
        bool onBoard;                                  // item 6001 level 2 on the board
        bool predecessor;                              // the last completed CoinSimple asked for 6001
        // From here to deliveryState the values are those of candidate 6001, also in the cases
        // where 6002 is picked.
        float orderWeight;
        float associationWeight;
        int generatorWeight;
        int boardWeight;
        int predecessorWeight;
        // 0 when no shown order asks for the series, 1 when one does and the item is missing, 2
        // when the item is on the board. An item on the board that nobody asks for leaves it at 0.
        int deliveryState;
        int picked;
    };
    // In the plain case the earlier candidate 6001 wins. A shown demand cuts its product from
    // 63000 to 0.1 x 7 x 1 x 6 x 5 x 5 = 105, and having the item at hand as well cuts it to 0.1 x
    // 0.1 x 1 x 10 x 5 x 5 = 2.5. For a repeat of the last order, the predecessor factor of 1
    // instead of 5 is enough to let 6002 win.
    const std::vector<Case> cases = {
        {"plain", {}, false, false, 10, 7, 6, 6, 5, 0, 6001},
        {"demanded", {{6001, 1}}, false, false, 0.1f, 7, 1, 6, 5, 1, 6002},
        {"demanded and at hand", {{6001, 2}}, true, false, 0.1f, 0.1f, 1, 10, 5, 2, 6002},
        {"on the board", {}, true, false, 10, 7, 6, 10, 5, 0, 6001},
        {"asked for last time", {}, false, true, 10, 7, 6, 6, 1, 0, 6002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataMgr::GetOrders("main").clear();
        PlayerDataMgr::GetDynamicOrders("main").clear();
        // Empties the board between cases. The cell lets go of its item before the item returns to
        // the pool, so no cell keeps a pointer to a released entity.
        Mgr().Grid()->ForEachCell([](MergeCell* cell) {
            if (MergeEntity* item = cell->GetEntity()) {
                cell->SetEntity(nullptr);
                ObjectPool::Release(item);
            }
        });
        Place(5001, 0, 0, 0, 100);
        // Older than 5001, so 6001 comes first among the candidates and wins a tie.
        Place(5002, 1, 1, 0, 50);
        if (c.onBoard) Place(6001, 2, 2, 0);
        // The shown order is a CoinNormal while a CoinSimple is generated: demands count against a
        // series across kinds.
        if (!c.shownDemands.empty()) ShowDynamic(919001, Type::CoinNormal, c.shownDemands);
        MergeProto::MergeOrderConfig last;
        // Written in each case, so the predecessor of the case before does not linger. 6005 is no
        // candidate on this board and therefore lowers no weight.
        last.add_demands()->set_id(c.predecessor ? 6001 : 6005);
        PlayerDataMgr::SetLastCompletedDynamicOrder(static_cast<int>(Type::CoinSimple), &last);

        // Difficulty 25: both series weigh fully on difficulty.
        const auto order = Generate(Type::CoinSimple, 25);
        ASSERT_TRUE(order.has_value());
        const Gen::SeriesInfo* a = Candidate(6001);
        ASSERT_NE(a, nullptr);
        // The limit is 0.8 x 25 = 20, and the top levels, 96 for 6001 and 30 for 6002, both clear
        // it.
        EXPECT_FLOAT_EQ(a->difficultyWeight, 1.0f);
        EXPECT_FLOAT_EQ(a->orderWeight, c.orderWeight);
        EXPECT_FLOAT_EQ(a->associationWeight, c.associationWeight);
        EXPECT_EQ(a->generatorWeight, c.generatorWeight);
        EXPECT_EQ(a->boardWeight, c.boardWeight);
        EXPECT_EQ(a->predecessorWeight, c.predecessorWeight);
        EXPECT_EQ(a->deliveryState, c.deliveryState);
        EXPECT_EQ(a->productionWeight, 1);
        EXPECT_EQ(a->superHardWeight, 1);
        EXPECT_EQ(order->demands(0).id(), c.picked);
    }
}

TEST_F(DynamicOrderTest, TwoDemandsShareTheDifficultyAndTheFirstPickWeighsAFifth) {
    Place(5001, 0, 0, 0, 100);
    Place(5002, 0, 1, 0, 200);
    const auto order = Generate(Type::CoinNormal, 50, 2);
    ASSERT_TRUE(order.has_value());
    // Item difficulty 25: both series weigh the same, so the earlier candidate (6002) wins the first pick; it
    // then weighs a fifth and 6001 wins the second. 6002 levels 20 and 30 are equally close: the lower one.
    EXPECT_EQ(Demands(*order), (std::vector<std::pair<int, int>>{{6002, 1}, {6001, 1}}));
    // The candidates hold the weights of the last pick made, which here is the second one. The
    // series already taken stays in the list at 1 against 5 instead of being removed.
    EXPECT_EQ(Candidate(6002)->firstPickWeight, 1);
    EXPECT_EQ(Candidate(6001)->firstPickWeight, 5);
    EXPECT_FLOAT_EQ(Candidate(6002)->totalWeight, Candidate(6001)->totalWeight / 5);
    EXPECT_EQ(order->money(), 100); // floor(4 x 0.75 x (20 + 24)) = 132, down to 100
}

TEST_F(DynamicOrderTest, OnlyTheFiveNewestGeneratorsSupplySeries) {
    // Generator 5001 twice on the board and once in the cache: one entry, its highest and latest item.
    Place(5001, 1, 0, 0, 10);
    // The entry for 5001 takes its highest level first and then the latest time among items of
    // that level: level 1 at 30. The cached item is newer, at 90, but of level 0; if its time
    // counted, 5001 would lead the list.
    Place(5001, 1, 1, 0, 30);
    Cache(5001, 0, 90);
    Place(5002, 0, 2, 0, 20);
    Place(5003, 0, 3, 0, 40);
    Place(5004, 0, 4, 0, 50);
    Place(5005, 0, 5, 0, 60);
    Place(5006, 0, 0, 1, 5); // the oldest: only it leads to 6006
    // On the board 6006 would weigh more than its rivals, so its absence below shows the cut to
    // five generators and not a lost pick.
    Place(6006, 0, 1, 1);    // which lies on the board (board weight 10)
    const auto order = Generate(Type::CoinSuperHard, 50);
    ASSERT_TRUE(order.has_value());

    const auto& generators = Gen::LastGenerators();
    // The generator beyond the limit stays in the list, which therefore has six entries; a
    // production weight of 0 is what marks it as not supplying.
    ASSERT_EQ(generators.size(), 6u);
    std::vector<int> series;
    for (const auto& g : generators)
        series.push_back(g.series);
    EXPECT_EQ(series, (std::vector<int>{5005, 5004, 5003, 5001, 5002, 5006}));
    EXPECT_EQ(generators[3].level, 1);
    EXPECT_DOUBLE_EQ(generators[3].spawnTime, 30);
    EXPECT_EQ(generators[5].productionWeight, 0);
    EXPECT_EQ(generators[5].seriesTotal, 1);
    // 6005 is reached through the untagged 6004; 6006 only through the sixth generator.
    EXPECT_EQ(CandidateSeries(), (std::vector<int>{6002, 6001, 6005}));
    // A series reached through two generators is listed once, at the place of the newer one: 6002
    // through 5005 and 5002, 6001 through 5004 and 5001.
    EXPECT_NE(order->demands(0).id(), 6006);
    // Below level 3 (counted from 0) a generator gives no super-hard bonus.
    EXPECT_EQ(Candidate(6001)->superHardWeight, 1);
}

TEST_F(DynamicOrderTest, SuperHardOrdersFavourGeneratorsFromLevelThree) {
    // Level 3 is the last of the four groups that the table gives 5001, and the lowest level that
    // earns the bonus.
    Place(5001, 3, 0, 0, 100);
    Place(5002, 0, 1, 0, 200);
    ASSERT_TRUE(Generate(Type::CoinSuperHard, 60).has_value());
    EXPECT_EQ(Candidate(6001)->superHardWeight, 10);
    EXPECT_EQ(Candidate(6002)->superHardWeight, 1);
    // The same board again with another kind: the bonus belongs to CoinSuperHard orders and not to
    // the generator as such.
    ASSERT_TRUE(Generate(Type::CoinHard, 60).has_value());
    EXPECT_EQ(Candidate(6001)->superHardWeight, 1);
}

// --- the order, its record and its trace ---

TEST_F(DynamicOrderTest, MaterialOrderAndItsRecord) {
    Place(5001, 0, 0, 0, 100);
    // With 5001 alone on the board the pick is certain: 6001, and for difficulty 100 its last
    // level with 96, which is 4 away.
    const auto order = Generate(Type::MaterialNormal, 100);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->money(), 0);
    ASSERT_TRUE(order->has_award());
    EXPECT_EQ(order->award().id(), 9812);
    EXPECT_EQ(order->award().lv(), 0);
    EXPECT_EQ(order->award().count(), 1);
    EXPECT_FALSE(order->award().hasbubble());
    ASSERT_EQ(order->demands_size(), 1);
    EXPECT_EQ(order->demands(0).count(), 1);

    const auto record = PlayerDataMgr::FindDynamicOrderRecord(order->id());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Type, static_cast<int>(Type::MaterialNormal));
    EXPECT_EQ(record->ExpectDifficulty, 100);
    // ExpectDifficulty keeps what was asked for, while RealDifficulty is the sum over the demanded
    // items: 96 here and 20 + 24 = 44 for the second order.
    EXPECT_FLOAT_EQ(record->RealDifficulty, 96);
    // Series and level counted from 1, so level 3 of the demand is written as 4.
    EXPECT_EQ(record->Demand1, "6001-4");
    EXPECT_EQ(record->Demand2, "");
    EXPECT_EQ(record->Coin, 0);
    EXPECT_EQ(record->GenerateTime, "2027-01-05 10:30:15");

    // The next order takes the next identifier and writes its own record.
    Place(5002, 0, 1, 0, 200);
    // The first order was generated but not put on screen, so its demand for 6001 does not weigh
    // on this one.
    const auto second = Generate(Type::CoinNormal, 50, 2);
    ASSERT_TRUE(second.has_value());
    EXPECT_GT(second->id(), order->id());
    const auto secondRecord = PlayerDataMgr::FindDynamicOrderRecord(second->id());
    ASSERT_TRUE(secondRecord.has_value());
    EXPECT_EQ(secondRecord->Demand1, "6002-2");
    EXPECT_EQ(secondRecord->Demand2, "6001-2");
    EXPECT_EQ(secondRecord->Coin, second->money());
    EXPECT_FLOAT_EQ(secondRecord->RealDifficulty, 44);
}

TEST_F(DynamicOrderTest, TraceOfAFill) {
    // At level 12 the three fixed orders close the coin kinds and the completed order opens the
    // material kind, so the fill has exactly one order to make and the trace one block to check.
    SetLevel(12);
    CompleteMaterialUnlock();
    ShowFixed(3);
    Place(5001, 0, 0, 0, 100);
    std::string trace;
    Gen::AttachTrace(&trace);
    Engine::LogCapture logs;
    Gen::OrderList made;
    Engine::ScriptedRandom random;
    // Fixes the number of demands at one; a second demand would change the share of the difficulty
    // and most of the lines below.
    random.Push(0.0);
    Gen::FillDynamicOrders(made, &random);
    ASSERT_EQ(made.size(), 1u);
    // The identifier comes from a running counter, so the last expected line is built from the
    // order itself.
    const int id = made[0].second.id();

    // Fragments that must appear in this order, with other text allowed in between. Levels count
    // from 1: for difficulty 100, level 1 is off by 100 - 10 = 90 and level 4 by 100 - 96 = 4, so
    // level 4 is taken.
    const std::vector<std::string> lines = {
        "需要补充动态订单，当前等级:12\n",
        "类型:MaterialNormal 需要:1\n",
        "生成订单:MaterialNormal 难度:100 需求数量:1 物品难度:100==============\n",
        "上次完成的动态订单记录:null\n",
        "当前显示订单列表======================\n",
        "类型:None 需求(Id-Lv-State):\n",
        "计算棋盘上实体状态======================\n",
        "筛选一级生成器\n",
        "====================生成器数据====================\n",
        "5001-1 创建时间:100 生产权重:1 超难权重:1 旗下实体:6001 旗下总量:1 占用总量:0 可用总量:1 交付总量:0 "
        "未交付总量:1 生成器权重:6\n",
        "汇总生成器系列数据\n",
        "计算第1个需求\n",
        "====================实体系列数据====================\n",
        "6001 所属:5001 系列难度:96 被占用:0 未占用:1 交付状态:0 难度权重:1 订单权重:10 关联权重:7 生产权重:1 "
        "超难权重:1 生成器权重:6 棋盘权重:6 前序权重:5 #1权重:5 总权重:63000\n",
        "第1个需求为:6001\n",
        "计算需求的等级\n",
        "======等级计算======\n",
        "等级:1 难度差:90\n",
        "等级:4 难度差:4\n",
        "第1个需求为:6001-4，实际难度为:96\n",
        "计算奖励，当前类型为:MaterialNormal\n",
        "材料奖励：9812-1\n",
        fmt::format("返回订单，ID:{0} 需求:6001-4 金币:0 奖励:9812-1-1\n", id),
    };
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = trace.find(line, at);
        // Must stop the test here: going on with npos would make the next start position wrap
        // around.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << trace;
        at = found + line.size();
    }
    // The finished text goes to the info log once, at the end of the fill.
    int logged = 0;
    for (const auto& line : logs.Lines())
        if (line.text.find("需要补充动态订单") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 1);
}

TEST_F(DynamicOrderTest, TraceOfAFailedGeneration) {
    Place(5007, 0, 0, 0, 1);
    std::string trace;
    Gen::AttachTrace(&trace);
    Engine::LogCapture logs;
    EXPECT_FALSE(Generate(Type::CoinSimple, 50).has_value());
    // Both messages are matched as one string, so nothing may come between the reason and the
    // final line.
    EXPECT_NE(trace.find("未能正确计算出需求系列ID!!!!!!!!!!!!!!!!!!!!\n未能生成订单\n"), std::string::npos) << trace;
    EXPECT_TRUE(logs.Contains("未能生成订单", Engine::LogLevel::Info));

    // Without a trace nothing is written.
    Gen::AttachTrace(nullptr);
    // The failed run above logged its trace, which must go before the silence of the second run
    // can be checked.
    logs.Clear();
    EXPECT_FALSE(Generate(Type::CoinSimple, 50).has_value());
    EXPECT_TRUE(logs.Lines().empty()) << logs.Dump();
}

} // namespace
} // namespace Game
