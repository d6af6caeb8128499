/*
 * Picks one material and level per call to Spawn, which works in a fixed order: reset the static
 * tables, draw an expected pattern per material, read the three sources, turn the numbers into 16
 * weights, then shuffle and sort them and return the front entry. Each step reads fields that
 * earlier steps filled in, so the steps can't be reordered freely. Next wraps Spawn for callers
 * that want an optional. The tables, the weight list, the sources and the trace pointer are static
 * and shared by all callers, so a production overwrites what the previous one left.
 */
#include "board/BuildingMaterialSpawner.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>

namespace Game {

namespace {

using Combination = std::array<int, 4>;

// Each row gives the expected item counts for levels 1 to 4, before scaling by demand. Both rows
// here add up to 11 items.
constexpr std::array<Combination, 2> kGroup0 = {Combination{7, 4, 0, 0}, Combination{8, 3, 0, 0}};
// These four rows add up to 15 items each and, unlike the group above, also expect items of levels
// 3 and 4.
constexpr std::array<Combination, 4> kGroup1 = {Combination{8, 4, 3, 0}, Combination{7, 5, 3, 0},
                                                Combination{8, 4, 2, 1}, Combination{8, 5, 1, 1}};

// The spans point at constants with static storage, so they stay valid after the return. Another
// serial gets an empty span, which Spawn reports as a failure.
std::span<const Combination> CombinationGroup(int serial) {
    switch (serial) {
    case 0:
        return kGroup0;
    case 1:
        return kGroup1;
    default:
        return {};
    }
}

// An item of level k (from 1) is worth 2^(k-1); a held prop is worth one item of the top level.
int LevelValue(int level) {
    return GameUtil::PowInt(2, level - 1);
}

// The given source, else the engine's seeded one.
Engine::Random& RandomSource(Engine::Random* random) {
    if (random) return *random;
    if (Engine::HasContext() && Engine::Ctx().random) return *Engine::Ctx().random;
    // Static so that it keeps its position in the sequence; a local one would start anew on each
    // call.
    static Engine::Random fallback;
    return fallback;
}

// The one weight list, filled by Spawn and handed out by LastWeights. A reference kept from there
// shows the new entries after the next production.
std::vector<BuildingMaterialSpawner::WeightEntry>& Weights() {
    static std::vector<BuildingMaterialSpawner::WeightEntry> weights;
    return weights;
}

} // namespace

// Replaces all three functions together: one left empty in the new value is unset even if it was
// installed before.
void BuildingMaterialSpawner::SetSources(Sources value) {
    sources = std::move(value);
}

std::array<BuildingMaterialSpawner::MaterialKind, 4>& BuildingMaterialSpawner::Materials() {
    static std::array<MaterialKind, 4> materials = [] {
        // The level pointers aren't set in here, because this list is a local that may be copied
        // out on return, and they could then point at the dead local.
        std::array<MaterialKind, 4> list{};
        const std::array<std::pair<ResourceType, int>, 4> kinds = {
            std::pair{ResourceType::BuildingMaterial1, 9808}, std::pair{ResourceType::BuildingMaterial2, 9807},
            std::pair{ResourceType::BuildingMaterial3, 9809}, std::pair{ResourceType::BuildingMaterial4, 9810}};
        const std::array<std::string_view, 4> names = {"木头", "钉子", "水泥", "砖头"};
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Types start at 1 because Spawn uses 0 for "no task material".
            list[i].type = static_cast<int>(i) + 1;
            list[i].prop = kinds[i].first;
            list[i].series = kinds[i].second;
            list[i].levelCount = 5;
            list[i].traceName = names[i];
        }
        return list;
    }();
    // The level entries point at their material; the array never moves, so this holds for good.
    for (MaterialKind& kind : materials) {
        for (MaterialLevel& level : kind.levels)
            level.material = &kind;
    }
    return materials;
}

std::optional<MergeProto::MergeSpawnInfoConfig> BuildingMaterialSpawner::Next(int serial) {
    MergeProto::MergeSpawnInfoConfig info;
    if (!Spawn(serial, info)) return std::nullopt;
    return info;
}

const std::vector<BuildingMaterialSpawner::WeightEntry>& BuildingMaterialSpawner::LastWeights() {
    return Weights();
}

// The buffer isn't owned, so it must outlive its use here or be detached with null first.
void BuildingMaterialSpawner::SetTrace(std::string* buffer) {
    trace = buffer;
}

// Both bounds belong to the lower step. With 7 expected, holding 5 leaves 2/7 = 0.29 and gives 1,
// holding 4 leaves 3/7 = 0.43 and gives 3, and holding 2 leaves 5/7 = 0.71 and gives 5.
float BuildingMaterialSpawner::ShortageFactor(float ratio) {
    if (ratio <= 0.3f) return 1;
    if (ratio <= 0.5f) return 3;
    return 5;
}

// Doubles a material of which levels 1 to 4 are all held. The factor is the same for its four
// weights, so it moves the material against the others, not its levels against each other.
float BuildingMaterialSpawner::StateFactor(int stateAmount) {
    return stateAmount == 4 ? 2.0f : 1.0f;
}

// The random source serves both the pattern draws and the shuffle, so a caller's own seeded source
// together with the same source data repeats a result. On false, out is left clear.
bool BuildingMaterialSpawner::Spawn(int serial, MergeProto::MergeSpawnInfoConfig& out, Engine::Random* random) {
    out.Clear();
    std::string* text = trace;
    // Does nothing without a trace. The calls below still test text first, since their fmt::format
    // arguments would otherwise be built before write could skip them.
    auto write = [text](auto&&... parts) {
        if (text) (text->append(parts), ...);
    };
    Engine::Random& rng = RandomSource(random);
    std::array<MaterialKind, 4>& materials = Materials();

    // 1. Reset.
    for (MaterialKind& kind : materials) {
        kind.demand = 0;
        kind.containedValue = 0;
        kind.taskFactor = 0;
        kind.alarmFactor = 0;
        // Assigning a whole new entry also restores the pointer to the material, which a
        // default-made entry would lose.
        for (MaterialLevel& level : kind.levels)
            level = MaterialLevel{&kind, 0, 0, 0};
    }
    Weights().clear();

    // 2. One combination per material.
    const std::span<const Combination> group = CombinationGroup(serial);
    if (group.empty()) {
        Log::Error("未找到编号{0}对应的材料组合", serial);
        return false;
    }
    if (text) write(fmt::format("产出建筑材料, 编号:{0}------------------------\n", serial));
    for (MaterialKind& kind : materials) {
        // Each material draws its own row, so two materials may get the same one. The row count is
        // passed as the upper bound and relies on Int leaving it out.
        const Combination& combination = group[static_cast<std::size_t>(rng.Int(0, static_cast<int>(group.size())))];
        for (std::size_t k = 0; k < kind.levels.size(); ++k)
            kind.levels[k].expected = combination[k];
    }

    // 3. Demands of the town.
    std::array<int, 4> needs{};
    // Without this source the needs stay 0: no material becomes the task, and the patterns are
    // scaled by 1.
    if (sources.materialNeeds)
        Engine::SafeCall("BuildingMaterialSpawner.materialNeeds", [&] { needs = sources.materialNeeds(); });
    auto count = [](int series, int level) {
        int n = 0;
        if (sources.countEntities)
            Engine::SafeCall("BuildingMaterialSpawner.countEntities",
                             [&] { n = sources.countEntities(series, level); });
        return n;
    };
    // n is assigned only once the source has answered, so an unset source counts as nothing held.
    auto propAmount = [](ResourceType prop) {
        int n = 0;
        if (sources.propAmount)
            Engine::SafeCall("BuildingMaterialSpawner.propAmount", [&] { n = sources.propAmount(prop); });
        return n;
    };
    if (text) write("设置需求量------------------------\n");
    for (std::size_t i = 0; i < materials.size(); ++i) {
        materials[i].demand = needs[i];
        if (text) write(fmt::format("{0}:{1} ", materials[i].traceName, materials[i].demand));
    }
    if (text) write("\n");

    // 4. Existing amounts, levels 1 to 4 (counted by level index).
    if (text) write("设置现有量-------------------------\n");
    for (MaterialKind& kind : materials) {
        if (text) write(fmt::format("设置{0}现有量:", kind.traceName));
        for (std::size_t k = 0; k < kind.levels.size(); ++k) {
            // The source takes the level index, so k = 0 asks for level 1.
            kind.levels[k].existing = count(kind.series, static_cast<int>(k));
            if (text) write(fmt::format("Lv{0}:{1}\t", k + 1, kind.levels[k].existing));
        }
        if (text) write("\n");
    }

    // 5. State amounts.
    if (text) write("计算状态量--------------------------\n");
    for (MaterialKind& kind : materials) {
        // Counts levels with at least one item, not items: 3 of level 1 and 2 of level 3 give a
        // state of 2.
        const int state = static_cast<int>(std::count_if(
            kind.levels.begin(), kind.levels.end(), [](const MaterialLevel& level) { return level.existing > 0; }));
        for (MaterialLevel& level : kind.levels)
            level.state = state;
        if (text) write(fmt::format("{0}状态量:", kind.traceName), fmt::format("={0}\n", state));
    }

    // 6. Contained value: items of every level and the held props.
    if (text) write("计算所含总值------------------------------\n");
    const int propValue = LevelValue(5);
    for (MaterialKind& kind : materials) {
        if (text) write(fmt::format("计算{0}所含总值，实体:", kind.traceName));
        int value = 0;
        for (int level = 1; level <= kind.levelCount; ++level) {
            // Level 5 has no entry in the table, so it is counted here, with index 4. Example: 3
            // items of level 1, 2 of level 3 and one prop are worth 3*1 + 2*4 + 16 = 27.
            const int n = level <= static_cast<int>(kind.levels.size())
                              ? kind.levels[static_cast<std::size_t>(level - 1)].existing
                              : count(kind.series, level - 1);
            value += n * LevelValue(level);
            if (text) write(fmt::format("{0}({1}*{2})", n * LevelValue(level), n, LevelValue(level)));
        }
        const int props = propAmount(kind.prop);
        value += props * propValue;
        kind.containedValue = value;
        if (text)
            write(fmt::format(" 道具(已收集)总值:{0}({1})", props * propValue, props),
                  fmt::format("总计:{0}\n", value));
    }

    // 7. Task material: from the last material down, the first that lacks value for its demand.
    if (text) write("计算实际任务类型(需求数量>0并且任务总值>所含总值)--------------------\n");
    int taskType = 0;
    for (auto it = materials.rbegin(); it != materials.rend(); ++it) {
        // Demand is counted in top-level items worth 16 each. A demand of 2 needs 32, so a
        // contained value of 27 lacks.
        const int taskValue = it->demand * propValue;
        const bool lacks = it->demand > 0 && it->containedValue < taskValue;
        if (text)
            write(fmt::format("{0}需求数量{1} 任务总值{2} 所含总值:{3}", it->traceName, it->demand, taskValue,
                              it->containedValue),
                  lacks && taskType == 0 ? "√" : "", "\n");
        // Only the first hit is kept, but the loop goes on so that the trace shows every material.
        // If none lacks, 0 stays and no material gets the doubled task factor.
        if (lacks && taskType == 0) taskType = it->type;
    }
    if (text) write(fmt::format("实际任务类型:{0}\n", taskType));

    // 8. and 9. Task and alarm factors.
    if (text) write("计算任务系数-----------------------\n");
    for (MaterialKind& kind : materials) {
        kind.taskFactor = kind.type == taskType ? 2 : 1;
        if (text)
            write(fmt::format("{0}材料类型{1} 实际任务类型{2} 任务系数{3}\n", kind.traceName, kind.type, taskType,
                              kind.taskFactor));
    }
    if (text) write("计算报警系数-------------------------------\n");
    for (MaterialKind& kind : materials) {
        const int taskValue = kind.demand * propValue;
        // With a demand, enough means the full task value. Without one, it means more than 15,
        // that is, at least the worth of one top-level item.
        const bool enough =
            (kind.demand >= 1 && kind.containedValue >= taskValue) || (kind.demand < 1 && kind.containedValue > 15);
        kind.alarmFactor = enough ? 0.01f : 1.0f;
        if (text)
            write(fmt::format("{0}需求量:{1} 所含总值:{2} 任务总值:{3} 报警系数:{4}\n", kind.traceName, kind.demand,
                              kind.containedValue, taskValue, kind.alarmFactor));
    }

    // 10. Weights, in single precision and in this order of products.
    if (text) write("计算权重-------------------------------\n");
    std::vector<WeightEntry>& weights = Weights();
    for (MaterialKind& kind : materials) {
        // Only levels 1 to 4 get a weight, so level 5 is never produced.
        for (std::size_t k = 0; k < kind.levels.size(); ++k) {
            const MaterialLevel& level = kind.levels[k];
            // The floor of 0.01 and the demand of at least 1 keep expected above zero, which the
            // division below needs. A level with 0 in the pattern thus still gets a small weight.
            const float expected =
                std::max(static_cast<float>(level.expected), 0.01f) * static_cast<float>(std::max(1, kind.demand));
            const float shortage = std::max(0.01f, expected - static_cast<float>(level.existing));
            const float shortageFactor = ShortageFactor(shortage / expected);
            const float stateFactor = StateFactor(level.state);
            const float product = shortage * shortageFactor * stateFactor * static_cast<float>(kind.taskFactor);
            // Example for level 1 with pattern 7, demand 2, 3 held, state 2 and the task material:
            // expected 14, shortage 11, ratio 0.79, so 11 * 5 * 1 * 2 * 100 = 11000. Holding
            // enough of the material would cut that to about 110.
            const int weight = static_cast<int>(std::floor(kind.alarmFactor * product * 100.0f));
            weights.push_back(WeightEntry{weight, kind.series, static_cast<int>(k) + 1});
            if (text)
                write(fmt::format("{0}Lv{1}：", kind.traceName, k + 1),
                      fmt::format(
                          "下取整[空缺量({0}) * 空缺系数({1}) * 状态系数({2}) * 任务系数({3}) * 报警系数({4}) * 100]",
                          shortage, shortageFactor, stateFactor, kind.taskFactor, kind.alarmFactor),
                      fmt::format("={0}\n", weight));
        }
    }

    // 11. Shuffle, then the highest weight first; equal weights keep the shuffled order.
    GameUtil::ShuffleFrom(weights, 0, &rng);
    // The sort must be stable: otherwise the order of equal weights would no longer be the one the
    // shuffle drew. Entries of weight 0 stay in the list and can win if nothing is higher.
    std::stable_sort(weights.begin(), weights.end(),
                     [](const WeightEntry& a, const WeightEntry& b) { return a.weight > b.weight; });
    if (text) {
        write("权重列表(id-lv-权重)----------------------------------\n[");
        for (std::size_t i = 0; i < weights.size(); ++i)
            write(i ? ", " : "", fmt::format("{0}-{1}-{2}", weights[i].series, weights[i].level, weights[i].weight));
        write("]\n");
        // Logs the whole buffer, including text that was in it before this production.
        Log::Info(*text);
    }

    // 12. The result.
    if (weights.empty()) {
        Log::Error("未能产出");
        return false;
    }
    out.set_id(weights.front().series);
    // Weight entries count levels from 1, the result from 0: a winning level 1 goes out as 0.
    out.set_lv(weights.front().level - 1);
    return true;
}

} // namespace Game
