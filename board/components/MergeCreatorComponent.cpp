/*
 * Drives a generator through one central path: a tap, a completed formula and the automatic output
 * in Tick all go through Produce, which asks GetStatus, picks and places an output, and only then
 * takes energy and counts it. CountOutput moves the charge, promise, cycle and lifetime counters
 * and reports when the generator is worn out. Tick runs the long rest and the recharge, and
 * SpeedUp is simply a Tick with bought seconds. Since Produce may destroy the item and return this
 * component to the pool, callers must not touch members after it unless they know the item is
 * still there.
 */
#include "board/components/MergeCreatorComponent.h"

#include "board/BoardSound.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeDefaultComponent.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SpawnHelpers.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Game {

namespace {

// Without a hook the editor counts as not running, so automatic outputs go on.
bool EditorRuns() {
    const auto& hook = MergeGameMgr::GetHooks().editorActive;
    bool result = false;
    if (hook) Engine::SafeCall("MergeCreatorComponent.editorActive", [&] { result = hook(); });
    return result;
}

// An empty result, also given when no hook is set, sends Produce on to the guide's wish or the
// ordinary spawn list.
std::optional<MergeProto::MergeSpawnInfoConfig> NextMaterial(int serial) {
    const auto& hook = MergeGameMgr::GetHooks().nextMaterialSpawn;
    std::optional<MergeProto::MergeSpawnInfoConfig> result;
    if (hook) Engine::SafeCall("MergeCreatorComponent.nextMaterialSpawn", [&] { result = hook(serial); });
    return result;
}

// The worn-out generator's material record goes to analytics and is forgotten.
void ReportMaterialRecord(const std::string& guid) {
    const auto record = PlayerDataMgr::FindMaterialSpawnRecord(guid);
    if (!record) return;
    // The pieces are joined with a bar between them and none at the ends, so "a" and "b" become
    // "a|b".
    std::string joined;
    for (const std::string& piece : record->SpawnRecord) {
        if (!joined.empty()) joined += '|';
        joined += piece;
    }
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params["materials_entity_id"] = record->ID;
    params["materials_entity_origin"] = record->Origin.value_or(std::string());
    params["materials_entity_record"] = joined;
    AnalyticsMgr::TrackEvent("building_materials", params);
    PlayerDataMgr::RemoveMaterialSpawnRecord(guid);
}

} // namespace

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
                                 const MergeCreatorComponentData* record) {
    config = config_;
    if (record != nullptr) {
        count = record->Count;
        cycleCd = record->CycleCd;
        subCycleCd = record->SubCycleCd;
        subCycleCdMax = record->SubCycleCdMax;
        promiseCount = record->PromiseCount;
        spawnInCycle = record->SpawnInCycle;
        spawnInLifetime = record->SpawnInLifetime;
        boosterCount = record->BoosterCount;
        SpawnHelpers::CopyFormulas(&record->Formulas, &formulas);
        // Returning here keeps the configured starting values from overwriting the saved ones.
        return;
    }
    count = config != nullptr ? config->count() : 0;
    // A new generator starts with all its charges and a whole recharge ahead of it, which begins
    // to run once a charge is missing.
    subCycleCd = subCycleCdMax = config != nullptr ? static_cast<float>(config->subcycle()) : 0.0f;
    cycleCd = 0;
    promiseCount = spawnInCycle = spawnInLifetime = boosterCount = 0;
}

void MergeCreatorComponent::Save(MergeEntityData& out) const {
    out.MergeCreator = TakeRecord<MergeCreatorComponentData>();
    MergeCreatorComponentData& record = *out.MergeCreator;
    record.Count = count;
    record.CycleCd = cycleCd;
    record.SubCycleCd = subCycleCd;
    record.SubCycleCdMax = subCycleCdMax;
    record.PromiseCount = promiseCount;
    record.SpawnInCycle = spawnInCycle;
    record.SpawnInLifetime = spawnInLifetime;
    record.BoosterCount = boosterCount;
    SpawnHelpers::CopyFormulas(&formulas, &record.Formulas);
}

void MergeCreatorComponent::Dispose() {
    config = nullptr;
    count = promiseCount = spawnInCycle = spawnInLifetime = boosterCount = 0;
    cycleCd = subCycleCd = subCycleCdMax = 0;
    formulas.clear();
    // The pick histories and the spawn stamp are not set by Init, so they must be cleared here or
    // the next generator using this pooled object would inherit them.
    spawnHistory.clear();
    autoSpawnHistory.clear();
    lastAutoSpawn = 0;
}

bool MergeCreatorComponent::Recharges() const {
    return config != nullptr && config->count() > 0 && config->subcycle() > 0;
}

// The first obstacle found is the answer, so the order decides which tip the player sees: lock,
// charges, long rest, formula, and energy last. A configured count of 0 or less skips the charge
// check, which makes the generator unlimited.
MergeTipReason MergeCreatorComponent::GetStatus(MergeEntity* item) const {
    if (config == nullptr) return MergeTipReason::None;
    if (item != nullptr && item->IsLocked()) return MergeTipReason::Charging;
    if (config->count() > 0 && count <= 0)
        return config->subcycle() <= 0 ? MergeTipReason::NotEnough : MergeTipReason::Charging;
    if (cycleCd > 0) return MergeTipReason::Charging;
    if (!SpawnHelpers::IsFormulaComplete(&config->formula(), &formulas)) return MergeTipReason::NoFormula;
    if (config->cost() <= 0 || PropMgr::Instance().HasEnergy(config->cost())) return MergeTipReason::Success;
    return MergeTipReason::NoEnergy;
}

// Every refusal returns before energy, formula or counters are touched, so a failed attempt costs
// the player nothing. The result is Success even when the generator wears out with this output, so
// it does not tell the caller that the item still exists.
MergeTipReason MergeCreatorComponent::Produce(MergeEntity* item, bool autoSpawn, MergeCell* targetCell) {
    if (item == nullptr || item->Cell() == nullptr || item->Cell()->Grid() == nullptr) return MergeTipReason::None;
    const MergeTipReason status = GetStatus(item);
    if (status != MergeTipReason::Success) return status;

    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // Kept apart from the member because Dispose sets config to null when the item is destroyed,
    // while the wear-out steps below still read the rules.
    const MergeProto::MergeCreatorComponentConfig* cfg = config;
    MergeCell* cell = item->Cell();
    MergeGrid* grid = cell->Grid();

    // The output: an automatic pick, the next building material, the guide's wish, or a Spawn pick.
    MergeProto::MergeSpawnInfoConfig output;
    bool found = false;
    bool material = false;
    // When the automatic group yields no pick, the choice falls through to the sources used for a
    // tap.
    if (autoSpawn && cfg->has_autospawngroup()) {
        if (const auto* pick = SpawnHelpers::PickWeighted(&cfg->autospawngroup().weights(), &autoSpawnHistory, false)) {
            output.CopyFrom(*pick);
            found = true;
        }
    }
    if (!found && cfg->has_materialspawn()) {
        material = true;
        if (auto next = NextMaterial(cfg->materialspawn().serial())) {
            output.CopyFrom(*next);
            found = true;
        }
    }
    if (!found) {
        // The override holds id, level and a bubble flag, in that order, and takes the place of
        // the spawn list.
        if (mgr.HasGuideSpawnOverride()) {
            output.set_id(mgr.guideSpawnOverride[0]);
            output.set_lv(mgr.guideSpawnOverride[1]);
            output.set_hasbubble(mgr.guideSpawnOverride[2] > 0);
        } else {
            const auto* pick =
                SpawnHelpers::PickWeighted(cfg->has_spawn() ? &cfg->spawn().weights() : nullptr, &spawnHistory, false);
            if (pick == nullptr) return MergeTipReason::None;
            output.CopyFrom(*pick);
        }
    }

    MergeEntity* created = grid->SpawnFrom(output, cell, targetCell, EntityCreateReason::CreatorSpwan);
    // Without a created item the output was not placed, so this must come before the energy is
    // taken.
    if (created == nullptr) return MergeTipReason::GridFull;

    if (material && !output.hasbubble()) PlayerDataMgr::AppendMaterialSpawn(item->Guid(), output.id(), output.lv());
    const bool isNew = MergeDefaultComponent::RaiseKnowledge(output);
    mgr.ShowSpawnPopText(created, isNew, true);
    PlayBoardSound(output.lv() == 0 ? AudioName::SOUND_MERGE_SPAWN_NORMAL : AudioName::SOUND_MERGE_SPAWN_SPECIAL);
    // The price is booked as a negative amount: a cost of 3 adds -3 energy.
    PropMgr::Instance().AddProp(PropType::Energy, -cfg->cost(), PropChangeReason::None, true, true);
    // The ingredients are used up with each output, so the formula has to be filled again for the
    // next one.
    formulas.clear();

    if (CountOutput()) {
        // Worn out. The item (and this component with it) goes back to the pool: only copies are used below.
        const int itemId = item->Id();
        const std::string guid = item->Guid();
        const int x = cell->X();
        const int y = cell->Y();
        // Destroyed before the last item is spawned, so that its cell is free for that item.
        item->Destroy(true);
        PrefabName particle = PrefabName::EFFECT_ITEM_DISAPPEAR;
        AudioName sound = AudioName::None;
        // The ids in the table are distinct, so at most one row matches. For 9804 the piggy effect
        // and sound replace the defaults set above.
        for (const DestroyEffect& effect : DestroyEffects()) {
            if (effect.itemId != itemId) continue;
            particle = effect.particle;
            sound = effect.sound;
        }
        ParticleMgr::Instance().PlayOnceAtCell(cell, particle, 2);
        if (sound != AudioName::None) PlayBoardSound(sound);
        if (cfg->has_spawnondestroy()) {
            if (const auto* last = SpawnHelpers::PickWeighted(&cfg->spawnondestroy().weights(), nullptr, false)) {
                MergeEntity* left = grid->SpawnAt(*last, x, y, EntityCreateReason::DestroySpawn, 0);
                const bool leftIsNew = MergeDefaultComponent::RaiseKnowledge(*last);
                if (left != nullptr) mgr.ShowSpawnPopText(left, leftIsNew, false);
            }
        }
        if (cfg->has_materialspawn()) ReportMaterialRecord(guid);
    }

    mgr.MarkDirty();
    return MergeTipReason::Success;
}

// Only the counters change here; the caller must remove the item on true. With a spawnmax of 10
// the tenth output returns true at once, and the promise and cycle rules are no longer looked at.
bool MergeCreatorComponent::CountOutput() {
    if (config == nullptr) return false;
    // Charges are only counted for a limited generator; without a recharge (SubCycle <= 0) they do not return.
    if (config->count() > 0) count = std::max(0, count - 1);
    ++promiseCount;
    ++spawnInCycle;
    ++spawnInLifetime;
    boosterCount = std::max(0, boosterCount - 1);
    if (config->spawnmax() > 0 && spawnInLifetime >= config->spawnmax()) return true;
    // Time already waited counts towards the shorter recharge. With a subcycle of 600 and a
    // promise of 60, 580 seconds left become 580 - 600 + 60 = 40, while 500 left would give -40
    // and are held at 0. The full time is set to 60 as well, so the countdown shows the right
    // share.
    if (config->subcyclepromise() > 0 && promiseCount >= config->subcyclepromise()) {
        // The promise shortens the running recharge; never below 0, which would credit extra recharge time.
        subCycleCd = std::max(0.0f, subCycleCd - static_cast<float>(config->subcycle()) +
                                        static_cast<float>(config->subcyclepromisecd()));
        subCycleCdMax = static_cast<float>(config->subcyclepromisecd());
        // If the cycle limit is reached by the same output, the promise goes first. spawnInCycle
        // keeps its value, so the rest can start with a later output.
        promiseCount = 0;
    } else if (config->cyclelimit() > 0 && spawnInCycle >= config->cyclelimit()) {
        spawnInCycle = 0;
        cycleCd = static_cast<float>(config->cycle());
    }
    return false;
}

bool MergeCreatorComponent::OnTap(MergeEntity* item) {
    if (item == nullptr) return false;
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // The cell and the guide check are taken before Produce, since a worn-out item has lost its
    // cell by the time it returns.
    MergeCell* cell = item->Cell();
    const bool guided = mgr.HasGuideEntities() && mgr.IsGuideEntity(item);
    const MergeTipReason result = Produce(item, false, nullptr);
    if (cell != nullptr) mgr.ShowTip(cell, result);
    // Charging means that Produce stopped at its status check, so the item is still there to offer
    // the skip.
    if (result == MergeTipReason::Charging && !guided) item->OfferCooldownSkip();
    if (guided) {
        const auto& hook = MergeGameMgr::GetHooks().markGeneratorTapped;
        if (hook) Engine::SafeCall("MergeCreatorComponent.markGeneratorTapped", hook);
    }
    return result == MergeTipReason::Success;
}

// The ingredient is destroyed only after the formula has accepted it; a refusal leaves both items
// as they were. The result of Produce is ignored on purpose of the flow: if energy or space is
// lacking, the formula stays complete and a later tap can still produce.
bool MergeCreatorComponent::Feed(MergeEntity* item, MergeEntity* ingredient) {
    if (item == nullptr || ingredient == nullptr || config == nullptr) return false;
    if (!SpawnHelpers::AddToFormula(&config->formula(), &formulas, ingredient->Id(), ingredient->Level())) return false;
    ingredient->Destroy(false);
    if (SpawnHelpers::IsFormulaComplete(&config->formula(), &formulas)) Produce(item, false, nullptr);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    mgr.MarkDirty();
    // A generator that wore out with this output has left its cell and is gone.
    if (item->Cell() != nullptr) mgr.OnEntityFormulaChanged(item);
    return true;
}

// Time runs in two independent countdowns, the long rest and the recharge, and both advance by the
// whole dt. The automatic output comes last because it may destroy the item.
void MergeCreatorComponent::Tick(MergeEntity* item, float dt) {
    if (config == nullptr) return;
    const float oldCycleCd = cycleCd;
    cycleCd = std::max(0.0f, cycleCd - dt);

    if (Recharges()) {
        float left = dt;
        // One long step can bring several charges. With dt 25, 4 seconds left, a subcycle of 10, a
        // refill of 1 and 0 of 5 charges, the loop uses 4, 10 and 10 seconds for three charges and
        // leaves 9 seconds on the next. Recharges guarantees a subcycle above 0, so each restart
        // has time to consume and the loop ends. At full charges the countdown stands still.
        while (left > 0 && count < config->count()) {
            const float step = std::min(left, subCycleCd);
            subCycleCd = std::max(0.0f, subCycleCd - step);
            if (subCycleCd <= 0) {
                // A refill of 0 or less restores all charges at once; otherwise the sum is capped
                // at the configured count.
                count = config->subcyclerefill() <= 0 ? config->count()
                                                      : std::min(config->count(), count + config->subcyclerefill());
                subCycleCd = subCycleCdMax = static_cast<float>(config->subcycle());
            }
            left -= step;
        }
    }

    // Compared with the old value so that the sound plays once, on the tick that ends the rest,
    // and not on each tick at 0.
    if (oldCycleCd > 0 && cycleCd <= 0) PlayBoardSound(AudioName::SFX_MERGE_CREATOR_READY);

    if (item == nullptr || !config->autospawn()) return;
    MergeCell* cell = item->Cell();
    if (cell == nullptr || cell->Grid() == nullptr || EditorRuns()) return;
    MergeCell* target = nullptr;
    int freeCount = 0;
    cell->Grid()->ForEachNeighbour(
        cell,
        [&target, &freeCount](MergeCell* neighbour) {
            if (neighbour == nullptr || !neighbour->IsFree()) return;
            // The first free neighbour receives the output, but the walk goes on because the pace
            // depends on how many are free.
            if (target == nullptr) target = neighbour;
            ++freeCount;
        },
        true);
    if (target == nullptr) return;
    // More free room means a quicker pace: five free cells give 0.1 seconds and eight would give
    // 0.0625. With fewer than five, or with 1 to 4 charges left, it stays at 0.1.
    const float interval = (freeCount < 5 || (count >= 1 && count <= 4)) ? 0.1f : 0.5f / static_cast<float>(freeCount);
    const auto now = static_cast<float>(Engine::Ctx().clock->GameTime());
    if (now - lastAutoSpawn < interval) return;
    // Stamped first: the output may wear the generator out and give this component back to the pool.
    lastAutoSpawn = now;
    // Must remain the last statement, as the members may already belong to the pool afterwards.
    Produce(item, true, target);
}

std::pair<float, float> MergeCreatorComponent::GetCountdown() const {
    if (config == nullptr) return {0.0f, 1.0f};
    // The long rest hides the recharge, since it blocks outputs even when charges are there.
    if (cycleCd > 0) return {cycleCd, static_cast<float>(config->cycle())};
    // Unlimited generators and those whose charges never return have no recharge to show.
    if (count != 0 || !Recharges()) return {0.0f, 1.0f};
    // A stored full time of 0 is replaced by the configured one, so the caller does not get 0 as
    // the whole of a running recharge.
    return {subCycleCd, subCycleCdMax > 0 ? subCycleCdMax : static_cast<float>(config->subcycle())};
}

bool MergeCreatorComponent::CanSpeedUp(int max, int& used) const {
    used = 0;
    if (config == nullptr) return false;
    // The long rest is sold first; the recharge is considered only when no rest is running and no
    // charge is left.
    float remaining = cycleCd;
    if (remaining <= 0) {
        if (count > 0) return false;
        // Nothing to shorten when the charges are unlimited or never return: a paid speed-up would buy nothing.
        if (!Recharges() || count >= config->count()) return false;
        remaining = subCycleCd;
        if (remaining <= 0) return false;
    }
    // Rounded up to whole seconds and limited by the offer: 0.4 seconds left use 1, and 90.2 left
    // with a max of 60 use 60.
    used = std::min(max, static_cast<int>(std::ceil(remaining)));
    if (used <= 0) {
        used = 0;
        return false;
    }
    return true;
}

bool MergeCreatorComponent::SpeedUp(MergeEntity* item, int max, int& used) {
    if (!CanSpeedUp(max, used)) return false;
    // Going through Tick gives bought time the effects of real time, including refills, the ready
    // sound and an automatic output. The item may therefore be gone on return.
    Tick(item, static_cast<float>(used));
    return true;
}

// Extra outputs are granted by setting the counters back, and these may go below 0. With a
// spawnmax of 10 and 9 made, adding 3 gives 6, which leaves four outputs instead of one. The
// charge count may exceed the configured count; recharging then waits until it has dropped below
// that again.
bool MergeCreatorComponent::AddSpawns(int n) {
    if (n <= 0 || config == nullptr) return false;
    if (config->count() > 0) count += n;
    promiseCount -= n;
    spawnInCycle -= n;
    spawnInLifetime -= n;
    boosterCount += n;
    return true;
}

// The needs are null without a configuration. The second pointer refers to this component's own
// list, which Dispose empties.
void MergeCreatorComponent::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    need = config != nullptr ? &config->formula() : nullptr;
    have = &formulas;
}

int MergeCreatorComponent::GetCost() const {
    return config != nullptr ? config->cost() : 0;
}

} // namespace Game
