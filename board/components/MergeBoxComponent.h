#pragma once
// A box keeps an item closed until the player starts its opening and the opening time has run out; only one
// box of a board may be opening at a time.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

#include <utility>

namespace Game {

class MergeBoxComponent : public IEntityComponent, public PooledObject<MergeBoxComponent> {
public:
    void Init(const MergeProto::MergeBoxComponentConfig* config, const MergeBoxComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeBoxComponentConfig* Config() const { return config; }

    // (Cd, Time) while opening with a configured time; otherwise (0, 1).
    std::pair<float, float> GetCountdown() const;
    // Closed: starts opening unless another box opens; otherwise the tip. False only when Ready (the tap goes
    // on to the next component).
    bool OnTap(MergeEntity* item);
    bool StartOpening();
    // Opening counts down; Ready at exactly 0.
    void Tick(float dt);
    bool CanSpeedUp(int max, int& used) const;
    bool SpeedUp(int max, int& used);

    BoxState State() const { return state; }
    float Cd() const { return cd; }

private:
    const MergeProto::MergeBoxComponentConfig* config = nullptr;
    float cd = 0;
    BoxState state = BoxState::Closed;
};

} // namespace Game
