/*
 * Keeps a list of actions, each tied to a time of day, and runs those whose time was passed since
 * the last saved check. OnTick paces the checks by engine time, while Check decides what is due by
 * the game clock and the saved TimeResetCheckTime. Actions run in the order they were added and
 * can receive the seconds since the previous check, which decide whether a threshold flag
 * survives. The new check time is saved only after the whole list has been walked.
 */
#include "board/timed/DailyResetMgr.h"

#include "board/PlayTimeMgr.h"
#include "board/rewards/Privileges.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"

#include <utility>

namespace Game {

namespace {

using Key = PlayerDataKey;

void Zero(Key key) {
    SaveMgr::SetInt(key, 0);
}

// A threshold flag survives the reset only when yesterday's count passed the threshold and no more than a day
// has gone by since the previous check.
void ClearUnlessPassed(Key flag, bool passedYesterday, double elapsed) {
    // With 45 diamonds spent against the threshold of 40, an elapsed time of 50000 s leaves the
    // flag as it is, while 90000 s clears it. A flag is never raised here, only kept or cleared.
    if (elapsed >= DailyResetMgr::SecondsPerDay || !passedYesterday) SaveMgr::SetInt(flag, 0);
}

} // namespace

void DailyResetMgr::Start() {
    TickedSingleton::Start();
    // A new app starts its engine time at 0 again.
    if (GameClock::EngineTime() < lastCheck) lastCheck = 0;
    // The entries outlive a second Start, so registering them again would run each built-in reset
    // twice.
    if (!registered) RegisterEntries();
}

void DailyResetMgr::AddEntry(std::function<void()> action, int hour, int minute, int second) {
    if (!action) return;
    // The wrapper drops the elapsed seconds, so Check can call both kinds of entry the same way.
    entries.push_back({hour, minute, second, [fn = std::move(action)](double) { fn(); }});
}

void DailyResetMgr::AddEntryWithElapsed(std::function<void(double)> action, int hour, int minute, int second) {
    if (!action) return;
    entries.push_back({hour, minute, second, std::move(action)});
}

void DailyResetMgr::RegisterEntries() {
    registered = true;
    AddEntry([] { Zero(Key::NewbieGiftPopTimesToday); }, 0, 0, 0);
    AddEntry([] { Zero(Key::AppOpenTimesToday); }, 0, 0, 0);
    AddEntry([] { Zero(Key::DailyGiftPopTimesToday); }, 0, 0, 0);
    AddEntry([] { Zero(Key::RemoveAdsPopTimesToday); }, 0, 0, 0);
    AddEntry([] { SaveMgr::SetFloat(Key::EnterMergeTimePerDay, -1.f); }, 0, 0, 0);
    AddEntry([] { Zero(Key::ParachuteTimes); }, 0, 0, 0);
    AddEntry(
        [] {
            PlayerDataMgr::ClearEnergyGift();
            ZEventSystem::Dispatch(ZEventType::OnRefreshEnergyGift);
        },
        0, 0, 0);
    AddEntry(
        [] {
            // Asks about today's midnight, not the current moment, so a check that first runs at
            // 10:00 still judges the privilege as of the reset.
            if (DailyEnergyPrivilege::Instance().CoversTime(GameClock::TodayAt(0, 0, 0)))
                DailyEnergyPrivilege::GrantDailyItem();
        },
        0, 0, 0);
    AddEntry([] { Zero(Key::EndlessTreasurePopTimesToday); }, 0, 0, 0);
    AddEntry(
        [] {
            PlayTimeMgr::Instance().ResetDailyGameTime();
            AttributionLogger::Instance().ResetDailyCounter();
        },
        0, 0, 0);
    AddEntryWithElapsed([](double) { PlayerDataMgr::ClearEventsToday(); }, 0, 0, 0);
    AddEntry([] { Zero(Key::VideoBreakBubbleTimes); }, 0, 0, 0);
    AddEntryWithElapsed(
        [](double elapsed) {
            // Both flags are judged before the counts are zeroed; the other way round they would
            // read 0 and always be cleared. Exactly 40 diamonds passes, whereas the number of
            // times must exceed 4, so 5 is the first to pass.
            ClearUnlessPassed(Key::CostDiamondDailyMoreThanThreshould,
                              SaveMgr::GetInt(Key::DailyCostDiamond) >= CostDiamondThreshold, elapsed);
            ClearUnlessPassed(Key::CostDiamondTimesDailyMoreThanThreshold,
                              SaveMgr::GetInt(Key::DailyCostDiamondTimes) > CostDiamondTimesThreshold, elapsed);
            Zero(Key::DailyCostDiamond);
            Zero(Key::DailyCostDiamondTimes);
        },
        0, 0, 0);
    AddEntryWithElapsed(
        [](double elapsed) {
            ClearUnlessPassed(Key::DailyWatchVideoMoreThanThreashold,
                              SaveMgr::GetInt(Key::DailyWatchVideo) > WatchVideoThreshold, elapsed);
            Zero(Key::DailyWatchVideo);
        },
        0, 0, 0);
    AddEntryWithElapsed(
        [](double elapsed) {
            ClearUnlessPassed(Key::DailyOpenShopMoreThanThreshold,
                              SaveMgr::GetInt(Key::DailyOpenShop) > OpenShopThreshold, elapsed);
            Zero(Key::DailyOpenShop);
        },
        0, 0, 0);
    AddEntryWithElapsed(
        [](double) {
            GameUtil::ResetDiamondGiftDaily();
            // The week of the diamond gift follows the device's own UTC date, not the anchored clock.
            if (GameClock::DeviceUtcNow().DayOfWeek() == Weekday::Monday) GameUtil::ResetDiamondGiftWeekly();
        },
        8, 0, 0);
    AddEntryWithElapsed([](double) { GameUtil::ResetLimitedBoosterGift(); }, 8, 0, 0);
}

void DailyResetMgr::OnTick() {
    const double now = GameClock::EngineTime();
    // The engine time went back (a new app): count the second from here.
    if (now < lastCheck) lastCheck = now;
    if (now - lastCheck <= CheckInterval) return;
    Check();
    lastCheck = now;
}

void DailyResetMgr::Check() {
    // A check without the entries would store the time and so lose the resets it passed.
    if (!registered) RegisterEntries();
    const DateTime last = SaveMgr::GetDateTime(Key::TimeResetCheckTime);
    const DateTime now = GameClock::Now();
    const double elapsed = now.SecondsSince(last);
    // Walked by index because an action that adds entries can reallocate the vector; the size is
    // read again each round, so an added entry is reached in this same pass.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!GameUtil::PassedDailyTime(last, now, entries[i].hour, entries[i].minute, entries[i].second)) continue;
        // Copied: an action may add entries.
        const ResetEntry entry = entries[i];
        // An action that throws does not stop the ones after it, and the check time is still saved
        // below.
        Engine::SafeCall("DailyResetMgr.entry", entry.action, elapsed);
    }
    SaveMgr::SetDateTime(Key::TimeResetCheckTime, now);
}

} // namespace Game
