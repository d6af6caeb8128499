#pragma once
// A bubble around a new item: the player may buy it open (diamonds, an advert, or free at first); when its
// time runs out it bursts and leaves an item picked from a weighted list instead. It exists exactly when the
// item's record has a MergeBubble record; its configuration, when present, only supplies the rules.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeBubbleComponent : public IEntityComponent, public PooledObject<MergeBubbleComponent> {
public:
    static constexpr float DefaultTime = 60;

    // `config` may be null (the item's configuration has no bubble component).
    void Init(const MergeProto::MergeBubbleComponentConfig* config, const MergeBubbleComponentData& record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeBubbleComponentConfig* Config() const { return config; }

    // Counts down; at 0 (unless held) bursts into its pick, or into nothing without a configuration.
    void Tick(MergeEntity* item, float dt);
    // Replaces the bubbled item with the item itself, out of its bubble, selects it and bursts the bubble on
    // its cell.
    bool BuyOpen(MergeEntity* item);
    // The configuration allows an advert and the "blast" advert is ready.
    bool CanOfferAdvert() const;
    // Lets the time run out now (the next tick bursts it).
    void Expire() { time = 0; }

    float Time() const { return time; }
    bool IsHeld() const { return held; }
    // Set while the advert for this bubble plays: it does not burst even at 0.
    void SetHeld(bool value) { held = value; }

private:
    const MergeProto::MergeBubbleComponentConfig* config = nullptr;
    float time = 0;
    bool held = false;
};

} // namespace Game
