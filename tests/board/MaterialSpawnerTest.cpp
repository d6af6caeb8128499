// The building-material spawner weighs the sixteen material levels against the town's needs and what the
// player holds, and produces the heaviest.
#include "board/BuildingMaterialSpawner.h"
#include "board/MergeGameMgr.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Game {
namespace {

// Each test sets demand and holdings on the fixture, runs a seeded production, then reads the
// chosen item from `out` and the reasoning behind it from the spawner's `LastWeights()` and
// `Materials()`. The spawner is static, so those two describe the latest run and are overwritten
// by the next. Tests that compare two runs therefore save the first run's weights before spawning
// again. The last test reaches the same spawner through the board manager's hook.
constexpr int Wood = 9808;   // type 1
// The ids do not follow the type order: Nail is type 2 but has the lowest id. `needs` and
// `Materials()` are indexed by type minus one, so Brick is index 3, while `items` and `WeightOf`
// take the id.
constexpr int Nail = 9807;   // type 2
constexpr int Cement = 9809; // type 3
constexpr int Brick = 9810;  // type 4

// Holds the data the spawner reads. The installed sources capture this fixture, so TearDown must
// replace them before it is destroyed; the trace pointer is cleared there too, as it may refer to
// a string local to a test.
class MaterialSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override { Install(); }
    void TearDown() override {
        BuildingMaterialSpawner::SetSources({});
        BuildingMaterialSpawner::SetTrace(nullptr);
    }

    // The sources are given by position: needs, held props, held items. They read the members when
    // called, so a test may change `needs`, `props` or `items` after SetUp and the next Spawn sees
    // it. A missing key counts as 0.
    void Install() {
        BuildingMaterialSpawner::SetSources({[this] { return needs; },
                                             [this](ResourceType prop) {
                                                 auto it = props.find(prop);
                                                 return it == props.end() ? 0 : it->second;
                                             },
                                             [this](int series, int level) {
                                                 auto it = items.find({series, level});
                                                 return it == items.end() ? 0 : it->second;
                                             }});
    }

    // The weight of a (series, level from 1) entry of the last production.
    static int WeightOf(int series, int level) {
        for (const auto& entry : BuildingMaterialSpawner::LastWeights())
            if (entry.series == series && entry.level == level) return entry.weight;
        // A missing entry fails the test, and -1 cannot be confused with a fully damped weight of
        // 0.
        ADD_FAILURE() << "no entry " << series << "-" << level;
        return -1;
    }

    // A new generator is made for each call, so two calls with the same serial and seed draw the
    // same numbers and differ only through the fixture's data.
    bool Spawn(int serial, std::uint64_t seed = 7) {
        Engine::Random random(seed);
        return BuildingMaterialSpawner::Spawn(serial, out, &random);
    }

    std::array<int, 4> needs{};
    std::map<ResourceType, int> props;
    std::map<std::pair<int, int>, int> items; // (series, level index) -> count
    MergeProto::MergeSpawnInfoConfig out;
    Engine::LogCapture logs;
};

TEST_F(MaterialSpawnerTest, FactorTables) {
    // The upper bounds belong to the lower step: 0.3 still gives 1 and 0.31 gives 3, 0.5 still
    // gives 3 and 0.51 gives 5. Ratios above 1 stay at 5.
    const std::vector<std::pair<float, float>> shortage = {{0.0f, 1},  {0.3f, 1}, {0.31f, 3}, {0.5f, 3},
                                                           {0.51f, 5}, {1.0f, 5}, {7.0f, 5}};
    for (auto [ratio, factor] : shortage)
        EXPECT_EQ(BuildingMaterialSpawner::ShortageFactor(ratio), factor) << ratio;
    // Only exactly 4 doubles the weight; 5 falls back to 1.
    const std::vector<std::pair<int, float>> state = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 1}};
    for (auto [amount, factor] : state)
        EXPECT_EQ(BuildingMaterialSpawner::StateFactor(amount), factor) << amount;
}

TEST_F(MaterialSpawnerTest, WorkedExampleGivesALevelOneWood) {
    needs = {10, 0, 0, 0};
    // Set beforehand so that the checks below prove Spawn clears leftovers from an earlier result.
    out.set_hasbubble(true);
    out.set_locktime(5);
    ASSERT_TRUE(Spawn(0));
    EXPECT_EQ(out.id(), Wood);
    // The produced level counts from 0, whereas the entries of `LastWeights()` count from 1, so
    // this is the entry read by WeightOf(Wood, 1).
    EXPECT_EQ(out.lv(), 0);
    EXPECT_FALSE(out.hasbubble());
    EXPECT_EQ(out.locktime(), 0);
    const int wood = WeightOf(Wood, 1);
    // The drawn combination decides which of the two weights appears, so both are accepted.
    EXPECT_TRUE(wood == 70000 || wood == 80000) << wood;
    EXPECT_LE(WeightOf(Nail, 1), 4000);
    EXPECT_EQ(BuildingMaterialSpawner::LastWeights().size(), 16u);
    EXPECT_EQ(BuildingMaterialSpawner::LastWeights().front().weight, wood);
    EXPECT_EQ(BuildingMaterialSpawner::Materials()[0].taskFactor, 2);
}

TEST_F(MaterialSpawnerTest, LevelsWithoutExpectedAmountWeighAHundredthOfAmountOne) {
    ASSERT_TRUE(Spawn(0)); // group 0: levels 3 and 4 expect nothing
    for (int series : {Wood, Nail, Cement, Brick}) {
        for (int level : {3, 4}) {
            const int w = WeightOf(series, level); // 0.01 x 5 x 100, in single precision
            EXPECT_TRUE(w == 4 || w == 5) << series << "-" << level << ": " << w;
        }
    }
}

TEST_F(MaterialSpawnerTest, AllFourLevelsHeldDoubleTheMaterialsWeights) {
    items = {{{Cement, 0}, 1}, {{Cement, 1}, 1}, {{Cement, 2}, 1}};
    ASSERT_TRUE(Spawn(1, 11));
    const std::array<int, 3> three = {WeightOf(Cement, 1), WeightOf(Cement, 2), WeightOf(Cement, 3)};
    EXPECT_EQ(BuildingMaterialSpawner::Materials()[2].levels[0].state, 3);

    items[{Cement, 3}] = 1;    // the fourth level: state 4 (value 15, still no alarm)
    ASSERT_TRUE(Spawn(1, 11)); // same seed: same combinations
    EXPECT_EQ(BuildingMaterialSpawner::Materials()[2].levels[0].state, 4);
    // Level 4 is not compared: its own held amount changed between the runs, so more than the
    // state factor may differ there.
    EXPECT_EQ(WeightOf(Cement, 1), 2 * three[0]);
    EXPECT_EQ(WeightOf(Cement, 2), 2 * three[1]);
    EXPECT_EQ(WeightOf(Cement, 3), 2 * three[2]);
}

TEST_F(MaterialSpawnerTest, EnoughValueDampsTheMaterialAHundredfold) {
    struct Case {
        const char* name;
        std::array<int, 4> needs;
        int heldProps;
    };
    const std::vector<Case> cases = {
        {"contained value reaches the task value", {1, 0, 0, 0}, 1}, // 16 >= 1 x 16
        {"no demand and more than 15 points", {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needs = c.needs;
        // Drops the prop left by the previous case, so the first run again starts with nothing
        // held.
        props.clear();
        ASSERT_TRUE(Spawn(0, 3));
        const int plain = WeightOf(Wood, 1);
        EXPECT_EQ(BuildingMaterialSpawner::Materials()[0].alarmFactor, 1.0f);

        props[ResourceType::BuildingMaterial1] = c.heldProps;
        ASSERT_TRUE(Spawn(0, 3));
        EXPECT_EQ(BuildingMaterialSpawner::Materials()[0].alarmFactor, 0.01f);
        // One held prop is worth 16 points: that just reaches a demand of 1 (1 x 16), and without
        // demand it exceeds the limit of 15.
        EXPECT_EQ(BuildingMaterialSpawner::Materials()[0].containedValue, 16);
        const int damped = WeightOf(Wood, 1);
        // A hundred times smaller (the task factor of the first run goes too when there is a demand).
        const int taskFactor = c.needs[0] > 0 ? 2 : 1;
        // With a demand the weight falls by 100 x 2 = 200, without one by 100. The tolerance of 1
        // absorbs the rounding to whole numbers.
        EXPECT_NEAR(damped, plain / 100 / taskFactor, 1) << plain;
    }
}

TEST_F(MaterialSpawnerTest, TheTaskMaterialIsSearchedFromTheLastType) {
    // Wood and Brick are needed equally, so only the search order decides which one gets the task
    // factor of 2.
    needs = {10, 0, 0, 10};
    std::string trace;
    BuildingMaterialSpawner::SetTrace(&trace);
    ASSERT_TRUE(Spawn(0));
    const auto& materials = BuildingMaterialSpawner::Materials();
    EXPECT_EQ(materials[0].taskFactor, 1);
    EXPECT_EQ(materials[3].taskFactor, 2);
    EXPECT_EQ(out.id(), Brick);
    EXPECT_NE(trace.find("产出建筑材料, 编号:0"), std::string::npos);
    // The type in the text counts from 1, so index 3 appears as 4; the line break makes sure no
    // further digit follows.
    EXPECT_NE(trace.find("实际任务类型:4\n"), std::string::npos);
    EXPECT_NE(trace.find("权重列表(id-lv-权重)"), std::string::npos);
    EXPECT_TRUE(logs.Contains("实际任务类型:4"));

    BuildingMaterialSpawner::SetTrace(nullptr);
    const std::size_t length = trace.size();
    // With the trace detached, another production must leave the string's length unchanged.
    ASSERT_TRUE(Spawn(0));
    EXPECT_EQ(trace.size(), length);
}

TEST_F(MaterialSpawnerTest, EqualTopWeightsArePickedAtRandom) {
    // Plenty of levels 1 and 2 everywhere and no demand: every material is damped to weight 0, all tie.
    for (int series : {Wood, Nail, Cement, Brick}) {
        items[{series, 0}] = 20;
        items[{series, 1}] = 20;
    }
    std::set<std::pair<int, int>> picked;
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        ASSERT_TRUE(Spawn(0, seed));
        // With the list ordered by weight, equal ends mean that all sixteen entries tie.
        EXPECT_EQ(BuildingMaterialSpawner::LastWeights().front().weight,
                  BuildingMaterialSpawner::LastWeights().back().weight);
        picked.insert({out.id(), out.lv()});
    }
    // The bound is loose on purpose of the draw: 64 seeds over sixteen tied entries need only
    // reach four different ones.
    EXPECT_GE(picked.size(), 4u);
}

TEST_F(MaterialSpawnerTest, ASerialWithoutCombinationsProducesNothing) {
    for (int serial : {2, -1}) {
        logs.Clear();
        // A stale id, so that `has_id()` being false shows the failed call cleared the output.
        out.set_id(5);
        EXPECT_FALSE(Spawn(serial));
        EXPECT_FALSE(out.has_id());
        EXPECT_TRUE(logs.Contains("未找到编号" + std::to_string(serial) + "对应的材料组合", Engine::LogLevel::Error));
    }
}

TEST_F(MaterialSpawnerTest, WithoutSourcesEverythingCountsZero) {
    BuildingMaterialSpawner::SetSources({});
    ASSERT_TRUE(Spawn(1));
    for (const auto& kind : BuildingMaterialSpawner::Materials()) {
        EXPECT_EQ(kind.demand, 0);
        EXPECT_EQ(kind.containedValue, 0);
        EXPECT_EQ(kind.alarmFactor, 1.0f);
    }
}

} // namespace
} // namespace Game

namespace Game {
namespace {

TEST_F(MaterialSpawnerTest, TheManagersUnsetHookAsksTheSpawner) {
    needs = {0, 0, 0, 10};
    const auto& hook = MergeGameMgr::GetHooks().nextMaterialSpawn;
    // No test code sets this hook, so it must be filled by default. It takes only the serial, and
    // the expected Brick has to win whatever is drawn.
    ASSERT_TRUE(hook);
    const auto spawn = hook(0);
    ASSERT_TRUE(spawn.has_value());
    EXPECT_EQ(spawn->id(), Brick);
    EXPECT_EQ(spawn->lv(), 0);
    // A serial without combinations comes back as an empty optional, matching Spawn returning
    // false.
    EXPECT_FALSE(hook(2).has_value());
}

} // namespace
} // namespace Game
