/*
 * Reads the offer's state and end time from the save data on each call and keeps no copy, so a
 * change made by the screen takes effect at once.
 */
#include "board/timed/EndlessTreasureMgr.h"

#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "ui/GameUtil.h"

#include <algorithm>

namespace Game {

bool EndlessTreasureMgr::IsRunning() const {
    return SaveMgr::GetInt(PlayerDataKey::EndLessTreasureState) > 0;
}

double EndlessTreasureMgr::GetSecondsLeft() const {
    const DateTime end = SaveMgr::GetDateTime(PlayerDataKey::EndlessTreasureEndTime);
    return std::max(0.0, end.SecondsSince(GameClock::Now()));
}

std::string EndlessTreasureMgr::GetTimeLeftText() const {
    return GameUtil::FormatDuration(GetSecondsLeft());
}

void EndlessTreasureMgr::Tick() {
    if (!IsRunning()) return;
    if (GameClock::Now() < SaveMgr::GetDateTime(PlayerDataKey::EndlessTreasureEndTime)) return;
    // Cleared before the events go out, so listeners already see IsRunning as false and the next
    // Tick returns early instead of announcing the end again.
    SaveMgr::SetInt(PlayerDataKey::EndLessTreasureState, 0);
    ZEventSystem::Dispatch(ZEventType::OnRefreshEndlessTreasure);
    ZEventSystem::Dispatch(ZEventType::OnCheckEndlessShow);
}

} // namespace Game
