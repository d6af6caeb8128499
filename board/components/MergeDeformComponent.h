#pragma once
// A transforming item: once its formula is fed it turns, for energy, into an item picked from a weighted list.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeDeformComponent : public IEntityComponent, public PooledObject<MergeDeformComponent> {
public:
    void Init(const MergeProto::MergeDeformComponentConfig* config, const MergeDeformComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeDeformComponentConfig* Config() const { return config; }

    // Charging while locked, NoFormula, Success when free or affordable, else NoEnergy.
    MergeTipReason GetStatus(MergeEntity* item) const;
    // Rolls the pick, checks the status, replaces the item with the pick, spends energy, selects the new item.
    MergeTipReason Transform(MergeEntity* item);
    bool OnTap(MergeEntity* item);
    bool Feed(MergeEntity* item, MergeEntity* ingredient);
    void GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const;
    int GetCost() const;
    const FormulaList& Formulas() const { return formulas; }

private:
    const MergeProto::MergeDeformComponentConfig* config = nullptr;
    FormulaList formulas;
};

} // namespace Game
