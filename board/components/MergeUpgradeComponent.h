#pragma once
// An upgrade card: raises an item of a "Card" group by one level. Limited uses stack like the splitting tool.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeUpgradeComponent : public IEntityComponent, public PooledObject<MergeUpgradeComponent> {
public:
    static constexpr int LimitedGiftCardId = 9708;

    void Init(const MergeProto::MergeUpgradeComponentConfig* config, const MergeUpgradeComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeUpgradeComponentConfig* Config() const { return config; }

    static bool CanStack(MergeEntity* card, MergeEntity* target);
    static bool Stack(MergeEntity* card, MergeEntity* target);
    static bool CanUpgrade(MergeEntity* card, MergeEntity* target);
    // Replaces `target` with its next level on the same cell; the card is used up or flies back.
    bool Upgrade(MergeEntity* card, MergeEntity* target);

    int UseTimes() const { return useTimes; }
    void SetUseTimes(int value) { useTimes = value; }

private:
    const MergeProto::MergeUpgradeComponentConfig* config = nullptr;
    int useTimes = 0;
};

} // namespace Game
