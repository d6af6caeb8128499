// TODO(board): the deform component (package D):
// TODO(board): Init/Save of the formulas, GetStatus, Transform (pick before the status check, SpawnAt Deform,
// TODO(board): knowledge, energy, Select), OnTap, Feed, GetFormulas, GetCost.
#include "board/components/MergeDeformComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeDeformComponent::Init(const MergeProto::MergeDeformComponentConfig* config_,
                                const MergeDeformComponentData*) {
    config = config_;
}
void MergeDeformComponent::Save(MergeEntityData& out) const {
    out.MergeDeform = TakeRecord<MergeDeformComponentData>();
}
void MergeDeformComponent::Dispose() {
    config = nullptr;
    formulas.clear();
}
MergeTipReason MergeDeformComponent::GetStatus(MergeEntity*) const {
    return MergeTipReason::None;
}
MergeTipReason MergeDeformComponent::Transform(MergeEntity*) {
    return MergeTipReason::None;
}
bool MergeDeformComponent::OnTap(MergeEntity*) {
    return false;
}
bool MergeDeformComponent::Feed(MergeEntity*, MergeEntity*) {
    return false;
}
void MergeDeformComponent::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    need = nullptr;
    have = &formulas;
}
int MergeDeformComponent::GetCost() const {
    return 0;
}

} // namespace Game
