// TODO(board): the etower component (package D):
// TODO(board): GetSpeed from the configuration (1 when not set).
#include "board/components/MergeEtowerComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeEtowerComponent::Init(const MergeProto::MergeEtowerComponentConfig* config_,
                                const MergeEtowerComponentData*) {
    config = config_;
}
void MergeEtowerComponent::Save(MergeEntityData& out) const {
    out.MergeEtower = TakeRecord<MergeEtowerComponentData>();
}
void MergeEtowerComponent::Dispose() {
    config = nullptr;
}
float MergeEtowerComponent::GetSpeed() const {
    return 1;
}

} // namespace Game
