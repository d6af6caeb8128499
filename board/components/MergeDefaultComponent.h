#pragma once
// What makes an item mergeable: whether a dragged item merges into a target, what the merge makes (the next
// level, or a weighted pick of the target's Spawn group), what two merged generators pass on, and the extra
// items a merge throws out around the target. Its rules run on the target's side, called with (dragged,
// target). No saved state.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "core/PlayerDataMgr.h"
#include "proto/merge_config.pb.h"

#include <vector>

namespace Game {

class MergeDefaultComponent : public IEntityComponent, public PooledObject<MergeDefaultComponent> {
public:
    void Init(const MergeProto::MergeDefaultComponentConfig* config, const MergeDefaultComponentData* record);
    // Attaches an empty MergeDefault record.
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeDefaultComponentConfig* Config() const { return config; }

    // The merge rule: whether `dragged` merges into `target` and into what. Fills `spawnInfo` (the caller's
    // reusable entry) and `newLevel` (target level + 1 for a next-level merge, 0 for a Spawn pick).
    static bool FindOutput(MergeEntity* dragged, MergeEntity* target, MergeProto::MergeSpawnInfoConfig& spawnInfo,
                           int& newLevel);
    // Performs the merge of `dragged` into `target` (on the target's component): both go, the output appears
    // on the target's cell, knowledge and pop texts, carried outputs, extra outputs, MarkDirty.
    bool Merge(MergeEntity* target, MergeEntity* dragged, int& newLevel);
    // The outputs two merged generators pass on; -1 when nothing is passed on.
    static int CarriedOutputs(MergeEntity* target, MergeEntity* dragged, bool& lifetimeBased);
    // Ordering of extra outputs: 100 for an experience resource, 90 for coins, 80 in a bubble, else 0.
    static int ExtraPriority(const MergeProto::MergeSpawnInfoConfig& entry);
    // Raises the knowledge of (id, level) to `state`; true when the item became known just now (its state rose
    // from below Known to above OrderKnown), which is when its pop text says "new".
    static bool RaiseKnowledge(int id, int level, KnowState state);
    // The same for a made item: OrderKnown for a disabled or bubbled entry, else Known.
    static bool RaiseKnowledge(const MergeProto::MergeSpawnInfoConfig& entry);

private:
    const MergeProto::MergeDefaultComponentConfig* config = nullptr;
    // Unused by Merge, which works on copies and a shared work list: the target, and with it this component,
    // goes back to the pool during the merge.
    std::vector<const MergeProto::MergeSpawnInfoConfig*> extraOutputs;
    MergeProto::MergeSpawnInfoConfig output;
};

} // namespace Game
