// TODO(board): the upgrade component (package D):
// TODO(board): Init/Save, CanStack/Stack, CanUpgrade, Upgrade (SpawnAt Upgrade 0.2 s, limited gift for 9708, card
// TODO(board): back or gone).
#include "board/components/MergeUpgradeComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeUpgradeComponent::Init(const MergeProto::MergeUpgradeComponentConfig* config_,
                                 const MergeUpgradeComponentData*) {
    config = config_;
}
void MergeUpgradeComponent::Save(MergeEntityData& out) const {
    out.MergeUpgrade = TakeRecord<MergeUpgradeComponentData>();
}
void MergeUpgradeComponent::Dispose() {
    config = nullptr;
    useTimes = 0;
}
bool MergeUpgradeComponent::CanStack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeUpgradeComponent::Stack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeUpgradeComponent::CanUpgrade(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeUpgradeComponent::Upgrade(MergeEntity*, MergeEntity*) {
    return false;
}

} // namespace Game
