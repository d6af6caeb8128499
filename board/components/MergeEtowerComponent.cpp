/*
 * Supplies the speed factor of a tower; its only state is the configuration pointer.
 */
#include "board/components/MergeEtowerComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeEtowerComponent::Init(const MergeProto::MergeEtowerComponentConfig* config_,
                                const MergeEtowerComponentData*) {
    config = config_;
}
void MergeEtowerComponent::Save(MergeEntityData& out) const {
    // The record stays empty because the speed is read from the configuration on every call, so a
    // changed configuration also applies to saved towers.
    out.MergeEtower = TakeRecord<MergeEtowerComponentData>();
}
void MergeEtowerComponent::Dispose() {
    config = nullptr;
}
float MergeEtowerComponent::GetSpeed() const {
    if (config == nullptr || !config->has_speed()) return 1;
    return static_cast<float>(config->speed());
}

} // namespace Game
