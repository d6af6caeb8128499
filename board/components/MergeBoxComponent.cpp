// TODO(board): the box component (package D):
// TODO(board): Init/Save, GetCountdown, OnTap (another box opening, inventories included), StartOpening, Tick,
// TODO(board): CanSpeedUp/SpeedUp.
#include "board/components/MergeBoxComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeBoxComponent::Init(const MergeProto::MergeBoxComponentConfig* config_, const MergeBoxComponentData*) {
    config = config_;
}
void MergeBoxComponent::Save(MergeEntityData& out) const {
    out.MergeBox = TakeRecord<MergeBoxComponentData>();
}
void MergeBoxComponent::Dispose() {
    config = nullptr;
    cd = 0;
    state = BoxState::Closed;
}
std::pair<float, float> MergeBoxComponent::GetCountdown() const {
    return {0.0f, 1.0f};
}
bool MergeBoxComponent::OnTap(MergeEntity*) {
    return false;
}
bool MergeBoxComponent::StartOpening() {
    return false;
}
void MergeBoxComponent::Tick(float) {}
bool MergeBoxComponent::CanSpeedUp(int, int& used) const {
    used = 0;
    return false;
}
bool MergeBoxComponent::SpeedUp(int, int& used) {
    used = 0;
    return false;
}

} // namespace Game
