#pragma once
// A speed-up tower: the lock, box and generator countdowns of the items on its eight neighbouring cells run
// faster (the grid's GetSpeedFactorAround reads it). No saved state.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeEtowerComponent : public IEntityComponent, public PooledObject<MergeEtowerComponent> {
public:
    void Init(const MergeProto::MergeEtowerComponentConfig* config, const MergeEtowerComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeEtowerComponentConfig* Config() const { return config; }

    // The configured Speed; 1 without a configuration or when not set.
    float GetSpeed() const;

private:
    const MergeProto::MergeEtowerComponentConfig* config = nullptr;
};

} // namespace Game
