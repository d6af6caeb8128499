#pragma once
// The stored records of the game outside the board, and their JSON form. One JSON object per record, its
// members the fields under exactly these names in this order; enumerations as numbers; an absent text, list or
// record as null; a date and time as "MM/dd/yyyy HH:mm:ss". When reading, a missing member (or one of the wrong
// type) keeps the value the record starts with, and unknown members are skipped.
//
//   std::string text = RecordToText(orders);
//   MergeOrdersData back;
//   if (!RecordFromText(text, back)) { /* not a JSON object: the owner keeps the file aside, uses `back` */ }
#include "core/DateTime.h"
#include "core/Types.h"
#include "proto/merge_config.pb.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// One active order of a board.
struct MergeOrderData {
    int ID = 0;
    int Portrait = 0; // OrderPortrait
    float Time = 0;
    int Energy = 0;
    int Money = 0;
    int Diamond = 0;
    int DynamicOrderType = 0; // OrderDifficulty; 0 for a fixed order
};

struct MergeOrdersData {
    std::vector<MergeOrderData> Orders;
};

// The order configurations that the dynamic order generator created for a board.
struct MergeDynamicOrderList {
    std::vector<MergeProto::MergeOrderConfig> Orders;
};

struct CompleteDynamicOrderEntity {
    int EntityId = 0;
    int EntityLv = 0;
};

// The demands of the last completed dynamic order of one kind.
struct CompleteDynamicOrderRecord {
    int Type = 0; // OrderDifficulty
    std::vector<CompleteDynamicOrderEntity> Entities;
};

struct CompleteDynamicOrderRecordList {
    std::vector<CompleteDynamicOrderRecord> List;
};

// The analytics record of one generated dynamic order, kept until the order is handed in.
struct MergeDynamicOrderRecord {
    int OrderId = 0;
    int Type = 0; // OrderDifficulty
    int ExpectDifficulty = 0;
    float RealDifficulty = 0;
    std::optional<std::string> Demand1; // "{id}-{level from 1}", empty without such a demand
    std::optional<std::string> Demand2;
    int Coin = 0;
    std::optional<std::string> GenerateTime; // local, "yyyy-MM-dd HH:mm:ss"
    bool ShowClaim = false;
    std::optional<std::string> ShowClaimTime; // UTC, "yyyy-MM-dd HH:mm:ss"
};

struct MergeDynamicOrderRecordList {
    std::vector<MergeDynamicOrderRecord> Records;
};

// What one material-producing item has produced.
struct MergeBuildingMaterialSpawnRecord {
    std::optional<std::string> UUID;
    int ID = 0;
    std::optional<std::string> Origin;    // name of the EntityCreateReason
    std::vector<std::string> SpawnRecord; // "{id}-{level from 1}" per produced item
};

struct MergeBuildingMaterialSpawnRecordList {
    std::vector<MergeBuildingMaterialSpawnRecord> List;
};

// One step of the daily task.
struct DailyTaskSubData {
    int Type = 0; // DailyTaskType
    int Cur = 0;
    int Max = 0;
    bool AwardProp = false;
    int EntityId = 0;
    int EntityLv = 0;
    int Count = 0;
};

// Today's daily task.
struct DailyTaskData {
    std::optional<std::vector<DailyTaskSubData>> SubTasks;
    int Portrait = 0;       // OrderPortrait
    bool AwardProp = false; // the award is a resource, not an item
    int EntityId = 0;
    int EntityLv = 0;
    int Count = 0;
    bool ClaimAward = false;
    DateTime ResetTime; // local: when the task was made
};

// One goal of the daily task as the daily tasks fix it in code (not stored).
struct DailyTaskSubConfig {
    DailyTaskType type = DailyTaskType::None;
    int goal = 0;
    bool awardProp = false; // the award is a resource, not an item
    int awardId = 0;
    int awardLevel = 0;
    int awardCount = 0;
};

// The day's goals and the award for finishing them all (not stored).
struct DailyTaskConfig {
    std::vector<DailyTaskSubConfig> subTasks;
    bool awardProp = false;
    int awardId = 0;
    int awardLevel = 0;
    int awardCount = 0;
};

struct ShopProductData {
    int Type = 0; // ShopProductType
    int ID = 0;
    int Lv = 0;
    std::optional<std::string> ProductName;
    int BuyCount = 0;
};

struct ShopGroupData {
    int Type = 0; // ShopGroupKind
    double LastUpdateTime = 0;
    double ResetTime = 0;
    int BuyCount = 0;
    std::vector<ShopProductData> Products;
};

struct ShopData {
    std::vector<ShopGroupData> Groups;
};

#define GAME_SAVE_RECORD(T)                                                                                            \
    nlohmann::ordered_json ToJson(const T& record);                                                                    \
    void FromJson(const nlohmann::ordered_json& j, T& record);
GAME_SAVE_RECORD(MergeOrderData)
GAME_SAVE_RECORD(MergeOrdersData)
GAME_SAVE_RECORD(MergeDynamicOrderList)
GAME_SAVE_RECORD(CompleteDynamicOrderEntity)
GAME_SAVE_RECORD(CompleteDynamicOrderRecord)
GAME_SAVE_RECORD(CompleteDynamicOrderRecordList)
GAME_SAVE_RECORD(MergeDynamicOrderRecord)
GAME_SAVE_RECORD(MergeDynamicOrderRecordList)
GAME_SAVE_RECORD(MergeBuildingMaterialSpawnRecord)
GAME_SAVE_RECORD(MergeBuildingMaterialSpawnRecordList)
GAME_SAVE_RECORD(DailyTaskSubData)
GAME_SAVE_RECORD(DailyTaskData)
GAME_SAVE_RECORD(ShopProductData)
GAME_SAVE_RECORD(ShopGroupData)
GAME_SAVE_RECORD(ShopData)
#undef GAME_SAVE_RECORD

// A configuration message as one member per field, named as declared; an absent sub-message as null.
nlohmann::ordered_json MessageToJson(const google::protobuf::Message& message);
// Members by field name; a null member clears the field; unknown members and values of the wrong type are skipped.
void MessageFromJson(const nlohmann::ordered_json& j, google::protobuf::Message& message);

// "MM/dd/yyyy HH:mm:ss", independent of the device's culture.
std::string RecordDateText(DateTime time);
// False (and `out` untouched) when the text is not of that form or not a valid date.
bool ParseRecordDate(std::string_view text, DateTime& out);

template <class T> std::string RecordToText(const T& record) {
    return ToJson(record).dump();
}

// False when the text is not a JSON object; `record` then stays as it was.
template <class T> bool RecordFromText(std::string_view text, T& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    FromJson(j, record);
    return true;
}

} // namespace Game
