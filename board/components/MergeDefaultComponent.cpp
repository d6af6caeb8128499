/*
 * Merges two items into one: FindOutput decides whether the pair fits and what comes out,
 * CarriedOutputs works out how many generator outputs the pair still owes, and Merge removes both
 * items, spawns the result and throws the extras. The order in Merge matters, because everything
 * read from the two items has to be taken before they are destroyed. RaiseKnowledge is shared with
 * the generator code, which uses its result to mark an output as new. The component keeps no
 * progress of its own, so its record carries no values.
 */
#include "board/components/MergeDefaultComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeCreatorComponent.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/SpawnHelpers.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"

#include <algorithm>

namespace Game {

namespace {

// Extra outputs of the merge running now; reused so that a steady merge allocates nothing. Kept outside the
// component because the target (and with it this component) is given back to the pool during the merge.
std::vector<const MergeProto::MergeSpawnInfoConfig*>& ExtraScratch() {
    static std::vector<const MergeProto::MergeSpawnInfoConfig*> list;
    return list;
}

// Clears first because the entry may hold an earlier output. Bubble, lock time and disable are
// left unset at their plain values.
void FillEntry(MergeProto::MergeSpawnInfoConfig& entry, int id, int level, bool hasBubble, int lockTime, bool disable) {
    entry.Clear();
    entry.set_id(id);
    entry.set_lv(level);
    if (hasBubble) entry.set_hasbubble(true);
    if (lockTime != 0) entry.set_locktime(lockTime);
    if (disable) entry.set_disable(true);
}

} // namespace

// The state is read back after the write, so the answer rests on what was actually stored. True
// means that this call took the item from below Known to above OrderKnown; a second call for the
// same item gives false.
bool MergeDefaultComponent::RaiseKnowledge(int id, int level, KnowState state) {
    const KnowState before = PlayerDataMgr::GetKnowState(id, level);
    PlayerDataMgr::SetKnowState(id, level, state);
    const KnowState now = PlayerDataMgr::GetKnowState(id, level);
    return now > KnowState::OrderKnown && before < KnowState::Known;
}

bool MergeDefaultComponent::RaiseKnowledge(const MergeProto::MergeSpawnInfoConfig& entry) {
    // A disabled or bubbled item is not yet in the player's hands, so it only counts as
    // OrderKnown.
    const bool special = entry.disable() || entry.hasbubble();
    return RaiseKnowledge(entry.id(), entry.lv(), special ? KnowState::OrderKnown : KnowState::Known);
}

void MergeDefaultComponent::Init(const MergeProto::MergeDefaultComponentConfig* config_,
                                 const MergeDefaultComponentData*) {
    config = config_;
}

void MergeDefaultComponent::Save(MergeEntityData& out) const {
    // Nothing is written into the record; it only shows that the item has this component.
    out.MergeDefault = TakeRecord<MergeDefaultComponentData>();
}

void MergeDefaultComponent::Dispose() {
    config = nullptr;
    extraOutputs.clear();
}

// The two items are not interchangeable: the spawn list and the level come from the target, the
// lock time of a plain level-up from the dragged item. Nothing is changed on the board, though the
// pick is random, so two calls may give different outputs.
bool MergeDefaultComponent::FindOutput(MergeEntity* dragged, MergeEntity* target,
                                       MergeProto::MergeSpawnInfoConfig& spawnInfo, int& newLevel) {
    spawnInfo.Clear();
    newLevel = 0;
    if (dragged == nullptr || target == nullptr || dragged == target) return false;
    if (dragged->IsLocked() || target->IsLocked()) return false;
    const MergeProto::MergeEntityConfig* targetConfig = target->Config();
    const MergeProto::MergeEntityConfig* draggedConfig = dragged->Config();
    if (targetConfig == nullptr || draggedConfig == nullptr) return false;
    if (!targetConfig->has_mergedefaultcomp() || !draggedConfig->has_mergedefaultcomp()) return false;
    const auto& tc = targetConfig->mergedefaultcomp();
    const auto& dc = draggedConfig->mergedefaultcomp();
    // A universal item works only as the dragged one; as a target it refuses every merge, even
    // with its own kind.
    if (tc.universal()) return false;
    if (dc.universal()) {
        // For a universal item this check replaces the match of id and level.
        if (!target->HasNoGenerator()) return false;
    } else if (dragged->Id() != target->Id() || dragged->Level() != target->Level()) {
        return false;
    }

    bool found = false;
    if (tc.has_spawn()) {
        // The target's own spawn list goes before the level-up, and newLevel stays 0 when it
        // supplies the output.
        const auto* pick = SpawnHelpers::PickWeighted(&tc.spawn().weights(), nullptr, false);
        if (pick != nullptr) {
            FillEntry(spawnInfo, pick->id(), pick->lv(), pick->hasbubble(), pick->locktime(), pick->disable());
            found = true;
        }
    }
    if (!found) {
        // Level 3 tries level 4 of the same id. If no configuration exists for that, the item is
        // at its top level and the merge is refused, although newLevel still holds 4.
        newLevel = target->Level() + 1;
        if (ConfigMgr::Instance().GetItemConfig(target->Id(), newLevel) != nullptr) {
            FillEntry(spawnInfo, target->Id(), newLevel, false, dc.locktime(), false);
            found = true;
        }
    }
    return found;
}

// All refusals come before the first Destroy, so on false both items are still in place.
bool MergeDefaultComponent::Merge(MergeEntity* target, MergeEntity* dragged, int& newLevel) {
    newLevel = 0;
    if (target == nullptr || target->Cell() == nullptr || target->Cell()->Grid() == nullptr) return false;
    if (dragged == nullptr || dragged->DefaultComp() == nullptr) return false;
    // Everything below works on copies: both items (and with the target this component) go back to the pool
    // before the output is made.
    MergeProto::MergeSpawnInfoConfig entry;
    if (!FindOutput(dragged, target, entry, newLevel)) return false;

    bool lifetimeBased = false;
    // Has to be read now, as the counters are lost when the generators go back to the pool.
    const int carried = CarriedOutputs(target, dragged, lifetimeBased);
    MergeCell* cell = target->Cell();
    MergeGrid* grid = cell->Grid();
    const int x = cell->X();
    const int y = cell->Y();
    const MergeProto::MergeEntityConfig* targetConfig = target->Config();

    // The dragged item goes first, so that its cell is free for the first extra output on a full board.
    dragged->Destroy(false);
    target->Destroy(true);
    MergeEntity* created = grid->SpawnAt(entry, x, y, EntityCreateReason::Merge, 0.2f);

    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // A bubbled result is not announced here, because the player does not own it until the bubble
    // is opened.
    if (!entry.hasbubble()) {
        const bool isNew =
            RaiseKnowledge(entry.id(), entry.lv(), entry.disable() ? KnowState::OrderKnown : KnowState::Known);
        if (created != nullptr) mgr.ShowSpawnPopText(created, isNew, false);
    }

    if (carried > 0 && created != nullptr) {
        MergeCreatorComponent* creator = created->CreatorComp();
        const MergeProto::MergeEntityConfig* createdConfig = created->Config();
        if (lifetimeBased) {
            // Remaining outputs are turned back into used ones: with 13 carried and a spawnmax of
            // 30 the new generator starts at 17 used. If more is carried than the new spawnmax
            // allows, it starts at 0 and the surplus is lost.
            if (creator != nullptr && createdConfig != nullptr && createdConfig->has_creatorcomp())
                creator->SetSpawnInLifetime(std::max(0, createdConfig->creatorcomp().spawnmax() - carried));
        } else if (creator != nullptr) {
            // Sets the charges directly, in place of the configured count that a new generator
            // starts with.
            creator->SetCount(carried);
        }
    }

    if (targetConfig != nullptr && targetConfig->has_mergedefaultcomp()) {
        const auto& tc = targetConfig->mergedefaultcomp();
        auto& extras = ExtraScratch();
        extras.clear();
        MergeProto::MergeSpawnInfoConfig guideEntry;
        // The guide's wish replaces all rolled extras with exactly one. Its entry lives in this
        // block and the list holds only a pointer to it, so the list must not be used beyond the
        // block.
        if (mgr.HasGuideSpawnOverride()) {
            FillEntry(guideEntry, mgr.guideSpawnOverride[0], mgr.guideSpawnOverride[1], mgr.guideSpawnOverride[2] > 0,
                      0, false);
            extras.push_back(&guideEntry);
        } else if (tc.has_extraspawn()) {
            int bubbleChance = 0;
            // Until bubbles are unlocked the chance stays 0, and the filter below then removes
            // every bubbled extra.
            if (SaveMgr::GetBool(PlayerDataKey::UnlockBubble)) {
                int n = SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes);
                const int calMax = OnlineParamMgr::BubbleCalMax();
                if (calMax > 0) n = std::clamp(n, 0, calMax);
                // The chance falls with the saved count: a rate of 20 and a count of 3 give 40,
                // and a count of 5 or more gives 0. A positive calMax caps the count and so sets
                // the lowest chance that can be reached.
                bubbleChance = std::max(0, 100 - OnlineParamMgr::BubbleRate() * n);
            }
            const auto& weights = tc.extraspawn().weights();
            // With a shared rate there is at most one extra; otherwise the list may receive
            // several.
            if (tc.extraspawn().sharerate()) {
                const auto* pick = SpawnHelpers::PickWeighted(&weights, nullptr, true);
                if (pick != nullptr) extras.push_back(pick);
            } else {
                SpawnHelpers::RollEach(&weights, extras);
                // The extras are thrown in list order, so when free cells are few the more
                // valuable ones get them first. Equal priorities keep their rolled order.
                std::stable_sort(extras.begin(), extras.end(),
                                 [](const auto* a, const auto* b) { return ExtraPriority(*a) > ExtraPriority(*b); });
            }
            // Outputs in a bubble come only with the bubble chance.
            std::erase_if(extras, [bubbleChance](const MergeProto::MergeSpawnInfoConfig* extra) {
                return extra == nullptr || (extra->hasbubble() && bubbleChance <= Engine::Ctx().random->Int(0, 100));
            });
        }
        for (const MergeProto::MergeSpawnInfoConfig* extra : extras) {
            MergeEntity* thrown = grid->SpawnFrom(*extra, grid->GetCell(x, y), nullptr, EntityCreateReason::MergeExtra);
            const bool isNew = RaiseKnowledge(*extra);
            if (thrown != nullptr) mgr.ShowSpawnPopText(thrown, isNew, false);
        }
        // Drops the pointers, including the one to the local guide entry, but keeps the list's
        // storage for the next merge.
        extras.clear();
    }

    mgr.MarkDirty();
    return true;
}

// A result of -1 means nothing to carry, and Merge lets the new generator keep its configured
// start. Both limits are covered: the sum is in charges by default, or in lifetime outputs when
// lifetimeBased is set. The mergecount setting must be on for each generator involved.
int MergeDefaultComponent::CarriedOutputs(MergeEntity* target, MergeEntity* dragged, bool& lifetimeBased) {
    lifetimeBased = false;
    if (target == nullptr || dragged == nullptr) return -1;
    const MergeProto::MergeEntityConfig* tConfig = target->Config();
    const MergeProto::MergeEntityConfig* dConfig = dragged->Config();
    if (tConfig == nullptr || dConfig == nullptr) return -1;
    if (!tConfig->has_mergedefaultcomp() || !dConfig->has_mergedefaultcomp()) return -1;

    const MergeCreatorComponent* tCreator = target->CreatorComp();
    if (dConfig->mergedefaultcomp().universal()) {
        if (!tConfig->has_creatorcomp() || !tConfig->creatorcomp().mergecount() || tCreator == nullptr) return -1;
        const auto& cc = tConfig->creatorcomp();
        if (cc.spawnmax() <= 0) {
            // A universal partner counts as a full generator of the target's kind: 2 charges left
            // of 5 give 5 + 2 = 7.
            if (cc.count() > 0 && tCreator->Count() < cc.count()) return cc.count() + tCreator->Count();
            return -1;
        }
        if (tCreator->SpawnInLifetime() > 0) {
            lifetimeBased = true;
            // The same idea for lifetimes: a spawnmax of 10 with 4 used gives 20 - 4 = 16 outputs
            // still owed.
            return 2 * cc.spawnmax() - tCreator->SpawnInLifetime();
        }
        return -1;
    }

    const MergeCreatorComponent* dCreator = dragged->CreatorComp();
    if (!tConfig->has_creatorcomp() || !tConfig->creatorcomp().mergecount() || tCreator == nullptr) return -1;
    if (!dConfig->has_creatorcomp() || !dConfig->creatorcomp().mergecount() || dCreator == nullptr) return -1;
    const auto& tc = tConfig->creatorcomp();
    const auto& dc = dConfig->creatorcomp();
    if (tc.spawnmax() <= 0 || dc.spawnmax() <= 0) {
        // Charges are added up only if at least one side has spent some: 2 of 5 and 5 of 5 carry
        // 7. Two full generators carry nothing, and the result starts with its own configured
        // count.
        if (tc.count() > 0 && dc.count() > 0 && (tCreator->Count() < tc.count() || dCreator->Count() < dc.count()))
            return tCreator->Count() + dCreator->Count();
        return -1;
    }
    if (dCreator->SpawnInLifetime() > 0) {
        lifetimeBased = true;
        return tc.spawnmax() + dc.spawnmax() - dCreator->SpawnInLifetime() - tCreator->SpawnInLifetime();
    }
    return -1;
}

// Experience goes before money, then bubbled items, then the rest. Another kind of resource gets
// no rank of its own and is judged by its bubble alone.
int MergeDefaultComponent::ExtraPriority(const MergeProto::MergeSpawnInfoConfig& entry) {
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(entry.id(), entry.lv());
    if (config != nullptr && config->has_resourcecomp()) {
        const auto type = static_cast<ResourceType>(config->resourcecomp().id());
        if (type == ResourceType::Exp) return 100;
        if (type == ResourceType::Money) return 90;
    }
    return entry.hasbubble() ? 80 : 0;
}

} // namespace Game
