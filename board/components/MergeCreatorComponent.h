#pragma once
// A generator: a tap spends energy and throws one output onto the nearest free cell. It holds charges that
// refill on a recharge countdown, may rest for a long cooldown after a number of outputs, shortens a recharge
// after a number of outputs (the promise), may wear out after a lifetime number of outputs (leaving a last
// item), may need ingredients (a formula) before each output, may produce on its own onto neighbouring cells,
// and may produce building materials.
#include "board/BoardSaveData.h"
#include "board/EntityComponent.h"
#include "gen/ResName.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <utility>
#include <vector>

namespace Game {

class MergeCreatorComponent : public IEntityComponent, public PooledObject<MergeCreatorComponent> {
public:
    // Destruction effects of a worn-out generator by item id; other ids: EFFECT_ITEM_DISAPPEAR, no sound.
    struct DestroyEffect {
        int itemId;
        PrefabName particle;
        AudioName sound;
    };
    static const std::array<DestroyEffect, 5>& DestroyEffects();

    // With a record: its eight numbers and formulas. Without: Count = configured Count, SubCycleCd =
    // SubCycleCdMax = configured SubCycle, the rest 0.
    void Init(const MergeProto::MergeCreatorComponentConfig* config, const MergeCreatorComponentData* record);
    void Save(MergeEntityData& out) const;
    void Dispose() override;
    const MergeProto::MergeCreatorComponentConfig* Config() const { return config; }

    // Locked, out of charges (NotEnough for good when SubCycle <= 0), resting, missing ingredients, energy.
    MergeTipReason GetStatus(MergeEntity* item) const;
    // One output onto `targetCell` or the nearest free cell; spends energy and a charge; may wear out.
    MergeTipReason Produce(MergeEntity* item, bool autoSpawn, MergeCell* targetCell);
    // Produce, show the tip, tell the guide; true on Success.
    bool OnTap(MergeEntity* item);
    // Takes `ingredient` into the formula (destroying it); produces when the formula is complete.
    bool Feed(MergeEntity* item, MergeEntity* ingredient);
    // Cooldowns, recharges (as many as fit into dt) and automatic outputs; dt includes the tower speed.
    void Tick(MergeEntity* item, float dt);
    // (remaining, full) of the long cooldown, of nothing while charges are left, else of the recharge.
    std::pair<float, float> GetCountdown() const;
    bool CanSpeedUp(int max, int& used) const;
    bool SpeedUp(MergeEntity* item, int max, int& used);
    // Extra outputs owed to a booster.
    bool AddSpawns(int n);
    void GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const;
    int GetCost() const;

    int Count() const { return count; }
    void SetCount(int value) { count = value; }
    float CycleCd() const { return cycleCd; }
    float SubCycleCd() const { return subCycleCd; }
    float SubCycleCdMax() const { return subCycleCdMax; }
    int PromiseCount() const { return promiseCount; }
    int SpawnInCycle() const { return spawnInCycle; }
    int SpawnInLifetime() const { return spawnInLifetime; }
    void SetSpawnInLifetime(int value) { spawnInLifetime = value; }
    int BoosterCount() const { return boosterCount; }
    const FormulaList& Formulas() const { return formulas; }
    // Counts one output made: a charge (limited generators only), the promise, the long cycle and the
    // lifetime; shortens the running recharge when the promise is reached or starts the long rest when the
    // cycle limit is. True when the generator is worn out now (the caller removes it).
    bool CountOutput();
    // A limited generator whose charges come back (configured Count > 0 and SubCycle > 0).
    bool Recharges() const;

private:
    const MergeProto::MergeCreatorComponentConfig* config = nullptr;
    int count = 0;
    float cycleCd = 0;
    float subCycleCd = 0;
    float subCycleCdMax = 0;
    int promiseCount = 0;
    int spawnInCycle = 0;
    int spawnInLifetime = 0;
    int boosterCount = 0;
    FormulaList formulas;
    // Not saved.
    std::vector<int> spawnHistory;
    std::vector<int> autoSpawnHistory;
    float lastAutoSpawn = 0; // engine time
};

} // namespace Game
