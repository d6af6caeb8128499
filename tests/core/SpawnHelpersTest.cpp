/*
 * Checks the SpawnHelpers functions that pick, count, copy and print lists of protobuf config
 * entries. The builders at the top turn short literals into config messages, with ids that encode
 * list positions, so a returned entry can be read back as an index. The picking tests feed the
 * helpers a seeded, scripted or counting random source, so a result can be traced to one roll or
 * shown to have needed none. The later tests run the formula bookkeeping, integer powers, deep
 * copies and JSON text, mostly from tables whose rows are independent of each other.
 */
#include "core/SpawnHelpers.h"
#include "engine/base/Log.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Game {
namespace {

using H = SpawnHelpers;
using MergeProto::MergeFormulaConfig;
using MergeProto::MergeSpawnWeightConfigGroup;

// A text that does not parse marks the calling test as failed but does not stop it, as this is
// EXPECT and not ASSERT; the test then goes on with whatever the message holds.
MergeSpawnWeightConfigGroup Group(const char* text) {
    MergeSpawnWeightConfigGroup group;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &group)) << text;
    return group;
}

// Entries with ids 100, 101, ... carrying the given weights.
MergeSpawnWeightConfigGroup Weights(std::initializer_list<int> weights) {
    MergeSpawnWeightConfigGroup group;
    int id = 100;
    for (int w : weights) {
        auto* entry = group.add_weights();
        entry->set_weight(w);
        // Ids follow the position, entries with zero or negative weight included. In {10, 0, 30}
        // the weight 30 has id 102, which IndexOf turns back into 2, its place in the list and not
        // its rank among the live weights.
        entry->mutable_spawninfo()->set_id(id++);
    }
    return group;
}

// Holds only for entries made by Weights, whose ids start at 100. A null pick becomes -1, which no
// position can give.
int IndexOf(const MergeProto::MergeSpawnInfoConfig* info) {
    return info ? info->id() - 100 : -1;
}

// Answers r / span + half a step, so Int(0, span) and the weighted roll give exactly r.
double UnitFor(int r, int span) {
    // The half step keeps the product off the whole numbers, where rounding could tip it either
    // way: roll 30 of 50 gives 0.61, and 0.61 * 50 = 30.5 still has 30 as its whole part.
    return (r + 0.5) / span;
}

// A random source that counts its draws.
class CountingRandom : public Engine::Random {
public:
    // 0.0 is the lowest roll, so a weighted pick falls on the first entry with a positive weight,
    // and draws shows whether a roll was made at all.
    double Unit() override {
        ++draws;
        return 0.0;
    }
    int draws = 0;
};

MergeFormulaConfig Formula(int id, int lv, int count) {
    MergeFormulaConfig f;
    f.set_id(id);
    f.set_lv(lv);
    f.set_count(count);
    return f;
}

// Add() appends an empty entry owned by the list and returns a pointer to it, so each formula is
// copied in and the arguments need not outlive the call.
FormulaNeedList Need(std::initializer_list<MergeFormulaConfig> entries) {
    FormulaNeedList need;
    for (const auto& e : entries)
        *need.Add() = e;
    return need;
}

TEST(SpawnHelpersTest, WeightedPicksFollowTheWeights) {
    // Zero and negative weights take no share; the rest share by weight.
    const auto group = Weights({10, 0, 30, -20, 60});
    Engine::Random random(42);
    std::array<int, 5> hits{};
    int none = 0;
    // With 20000 draws the standard deviation of a share is at most about 0.0035 (at 0.5), so the
    // tolerance of 0.015 below is more than four deviations wide. Fewer draws would need a wider
    // one.
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        // An index of -1 must be sorted out before the cast to size_t, which would turn it into a
        // huge subscript.
        const int index = IndexOf(H::PickWeighted(&group.weights(), nullptr, false, &random));
        if (index < 0)
            ++none;
        else
            ++hits[static_cast<std::size_t>(index)];
    }
    EXPECT_EQ(none, 0);
    EXPECT_EQ(hits[1], 0);
    EXPECT_EQ(hits[3], 0);
    EXPECT_NEAR(hits[0] / double(draws), 0.1, 0.015);
    EXPECT_NEAR(hits[2] / double(draws), 0.3, 0.015);
    EXPECT_NEAR(hits[4] / double(draws), 0.6, 0.015);

    // As percentages of 100: weights of 50 in total leave half of the draws empty.
    const auto partial = Weights({30, 20});
    none = 0;
    for (int i = 0; i < draws; ++i)
        if (!H::PickWeighted(&partial.weights(), nullptr, true, &random)) ++none;
    EXPECT_NEAR(none / double(draws), 0.5, 0.015);
}

TEST(SpawnHelpersTest, WeightedPicksAtTheBoundaries) {
    struct Case {
        // The lists' backing arrays live as long as the cases array, since they are bound in its
        // aggregate initialisation. A Case copied out of this scope would not keep them alive.
        std::initializer_list<int> weights;
        bool atLeast100;
        // Must match the range PickWeighted uses, because UnitFor divides by it. It is the sum of
        // the positive weights, raised to 100 if atLeast100 is set and the sum is lower: 30 + 20
        // gives 50 or 100, 70 + 50 stays 120, and {0, 5, -3, 5} gives 10.
        int span; // the roll's range
        int roll;
        int picked; // -1 for none
    } cases[] = {
        {{30, 20}, false, 50, 0, 0},      {{30, 20}, false, 50, 29, 0},     {{30, 20}, false, 50, 30, 1},
        {{30, 20}, false, 50, 49, 1},     {{30, 20}, true, 100, 29, 0},     {{30, 20}, true, 100, 49, 1},
        {{30, 20}, true, 100, 50, -1},    {{30, 20}, true, 100, 99, -1},    {{0, 5, -3, 5}, false, 10, 4, 1},
        {{0, 5, -3, 5}, false, 10, 5, 3}, {{0, 5, -3, 5}, false, 10, 9, 3}, {{70, 50}, true, 120, 119, 1},
    };
    for (const Case& c : cases) {
        const auto group = Weights(c.weights);
        Engine::ScriptedRandom random;
        // Each entry owns as many rolls as its weight, in list order. For {30, 20}, rolls 0 to 29
        // give entry 0 and 30 to 49 give entry 1; over a range of 100, rolls 50 to 99 lie past
        // both and give none.
        random.Push(UnitFor(c.roll, c.span));
        EXPECT_EQ(IndexOf(H::PickWeighted(&group.weights(), nullptr, c.atLeast100, &random)), c.picked)
            << "roll " << c.roll << " of " << c.span << (c.atLeast100 ? " at least 100" : "");
    }
}

TEST(SpawnHelpersTest, NothingToPickGivesNone) {
    // One source and one history serve the four empty calls below, so the checks after them show
    // that none of the four drew a number or recorded a pick.
    CountingRandom random;
    const auto empty = Weights({});
    const auto dead = Weights({0, -4, 0});
    std::vector<int> history;
    EXPECT_EQ(H::PickWeighted(nullptr, &history, false, &random), nullptr);
    EXPECT_EQ(H::PickWeighted(&empty.weights(), &history, true, &random), nullptr);
    EXPECT_EQ(H::PickWeighted(&dead.weights(), &history, false, &random), nullptr);
    EXPECT_EQ(H::PickWeighted(&dead.weights(), &history, true, &random), nullptr);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(random.draws, 0);

    // Weights beyond the int range in total still pick by weight.
    const auto huge = Weights({INT_MAX, INT_MAX, 1});
    Engine::ScriptedRandom scripted;
    // The total is 2 * 2147483647 + 1 = 4294967295, and 0.75 of it is about 3221225471. That lies
    // past the first entry's 2147483647 and inside the second's share, so the sum has to be wider
    // than int.
    scripted.Push(0.75);
    EXPECT_EQ(IndexOf(H::PickWeighted(&huge.weights(), nullptr, false, &scripted)), 1);

    // An entry without a spawn entry is picked but makes nothing.
    const auto bare = Group("Weights { Weight: 10 }");
    EXPECT_EQ(H::PickWeighted(&bare.weights(), &history, false, &random), nullptr);
    // The index is recorded although the result is null, so a caller cannot take null to mean that
    // the history is unchanged.
    EXPECT_EQ(history, std::vector<int>{0});
}

TEST(SpawnHelpersTest, PromisedEntriesComeWithoutARoll) {
    // Entries 1 and 2 have weight 0 and can never come from a roll. Getting one of them shows that
    // the promise decided, and that a promise holds even for an entry without a share.
    auto group = Weights({100, 0, 0});
    group.mutable_weights(1)->mutable_spawninfo()->set_promise(3);
    group.mutable_weights(2)->mutable_spawninfo()->set_promise(2);
    struct Case {
        // Indices of earlier picks, newest last. In the first row entry 2 is due as well, never
        // having come in four picks against a promise of 2, yet entry 1 is the one given.
        std::vector<int> history;
        int picked;
        bool rolled;
    } cases[] = {
        {{1, 0, 0, 0}, 1, false}, // three picks since entry 1
        {{2, 1, 0}, 2, false},    // entry 1 waits; entry 2 has had two picks since it came
        {{1, 0, 2}, 0, true},     // neither has waited long enough
        {{0, 0}, 2, false},       // never picked: every pick counts
        {{}, 0, true},
    };
    for (Case& c : cases) {
        CountingRandom random;
        std::vector<int> expected = c.history;
        // PickWeighted appends its own pick, promised or rolled, which restarts that entry's wait.
        // Callers must not append it again.
        expected.push_back(c.picked);
        EXPECT_EQ(IndexOf(H::PickWeighted(&group.weights(), &c.history, false, &random)), c.picked);
        EXPECT_EQ(c.history, expected);
        EXPECT_EQ(random.draws > 0, c.rolled);
    }
    // Without a history promises play no part.
    CountingRandom random;
    EXPECT_EQ(IndexOf(H::PickWeighted(&group.weights(), nullptr, false, &random)), 0);
    EXPECT_EQ(random.draws, 1);
}

TEST(SpawnHelpersTest, RollEachRollsEveryEntryOnItsOwn) {
    auto group = Weights({50, 0, 100, 30, -1});
    group.add_weights()->set_weight(100); // no spawn entry: rolled, adds nothing
    Engine::ScriptedRandom random;
    // Six rolls line up with the six entries, and an entry comes when its roll is below its
    // weight: 49 < 50 and 99 < 100 pass, 30 < 30 does not, and 0 is not below 0 or -1.
    for (int roll : {49, 0, 99, 30, 0, 0})
        random.Push(UnitFor(roll, 100));
    std::vector<const MergeProto::MergeSpawnInfoConfig*> out;
    H::RollEach(&group.weights(), out, &random);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(IndexOf(out[0]), 0);
    EXPECT_EQ(IndexOf(out[1]), 2);

    // A null list leaves the earlier results in place: out is added to, not cleared first.
    H::RollEach(nullptr, out, &random);
    EXPECT_EQ(out.size(), 2u);
}

TEST(SpawnHelpersTest, ExpectedDraws) {
    // The weights sum to 40, and the entry without SpawnInfo counts in that total although it can
    // match no id. Expected draws are the total divided by the matching weight, so id 8 at level 3
    // gives 40 / 20 = 2.
    const auto group = Group(R"(
        Weights { Weight: 10 SpawnInfo { Id: 7 Lv: 1 } }
        Weights { Weight: 5 SpawnInfo { Id: 7 Lv: 3 HasBubble: true } }
        Weights { Weight: 20 SpawnInfo { Id: 8 Lv: 3 } }
        Weights { Weight: 5 }
    )");
    struct Case {
        int id, level;
        // When set, a lower level counts too, its weight halved for each level it falls short, as
        // two of one level stand for one of the next. Without it only the exact level counts.
        bool cumulative;
        float expected;
    } cases[] = {
        {7, 3, true, 16.0f},                       // 40 / (10 / 2^2)
        {7, 1, true, 4.0f},                        // 40 / 10
        {7, 1, false, 4.0f}, {7, 3, false, -1.0f}, // the level 3 entry has a bubble
        {7, 0, true, -1.0f},                       // a higher level never counts
        {9, 1, true, -1.0f}, {8, 3, false, 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(H::ExpectedDraws(&group, c.id, c.level, c.cumulative), c.expected)
            << c.id << "/" << c.level << (c.cumulative ? " cumulative" : "");
    EXPECT_EQ(H::ExpectedDraws(nullptr, 7, 1, false), -1.0f);
    const auto zero = Group("Weights { Weight: 0 SpawnInfo { Id: 7 Lv: 1 } }");
    EXPECT_EQ(H::ExpectedDraws(&zero, 7, 1, false), -1.0f);
    // A far level is a vanishing share, not a failure.
    EXPECT_GT(H::ExpectedDraws(&group, 7, 60, true), 1e15f);
}

TEST(SpawnHelpersTest, FormulaCountsAndProgress) {
    const auto need = Need({Formula(1, 0, 2), Formula(2, 1, 2)});
    const auto empty = Need({});
    struct Case {
        const FormulaNeedList* need;
        FormulaList have;
        int matched, total;
        float progress;
        // Not the same as progress reaching 1: a need list that is empty or null is complete while
        // its progress is 0.
        bool complete;
    } cases[] = {
        {&need, {}, 0, 4, 0.0f, false},
        {&need, {Formula(1, 0, 2)}, 2, 4, 0.5f, false},
        {&need, {Formula(1, 0, 1), Formula(2, 1, 1), Formula(1, 0, 1)}, 3, 4, 0.75f, false},
        {&need, {Formula(1, 0, 2), Formula(2, 1, 2)}, 4, 4, 1.0f, true},
        {&need, {Formula(1, 0, 5), Formula(2, 1, 2)}, 7, 4, 1.75f, true}, // not capped
        {&need, {Formula(1, 1, 2), Formula(2, 0, 2)}, 0, 4, 0.0f, false}, // level must match too
        {&empty, {}, 0, 0, 0.0f, true},
        {nullptr, {Formula(1, 0, 1)}, 0, 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that was left unwritten show up.
        int matched = -1, total = -1;
        H::CountFormula(c.need, &c.have, matched, total);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(total, c.total);
        EXPECT_FLOAT_EQ(H::FormulaProgress(c.need, &c.have), c.progress);
        EXPECT_EQ(H::IsFormulaComplete(c.need, &c.have), c.complete);
    }
    int matched = -1, total = -1;
    H::CountFormula(&need, nullptr, matched, total);
    // A null have list gives 0 in sum, whereas the empty list in the first row gives 0 of 4.
    // Completeness is therefore checked on its own below, and is false here.
    EXPECT_EQ(matched + total, 0);
    EXPECT_FALSE(H::IsFormulaComplete(&need, nullptr));
    EXPECT_TRUE(H::IsFormulaComplete(&empty, nullptr));
    EXPECT_TRUE(H::IsFormulaComplete(nullptr, nullptr));
}

TEST(SpawnHelpersTest, FeedingAFormula) {
    const auto need = Need({Formula(1, 0, 1), Formula(2, 0, 0), Formula(3, 2, 2)});
    FormulaList have;
    // The first unit of a kind adds an entry with count 1 and later units raise that count, so
    // have ends with two entries after three successful calls.
    EXPECT_TRUE(H::AddToFormula(&need, &have, 1, 0));
    EXPECT_FALSE(H::AddToFormula(&need, &have, 1, 0)); // reached
    EXPECT_FALSE(H::AddToFormula(&need, &have, 2, 0)); // needs none
    EXPECT_FALSE(H::AddToFormula(&need, &have, 3, 1)); // not needed
    EXPECT_TRUE(H::AddToFormula(&need, &have, 3, 2));
    EXPECT_TRUE(H::AddToFormula(&need, &have, 3, 2));
    EXPECT_FALSE(H::AddToFormula(&need, &have, 3, 2));
    ASSERT_EQ(have.size(), 2u);
    EXPECT_EQ(have[0].count(), 1);
    EXPECT_EQ(have[1].id(), 3);
    EXPECT_EQ(have[1].count(), 2);
    // Formula 2 needs a count of 0, so it is met without any entry in have.
    EXPECT_TRUE(H::IsFormulaComplete(&need, &have));
    EXPECT_FALSE(H::AddToFormula(nullptr, &have, 1, 0));
    EXPECT_FALSE(H::AddToFormula(&need, nullptr, 1, 0));
}

TEST(SpawnHelpersTest, CopyFormulasAppendsCopies) {
    FormulaList source{Formula(1, 0, 2), Formula(4, 3, 1)};
    FormulaList target{Formula(9, 9, 9)};
    H::CopyFormulas(&source, &target);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target[1].id(), 1);
    EXPECT_EQ(target[2].lv(), 3);
    target[1].set_count(7);
    EXPECT_EQ(source[0].count(), 2);

    // Source and target are one vector here, so the number of entries must be fixed before
    // appending; a loop up to the growing size would never end.
    H::CopyFormulas(&source, &source); // onto itself: doubled once
    EXPECT_EQ(source.size(), 4u);
    H::CopyFormulas(nullptr, &target);
    H::CopyFormulas(&source, nullptr);
    EXPECT_EQ(target.size(), 3u);
}

// Results outside the int range stop at the nearer limit, by sign: 2^31 gives INT_MAX and (-3)^41
// gives INT_MIN, while (-2)^31 is INT_MIN exactly. An exponent below zero gives 1, as does zero.
TEST(SpawnHelpersTest, PowInt) {
    struct Case {
        int base, exponent, expected;
    } cases[] = {
        {2, 10, 1024},     {3, 0, 1},  {5, -1, 1},       {-2, 3, -8},       {0, 5, 0},        {1, INT_MAX, 1},
        {-1, 5, -1},       {-1, 4, 1}, {2, 30, 1 << 30}, {-2, 31, INT_MIN}, {2, 31, INT_MAX}, {10, INT_MAX, INT_MAX},
        {-3, 41, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(H::PowInt(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

struct Fragile {
    // Declaring the copy constructor removes the implicit default one, which make_unique needs
    // below.
    Fragile() = default;
    Fragile(const Fragile&) { throw std::runtime_error("no copies"); }
    int value = 3;
};

TEST(SpawnHelpersTest, DeepCopySharesNothing) {
    std::vector<std::shared_ptr<MergeFormulaConfig>> list{std::make_shared<MergeFormulaConfig>(Formula(1, 2, 3)),
                                                          nullptr};
    auto copy = H::DeepCopy(list);
    ASSERT_EQ(copy.size(), 2u);
    ASSERT_NE(copy[0], nullptr);
    EXPECT_NE(copy[0].get(), list[0].get());
    EXPECT_EQ(copy[0]->count(), 3);
    // A null element stays null in its place, so positions in the copy match those in the source.
    EXPECT_EQ(copy[1], nullptr);

    const auto group = Group("Weights { Weight: 10 SpawnInfo { Id: 7 } }");
    auto groupCopy = H::DeepCopy(group);
    groupCopy.mutable_weights(0)->mutable_spawninfo()->set_id(8);
    EXPECT_EQ(group.weights(0).spawninfo().id(), 7);

    Engine::LogCapture logs;
    // The exception from the copy constructor does not leave DeepCopy: it is logged with its text,
    // and the caller gets null.
    auto fragile = H::DeepCopy(std::make_unique<Fragile>());
    EXPECT_EQ(fragile, nullptr);
    EXPECT_TRUE(logs.Contains("深拷贝失败,no copies", Engine::LogLevel::Error)) << logs.Dump();
}

TEST(SpawnHelpersTest, JsonLists) {
    FormulaList formulas{Formula(5, 0, 2), Formula(6, 1, 0)};
    const std::string text = H::ListToJson(&formulas);
    // Values of 0 are written out as well, and the text holds no spaces.
    EXPECT_EQ(text, R"([{"Id":5,"Lv":0,"Count":2},{"Id":6,"Lv":1,"Count":0}])");
    auto back = H::ListFromJson<MergeFormulaConfig>(text);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].lv(), 1);

    const std::vector<int> ints{1, -2, 3};
    EXPECT_EQ(H::ListToJson(&ints), "[1,-2,3]");
    // Null and empty stay distinct: a null list gives an empty text, which ListFromJson answers
    // with no value, while an empty list gives "[]".
    EXPECT_EQ(H::ListToJson<int>(nullptr), "");
    const std::vector<int> none;
    EXPECT_EQ(H::ListToJson(&none), "[]");
    const MergeFormulaConfig one = Formula(1, 1, 1);
    const std::vector<const MergeFormulaConfig*> pointers{nullptr, &one};
    EXPECT_EQ(H::ListToJson(&pointers), R"([{"Id":1,"Lv":1,"Count":1}])");

    EXPECT_FALSE(H::ListFromJson<int>("").has_value());
    // Null elements are dropped in reading, as null pointers are in writing, so later elements
    // move up: 3 lands at index 1.
    auto skipped = H::ListFromJson<int>("[1, null, 3]");
    ASSERT_TRUE(skipped.has_value());
    EXPECT_EQ(*skipped, (std::vector<int>{1, 3}));
    auto unknown = H::ListFromJson<MergeFormulaConfig>(R"([{"Id":3,"Extra":1}])");
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ((*unknown)[0].id(), 3);
    // In order: no JSON at all, an object where an array is expected, a text in a number field,
    // and an array cut short. Each must give no value and a reason.
    for (const char* bad : {"not json", "{\"Id\":1}", "[{\"Id\":\"x\"}]", "[1,"}) {
        std::string error;
        EXPECT_FALSE(H::ListFromJson<MergeFormulaConfig>(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
} // namespace Game
