// TODO(board): the resource component (package D):
// TODO(board): OnTap (SFX_UNI_SOURCE_SHOW, Grant, destroy with animation, MarkDirty), Grant (infinite energy as
// TODO(board): OnEntityAddProp, diamond analytics, AddResource with ResourceEntity, the got-prop presentation),
// TODO(board): Type.
#include "board/components/MergeResourceComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeResourceComponent::Init(const MergeProto::MergeResourceComponentConfig* config_,
                                  const MergeResourceComponentData*) {
    config = config_;
}
void MergeResourceComponent::Save(MergeEntityData& out) const {
    out.MergeResource = TakeRecord<MergeResourceComponentData>();
}
void MergeResourceComponent::Dispose() {}
bool MergeResourceComponent::OnTap(MergeEntity*) {
    return false;
}
void MergeResourceComponent::Grant(MergeEntity*, ResourceType, int) {}
ResourceType MergeResourceComponent::Type() const {
    return ResourceType::None;
}

} // namespace Game
