// TODO(board): the bubble component (package D):
// TODO(board): Init/Save, Tick (burst: effect, sound, pick with SpawnAt BubbleBreak, knowledge, MarkDirty; held
// TODO(board): bubbles wait), BuyOpen, CanOfferAdvert ("blast" advert hook).
#include "board/components/MergeBubbleComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

void MergeBubbleComponent::Init(const MergeProto::MergeBubbleComponentConfig* config_,
                                const MergeBubbleComponentData& record) {
    config = config_;
    time = record.Time;
}
void MergeBubbleComponent::Save(MergeEntityData& out) const {
    out.MergeBubble = TakeRecord<MergeBubbleComponentData>();
    out.MergeBubble->Time = time;
}
void MergeBubbleComponent::Dispose() {
    config = nullptr;
    time = 0;
    held = false;
}
void MergeBubbleComponent::Tick(MergeEntity*, float) {}
bool MergeBubbleComponent::BuyOpen(MergeEntity*) {
    return false;
}
bool MergeBubbleComponent::CanOfferAdvert() const {
    return false;
}

} // namespace Game
