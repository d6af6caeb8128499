// TODO(board): the item (package B):
// TODO(board): - Init (view from TemplatePool under MERGE_ENTITY: "PosTrans/ShowTransform", "EntitySprite",
// TODO(board):   "PosTrans/EntityCover", material copy), ReadData (components in ComponentKind order, each Init with
// TODO(board):   its configuration and record; the bubble only with a record), ToData (records in the same order).
// TODO(board): - RefreshView, ApplySorting (layers "Entity"/"EntityFly", "Hint"/"HintFly", "Cell", render layer
// TODO(board):   "GameDrag"), SetFlash, SetGrey, SetDisplayState, ShowMarkEffect, SetOrderMark.
// TODO(board): - Tick (tower factor, badges, bubble/lock/box/generator/timer), RefreshBadges (badge templates at
// TODO(board):   their positions, idle particles, breathing, order tick).
// TODO(board): - OnTapped, CanAccept, AcceptDrop, CanSpeedUp/SpeedUp, CanAddSpawns/AddSpawns, CanTakeBooster,
// TODO(board):   BreakBubble, PopBubble, TapBox, Unlock; all the queries; SpeedUpPriceFor (rounding half to even).
// TODO(board): - animations: Show, BeginDrag/EndDrag, ReturnToCell, FlyFromSource, PlayHint/StopHintAnim,
// TODO(board):   PlaySelectPulse, PlayBounce, PlayShake, PlayPlacedGlow, StopAnimations, Destroy; Dispose's
// TODO(board):   returns of components, badges, particles and views.
#include "board/MergeEntity.h"

#include "board/MergeCell.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDefaultComponent.h"
#include "board/components/MergeDeformComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "board/components/MergeEtowerComponent.h"
#include "board/components/MergeResourceComponent.h"
#include "board/components/MergeTimerComponent.h"
#include "board/components/MergeUpgradeComponent.h"

namespace Game {

void MergeEntity::Init(MergeGrid* grid_, const MergeEntityData& data) {
    grid = grid_;
    ReadData(data);
}

void MergeEntity::ReadData(const MergeEntityData& data) {
    entityId = data.EntityId;
    level = data.EntityLv;
    disabled = data.Disable;
    lockTime = data.LockTime;
    lockMax = data.LockMax;
    guid = data.Guid;
    spawnTime = data.SpawnTime;
}

MergeEntityData* MergeEntity::ToData() const {
    MergeEntityData* data = MergeEntityData::Get();
    data->EntityId = entityId;
    data->EntityLv = level;
    data->Disable = disabled;
    data->LockTime = lockTime;
    data->LockMax = lockMax;
    data->Guid = guid;
    data->SpawnTime = spawnTime;
    return data;
}

void MergeEntity::Dispose() {
    ReleaseComponents();
    SetCell(nullptr);
    grid = nullptr;
    entityId = level = lockMax = 0;
    lockTime = 0;
    disabled = false;
    guid.clear();
    spawnTime = 0;
    dragging = moving = false;
    busyCount = 0;
    orderMark = OrderState::UnFinish;
    displayState = DisplayState::Normal;
    placedFromInventory = nearTower = bouncing = isMaxLevel = false;
    createdAt = 0;
}

void MergeEntity::ReleaseComponents() {
    ObjectPool::Release(defaultComp);
    ObjectPool::Release(creatorComp);
    ObjectPool::Release(boxComp);
    ObjectPool::Release(deformComp);
    ObjectPool::Release(resourceComp);
    ObjectPool::Release(boosterComp);
    ObjectPool::Release(bubbleComp);
    ObjectPool::Release(divideComp);
    ObjectPool::Release(towerComp);
    ObjectPool::Release(timerComp);
    ObjectPool::Release(upgradeComp);
    defaultComp = nullptr;
    creatorComp = nullptr;
    boxComp = nullptr;
    deformComp = nullptr;
    resourceComp = nullptr;
    boosterComp = nullptr;
    bubbleComp = nullptr;
    divideComp = nullptr;
    towerComp = nullptr;
    timerComp = nullptr;
    upgradeComp = nullptr;
}

void MergeEntity::SetCell(MergeCell* newCell) {
    if (newCell == cell) return;
    MergeCell* old = cell;
    cell = newCell;
    if (old && old->GetEntity() == this) old->SetEntity(nullptr);
    if (newCell && newCell->GetEntity() != this) newCell->SetEntity(this);
}

void MergeEntity::SnapToCell() {}
Engine::Vec2 MergeEntity::GetLocalPosition() const {
    return {};
}
void MergeEntity::SetLocalPosition(float, float) {}
void MergeEntity::MoveTo(float, float) {}
void MergeEntity::RefreshView() {}
void MergeEntity::ApplySorting() {}
void MergeEntity::SetFlash(float) {}
void MergeEntity::SetGrey(bool) {}
void MergeEntity::SetDisplayState(DisplayState state) {
    displayState = state;
}
void MergeEntity::ShowMarkEffect(bool, PrefabName) {}
void MergeEntity::SetOrderMark(OrderState state) {
    orderMark = state;
}

void MergeEntity::Tick(float) {}
bool MergeEntity::OnTapped() {
    return false;
}
bool MergeEntity::CanAccept(MergeEntity*, bool& isCombine) {
    isCombine = false;
    return false;
}
bool MergeEntity::AcceptDrop(MergeEntity*) {
    return false;
}
bool MergeEntity::CanSpeedUp(int, int& used) {
    used = 0;
    return false;
}
bool MergeEntity::SpeedUp(int, int& used) {
    used = 0;
    return false;
}
bool MergeEntity::CanAddSpawns() const {
    return false;
}
bool MergeEntity::AddSpawns(int) {
    return false;
}
bool MergeEntity::CanTakeBooster(MergeEntity*) {
    return false;
}
void MergeEntity::BreakBubble(bool) {}
void MergeEntity::PopBubble() {}
void MergeEntity::TapBox() {}
void MergeEntity::Unlock() {}

CountdownKind MergeEntity::GetCountdown(float& remaining, float& full) const {
    remaining = 0;
    full = 0;
    return CountdownKind::None;
}
std::pair<float, float> MergeEntity::GetTimerProgress() const {
    return {0.0f, 1.0f};
}
void MergeEntity::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    need = nullptr;
    have = nullptr;
}
float MergeEntity::GetFormulaProgress() const {
    return 0;
}
int MergeEntity::GetEnergyCost() const {
    return 0;
}
bool MergeEntity::GetProduceStatus(MergeTipReason& reason) const {
    reason = MergeTipReason::None;
    return false;
}
int MergeEntity::GetUsesLeft() const {
    return 0;
}
int MergeEntity::GetBoosterTime() const {
    return 0;
}
float MergeEntity::GetRemainingSeconds() const {
    return 0;
}
int MergeEntity::GetSpeedUpPrice() const {
    return 0;
}
int MergeEntity::GetBubblePrice() const {
    return 0;
}
int MergeEntity::GetUnlockPrice() const {
    return 0;
}
bool MergeEntity::CanSell() const {
    return false;
}
bool MergeEntity::AppliesToOthers() const {
    return false;
}
bool MergeEntity::CanBeSplit() const {
    return false;
}
bool MergeEntity::CanTakeUpgradeCard() const {
    return false;
}
bool MergeEntity::HasNoGenerator() const {
    return creatorComp == nullptr;
}
bool MergeEntity::IsPlainItem(bool, bool, bool) const {
    return false;
}
bool MergeEntity::CanStore() const {
    return false;
}
int MergeEntity::SpeedUpPriceFor(float) {
    return 0;
}

void MergeEntity::Show(bool, float) {}
void MergeEntity::BeginDrag() {
    dragging = true;
    ++busyCount;
}
void MergeEntity::EndDrag() {
    dragging = false;
    if (busyCount > 0) --busyCount;
}
void MergeEntity::ReturnToCell() {}
void MergeEntity::FlyFromSource() {}
void MergeEntity::PlayHint(MergeEntity*) {}
void MergeEntity::StopHintAnim() {}
void MergeEntity::PlaySelectPulse() {}
void MergeEntity::PlayBounce(float) {}
void MergeEntity::PlayShake() {}
void MergeEntity::PlayPlacedGlow() {}
void MergeEntity::StopAnimations() {}
void MergeEntity::Destroy(bool) {
    SetCell(nullptr);
    ObjectPool::Release(this);
}

const MergeProto::MergeEntityConfig* MergeEntity::Config() const {
    return nullptr;
}
void MergeEntity::RefreshBadges() {}

} // namespace Game
