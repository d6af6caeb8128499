#pragma once
// How long the game has been played: in total, today, and on the board (merge time). The counters live in
// the player data ("GameTime", "DailyGameTime", "MergeTime"), so they survive restarts; during the first
// 24 hours after the first open the total is also kept as "OnlineTimeFirst24". Analytics receive the total
// in minutes ("play_time") at most once a minute.
//
// The counters move in steps of at least one second of engine time (Ctx().clock->GameTime()). Time spent
// while the application is paused is dropped, never added later; merge time stands still while the main
// map is open.
#include "core/Singleton.h"

namespace Game {

class PlayTimeMgr : public TickedSingleton<PlayTimeMgr> {
    friend class Singleton<PlayTimeMgr>;

public:
    // Registers with the frame ticker and loads the counters from the player data.
    void Start() override;

    // The counters plus the engine time since the last step, so that readers between steps see a current value.
    float GetGameTime() const;
    float GetDailyGameTime() const;
    float GetMergeTime() const;

    // Set by the main map screen while it is open.
    void SetMergePaused(bool value) { mergePaused = value; }
    bool IsMergePaused() const { return mergePaused; }
    // Set by the view root from the engine's pause and resume notices.
    void SetAppPaused(bool value) { appPaused = value; }
    bool IsAppPaused() const { return appPaused; }

    // Called at the daily reset.
    void ResetDailyGameTime();

protected:
    void OnTick() override;

private:
    PlayTimeMgr() = default;

    double Pending() const;

    // Engine time up to which the counters were advanced.
    double lastTime = 0;
    // Kept in double so that one-second steps still count after months of play; stored as floats.
    double gameTime = 0;
    double dailyGameTime = 0;
    double mergeTime = 0;
    bool mergePaused = false;
    bool appPaused = false;
    double lastReportTime = 0;
};

} // namespace Game
