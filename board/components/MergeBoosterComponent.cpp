/*
 * Spends a booster on board items, with the config flags addcount and globaluse choosing how.
 * ApplyTo serves a single target: it first tries to stack two equal boosters, then either adds
 * outputs or speeds the target up. OnTap serves the global boosters and goes over the whole grid.
 * Only plain boosters, with neither flag, draw on useTime, which Save and Init carry between
 * sessions.
 */
#include "board/components/MergeBoosterComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "engine/base/Fail.h"

#include <algorithm>
#include <cstdlib>

namespace Game {

namespace {

void PopLimitedGift() {
    const auto& hook = MergeGameMgr::GetHooks().popLimitedBoosterGift;
    if (hook) Engine::SafeCall("MergeBoosterComponent.popLimitedBoosterGift", hook);
}

} // namespace

void MergeBoosterComponent::Init(const MergeProto::MergeBoosterComponentConfig* config_,
                                 const MergeBoosterComponentData* record) {
    config = config_;
    // A saved record wins over the config, so a partly used booster keeps its rest: with a config
    // time of 60 and a record of 25, it starts at 25.
    if (record != nullptr)
        useTime = record->UseTime;
    else
        useTime = IsPlain() ? config->time() : 0;
}

void MergeBoosterComponent::Save(MergeEntityData& out) const {
    out.MergeBooster = TakeRecord<MergeBoosterComponentData>();
    out.MergeBooster->UseTime = useTime;
}

void MergeBoosterComponent::Dispose() {
    config = nullptr;
    useTime = 0;
}

bool MergeBoosterComponent::IsPlain() const {
    // A component without a config, as after Dispose, is not plain and so cannot be stacked.
    return config != nullptr && !config->addcount() && !config->globaluse();
}

bool MergeBoosterComponent::CanStack(MergeEntity* booster, MergeEntity* target) {
    if (booster == nullptr || target == nullptr || booster == target) return false;
    if (booster->Id() != target->Id() || booster->Level() != target->Level()) return false;
    const MergeBoosterComponent* own = booster->BoosterComp();
    return own != nullptr && target->BoosterComp() != nullptr && own->IsPlain();
}

bool MergeBoosterComponent::Stack(MergeEntity* booster, MergeEntity* target) {
    if (!CanStack(booster, target)) return false;
    MergeBoosterComponent* into = target->BoosterComp();
    // The target keeps the sum and the dropped booster goes: 120 dropped on 300 leaves one booster
    // with 420.
    into->SetUseTime(into->UseTime() + booster->BoosterComp()->UseTime());
    booster->Destroy(false);
    return true;
}

// When this returns false, the booster has not been destroyed and its useTime is unchanged.
bool MergeBoosterComponent::ApplyTo(MergeEntity* booster, MergeEntity* target) {
    if (booster == nullptr || target == nullptr || config == nullptr || config->globaluse()) return false;
    if (!Stack(booster, target)) {
        // Copies: a used-up booster goes back to the pool with this component.
        const bool addCount = config->addcount();
        const int boosterId = booster->Id();
        if (addCount) {
            // Only generators of a group tagged "AddTimes" take outputs.
            if (!target->CanAddSpawns() || !target->AddSpawns(config->time())) return false;
            booster->Destroy(false);
        } else {
            int used = 0;
            if (!target->SpeedUp(useTime, used)) return false;
            // Only the time the target used is taken off. With 100 left and 30 used, the booster
            // returns to its cell with 70; with all 100 used it is destroyed.
            useTime = std::max(0, useTime - used);
            if (useTime > 0) {
                booster->ReturnToCell();
            } else {
                booster->Destroy(false);
                if (boosterId == LimitedGiftBoosterId) PopLimitedGift();
            }
        }
    }
    MergeGameMgr::Instance().MarkDirty();
    return true;
}

bool MergeBoosterComponent::OnTap(MergeEntity* booster) {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeGrid* grid = mgr.Grid();
    if (booster == nullptr || config == nullptr || !config->globaluse() || grid == nullptr) return false;
    const bool addCount = config->addcount();
    const int amount = config->time();
    bool affected = false;
    grid->ForEachUsableEntity(
        [booster, addCount, amount, &affected](MergeEntity* item) {
            if (item == nullptr || item == booster) return;
            int used = 0;
            // Worked out before it is joined with affected, so that an earlier success does not
            // keep later items from being boosted.
            const bool worked = addCount ? item->AddSpawns(amount) : item->SpeedUp(amount, used);
            affected = affected || worked;
        },
        false, false);
    if (MergeCell* origin = booster->Cell()) {
        const int x0 = origin->X();
        const int y0 = origin->Y();
        grid->ForEachCell([booster, x0, y0](MergeCell* cell) {
            MergeEntity* item = cell != nullptr ? cell->GetEntity() : nullptr;
            if (item == nullptr || item == booster) return;
            // The distance in square rings around the booster: from (3, 4) an item at (5, 5) is in
            // ring max(2, 1) = 2 and gets 0.2, so all items of one ring get the same value.
            const int ring = std::max(std::abs(cell->X() - x0), std::abs(cell->Y() - y0));
            item->PlayBounce(static_cast<float>(ring) * 0.1f);
        });
    }
    // Comes after both passes, which still need the booster: the first to skip it, the second for
    // its cell as the centre.
    booster->Destroy(true);
    mgr.MarkDirty();
    return affected;
}

} // namespace Game
