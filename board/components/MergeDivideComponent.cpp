/*
 * Splits a target into two items one level lower and keeps count of the tool's remaining uses. The
 * static checks answer whether two tools may be joined or a target split, and the split itself
 * then runs on the tool's own component. Whether uses are limited is decided by the configuration,
 * not by the stored count. The split clears the board cells first, spawns next and finds the tool
 * a place last.
 */
#include "board/components/MergeDivideComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeDefaultComponent.h"
#include "core/ZEventSystem.h"

namespace Game {

void MergeDivideComponent::Init(const MergeProto::MergeDivideComponentConfig* config_,
                                const MergeDivideComponentData* record) {
    config = config_;
    // A saved count wins over the configured one, so a partly used or stacked tool keeps its uses
    // after loading.
    if (record != nullptr)
        useTimes = record->UseTimes;
    else
        useTimes = config != nullptr ? config->usetimes() : 0;
}

void MergeDivideComponent::Save(MergeEntityData& out) const {
    out.MergeDivide = TakeRecord<MergeDivideComponentData>();
    out.MergeDivide->UseTimes = useTimes;
}

void MergeDivideComponent::Dispose() {
    config = nullptr;
    useTimes = 0;
}

// Unlimited tools are refused, since their count is not spent and adding counts would gain
// nothing.
bool MergeDivideComponent::CanStack(MergeEntity* splitter, MergeEntity* target) {
    if (splitter == nullptr || target == nullptr || splitter == target) return false;
    if (splitter->Id() != target->Id() || splitter->Level() != target->Level()) return false;
    const MergeDivideComponent* own = splitter->DivideComp();
    return own != nullptr && target->DivideComp() != nullptr && own->config != nullptr && own->config->usetimes() > 0;
}

bool MergeDivideComponent::Stack(MergeEntity* splitter, MergeEntity* target) {
    if (!CanStack(splitter, target)) return false;
    MergeDivideComponent* into = target->DivideComp();
    // Added before the splitter is destroyed, because Dispose resets its count to 0. Tools with 2
    // and 3 uses leave one with 5; the configured count is no cap.
    into->SetUseTimes(into->UseTimes() + splitter->DivideComp()->UseTimes());
    splitter->Destroy(false);
    return true;
}

bool MergeDivideComponent::CanSplit(MergeEntity* splitter, MergeEntity* target) {
    return splitter != nullptr && target != nullptr && splitter != target && target->Cell() != nullptr &&
           MergeGameMgr::Instance().Grid() != nullptr && target->CanBeSplit();
}

// CanSplit is not repeated here, so the caller must have asked it; only the pointers and cells are
// checked again.
void MergeDivideComponent::Split(MergeEntity* splitter, MergeEntity* target) {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeGrid* grid = mgr.Grid();
    if (splitter == nullptr || target == nullptr || splitter == target || grid == nullptr) return;
    MergeCell* cellS = splitter->Cell();
    MergeCell* cellT = target->Cell();
    if (cellS == nullptr || cellT == nullptr) return;

    MergeProto::MergeSpawnInfoConfig entry;
    entry.set_id(target->Id());
    entry.set_lv(target->Level() - 1);

    bool usedUp = false;
    if (config != nullptr && config->usetimes() > 0) {
        // With 2 uses left the tool survives with 1; with 1 left it is used up. An unlimited tool
        // skips this block and always survives.
        usedUp = useTimes <= 1;
        --useTimes;
    }
    if (usedUp) {
        splitter->Destroy(false);
        target->Destroy(false);
    } else {
        target->Destroy(false);
        // Taken off its cell but kept alive, so the cell it stood on may be filled by the spawns
        // below.
        splitter->SetCell(nullptr);
    }

    MergeEntity* first = grid->SpawnFrom(entry, cellT, nullptr, EntityCreateReason::Divide);
    MergeEntity* second = grid->SpawnFrom(entry, cellT, nullptr, EntityCreateReason::Divide);

    if (!usedUp) {
        if (cellS->GetEntity() != nullptr) {
            if (MergeCell* free = grid->FindFreeCellNear(cellS)) {
                splitter->SetCell(free);
                splitter->ReturnToCell();
            } else {
                mgr.PushToCache(splitter);
                ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
            }
        } else {
            splitter->SetCell(cellS);
            splitter->ReturnToCell();
        }
    }

    // Raised once for both halves, which share id and level: a second call would no longer report
    // the item as new.
    const bool isNew = MergeDefaultComponent::RaiseKnowledge(entry.id(), entry.lv(), KnowState::Known);
    if (first != nullptr) mgr.ShowSpawnPopText(first, isNew, false);
    if (second != nullptr) mgr.ShowSpawnPopText(second, isNew, false);
    mgr.MarkDirty();
}

} // namespace Game
