#pragma once
// The save record of one board and its JSON form. A board keeps its whole state in one MergeGridData: one
// MergeCellData per present cell (blocked cells have none) and one MergeEntityData per item, on a cell or in
// one of the board's three item lists. The record is written as JSON text to the save-folder file named after
// the board ("main", "massion").
//
// JSON: one object per record, its members the fields below under exactly these names in this order; an empty
// record reference is null, a list an array, numbers JSON numbers, flags JSON booleans. When reading, a missing
// (or null) member leaves the field at its default (0, false, empty list, none) and unknown members and null list
// entries are skipped; a member of the wrong type (a text for a number, an object for a list, a number that does
// not fit an integer...) makes the whole file unreadable, so that it is kept aside rather than half read and
// then written over.
//
// Pooling: every record comes from ObjectPool (T::Get) and goes back with T::Release; Dispose resets it. The
// sub-records a record points to belong to it (BoardRecord<T> gives them back to the pool when it lets go).
//
//   MergeGridData* data = MergeGridData::Get();
//   ... fill ...
//   std::string text = BoardSaveData::ToText(*data);
//   MergeGridData::Release(data);
//
//   MergeGridData* back = BoardSaveData::FromText(text, &error); // null for a text that is not a board record
#include "core/ObjectPool.h"
#include "core/SaveRecords.h"
#include "core/SpawnHelpers.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// Gives a pooled record back to its pool.
struct PoolRelease {
    template <class T> void operator()(T* record) const { ObjectPool::Release(record); }
};
// A pooled record owned by the record (or the caller) that holds it.
template <class T> using BoardRecord = std::unique_ptr<T, PoolRelease>;
// Takes a fresh record from the pool.
template <class T> BoardRecord<T> TakeRecord() {
    return BoardRecord<T>(ObjectPool::Get<T>());
}

// --- component records: one per component kind an item has ---

// Presence records that the item had the merge component.
struct MergeDefaultComponentData : PooledObject<MergeDefaultComponentData> {
    void Dispose() {}
};

// State of a generator.
struct MergeCreatorComponentData : PooledObject<MergeCreatorComponentData> {
    int Count = 0;           // outputs left before the generator must recharge
    float CycleCd = 0;       // seconds left of the long cycle cooldown
    float SubCycleCd = 0;    // seconds left until the next recharge
    float SubCycleCdMax = 0; // length of the running recharge (for progress display)
    int PromiseCount = 0;    // outputs since the last promised recharge
    int SpawnInCycle = 0;    // outputs in the current long cycle
    int SpawnInLifetime = 0; // outputs over the generator's life
    int BoosterCount = 0;    // outputs still owed to a booster that adds outputs
    FormulaList Formulas;    // ingredients fed so far
    // Zeroes SubCycleCd, Count, CycleCd, SpawnInCycle, SpawnInLifetime and empties Formulas; the other fields
    // are always overwritten when a record is filled.
    void Dispose();
};

// State of a box: seconds of opening left and its BoxState as a number.
struct MergeBoxComponentData : PooledObject<MergeBoxComponentData> {
    float Cd = 0;
    int State = 0;
    void Dispose();
};

// State of a transforming item: ingredients fed so far.
struct MergeDeformComponentData : PooledObject<MergeDeformComponentData> {
    FormulaList Formulas;
    void Dispose();
};

struct MergeResourceComponentData : PooledObject<MergeResourceComponentData> {
    void Dispose() {}
};

// Seconds of speed-up the booster still holds.
struct MergeBoosterComponentData : PooledObject<MergeBoosterComponentData> {
    int UseTime = 0;
    void Dispose();
};

// Seconds before the bubble bursts by itself. Its presence means the item is in a bubble.
struct MergeBubbleComponentData : PooledObject<MergeBubbleComponentData> {
    float Time = 0;
    void Dispose();
};

// Splits left.
struct MergeDivideComponentData : PooledObject<MergeDivideComponentData> {
    int UseTimes = 0;
    void Dispose();
};

struct MergeEtowerComponentData : PooledObject<MergeEtowerComponentData> {
    void Dispose() {}
};

// Seconds before the item vanishes.
struct MergeTimerComponentData : PooledObject<MergeTimerComponentData> {
    float Time = 0;
    void Dispose();
};

// Upgrades left.
struct MergeUpgradeComponentData : PooledObject<MergeUpgradeComponentData> {
    int UseTimes = 0;
    void Dispose();
};

// --- item, cell and board records ---

// One item.
struct MergeEntityData : PooledObject<MergeEntityData> {
    int EntityId = 0;     // item group id
    int EntityLv = 0;     // 0-based level index in the group
    bool Disable = false; // covered: cannot be dragged or used
    float LockTime = 0;   // seconds of lock left
    int LockMax = 0;      // the full lock the item was made with
    std::string Guid;     // 36-character hyphenated GUID text
    double SpawnTime = 0; // game clock seconds when the item was made
    BoardRecord<MergeDefaultComponentData> MergeDefault;
    BoardRecord<MergeCreatorComponentData> MergeCreator;
    BoardRecord<MergeBoxComponentData> MergeBox;
    BoardRecord<MergeDeformComponentData> MergeDeform;
    BoardRecord<MergeResourceComponentData> MergeResource;
    BoardRecord<MergeBoosterComponentData> MergeBooster;
    BoardRecord<MergeBubbleComponentData> MergeBubble; // present exactly when the item is in a bubble
    BoardRecord<MergeDivideComponentData> MergeDivide;
    BoardRecord<MergeEtowerComponentData> MergeEtower;
    BoardRecord<MergeTimerComponentData> MergeTimer;
    BoardRecord<MergeUpgradeComponentData> MergeUpgrade;
    // Zeroes the numbers and flags (SpawnTime is left: the next user overwrites it), empties Guid and gives
    // every component record back to its pool.
    void Dispose();
};

// One present cell.
struct MergeCellData : PooledObject<MergeCellData> {
    int X = 0;
    int Y = 0;
    bool Unlock = false; // the cell is open (its cover is gone)
    BoardRecord<MergeEntityData> Entity;
    void Dispose();
};

// One board.
struct MergeGridData : PooledObject<MergeGridData> {
    std::vector<BoardRecord<MergeCellData>> Cells;                // present cells, top row first, left to right
    std::vector<BoardRecord<MergeEntityData>> Inventory;          // ordinary inventory slots, in slot order
    std::vector<BoardRecord<MergeEntityData>> PrivilegeInventory; // privilege slots, in order
    std::vector<BoardRecord<MergeEntityData>> Cache;              // rewards to place; the first comes out first
    int InventorySlots = 0;                                       // read as at least MinInventorySlots
    double LastUpdateTime = 0; // game clock seconds up to which the items were advanced

    static constexpr int MinInventorySlots = 5;

    // The saved cell at (x, y), or null (a linear search, as the board is laid out once per load).
    MergeCellData* FindCell(int x, int y) const;
    // Gives every entry of the four lists back to the pool and zeroes the numbers.
    void Dispose();
};

// JSON conversion of the board records.
class BoardSaveData {
public:
    static nlohmann::ordered_json ToJson(const MergeEntityData& data);
    static nlohmann::ordered_json ToJson(const MergeCellData& data);
    static nlohmann::ordered_json ToJson(const MergeGridData& data);
    // The board file's text: the JSON of ToJson, written straight into `out` (emptied first, its capacity kept)
    // without building the document. A float is written as its value as a double (as the document does), a number
    // JSON cannot hold (infinite, not a number) as 0.
    static void WriteText(const MergeGridData& data, std::string& out);
    static std::string ToText(const MergeGridData& data);

    // Fills a fresh record from a JSON object (members as described above); false, with the first member of
    // the wrong type noted in `reader`, when it is not a board record (the record is then partly filled). An
    // InventorySlots below MinInventorySlots reads as MinInventorySlots.
    static bool FromJson(const nlohmann::ordered_json& j, MergeEntityData& out, RecordReader& reader);
    static bool FromJson(const nlohmann::ordered_json& j, MergeCellData& out, RecordReader& reader);
    static bool FromJson(const nlohmann::ordered_json& j, MergeGridData& out, RecordReader& reader);
    // A pooled record from the board file's text; null (and the reason in `error` when given) when the text is
    // not JSON, nests too deep (Engine::ReadJson), is not a JSON object or has a member of the wrong type. Never
    // throws.
    static MergeGridData* FromText(std::string_view text, std::string* error = nullptr);
    // A fresh pooled copy of an item or cell record and everything it holds (MergeEntityData, MergeCellData).
    template <class T> static BoardRecord<T> Copy(const T& record);

    // Reads the board file `name` from the save folder. A missing or empty file gives null without a log (a
    // new board). A file that cannot be read as a board record (FromText) logs
    // "解析MergeGridData失败，fileName:{0}\n{1}" with the name and the reason, is moved aside (SaveMgr::KeepAside,
    // which logs where it went) so that the new board's first save does not overwrite the player's only copy, and gives
    // null.
    static MergeGridData* ReadBoardFile(std::string_view name);
    // Writes the record's text to the board file `name`; false when the write failed (the save store shows
    // its notice).
    static bool WriteBoardFile(std::string_view name, const MergeGridData& data);
};

} // namespace Game
