/*
 * Counts a bubble down and replaces the bubbled item when it ends, either by bursting into a
 * weighted pick or by releasing the same id and level when bought. Both paths destroy the old item
 * and spawn the new one on the same cell, so whatever is needed later is copied out first. The
 * held flag stops only the burst, not the countdown.
 */
#include "board/components/MergeBubbleComponent.h"

#include "board/BoardSound.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SpawnHelpers.h"
#include "engine/base/Fail.h"

#include <algorithm>

namespace Game {

void MergeBubbleComponent::Init(const MergeProto::MergeBubbleComponentConfig* config_,
                                const MergeBubbleComponentData& record) {
    config = config_;
    time = record.Time;
    // The hold is not in the record, so a restored bubble starts without one.
    held = false;
}

void MergeBubbleComponent::Save(MergeEntityData& out) const {
    out.MergeBubble = TakeRecord<MergeBubbleComponentData>();
    out.MergeBubble->Time = time;
}

void MergeBubbleComponent::Dispose() {
    config = nullptr;
    time = 0;
    held = false;
}

void MergeBubbleComponent::Tick(MergeEntity* item, float dt) {
    time = std::max(0.0f, time - dt);
    // While held, the time still runs to 0 and stays there, so the bubble bursts on the first tick
    // after the hold is lifted.
    if (time > 0 || item == nullptr || held) return;
    MergeCell* cell = item->Cell();
    if (cell == nullptr) return;
    ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_BUBBLE_BROKEN, 4);
    PlayBoardSound(AudioName::SFX_MERGE_BUBBLE_BROKEN);
    MergeGrid* grid = cell->Grid();
    if (grid == nullptr) return;
    // The item (and this component) go back to the pool: copies from here on.
    const MergeProto::MergeBubbleComponentConfig* cfg = config;
    const int x = cell->X();
    const int y = cell->Y();
    const MergeProto::MergeSpawnInfoConfig* pick = nullptr;
    if (cfg != nullptr)
        pick = SpawnHelpers::PickWeighted(cfg->has_spawnweights() ? &cfg->spawnweights().weights() : nullptr, nullptr,
                                          false);
    // The old item must leave before SpawnAt, because its replacement goes to the same x and y.
    item->Destroy(true);
    if (pick != nullptr) {
        if (grid->SpawnAt(*pick, x, y, EntityCreateReason::BubbleBreak, 0.2f) != nullptr)
            PlayerDataMgr::SetKnowState(pick->id(), pick->lv(), KnowState::Known);
    }
    MergeGameMgr::Instance().MarkDirty();
}

bool MergeBubbleComponent::BuyOpen(MergeEntity* item) {
    if (item == nullptr || item->Cell() == nullptr || item->Cell()->Grid() == nullptr) return false;
    PlayBoardSound(AudioName::SFX_MERGE_BUBBLE_BROKEN);
    MergeCell* cell = item->Cell();
    MergeGrid* grid = cell->Grid();
    // The enclosed item itself, out of its bubble: no bubble, no lock, not disabled.
    MergeProto::MergeSpawnInfoConfig entry;
    // Id and level are read before Destroy. The bubble, lock and disable fields stay unset, which
    // makes the output a plain item.
    entry.set_id(item->Id());
    entry.set_lv(item->Level());
    item->Destroy(true);
    // The cell and grid outlive the item, so they are still used after it has gone.
    MergeEntity* released = grid->SpawnAt(entry, cell->X(), cell->Y(), EntityCreateReason::UnlockBubble, 0.2f);
    PlayerDataMgr::SetKnowState(entry.id(), entry.lv(), KnowState::Known);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    mgr.MarkDirty();
    // Whoever opened the bubble (a button, an advert's reward, a guide step), the item that came out is the
    // selection and the burst is seen on its cell.
    if (released != nullptr) mgr.Select(released);
    ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_BUBBLE_BROKEN, 4);
    return true;
}

bool MergeBubbleComponent::CanOfferAdvert() const {
    if (config == nullptr || !config->ad()) return false;
    const auto& hook = MergeGameMgr::GetHooks().rewardedAdReady;
    // Stays false when no hook is installed, so no advert is offered then.
    bool ready = false;
    if (hook) Engine::SafeCall("MergeBubbleComponent.rewardedAdReady", [&] { ready = hook(AdPlacement::blast); });
    return ready;
}

} // namespace Game
