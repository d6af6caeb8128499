// TODO(board): the merge game manager (package C):
// TODO(board): - EnterBoardScene ("ParticleRoot", "GameCamera", "GameDragCamera", MERGE_GRID, MERGE_SELECTOR and
// TODO(board):   its "show" child, MergeTouchInput.Start with the four callbacks and GetCellAt, the indicator
// TODO(board):   holder with EFFECT_MERGE_NORMAL_IDLE, EFFECT_CLOCK_SPEEDUP, EFFECT_CREATOR_IDLE); LeaveBoardScene.
// TODO(board): - SwitchBoard (first configured board when empty; save the board being left before clearing it;
// TODO(board):   LoadForGame; Select(none); ReturnPrivilegeItems); ShowBoardScreens; EnterBoard; LeaveBoard.
// TODO(board): - cameras: SetBoardViewRect (fit with anchor T, the info line), ShowBoardCamera, GetCameraSize,
// TODO(board):   ScreenToWorld, WorldToScreen, SetInventoryButtonPosition.
// TODO(board): - input: OnCellTapped, OnDragStarted (target marks), OnDragMoved (indicator), OnDragEnded (inventory
// TODO(board):   drop, return, accept, push, move; ends once even when a merge removes the dragged item).
// TODO(board): - Select with the selector animation, ShowMergeIndicator, ShowTextAtCell, ShowTip table,
// TODO(board):   ShowSpawnPopText, CheckNewGenerator, CheckUnlockCells; Sell / UndoSell; GiveReward (main cache or
// TODO(board):   the pending list); PushToCache, TakeFromCache, ReturnPrivilegeItems, ClearInventoryMarks,
// TODO(board):   RequestOrderCheck, the three item notifications, the queries; MergeEffectCombine.
#include "board/MergeGameMgr.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGrid.h"
#include "core/UIId.h"

#include <algorithm>
#include <utility>

namespace Game {

void MergeEffectCombine::Init(const std::vector<PrefabName>&) {}
void MergeEffectCombine::ShowOnly(PrefabName) {}
void MergeEffectCombine::Release() {
    effects.clear();
}

void MergeGameMgr::SetHooks(Hooks value) {
    hooks = std::move(value);
}
const MergeGameMgr::Hooks& MergeGameMgr::GetHooks() {
    return hooks;
}

const std::vector<UIId>& MergeGameMgr::KeepScreens() {
    static const std::vector<UIId> screens = {UIId::DebugInfo,      UIId::ShowGetProp, UIId::ShowGetEntity,
                                              UIId::ShowPropChange, UIId::Offline,     UIId::PopText,
                                              UIId::GameLoading};
    return screens;
}

MergeGameMgr::MergeGameMgr() {
    boardKeys.emplace(std::string(MainBoardName),
                      BoardDataKeys{PlayerDataKey::DynamicOrderIdMain, PlayerDataKey::DynamicOrderMain,
                                    PlayerDataKey::CurOrderMain, PlayerDataKey::PastOrderMain,
                                    PlayerDataKey::CacheMain});
    boardKeys.emplace(std::string(MissionBoardName),
                      BoardDataKeys{PlayerDataKey::DynamicOrderIdMassion, PlayerDataKey::DynamicOrderMassion,
                                    PlayerDataKey::CurOrderMassion, PlayerDataKey::PastOrderMassion,
                                    PlayerDataKey::CacheMassion});
}

BoardDataKeys MergeGameMgr::GetBoardKeys(std::string_view name) const {
    auto it = boardKeys.find(name);
    return it == boardKeys.end() ? BoardDataKeys{} : it->second;
}

void MergeGameMgr::EnterBoardScene() {}
void MergeGameMgr::LeaveBoardScene() {
    boardName.clear();
    grid.reset();
    draggedEntity = nullptr;
    selectedEntity = nullptr;
    hoverCell = nullptr;
    soldEntity = nullptr;
    soldCell = nullptr;
}
void MergeGameMgr::SwitchBoard(std::string_view) {}
MergeGridData* MergeGameMgr::ReadBoardData(std::string_view name) {
    return BoardSaveData::ReadBoardFile(name);
}
void MergeGameMgr::ShowBoardScreens(bool, std::string_view) {}
void MergeGameMgr::EnterBoard(std::string_view) {}
void MergeGameMgr::LeaveBoard(int) {}

void MergeGameMgr::SetBoardViewRect(Engine::Rect) {}
void MergeGameMgr::ShowBoardCamera(bool) {}
float MergeGameMgr::GetCameraSize() const {
    return 6.4f;
}
Engine::Vec2 MergeGameMgr::ScreenToWorld(Engine::Vec2) const {
    return {};
}
Engine::Vec2 MergeGameMgr::WorldToScreen(Engine::Vec2) const {
    return {};
}
void MergeGameMgr::SetInventoryButtonPosition(Engine::Vec2 screenPoint) {
    inventoryButtonPosition = ScreenToWorld(screenPoint);
}

void MergeGameMgr::OnCellTapped(MergeCell*) {}
void MergeGameMgr::OnDragStarted(MergeCell*) {}
void MergeGameMgr::OnDragMoved(Engine::Vec2, MergeCell*) {}
void MergeGameMgr::OnDragEnded(MergeCell* cell) {
    EndDrag(cell, true);
}
MergeCell* MergeGameMgr::GetCellAt(Engine::Vec2 worldPos) const {
    return grid ? grid->GetCellAt(worldPos) : nullptr;
}

void MergeGameMgr::Select(MergeEntity* item) {
    selectedEntity = item;
}
void MergeGameMgr::ShowMergeIndicator(MergeCell*, PrefabName) {}
void MergeGameMgr::ShowTextAtCell(MergeCell*, BoardTextColour, std::string_view) {}
void MergeGameMgr::ShowTip(MergeCell*, MergeTipReason) {}
void MergeGameMgr::ShowSpawnPopText(MergeEntity*, bool, bool) {}
void MergeGameMgr::CheckNewGenerator(MergeEntity*) {}
void MergeGameMgr::CheckUnlockCells() {}

bool MergeGameMgr::Sell(MergeEntity*) {
    return false;
}
void MergeGameMgr::UndoSell() {}
void MergeGameMgr::GiveReward(const MergeProto::MergePropConfig*, EntityCreateReason) {}
void MergeGameMgr::GiveReward(const MergeProto::MergeOrderEntity*, EntityCreateReason) {}
void MergeGameMgr::PushToCache(MergeEntity* item) {
    if (grid) grid->PushToCache(item);
}
void MergeGameMgr::TakeFromCache(Engine::Vec2) {}
const std::vector<MergeEntity*>* MergeGameMgr::GetCache() const {
    return grid ? &grid->Cache() : nullptr;
}
void MergeGameMgr::ReturnPrivilegeItems() {}
void MergeGameMgr::ClearInventoryMarks() {}
void MergeGameMgr::RequestOrderCheck() {}
void MergeGameMgr::MarkDirty() {
    if (grid) grid->MarkDirty();
}
void MergeGameMgr::OnEntityRemoved(MergeEntity* item) {
    if (item && item == selectedEntity) Select(nullptr);
}
void MergeGameMgr::OnDraggedEntityRemoved(MergeEntity* item) {
    if (item && item == draggedEntity) EndDrag(nullptr, false);
}
void MergeGameMgr::OnEntityFormulaChanged(MergeEntity*) {}

int MergeGameMgr::CountFreeCells() const {
    return grid ? grid->CountFreeCells() : 0;
}
bool MergeGameMgr::IsBoardStuck() {
    return false;
}
bool MergeGameMgr::HasUsableEntity(int, int) const {
    return false;
}

void MergeGameMgr::AddGuideEntity(MergeEntity* item) {
    if (item && !IsGuideEntity(item)) guideEntities.push_back(item);
}
void MergeGameMgr::ClearGuideEntities() {
    guideEntities.clear();
}
bool MergeGameMgr::IsGuideEntity(const MergeEntity* item) const {
    return item && std::find(guideEntities.begin(), guideEntities.end(), item) != guideEntities.end();
}

bool MergeGameMgr::HasGuideSpawnOverride() const {
    return guideSpawnOverride[0] != 0 || guideSpawnOverride[1] != 0 || guideSpawnOverride[2] != 0;
}

// The one place a drag ends: safe to reach twice in one drop (the second call finds no dragged item).
void MergeGameMgr::EndDrag(MergeCell*, bool) {
    if (!draggedEntity) return;
    draggedEntity = nullptr;
    hoverCell = nullptr;
    dragShowsTargets = false;
}

} // namespace Game
