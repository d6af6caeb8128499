#pragma once
// Small enumerations and constants shared by every file of the board: the grid, its cells, its items, their
// components, the manager and the touch input. Kept apart so that none of those headers needs another just
// for a value type.
#include "core/EnumNames.h"
#include "core/Types.h"

#include <cstdint>
#include <string_view>

namespace Game {

class MergeCell;
class MergeEntity;
class MergeGrid;
class MergeGameMgr;

// The two boards; each name is also the name of the board's save file.
inline constexpr std::string_view MainBoardName = "main";
inline constexpr std::string_view MissionBoardName = "massion";

// Distance between two cell centres, in scene units, and half of it (the hit box of a cell).
inline constexpr float CellPitch = 0.95f;
inline constexpr float CellHalfPitch = 0.475f;

// The outcome of an item action, and the tip the manager shows for it. Success means the action happened.
enum class MergeTipReason : std::int32_t {
    None = 0,
    NotEnough = 1,
    Charging = 2,
    GridFull = 3,
    NoFormula = 4,
    NoEnergy = 5,
    BoxLocked = 6,
    AnotherBoxUnlocking = 7,
    InventoryFull = 8,
    Disable = 9,
    LockByLevel = 10,
    Success = 11,
};

// How a cell's cover or an item is drawn while a dragged item marks its targets: Hide dims to half alpha.
enum class DisplayState : std::int32_t { Normal = 0, Hide = 1 };

// The countdown an item shows: its own lock, its box opening, or its generator's recharge.
enum class CountdownKind : std::int32_t { None = 0, Locked = 1, BoxOpening = 2, Creator = 3 };

// The state of a box component (saved as its number).
enum class BoxState : std::int32_t { Closed = 0, Opening = 1, Ready = 2 };

// The result of taking an item out of the inventory onto the board.
enum class InventoryTakeResult : std::int32_t { Success = 0, Fail = 1, GridFull = 2, CellNotEmpty = 3, NoEntity = 4 };

// The colours of the texts shown over cells (the board text screen draws them).
enum class BoardTextColour : std::int32_t { Normal = 0, Purple = 1, Blue = 2, Yellow = 3 };

// --- orders ---

// What unlocks or activates an order (the UnlockType and ActivateType of an order configuration).
enum class OrderConditionType : std::int32_t {
    None = 0,
    Level = 1,
    FinishOrder = 2,
    OverEntity = 3,
    Task = 4,
    NewEntity = 5
};

// The kind of a dynamic order (0 for a fixed order); kinds 1 to 4 pay coins, 5 a building material.
enum class OrderDifficulty : std::int32_t {
    None = 0,
    CoinSimple = 1,
    CoinNormal = 2,
    CoinHard = 3,
    CoinSuperHard = 4,
    MaterialNormal = 5,
};
// The order generator's name for the same values.
using DynamicOrderType = OrderDifficulty;

// The customer shown with an order; 1 to Count - 1 are pictures.
enum class OrderPortrait : std::int32_t {
    None = 0,
    Chef = 1,
    Modle = 2,
    Carlo = 3,
    Chloe = 4,
    Leon = 5,
    Anne = 6,
    Ella = 7
};
inline constexpr int OrderPortraitCount = 8;
// The portraits by name (a story's Role names its character so).
template <> struct EnumNames<OrderPortrait> {
    static constexpr EnumEntry<OrderPortrait> entries[] = {
        {OrderPortrait::None, "None"},   {OrderPortrait::Chef, "Chef"}, {OrderPortrait::Modle, "Modle"},
        {OrderPortrait::Carlo, "Carlo"}, {OrderPortrait::Chloe, "Chloe"}, {OrderPortrait::Leon, "Leon"},
        {OrderPortrait::Anne, "Anne"},   {OrderPortrait::Ella, "Ella"}};
};

// Orders above this id were made by the order generator; fixed orders are at or below it.
inline constexpr std::int32_t DynamicOrderIdFloor = 910000;

// One item handed in for an order, for the board screen's fly animation.
struct OrderFlyRecord {
    int id = 0;
    int level = 0;
    float screenX = 0;
    float screenY = 0;
};

} // namespace Game
