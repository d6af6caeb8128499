#pragma once
// A resource item: a tap turns it into an amount of a player resource (coins, experience, diamonds, energy,
// building materials, or seconds of infinite energy). No saved state.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeResourceComponent : public IEntityComponent, public PooledObject<MergeResourceComponent> {
public:
    void Init(const MergeProto::MergeResourceComponentConfig* config, const MergeResourceComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeResourceComponentConfig* Config() const { return config; }

    // Grants the configured resource and removes the item with its shrink.
    bool OnTap(MergeEntity* item);
    // Adds `amount` of `type` (infinite energy goes out as OnEntityAddProp for the board screen to grant);
    // nothing for type None, no item or amount <= 0.
    static void Grant(MergeEntity* item, ResourceType type, int amount);
    ResourceType Type() const;

private:
    const MergeProto::MergeResourceComponentConfig* config = nullptr;
};

} // namespace Game
