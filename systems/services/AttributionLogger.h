#pragma once
// The attribution events: milestones and purchases reported to the attribution service, each under a
// readable name. An event goes out every time (LogRepeat), once per install (LogSingle) or once per day
// (LogDaily). Until the attribution table and the native bridge are in, an event only reaches the debug log
// and is not remembered as sent, so that none is lost once it can really be sent.
#include "core/Singleton.h"

#include <string_view>

namespace Game {

class AttributionLogger : public Singleton<AttributionLogger> {
    friend class Singleton<AttributionLogger>;

public:
    static constexpr int MaxLevelEvent = 15;

    void LogRepeat(std::string_view name);
    void LogSingle(std::string_view name);
    void LogDaily(std::string_view name);
    // The level milestone "1_reach_level{0}_act", once per install, for levels 1 to MaxLevelEvent.
    void OnLevelReached(int level);
    // The events of a finished order: "2_complete_merge_act" every time, and "1_complete_mergeorder{0}_act"
    // once per install while the completed-order count (CompleteOrderCount, raised before the call) is 1 to
    // MaxOrderEvent.
    void LogOrderFinished();
    static constexpr int MaxOrderEvent = 15;
    // The daily reset: the attribution service's count of today's events starts again at 0.
    void ResetDailyCounter();

private:
    AttributionLogger() = default;
    void Send(std::string_view kind, std::string_view name);
};

} // namespace Game
