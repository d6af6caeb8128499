/*
 * Holds the items of one board in a grid of pooled cells and three off-board lists, two for the
 * inventory and one for the cache. Build fills them from the layout and, if there is one, the
 * save, and Save writes them back. Moves such as PutIntoInventory only mark the board dirty; Tick
 * or a flush of the preferences then saves it. Saved records that cannot be placed are kept in
 * held and written out again. Clear has to run before Build, as both load methods do, because
 * Build adds to the lists without emptying them.
 */
#include "board/MergeGrid.h"

#include "board/BoardSound.h"
#include "board/EntityComponent.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/components/MergeEtowerComponent.h"
#include "core/FrameTicker.h"
#include "core/GameClock.h"
#include "core/GlobalConfig.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZEventType.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIViewRoot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

bool EditorApplicationRuns() {
    const auto& hook = MergeGameMgr::GetHooks().editorActive;
    if (!hook) return false;
    // False stands unless the hook returns something else.
    bool answer = false;
    Engine::SafeCall("MergeGrid.editorActive", [&] { answer = hook(); });
    return answer;
}

// A disabled item is recorded only as OrderKnown, the state that an order gives to the items it
// asks for. The NewEntity condition of an order needs more than that.
void RecordKnown(const MergeEntity* item) {
    PlayerDataMgr::SetKnowState(item->Id(), item->Level(),
                                item->IsDisabled() ? KnowState::OrderKnown : KnowState::Known);
}

} // namespace

MergeGrid::MergeGrid(Engine::Node* root_) : root(root_) {
    if (root != nullptr) {
        cellsRoot = root->Find("cells_root");
        entitiesRoot = root->Find("entities_root");
        particleRoot = root->Find("particle_root");
        if (GlobalConfig::IsOperationsBuild()) {
            if (Engine::Node* frame = root->Find("9-Sliced")) frame->SetActive(false);
        }
    }
    // A child that is missing is replaced by the root, so later code need not ask which of the
    // three exist. They are null only if the root itself is null.
    if (cellsRoot == nullptr) cellsRoot = root;
    if (entitiesRoot == nullptr) entitiesRoot = root;
    if (particleRoot == nullptr) particleRoot = root;
}

MergeGrid::~MergeGrid() {
    Clear();
}

// A null gridData means a new board: it is written at once, and the items on its open cells are
// recorded as known. The name has to be set before that, because Save writes the file under it.
void MergeGrid::LoadForGame(std::string_view name_, const MergeProto::MergeGridConfig& gridConfig,
                            const MergeGridData* gridData) {
    name = std::string(name_);
    Clear();
    Build(gridConfig, gridData);
    // The idle time counts from the load, so the first hint waits the full HintIdleSeconds.
    hintIdleSince = static_cast<float>(GameClock::EngineTime());
    editorMode = false;
    if (gridData == nullptr) {
        Save();
        for (MergeCell* cell : cells) {
            if (cell != nullptr && cell->IsOpen() && cell->GetEntity() != nullptr) RecordKnown(cell->GetEntity());
        }
    }
    // Runs after Build has restored the cache, so the rewards line up behind the items already
    // saved there.
    if (name == MainBoardName) MovePendingRewardsToCache();
}

// No save is passed, so the layout alone decides what lies on the board, and the result is not
// written here. Editor mode also turns the hints off.
void MergeGrid::LoadForEditor(const MergeProto::MergeGridConfig& gridConfig, std::string_view name_) {
    name = std::string(name_);
    Clear();
    Build(gridConfig, nullptr);
    editorMode = true;
}

// An item is listed once even if it is added twice, because Clear finishes each entry it finds.
void MergeGrid::AddLeaving(MergeEntity* item) {
    if (item != nullptr && std::find(leaving.begin(), leaving.end(), item) == leaving.end()) leaving.push_back(item);
}

void MergeGrid::RemoveLeaving(MergeEntity* item) {
    std::erase(leaving, item);
}

void MergeGrid::Clear() {
    // An item still shrinking away would never reach the pool once the board is gone: it finishes now.
    while (!leaving.empty()) {
        // The item is taken off the list before it finishes, and the loop looks at the back afresh
        // each time. FinishDestroy may therefore change the list without upsetting the loop.
        MergeEntity* item = leaving.back();
        leaving.pop_back();
        item->FinishDestroy();
    }
    // A cell gives its item back with it.
    for (MergeCell* cell : cells)
        ObjectPool::Release(cell);
    cells.clear();
    // Items in these lists lie on no cell, so releasing the cells does not reach them.
    for (auto* list : {&inventory, &privilegeInventory, &cache}) {
        for (MergeEntity* item : *list)
            ObjectPool::Release(item);
        list->clear();
    }
    // The pointers are simply dropped. StopHint would call into items that have already gone back
    // to the pool.
    hintPair = {nullptr, nullptr};
    held = HeldRecords{};
    scratchCells.clear();
    scratchEntities.clear();
    scratchTicked.clear();
    // Existing can return null, and then there is nothing to unregister from.
    if (FrameTicker* ticker = FrameTicker::Existing()) ticker->Unregister(this);
    beforeCommit.Disconnect();
    // The numbering starts over, so a runtime id identifies an item only within one load of the
    // board.
    nextEntityId = FirstEntityId;
}

// Writes the whole board from live items and held records together, so the file stays complete
// even if the tables lack some of its items. The data object comes from a pool and goes back at
// the end. The dirty count is not touched here; SaveIfDirty resets it.
void MergeGrid::Save() {
    MergeGridData* data = MergeGridData::Get();
    data->LastUpdateTime = lastUpdateTime;
    // Held items whose cell has taken another item: saved in the cache rather than lost.
    std::vector<BoardRecord<MergeEntityData>> displaced;
    ForEachCell([&](MergeCell* cell) {
        if (!cell->IsPresent()) return;
        auto record = TakeRecord<MergeCellData>();
        record->X = cell->X();
        record->Y = cell->Y();
        record->Unlock = cell->IsOpen();
        // Held items are matched to their cell by coordinates, because the cell objects are made
        // anew with each load.
        const auto heldItem = std::find_if(held.cellItems.begin(), held.cellItems.end(),
                                           [&](const auto& h) { return h->X == cell->X() && h->Y == cell->Y(); });
        BoardRecord<MergeEntityData> heldCopy;
        if (heldItem != held.cellItems.end()) heldCopy = BoardSaveData::Copy(*(*heldItem)->Entity);
        if (MergeEntity* item = cell->GetEntity()) {
            record->Entity.reset(item->ToData());
            if (heldCopy) displaced.push_back(std::move(heldCopy));
        } else {
            record->Entity = std::move(heldCopy);
        }
        data->Cells.push_back(std::move(record));
    });
    // These records match no cell of the present layout, so the loop above did not write them.
    for (const auto& cell : held.cells)
        data->Cells.push_back(BoardSaveData::Copy(*cell));
    // Writes the live items first and then inserts the held records. A saved list A, X, B with X
    // unknown is loaded as A, B with X held at index 1; inserting at 1 gives A, X, B again. The
    // indexes were noted in rising order, so each insert finds the earlier ones in place. An index
    // beyond the end, possible once items have been taken out, is cut to the end.
    auto saveList = [](const std::vector<MergeEntity*>& items, const auto& heldItems,
                       std::vector<BoardRecord<MergeEntityData>>& out) {
        for (MergeEntity* item : items)
            if (item != nullptr) out.emplace_back(item->ToData());
        // Back to their saved places, in order, so that an unchanged list is written as it was read.
        for (const auto& [index, record] : heldItems)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(index, out.size())),
                       BoardSaveData::Copy(*record));
    };
    saveList(inventory, held.lists[0], data->Inventory);
    saveList(privilegeInventory, held.lists[1], data->PrivilegeInventory);
    saveList(cache, held.lists[2], data->Cache);
    // Added once the cache list is complete, so these items come after everything that was in it.
    for (auto& item : displaced)
        data->Cache.push_back(std::move(item));
    data->InventorySlots = inventorySlots;
    BoardSaveData::WriteBoardFile(name, *data);
    MergeGridData::Release(data);
}

// Counts items only. Whole cells kept in held.cells are left out, which is why LogHeld tests them
// separately.
int MergeGrid::HeldItemCount() const {
    std::size_t count = held.cellItems.size();
    for (const auto& list : held.lists)
        count += list.size();
    return static_cast<int>(count);
}

// --- coordinates and lookup ---

Engine::Vec2 MergeGrid::GetCellPosition(int x, int y) const {
    // Gives the centre of a cell, measured from the middle of the board. On a board 4 wide, column
    // 0 lies at 0 + 0.5 - 2 = -1.5 pitches and column 3 at 1.5. Rows are counted downward while y
    // grows upward, hence the reversed signs in the second line.
    return {(static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2) * CellPitch,
            (static_cast<float>(height) / 2 - static_cast<float>(y) - 0.5f) * CellPitch};
}

Engine::Vec2 MergeGrid::ToCellCoordinates(Engine::Vec2 p) const {
    // The inverse of GetCellPosition: on a board 4 wide, -1.5 pitches gives -1.5 + 2 - 0.5 =
    // column 0. The result is neither rounded nor limited to the board, so a caller has to do both
    // before using it as an index.
    return {p.x / CellPitch + static_cast<float>(width) / 2 - 0.5f,
            static_cast<float>(height) / 2 - p.y / CellPitch - 0.5f};
}

MergeCell* MergeGrid::GetCellAt(Engine::Vec2 p) const {
    for (MergeCell* cell : cells) { // column by column, top to bottom within a column
        if (cell == nullptr || !cell->IsPresent()) continue;
        const Engine::Vec2 c = cell->Position();
        // The edges belong to the cell on both sides, so a point exactly between two cells goes to
        // the one that comes first in the list.
        if (std::fabs(c.x - p.x) <= CellHalfPitch && std::fabs(c.y - p.y) <= CellHalfPitch) return cell;
    }
    return nullptr;
}

bool MergeGrid::InBounds(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
}

// Build makes a cell object for each position of the rectangle, also where the board has a gap.
// IsPresent tells the two apart, so a result from GetCell alone does not prove that there is a
// place to put an item.
bool MergeGrid::HasCell(int x, int y) const {
    MergeCell* cell = GetCell(x, y);
    return cell && cell->IsPresent();
}

MergeCell* MergeGrid::GetCell(int x, int y) const {
    if (!InBounds(x, y)) return nullptr;
    // Cells are stored column by column: with a height of 5, cell (2, 3) has index 2 * 5 + 3 = 13.
    // Without the bounds check a y of -1 would land in the column before. The size check matters
    // after Clear, which empties the list but leaves width and height as they were.
    const auto i = static_cast<std::size_t>(x * height + y);
    return i < cells.size() ? cells[i] : nullptr;
}

// Visits row by row from the top, unlike the storage order, and this decides which of several
// equal items an order takes first. Cells that are not present are passed on too, so an action
// that minds has to test for them.
void MergeGrid::ForEachCell(const std::function<void(MergeCell*)>& action) const {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (MergeCell* cell = GetCell(x, y)) action(cell);
}

void MergeGrid::ForEachNeighbour(MergeCell* cell, const std::function<void(MergeCell*)>& action,
                                 bool withDiagonals) const {
    if (cell == nullptr) return;
    struct Step {
        int dx, dy;
        bool diagonal;
    };
    // Starts at the left neighbour and goes round counter-clockwise as seen on screen, since a
    // larger y is a lower row.
    static constexpr Step steps[] = {{-1, 0, false}, {-1, 1, true}, {0, 1, false},  {1, 1, true},
                                     {1, 0, false},  {1, -1, true}, {0, -1, false}, {-1, -1, true}};
    for (const Step& s : steps) {
        if (s.diagonal && !withDiagonals) continue;
        const int nx = cell->X() + s.dx, ny = cell->Y() + s.dy;
        if (HasCell(nx, ny)) action(GetCell(nx, ny));
    }
}

MergeCell* MergeGrid::FindCell(const FindCellDelegate& predicate) const {
    if (!predicate) return nullptr;
    for (MergeCell* cell : cells)
        if (cell != nullptr && cell->IsPresent() && predicate(cell)) return cell;
    return nullptr;
}

MergeEntity* MergeGrid::FindEntityByGuid(std::string_view guid) const {
    // An empty guid would otherwise match the first item that has none.
    if (guid.empty()) return nullptr;
    MergeCell* cell = FindCell([guid](MergeCell* c) { return c->GetEntity() && c->GetEntity()->Guid() == guid; });
    return cell ? cell->GetEntity() : nullptr;
}

// ForEachCell cannot be stopped early, so the null test is what keeps the first match. Items on
// cells that are not open, and disabled ones, are found too, unlike with ForEachUsableEntity.
MergeEntity* MergeGrid::FindEntityForOrder(int id, int level, bool hasBubble) const {
    MergeEntity* found = nullptr;
    ForEachCell([&](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        if (found == nullptr && item != nullptr && item->Id() == id && item->Level() == level &&
            item->InBubble() == hasBubble)
            found = item;
    });
    return found;
}

// Returns the cell itself if it is free, otherwise the first free one in square rings of growing
// radius around it. Without a cell to start from, any free cell is drawn at random. Null means
// that the board is full.
MergeCell* MergeGrid::FindFreeCellNear(MergeCell* cell) {
    if (cell == nullptr) return GetRandomFreeCell();
    if (cell->IsFree()) return cell;
    const int x = cell->X(), y = cell->Y();
    auto freeAt = [this](int cx, int cy) -> MergeCell* {
        MergeCell* c = GetCell(cx, cy);
        return c != nullptr && c->IsFree() ? c : nullptr;
    };
    // Goes on while at least one side of the ring can still touch the board. From cell (1, 1) on a
    // board 4 wide and 3 high, radius 2 still reaches column 3, while radius 3 is outside on all
    // four sides and ends the search. Parts of a ring off the board are skipped because GetCell
    // returns null there.
    for (int r = 1; x - r >= 0 || y - r >= 0 || x + r < width || y + r < height; ++r) {
        // Top row from just right of the upper-left corner, then clockwise as seen on screen, ending at the
        // upper-left corner (ring 1 starts straight above the cell).
        for (int cx = x - r + 1; cx <= x + r; ++cx)
            if (MergeCell* c = freeAt(cx, y - r)) return c;
        for (int cy = y - r + 1; cy <= y + r; ++cy)
            if (MergeCell* c = freeAt(x + r, cy)) return c;
        for (int cx = x + r - 1; cx >= x - r; --cx)
            if (MergeCell* c = freeAt(cx, y + r)) return c;
        for (int cy = y + r - 1; cy >= y - r; --cy)
            if (MergeCell* c = freeAt(x - r, cy)) return c;
    }
    return nullptr;
}

// Collects the free cells first and draws once among them. The upper bound is excluded, so 5 free
// cells give an index from 0 to 4. Null means that no cell is free.
MergeCell* MergeGrid::GetRandomFreeCell() {
    scratchCells.clear();
    ForEachCell([this](MergeCell* cell) {
        if (cell->IsFree()) scratchCells.push_back(cell);
    });
    MergeCell* picked = nullptr;
    if (!scratchCells.empty())
        picked =
            scratchCells[static_cast<std::size_t>(Engine::Ctx().random->Int(0, static_cast<int>(scratchCells.size())))];
    scratchCells.clear();
    return picked;
}

// Usable means different things in different places. On the board the cell must be open and the
// item neither disabled nor in a bubble; in the lists only the bubble is tested. The lists are
// walked directly, so the action must not add or remove items; collect them first and change them
// afterwards, as CompleteOrder does.
void MergeGrid::ForEachUsableEntity(const std::function<void(MergeEntity*)>& action, bool withInventories,
                                    bool withCache) const {
    ForEachCell([&](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        if (item != nullptr && cell->IsOpen() && !item->IsDisabled() && !item->InBubble()) action(item);
    });
    auto visit = [&](const std::vector<MergeEntity*>& items) {
        for (MergeEntity* item : items)
            if (item != nullptr && !item->InBubble()) action(item);
    };
    if (withInventories) {
        visit(inventory);
        visit(privilegeInventory);
    }
    if (withCache) visit(cache);
}

// Both inventories are included, but the cache is not.
int MergeGrid::CountEntities(int id, int level) const {
    int count = 0;
    ForEachUsableEntity(
        [&](MergeEntity* item) {
            if (item->Id() == id && item->Level() == level) ++count;
        },
        true, false);
    return count;
}

int MergeGrid::CountFreeCells() const {
    int count = 0;
    for (MergeCell* cell : cells)
        if (cell != nullptr && cell->IsFree()) ++count;
    return count;
}

// The strongest tower among the eight neighbours counts, and the effects do not add up: speeds of
// 1.5 and 2 give 2. The flag turns true for any tower, also a disabled one or one in a bubble,
// which contributes a factor of 1. The factor never drops below 1.
std::pair<bool, float> MergeGrid::GetSpeedFactorAround(MergeCell* cell) const {
    bool found = false;
    float factor = 1;
    if (cell == nullptr) return {found, factor};
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            if (!HasCell(cell->X() + dx, cell->Y() + dy)) continue;
            MergeEntity* item = GetCell(cell->X() + dx, cell->Y() + dy)->GetEntity();
            if (item == nullptr || item->TowerComp() == nullptr) continue;
            found = true;
            const float tower = item->IsDisabled() || item->InBubble() ? 1.0f : item->TowerComp()->GetSpeed();
            factor = std::max(factor, tower);
        }
    }
    return {found, factor};
}

int MergeGrid::GetInventoryCapacity() const {
    const auto& hook = MergeGameMgr::GetHooks().inventoryPrivilegeActive;
    bool privilege = false;
    if (hook) Engine::SafeCall("MergeGrid.inventoryPrivilegeActive", [&] { privilege = hook(); });
    // Asked anew at each call, so the capacity changes as soon as the hook's answer does. Without
    // a hook only the ordinary slots count.
    return inventorySlots + (privilege ? PrivilegeInventorySlots : 0);
}

// --- creating and placing items ---

MergeEntity* MergeGrid::CreateEntity(const MergeProto::MergeSpawnInfoConfig& spawnInfo, MergeCell* cell,
                                     EntityCreateReason reason) {
    // New items take the same way as saved ones: a temporary record is filled and handed to
    // RestoreEntity. The result is null if the item table does not know the id and level. The
    // record goes back to its pool before this returns, so nothing may keep a pointer to it.
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(spawnInfo.id(), spawnInfo.lv());
    MergeEntityData* data = MergeEntityData::Get();
    data->EntityId = spawnInfo.id();
    data->EntityLv = spawnInfo.lv();
    data->Disable = spawnInfo.disable();
    data->LockTime = static_cast<float>(spawnInfo.locktime());
    data->LockMax = spawnInfo.locktime();
    data->Guid = Engine::NewGuid(*Engine::Ctx().random);
    data->SpawnTime = GameClock::LocalEpochSeconds();
    // An item in a bubble is not passed to RecordMaterialSpawner here; it gets the bubble
    // component instead, with the time from its configuration or else the default.
    if (!spawnInfo.hasbubble()) {
        GameUtil::RecordMaterialSpawner(EntityCreateReasonName(reason), data->Guid, data->EntityId, config);
    } else if (config != nullptr) {
        data->MergeBubble = TakeRecord<MergeBubbleComponentData>();
        data->MergeBubble->Time = config->has_bubblecomp() ? static_cast<float>(config->bubblecomp().time())
                                                           : MergeBubbleComponent::DefaultTime;
    }
    MergeEntity* item = RestoreEntity(*data, cell);
    MergeEntityData::Release(data);
    return item;
}

// An unknown item is turned away before anything is taken from the pool, so a null result leaves
// the cell unchanged and the caller can still keep the record.
MergeEntity* MergeGrid::RestoreEntity(const MergeEntityData& entityData, MergeCell* cell) {
    if (ConfigMgr::Instance().GetItemConfig(entityData.EntityId, entityData.EntityLv) == nullptr) return nullptr;
    MergeEntity* item = ObjectPool::Get<MergeEntity>();
    item->SetRuntimeId(TakeEntityId());
    // With a cell, the item is attached before Init and moved to its place after it. Without one,
    // as for the off-board lists, both steps fall away and the caller decides where the item goes.
    if (cell != nullptr) cell->SetEntity(item);
    item->Init(this, entityData);
    if (cell != nullptr) item->SnapToCell();
    item->RefreshView();
    return item;
}

MergeEntity* MergeGrid::SpawnAt(const MergeProto::MergeSpawnInfoConfig& spawnInfo, int x, int y,
                                EntityCreateReason reason, float delay) {
    if (!HasCell(x, y)) {
        Log::Error("产生实体位置[{0},{1}]不合法", x, y);
        return nullptr;
    }
    MergeCell* cell = GetCell(x, y);
    if (cell->GetEntity() != nullptr) {
        Log::Error("位置[{0}, {1}]已经存在实体", x, y);
        return nullptr;
    }
    MergeEntity* item = CreateEntity(spawnInfo, cell, reason);
    if (item != nullptr) {
        if (item->InBubble()) PlayBoardSound(AudioName::SFX_MERGE_BUBBLE_SHOW);
        item->Show(true, delay);
    }
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // Reached even if CreateEntity returned null, so a handler of OnCreateEntity has to accept an
    // event without an item.
    mgr.RequestOrderCheck();
    if (item != nullptr && !spawnInfo.disable() && !spawnInfo.hasbubble()) mgr.CheckNewGenerator(item);
    ZEventSystem::Dispatch(ZEventType::OnCreateEntity, Args(item));
    return item;
}

MergeEntity* MergeGrid::SpawnFrom(const MergeProto::MergeSpawnInfoConfig& spawnInfo, MergeCell* sourceCell,
                                  MergeCell* targetCell, EntityCreateReason reason) {
    // Without a target the item goes to the free cell nearest the source by rings; if the board is
    // full, nothing is created.
    if (targetCell == nullptr) targetCell = FindFreeCellNear(sourceCell);
    if (targetCell == nullptr) return nullptr;
    MergeEntity* item = SpawnAt(spawnInfo, targetCell->X(), targetCell->Y(), reason, 0);
    if (item != nullptr && sourceCell != nullptr) {
        const Engine::Vec2 from = GetCellPosition(sourceCell->X(), sourceCell->Y());
        // The item already belongs to the target cell. Only its picture is set back to the source,
        // from where it flies over, so the target is taken from the first moment.
        item->SetLocalPosition(from.x, from.y);
        item->FlyFromSource();
    }
    return item;
}

// --- off-board lists ---

void MergeGrid::ShowText(std::string_view key) const {
    const Engine::Vec3 centre = UIViewRoot::ScreenCenter();
    ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                           Args(Engine::Vec2{centre.x, centre.y}, std::string(key), BoardTextColour::Normal));
}

bool MergeGrid::PutIntoInventory(MergeEntity* item) {
    if (item == nullptr) return false;
    // The test is "at least" and not "equal", because the capacity can shrink when the privilege
    // ends while the stored items stay. Both lists count against the one capacity.
    if (static_cast<int>(inventory.size() + privilegeInventory.size()) >= GetInventoryCapacity()) {
        MergeGameMgr::Instance().ShowTip(item->Cell(), MergeTipReason::InventoryFull);
        return false;
    }
    // Bubbles, towers and boxes that are just opening have to stay on the board. The item is
    // refused before anything is changed.
    if (item->InBubble() || item->TowerComp() != nullptr ||
        (item->BoxComp() != nullptr && item->BoxComp()->State() == BoxState::Opening)) {
        ShowText("InventoryWrongItem");
        return false;
    }
    // Ends a hint that this item is part of; otherwise its partner would go on pointing at an item
    // that is no longer there.
    OnEntityRemoved(item);
    item->SetCell(nullptr);
    item->Show(false, 0);
    MergeGameMgr::Instance().RequestOrderCheck();
    // The ordinary slots fill first and the privilege list takes the overflow: with 6 ordinary
    // slots in use, the seventh item goes there, provided that the capacity check let it through.
    if (static_cast<int>(inventory.size()) < inventorySlots)
        inventory.push_back(item);
    else
        privilegeInventory.push_back(item);
    MarkDirty();
    return true;
}

// Nothing changes until all checks have passed. The free cell is looked for first, so a full board
// is reported as GridFull even for an item that is in neither list.
InventoryTakeResult MergeGrid::TakeFromInventory(MergeEntity* item) {
    if (item == nullptr) return InventoryTakeResult::Fail;
    MergeCell* cell = GetRandomFreeCell();
    if (cell == nullptr) return InventoryTakeResult::GridFull;
    if (cell->GetEntity() != nullptr) return InventoryTakeResult::CellNotEmpty;
    std::vector<MergeEntity*>* list = nullptr;
    for (auto* candidate : {&inventory, &privilegeInventory})
        if (std::find(candidate->begin(), candidate->end(), item) != candidate->end()) list = candidate;
    if (list == nullptr) return InventoryTakeResult::NoEntity;
    // Taken off the list before it gets a cell, so that it is never in both places, where a save
    // would write it twice.
    list->erase(std::find(list->begin(), list->end(), item));
    cell->SetEntity(item);
    item->SnapToCell();
    item->Show(true, 0);
    item->SetPlacedFromInventory(true);
    MergeGameMgr::Instance().RequestOrderCheck();
    MarkDirty();
    return InventoryTakeResult::Success;
}

void MergeGrid::AddToCache(int id, int level, EntityCreateReason reason) {
    if (ConfigMgr::Instance().GetItemConfig(id, level) != nullptr) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(id);
        info.set_lv(level);
        // Without a cell the new item has no place on the board; PushToCache hides it and puts it
        // in the list.
        if (MergeEntity* item = CreateEntity(info, nullptr, reason)) PushToCache(item);
    }
    PlayerDataMgr::SetKnowState(id, level, KnowState::Known);
}

void MergeGrid::PushToCache(MergeEntity* item) {
    if (item == nullptr) return;
    // The same pointer twice in the list would be saved twice, and Clear would release it twice.
    if (std::find(cache.begin(), cache.end(), item) != cache.end()) return;
    // A cached item lies on no cell: a cell still holding it would save and show it twice.
    if (item->Cell() != nullptr) {
        OnEntityRemoved(item);
        item->SetCell(nullptr);
    }
    item->Show(false, 0);
    MergeGameMgr::Instance().RequestOrderCheck();
    cache.push_back(item);
    MarkDirty();
}

// The cache is a queue: only the item at the front can be taken out. The position is where its
// flight to a random free cell begins. With a full board the player sees a message and the item
// stays in the cache.
void MergeGrid::TakeFromCache(Engine::Vec2 position) {
    if (cache.empty() || cache.front() == nullptr) return;
    MergeCell* cell = GetRandomFreeCell();
    if (cell == nullptr) {
        ShowText("CreateorGridFull");
        return;
    }
    MergeEntity* item = cache.front();
    cell->SetEntity(item);
    item->Show(true, 0);
    item->SetLocalPosition(position.x, position.y);
    item->FlyFromSource();
    // Removed ahead of the events below, so a handler that redraws the cache no longer finds the
    // item there.
    cache.erase(cache.begin());
    MarkDirty();
    ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    if (!item->IsDisabled() && !item->InBubble()) MergeGameMgr::Instance().CheckNewGenerator(item);
    ZEventSystem::Dispatch(ZEventType::OnCreateEntity, Args(item));
}

void MergeGrid::SetInventorySlots(int slots) {
    // The base number is a floor, and Build applies the same one to a saved value.
    inventorySlots = std::max(slots, BaseInventorySlots);
}

// --- time and hints ---

void MergeGrid::Tick() {
    // Measured in clock time and not in frames, and lastUpdateTime comes from the save. The first
    // tick after a load therefore covers the time the game was closed: saved at 1000 and opened at
    // 1600, the items tick by 600 seconds at once.
    const double now = GameClock::LocalEpochSeconds();
    const double elapsed = now - lastUpdateTime;
    if (elapsed < 0) {
        lastUpdateTime = now; // the clock went back: start again from here
    } else if (elapsed > 0) {
        const auto dt = static_cast<float>(elapsed);
        // By index: an item may leave its cell, or make a new one, while it ticks.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            MergeCell* cell = cells[i];
            if (cell == nullptr || !cell->IsPresent()) continue;
            if (MergeEntity* item = cell->GetEntity()) item->Tick(dt);
        }
        for (auto* list : {&inventory, &privilegeInventory, &cache}) {
            // A copy is walked because a tick may change the list itself. Each item is looked up
            // again before its turn, so one that has left meanwhile is not touched; one that has
            // joined waits for the next tick.
            scratchTicked.assign(list->begin(), list->end());
            for (MergeEntity* item : scratchTicked)
                if (item != nullptr && std::find(list->begin(), list->end(), item) != list->end()) item->Tick(dt);
        }
        scratchTicked.clear();
        if (!editorMode) RefreshHint();
        lastUpdateTime = now;
    }
    // Placed outside the branches, so changes made since the last tick are saved even if no clock
    // time has passed.
    SaveIfDirty();
}

// Called by Tick and, through the connection made in Build, before the preferences are flushed.
// However many changes have gathered, they cost a single write.
void MergeGrid::SaveIfDirty() {
    if (dirtyCount <= 0) return;
    Save();
    dirtyCount = 0;
}

// Shows a merge hint once the board has been quiet for HintIdleSeconds. A hint already running or
// a busy item starts the wait again, while dropLocked just puts off the check and leaves the time
// as it is.
void MergeGrid::RefreshHint() {
    if (editorMode || MergeGameMgr::Instance().dropLocked) return;
    const auto now = static_cast<float>(GameClock::EngineTime());
    if (hintPair.first != nullptr || hintPair.second != nullptr) {
        hintIdleSince = now;
        return;
    }
    for (MergeCell* cell : cells) {
        if (cell != nullptr && cell->GetEntity() != nullptr && cell->GetEntity()->IsBusy()) {
            hintIdleSince = now;
            return;
        }
    }
    if (now - hintIdleSince < HintIdleSeconds) return;
    // Set even if no pair turns up below, so the search over the whole board runs once per waiting
    // period and not on each tick.
    hintIdleSince = now;
    // No pair is set at this point, so what this call does is send the event that switches the
    // inventory hint off.
    StopHint();
    // Only items without an order mark are paired, so the hint does not suggest merging away
    // something an order wants.
    hintPair = FindMergePair(true, 0);
    if (hintPair.first != nullptr && hintPair.second != nullptr) {
        hintPair.first->PlayHint(hintPair.second);
        hintPair.second->PlayHint(hintPair.first);
    }
}

// Each half is tested by itself, so a call without a running hint does no harm; the event is sent
// either way.
void MergeGrid::StopHint() {
    if (hintPair.first != nullptr) hintPair.first->StopHintAnim();
    if (hintPair.second != nullptr) hintPair.second->StopHintAnim();
    hintPair = {nullptr, nullptr};
    ZEventSystem::Dispatch(ZEventType::OnShowInventoryHintAnim, Args(false));
}

bool MergeGrid::Qualifies(const MergeEntity* item, bool onlyUnmarked) const {
    // Any mark other than UnFinish, as set by RefreshOrderMarks, rules the item out when
    // onlyUnmarked is given.
    return !item->IsDisabled() && item->DefaultComp() != nullptr && !item->InBubble() &&
           (!onlyUnmarked || item->OrderMark() == OrderState::UnFinish);
}

std::pair<MergeEntity*, MergeEntity*> MergeGrid::FindMergePair(bool onlyUnmarked, int idFilter) {
    scratchEntities.clear();
    ForEachCell([&](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        // Items on closed cells or with lock time left cannot be moved into a merge.
        if (item == nullptr || !cell->IsOpen() || item->LockTime() > 0) return;
        if (idFilter > 0 && item->Id() != idFilter) return;
        scratchEntities.push_back(item);
    });
    // The newest items come first, and among items of the same time the lowest level. The sort is
    // stable, so full ties keep their order on the board and the same board gives the same pair.
    std::stable_sort(scratchEntities.begin(), scratchEntities.end(), [](const MergeEntity* a, const MergeEntity* b) {
        if (a->CreatedAt() != b->CreatedAt()) return a->CreatedAt() > b->CreatedAt();
        return a->Level() < b->Level();
    });
    std::pair<MergeEntity*, MergeEntity*> pair{nullptr, nullptr};
    const ConfigMgr& config = ConfigMgr::Instance();
    for (MergeEntity* item : scratchEntities) {
        if (!Qualifies(item, onlyUnmarked)) continue;
        // There is no next level in the table, so two of these could not become anything.
        if (config.GetItemConfig(item->Id(), item->Level() + 1) == nullptr) continue;
        for (MergeEntity* other : scratchEntities) {
            if (other == item || other->Id() != item->Id() || other->Level() != item->Level()) continue;
            if (!Qualifies(other, onlyUnmarked)) continue;
            pair = {item, other};
            break;
        }
        if (pair.first != nullptr) break;
    }
    scratchEntities.clear();
    return pair;
}

// To be called while an item is leaving the board, so that hintPair does not keep a pointer to it.
void MergeGrid::OnEntityRemoved(MergeEntity* item) {
    if (item && (hintPair.first == item || hintPair.second == item)) StopHint();
}

// --- layout ---

void MergeGrid::Build(const MergeProto::MergeGridConfig& gridConfig, const MergeGridData* gridData) {
    width = std::max(0, gridConfig.width());
    height = std::max(0, gridConfig.height());
    cells.assign(static_cast<std::size_t>(width * height), nullptr);
    // A new board starts from the present moment, so its first tick has no gap to make up.
    lastUpdateTime = gridData ? gridData->LastUpdateTime : GameClock::LocalEpochSeconds();
    FrameTicker::Instance()->Register(this, TickPriority, life);
    // Gets unsaved changes into the file before the preferences are flushed. Clear drops this
    // connection and the ticker registration above.
    beforeCommit = Engine::Ctx().prefs->OnBeforeFlush().Connect(life.Token(), [this] { SaveIfDirty(); });

    auto configAt = [&](int x, int y) -> const MergeProto::MergeCellConfig* {
        // The layout lists its cells row by row, but the grid stores them column by column. On a
        // board 4 wide and 5 high, cell (2, 3) is entry 3 * 4 + 2 = 14 in the layout and 13 in
        // cells. Positions beyond the end of a short layout get no configuration.
        const int i = y * width + x;
        return i < gridConfig.cells_size() ? &gridConfig.cells(i) : nullptr;
    };
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const MergeProto::MergeCellConfig* config = configAt(x, y);
            const MergeCellData* saved = gridData ? gridData->FindCell(x, y) : nullptr;
            // The save decides if it has the cell. Otherwise a cell is open from the start unless
            // the layout gives it an unlock entry.
            const bool unlocked = saved ? saved->Unlock : (config == nullptr || !config->has_unlock());
            MergeCell* cell = ObjectPool::Get<MergeCell>();
            cell->Init(this, config, x, y, x * height + y, unlocked);
            cells[static_cast<std::size_t>(x * height + y)] = cell;
        }
    }
    // A pass of its own, so that all cells are in the list by the time a view is built and GetCell
    // can find any neighbour.
    for (MergeCell* cell : cells)
        cell->BuildView();

    // Items on closed cells are hidden in the game, but stay visible while the editor runs.
    const bool hideCovered = !EditorApplicationRuns();
    std::vector<const MergeCellData*> usedCells;
    for (MergeCell* cell : cells) {
        if (!cell->IsPresent()) continue;
        const MergeCellData* saved = gridData ? gridData->FindCell(cell->X(), cell->Y()) : nullptr;
        MergeEntity* item = nullptr;
        if (saved != nullptr) {
            // Noted even if the saved cell is empty or its item is unknown; HoldUnplaced would
            // otherwise keep the record as well, and Save would write the cell twice.
            usedCells.push_back(saved);
            if (saved->Entity) {
                item = RestoreEntity(*saved->Entity, cell);
                if (item == nullptr) held.cellItems.push_back(BoardSaveData::Copy(*saved));
            }
        } else if (cell->Config() != nullptr && cell->Config()->has_item()) {
            // The layout's item appears only if the save has no record of the cell. A cell saved
            // as empty stays empty, so the starting items do not come back after they have been
            // used.
            item = CreateEntity(cell->Config()->item(), cell, EntityCreateReason::InitGrid);
        }
        if (item == nullptr) continue;
        cell->SetEntity(item);
        item->SnapToCell();
        item->RefreshView();
        if (hideCovered && !cell->IsOpen()) item->Show(false, 0);
    }

    if (gridData == nullptr) {
        inventorySlots = BaseInventorySlots;
        return;
    }
    inventorySlots = std::max(gridData->InventorySlots, BaseInventorySlots);
    auto restoreList = [this](const std::vector<BoardRecord<MergeEntityData>>& records, std::vector<MergeEntity*>& out,
                              auto& heldItems) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i]) continue;
            if (MergeEntity* item = RestoreEntity(*records[i], nullptr)) {
                item->Show(false, 0);
                out.push_back(item);
            } else {
                // The index is the place in the saved list, not in the live one, because Save uses
                // it to put the record back where it was.
                heldItems.emplace_back(i, BoardSaveData::Copy(*records[i]));
            }
        }
    };
    restoreList(gridData->Inventory, inventory, held.lists[0]);
    restoreList(gridData->PrivilegeInventory, privilegeInventory, held.lists[1]);
    restoreList(gridData->Cache, cache, held.lists[2]);
    HoldUnplaced(*gridData, usedCells);
}

// Keeps the saved cells that Build found no place for, for instance after the layout became
// smaller. They are compared by address, which works because usedCells points into this same
// gridData.
void MergeGrid::HoldUnplaced(const MergeGridData& gridData, const std::vector<const MergeCellData*>& usedCells) {
    for (const auto& cell : gridData.Cells)
        if (cell && std::find(usedCells.begin(), usedCells.end(), cell.get()) == usedCells.end())
            held.cells.push_back(BoardSaveData::Copy(*cell));
    LogHeld();
}

void MergeGrid::LogHeld() const {
    if (HeldItemCount() == 0 && held.cells.empty()) return;
    std::string items;
    auto add = [&](const MergeEntityData& e) {
        items += fmt::format("{0}{1}-{2}", items.empty() ? "" : ", ", e.EntityId, e.EntityLv);
    };
    for (const auto& cell : held.cellItems)
        add(*cell->Entity);
    for (const auto& list : held.lists)
        for (const auto& [index, record] : list)
            add(*record);
    std::string cellsText;
    for (const auto& cell : held.cells)
        cellsText += fmt::format("{0}[{1},{2}]", cellsText.empty() ? "" : ", ", cell->X, cell->Y);
    Log::Warn("MergeGrid: board {0}: the tables cannot place saved items ({1}) and cells ({2}); they stay in the save "
              "as they were",
              name, items.empty() ? "none" : items, cellsText.empty() ? "none" : cellsText);
}

void MergeGrid::MovePendingRewardsToCache() {
    std::vector<std::int32_t>& pending = PlayerDataMgr::GetPendingRewards(MainBoardName);
    if (pending.size() < 2) return;
    // The list is flat, with id and level in turn: 101, 2, 205, 1 means item 101 at level 2 and
    // item 205 at level 1. A copy is walked, because AddToCache calls other code that could change
    // the list meanwhile.
    const std::vector<std::int32_t> pairs = pending;
    // A reward the item table does not know stays pending until it does; an odd number at the end is dropped, so
    // that the pairs added later stay aligned.
    std::vector<std::int32_t> unknown;
    // The test on i + 1 stops before a lone last number: of 5 entries, the pairs at 0 and 2 are
    // handled and the fifth is not read.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (ConfigMgr::Instance().GetItemConfig(pairs[i], pairs[i + 1]) != nullptr)
            AddToCache(pairs[i], pairs[i + 1], EntityCreateReason::UnKnown);
        else
            unknown.insert(unknown.end(), {pairs[i], pairs[i + 1]});
    }
    if (!unknown.empty())
        Log::Warn("MergeGrid: {0} pending reward(s) are not in the item table; they stay pending", unknown.size() / 2);
    // The pending list is replaced only after the known rewards are in the cache, and what remains
    // is the unknown pairs.
    PlayerDataMgr::GetPendingRewards(MainBoardName) = std::move(unknown);
    PlayerDataMgr::SavePendingRewards(MainBoardName);
}

} // namespace Game
