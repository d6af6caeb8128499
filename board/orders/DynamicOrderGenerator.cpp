/*
 * Tops up the generated orders of the loaded board to the quotas of the player's level band and
 * builds each one from what the board's generators can produce. The fill counts missing orders per
 * open type and generates them one by one. A generation gathers the shown orders and the
 * generators, walks each generator's products through the config, weighs the reachable series and
 * demands the heaviest at the level nearest the target difficulty. Its working lists are one
 * static set, cleared by the next generation, so generations must not overlap. Levels are counted
 * from 0 in code and from 1 in texts.
 */
#include "board/orders/DynamicOrderGenerator.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "core/config/ConfigMgr.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Game {

namespace {

using Type = DynamicOrderType;
using Band = DynamicOrderGenerator::LevelBand;

// Each row is a level range followed by its quotas as type, number of orders to keep shown, and
// target difficulty of one order. A count of 0 switches the type off for the band. At level 27,
// for example, the board is kept at two CoinSimple orders of 80, one CoinNormal of 200, one
// CoinHard of 400 and one MaterialNormal of 160.
constexpr Band LevelBands[] = {
    {1,
     19,
     {{{Type::CoinSimple, 3, 50},
       {Type::CoinNormal, 1, 150},
       {Type::CoinHard, 0, 0},
       {Type::CoinSuperHard, 0, 0},
       {Type::MaterialNormal, 1, 100}}}},
    {20,
     24,
     {{{Type::CoinSimple, 2, 80},
       {Type::CoinNormal, 2, 200},
       {Type::CoinHard, 0, 0},
       {Type::CoinSuperHard, 0, 0},
       {Type::MaterialNormal, 1, 160}}}},
    {25,
     29,
     {{{Type::CoinSimple, 2, 80},
       {Type::CoinNormal, 1, 200},
       {Type::CoinHard, 1, 400},
       {Type::CoinSuperHard, 0, 0},
       {Type::MaterialNormal, 1, 160}}}},
    {30,
     34,
     {{{Type::CoinSimple, 1, 100},
       {Type::CoinNormal, 2, 400},
       {Type::CoinHard, 1, 800},
       {Type::CoinSuperHard, 0, 0},
       {Type::MaterialNormal, 1, 200}}}},
    {35,
     39,
     {{{Type::CoinSimple, 1, 100},
       {Type::CoinNormal, 2, 400},
       {Type::CoinHard, 1, 800},
       {Type::CoinSuperHard, 1, 1250},
       {Type::MaterialNormal, 1, 250}}}},
    {40,
     49,
     {{{Type::CoinSimple, 1, 125},
       {Type::CoinNormal, 2, 500},
       {Type::CoinHard, 1, 1000},
       {Type::CoinSuperHard, 1, 1500},
       {Type::MaterialNormal, 1, 250}}}},
    // Never reached: the band above covers the same levels. Kept for the level range it is meant to get.
    {40,
     49,
     {{{Type::CoinSimple, 1, 150},
       {Type::CoinNormal, 2, 600},
       {Type::CoinHard, 1, 1200},
       {Type::CoinSuperHard, 1, 1750},
       {Type::MaterialNormal, 1, 300}}}},
};

// The building-material award of a material order, in the item text form (level counted from 1).
constexpr std::string_view MaterialAward = "9812-1";
// Both names are matched exactly against the configured tag list. If either is absent there, its
// index is -1, no series carries it, the candidate list stays empty and generation fails.
constexpr std::string_view OrderTag = "Order";
constexpr std::string_view GeneratorTag = "OriginCreator";

// A range test, so the coin types must stay contiguous in the enum: a non-coin type placed between
// these two would be given coin rules and a money reward.
bool IsCoinType(Type type) {
    return type >= Type::CoinSimple && type <= Type::CoinSuperHard;
}

// Types read from saved orders are cast from int unchecked, so a value that matches no enumerator
// falls through to the last return.
std::string_view TypeName(Type type) {
    switch (type) {
    case Type::None:
        return "None";
    case Type::CoinSimple:
        return "CoinSimple";
    case Type::CoinNormal:
        return "CoinNormal";
    case Type::CoinHard:
        return "CoinHard";
    case Type::CoinSuperHard:
        return "CoinSuperHard";
    case Type::MaterialNormal:
        return "MaterialNormal";
    }
    return "None";
}

// Separates generated orders from fixed ones by id alone. Quota counting relies on it, so a
// generated order whose id is not above the floor would count as fixed and be generated again.
bool IsDynamicId(int id) {
    return id > DynamicOrderIdFloor;
}

// Generators and deformers are never demanded.
bool IsDemandable(const MergeProto::MergeEntityConfig& config) {
    return !config.has_creatorcomp() && !config.has_deformcomp();
}

// Returns -1 both when no tag list is loaded and when the name is not in it. HasTag turns that
// into "no series has the tag", so callers can pass the result on unchecked.
int TagIndex(std::string_view name) {
    const auto* tags = ConfigMgr::Instance().GetTags();
    if (tags == nullptr) return -1;
    for (int i = 0; i < tags->size(); ++i)
        if (tags->Get(i) == name) return i;
    return -1;
}

bool HasTag(int series, int tagIndex) {
    return tagIndex >= 0 && ConfigMgr::Instance().GroupHasTag(series, tagIndex);
}

// The board shown, or null while none is loaded.
MergeGrid* LoadedGrid() {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeGrid* grid = mgr.Grid();
    // Orders are looked up by board name, so a grid whose name is still empty counts as not
    // loaded.
    if (grid == nullptr || mgr.BoardName().empty()) return nullptr;
    return grid;
}

// The caller's source comes first, then the context's, then a process-wide fallback. The number of
// demands is the one thing drawn from it; series and level follow from weights and distances.
Engine::Random& RandomSource(Engine::Random* random) {
    if (random) return *random;
    if (Engine::HasContext() && Engine::Ctx().random) return *Engine::Ctx().random;
    static Engine::Random fallback;
    return fallback;
}

// The working lists of a generation, cleared before each one and kept for the next.
struct WorkLists {
    std::vector<DynamicOrderGenerator::ShownDemand> shownDemands;
    // Per shown order: its type and its demands [begin, end) in shownDemands.
    struct Shown {
        Type type = Type::None;
        int begin = 0;
        int end = 0;
    };
    // Ranges are kept as indexes because shownDemands may reallocate while it is being filled,
    // which would break pointers into it.
    std::vector<Shown> shownOrders;
    std::vector<int> boardSeries;
    std::vector<DynamicOrderGenerator::GeneratorInfo> generators;
    std::vector<DynamicOrderGenerator::SeriesInfo> walked;
    std::vector<DynamicOrderGenerator::SeriesInfo> candidates;
    std::vector<std::pair<int, int>> visited;

    WorkLists() {
        shownDemands.reserve(32);
        shownOrders.reserve(16);
        boardSeries.reserve(64);
        generators.reserve(32);
        walked.reserve(64);
        candidates.reserve(32);
        visited.reserve(128);
    }
    // clear() empties the vectors but keeps their capacity, so repeated generations reuse the
    // memory.
    void Clear() {
        shownDemands.clear();
        shownOrders.clear();
        boardSeries.clear();
        generators.clear();
        walked.clear();
        candidates.clear();
        visited.clear();
    }
};

// One shared instance behind every generation, which is also what LastGenerators and
// LastCandidates expose.
WorkLists& Work() {
    static WorkLists lists;
    return lists;
}

// The trace of the outermost call: appends to the attached buffer and logs what this call added when it ends.
class TraceScope {
public:
    // Only a scope with a buffer counts towards the depth. The outermost one remembers where its
    // text starts, so a GenerateOrder inside a fill adds to the same block and the whole block is
    // logged once, when the fill's scope ends.
    explicit TraceScope(std::string* buffer) : text(buffer) {
        if (text && depth++ == 0) start = text->size();
    }
    ~TraceScope() {
        if (text && --depth == 0 && text->size() > start) Log::Info(std::string_view(*text).substr(start));
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // Tested before most fmt::format calls so that no text is built when no buffer is attached.
    explicit operator bool() const { return text != nullptr; }
    void Write(std::string_view part) const {
        if (text) text->append(part);
    }
    void Line(std::string_view part) const {
        if (!text) return;
        text->append(part);
        text->push_back('\n');
    }

private:
    std::string* text;
    static inline int depth = 0;
    static inline std::size_t start = 0;
};

// The series reachable from one generator (the walk of one GeneratorInfo).
class ReachabilityWalk {
public:
    // Remembers the end of the walked list as this generator's start, and forgets the visited
    // pairs. Each generator is therefore walked in full, even where an earlier one already reached
    // the same items.
    ReachabilityWalk(WorkLists& lists, int tag, int generatorIndex)
        : work(lists), orderTag(tag), generator(generatorIndex), begin(static_cast<int>(lists.walked.size())) {
        work.visited.clear();
    }

    // Follows everything an item can turn into or spawn, depth first. followNext is false only for
    // the generator itself, so merging it up is not counted as something it can supply now; its
    // products are followed to their next merge level.
    void Walk(int series, int level, bool followNext) {
        // Spawn tables can lead back to an item already seen, so each (series, level) pair is
        // expanded once per generator. Without this check such a loop would recurse forever.
        if (std::find(work.visited.begin(), work.visited.end(), std::pair{series, level}) != work.visited.end()) return;
        work.visited.emplace_back(series, level);
        const ConfigMgr& config = ConfigMgr::Instance();
        const MergeProto::MergeEntityConfig* item = config.GetItemConfig(series, level);
        if (item == nullptr) return;
        if (item->has_mergedefaultcomp()) {
            const auto& merge = item->mergedefaultcomp();
            // Merging gives the same series one level up. The config lookup stops the chain at the
            // top level.
            if (followNext && config.GetItemConfig(series, level + 1) != nullptr) Handle(series, level + 1, false);
            HandleAll(merge.spawn());
            HandleAll(merge.extraspawn());
        }
        if (item->has_creatorcomp()) {
            const auto& creator = item->creatorcomp();
            HandleAll(creator.spawn());
            HandleAll(creator.autospawngroup());
            HandleAll(creator.spawnondestroy());
        }
        if (item->has_deformcomp()) HandleAll(item->deformcomp().deformweights());
        if (item->has_mergetimercomp()) HandleAll(item->mergetimercomp().spawnondestroy());
    }

private:
    void HandleAll(const MergeProto::MergeSpawnWeightConfigGroup& group) {
        for (const auto& entry : group.weights()) {
            const auto& info = entry.spawninfo();
            Handle(info.id(), info.lv(), info.hasbubble());
        }
    }

    // Records the series if it is tagged and can be demanded at this level, then walks on either
    // way. An untagged or undemandable item can thus still lead to series that count.
    void Handle(int series, int level, bool inBubble) {
        // A bubbled product is dropped with everything behind it; the same item may still be
        // reached by another path.
        if (inBubble) return;
        if (!IsCandidate(series) && HasTag(series, orderTag)) {
            const auto* item = ConfigMgr::Instance().GetItemConfig(series, level);
            if (item != nullptr && IsDemandable(*item)) {
                // The entry is filled in before the recursion below, because a later emplace_back
                // may move the vector and leave this reference dangling.
                DynamicOrderGenerator::SeriesInfo& info = work.walked.emplace_back();
                info.series = series;
                info.difficulty = SeriesDifficulty(series);
                info.generator = generator;
            }
        }
        Walk(series, level, true);
    }

    // Looks only from this generator's start, so a series is listed once per generator but may
    // appear again under another one. The per-generator totals need those repeats; step 8 removes
    // them.
    bool IsCandidate(int series) const {
        for (std::size_t i = static_cast<std::size_t>(begin); i < work.walked.size(); ++i)
            if (work.walked[i].series == series) return true;
        return false;
    }

    // The difficulty of the highest level of the series that can be demanded; 0 when none.
    static int SeriesDifficulty(int series) {
        const auto* group = ConfigMgr::Instance().GetItemGroup(series);
        if (group == nullptr) return 0;
        // Searches from the top level down and skips generators and deformers, so a series that
        // ends in a generator gets the difficulty of the last ordinary item below it.
        for (int i = group->group_size() - 1; i >= 0; --i)
            if (IsDemandable(group->group(i))) return group->group(i).entitydifficulty();
        return 0;
    }

    WorkLists& work;
    int orderTag;
    int generator;
    int begin;
};

// Writes the demands as series-level pairs joined by commas, with the level counted from 1: series
// 500 at stored level 2 becomes "500-3".
std::string DemandTexts(const MergeProto::MergeOrderConfig& order) {
    std::string text;
    for (const auto& demand : order.demands()) {
        if (!text.empty()) text.push_back(',');
        text += fmt::format("{0}-{1}", demand.id(), demand.lv() + 1);
    }
    return text;
}

} // namespace

// --- tables ---

std::span<const DynamicOrderGenerator::LevelBand> DynamicOrderGenerator::Bands() {
    return LevelBands;
}

// The first matching row wins. Null for levels below 1 or above 49, and the fill then adds
// nothing.
const DynamicOrderGenerator::LevelBand* DynamicOrderGenerator::FindBand(int level) {
    for (const LevelBand& band : LevelBands)
        if (level >= band.minLevel && level <= band.maxLevel) return &band;
    return nullptr;
}

// The steps differ from the quota bands: within the band 40 to 49 the base is 10 up to level 44
// and 15 from level 45. Levels outside 1 to 59 give 0 and so a reward of 0.
int DynamicOrderGenerator::CoinBase(int level) {
    if (level >= 1 && level <= 19) return 4;
    if (level >= 20 && level <= 24) return 5;
    if (level >= 25 && level <= 29) return 6;
    if (level >= 30 && level <= 34) return 7;
    if (level >= 35 && level <= 44) return 10;
    if (level >= 45 && level <= 59) return 15;
    return 0;
}

float DynamicOrderGenerator::CoinCoefficient(DynamicOrderType type) {
    switch (type) {
    case Type::CoinSimple:
        return 0.6f;
    case Type::CoinNormal:
        return 0.75f;
    case Type::CoinHard:
        return 0.8f;
    case Type::CoinSuperHard:
        return 0.95f;
    default:
        return 0.0f;
    }
}

// Multiplies base, coefficient and the summed difficulty of the demanded items, and rounds down.
int DynamicOrderGenerator::CoinReward(int level, DynamicOrderType type, float totalDifficulty) {
    const float product = static_cast<float>(CoinBase(level)) * CoinCoefficient(type) * totalDifficulty;
    int money = static_cast<int>(std::floor(product));
    // Sums above 100 are cut down to a multiple of 50. At level 20, a CoinNormal order of total
    // difficulty 210 gives 5 * 0.75 * 210 = 787.5, floored to 787; 787 % 100 is 87, 87 % 50 is 37,
    // and 787 - 37 = 750. Sums up to 100 are kept as they are.
    if (money > 100) money -= (money % 100) % 50;
    return money;
}

// Refers to the shared lists, so the next generation on a loaded board overwrites the contents.
// Every generator series found is here, including those too far down the list to supply
// candidates.
const std::vector<DynamicOrderGenerator::GeneratorInfo>& DynamicOrderGenerator::LastGenerators() {
    return Work().generators;
}

// Shares the lifetime of LastGenerators. totalWeight is from the last demand computed, while the
// first pick's firstPickWeight is lowered after its own round; after a one-demand order the picked
// series shows 1 next to a total that was computed with 5.
const std::vector<DynamicOrderGenerator::SeriesInfo>& DynamicOrderGenerator::LastCandidates() {
    return Work().candidates;
}

// --- hooks ---

void DynamicOrderGenerator::SetBuildingUnlockedHook(std::function<bool(int)> hook) {
    // An empty function removes the condition: coin orders then depend on the number of fixed
    // orders alone.
    buildingUnlocked = std::move(hook);
}

// The buffer is not owned and is only appended to, so it must outlive every generation made while
// attached, and the caller empties it. Null turns the trace off.
void DynamicOrderGenerator::AttachTrace(std::string* buffer) {
    trace = buffer;
}

// --- open types ---

bool DynamicOrderGenerator::IsOrderTypeOpen(DynamicOrderType type) {
    if (LoadedGrid() == nullptr) return false;
    const std::string& board = MergeGameMgr::Instance().BoardName();
    if (IsCoinType(type)) {
        // Coin orders wait until the fixed orders have thinned out: they stay closed while more
        // than MaxFixedOrdersForCoins of them are shown.
        int fixed = 0;
        for (const MergeOrderData& order : PlayerDataMgr::GetOrders(board))
            if (!IsDynamicId(order.ID)) ++fixed;
        if (fixed > MaxFixedOrdersForCoins) return false;
        if (!buildingUnlocked) return true;
        // A hook that fails keeps the coin orders closed.
        bool unlocked = false;
        Engine::SafeCall("DynamicOrderGenerator.buildingUnlocked",
                         [&] { unlocked = buildingUnlocked(MaterialBuildingGroup); });
        return unlocked;
    }
    if (type == Type::MaterialNormal) {
        // Material orders open once MaterialUnlockOrder is among this board's past orders.
        const auto& past = PlayerDataMgr::GetPastOrders(board);
        return std::find(past.begin(), past.end(), MaterialUnlockOrder) != past.end();
    }
    // None and unknown types are never open, so the fill skips them.
    return false;
}

// --- fill ---

void DynamicOrderGenerator::FillDynamicOrders(OrderList& out) {
    FillDynamicOrders(out, nullptr);
}

// Counts what is missing for all types first and generates afterwards. New orders are appended to
// out, and whatever out already holds is neither cleared nor counted.
void DynamicOrderGenerator::FillDynamicOrders(OrderList& out, Engine::Random* random) {
    if (LoadedGrid() == nullptr) return;
    const std::string& board = MergeGameMgr::Instance().BoardName();
    const auto& orders = PlayerDataMgr::GetOrders(board);
    const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    const LevelBand* band = FindBand(level);
    if (band == nullptr) return;

    struct Need {
        Type type = Type::None;
        int need = 0;
        int difficulty = 0;
    };
    // One slot per quota of a band. needCount is not checked against the size, so a band with more
    // quotas needs a larger array.
    std::array<Need, 5> needs{};
    std::size_t needCount = 0;
    for (const Quota& quota : band->quotas) {
        if (quota.count <= 0 || !IsOrderTypeOpen(quota.type)) continue;
        int shown = 0;
        for (const MergeOrderData& order : orders)
            if (IsDynamicId(order.ID) && order.DynamicOrderType == static_cast<int>(quota.type)) ++shown;
        // With a quota of 2 and one such order shown, one is needed. More shown than the quota
        // gives a negative number and is left alone; surplus orders are not removed.
        const int need = quota.count - shown;
        if (need > 0) needs[needCount++] = {quota.type, need, quota.difficulty};
    }
    if (needCount == 0) return;

    // Opened only once something is missing, so a fill with nothing to do leaves no trace.
    TraceScope text(trace);
    if (text) {
        text.Write(fmt::format("需要补充动态订单，当前等级:{0}\n", level));
        for (std::size_t i = 0; i < needCount; ++i)
            text.Write(fmt::format("类型:{0} 需要:{1}\n", TypeName(needs[i].type), needs[i].need));
    }
    for (std::size_t i = 0; i < needCount; ++i) {
        for (int k = 0; k < needs[i].need; ++k) {
            auto order = GenerateOrder(needs[i].type, needs[i].difficulty, random);
            // A failed generation is dropped without a retry, so out may receive fewer orders than
            // needed; a later fill counts the gap afresh.
            if (order) out.emplace_back(needs[i].type, std::move(*order));
        }
    }
}

// --- one order ---

std::optional<MergeProto::MergeOrderConfig> DynamicOrderGenerator::GenerateOrder(DynamicOrderType type,
                                                                                 int difficulty) {
    return GenerateOrder(type, difficulty, nullptr);
}

// Builds a single order without asking whether the type is open or its quota is full; the fill
// checks both beforehand. Success takes a new order id and writes a record, but placing the order
// on the board is left to the caller.
std::optional<MergeProto::MergeOrderConfig> DynamicOrderGenerator::GenerateOrder(DynamicOrderType type, int difficulty,
                                                                                 Engine::Random* random) {
    // 1. A board.
    MergeGrid* grid = LoadedGrid();
    // Returns before the lists are cleared, so the results of the previous generation stay
    // readable.
    if (grid == nullptr) return std::nullopt;
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    const std::string& board = mgr.BoardName();
    const ConfigMgr& config = ConfigMgr::Instance();
    WorkLists& work = Work();
    work.Clear();
    TraceScope text(trace);
    // Shared exit for the failures below. They all happen before an id is taken or a record
    // written, so a failed generation leaves the saved orders as they were.
    auto fail = [&text](std::string_view why) -> std::optional<MergeProto::MergeOrderConfig> {
        text.Write(why);
        text.Line("未能生成订单");
        return std::nullopt;
    };

    // 2. One or two demands, each of an equal share of the difficulty.
    const int demandCount = RandomSource(random).Int(1, 3);
    // Integer division, so 125 split over two demands aims at 62 each. This is only a target: the
    // reward is computed from the difficulty of the items actually chosen.
    const int itemDifficulty = difficulty / demandCount;
    if (text)
        text.Write(fmt::format("生成订单:{0} 难度:{1} 需求数量:{2} 物品难度:{3}==============\n", TypeName(type),
                               difficulty, demandCount, itemDifficulty));

    // 3. What the last completed order of this type asked for.
    const std::optional<CompleteDynamicOrderRecord> last =
        PlayerDataMgr::GetLastCompletedDynamicOrder(static_cast<int>(type));
    if (text) {
        std::string record = "null";
        if (last) {
            std::string demands;
            for (const auto& entity : last->Entities) {
                if (!demands.empty()) demands.push_back(',');
                demands += fmt::format("{0}-{1}", entity.EntityId, entity.EntityLv + 1);
            }
            record = fmt::format("类型:{0},需求:{1}", TypeName(static_cast<Type>(last->Type)), demands);
        }
        text.Write(fmt::format("上次完成的动态订单记录:{0}\n", record));
    }

    // 4. The orders on screen and whether their items are at hand.
    text.Line("当前显示订单列表======================");
    // An order whose config is not found gets an empty range and so occupies no series.
    for (const MergeOrderData& order : PlayerDataMgr::GetOrders(board)) {
        WorkLists::Shown& shown = work.shownOrders.emplace_back();
        shown.type = static_cast<Type>(order.DynamicOrderType);
        shown.begin = static_cast<int>(work.shownDemands.size());
        if (const auto* orderConfig = mgr.FindOrderConfig(order.ID)) {
            for (const auto& demand : orderConfig->demands()) {
                // State 2 means at least one item of exactly this series and level is on the grid,
                // 1 means none is. The demanded count is not compared.
                const int state = grid->CountEntities(demand.id(), demand.lv()) > 0 ? 2 : 1;
                work.shownDemands.push_back({demand.id(), demand.lv(), state});
            }
        }
        shown.end = static_cast<int>(work.shownDemands.size());
        if (text) {
            text.Write(fmt::format("类型:{0} ", TypeName(shown.type)));
            text.Write("需求(Id-Lv-State):");
            for (int i = shown.begin; i < shown.end; ++i) {
                const ShownDemand& d = work.shownDemands[static_cast<std::size_t>(i)];
                text.Write(fmt::format("{0}-{1}-{2} ", d.series, d.level + 1, d.state));
            }
            text.Write("\n");
        }
    }

    // 5. The order series on the usable cells.
    text.Line("计算棋盘上实体状态======================");
    const int orderTag = TagIndex(OrderTag);
    const int generatorTag = TagIndex(GeneratorTag);
    grid->ForEachUsableEntity(
        [&](MergeEntity* item) {
            // A series is added once per item, so duplicates occur; step 9 only asks whether it is
            // present.
            if (HasTag(item->Id(), orderTag)) work.boardSeries.push_back(item->Id());
        },
        false, false);

    // 6. Each generator series once, by its highest-level, latest-spawned item.
    text.Line("筛选一级生成器");
    grid->ForEachUsableEntity(
        [&](MergeEntity* item) {
            for (auto it = work.generators.rbegin(); it != work.generators.rend(); ++it) {
                if (it->series != item->Id()) continue;
                // A higher level always replaces the stored item, and at equal level the later
                // spawn does. A level 4 item thus beats a newer level 3 one, and the older spawn
                // time then decides its place in the sort below.
                if (item->Level() > it->level || (item->Level() == it->level && item->SpawnTime() > it->spawnTime)) {
                    it->item = item;
                    it->level = item->Level();
                    it->spawnTime = item->SpawnTime();
                }
                return;
            }
            // Checked only for a series not listed yet, since listed ones have already passed.
            if (!HasTag(item->Id(), generatorTag)) return;
            GeneratorInfo& info = work.generators.emplace_back();
            info.item = item;
            info.series = item->Id();
            info.level = item->Level();
            info.spawnTime = item->SpawnTime();
        },
        true, true);

    // 7. Newest first; the weights and candidate series of each generator.
    std::stable_sort(work.generators.begin(), work.generators.end(),
                     [](const GeneratorInfo& a, const GeneratorInfo& b) { return a.spawnTime > b.spawnTime; });
    // Must run after the sort: productionWeight and the index stored in each walked series both
    // refer to the sorted position.
    for (std::size_t i = 0; i < work.generators.size(); ++i) {
        GeneratorInfo& gen = work.generators[i];
        gen.productionWeight = i < SupplyingGenerators ? 1 : 0;
        // Only CoinSuperHard orders tell generators apart here: those at stored level 3 or above,
        // shown as 4, count tenfold. For other types the factor is 1 throughout.
        gen.superHardWeight = type == Type::CoinSuperHard && gen.level >= 3 ? 10 : 1;
        gen.seriesBegin = static_cast<int>(work.walked.size());
        ReachabilityWalk(work, orderTag, static_cast<int>(i)).Walk(gen.series, gen.level, false);
        gen.seriesEnd = static_cast<int>(work.walked.size());
        gen.seriesTotal = gen.seriesEnd - gen.seriesBegin;
        for (int s = gen.seriesBegin; s < gen.seriesEnd; ++s) {
            SeriesInfo& series = work.walked[static_cast<std::size_t>(s)];
            // Any shown demand for the series marks it occupied, whatever the level. With several
            // demands the highest state wins, so one that is at hand makes the series count as
            // delivered.
            for (const ShownDemand& demand : work.shownDemands) {
                if (demand.series != series.series) continue;
                series.occupied = 1;
                series.deliveryState = std::max(series.deliveryState, demand.state);
            }
            gen.occupiedTotal += series.occupied;
            if (series.deliveryState == 2) ++gen.deliveredTotal;
        }
        gen.availableTotal = gen.seriesTotal - gen.occupiedTotal;
        gen.undeliveredTotal = gen.seriesTotal - gen.deliveredTotal;
        // Favours generators already partly in use. With four series, one occupied gives 10, none
        // gives 6 and all four give 1. A generator that reaches no series also gets 1.
        gen.generatorWeight = gen.availableTotal < 1 ? 1 : (gen.occupiedTotal < 1 ? 6 : 10);
        for (int s = gen.seriesBegin; s < gen.seriesEnd; ++s)
            work.walked[static_cast<std::size_t>(s)].undelivered = gen.undeliveredTotal;
    }
    if (text) {
        text.Line("====================生成器数据====================");
        for (const GeneratorInfo& gen : work.generators) {
            std::string series;
            for (int s = gen.seriesBegin; s < gen.seriesEnd; ++s) {
                if (!series.empty()) series.push_back(',');
                series += fmt::format("{0}", work.walked[static_cast<std::size_t>(s)].series);
            }
            text.Write(fmt::format("{0}-{1} 创建时间:{2} 生产权重:{3} 超难权重:{4} 旗下实体:{5} 旗下总量:{6} "
                                   "占用总量:{7} 可用总量:{8} 交付总量:{9} 未交付总量:{10} 生成器权重:{11}\n",
                                   gen.series, gen.level + 1, gen.spawnTime, gen.productionWeight, gen.superHardWeight,
                                   series, gen.seriesTotal, gen.occupiedTotal, gen.availableTotal, gen.deliveredTotal,
                                   gen.undeliveredTotal, gen.generatorWeight));
        }
    }

    // 8. The candidates of the five newest generators, each series once.
    text.Line("汇总生成器系列数据");
    // Generators beyond this limit were still walked, so they show up in the trace, but they add
    // no candidates.
    const std::size_t supplying = std::min<std::size_t>(work.generators.size(), SupplyingGenerators);
    for (std::size_t g = 0; g < supplying; ++g) {
        const GeneratorInfo& gen = work.generators[g];
        for (int s = gen.seriesBegin; s < gen.seriesEnd; ++s) {
            const SeriesInfo& series = work.walked[static_cast<std::size_t>(s)];
            // A series reachable from several generators stays with the newest one, whose weights
            // it then takes in step 9.
            const bool listed = std::any_of(work.candidates.begin(), work.candidates.end(),
                                            [&](const SeriesInfo& c) { return c.series == series.series; });
            if (!listed) work.candidates.push_back(series);
        }
    }

    // 9. The factors of each candidate.
    for (SeriesInfo& c : work.candidates) {
        const GeneratorInfo& gen = work.generators[static_cast<std::size_t>(c.generator)];
        // A series counts in full if its top demandable level reaches 80% of the target. For a
        // target of 200 the mark is 160: a series of 170 gets 1, one of 150 gets 0.1.
        c.difficultyWeight =
            static_cast<float>(c.difficulty) >= 0.8f * static_cast<float>(itemDifficulty) ? 1.0f : 0.1f;
        // The widest spread of the factors: a series no shown order asks for outweighs an occupied
        // one a hundredfold, all else equal.
        c.orderWeight = c.occupied ? 0.1f : 10.0f;
        // Drops to 0.1 once every series of the generator is at hand for some shown order.
        c.associationWeight = gen.undeliveredTotal > 0 ? 7.0f : 0.1f;
        c.productionWeight = gen.productionWeight;
        c.superHardWeight = gen.superHardWeight;
        c.generatorWeight = gen.generatorWeight;
        c.boardWeight =
            std::find(work.boardSeries.begin(), work.boardSeries.end(), c.series) != work.boardSeries.end() ? 10 : 6;
        const bool predecessor =
            last && std::any_of(last->Entities.begin(), last->Entities.end(),
                                [&](const CompleteDynamicOrderEntity& e) { return e.EntityId == c.series; });
        // Makes a series from the last completed order of this type five times less likely to lead
        // again.
        c.predecessorWeight = predecessor ? 1 : 5;
        c.firstPickWeight = 5;
    }

    // 10. The demands: the heaviest series, at the level whose difficulty is closest.
    MergeProto::MergeOrderConfig order;
    float totalDifficulty = 0;
    for (int k = 1; k <= demandCount; ++k) {
        if (text) text.Write(fmt::format("计算第{0}个需求\n", k));
        SeriesInfo* picked = nullptr;
        for (SeriesInfo& c : work.candidates) {
            // Recomputed for each demand because firstPickWeight changes in between. A free series
            // on the board, hard enough, from a partly used generator and not in the last order
            // gets 10 * 7 * 10 * 10 * 5 * 5 = 175000 for a type other than CoinSuperHard.
            c.totalWeight = c.difficultyWeight * c.orderWeight * c.associationWeight *
                            static_cast<float>(c.productionWeight) * static_cast<float>(c.superHardWeight) *
                            static_cast<float>(c.generatorWeight) * static_cast<float>(c.boardWeight) *
                            static_cast<float>(c.predecessorWeight) * static_cast<float>(c.firstPickWeight);
            // The strict comparison keeps the earlier candidate on a tie, which favours the newer
            // generator. The pointer stays valid because the candidate list no longer grows.
            if (picked == nullptr || c.totalWeight > picked->totalWeight) picked = &c;
        }
        if (text) {
            text.Line("====================实体系列数据====================");
            for (const SeriesInfo& c : work.candidates) {
                const GeneratorInfo& gen = work.generators[static_cast<std::size_t>(c.generator)];
                text.Write(fmt::format("{0} 所属:{1} 系列难度:{2} 被占用:{3} 未占用:{4} 交付状态:{5} 难度权重:{6} "
                                       "订单权重:{7} 关联权重:{8} 生产权重:{9} 超难权重:{10} 生成器权重:{11} "
                                       "棋盘权重:{12} 前序权重:{13} #1权重:{14} 总权重:{15}\n",
                                       c.series, gen.series, c.difficulty, c.occupied, c.undelivered, c.deliveryState,
                                       c.difficultyWeight, c.orderWeight, c.associationWeight, c.productionWeight,
                                       c.superHardWeight, c.generatorWeight, c.boardWeight, c.predecessorWeight,
                                       c.firstPickWeight, c.totalWeight));
            }
        }
        // Reached only when there are no candidates, for instance when the board has no tagged
        // generator.
        if (picked == nullptr) return fail("未能正确计算出需求系列ID!!!!!!!!!!!!!!!!!!!!\n");
        if (text) text.Write(fmt::format("第{0}个需求为:{1}\n", k, picked->series));

        text.Line("计算需求的等级");
        text.Line("======等级计算======");
        int level = -1;
        int bestGap = 0;
        float realDifficulty = 0;
        if (const auto* group = config.GetItemGroup(picked->series)) {
            for (int lv = 0; lv < group->group_size(); ++lv) {
                const MergeProto::MergeEntityConfig& item = group->group(lv);
                if (!IsDemandable(item)) continue;
                const int gap = std::abs(item.entitydifficulty() - itemDifficulty);
                if (text) text.Write(fmt::format("等级:{0} 难度差:{1}\n", lv + 1, gap));
                // On equal gaps the lower level stays. For a target of 100 and levels of
                // difficulty 40, 90 and 110, the gaps are 60, 10 and 10, so the item of 90 is
                // taken and 90 goes into the reward.
                if (level < 0 || gap < bestGap) {
                    level = lv;
                    bestGap = gap;
                    realDifficulty = static_cast<float>(item.entitydifficulty());
                }
            }
        }
        if (level < 0)
            return fail(fmt::format("未能正确计算出需求系列{0}对应的等级!!!!!!!!!!!!!!!!!!!!\n", picked->series));
        if (text)
            text.Write(
                fmt::format("第{0}个需求为:{1}-{2}，实际难度为:{3}\n", k, picked->series, level + 1, realDifficulty));
        MergeProto::MergeOrderEntity* demand = order.add_demands();
        demand->set_id(picked->series);
        // Stored counting from 0, as the config lookups expect; only the texts add 1.
        demand->set_lv(level);
        demand->set_count(1);
        totalDifficulty += realDifficulty;
        // Lowers the first pick to a fifth for the second demand: 175000 becomes 35000, so a
        // sibling that is off the board but otherwise equal wins with 105000. If no other
        // candidate is heavier, the same series is demanded again, at the same level.
        if (k == 1) picked->firstPickWeight = 1;
    }

    // 11. The order.
    order.set_id(PlayerDataMgr::NextDynamicOrderId(board));

    // 12. Its reward.
    if (text) text.Write(fmt::format("计算奖励，当前类型为:{0}\n", TypeName(type)));
    if (IsCoinType(type)) {
        // Uses the player's current level, not the band the difficulty came from.
        const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
        const int money = CoinReward(level, type, totalDifficulty);
        if (text) {
            text.Line("计算金币");
            const float product = static_cast<float>(CoinBase(level)) * CoinCoefficient(type) * totalDifficulty;
            text.Write(fmt::format("计算金币：基础({0}) * 系数({1}) * 总难度({2}) = {3}\n", CoinBase(level),
                                   CoinCoefficient(type), totalDifficulty, product));
            text.Write(fmt::format("实际金币：{0}\n", money));
        }
        order.set_money(money);
    } else if (type == Type::MaterialNormal) {
        MergeProto::Set(*order.mutable_award(), MaterialAward);
        if (text) text.Write(fmt::format("材料奖励：{0}\n", MergeProto::GetString(order.award())));
    }

    // 13. The record of the generated order.
    const auto& demands = order.demands();
    // The first demand is sure to exist: at least one is drawn, and a pick that fails has already
    // returned.
    const std::string demand1 = fmt::format("{0}-{1}", demands.Get(0).id(), demands.Get(0).lv() + 1);
    const std::string demand2 =
        demands.size() > 1 ? fmt::format("{0}-{1}", demands.Get(1).id(), demands.Get(1).lv() + 1) : std::string();
    // Stores the difficulty asked for next to the one reached, so the two can differ. An order
    // with a single demand has an empty second text.
    PlayerDataMgr::AddDynamicOrderRecord(order.id(), static_cast<int>(type), difficulty, totalDifficulty, demand1,
                                         demand2, order.money(), StaticHelpers::FormatDateTime(GameClock::Now()));
    if (text) {
        const std::string award = order.has_award() ? fmt::format("{0}-{1}-{2}", order.award().id(),
                                                                  order.award().lv() + 1, order.award().count())
                                                    : std::string("无");
        text.Write(fmt::format("返回订单，ID:{0} 需求:{1} 金币:{2} 奖励:{3}\n", order.id(), DemandTexts(order),
                               order.money(), award));
    }
    return order;
}

} // namespace Game
