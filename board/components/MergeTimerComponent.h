#pragma once
// Makes an item vanish after a time, possibly leaving another item.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

#include <utility>

namespace Game {

class MergeTimerComponent : public IEntityComponent, public PooledObject<MergeTimerComponent> {
public:
    void Init(const MergeProto::MergeTimerComponentConfig* config, const MergeTimerComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeTimerComponentConfig* Config() const { return config; }

    // Counts down (not sped up by towers); at 0 the item vanishes and may leave its pick.
    void Tick(MergeEntity* item, float dt);
    // (Time, configured Time) with a configured time; otherwise (0, 1).
    std::pair<float, float> GetCountdown() const;
    float Time() const { return time; }

private:
    const MergeProto::MergeTimerComponentConfig* config = nullptr;
    float time = 0;
};

} // namespace Game
