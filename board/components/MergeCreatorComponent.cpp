// TODO(board): the creator component (package D):
// TODO(board): Init from record or configuration, Save, GetStatus (SubCycle <= 0 never refills: NotEnough), Produce
// TODO(board): (auto group, material spawn, guide override, Spawn pick with promise history, SpawnFrom, material
// TODO(board): record, knowledge, sounds, energy, charges, wear-out with the effect table and analytics, promise
// TODO(board): shortening never below 0, long cycle), OnTap, Feed, Tick (recharge loop, ready sound, automatic
// TODO(board): outputs), GetCountdown, CanSpeedUp/SpeedUp (not offered when nothing would change), AddSpawns.
#include "board/components/MergeCreatorComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"

namespace Game {

const std::array<MergeCreatorComponent::DestroyEffect, 5>& MergeCreatorComponent::DestroyEffects() {
    static const std::array<DestroyEffect, 5> table = {{
        {9801, PrefabName::EFFECT_FANCYCHEST_BROKEN, AudioName::SFX_MERGE_METALBOX_BROKEN},
        {9802, PrefabName::EFFECT_ENERGYBOX_BROKEN, AudioName::SFX_MERGE_METALBOX_BROKEN},
        {9803, PrefabName::EFFECT_COINCHEST_BROKEN, AudioName::SFX_MERGE_METALBOX_BROKEN},
        {9804, PrefabName::EFFECT_PIGGY_BROKEN, AudioName::SFX_MERGE_PIGGY_BROKEN},
        {9805, PrefabName::EFFECT_BROWNCHEST_BROKEN, AudioName::SFX_MERGE_WOODENBOX_BROKEN},
    }};
    return table;
}
void MergeCreatorComponent::Init(const MergeProto::MergeCreatorComponentConfig* config_,
                                 const MergeCreatorComponentData*) {
    config = config_;
}
void MergeCreatorComponent::Save(MergeEntityData& out) const {
    out.MergeCreator = TakeRecord<MergeCreatorComponentData>();
}
void MergeCreatorComponent::Dispose() {
    config = nullptr;
    count = promiseCount = spawnInCycle = spawnInLifetime = boosterCount = 0;
    cycleCd = subCycleCd = subCycleCdMax = 0;
    formulas.clear();
    spawnHistory.clear();
    autoSpawnHistory.clear();
    lastAutoSpawn = 0;
}
MergeTipReason MergeCreatorComponent::GetStatus(MergeEntity*) const {
    return MergeTipReason::None;
}
MergeTipReason MergeCreatorComponent::Produce(MergeEntity*, bool, MergeCell*) {
    return MergeTipReason::None;
}
bool MergeCreatorComponent::OnTap(MergeEntity*) {
    return false;
}
bool MergeCreatorComponent::Feed(MergeEntity*, MergeEntity*) {
    return false;
}
void MergeCreatorComponent::Tick(MergeEntity*, float) {}
std::pair<float, float> MergeCreatorComponent::GetCountdown() const {
    return {0.0f, 1.0f};
}
bool MergeCreatorComponent::CanSpeedUp(int, int& used) const {
    used = 0;
    return false;
}
bool MergeCreatorComponent::SpeedUp(MergeEntity*, int, int& used) {
    used = 0;
    return false;
}
bool MergeCreatorComponent::AddSpawns(int) {
    return false;
}
void MergeCreatorComponent::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    need = nullptr;
    have = &formulas;
}
int MergeCreatorComponent::GetCost() const {
    return 0;
}

} // namespace Game
