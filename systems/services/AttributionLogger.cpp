/*
 * Turns orders, levels, payments and play time into named attribution events and hands their
 * tokens to the send hook. Every event ends in Send; LogSingle and LogDaily put a check of
 * PlayerDataMgr's records before it and a new mark after it. OnTick finds play-time milestones by
 * comparing the counters with the values of the previous check, so Start has to set those values
 * before ticking is of use.
 */
#include "systems/services/AttributionLogger.h"
#include "core/GameClock.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/services/AttributionTable.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace Game {

namespace {

// Order counts are matched exactly, so a count that jumps from 14 to 16 sends nothing for 15.
constexpr std::array FirstDayOrderCounts{15, 20, 25, 30, 35};
constexpr std::array DailyOrderCounts{5, 10, 15, 20, 25, 30, 35};
// In minutes, while the counters are in seconds: OnTick turns 10 into a threshold of 600.
constexpr std::array PlayTimeMinutes{10, 20, 30, 40, 50, 60};

// The payment events by product id (PurchaseProductId's values).
std::string_view PaymentEvent(int commodity) {
    // An id without a case, such as 8, yields an empty name, which LogPayment takes as nothing to
    // send.
    switch (commodity) {
    case 1:
        return "2_diamond_iap_pay_1.99";
    case 2:
        return "2_diamond_iap_pay_7.99";
    case 3:
        return "2_diamond_iap_pay_14.99";
    case 4:
        return "2_diamond_iap_pay_29.99";
    case 5:
        return "2_diamond_iap_pay_54.99";
    case 6:
        return "2_diamond_iap_pay_99.99";
    case 7:
        return "2_beginner_iap_pay_1.99";
    case 22:
        return "2_gem_iap_pay_4.99";
    case 23:
        return "2_booster_normal_iap_pay_17.99";
    case 24:
        return "2_booster_iap_pay_9.99";
    default:
        return {};
    }
}

template <class List> bool Contains(const List& list, int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

} // namespace

void AttributionLogger::Start() {
    TickedSingleton::Start();
    AttributionTable::Load();
    // The current counters become the baseline. With 1500 seconds already played, the marks at 600
    // and 1200 lie behind it and the next one to be sent is 30 minutes, at 1800.
    lastTotal = TotalPlayTime();
    lastDaily = DailyPlayTime();
    // With no last check, the first tick runs its check at once instead of waiting for
    // CheckInterval.
    lastCheck.reset();
}

void AttributionLogger::SetPlayTimeHooks(PlayTimeHook total, PlayTimeHook daily) {
    totalPlayTime = std::move(total);
    dailyPlayTime = std::move(daily);
}

// The saved counter steps in both when no hook is set and when SafeCall reports that the hook
// failed.
float AttributionLogger::TotalPlayTime() const {
    float value = 0;
    if (!totalPlayTime || !Engine::SafeCall("AttributionLogger total play time", [&] { value = totalPlayTime(); }))
        value = SaveMgr::GetFloat(PlayerDataKey::GameTime);
    return value;
}

float AttributionLogger::DailyPlayTime() const {
    float value = 0;
    if (!dailyPlayTime || !Engine::SafeCall("AttributionLogger daily play time", [&] { value = dailyPlayTime(); }))
        value = SaveMgr::GetFloat(PlayerDataKey::DailyGameTime);
    return value;
}

// The result says whether the name has a token, not whether the event was delivered: it is also
// true when no hook is set, and LogSingle and LogDaily then mark the name as sent.
bool AttributionLogger::Send(std::string_view name) {
    const std::string token = AttributionTable::GetToken(name);
    if (token.empty()) return false;
    if (send) {
        Engine::SafeCall("AttributionLogger send", [&] { send(token); });
    } else {
        Log::Debug("AttributionLogger: {0} ({1}), no native bridge to send it to", name, token);
    }
    return true;
}

void AttributionLogger::LogRepeat(std::string_view name) {
    Send(name);
}

void AttributionLogger::LogSingle(std::string_view name) {
    if (name.empty() || PlayerDataMgr::HasSentEventOnce(name)) return;
    // Marked only after Send succeeds, so a name without a token stays open for a later attempt.
    if (Send(name)) PlayerDataMgr::MarkEventOnce(name);
}

void AttributionLogger::LogDaily(std::string_view name) {
    if (name.empty() || PlayerDataMgr::HasSentEventToday(name)) return;
    if (Send(name)) PlayerDataMgr::MarkEventToday(name);
}

void AttributionLogger::LogPayment(int commodity) {
    const std::string_view name = PaymentEvent(commodity);
    if (!name.empty()) LogRepeat(name);
}

void AttributionLogger::OnLevelReached(int level) {
    if (level < 1 || level > MaxLevelEvent) return;
    LogSingle(fmt::format("1_reach_level{0}_act", level));
}

// Callers must raise both order counters first, as the counts are read here and not changed. On
// the first day, order 15 sends the repeated event, mergeorder15 and 24h_reach_15; order 16 sends
// only the repeated one.
void AttributionLogger::OnOrderCompleted() {
    LogRepeat("2_complete_merge_act");
    const int count = SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount);
    if (count >= 1 && count <= MaxOrderEvent) LogSingle(fmt::format("1_complete_mergeorder{0}_act", count));
    if (PlayerDataMgr::WithinDaysOfFirstOpen(1)) {
        if (Contains(FirstDayOrderCounts, count)) LogSingle(fmt::format("1_24h_reach_{0}order_act", count));
    } else {
        const int daily = SaveMgr::GetInt(PlayerDataKey::CompleteOrderCountDaily);
        if (Contains(DailyOrderCounts, daily)) LogDaily(fmt::format("1_reach_order{0}_act", daily));
    }
}

void AttributionLogger::ResetDailyPlayTime() {
    // Must go with a reset of the daily counter itself. If that still stood at 1500 seconds, the
    // next check would see 0 < 600 <= 1500 and take the 10 and 20 minute marks as newly crossed.
    lastDaily = 0;
}

void AttributionLogger::OnInterstitial(std::string_view) {}

void AttributionLogger::OnGiftHook(int) {}

void AttributionLogger::OnTick() {
    const double now = GameClock::EngineTime();
    // A new app restarts the engine clock: the old check time means nothing then.
    if (lastCheck && now < *lastCheck) lastCheck.reset();
    if (lastCheck && now - *lastCheck < CheckInterval) return;

    const float total = TotalPlayTime();
    for (int minutes : PlayTimeMinutes) {
        const float threshold = static_cast<float>(minutes * 60);
        // Fires on the check in which the counter crosses the mark: from 599.5 to 600.2 it sends
        // the 10 minute event, and at the next check 600.2 < 600 fails. A larger jump can cross
        // several marks in one check.
        if (lastTotal < threshold && threshold <= total) LogSingle(fmt::format("1_24h_reach{0}min_act", minutes));
    }
    lastTotal = total;

    const float daily = DailyPlayTime();
    for (int minutes : PlayTimeMinutes) {
        const float threshold = static_cast<float>(minutes * 60);
        if (lastDaily < threshold && threshold <= daily) LogDaily(fmt::format("1_gaming_reach{0}min_act", minutes));
    }
    // Updated only after the loop, since each threshold is compared with the value of the previous
    // check.
    lastDaily = daily;

    lastCheck = now;
}

} // namespace Game
