// TODO(board): the divide component (package D):
// TODO(board): Init/Save, CanStack/Stack, CanSplit, Split (two outputs from the target cell, the splitter used up
// TODO(board): or back to its cell / nearest free cell / cache, knowledge, MarkDirty).
#include "board/components/MergeDivideComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeDivideComponent::Init(const MergeProto::MergeDivideComponentConfig* config_,
                                const MergeDivideComponentData*) {
    config = config_;
}
void MergeDivideComponent::Save(MergeEntityData& out) const {
    out.MergeDivide = TakeRecord<MergeDivideComponentData>();
}
void MergeDivideComponent::Dispose() {
    config = nullptr;
    useTimes = 0;
}
bool MergeDivideComponent::CanStack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeDivideComponent::Stack(MergeEntity*, MergeEntity*) {
    return false;
}
bool MergeDivideComponent::CanSplit(MergeEntity*, MergeEntity*) {
    return false;
}
void MergeDivideComponent::Split(MergeEntity*, MergeEntity*) {}

} // namespace Game
