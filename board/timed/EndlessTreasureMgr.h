#pragma once
// Watches the end of the endless treasure offer. While the offer runs (EndLessTreasureState above 0) it checks
// once a second whether EndlessTreasureEndTime has passed, and then switches the offer off and tells the
// screens (OnRefreshEndlessTreasure, then OnCheckEndlessShow). When the offer starts and what it sells is the
// endless treasure screen's business.
#include "core/SecondTickable.h"
#include "core/Singleton.h"

#include <string>

namespace Game {

class EndlessTreasureMgr : public Singleton<EndlessTreasureMgr>, public SecondTickable {
    friend class Singleton<EndlessTreasureMgr>;

public:
    bool IsRunning() const;
    // Seconds from the game clock's now to the end time, not below 0.
    double GetSecondsLeft() const;
    // GetSecondsLeft as a duration text ("0m 0s" once the end has passed).
    std::string GetTimeLeftText() const;
    // The once-a-second end check.
    void Tick();
    void OnSecond() override { Tick(); }

    // The activity interface's other two steps; this offer needs neither.
    void Init() {}
    void OnActivityEvent(int, float) {}

private:
    EndlessTreasureMgr() = default;
};

} // namespace Game
