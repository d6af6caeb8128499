#pragma once
// The stored records of the game outside the board, and their JSON form. One JSON object per record, its
// members the fields under exactly these names in this order; enumerations as numbers; an absent text, list or
// record as null; a date and time as "MM/dd/yyyy HH:mm:ss". When reading, a missing member (or a null text, list
// or record) keeps the value the record starts with and unknown members are skipped, but a member of the wrong
// type (a text for a number, a number out of its range, an object for a list, a date that is no date...) makes
// the whole record unreadable: its owner keeps the stored text aside and starts from the default.
//
//   std::string text = RecordToText(orders);
//   MergeOrdersData back;
//   std::string error;
//   if (!RecordFromText(text, back, &error)) { /* the owner logs `error`, keeps the file aside, uses `back` */ }
#include "core/DateTime.h"
#include "core/Types.h"
#include "proto/merge_config.pb.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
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

// Reads the members of a stored record and remembers where the first one of the wrong type is, as a path from
// the record's root ("Orders[2].Time: a number was expected, found string").
class RecordReader {
public:
    using Json = nlohmann::ordered_json;

    // read(value) for the member `name` of the object when it is present; true when it is absent.
    template <class Read> bool Member(const Json& object, std::string_view name, Read&& read) {
        const auto it = object.find(name);
        if (it == object.end()) return true;
        return Step(name, [&] { return read(*it); });
    }
    // read(element) for each element of the array that is not null.
    template <class Read> bool Elements(const Json& array, Read&& read) {
        std::size_t index = 0;
        for (const Json& element : array) {
            const std::string step = "[" + std::to_string(index++) + "]";
            if (!element.is_null() && !Step(step, [&] { return read(element); })) return false;
        }
        return true;
    }
    // Notes that `found` is not `expected` ("a number"); false.
    bool Mismatch(std::string_view expected, const Json& found);
    // Notes why the value here cannot be read; false.
    bool Fail(std::string_view why);
    // The first problem noted, with its path; empty when none.
    const std::string& Error() const { return error; }

private:
    template <class Read> bool Step(std::string_view step, Read&& read) {
        const std::size_t size = path.size();
        if (!path.empty() && step.front() != '[') path += '.';
        path += step;
        const bool ok = read();
        path.resize(size);
        return ok;
    }

    std::string path;
    std::string error;
};

#define GAME_SAVE_RECORD(T)                                                                                            \
    nlohmann::ordered_json ToJson(const T& record);                                                                    \
    bool FromJson(const nlohmann::ordered_json& j, T& record, RecordReader& reader);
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
// Members by field name; a null member clears the field and unknown members are skipped. False (the problem noted
// in `reader`, the message partly filled) for a value that does not fit its field.
bool MessageFromJson(const nlohmann::ordered_json& j, google::protobuf::Message& message, RecordReader& reader);

// "MM/dd/yyyy HH:mm:ss", independent of the device's culture.
std::string RecordDateText(DateTime time);
// False (and `out` untouched) when the text is not of that form or not a valid date.
bool ParseRecordDate(std::string_view text, DateTime& out);

template <class T> std::string RecordToText(const T& record) {
    return ToJson(record).dump();
}

// The record read from a stored JSON text (Engine::ReadJson: nothing throws, deep nesting is refused). False when
// the text is not a JSON object or a member has the wrong type; `record` then stays as it was and `error`, when
// given, says why and where.
bool ParseRecordText(std::string_view text, nlohmann::ordered_json& out, std::string& error);
template <class T> bool RecordFromText(std::string_view text, T& record, std::string* error = nullptr) {
    nlohmann::ordered_json j;
    std::string why;
    RecordReader reader;
    T parsed = record;
    if (!ParseRecordText(text, j, why)) {
        if (error) *error = std::move(why);
        return false;
    }
    if (!FromJson(j, parsed, reader)) {
        if (error) *error = reader.Error();
        return false;
    }
    record = std::move(parsed);
    return true;
}

// --- the item knowledge file ---
// The file is the game's own list of entries (item id, level, KnowState), each a signed 32-bit little-endian
// integer, with no header: every file the game ever wrote reads as it was. What tells it from other bytes is
// that every state is one of the four knowledge states, which holds for everything the game writes and for a
// random entry only about once in a billion. The problem with the integers read from the file (BytesToInts);
// empty when they are the game's. An incomplete entry at the end is not checked (the store keeps such a tail
// aside and the next write drops it).
std::string KnowTableProblem(std::span<const std::int32_t> ints);

} // namespace Game
