#include "systems/services/AttributionLogger.h"

#include "core/Log.h"
#include "core/SaveMgr.h"

#include <fmt/format.h>

namespace Game {

void AttributionLogger::Send(std::string_view kind, std::string_view name) {
    if (name.empty()) return;
    Log::Debug("AttributionLogger.{0} {1}", kind, name);
}

void AttributionLogger::LogRepeat(std::string_view name) {
    Send("LogRepeat", name);
}

void AttributionLogger::LogSingle(std::string_view name) {
    Send("LogSingle", name);
}

void AttributionLogger::LogDaily(std::string_view name) {
    Send("LogDaily", name);
}

void AttributionLogger::OnLevelReached(int level) {
    if (level < 1 || level > MaxLevelEvent) return;
    LogSingle(fmt::format("1_reach_level{0}_act", level));
}

void AttributionLogger::LogOrderFinished() {
    LogRepeat("2_complete_merge_act");
    const int count = SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount);
    if (count >= 1 && count <= MaxOrderEvent) LogSingle(fmt::format("1_complete_mergeorder{0}_act", count));
}

void AttributionLogger::ResetDailyCounter() {
    Log::Debug("AttributionLogger.ResetDailyCounter");
}

} // namespace Game
