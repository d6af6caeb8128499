#pragma once
// One board: a Width x Height rectangle of cells holding items, plus three off-board item lists of the same
// board (the inventory, the privilege inventory and the reward cache). It lays itself out from its
// configuration and save record, maps cell coordinates to scene positions and back, finds cells, creates and
// places items, moves them between the board and the lists, advances every item in time once per frame,
// looks for a pair of items to hint at, and writes its save file on the tick after something changed (or
// before the store's commit, when that comes first, so that a commit never holds half of a change).
//
// Coordinates: column x from 0 at the left, row y from 0 at the top; cell pitch 0.95; the board is centred on
// its cells root. Only one grid exists at a time; the manager creates it and reloads it on a board switch.
// Ownership: the grid owns its cells and every item on them and in its lists (all pooled); Clear gives them
// all back.
#include "board/BoardSaveData.h"
#include "board/BoardTypes.h"
#include "core/Tickable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Node;
}

namespace Game {

// A cell test of FindCell.
using FindCellDelegate = std::function<bool(MergeCell*)>;

class MergeGrid : public Tickable {
public:
    static constexpr int FirstEntityId = -32768;
    static constexpr int BaseInventorySlots = 5;
    static constexpr int PrivilegeInventorySlots = 5;
    static constexpr float HintIdleSeconds = 2;
    static constexpr int TickPriority = 2;

    // --- construction and loading ---

    // `root` is the scene instance of MERGE_GRID; finds "cells_root", "entities_root", "particle_root" and,
    // when the release-build switch is on, deactivates "9-Sliced".
    explicit MergeGrid(Engine::Node* root);
    ~MergeGrid() override;
    MergeGrid(const MergeGrid&) = delete;
    MergeGrid& operator=(const MergeGrid&) = delete;

    // Lays out the board `name` for play. Without a record (a new board) saves at once and records the open
    // items as known; on "main" moves the pending rewards into the cache (those the item table does not know
    // stay pending). What the record has that the current tables cannot place (an item they do not know, a cell
    // off the board or blocked now) is logged and held, and every save writes it back as it was, so a damaged,
    // cut or older table never makes the save smaller; it reappears once the tables know it again. A held item
    // keeps its cell or its place in its list; when its cell has taken another item meanwhile, it is saved at
    // the end of the cache.
    void LoadForGame(std::string_view name, const MergeProto::MergeGridConfig& gridConfig,
                     const MergeGridData* gridData);
    // Lays out the board from its configuration only, for the editor (no hints).
    void LoadForEditor(const MergeProto::MergeGridConfig& gridConfig, std::string_view name);
    // Gives back every cell and item and the held records, empties the lists and the hint, stops ticking,
    // resets nextEntityId.
    void Clear();
    // Items shrinking away on their way back to the pool (Destroy with animation); Clear finishes them at once.
    void AddLeaving(MergeEntity* item);
    void RemoveLeaving(MergeEntity* item);
    // Writes the save record (the board as it is, and the held records) to the file named after the board.
    void Save();
    // Saved records held because the tables cannot place them: unknown items (on cells and in the lists), and
    // cells the board does not have (with whatever they hold).
    int HeldItemCount() const;
    int HeldCellCount() const { return static_cast<int>(held.cells.size()); }
    // Records a change that must persist; the grid saves on its next tick.
    void MarkDirty() { ++dirtyCount; }

    // --- coordinates and lookup ---

    // ((x + 0.5 - Width/2) * 0.95, (Height/2 - y - 0.5) * 0.95).
    Engine::Vec2 GetCellPosition(int x, int y) const;
    // Fractional cell coordinates of a scene position (the editor's inverse of GetCellPosition).
    Engine::Vec2 ToCellCoordinates(Engine::Vec2 position) const;
    // The first present cell (x from 0, then y from 0) within half a pitch of `position`; null otherwise.
    MergeCell* GetCellAt(Engine::Vec2 position) const;
    bool InBounds(int x, int y) const;
    // In bounds and present (not blocked).
    bool HasCell(int x, int y) const;
    // The cell at (x, y), blocked or not; null out of bounds.
    MergeCell* GetCell(int x, int y) const;
    // Every cell, top row first, left to right.
    void ForEachCell(const std::function<void(MergeCell*)>& action) const;
    // Existing neighbours in the order left, (down-left), down, (down-right), right, (up-right), up, (up-left).
    void ForEachNeighbour(MergeCell* cell, const std::function<void(MergeCell*)>& action, bool withDiagonals) const;
    // The first present cell (x from 0, then y from 0) for which the predicate holds.
    MergeCell* FindCell(const FindCellDelegate& predicate) const;
    MergeEntity* FindEntityByGuid(std::string_view guid) const;
    // The first item (any cell, covered or not) with the order entity's id and level and bubble state.
    MergeEntity* FindEntityForOrder(int id, int level, bool hasBubble) const;
    // `cell` when free, else the first free cell on rings of growing radius around it; with no cell, a random
    // free cell; null when none.
    MergeCell* FindFreeCellNear(MergeCell* cell);
    // A uniformly chosen free cell; null when none.
    MergeCell* GetRandomFreeCell();
    // Items on open cells that are neither disabled nor in a bubble, then (optionally) those of the two
    // inventories and of the cache that are not in a bubble.
    void ForEachUsableEntity(const std::function<void(MergeEntity*)>& action, bool withInventories,
                             bool withCache) const;
    // Usable items with that id and level, inventories included, cache not.
    int CountEntities(int id, int level) const;
    // Free cells of the board.
    int CountFreeCells() const;
    // Whether a speed-up tower stands among the eight neighbours, and the largest tower speed (1 when none).
    std::pair<bool, float> GetSpeedFactorAround(MergeCell* cell) const;
    // Ordinary slots, plus the privilege slots while the inventory privilege is active.
    int GetInventoryCapacity() const;

    // --- creating and placing items ---

    // A new item from a spawn entry on `cell` (which may be null); not shown. Null when the configuration has
    // no such item.
    MergeEntity* CreateEntity(const MergeProto::MergeSpawnInfoConfig& spawnInfo, MergeCell* cell,
                              EntityCreateReason reason);
    // An item from its save record on `cell` (which may be null); null when the configuration has no such
    // item.
    MergeEntity* RestoreEntity(const MergeEntityData& entityData, MergeCell* cell);
    // Creates an item on the free cell (x, y) and pops it in after `delay`; logs and gives null for a cell
    // off the board, blocked or occupied. Asks for an order check and the new-generator check, dispatches
    // OnCreateEntity.
    MergeEntity* SpawnAt(const MergeProto::MergeSpawnInfoConfig& spawnInfo, int x, int y, EntityCreateReason reason,
                         float delay);
    // Spawns on `targetCell`, or the free cell nearest to `sourceCell`, and flies the item there from the
    // source cell; null when there is no free cell.
    MergeEntity* SpawnFrom(const MergeProto::MergeSpawnInfoConfig& spawnInfo, MergeCell* sourceCell,
                           MergeCell* targetCell, EntityCreateReason reason);

    // --- off-board lists ---

    // Moves an item from its cell into the inventory (privilege slots past the ordinary ones); false with the
    // "InventoryFull" tip or the "InventoryWrongItem" text when it cannot go in.
    bool PutIntoInventory(MergeEntity* item);
    // Moves an item from either inventory onto a random free cell.
    InventoryTakeResult TakeFromInventory(MergeEntity* item);
    // Makes an item (when configured) and pushes it to the cache; always records it as known.
    void AddToCache(int id, int level, EntityCreateReason reason);
    // Hides the item and appends it to the cache.
    void PushToCache(MergeEntity* item);
    // Places the first cached item on a random free cell, flying from `position`; the "CreateorGridFull"
    // text when there is none.
    void TakeFromCache(Engine::Vec2 position);

    const std::vector<MergeEntity*>& Inventory() const { return inventory; }
    const std::vector<MergeEntity*>& PrivilegeInventory() const { return privilegeInventory; }
    const std::vector<MergeEntity*>& Cache() const { return cache; }
    // The manager's privilege return moves items between the lists.
    std::vector<MergeEntity*>& MutableInventory() { return inventory; }
    std::vector<MergeEntity*>& MutablePrivilegeInventory() { return privilegeInventory; }
    std::vector<MergeEntity*>& MutableCache() { return cache; }
    int InventorySlots() const { return inventorySlots; }
    void SetInventorySlots(int slots);

    // --- time and hints ---

    // Once per frame: advances every item by the game-clock time since the last tick (nothing when the clock
    // went back), refreshes the hint, saves when dirty.
    void Tick() override;
    // Starts the merge hint after 2 idle seconds (outside the editor, not while the drop lock is set).
    void RefreshHint();
    // Stops the hint of both items, empties the pair and dispatches OnShowInventoryHintAnim(false).
    void StopHint();
    // Two items that could be merged, newest first; an empty pair when none. `idFilter` > 0 keeps that id only.
    std::pair<MergeEntity*, MergeEntity*> FindMergePair(bool onlyUnmarked, int idFilter);
    // Stops the hint when `item` is one of its pair (sold, destroyed or stored).
    void OnEntityRemoved(MergeEntity* item);

    // --- state ---

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool IsEditorMode() const { return editorMode; }
    double LastUpdateTime() const { return lastUpdateTime; }
    int DirtyCount() const { return dirtyCount; }
    std::pair<MergeEntity*, MergeEntity*> HintPair() const { return hintPair; }
    Engine::Node* Root() const { return root; }
    Engine::Node* CellsRoot() const { return cellsRoot; }
    Engine::Node* EntitiesRoot() const { return entitiesRoot; }
    Engine::Node* ParticleRoot() const { return particleRoot; }
    // The next run-time id, counted up (items take it when restored).
    int TakeEntityId() { return nextEntityId++; }

private:
    // What a save record had that the board could not place, kept to be written back unchanged.
    struct HeldRecords {
        // Saved cells the board does not have (off the board, blocked, or a second record of one cell).
        std::vector<BoardRecord<MergeCellData>> cells;
        // Present cells whose saved item is unknown: the cell's coordinates and that item.
        std::vector<BoardRecord<MergeCellData>> cellItems;
        // Unknown items of the inventory, the privilege inventory and the cache, with their saved positions.
        std::array<std::vector<std::pair<std::size_t, BoardRecord<MergeEntityData>>>, 3> lists;
    };

    void Build(const MergeProto::MergeGridConfig& gridConfig, const MergeGridData* gridData);
    void HoldUnplaced(const MergeGridData& gridData, const std::vector<const MergeCellData*>& usedCells);
    void LogHeld() const;
    void SaveIfDirty();
    void MovePendingRewardsToCache();
    void ShowText(std::string_view key) const;
    bool Qualifies(const MergeEntity* item, bool onlyUnmarked) const;

    std::vector<MergeCell*> cells; // [x * height + y]
    std::vector<MergeEntity*> inventory;
    std::vector<MergeEntity*> privilegeInventory;
    std::vector<MergeEntity*> cache;
    int inventorySlots = BaseInventorySlots;
    int width = 0;
    int height = 0;
    double lastUpdateTime = 0;
    Engine::Node* root = nullptr;
    Engine::Node* cellsRoot = nullptr;
    Engine::Node* entitiesRoot = nullptr;
    Engine::Node* particleRoot = nullptr;
    std::string name;
    bool editorMode = false;
    std::vector<MergeCell*> scratchCells;
    int dirtyCount = 0;
    std::pair<MergeEntity*, MergeEntity*> hintPair{nullptr, nullptr};
    float hintIdleSince = 0;
    int nextEntityId = FirstEntityId;
    std::vector<MergeEntity*> scratchEntities;
    // Reused list of the off-board items advanced by Tick (an item may leave its list while it ticks).
    std::vector<MergeEntity*> scratchTicked;
    std::vector<MergeEntity*> leaving;
    HeldRecords held;
    // Saves a pending change before each commit of the store, while the board is laid out.
    Engine::Subscription beforeCommit;
    // Ends the frame-ticker registration with the grid.
    Engine::Lifetime life;
};

} // namespace Game
