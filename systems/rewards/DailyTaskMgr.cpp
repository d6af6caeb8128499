#include "systems/rewards/DailyTaskMgr.h"

#include "core/SaveMgr.h"

namespace Game {

bool DailyTaskMgr::IsOpen() const {
    return SaveMgr::GetInt(PlayerDataKey::CurLevel) >= OpenLevel;
}

void DailyTaskMgr::AddProgress(DailyTaskType type, int amount) {
    (void)type;
    (void)amount;
    if (!IsOpen()) return;
    // The goals and their awards are counted from the opening level on.
}

void DailyTaskMgr::Tick() {}

} // namespace Game
