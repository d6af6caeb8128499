/*
 * Counts an item down and removes it at zero, optionally leaving a weighted pick on the same cell.
 * The remaining time is the only saved state, and a saved value wins over the configured one when
 * the item is loaded.
 */
#include "board/components/MergeTimerComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeDefaultComponent.h"
#include "core/ParticleMgr.h"
#include "core/SpawnHelpers.h"

#include <algorithm>

namespace Game {

void MergeTimerComponent::Init(const MergeProto::MergeTimerComponentConfig* config_,
                               const MergeTimerComponentData* record) {
    config = config_;
    if (record != nullptr)
        time = record->Time;
    else
        time = config != nullptr ? static_cast<float>(config->time()) : 0.0f;
}

void MergeTimerComponent::Save(MergeEntityData& out) const {
    out.MergeTimer = TakeRecord<MergeTimerComponentData>();
    out.MergeTimer->Time = time;
}

void MergeTimerComponent::Dispose() {
    config = nullptr;
    time = 0;
}

// Time stops at 0: with 0.3 left, a step of 0.5 gives 0, not -0.2. An item without a cell stays at
// 0 and vanishes on its first tick with one.
void MergeTimerComponent::Tick(MergeEntity* item, float dt) {
    time = std::max(0.0f, time - dt);
    if (time > 0 || item == nullptr || item->Cell() == nullptr) return;
    // The item (and this component) go back to the pool: copies from here on.
    const MergeProto::MergeTimerComponentConfig* cfg = config;
    MergeCell* cell = item->Cell();
    MergeGrid* grid = cell->Grid();
    item->Destroy(true);
    ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_ITEM_DISAPPEAR, 2);
    // Marked before the early returns below, since the removal has to be saved even when nothing
    // is left behind.
    MergeGameMgr::Instance().MarkDirty();
    if (grid == nullptr || cfg == nullptr || !cfg->has_spawnondestroy()) return;
    const auto* pick = SpawnHelpers::PickWeighted(&cfg->spawnondestroy().weights(), nullptr, false);
    if (pick == nullptr) return;
    // Comes after Destroy, so that the old item no longer holds the cell.
    MergeEntity* left = grid->SpawnAt(*pick, cell->X(), cell->Y(), EntityCreateReason::DestroySpawn, 0);
    const bool isNew = MergeDefaultComponent::RaiseKnowledge(*pick);
    if (left != nullptr) MergeGameMgr::Instance().ShowSpawnPopText(left, isNew, false);
}

// With 12 of 30 left this gives (12, 30). The fallback total of 1 keeps a caller that divides the
// two from dividing by zero.
std::pair<float, float> MergeTimerComponent::GetCountdown() const {
    if (config != nullptr && config->time() != 0) return {time, static_cast<float>(config->time())};
    return {0.0f, 1.0f};
}

} // namespace Game
