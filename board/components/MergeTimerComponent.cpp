// TODO(board): the timer component (package D):
// TODO(board): Init/Save, Tick (vanish, EFFECT_ITEM_DISAPPEAR, SpawnOnDestroy pick, knowledge, pop text),
// TODO(board): GetCountdown.
#include "board/components/MergeTimerComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeTimerComponent::Init(const MergeProto::MergeTimerComponentConfig* config_, const MergeTimerComponentData*) {
    config = config_;
}
void MergeTimerComponent::Save(MergeEntityData& out) const {
    out.MergeTimer = TakeRecord<MergeTimerComponentData>();
}
void MergeTimerComponent::Dispose() {
    config = nullptr;
    time = 0;
}
void MergeTimerComponent::Tick(MergeEntity*, float) {}
std::pair<float, float> MergeTimerComponent::GetCountdown() const {
    return {0.0f, 1.0f};
}

} // namespace Game
