#pragma once
// The player's props: experience, energy, coins, diamonds, infinite-energy time and the four building
// materials. Every grant and every charge goes through AddProp, which checks the balance, stores the new
// amount, keeps the gained and spent totals and the spending counters of the player layer, reports diamond
// figures to analytics and a few purchases to attribution, and fires OnAddProp / OnPropChange.
//
//   PropMgr::Instance().Start();   // from then on the frame ticker recovers energy (level 2)
//   if (!PropMgr::Instance().AddProp(PropType::Diamond, -cost, PropChangeReason::ClearCd, true, true)) ...
//
// All state lives in the save store; the manager itself keeps only the engine time of its last update.
// Main thread only.
#include "core/PlayerDataKey.h"
#include "core/Singleton.h"
#include "gen/ResName.h"
#include "systems/props/PropChangeReason.h"
#include "systems/props/PropType.h"

#include <functional>
#include <string_view>

namespace Game {

class PropMgr : public TickedSingleton<PropMgr> {
    friend class Singleton<PropMgr>;

public:
    // Recovery never raises energy above this (grants may).
    static constexpr int MaxRecoverEnergy = 100;
    // Seconds per recovered energy point.
    static constexpr float EnergyRecoverInterval = 120.0f;
    // The update runs when more than this many seconds of engine time passed since its last run.
    static constexpr double UpdateInterval = 1.0;
    static constexpr int DailyCostDiamondTimesThreshold = 5;
    static constexpr int DailyCostDiamondThreshold = 40;
    static constexpr float SoundReplayGuard = 0.01f;

    // The shop: whether the energy shop group offers a prop product whose special price is still open.
    // Unset: none is open.
    using EnergySpecialPriceHook = std::function<bool()>;
    static void SetEnergySpecialPriceHook(EnergySpecialPriceHook hook) { energySpecialPriceHook = std::move(hook); }
    static const EnergySpecialPriceHook& GetEnergySpecialPriceHook() { return energySpecialPriceHook; }

    // The interface: shows a prop's change (amount signed: negative for a spend) over its counter on the screen
    // in front. Unset: nothing is shown.
    using ShowPropChangeHook = std::function<void(PropType type, int amount)>;
    static void SetShowPropChangeHook(ShowPropChangeHook hook) { showPropChangeHook = std::move(hook); }
    static const ShowPropChangeHook& GetShowPropChangeHook() { return showPropChangeHook; }

    // The save keys of a prop; PlayerDataKey::None when it has no value of that kind.
    static PlayerDataKey CurrentKey(PropType type);
    static PlayerDataKey TotalKey(PropType type);
    static PlayerDataKey CostKey(PropType type);
    static PlayerDataKey GainKey(PropType type);
    static PlayerDataKey UnlockKey(PropType type);

    // Current amount; 0 for a type without one. InfinityEnergy: its whole seconds.
    int GetProp(PropType type) const;
    float GetPropTotal(PropType type) const;
    // Total spent, cut to a whole number.
    int GetPropCost(PropType type) const;

    // Positive grants, negative charges. False when the type has no current amount or the balance is too low
    // (then nothing changes); true otherwise, also for 0 and for an energy charge under infinite energy.
    // notify asks for OnAddProp; playSound for the spend sound of coins and diamonds.
    bool AddProp(PropType type, int amount, PropChangeReason reason, bool notify, bool playSound);
    bool AddProp(PropType type, int amount, std::string_view reason, bool notify, bool playSound);
    // Writes the current amount directly: no totals, events or reports.
    void SetProp(PropType type, int amount);

    // True for a type without an unlock flag.
    bool IsPropUnlocked(PropType type) const;
    void UnlockProp(PropType type);

    bool IsInfinityEnergy() const;
    float GetInfinityEnergyTime() const;
    // Energy at least amount, or infinite energy.
    bool HasEnergy(int amount) const;
    // Seconds to the next energy point; -1 while recovery is stopped.
    float GetEnergyRecoverTime() const;

    static SpriteName GetPropSprite(PropType type);
    static AudioName GetPropHitSound(PropType type);
    // The prop's frame sequence (an AssetLists id); -1 when it has none or there is no resource manager.
    static int GetPropFrames(PropType type);

    // The steps of the update, given the wall-clock seconds since the last one.
    void RecoverEnergy(float elapsed);
    void ConsumeInfinityEnergy(float elapsed);

    // Starts ticking; the first update runs once UpdateInterval has passed.
    void Start() override;

protected:
    void OnTick() override;

private:
    PropMgr() = default;

    void RecordSpend(PropType type, int amount);
    void RecordGain(PropType type, int amount);
    void CheckAttribution(PropType type, int amount, int newAmount, std::string_view reason);
    static void RefreshPlayerLayer();
    static bool InFirstDay();
    static void ShowPropChange(PropType type, int amount);

    double lastRunTime = 0;
    static inline EnergySpecialPriceHook energySpecialPriceHook;
    static inline ShowPropChangeHook showPropChangeHook;
};

} // namespace Game
