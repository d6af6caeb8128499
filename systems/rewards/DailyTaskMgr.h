#pragma once
// The daily tasks: goals of the day (merges, orders, diamonds spent, videos watched) with an award each and a
// final award. They open at the player level OpenLevel; below it progress and the daily reset do nothing.
#include "core/SecondTickable.h"
#include "core/Singleton.h"
#include "core/Types.h"

#include <climits>

namespace Game {

class DailyTaskMgr : public Singleton<DailyTaskMgr>, public SecondTickable {
    friend class Singleton<DailyTaskMgr>;

public:
    static constexpr int OpenLevel = INT_MAX;

    // Whether the player's level (CurLevel) has reached OpenLevel.
    bool IsOpen() const;
    // Counts amount of progress of that kind towards today's goals.
    void AddProgress(DailyTaskType type, int amount);
    // The once-a-second step: the daily reset and the save of changes.
    void Tick();
    void OnSecond() override { Tick(); }

private:
    DailyTaskMgr() = default;
};

} // namespace Game
