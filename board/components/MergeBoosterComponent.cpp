// TODO(board): the booster component (package D):
// TODO(board): Init/Save, IsPlain, CanStack/Stack, ApplyTo (speed-up or add outputs, return or destroy, limited
// TODO(board): gift for 9710), OnTap of the global booster (wave bounce).
#include "board/components/MergeBoosterComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeBoosterComponent::Init(const MergeProto::MergeBoosterComponentConfig* config_,
                                 const MergeBoosterComponentData*) {
    config = config_;
}
void MergeBoosterComponent::Save(MergeEntityData& out) const {
    out.MergeBooster = TakeRecord<MergeBoosterComponentData>();
}
void MergeBoosterComponent::Dispose() {
    config = nullptr;
    useTime = 0;
}
bool MergeBoosterComponent::IsPlain() const {
    return false;
}
bool MergeBoosterComponent::CanStack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeBoosterComponent::Stack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeBoosterComponent::ApplyTo(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeBoosterComponent::OnTap(MergeEntity*) {
    return false;
}

} // namespace Game
