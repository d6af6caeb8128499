// TODO(board): the grid (package A):
// TODO(board): - constructor children lookup and the "运营版本" switch; LoadForGame / LoadForEditor / Build
// TODO(board):   (cells from the pool, views, items from the record or the configuration, hidden under covers,
// TODO(board):   lists), the new-board save and knowledge, pending rewards of "main"; Clear; Save.
// TODO(board): - coordinates and lookups: GetCellAt, ForEachNeighbour order, FindCell, FindEntityByGuid,
// TODO(board):   FindEntityForOrder, FindFreeCellNear rings, GetRandomFreeCell, ForEachUsableEntity,
// TODO(board):   CountEntities, CountFreeCells, GetSpeedFactorAround, GetInventoryCapacity (privilege hook).
// TODO(board): - CreateEntity (GUID, material-spawn registration, bubble record), RestoreEntity, SpawnAt (log
// TODO(board):   lines, bubble sound, pop-in, order check, new-generator check, OnCreateEntity), SpawnFrom.
// TODO(board): - inventory and cache; Tick (clock going back, advance, hint, save once per frame); hint.
#include "board/MergeGrid.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

#include <algorithm>

namespace Game {

MergeGrid::MergeGrid(Engine::Node* root_) : root(root_) {}
MergeGrid::~MergeGrid() = default;

void MergeGrid::LoadForGame(std::string_view name_, const MergeProto::MergeGridConfig& gridConfig,
                            const MergeGridData* gridData) {
    name = std::string(name_);
    Clear();
    Build(gridConfig, gridData);
    editorMode = false;
}

void MergeGrid::LoadForEditor(const MergeProto::MergeGridConfig& gridConfig, std::string_view name_) {
    name = std::string(name_);
    Clear();
    Build(gridConfig, nullptr);
    editorMode = true;
}

void MergeGrid::Clear() {
    cells.clear();
    inventory.clear();
    privilegeInventory.clear();
    cache.clear();
    hintPair = {nullptr, nullptr};
    nextEntityId = FirstEntityId;
}

void MergeGrid::Save() {}

Engine::Vec2 MergeGrid::GetCellPosition(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2) * CellPitch,
            (static_cast<float>(height) / 2 - static_cast<float>(y) - 0.5f) * CellPitch};
}

Engine::Vec2 MergeGrid::ToCellCoordinates(Engine::Vec2 p) const {
    return {p.x / CellPitch + static_cast<float>(width) / 2 - 0.5f,
            static_cast<float>(height) / 2 - p.y / CellPitch - 0.5f};
}

MergeCell* MergeGrid::GetCellAt(Engine::Vec2) const {
    return nullptr;
}
bool MergeGrid::InBounds(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
}
bool MergeGrid::HasCell(int x, int y) const {
    MergeCell* cell = GetCell(x, y);
    return cell && cell->IsPresent();
}
MergeCell* MergeGrid::GetCell(int x, int y) const {
    if (!InBounds(x, y)) return nullptr;
    const auto i = static_cast<std::size_t>(x * height + y);
    return i < cells.size() ? cells[i] : nullptr;
}
void MergeGrid::ForEachCell(const std::function<void(MergeCell*)>&) const {}
void MergeGrid::ForEachNeighbour(MergeCell*, const std::function<void(MergeCell*)>&, bool) const {}
MergeCell* MergeGrid::FindCell(const FindCellDelegate&) const {
    return nullptr;
}
MergeEntity* MergeGrid::FindEntityByGuid(std::string_view) const {
    return nullptr;
}
MergeEntity* MergeGrid::FindEntityForOrder(int, int, bool) const {
    return nullptr;
}
MergeCell* MergeGrid::FindFreeCellNear(MergeCell*) {
    return nullptr;
}
MergeCell* MergeGrid::GetRandomFreeCell() {
    return nullptr;
}
void MergeGrid::ForEachUsableEntity(const std::function<void(MergeEntity*)>&, bool, bool) const {}
int MergeGrid::CountEntities(int, int) const {
    return 0;
}
int MergeGrid::CountFreeCells() const {
    return 0;
}
std::pair<bool, float> MergeGrid::GetSpeedFactorAround(MergeCell*) const {
    return {false, 1.0f};
}
int MergeGrid::GetInventoryCapacity() const {
    return inventorySlots;
}

MergeEntity* MergeGrid::CreateEntity(const MergeProto::MergeSpawnInfoConfig&, MergeCell*, EntityCreateReason) {
    return nullptr;
}
MergeEntity* MergeGrid::RestoreEntity(const MergeEntityData&, MergeCell*) {
    return nullptr;
}
MergeEntity* MergeGrid::SpawnAt(const MergeProto::MergeSpawnInfoConfig&, int, int, EntityCreateReason, float) {
    return nullptr;
}
MergeEntity* MergeGrid::SpawnFrom(const MergeProto::MergeSpawnInfoConfig&, MergeCell*, MergeCell*, EntityCreateReason) {
    return nullptr;
}

bool MergeGrid::PutIntoInventory(MergeEntity*) {
    return false;
}
InventoryTakeResult MergeGrid::TakeFromInventory(MergeEntity*) {
    return InventoryTakeResult::Fail;
}
void MergeGrid::AddToCache(int, int, EntityCreateReason) {}
void MergeGrid::PushToCache(MergeEntity*) {}
void MergeGrid::TakeFromCache(Engine::Vec2) {}
void MergeGrid::SetInventorySlots(int slots) {
    inventorySlots = std::max(slots, BaseInventorySlots);
}

void MergeGrid::Tick() {}
void MergeGrid::RefreshHint() {}
void MergeGrid::StopHint() {
    hintPair = {nullptr, nullptr};
}
std::pair<MergeEntity*, MergeEntity*> MergeGrid::FindMergePair(bool, int) {
    return {nullptr, nullptr};
}
void MergeGrid::OnEntityRemoved(MergeEntity* item) {
    if (item && (hintPair.first == item || hintPair.second == item)) StopHint();
}

void MergeGrid::Build(const MergeProto::MergeGridConfig& gridConfig, const MergeGridData* gridData) {
    width = gridConfig.width();
    height = gridConfig.height();
    lastUpdateTime = gridData ? gridData->LastUpdateTime : 0;
}

void MergeGrid::MovePendingRewardsToCache() {}

} // namespace Game
