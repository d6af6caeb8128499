/*
 * Replaces a target with the same item one level higher and counts down the uses of the card that
 * did it. Two equal cards can be joined instead, which adds up their uses. The upgrade runs on the
 * card's component, settles the card's uses first and then swaps the target. The configuration
 * decides whether uses are limited.
 */
#include "board/components/MergeUpgradeComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeDefaultComponent.h"
#include "engine/base/Fail.h"

namespace Game {

void MergeUpgradeComponent::Init(const MergeProto::MergeUpgradeComponentConfig* config_,
                                 const MergeUpgradeComponentData* record) {
    config = config_;
    if (record != nullptr)
        useTimes = record->UseTimes;
    else
        useTimes = config != nullptr ? config->usetimes() : 0;
}

void MergeUpgradeComponent::Save(MergeEntityData& out) const {
    out.MergeUpgrade = TakeRecord<MergeUpgradeComponentData>();
    out.MergeUpgrade->UseTimes = useTimes;
}

void MergeUpgradeComponent::Dispose() {
    config = nullptr;
    useTimes = 0;
}

// Both cards must share id and level, so checking the configuration of one for limited uses is
// enough.
bool MergeUpgradeComponent::CanStack(MergeEntity* card, MergeEntity* target) {
    if (card == nullptr || target == nullptr || card == target) return false;
    if (card->Id() != target->Id() || card->Level() != target->Level()) return false;
    const MergeUpgradeComponent* own = card->UpgradeComp();
    return own != nullptr && target->UpgradeComp() != nullptr && own->config != nullptr && own->config->usetimes() > 0;
}

bool MergeUpgradeComponent::Stack(MergeEntity* card, MergeEntity* target) {
    if (!CanStack(card, target)) return false;
    MergeUpgradeComponent* into = target->UpgradeComp();
    // The card's uses must be read before Destroy, as Dispose sets them to 0. Cards with 1 and 4
    // uses leave one with 5.
    into->SetUseTimes(into->UseTimes() + card->UpgradeComp()->UseTimes());
    card->Destroy(false);
    return true;
}

bool MergeUpgradeComponent::CanUpgrade(MergeEntity* card, MergeEntity* target) {
    return card != nullptr && target != nullptr && card != target && target->Cell() != nullptr &&
           MergeGameMgr::Instance().Grid() != nullptr && target->CanTakeUpgradeCard();
}

// False means nothing was spent or changed. CanUpgrade is not called here, so the caller has to
// ask it first.
bool MergeUpgradeComponent::Upgrade(MergeEntity* card, MergeEntity* target) {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeGrid* grid = mgr.Grid();
    if (card == nullptr || target == nullptr || card == target || grid == nullptr) return false;
    if (card->Cell() == nullptr || target->Cell() == nullptr) return false;
    MergeCell* cellT = target->Cell();

    MergeProto::MergeSpawnInfoConfig entry;
    entry.set_id(target->Id());
    // A level 3 target gives a level 4 entry. It is filled in now because the target is destroyed
    // before the spawn.
    entry.set_lv(target->Level() + 1);

    bool usedUp = false;
    if (config != nullptr && config->usetimes() > 0) {
        // The last use destroys the card: a count of 2 drops to 1 and the card stays. Without a
        // configured limit the count is left alone.
        usedUp = useTimes <= 1;
        --useTimes;
    }
    if (usedUp) {
        // Read while the card is still alive; after Destroy it belongs to the pool and its id
        // can't be relied on.
        const bool limitedGift = card->Id() == LimitedGiftCardId;
        card->Destroy(false);
        if (limitedGift) {
            const auto& hook = MergeGameMgr::GetHooks().popLimitedBoosterGift;
            if (hook) Engine::SafeCall("MergeUpgradeComponent.popLimitedBoosterGift", hook);
        }
    }
    target->Destroy(true);
    MergeEntity* created = grid->SpawnAt(entry, cellT->X(), cellT->Y(), EntityCreateReason::Upgrade, 0.2f);
    // A surviving card kept its cell during the swap, so it can go straight back without a search
    // for a free one.
    if (!usedUp) card->ReturnToCell();

    const bool isNew = MergeDefaultComponent::RaiseKnowledge(entry.id(), entry.lv(), KnowState::Known);
    if (created != nullptr) mgr.ShowSpawnPopText(created, isNew, false);
    mgr.MarkDirty();
    return true;
}

} // namespace Game
