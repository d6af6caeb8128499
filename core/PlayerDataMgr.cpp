/*
 * Keeps the player's saved state in memory and writes it back through SaveMgr. A cache is filled
 * from storage on first access, and later calls work on that copy. Most setters change the cache
 * and save at once, but accessors that return a reference leave the saving to the caller, through
 * the matching Save method. Many tables are plain integer lists cut into fixed groups of two,
 * three or four, so their lengths must stay multiples of the group size; scans skip an incomplete
 * tail and appends cut it off first. ResetCaches drops the copies, so the next access reads
 * storage again.
 */
#include "core/PlayerDataMgr.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/io/PrefStore.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace Game {

namespace {
using Key = PlayerDataKey;
// NextEnergyGiftIndex passes over slots holding this value; any other state, including the 0 of a
// slot never written, still counts as open.
constexpr int EnergyGiftTaken = 2;
} // namespace

// The hook decides when it is set and answers with a non-empty name; otherwise the board is
// "main".
std::string PlayerDataMgr::CurrentBoard() {
    if (currentBoardHook) {
        std::string board = currentBoardHook();
        if (!board.empty()) return board;
    }
    return "main";
}

// An empty name means the current board. Any name other than "massion" gets the main keys, so an
// unknown board name reads and writes the data of main.
BoardKeys PlayerDataMgr::GetBoardKeys(std::string_view board) {
    std::string name = board.empty() ? CurrentBoard() : std::string(board);
    if (name == "massion")
        return {Key::DynamicOrderMassion, Key::DynamicOrderIdMassion, Key::CurOrderMassion, Key::PastOrderMassion,
                Key::CacheMassion};
    return {Key::DynamicOrderMain, Key::DynamicOrderIdMain, Key::CurOrderMain, Key::PastOrderMain, Key::CacheMain};
}

// Returns false only when text was present but could not be read; an empty text is a normal start
// and gives a default record with true. Either way the record can be used afterwards.
template <class T> bool PlayerDataMgr::LoadRecordText(PlayerDataKey key, T& record) {
    record = T{};
    std::string text = SaveMgr::GetString(key);
    if (text.empty()) return true;
    std::string error;
    try {
        // Parsing goes into a separate object, so a parse that fails halfway leaves the record at
        // its default instead of partly filled.
        T parsed{};
        if (RecordFromText(text, parsed, &error)) {
            record = std::move(parsed);
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The default is about to take the key over on the next save: keep the player's text beside it.
    // An older copy under the side key is not written over: the next free "<KeyName>.bad.N" is used.
    std::string side = SaveMgr::KeyName(key) + ".bad";
    // The search stops at a name that is free or that already holds this same text, so meeting the
    // same bad text again adds no further copy. With other texts under ".bad" and ".bad.2", the
    // copy goes to ".bad.3".
    for (int n = 2; Engine::Ctx().prefs->Contains(side) && Engine::Ctx().prefs->ReadString(side) != text; ++n)
        side = fmt::format("{0}.bad.{1}", SaveMgr::KeyName(key), n);
    Engine::Ctx().prefs->WriteString(side, text);
    Log::Error("unreadable record {0} ({1}) kept as {2}; the default takes its place", SaveMgr::KeyName(key), error,
               side);
    // LastCompleted uses this result to drop the key; the order lists ignore it and go on with the
    // default.
    return false;
}

// --- orders ---

std::int32_t PlayerDataMgr::NextDynamicOrderId(std::string_view board) {
    Key key = GetBoardKeys(board).dynamicOrderId;
    // The counter is seeded on first use by testing for the key, not for a zero value, so a stored
    // 0 would be kept as it is.
    if (!SaveMgr::HasKey(key)) SaveMgr::SetInt(key, DynamicOrderIdBase);
    std::int32_t v = SaveMgr::GetInt(key);
    // The counter moves by two and the number in between is handed out: from a stored 100 the call
    // returns 101 and stores 102, and the next returns 103. The new value is saved before
    // returning, so an id is not given twice.
    SaveMgr::SetInt(key, v + 2);
    return v + 1;
}

// Returns the cached list itself. Edits through the reference last only in memory until
// SaveDynamicOrders is called for the same board.
std::vector<MergeProto::MergeOrderConfig>& PlayerDataMgr::GetDynamicOrders(std::string_view board) {
    Key key = GetBoardKeys(board).dynamicOrders;
    const std::string& name = SaveMgr::KeyName(key);
    auto it = dynamicOrders.find(name);
    if (it == dynamicOrders.end()) {
        // The entry is put into the cache before loading, so an unreadable text is dealt with once
        // and later calls get the empty list without parsing again.
        it = dynamicOrders.emplace(name, MergeDynamicOrderList{}).first;
        LoadRecordText(key, it->second);
    }
    return it->second.Orders;
}

void PlayerDataMgr::SaveDynamicOrders(std::string_view board) {
    Key key = GetBoardKeys(board).dynamicOrders;
    // Called for its side effect: it makes sure the cache entry exists, so the find on the next
    // line cannot return end(). It also means that saving a board not yet read writes back its
    // loaded orders rather than an empty list.
    GetDynamicOrders(board);
    SaveMgr::SetString(key, RecordToText(dynamicOrders.find(SaveMgr::KeyName(key))->second));
}

// Works like GetDynamicOrders, with its own cache and key; changes need SaveOrders to be kept.
std::vector<MergeOrderData>& PlayerDataMgr::GetOrders(std::string_view board) {
    Key key = GetBoardKeys(board).orders;
    const std::string& name = SaveMgr::KeyName(key);
    auto it = orders.find(name);
    if (it == orders.end()) {
        it = orders.emplace(name, MergeOrdersData{}).first;
        LoadRecordText(key, it->second);
    }
    return it->second.Orders;
}

void PlayerDataMgr::SaveOrders(std::string_view board) {
    Key key = GetBoardKeys(board).orders;
    // Loads the entry if needed, because the result of the find below is dereferenced without a
    // check.
    GetOrders(board);
    SaveMgr::SetString(key, RecordToText(orders.find(SaveMgr::KeyName(key))->second));
}

// Gives a copy, so changing the result does not change the stored order; edit through GetOrders
// for that.
std::optional<MergeOrderData> PlayerDataMgr::FindOrder(int id, std::string_view board) {
    for (const MergeOrderData& o : GetOrders(board))
        if (o.ID == id) return o;
    return std::nullopt;
}

// Works on the current board and searches from the back, so of several orders with the same id the
// last one goes. Only the cached list changes: the caller has to call SaveOrders to make the
// removal permanent.
std::optional<MergeOrderData> PlayerDataMgr::RemoveOrder(int id) {
    auto& list = GetOrders({});
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->ID != id) continue;
        MergeOrderData out = *it;
        // A reverse iterator's base() points one element past the one it refers to, so it is
        // advanced first. In a list of three with the match at index 2, it.base() is end(), while
        // std::next(it).base() is index 2.
        list.erase(std::next(it).base());
        return out;
    }
    return std::nullopt;
}

std::vector<std::int32_t>& PlayerDataMgr::GetPastOrders(std::string_view board) {
    return IntList(GetBoardKeys(board).pastOrders);
}

void PlayerDataMgr::SavePastOrders(std::string_view board) {
    SaveList(GetBoardKeys(board).pastOrders);
}

// The list is flat: each reward takes two neighbouring numbers, id and then level. Code that
// removes one must take both, or every later pair is read shifted.
std::vector<std::int32_t>& PlayerDataMgr::GetPendingRewards(std::string_view board) {
    return IntList(GetBoardKeys(board).pendingRewards);
}

void PlayerDataMgr::SavePendingRewards(std::string_view board) {
    SaveList(GetBoardKeys(board).pendingRewards);
}

// A count is stored as repeated pairs, not as a number: id 7, level 2, count 3 appends 7, 2, 7, 2,
// 7, 2. A count of zero or less neither changes nor saves the list.
void PlayerDataMgr::AddPendingReward(int id, int level, int count, std::string_view board) {
    if (count <= 0) return;
    auto& list = GetPendingRewards(board);
    for (int i = 0; i < count; ++i) {
        list.push_back(id);
        list.push_back(level);
    }
    SavePendingRewards(board);
}

// Rewards from a prop go to "main" whichever board is current, unlike those from a demand, where
// the caller names the board.
void PlayerDataMgr::AddPendingRewardFromProp(const MergeProto::MergePropConfig& prop) {
    AddPendingReward(prop.entityid(), prop.entitylv(), prop.count(), "main");
}

void PlayerDataMgr::AddPendingRewardFromDemand(const MergeProto::MergeOrderEntity& demand, std::string_view board) {
    AddPendingReward(demand.id(), demand.lv(), demand.count(), board);
}

CompleteDynamicOrderRecordList& PlayerDataMgr::LastCompleted() {
    if (!lastCompleted) {
        lastCompleted.emplace();
        // An unreadable text is kept under its side key; the key itself is then dropped.
        if (!LoadRecordText(Key::LastCompleteDynamicOrderRecord, *lastCompleted))
            SaveMgr::DeleteKey(Key::LastCompleteDynamicOrderRecord);
    }
    return *lastCompleted;
}

std::optional<CompleteDynamicOrderRecord> PlayerDataMgr::GetLastCompletedDynamicOrder(int type) {
    for (const auto& r : LastCompleted().List)
        if (r.Type == type) return r;
    return std::nullopt;
}

// Holds one entry per type: a later order of the same type replaces the entities of the earlier
// one. Type 0 and a null order are ignored.
void PlayerDataMgr::SetLastCompletedDynamicOrder(int type, const MergeProto::MergeOrderConfig* orderConfig) {
    if (type == 0 || orderConfig == nullptr) return;
    auto& list = LastCompleted().List;
    auto it = std::find_if(list.begin(), list.end(), [type](const auto& r) { return r.Type == type; });
    if (it == list.end()) {
        list.push_back({});
        // The iterator was end() and the append may have moved the elements, so it is taken again
        // from the new last entry.
        it = std::prev(list.end());
        it->Type = type;
    }
    it->Entities.clear();
    // Only id and level of a demand are kept; its count is not part of the record.
    for (const auto& demand : orderConfig->demands())
        it->Entities.push_back({demand.id(), demand.lv()});
    SaveMgr::SetString(Key::LastCompleteDynamicOrderRecord, RecordToText(LastCompleted()));
}

namespace {
// A record file: an unreadable text logs the owner's message, is moved aside, and the default is used.
template <class T, class Log>
void LoadRecordFile(const std::optional<std::string>& text, std::string_view file, T& record, Log&& log) {
    record = T{};
    // A missing file and an empty one both mean a fresh start, so neither is logged nor moved
    // aside.
    if (!text || text->empty()) return;
    std::string error;
    try {
        T parsed{};
        if (RecordFromText(*text, parsed, &error)) {
            record = std::move(parsed);
            return;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The caller's function gets the raw text, so the content also ends up in the log before the
    // file is moved.
    log(error, *text);
    SaveMgr::KeepAside(file, error);
}
} // namespace

MergeDynamicOrderRecordList& PlayerDataMgr::OrderRecords() {
    if (!orderRecords) {
        // The default is created first, so a failed load leaves a usable empty record and is not
        // tried again until ResetCaches.
        orderRecords.emplace();
        LoadRecordFile(SaveMgr::ReadDynamicOrderRecords(), SaveMgr::DynamicOrderRecordsFile, *orderRecords,
                       [](const std::string& e, const std::string& raw) {
                           Log::Error("解析动态订单记录失败，{0} raw:\n{1}", e, raw);
                       });
    }
    return *orderRecords;
}

std::optional<MergeDynamicOrderRecord> PlayerDataMgr::FindDynamicOrderRecord(int orderId) {
    for (const auto& r : OrderRecords().Records)
        if (r.OrderId == orderId) return r;
    return std::nullopt;
}

void PlayerDataMgr::AddDynamicOrderRecord(int orderId, int type, int expectDifficulty, float realDifficulty,
                                          std::string_view demand1, std::string_view demand2, int coin,
                                          std::string_view generateTime) {
    // The first record of an order id wins; a second call with other values changes nothing and
    // writes no file.
    if (FindDynamicOrderRecord(orderId)) return;
    MergeDynamicOrderRecord r;
    r.OrderId = orderId;
    r.Type = type;
    r.ExpectDifficulty = expectDifficulty;
    r.RealDifficulty = realDifficulty;
    r.Demand1 = std::string(demand1);
    r.Demand2 = std::string(demand2);
    r.Coin = coin;
    r.GenerateTime = std::string(generateTime);
    OrderRecords().Records.push_back(std::move(r));
    SaveMgr::WriteDynamicOrderRecords(RecordToText(OrderRecords()));
}

void PlayerDataMgr::RemoveDynamicOrderRecord(int orderId) {
    auto& list = OrderRecords().Records;
    const auto removed = std::erase_if(list, [orderId](const auto& r) { return r.OrderId == orderId; });
    // The file is rewritten only when a record was really removed, so calling this for an unknown
    // id costs no write.
    if (removed > 0) SaveMgr::WriteDynamicOrderRecords(RecordToText(OrderRecords()));
}

// Returns false when no record has that order id, and then nothing is written. Otherwise flag and
// time are both replaced, also when the flag already had that value.
bool PlayerDataMgr::SetDynamicOrderShowClaim(int orderId, bool shown, std::string_view utcTime) {
    for (MergeDynamicOrderRecord& r : OrderRecords().Records) {
        if (r.OrderId != orderId) continue;
        r.ShowClaim = shown;
        r.ShowClaimTime = std::string(utcTime);
        SaveMgr::WriteDynamicOrderRecords(RecordToText(OrderRecords()));
        return true;
    }
    return false;
}

// --- item knowledge ---

std::vector<std::int32_t>& PlayerDataMgr::KnowTable() {
    if (!knowTable) {
        auto bytes = SaveMgr::ReadKnowEntity();
        // The table is flat, three numbers per entry: id, level, state. A missing file gives an
        // empty table.
        knowTable = bytes ? SaveMgr::BytesToInts(*bytes) : std::vector<std::int32_t>{};
        // An empty problem text means the table is usable. The check runs once, right after
        // loading, so the scans below can rely on it.
        if (const std::string problem = KnowTableProblem(*knowTable); !problem.empty()) {
            // Not the game's data: kept aside, so the first new entry does not write over it.
            Log::Error("PlayerDataMgr: {0} is unreadable, {1}; starting with no item knowledge",
                       SaveMgr::KnowEntityFile, problem);
            SaveMgr::KeepAside(SaveMgr::KnowEntityFile, problem);
            knowTable->clear();
        }
    }
    return *knowTable;
}

KnowState PlayerDataMgr::GetKnowState(int id, int level) {
    const auto& t = KnowTable();
    // The condition needs a whole entry: with 7 numbers the loop visits 0 and 3 and leaves the
    // seventh alone. Writing it as i + 3 <= size also avoids the wrap-around that size - 3 would
    // have on an empty table.
    for (std::size_t i = 0; i + 3 <= t.size(); i += 3)
        if (t[i] == id && t[i + 1] == level) return static_cast<KnowState>(t[i + 2]);
    return KnowState::NotKnown;
}

void PlayerDataMgr::SetKnowState(int id, int level, KnowState state) {
    auto& t = KnowTable();
    const auto value = static_cast<std::int32_t>(state);
    for (std::size_t i = 0; i + 3 <= t.size(); i += 3) {
        if (t[i] != id || t[i + 1] != level) continue;
        // A state can only rise. An equal or lower value returns here without a write, so a
        // repeated or late report cannot take back progress.
        if (t[i + 2] >= value) return;
        t[i + 2] = value;
        SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(t));
        return;
    }
    // A torn tail of the file (an incomplete entry) is dropped before appending, so entries stay aligned.
    t.resize(t.size() - t.size() % 3);
    t.insert(t.end(), {id, level, value});
    SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(t));
}

// True as soon as one item in a listed category is in state Known exactly; a higher or lower state
// does not count. Every item tested costs a scan of the know table, so this is not a cheap call
// for each frame.
bool PlayerDataMgr::HasTakeableBookReward() {
    auto& config = ConfigMgr::Instance();
    for (const auto& category : config.GetCategories()) {
        bool found = false;
        config.ForEachItemConfig([&](int groupId, int level, const MergeProto::MergeEntityConfig&) {
            // The callback has no way to end the iteration, so after a hit the remaining calls
            // just return.
            if (found) return;
            const auto* group = config.GetItemGroup(groupId);
            if (group != nullptr && group->category() == category.key() &&
                GetKnowState(groupId, level) == KnowState::Known)
                found = true;
        });
        if (found) return true;
    }
    return false;
}

// --- lists ---

std::vector<std::int32_t>& PlayerDataMgr::IntList(PlayerDataKey key) {
    // Indexing creates the cache entry when the key is new. The separate loaded flag tells a list
    // that is empty from one that was not read yet, so an empty list is not loaded again on every
    // call.
    IntListCache& c = intLists[key];
    if (!c.loaded) {
        SaveMgr::LoadIntList(c.list, key);
        c.loaded = true;
    }
    return c.list;
}

// Goes through IntList, so saving a key that was never read loads it first instead of replacing
// the stored list with an empty one.
void PlayerDataMgr::SaveList(PlayerDataKey key) {
    SaveMgr::SaveIntList(&IntList(key), key);
}

bool PlayerDataMgr::ListHas(PlayerDataKey key, int value) {
    const auto& l = IntList(key);
    return std::find(l.begin(), l.end(), value) != l.end();
}

// Treats the list as a set: a value already present is not added again and causes no save.
void PlayerDataMgr::ListAdd(PlayerDataKey key, int value) {
    if (ListHas(key, value)) return;
    IntList(key).push_back(value);
    SaveList(key);
}

std::vector<std::string>& PlayerDataMgr::TextList(PlayerDataKey key) {
    TextListCache& c = textLists[key];
    if (!c.loaded) {
        SaveMgr::LoadStringList(c.list, key);
        c.loaded = true;
    }
    return c.list;
}

bool PlayerDataMgr::IsGuideGroupDone(int group) {
    return ListHas(Key::NewCompleteGuideGroup, group);
}
void PlayerDataMgr::SetGuideGroupDone(int group) {
    ListAdd(Key::NewCompleteGuideGroup, group);
}
bool PlayerDataMgr::IsGuideStepDone(int step) {
    return ListHas(Key::NewCompleteGuide, step);
}
void PlayerDataMgr::SetGuideStepDone(int step) {
    ListAdd(Key::NewCompleteGuide, step);
}

// Only the first match is erased, which is enough because ListAdd never adds a value twice.
void PlayerDataMgr::ClearGuideStepDone(int step) {
    auto& l = IntList(Key::NewCompleteGuide);
    auto it = std::find(l.begin(), l.end(), step);
    if (it == l.end()) return;
    l.erase(it);
    SaveList(Key::NewCompleteGuide);
}

bool PlayerDataMgr::IsGuideStepReported(int step) {
    return ListHas(Key::GuideTaRecord, step);
}
void PlayerDataMgr::SetGuideStepReported(int step) {
    ListAdd(Key::GuideTaRecord, step);
}
bool PlayerDataMgr::IsCloudUnlocked(int id) {
    return ListHas(Key::UnlockClouds, id);
}
void PlayerDataMgr::UnlockCloud(int id) {
    ListAdd(Key::UnlockClouds, id);
}

void PlayerDataMgr::ClearClouds() {
    IntList(Key::UnlockClouds).clear();
    SaveList(Key::UnlockClouds);
}

bool PlayerDataMgr::IsMiniGameDone(int id) {
    return ListHas(Key::MiniGameState, id);
}
void PlayerDataMgr::SetMiniGameDone(int id) {
    ListAdd(Key::MiniGameState, id);
}

bool PlayerDataMgr::HasSentEventOnce(std::string_view name) {
    const auto& l = TextList(Key::AttributionEventSingle);
    return std::find(l.begin(), l.end(), name) != l.end();
}

void PlayerDataMgr::MarkEventOnce(std::string_view name) {
    if (HasSentEventOnce(name)) return;
    auto& l = TextList(Key::AttributionEventSingle);
    l.emplace_back(name);
    SaveMgr::SaveStringList(&l, Key::AttributionEventSingle);
}

bool PlayerDataMgr::HasSentEventToday(std::string_view name) {
    const auto& l = TextList(Key::AttributionEventDaily);
    return std::find(l.begin(), l.end(), name) != l.end();
}

void PlayerDataMgr::MarkEventToday(std::string_view name) {
    if (HasSentEventToday(name)) return;
    auto& l = TextList(Key::AttributionEventDaily);
    l.emplace_back(name);
    SaveMgr::SaveStringList(&l, Key::AttributionEventDaily);
}

// The daily list carries no date: names stay in it until this is called, so the caller decides
// when a new day begins.
void PlayerDataMgr::ClearEventsToday() {
    auto& l = TextList(Key::AttributionEventDaily);
    l.clear();
    SaveMgr::SaveStringList(&l, Key::AttributionEventDaily);
}

// --- pair lists ---

bool PlayerDataMgr::PairHas(PlayerDataKey key, int a, int b) {
    const auto& l = IntList(key);
    // An odd last number is never read as a pair: with 5 numbers the loop stops after index 2.
    for (std::size_t i = 0; i + 2 <= l.size(); i += 2)
        if (l[i] == a && l[i + 1] == b) return true;
    return false;
}

// The whole pair is the identity here, so one a may appear with several b. PairSet differs: there
// a alone is the key.
void PlayerDataMgr::PairAdd(PlayerDataKey key, int a, int b) {
    if (PairHas(key, a, b)) return;
    auto& l = IntList(key);
    // An odd leftover is cut off first. Without that, adding 7, 2 to the list 5, 1, 9 would later
    // read as the pairs 5, 1 and 9, 7.
    l.resize(l.size() - l.size() % 2);
    l.insert(l.end(), {a, b});
    SaveList(key);
}

// A key without a pair gives 0, which cannot be told apart from a stored 0; building level and
// stage rely on this for buildings not yet recorded.
int PlayerDataMgr::PairGet(PlayerDataKey key, int a) {
    const auto& l = IntList(key);
    for (std::size_t i = 0; i + 2 <= l.size(); i += 2)
        if (l[i] == a) return l[i + 1];
    return 0;
}

// Updates every pair with this key rather than stopping at the first, so duplicates in stored data
// cannot disagree. It saves even when the value was already the same.
void PlayerDataMgr::PairSet(PlayerDataKey key, int a, int b) {
    auto& l = IntList(key);
    bool found = false;
    for (std::size_t i = 0; i + 2 <= l.size(); i += 2) {
        if (l[i] != a) continue;
        l[i + 1] = b;
        found = true;
    }
    if (!found) {
        l.resize(l.size() - l.size() % 2);
        l.insert(l.end(), {a, b});
    }
    SaveList(key);
}

bool PlayerDataMgr::HasUsedFreeClearCd(int id, int level) {
    return PairHas(Key::HasUsedFirstFreeClearCdEntities, id, level);
}
void PlayerDataMgr::SetUsedFreeClearCd(int id, int level) {
    PairAdd(Key::HasUsedFirstFreeClearCdEntities, id, level);
}
bool PlayerDataMgr::IsCreatorSeen(int id, int level) {
    return PairHas(Key::NewCreators, id, level);
}
void PlayerDataMgr::SetCreatorSeen(int id, int level) {
    PairAdd(Key::NewCreators, id, level);
}
int PlayerDataMgr::GetBuildingLevel(int id) {
    return PairGet(Key::BuildingLevelData, id);
}
void PlayerDataMgr::SetBuildingLevel(int id, int level) {
    PairSet(Key::BuildingLevelData, id, level);
}
int PlayerDataMgr::GetBuildingStage(int id) {
    return PairGet(Key::BuildingStageData, id);
}
void PlayerDataMgr::SetBuildingStage(int id, int stage) {
    PairSet(Key::BuildingStageData, id, stage);
}

// --- indexed lists ---

int PlayerDataMgr::GetEnergyGiftState(int index) {
    const auto& l = IntList(Key::EnergyGiftData);
    // A negative index or one past the stored length reads as 0, the same as a slot that was never
    // set.
    if (index < 0 || static_cast<std::size_t>(index) >= l.size()) return 0;
    return l[static_cast<std::size_t>(index)];
}

void PlayerDataMgr::SetEnergyGiftState(int index, int value) {
    // Because slots past the end read as 0, setting such a slot to 0 returns here and the list
    // does not grow.
    if (index < 0 || GetEnergyGiftState(index) == value) return;
    auto& l = IntList(Key::EnergyGiftData);
    const auto i = static_cast<std::size_t>(index);
    // The gap is filled with zeros: setting index 4 in a list of length 2 makes it 5 long, with 0
    // in slots 2 and 3.
    if (l.size() <= i) l.resize(i + 1, 0);
    l[i] = value;
    SaveList(Key::EnergyGiftData);
}

void PlayerDataMgr::ClearEnergyGift() {
    // The cached list has to go along with the stored text, otherwise the next read would still
    // return the old slots. A reference from IntList for this key is invalid after this.
    intLists.erase(Key::EnergyGiftData);
    SaveMgr::SetString(Key::EnergyGiftData, "");
}

// Gives the lowest open slot, or -1 when all slotCount slots are taken or slotCount is zero or
// less.
int PlayerDataMgr::NextEnergyGiftIndex(int slotCount) {
    for (int i = 0; i < slotCount; ++i)
        if (GetEnergyGiftState(i) != EnergyGiftTaken) return i;
    return -1;
}

bool PlayerDataMgr::IsGrowUpAwardTaken(int level, bool free) {
    const auto& l = IntList(Key::GrowUpActivityAwardState);
    if (level < 0 || static_cast<std::size_t>(level) >= l.size()) return false;
    // Each level holds two flags in one number: 1 for the free award and 2 for the other. A stored
    // 3 means both were taken.
    return (l[static_cast<std::size_t>(level)] & (free ? 1 : 2)) != 0;
}

void PlayerDataMgr::SetGrowUpAwardTaken(int level, bool free) {
    if (level < 0) return;
    auto& l = IntList(Key::GrowUpActivityAwardState);
    const auto i = static_cast<std::size_t>(level);
    if (l.size() <= i) l.resize(i + 1, 0);
    // The new flag is OR-ed in so that the other award's flag survives: a level holding 1 becomes
    // 3 when the second award is taken.
    l[i] |= free ? 1 : 2;
    SaveList(Key::GrowUpActivityAwardState);
}

// --- lifetime purchases ---

int PlayerDataMgr::GetLifetimeBuyCount(const ShopProductData& product) {
    const auto& l = IntList(Key::ShopBuyRecord);
    // Four numbers make one entry: type, id, level and count. The first three together identify
    // the product, so the same id at another level is counted separately.
    for (std::size_t i = 0; i + 4 <= l.size(); i += 4)
        if (l[i] == product.Type && l[i + 1] == product.ID && l[i + 2] == product.Lv) return l[i + 3];
    return 0;
}

void PlayerDataMgr::AddLifetimeBuy(const ShopProductData& product) {
    auto& l = IntList(Key::ShopBuyRecord);
    for (std::size_t i = 0; i + 4 <= l.size(); i += 4) {
        if (l[i] == product.Type && l[i + 1] == product.ID && l[i + 2] == product.Lv) {
            ++l[i + 3];
            SaveList(Key::ShopBuyRecord);
            return;
        }
    }
    // Only a product not found gets here. An incomplete entry is dropped first, for example from 6
    // numbers to 4, so that the new four start on a boundary.
    l.resize(l.size() - l.size() % 4);
    l.insert(l.end(), {product.Type, product.ID, product.Lv, 1});
    SaveList(Key::ShopBuyRecord);
}

// --- records of the save folder ---

DailyTaskData& PlayerDataMgr::GetDailyTask() {
    if (!dailyTask) {
        dailyTask.emplace();
        LoadRecordFile(std::optional<std::string>(SaveMgr::ReadDailyTask()), SaveMgr::DailyTaskFile, *dailyTask,
                       [](const std::string& e, const std::string& raw) {
                           Log::Error("解析每日任务数据失败，{0} raw:\n{1}", e, raw);
                       });
    }
    return *dailyTask;
}

void PlayerDataMgr::SaveDailyTask() {
    SaveMgr::WriteDailyTask(RecordToText(GetDailyTask()));
}

// Replaces the whole task, progress included, and saves it. A null config leaves the current task
// untouched.
void PlayerDataMgr::NewDailyTask(const DailyTaskConfig* taskConfig, int portrait) {
    if (taskConfig == nullptr) return;
    DailyTaskData task;
    task.Portrait = portrait;
    task.AwardProp = taskConfig->awardProp;
    task.EntityId = taskConfig->awardId;
    task.EntityLv = taskConfig->awardLevel;
    task.Count = taskConfig->awardCount;
    task.ClaimAward = false;
    task.ResetTime = GameClock::Now();
    // Emplacing makes the list present even when the config has no sub tasks, so the record then
    // holds an empty list rather than none.
    auto& subTasks = task.SubTasks.emplace();
    subTasks.reserve(taskConfig->subTasks.size());
    for (const DailyTaskSubConfig& sub : taskConfig->subTasks)
        subTasks.push_back({.Type = static_cast<int>(sub.type),
                            .Cur = 0,
                            .Max = sub.goal,
                            .AwardProp = sub.awardProp,
                            .EntityId = sub.awardId,
                            .EntityLv = sub.awardLevel,
                            .Count = sub.awardCount});
    // The cache must be set before saving, because SaveDailyTask writes what GetDailyTask returns.
    // With the cache filled, that call does not read the old file.
    dailyTask = std::move(task);
    SaveDailyTask();
}

MergeBuildingMaterialSpawnRecordList& PlayerDataMgr::SpawnRecords() {
    if (!spawnRecords) {
        spawnRecords.emplace();
        LoadRecordFile(SaveMgr::ReadMaterialSpawnRecords(), SaveMgr::MaterialSpawnRecordsFile, *spawnRecords,
                       [](const std::string& e, const std::string& raw) {
                           Log::Error("解析建筑材料产出记录失败，{0} raw:\n{1}", e, raw);
                       });
    }
    return *spawnRecords;
}

std::optional<MergeBuildingMaterialSpawnRecord> PlayerDataMgr::FindMaterialSpawnRecord(std::string_view uuid) {
    // A record without a UUID never matches, not even when an empty uuid is searched for.
    for (const auto& r : SpawnRecords().List)
        if (r.UUID && *r.UUID == uuid) return r;
    return std::nullopt;
}

void PlayerDataMgr::AddMaterialSpawnRecord(std::string_view uuid, int id, std::string_view reason) {
    // A uuid already recorded keeps its first id and origin, along with the spawns collected so
    // far.
    if (FindMaterialSpawnRecord(uuid)) return;
    MergeBuildingMaterialSpawnRecord r;
    r.UUID = std::string(uuid);
    r.ID = id;
    r.Origin = std::string(reason);
    SpawnRecords().List.push_back(std::move(r));
    SaveMgr::WriteMaterialSpawnRecords(RecordToText(SpawnRecords()));
}

void PlayerDataMgr::AppendMaterialSpawn(std::string_view uuid, int id, int level) {
    for (auto& r : SpawnRecords().List) {
        if (!r.UUID || *r.UUID != uuid) continue;
        // The level is written one higher than it is passed: id 12 at level 0 is stored as "12-1".
        // A uuid without a record adds nothing and writes nothing.
        r.SpawnRecord.push_back(fmt::format("{0}-{1}", id, level + 1));
        SaveMgr::WriteMaterialSpawnRecords(RecordToText(SpawnRecords()));
        return;
    }
}

void PlayerDataMgr::RemoveMaterialSpawnRecord(std::string_view uuid) {
    std::erase_if(SpawnRecords().List, [uuid](const auto& r) { return r.UUID && *r.UUID == uuid; });
    SaveMgr::WriteMaterialSpawnRecords(RecordToText(SpawnRecords()));
}

MergeProto::OnlineParamTestData& PlayerDataMgr::ParamOverrides() {
    if (!paramOverrides) {
        paramOverrides.emplace();
        // A parse that fails can leave some fields filled, which is why the record is cleared
        // before it is used as an empty one.
        auto bytes = SaveMgr::ReadOnlineParamTest();
        // The game writes only the two lists: a field of another number or wire type means other bytes.
        if (bytes && (!paramOverrides->ParseFromArray(bytes->data(), static_cast<int>(bytes->size())) ||
                      !paramOverrides->GetReflection()->GetUnknownFields(*paramOverrides).empty())) {
            // Not a valid record: start empty, with the file kept beside the new one.
            paramOverrides->Clear();
            SaveMgr::KeepAside(SaveMgr::OnlineParamTestFile, "not a valid parameter record");
        }
    }
    return *paramOverrides;
}

std::string PlayerDataMgr::GetParamOverride(std::string_view key) {
    const auto& r = ParamOverrides();
    // Keys and contents are parallel lists matched by index, so the loop stops at the shorter one.
    // An absent key gives an empty text.
    for (int i = 0; i < r.keys_size() && i < r.contents_size(); ++i)
        if (r.keys(i) == key) return r.contents(i);
    return {};
}

void PlayerDataMgr::SetParamOverride(std::string_view key, std::string_view text) {
    // An absent key also reads as empty, so setting an empty text for it ends here and adds no
    // entry.
    if (GetParamOverride(key) == text) return;
    auto& r = ParamOverrides();
    bool replaced = false;
    for (int i = 0; i < r.keys_size() && i < r.contents_size(); ++i) {
        if (r.keys(i) != key) continue;
        r.set_contents(i, std::string(text));
        replaced = true;
        break;
    }
    if (!replaced) {
        // Keep both lists aligned before appending, so a key never takes another key's content.
        while (r.contents_size() < r.keys_size())
            r.add_contents();
        // With 2 keys and 3 contents the spare content is removed; otherwise the key added at
        // index 2 would be matched with it instead of its own text.
        while (r.keys_size() < r.contents_size())
            r.mutable_contents()->RemoveLast();
        r.add_keys(std::string(key));
        r.add_contents(std::string(text));
    }
    std::string bytes;
    r.SerializeToString(&bytes);
    SaveMgr::WriteOnlineParamTest(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

int PlayerDataMgr::GetVideoAppearCount(int placement) {
    return PairGet(Key::VideoAppearRecord, placement);
}

// The count rises only while the hook is set and approves the placement. The first approved call
// stores the pair placement, 1, and later ones increase its second number, which
// GetVideoAppearCount reads.
void PlayerDataMgr::AddVideoAppear(int placement) {
    // The hook answers for the advert policy (not asked for placement None) and for the bridge having an advert.
    if (!hooks.mayOfferVideo || !hooks.mayOfferVideo(placement)) return;
    auto& l = IntList(Key::VideoAppearRecord);
    for (std::size_t i = 0; i + 2 <= l.size(); i += 2) {
        if (l[i] != placement) continue;
        ++l[i + 1];
        SaveList(Key::VideoAppearRecord);
        return;
    }
    l.resize(l.size() - l.size() % 2);
    l.insert(l.end(), {placement, 1});
    SaveList(Key::VideoAppearRecord);
}

// The result tells a key that was never stored (false) from one stored with an empty text (true).
// The output is cleared first, so it holds no old value on false.
bool PlayerDataMgr::TryGetText(PlayerDataKey key, std::string& out) {
    out.clear();
    if (!SaveMgr::HasKey(key)) return false;
    out = SaveMgr::GetString(key);
    return true;
}

bool PlayerDataMgr::TryGetCampaign(std::string& out) {
    return TryGetText(Key::CampaignInformation, out);
}

void PlayerDataMgr::SetCampaign(std::string_view text) {
    SaveMgr::SetString(Key::CampaignInformation, text);
    if (hooks.userPropertyOnce) hooks.userPropertyOnce("campaign", text);
    // Runs after the campaign is stored, so anything reading the key during the update finds the
    // new text.
    OnlineParamMgr::UpdateLayer(false);
}

bool PlayerDataMgr::TryGetNetwork(std::string& out) {
    return TryGetText(Key::Network, out);
}

void PlayerDataMgr::SetNetwork(std::string_view text) {
    if (hooks.userPropertyOnce) hooks.userPropertyOnce("network", text);
    SaveMgr::SetString(Key::Network, text);
}

bool PlayerDataMgr::TryGetAttributionId(std::string& out) {
    return TryGetText(Key::AttributionId, out);
}

void PlayerDataMgr::SetAttributionId(std::string_view text) {
    if (hooks.userPropertyOnce) hooks.userPropertyOnce("attribution_id", text);
    SaveMgr::SetString(Key::AttributionId, text);
}

// --- other ---

bool PlayerDataMgr::WithinDaysOfFirstOpen(int days) {
    const std::int64_t ticks = GameClock::Now().Ticks() - SaveMgr::GetDateTime(Key::FirstOpenTime).Ticks();
    // Elapsed time is cut to whole hours and the limit is exclusive: for one day, 23 hours 59
    // minutes counts as 23 and is within, exactly 24 hours is not. It counts hours since the first
    // open, not calendar days. Widening days before multiplying keeps a large value from
    // overflowing int.
    return ticks / DateTime::TicksPerHour < static_cast<std::int64_t>(days) * 24;
}

// Nothing is saved here, so edits made through a returned reference and not yet saved are lost,
// and references obtained earlier must not be used again. The hooks stay set.
void PlayerDataMgr::ResetCaches() {
    intLists.clear();
    textLists.clear();
    orders.clear();
    knowTable.reset();
    dailyTask.reset();
    dynamicOrders.clear();
    lastCompleted.reset();
    orderRecords.reset();
    spawnRecords.reset();
    paramOverrides.reset();
    lastUpgradableBuildings = -1;
    boardScreenOnce = false;
}

} // namespace Game
