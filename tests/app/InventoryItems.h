#pragma once
// Items of the laid-out board that the bag takes, for the bag's whole-game tests.
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"

#include <vector>

namespace Game::Testing {

// The first item of the board that the bag takes: on an open cell, movable, not in a bubble, no tower, no box.
inline MergeEntity* StorableItem() {
    MergeGrid* grid = MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr;
    MergeEntity* found = nullptr;
    if (!grid) return found;
    grid->ForEachCell([&found](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        if (found || !item || !cell->IsOpen() || item->InBubble() || item->IsDisabled() || item->TowerComp() ||
            item->BoxComp())
            return;
        if (const auto* config = item->Config(); config && !config->nomove()) found = item;
    });
    return found;
}

// Stores up to `count` such items; the stored ones, in order.
inline std::vector<MergeEntity*> StoreItems(int count) {
    std::vector<MergeEntity*> stored;
    for (int i = 0; i < count; ++i) {
        MergeEntity* item = StorableItem();
        if (!item || !MergeGameMgr::Instance().Grid()->PutIntoInventory(item)) break;
        stored.push_back(item);
    }
    return stored;
}

} // namespace Game::Testing
