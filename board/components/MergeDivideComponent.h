#pragma once
// A splitting tool: turns one item into two items of the level below. Limited uses stack when two tools of
// the same id and level meet; UseTimes 0 or less means unlimited.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "proto/merge_config.pb.h"

namespace Game {

class MergeDivideComponent : public IEntityComponent, public PooledObject<MergeDivideComponent> {
public:
    void Init(const MergeProto::MergeDivideComponentConfig* config, const MergeDivideComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeDivideComponentConfig* Config() const { return config; }

    static bool CanStack(MergeEntity* splitter, MergeEntity* target);
    static bool Stack(MergeEntity* splitter, MergeEntity* target);
    static bool CanSplit(MergeEntity* splitter, MergeEntity* target);
    // Replaces `target` with two items of the level below; the splitter is used up or returns (to its cell,
    // the nearest free cell, or the reward cache). Called by the split confirmation.
    void Split(MergeEntity* splitter, MergeEntity* target);

    int UseTimes() const { return useTimes; }
    void SetUseTimes(int value) { useTimes = value; }

private:
    const MergeProto::MergeDivideComponentConfig* config = nullptr;
    int useTimes = 0;
};

} // namespace Game
