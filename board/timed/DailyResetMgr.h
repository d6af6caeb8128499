#pragma once
// The game's once-a-day resets: the counters of the current day go back to zero at local midnight, some gift
// flags clear at 08:00, and the daily threshold flags keep their value only when yesterday passed the
// threshold and no more than a day has gone by.
//
// About once a second (engine game time) it compares the game clock's now with the time of its previous check,
// kept in the player data (TimeResetCheckTime), so resets that fell while the game was closed run on the next
// check, each once however many days passed. A first check, with no stored time, runs every entry once. When
// the clock went back, the check runs nothing and keeps the earlier time.
//
//   DailyResetMgr::Instance().Start();   // at start-up; registers the built-in entries
//   DailyResetMgr::Instance().AddEntry([] { ... }, 0, 0, 0);
#include "core/DateTime.h"
#include "core/Singleton.h"

#include <functional>
#include <vector>

namespace Game {

class DailyResetMgr : public TickedSingleton<DailyResetMgr> {
    friend class Singleton<DailyResetMgr>;

public:
    static constexpr double CheckInterval = 1.0;
    static constexpr double SecondsPerDay = 86400.0;
    // The daily thresholds of the kept flags.
    static constexpr int CostDiamondThreshold = 40;
    static constexpr int CostDiamondTimesThreshold = 4;
    static constexpr int WatchVideoThreshold = 9;
    static constexpr int OpenShopThreshold = 3;

    struct ResetEntry {
        int hour = 0;
        int minute = 0;
        int second = 0;
        // Receives the seconds since the previous check; plain entries ignore them.
        std::function<void(double elapsed)> action;
    };

    // Registers with the frame ticker, then (once) the built-in entries.
    void Start() override;

    void AddEntry(std::function<void()> action, int hour, int minute, int second);
    void AddEntryWithElapsed(std::function<void(double elapsed)> action, int hour, int minute, int second);
    const std::vector<ResetEntry>& Entries() const { return entries; }

    // One check against the game clock now (what the tick does once a second).
    void Check();

protected:
    void OnTick() override;

private:
    DailyResetMgr() = default;
    void RegisterEntries();

    double lastCheck = 0;
    bool registered = false;
    std::vector<ResetEntry> entries;
};

} // namespace Game
