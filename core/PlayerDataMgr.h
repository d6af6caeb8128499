#pragma once
// The player values that have a structure: per-board order lists, lists of ids and pairs kept as comma-joined
// integers, the item knowledge table and the record files of the save folder. Each structure is loaded on first
// use, kept for the rest of the process and written back in full after every change. Simple values are read
// and written directly through SaveMgr by their owners. Nothing here dispatches events.
// Main thread only; all operations are static.
#include "core/PlayerDataKey.h"
#include "core/SaveRecords.h"

#include "core/Types.h"
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace Game {

// The player's knowledge of one item level; it only rises.
enum class KnowState : std::int32_t {
    NotKnown = 0,
    OrderKnown = 1, // seen in an order
    Known = 2,      // owned; its book reward can be taken
    Award = 3,      // book reward taken
};

// The store keys of one board.
struct BoardKeys {
    PlayerDataKey dynamicOrders = PlayerDataKey::None;
    PlayerDataKey dynamicOrderId = PlayerDataKey::None;
    PlayerDataKey orders = PlayerDataKey::None;
    PlayerDataKey pastOrders = PlayerDataKey::None;
    PlayerDataKey pendingRewards = PlayerDataKey::None;
};

// The services that the attribution values and the advert counts report to; unset members are skipped
// (an unset mayOfferVideo allows no offer).
struct PlayerDataHooks {
    // One analytics user property of the set-once kind.
    std::function<void(std::string_view name, std::string_view value)> userPropertyOnce = {};
    // A rewarded advert may be offered now for this placement (the advert policy and the native bridge).
    std::function<bool(int placement)> mayOfferVideo = {};
};

class PlayerDataMgr {
public:
    static constexpr std::int32_t DynamicOrderIdBase = 910000;

    // --- hooks of the services around the player data ---
    // The board the merge game shows now; unset: "main".
    static void SetCurrentBoardHook(std::function<std::string()> hook) { currentBoardHook = std::move(hook); }
    static const std::function<std::string()>& GetCurrentBoardHook() { return currentBoardHook; }
    static std::string CurrentBoard();
    using Hooks = PlayerDataHooks;
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }
    // The keys of a board by name ("main", "massion"); an empty name is the current board.
    static BoardKeys GetBoardKeys(std::string_view board);

    // --- orders ---
    static std::int32_t NextDynamicOrderId(std::string_view board = {});
    static std::vector<MergeProto::MergeOrderConfig>& GetDynamicOrders(std::string_view board = {});
    static void SaveDynamicOrders(std::string_view board = {});
    static std::vector<MergeOrderData>& GetOrders(std::string_view board = {});
    static void SaveOrders(std::string_view board = {});
    static std::optional<MergeOrderData> FindOrder(int id, std::string_view board = {});
    // On the current board: removes the last record with that ID and returns it. The caller saves.
    static std::optional<MergeOrderData> RemoveOrder(int id);
    static std::vector<std::int32_t>& GetPastOrders(std::string_view board = {});
    static void SavePastOrders(std::string_view board = {});
    // (item id, level) pairs.
    static std::vector<std::int32_t>& GetPendingRewards(std::string_view board = {});
    static void SavePendingRewards(std::string_view board = {});
    static void AddPendingReward(int id, int level, int count, std::string_view board = {});

    static void AddPendingRewardFromProp(const MergeProto::MergePropConfig& prop);
    static void AddPendingRewardFromDemand(const MergeProto::MergeOrderEntity& demand, std::string_view board = {});
    static std::optional<CompleteDynamicOrderRecord> GetLastCompletedDynamicOrder(int type);
    static void SetLastCompletedDynamicOrder(int type, const MergeProto::MergeOrderConfig* orderConfig);
    static std::optional<MergeDynamicOrderRecord> FindDynamicOrderRecord(int orderId);
    static void AddDynamicOrderRecord(int orderId, int type, int expectDifficulty, float realDifficulty,
                                      std::string_view demand1, std::string_view demand2, int coin,
                                      std::string_view generateTime);
    static void RemoveDynamicOrderRecord(int orderId);
    // Whether the order's claim button shows, and since when (UTC; empty when it went off). False when the order
    // has no record.
    static bool SetDynamicOrderShowClaim(int orderId, bool shown, std::string_view utcTime);

    // --- item knowledge ---
    static KnowState GetKnowState(int id, int level);
    static void SetKnowState(int id, int level, KnowState state);
    // Some item of a collection category is owned and its book reward not yet taken.
    static bool HasTakeableBookReward();

    // --- id lists ---
    static bool IsGuideGroupDone(int group);
    static void SetGuideGroupDone(int group);
    static bool IsGuideStepDone(int step);
    static void SetGuideStepDone(int step);
    static void ClearGuideStepDone(int step);
    static bool IsGuideStepReported(int step);
    static void SetGuideStepReported(int step);
    static bool IsCloudUnlocked(int id);
    static void UnlockCloud(int id);
    static void ClearClouds();
    static bool IsMiniGameDone(int id);
    static void SetMiniGameDone(int id);
    static bool HasSentEventOnce(std::string_view name);
    static void MarkEventOnce(std::string_view name);
    static bool HasSentEventToday(std::string_view name);
    static void MarkEventToday(std::string_view name);
    static void ClearEventsToday();

    // --- pair lists ---
    static bool HasUsedFreeClearCd(int id, int level);
    static void SetUsedFreeClearCd(int id, int level);
    static bool IsCreatorSeen(int id, int level);
    static void SetCreatorSeen(int id, int level);
    static int GetBuildingLevel(int id);
    static void SetBuildingLevel(int id, int level);
    static int GetBuildingStage(int id);
    static void SetBuildingStage(int id, int stage);

    // --- indexed lists ---
    static int GetEnergyGiftState(int index);
    static void SetEnergyGiftState(int index, int value);
    static void ClearEnergyGift();
    // The first index below slotCount whose state is not 2 (taken), or -1.
    static int NextEnergyGiftIndex(int slotCount);
    static bool IsGrowUpAwardTaken(int level, bool free);
    static void SetGrowUpAwardTaken(int level, bool free);

    // --- lifetime purchases: (product type, id, level, count) ---
    static int GetLifetimeBuyCount(const ShopProductData& product);
    static void AddLifetimeBuy(const ShopProductData& product);

    // --- records of the save folder ---
    static DailyTaskData& GetDailyTask();
    static void SaveDailyTask();
    // Replaces today's task by a fresh one made from the configuration (progress 0, made now) and writes it.
    // Nothing without a configuration.
    static void NewDailyTask(const DailyTaskConfig* taskConfig, int portrait);
    static std::optional<MergeBuildingMaterialSpawnRecord> FindMaterialSpawnRecord(std::string_view uuid);
    static void AddMaterialSpawnRecord(std::string_view uuid, int id, std::string_view reason);
    static void AppendMaterialSpawn(std::string_view uuid, int id, int level);
    static void RemoveMaterialSpawnRecord(std::string_view uuid);

    // Empty when there is no override.
    static std::string GetParamOverride(std::string_view key);
    static void SetParamOverride(std::string_view key, std::string_view text);

    // --- advert offers: (placement, times offered) ---
    static int GetVideoAppearCount(int placement);
    static void AddVideoAppear(int placement);

    // --- attribution values ---
    static bool TryGetCampaign(std::string& out);
    static void SetCampaign(std::string_view text);
    static bool TryGetNetwork(std::string& out);
    static void SetNetwork(std::string_view text);
    static bool TryGetAttributionId(std::string& out);
    static void SetAttributionId(std::string_view text);

    // --- other ---
    static bool WithinDaysOfFirstOpen(int days);
    static bool AlwaysFalse() { return false; }
    // Values of the board screen that live only while the game runs.
    static inline int lastUpgradableBuildings = -1;
    static inline bool boardScreenOnce = false;

    // Forgets every cached structure, so the next use reads the store again (tests, a restart of the game).
    static void ResetCaches();

private:
    struct IntListCache {
        bool loaded = false;
        std::vector<std::int32_t> list;
    };
    struct TextListCache {
        bool loaded = false;
        std::vector<std::string> list;
    };
    static std::vector<std::int32_t>& IntList(PlayerDataKey key);
    static void SaveList(PlayerDataKey key);
    static bool ListHas(PlayerDataKey key, int value);
    static void ListAdd(PlayerDataKey key, int value);
    static std::vector<std::string>& TextList(PlayerDataKey key);
    static bool PairHas(PlayerDataKey key, int a, int b);
    static void PairAdd(PlayerDataKey key, int a, int b);
    static int PairGet(PlayerDataKey key, int a);
    static void PairSet(PlayerDataKey key, int a, int b);
    static std::vector<std::int32_t>& KnowTable();
    // Reads a JSON record kept as a preference text; an unreadable text is copied under "<KeyName>.bad" first.
    // False when a bad text was kept aside.
    template <class T> static bool LoadRecordText(PlayerDataKey key, T& record);

    static inline std::function<std::string()> currentBoardHook;
    static inline Hooks hooks;
    static inline std::optional<MergeProto::OnlineParamTestData> paramOverrides;
    static MergeProto::OnlineParamTestData& ParamOverrides();
    static bool TryGetText(PlayerDataKey key, std::string& out);
    static inline std::map<PlayerDataKey, IntListCache> intLists;
    static inline std::map<PlayerDataKey, TextListCache> textLists;
    static inline std::map<std::string, MergeOrdersData, std::less<>> orders;
    static inline std::optional<std::vector<std::int32_t>> knowTable;
    static inline std::optional<DailyTaskData> dailyTask;
    static inline std::map<std::string, MergeDynamicOrderList, std::less<>> dynamicOrders;
    static inline std::optional<CompleteDynamicOrderRecordList> lastCompleted;
    static inline std::optional<MergeDynamicOrderRecordList> orderRecords;
    static inline std::optional<MergeBuildingMaterialSpawnRecordList> spawnRecords;
    static CompleteDynamicOrderRecordList& LastCompleted();
    static MergeDynamicOrderRecordList& OrderRecords();
    static MergeBuildingMaterialSpawnRecordList& SpawnRecords();
};

} // namespace Game
