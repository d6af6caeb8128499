// TODO(board): the default component (package D):
// TODO(board): merge rule (dragged/target checks, Universal wildcard, Spawn pick, next level), Merge (destroy both,
// TODO(board): SpawnAt Merge 0.2 s, knowledge, ShowSpawnPopText, carried outputs, extra outputs with the bubble
// TODO(board): chance and priorities, MarkDirty), CarriedOutputs, ExtraPriority.
#include "board/components/MergeDefaultComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeDefaultComponent::Init(const MergeProto::MergeDefaultComponentConfig* config_,
                                 const MergeDefaultComponentData*) {
    config = config_;
}
void MergeDefaultComponent::Save(MergeEntityData& out) const {
    out.MergeDefault = TakeRecord<MergeDefaultComponentData>();
}
void MergeDefaultComponent::Dispose() {
    config = nullptr;
    extraOutputs.clear();
}
bool MergeDefaultComponent::FindOutput(MergeEntity*, MergeEntity*, MergeProto::MergeSpawnInfoConfig&, int& newLevel) {
    newLevel = 0;
    return false;
}
bool MergeDefaultComponent::Merge(MergeEntity*, MergeEntity*, int& newLevel) {
    newLevel = 0;
    return false;
}
int MergeDefaultComponent::CarriedOutputs(MergeEntity*, MergeEntity*, bool& lifetimeBased) {
    lifetimeBased = false;
    return -1;
}
int MergeDefaultComponent::ExtraPriority(const MergeProto::MergeSpawnInfoConfig&) {
    return 0;
}

} // namespace Game
