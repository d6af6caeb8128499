/*
 * Collects ingredients until a formula is complete, then swaps the item for a weighted pick and
 * charges energy. Feeding the last missing ingredient tries the swap at once, and a tap tries it
 * again later, so both paths end in the same transform. The fed ingredients are the state that
 * gets saved. A successful transform sends the item and its component back to the pool, so callers
 * must not touch either afterwards.
 */
#include "board/components/MergeDeformComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeDefaultComponent.h"
#include "core/SpawnHelpers.h"
#include "systems/props/PropMgr.h"

namespace Game {

void MergeDeformComponent::Init(const MergeProto::MergeDeformComponentConfig* config_,
                                const MergeDeformComponentData* record) {
    config = config_;
    if (record != nullptr) SpawnHelpers::CopyFormulas(&record->Formulas, &formulas);
}

void MergeDeformComponent::Save(MergeEntityData& out) const {
    out.MergeDeform = TakeRecord<MergeDeformComponentData>();
    SpawnHelpers::CopyFormulas(&formulas, &out.MergeDeform->Formulas);
}

void MergeDeformComponent::Dispose() {
    config = nullptr;
    // Init leaves the list alone when there is no record, so a reused component would otherwise
    // start with ingredients fed to its previous item.
    formulas.clear();
}

// The first obstacle wins: a locked item with an incomplete formula reports Charging, and an
// incomplete formula hides a lack of energy. A cost of 0 skips the energy check.
MergeTipReason MergeDeformComponent::GetStatus(MergeEntity* item) const {
    if (config == nullptr) return MergeTipReason::None;
    if (item != nullptr && item->IsLocked()) return MergeTipReason::Charging;
    if (!SpawnHelpers::IsFormulaComplete(&config->formula(), &formulas)) return MergeTipReason::NoFormula;
    if (config->cost() <= 0 || PropMgr::Instance().HasEnergy(config->cost())) return MergeTipReason::Success;
    return MergeTipReason::NoEnergy;
}

MergeTipReason MergeDeformComponent::Transform(MergeEntity* item) {
    if (item == nullptr || item->Cell() == nullptr || item->Cell()->Grid() == nullptr || config == nullptr)
        return MergeTipReason::None;
    // Rolled before the status check: a refused transform still uses up a roll.
    const auto* pick = SpawnHelpers::PickWeighted(
        config->has_deformweights() ? &config->deformweights().weights() : nullptr, nullptr, false);
    if (pick == nullptr) return MergeTipReason::None;
    const MergeTipReason status = GetStatus(item);
    if (status != MergeTipReason::Success) return status;

    // The item and this component go back to the pool: copies from here on.
    const int cost = config->cost();
    MergeCell* cell = item->Cell();
    MergeGrid* grid = cell->Grid();
    item->Destroy(false);
    MergeEntity* created = grid->SpawnAt(*pick, cell->X(), cell->Y(), EntityCreateReason::Deform, 0);
    const bool isNew = MergeDefaultComponent::RaiseKnowledge(*pick);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    if (created != nullptr) mgr.ShowSpawnPopText(created, isNew, false);
    // Charged only after the status check has passed, so a refused transform costs nothing. A cost
    // of 5 goes in as -5.
    PropMgr::Instance().AddProp(PropType::Energy, -cost, PropChangeReason::None, true, true);
    mgr.Select(created);
    return MergeTipReason::Success;
}

bool MergeDeformComponent::OnTap(MergeEntity* item) {
    if (item == nullptr) return false;
    // Read before the transform, because on success the item is gone and the tip still needs a
    // place to show.
    MergeCell* cell = item->Cell();
    const MergeTipReason result = Transform(item);
    if (cell != nullptr) MergeGameMgr::Instance().ShowTip(cell, result);
    return result == MergeTipReason::Success;
}

// True means the ingredient was consumed, even if no transform followed. When energy is short, the
// completed formula stays stored and a later tap can finish the job.
bool MergeDeformComponent::Feed(MergeEntity* item, MergeEntity* ingredient) {
    if (item == nullptr || ingredient == nullptr || config == nullptr) return false;
    if (!SpawnHelpers::AddToFormula(&config->formula(), &formulas, ingredient->Id(), ingredient->Level())) return false;
    // Destroyed only once the formula has accepted it; a refused ingredient stays on the board.
    ingredient->Destroy(false);
    bool transformed = false;
    if (SpawnHelpers::IsFormulaComplete(&config->formula(), &formulas))
        transformed = Transform(item) == MergeTipReason::Success;
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    mgr.MarkDirty();
    // A transformed item is gone; its successor has no formula to redraw.
    if (!transformed) mgr.OnEntityFormulaChanged(item);
    return true;
}

// `have` points at this component's own list, so it must not be kept past the item's life; `need`
// is null without a configuration.
void MergeDeformComponent::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    need = config != nullptr ? &config->formula() : nullptr;
    have = &formulas;
}

int MergeDeformComponent::GetCost() const {
    return config != nullptr ? config->cost() : 0;
}

} // namespace Game
