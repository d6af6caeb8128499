/*
 * Keeps the player's balances in the save store and applies every rule that goes with changing
 * them. A change enters through AddProp, which validates it, books the gain or spend in the
 * lifetime and daily counters, stores the balance and then tells analytics, attribution and the
 * event system. The key tables decide what a type supports: a None key makes the matching step
 * refuse or skip. Time-driven changes start in OnTick, which measures elapsed wall-clock time and
 * hands it to energy recovery, whose points go back through AddProp, and to the countdown of
 * infinite energy.
 */
#include "systems/props/PropMgr.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Game {

namespace {

using Key = PlayerDataKey;

// The type as its name, or its number when the enumeration does not define it.
std::string TypeText(PropType type) {
    // An empty name marks a value missing from the name table; the number keeps the log line
    // useful in that case.
    const std::string_view name = EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// Clamps instead of wrapping: 2147483647 + 5, summed in 64 bits, comes back as 2147483647 rather
// than as a negative balance.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A float total as a whole number; out of range or not a number saturates (0 for not a number).
std::int64_t Whole(float value) {
    // NaN fails every comparison, so value > 0 is false for it and the result is 0.
    if (!std::isfinite(value)) return value > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    const double t = std::trunc(static_cast<double>(value));
    // The limit sits just below the int64 maximum of about 9.223e18. Converting a double outside
    // the integer's range is undefined behaviour, so such values must be caught before the cast.
    if (t >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (t <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

// The stored value is widened before the addition, so the sum itself cannot overflow; only the
// result is clamped back to 32 bits.
void AddInt(Key key, std::int64_t amount) {
    SaveMgr::SetInt(key, Saturate(static_cast<std::int64_t>(SaveMgr::GetInt(key)) + amount));
}

// Returns the new total so that RecordSpend and RecordGain can report it without reading the store
// again.
float AddFloat(Key key, float amount) {
    const float value = SaveMgr::GetFloat(key) + amount;
    SaveMgr::SetFloat(key, value);
    return value;
}

// Seconds of infinite energy; a value that is not a number counts as none.
float InfinitySeconds() {
    const float value = SaveMgr::GetFloat(Key::InfinityEnergy);
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

// --- key tables ---

PlayerDataKey PropMgr::CurrentKey(PropType type) {
    // The gate for AddProp and SetProp: a type that maps to None here is refused by both.
    // InfinityEnergy differs from the other entries in that its key holds a float, so it must not
    // go through GetInt or SetInt.
    switch (type) {
    case PropType::Exp:
        return Key::CurExp;
    case PropType::Energy:
        return Key::CurEnergy;
    case PropType::Money:
        return Key::CurMoney;
    case PropType::Diamond:
        return Key::CurDiamond;
    case PropType::InfinityEnergy:
        return Key::InfinityEnergy;
    case PropType::BuildingMaterial1:
        return Key::BuildingMaterial1;
    case PropType::BuildingMaterial2:
        return Key::BuildingMaterial2;
    case PropType::BuildingMaterial3:
        return Key::BuildingMaterial3;
    case PropType::BuildingMaterial4:
        return Key::BuildingMaterial4;
    default:
        return Key::None;
    }
}

// Covers the same types as CurrentKey. AddProp relies on this for InfinityEnergy, where it uses
// the key without checking for None.
PlayerDataKey PropMgr::TotalKey(PropType type) {
    switch (type) {
    case PropType::Exp:
        return Key::TotalExp;
    case PropType::Energy:
        return Key::TotalEnergy;
    case PropType::Money:
        return Key::TotalMoney;
    case PropType::Diamond:
        return Key::TotalDiamond;
    case PropType::InfinityEnergy:
        return Key::TotalInfinityEnergy;
    case PropType::BuildingMaterial1:
        return Key::TotalBuildingMaterial1;
    case PropType::BuildingMaterial2:
        return Key::TotalBuildingMaterial2;
    case PropType::BuildingMaterial3:
        return Key::TotalBuildingMaterial3;
    case PropType::BuildingMaterial4:
        return Key::TotalBuildingMaterial4;
    default:
        return Key::None;
    }
}

// Exp and InfinityEnergy have no entry, so RecordSpend keeps no spent total for them.
PlayerDataKey PropMgr::CostKey(PropType type) {
    switch (type) {
    case PropType::Energy:
        return Key::CostEnergy;
    case PropType::Money:
        return Key::CostMoney;
    case PropType::Diamond:
        return Key::CostDiamond;
    case PropType::BuildingMaterial1:
        return Key::CostBuildingMaterial1;
    case PropType::BuildingMaterial2:
        return Key::CostBuildingMaterial2;
    case PropType::BuildingMaterial3:
        return Key::CostBuildingMaterial3;
    case PropType::BuildingMaterial4:
        return Key::CostBuildingMaterial4;
    default:
        return Key::None;
    }
}

// InfinityEnergy has no entry; its grants leave AddProp before RecordGain is reached and count
// only in the total.
PlayerDataKey PropMgr::GainKey(PropType type) {
    switch (type) {
    case PropType::Exp:
        return Key::GetExp;
    case PropType::Energy:
        return Key::GetEnergy;
    case PropType::Money:
        return Key::GetMoney;
    case PropType::Diamond:
        return Key::GetDiamond;
    case PropType::BuildingMaterial1:
        return Key::GetBuildingMaterial1;
    case PropType::BuildingMaterial2:
        return Key::GetBuildingMaterial2;
    case PropType::BuildingMaterial3:
        return Key::GetBuildingMaterial3;
    case PropType::BuildingMaterial4:
        return Key::GetBuildingMaterial4;
    default:
        return Key::None;
    }
}

// Only building materials carry an unlock flag. None means "nothing to unlock" here, which
// IsPropUnlocked reads as unlocked.
PlayerDataKey PropMgr::UnlockKey(PropType type) {
    switch (type) {
    case PropType::BuildingMaterial1:
        return Key::UnlockBuildingMaterial1;
    case PropType::BuildingMaterial2:
        return Key::UnlockBuildingMaterial2;
    case PropType::BuildingMaterial3:
        return Key::UnlockBuildingMaterial3;
    case PropType::BuildingMaterial4:
        return Key::UnlockBuildingMaterial4;
    default:
        return Key::None;
    }
}

// --- reading ---

int PropMgr::GetProp(PropType type) const {
    // Handled before the key lookup because the value is a float: 90.7 stored seconds are returned
    // as 90.
    if (type == PropType::InfinityEnergy) return Saturate(Whole(InfinitySeconds()));
    const Key key = CurrentKey(type);
    return key == Key::None ? 0 : SaveMgr::GetInt(key);
}

float PropMgr::GetPropTotal(PropType type) const {
    const Key key = TotalKey(type);
    return key == Key::None ? 0.0f : SaveMgr::GetFloat(key);
}

int PropMgr::GetPropCost(PropType type) const {
    const Key key = CostKey(type);
    return key == Key::None ? 0 : Saturate(Whole(SaveMgr::GetFloat(key)));
}

bool PropMgr::IsPropUnlocked(PropType type) const {
    const Key key = UnlockKey(type);
    return key == Key::None || SaveMgr::GetBool(key);
}

void PropMgr::UnlockProp(PropType type) {
    const Key key = UnlockKey(type);
    if (key != Key::None) SaveMgr::SetBool(key, true);
}

bool PropMgr::IsInfinityEnergy() const {
    return InfinitySeconds() > 0;
}

float PropMgr::GetInfinityEnergyTime() const {
    return std::max(0.0f, InfinitySeconds());
}

// Infinite energy satisfies any amount, in step with AddProp, which lets an energy charge through
// without touching the balance while it lasts.
bool PropMgr::HasEnergy(int amount) const {
    return GetProp(PropType::Energy) >= amount || IsInfinityEnergy();
}

float PropMgr::GetEnergyRecoverTime() const {
    return SaveMgr::GetFloat(Key::EnergyRecoverTime);
}

// --- display ---

SpriteName PropMgr::GetPropSprite(PropType type) {
    switch (type) {
    case PropType::Exp:
        return SpriteName::SPRITE_COMMON_EXP;
    case PropType::Energy:
        return SpriteName::SPRITE_COMMON_ENERGY;
    case PropType::Money:
        return SpriteName::SPRITE_COMMON_MONEY;
    case PropType::Diamond:
        return SpriteName::SPRITE_COMMON_DIAMOND;
    case PropType::InfinityEnergy:
        return SpriteName::SPRITE_COMMON_ENERGY_INFINITY;
    case PropType::BuildingMaterial1:
        return SpriteName::SPRITE_COMMON_BUILDING_MATERIAL_1;
    case PropType::BuildingMaterial2:
        return SpriteName::SPRITE_COMMON_BUILDING_MATERIAL_2;
    case PropType::BuildingMaterial3:
        return SpriteName::SPRITE_COMMON_BUILDING_MATERIAL_3;
    case PropType::BuildingMaterial4:
        return SpriteName::SPRITE_COMMON_BUILDING_MATERIAL_4;
    default:
        return SpriteName::SPRITE_COMMON_NULL;
    }
}

AudioName PropMgr::GetPropHitSound(PropType type) {
    switch (type) {
    case PropType::Exp:
        return AudioName::SFX_UNI_EXP_HIT;
    case PropType::Energy:
        return AudioName::SFX_UNI_ENERGY_HIT;
    case PropType::Money:
        return AudioName::SFX_UNI_COIN_HIT;
    case PropType::Diamond:
        return AudioName::SFX_UNI_GEM_HIT;
    default:
        return AudioName::None;
    }
}

// Picks the sequence by a name that differs from the type's own for Money, which uses "coin".
// Types without a sequence return before the resource manager is asked.
int PropMgr::GetPropFrames(PropType type) {
    std::string_view name;
    switch (type) {
    case PropType::Exp:
        name = "exp";
        break;
    case PropType::Energy:
        name = "energy";
        break;
    case PropType::Money:
        name = "coin";
        break;
    case PropType::Diamond:
        name = "diamond";
        break;
    default:
        return -1;
    }
    const ResMgr* res = ResMgr::Instance();
    return res == nullptr ? -1 : res->GetFrames(name);
}

// --- changing ---

bool PropMgr::AddProp(PropType type, int amount, PropChangeReason reason, bool notify, bool playSound) {
    // Converts the reason and forwards; all the rules are in the text overload below.
    return AddProp(type, amount, EnumName(reason), notify, playSound);
}

// The order matters: everything that can refuse or shortcut the change comes before the first
// write, so a false result leaves totals, counters and balance untouched. After that come the
// books, the stored balance, the reports and events, and the sound last.
bool PropMgr::AddProp(PropType type, int amount, std::string_view reason, bool notify, bool playSound) {
    // Tested before the type, so a zero change succeeds even for a type without a current amount.
    if (amount == 0) return true;
    const Key current = CurrentKey(type);
    if (current == Key::None) {
        Log::Error("增加资源数量失败，type:{0}", TypeText(type));
        return false;
    }
    // Must come before the balance test, so that a charge succeeds at 0 energy. Nothing is booked
    // either: no spent total, no first-day counter, no event.
    if (type == PropType::Energy && amount < 0 && IsInfinityEnergy()) return true;
    // Time is only added here; it is used up in ConsumeInfinityEnergy. A negative amount reports
    // success and changes nothing, and neither direction fires an event.
    if (type == PropType::InfinityEnergy) {
        if (amount > 0) {
            AddFloat(TotalKey(type), static_cast<float>(amount));
            // Built on InfinitySeconds rather than AddFloat, so that an unreadable stored value is
            // replaced by the granted seconds instead of spoiling the sum.
            SaveMgr::SetFloat(current, InfinitySeconds() + static_cast<float>(amount));
        }
        return true;
    }

    const int old = SaveMgr::GetInt(current);
    // Summed in 64 bits so that a large grant cannot overflow before it is clamped below.
    const std::int64_t wanted = static_cast<std::int64_t>(old) + amount;
    // A balance of 30 charged with 40 gives -10 and is refused; charged with exactly 30 it gives 0
    // and passes.
    if (amount < 0 && wanted < 0) return false;
    if (amount > 0) {
        const Key total = TotalKey(type);
        if (total != Key::None) AddFloat(total, static_cast<float>(amount));
        RecordGain(type, amount);
        const Key unlock = UnlockKey(type);
        // The first grant onto an empty balance unlocks a building material. The flag is read
        // first, so an unlocked material is not written again, and spending back to 0 does not
        // lock it.
        if (old <= 0 && unlock != Key::None && !SaveMgr::GetBool(unlock)) SaveMgr::SetBool(unlock, true);
    } else {
        // old >= -amount here, so the spend fits an int.
        RecordSpend(type, -amount);
    }

    const int updated = Saturate(wanted);
    // Stored before the events go out, so that a listener reading the balance gets the same figure
    // as the event carries.
    SaveMgr::SetInt(current, updated);
    if (type == PropType::Diamond) AnalyticsMgr::UserSet("current_diamonds", updated);
    CheckAttribution(type, amount, updated, reason);

    // OnAddProp is optional and carries the new amount only. OnPropChange follows for every change
    // that gets this far and carries the old amount too.
    if (notify) ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(type, updated));
    ZEventSystem::Dispatch(ZEventType::OnPropChange, Args(type, old, updated));

    // Grants make no sound here; RecoverEnergy, for one, plays its own.
    if (playSound && amount < 0) {
        if (type == PropType::Money)
            SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_COIN_SPEND, SoundReplayGuard, 1.0f);
        if (type == PropType::Diamond)
            SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_GEM_SPEND, SoundReplayGuard, 1.0f);
    }
    return true;
}

// Does not check the sign or the range, so a negative amount is stored as it is. RecoverEnergy
// allows for that.
void PropMgr::SetProp(PropType type, int amount) {
    const Key key = CurrentKey(type);
    if (key == Key::None) {
        Log::Error("设置资源数量失败，type:{0}", TypeText(type));
        return;
    }
    if (type == PropType::InfinityEnergy) {
        SaveMgr::SetFloat(key, static_cast<float>(amount));
    } else {
        SaveMgr::SetInt(key, amount);
    }
}

// Takes the spend as a positive amount, already checked against the balance by AddProp. Diamonds
// feed the most counters: the daily task, the first-day figures, two daily streaks and the spent
// total.
void PropMgr::RecordSpend(PropType type, int amount) {
    if (type == PropType::Diamond) {
        DailyTaskMgr::Instance().AddProgress(DailyTaskType::UseDiamond, amount);
        // Negated again because the display hook expects a signed change.
        ShowPropChange(type, -amount);
    } else if (type == PropType::Money) {
        ShowPropChange(type, -amount);
    }

    // Diamond spends count here both by number and by amount, energy only by amount. The layer is
    // refreshed after the counters are written, so that it is worked out after the change.
    if (InFirstDay()) {
        if (type == PropType::Diamond) {
            AddInt(Key::CostDiamondTimesFirst24, 1);
            AddInt(Key::CostDiamondFirst24, amount);
            RefreshPlayerLayer();
        } else if (type == PropType::Energy) {
            AddInt(Key::CostEnergyFirst24, amount);
            RefreshPlayerLayer();
        }
    }

    if (type == PropType::Diamond) {
        // A day's streak counter rises on the spend that first reaches the day's threshold.
        const auto crossed = [](Key dayKey, std::int64_t add, int threshold, Key streakKey, Key maxKey) {
            // With a threshold of 40, a day at 35 plus a spend of 10 goes to 45: 35 is at most 39
            // and 45 at least 40, so the streak rises by 1. The next spend starts from 45 and
            // fails the first test, so a day is counted once however much follows.
            const std::int64_t before = SaveMgr::GetInt(dayKey);
            const std::int64_t after = before + add;
            SaveMgr::SetInt(dayKey, Saturate(after));
            if (before <= threshold - 1 && after >= threshold) {
                AddInt(streakKey, 1);
                const int streak = SaveMgr::GetInt(streakKey);
                // The maximum only moves up, so it keeps the best streak even if the streak
                // counter itself is lowered.
                if (streak > SaveMgr::GetInt(maxKey)) SaveMgr::SetInt(maxKey, streak);
            }
        };
        // Adds 1 per spend whatever its size, so the fifth spend of the day is the one that
        // crosses.
        crossed(Key::DailyCostDiamondTimes, 1, DailyCostDiamondTimesThreshold,
                Key::CostDiamondTimesDailyMoreThanThreshold, Key::CostDiamondTimesDailyMoreThanThresholdMax);
        // Adds the diamonds themselves; one large spend can cross this threshold alone.
        crossed(Key::DailyCostDiamond, amount, DailyCostDiamondThreshold, Key::CostDiamondDailyMoreThanThreshould,
                Key::CostDiamondDailyMoreThanThreshouldMax);
        RefreshPlayerLayer();
    }

    const Key cost = CostKey(type);
    if (cost != Key::None) {
        const float total = AddFloat(cost, static_cast<float>(amount));
        // Sends the running total, not this spend, since the figure is set as a user property.
        if (type == PropType::Diamond) AnalyticsMgr::UserSet("consume_diamonds", Whole(total));
    }
}

// Keeps the gained total, which is separate from the TotalKey figure that AddProp has already
// raised.
void PropMgr::RecordGain(PropType type, int amount) {
    const Key gain = GainKey(type);
    if (gain == Key::None) return;
    const float total = AddFloat(gain, static_cast<float>(amount));
    if (type == PropType::Diamond) AnalyticsMgr::UserSet("get_diamonds", Whole(total));
}

// Runs after the balance is stored. The first-day event needs energy at exactly 0 after the
// change; the diamond events look only at the reason of a spend.
void PropMgr::CheckAttribution(PropType type, int amount, int newAmount, std::string_view reason) {
    if (type == PropType::Energy && newAmount == 0 && InFirstDay()) {
        // Stays false when no hook is set, which selects the second event name below.
        bool specialOpen = false;
        if (energySpecialPriceHook)
            Engine::SafeCall("PropMgr.energySpecialPrice", [&] { specialOpen = energySpecialPriceHook(); });
        AttributionLogger::Instance().LogRepeat(specialOpen ? "1_24h_free_energy_0_act"
                                                            : "2_24h_diamond_buy_energy_act");
    }
    if (type == PropType::Diamond && amount < 0) {
        // Compared as text because the string overload of AddProp accepts reasons that never were
        // enum values.
        if (reason == "BuyEnergy") AttributionLogger::Instance().LogDaily("2_diamond_buy_energy_act");
        if (reason == "ShopEntity") AttributionLogger::Instance().LogDaily("2_diamond_buy_item_act");
    }
}

void PropMgr::RefreshPlayerLayer() {
    OnlineParamMgr::UpdateLayer(false);
}

bool PropMgr::InFirstDay() {
    return PlayerDataMgr::WithinDaysOfFirstOpen(1);
}

void PropMgr::ShowPropChange(PropType type, int amount) {
    if (showPropChangeHook) Engine::SafeCall("PropMgr.ShowPropChange", showPropChangeHook, type, amount);
}

// --- update ---

void PropMgr::Start() {
    // Read before the base call to tell a first start from a repeated one. A repeated Start leaves
    // lastRunTime alone and so does not put off the next update.
    const bool wasStarted = IsStarted();
    TickedSingleton::Start();
    if (!wasStarted && Engine::HasContext()) lastRunTime = Engine::Ctx().clock->GameTime();
}

void PropMgr::OnTick() {
    if (!Engine::HasContext()) return;
    // Two clocks are in use: engine time only decides whether to run, while the wall clock below
    // measures how much time to credit.
    const double engineNow = Engine::Ctx().clock->GameTime();
    // An engine time below the last run is a new clock (a restarted app): run at once.
    if (engineNow >= lastRunTime && engineNow - lastRunTime <= UpdateInterval) return;

    // The last update is a saved wall-clock time, so time spent with the app closed counts as
    // well. After ten minutes away elapsed is 600, worth five energy points at 120 seconds each.
    const DateTime now = GameClock::Now();
    DateTime last = SaveMgr::GetDateTime(Key::PropMgrLastUpdate);
    // Never stored, or not readable: nothing has elapsed yet.
    if (last == DateTime::MinValue()) last = now;
    const auto elapsed = static_cast<float>(now.SecondsSince(last));

    RecoverEnergy(elapsed);
    ConsumeInfinityEnergy(elapsed);

    // Written after both steps and also when the clock was set back. Elapsed is then negative,
    // which recovers and consumes nothing, and counting goes on from the new time.
    SaveMgr::SetDateTime(Key::PropMgrLastUpdate, now);
    lastRunTime = engineNow;
}

// Runs the countdown through the elapsed time, one point per expiry. With energy 97, timer 30 and
// elapsed 300, steps of 30, 120 and 120 yield three points; 97 + 3 reaches 100, so the loop ends
// and the remaining 30 seconds are dropped.
void PropMgr::RecoverEnergy(float elapsed) {
    const int energy = SaveMgr::GetInt(Key::CurEnergy);
    float timer = SaveMgr::GetFloat(Key::EnergyRecoverTime);
    if (!std::isfinite(timer)) timer = -1; // unreadable: as if stopped, so that it starts again below
    // Starts the timer when energy is below the cap and stops it with -1 when a grant or recovery
    // has reached the cap. A running timer below the cap is left alone, so partial progress
    // towards the next point survives.
    if (energy < MaxRecoverEnergy && timer <= 0) {
        timer = EnergyRecoverInterval;
        SaveMgr::SetFloat(Key::EnergyRecoverTime, timer);
    } else if (energy >= MaxRecoverEnergy && timer > 0) {
        timer = -1;
        SaveMgr::SetFloat(Key::EnergyRecoverTime, timer);
    }

    // A negative amount (only written directly) counts as 0, so that the loop stays bounded.
    const int counted = std::max(energy, 0);
    int points = 0;
    while (timer > 0 && elapsed > 0) {
        // The smaller of the two, so a step never passes the expiry; when the timer is the
        // smaller, it lands on exactly 0.
        const float step = std::min(elapsed, timer);
        timer -= step;
        elapsed -= step;
        if (timer <= 0) {
            ++points;
            timer = EnergyRecoverInterval;
            // Leaves a full interval in the timer. The next update finds energy at the cap and
            // stops it.
            if (points + counted >= MaxRecoverEnergy) break;
        }
    }

    if (points > 0) {
        // Played once per update, however many points were recovered.
        SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_ENERGY_1, SoundReplayGuard, 1.0f);
        // Granted as one sum through AddProp, so that totals and events follow as for any grant.
        AddProp(PropType::Energy, points, PropChangeReason::None, true, false);
    }
    SaveMgr::SetFloat(Key::EnergyRecoverTime, timer);
}

void PropMgr::ConsumeInfinityEnergy(float elapsed) {
    // Written as a negated test so that NaN is turned away along with zero and negative time.
    if (!(elapsed > 0)) return;
    const float seconds = InfinitySeconds();
    // Ten seconds left and fifteen elapsed give 0, not -5.
    const float left = std::max(0.0f, seconds - elapsed);
    // Skips the write when nothing changed, which is the usual case once the time has run out.
    if (left != seconds) SaveMgr::SetFloat(Key::InfinityEnergy, left);
}

} // namespace Game
