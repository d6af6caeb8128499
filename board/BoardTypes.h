#pragma once
// Small enumerations and constants shared by every file of the board: the grid, its cells, its items, their
// components, the manager and the touch input. Kept apart so that none of those headers needs another just
// for a value type.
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

} // namespace Game
