#pragma once
// The daily tasks: goals of the day (merges, orders, diamonds spent, videos watched) with an award each and a
// final award. They open at the player level OpenLevel; below it progress and the daily reset do nothing.
//
//   DailyTaskMgr::Instance().AddProgress(DailyTaskType::Merge, 1);   // a merge on the board
//   if (DailyTaskMgr::Instance().ClaimFinalAward()) ...               // all goals done, award paid
//
// The day's record is the player data's DailyTaskData (the file "daily_task.save"). Changes are counted and
// written by the next once-a-second step; a reset (the first step after local midnight) and every award paid
// write at once, so that the record of an award goes to the device with the award itself.
// The board and the screens lie above this library: what the tasks need of them goes through Hooks.
#include "core/SaveRecords.h"
#include "core/SecondTickable.h"
#include "core/Singleton.h"
#include "core/Types.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace Game {

class DailyTaskMgr : public Singleton<DailyTaskMgr>, public SecondTickable {
    friend class Singleton<DailyTaskMgr>;

public:
    static constexpr int OpenLevel = INT_MAX;

    // What the tasks ask of the board and the screens; app/ installs them.
    struct Hooks {
        // Hands items to the main board's reward cache (which refreshes its list). Unset: the items wait in
        // the main board's pending rewards for its next load.
        std::function<void(int id, int level, int count, EntityCreateReason reason)> giveItem;
        // Opens the DailyTasksHint screen for a goal just reached. Unset: nothing opens.
        std::function<void(const DailyTaskSubData& subTask)> openHint;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    const DailyTaskConfig& GetConfig() const { return config; }

    // Whether the player's level (CurLevel) has reached OpenLevel.
    bool IsOpen() const;
    // Counts amount of progress of that kind towards today's goals; a goal reached pays its award once,
    // dispatches OnDailyTaskSubComplete and opens the hint. A non-positive amount counts nothing.
    void AddProgress(DailyTaskType type, int amount);
    // Sub-tasks of today's record (0 without one), and those done.
    int GetSubTaskCount() const;
    int GetDoneCount() const;
    // Pays the final award once all goals are done; false when it was not paid (not all done, none, taken).
    bool ClaimFinalAward();
    // Seconds from now to the next local midnight.
    float GetSecondsToReset() const;
    // The text key of a goal kind; empty for any other.
    static std::string GetTypeTextKey(DailyTaskType type);
    // The once-a-second step: the daily reset and the save of changes.
    void Tick();
    void OnSecond() override { Tick(); }
    // Counts one unsaved change.
    void MarkChanged() { ++changes; }
    int PendingChanges() const { return changes; }

private:
    DailyTaskMgr();
    // Pays a goal's award, announces it and opens the hint.
    void CompleteSubTask(const DailyTaskSubData& subTask);
    // A new record for today with a portrait that differs from the last one and the main board's orders.
    void Reset();
    int ChoosePortrait() const;
    void GiveItem(int id, int level, int count);
    // Writes the record now and clears the change count.
    void SaveNow();

    DailyTaskConfig config;
    int changes = 0;

    static inline Hooks hooks;
};

} // namespace Game
