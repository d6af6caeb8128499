#pragma once
// A booster tool dragged onto another item: speeds up its countdown from a store of seconds, or adds outputs
// to a generator; a global booster does either to every item of the board at once when tapped. Two plain
// boosters of the same id and level stack their seconds.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeBoosterComponent : public IEntityComponent, public PooledObject<MergeBoosterComponent> {
public:
    static constexpr int LimitedGiftBoosterId = 9710;

    // Without a record UseTime = configured Time, or 0 for AddCount and GlobalUse boosters.
    void Init(const MergeProto::MergeBoosterComponentConfig* config, const MergeBoosterComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeBoosterComponentConfig* Config() const { return config; }

    // Neither AddCount nor GlobalUse.
    bool IsPlain() const;
    static bool CanStack(MergeEntity* booster, MergeEntity* target);
    static bool Stack(MergeEntity* booster, MergeEntity* target);
    // Applies the dragged booster to `target` (first asked by the target's AcceptDrop).
    bool ApplyTo(MergeEntity* booster, MergeEntity* target);
    // The global booster's tap: every usable item, the wave bounce, then the booster goes.
    bool OnTap(MergeEntity* booster);

    int UseTime() const { return useTime; }
    void SetUseTime(int value) { useTime = value; }

private:
    const MergeProto::MergeBoosterComponentConfig* config = nullptr;
    int useTime = 0;
};

} // namespace Game
