/*
 * Runs the daily tasks: counts progress per task type, pays each finished task and then one final
 * award for the whole set. Game systems report through AddProgress, which caps the count and calls
 * CompleteSubTask on reaching the goal; ClaimFinalAward is a separate call, accepted once all are
 * done. The record itself belongs to PlayerDataMgr and is fetched anew by each method. Tick
 * replaces it after midnight and writes collected changes, while awards are saved at once.
 */
#include "systems/rewards/DailyTaskMgr.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "systems/props/PropMgr.h"

#include <algorithm>
#include <cstdint>

namespace Game {

namespace {

// Order portraits are numbered 1 up to (not including) this count; 0 is none.
constexpr int PortraitCount = 8;
// The board whose orders ChoosePortrait looks at and to which GiveItem books pending rewards.
constexpr const char* MainBoard = "main";

bool IsDone(const DailyTaskSubData& sub) {
    return sub.Cur >= sub.Max;
}

} // namespace

// Fills in the built-in set of tasks. Reset hands it to PlayerDataMgr when a new day's record is
// made; changing it later does not by itself touch a record already in play.
DailyTaskMgr::DailyTaskMgr() {
    config.subTasks = {
        {.type = DailyTaskType::Merge, .goal = 140, .awardId = 1013, .awardLevel = 2, .awardCount = 1},
        {.type = DailyTaskType::Order, .goal = 4, .awardId = 1012, .awardLevel = 1, .awardCount = 1},
        {.type = DailyTaskType::WatchVideo, .goal = 5, .awardId = 1017, .awardLevel = 0, .awardCount = 1},
        {.type = DailyTaskType::UseDiamond, .goal = 10, .awardId = 1014, .awardLevel = 0, .awardCount = 1},
    };
    // The final award is an item, so awardId is an item id here; with awardProp true the id would
    // be read as a PropType.
    config.awardProp = false;
    config.awardId = 1012;
    config.awardLevel = 2;
    config.awardCount = 1;
}

// Below this level AddProgress counts nothing and Tick neither resets nor saves.
bool DailyTaskMgr::IsOpen() const {
    return SaveMgr::GetInt(PlayerDataKey::CurLevel) >= OpenLevel;
}

// Advances every sub task of the given type, not just the first match.
void DailyTaskMgr::AddProgress(DailyTaskType type, int amount) {
    if (!IsOpen() || amount <= 0) return;
    // By index and on copies: an award or a handler may change the record (or replace it) while this runs.
    for (std::size_t i = 0;; ++i) {
        DailyTaskData& task = PlayerDataMgr::GetDailyTask();
        if (!task.SubTasks || i >= task.SubTasks->size()) break;
        DailyTaskSubData& sub = (*task.SubTasks)[i];
        if (sub.Type != static_cast<int>(type)) continue;
        // Capped at the goal, with the sum taken in 64 bits: 8 of 10 plus 5 gives 10, and the
        // surplus is lost.
        const auto wanted = std::min<std::int64_t>(sub.Max, static_cast<std::int64_t>(sub.Cur) + amount);
        const int updated = static_cast<int>(wanted);
        // A finished sub task ends here on later reports, which keeps its award from being paid
        // twice.
        if (updated == sub.Cur) continue;
        sub.Cur = updated;
        MarkChanged();
        if (sub.Cur == sub.Max) {
            // Copied because the payment below may replace the list that sub refers to.
            const DailyTaskSubData done = sub;
            CompleteSubTask(done);
        }
    }
}

// EntityId has two meanings: the number of a PropType when AwardProp is set, otherwise an item id
// that must be configured at the given level. An unknown item is dropped, yet the task still
// counts as complete and the event still fires.
void DailyTaskMgr::CompleteSubTask(const DailyTaskSubData& subTask) {
    if (!IsDone(subTask)) return;
    if (subTask.AwardProp) {
        PropMgr::Instance().AddProp(static_cast<PropType>(subTask.EntityId), subTask.Count, PropChangeReason::DailyTask,
                                    true, true);
    } else if (ConfigMgr::Instance().GetItemConfig(subTask.EntityId, subTask.EntityLv) != nullptr) {
        GiveItem(subTask.EntityId, subTask.EntityLv, subTask.Count);
    } else {
        Log::Warn("DailyTaskMgr.CompleteSubTask, award item {0} level {1} is not configured, dropped", subTask.EntityId,
                  subTask.EntityLv);
    }
    // Saved before the event and the hint, so that the finished state is already written when
    // listeners run.
    SaveNow();
    ZEventSystem::Dispatch(ZEventType::OnDailyTaskSubComplete, Args(subTask));
    if (hooks.openHint) Engine::SafeCall("DailyTaskMgr.openHint", hooks.openHint, subTask);
}

int DailyTaskMgr::GetSubTaskCount() const {
    const DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    return task.SubTasks ? static_cast<int>(task.SubTasks->size()) : 0;
}

int DailyTaskMgr::GetDoneCount() const {
    const DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    if (!task.SubTasks) return 0;
    return static_cast<int>(std::count_if(task.SubTasks->begin(), task.SubTasks->end(), IsDone));
}

bool DailyTaskMgr::ClaimFinalAward() {
    DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    // An empty list is refused explicitly; otherwise 0 done of 0 would pass the count test below.
    if (!task.SubTasks || task.SubTasks->empty() || task.ClaimAward) return false;
    if (GetDoneCount() < GetSubTaskCount()) return false;
    // Taken before it is paid, so that nothing the payment sets off can take it twice.
    task.ClaimAward = true;
    // Copied out first, because the payment may replace the record while the event still needs
    // these values.
    const bool awardProp = task.AwardProp;
    const int id = task.EntityId;
    const int level = task.EntityLv;
    const int count = task.Count;
    MarkChanged();
    if (awardProp) {
        // Pays without OnAddProp and sound, unlike the sub task awards; OnPropChange still fires.
        PropMgr::Instance().AddProp(static_cast<PropType>(id), count, PropChangeReason::DailyTask, false, false);
    } else {
        GiveItem(id, level, count);
    }
    SaveNow();
    ZEventSystem::Dispatch(ZEventType::OnDailyTaskComplete, Args(awardProp, id, level, count));
    return true;
}

float DailyTaskMgr::GetSecondsToReset() const {
    const DateTime now = GameClock::Now();
    // Today's midnight has normally passed, so the target moves to tomorrow's: at 23:00 the result
    // is 3600.
    DateTime next = GameClock::TodayAt(0, 0, 0);
    if (now >= next) next = next.AddDays(1);
    return static_cast<float>(next.SecondsSince(now));
}

std::string DailyTaskMgr::GetTypeTextKey(DailyTaskType type) {
    switch (type) {
    case DailyTaskType::Merge:
        return "DailyTaskMergeDesc";
    case DailyTaskType::Order:
        return "DailyTaskOrderDesc";
    case DailyTaskType::UseDiamond:
        return "DailyTaskDiamondDesc";
    case DailyTaskType::WatchVideo:
        return "DailyTaskVideoDesc";
    default:
        return {};
    }
}

void DailyTaskMgr::Tick() {
    if (!IsOpen()) return;
    const DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    const DateTime midnight = GameClock::TodayAt(0, 0, 0);
    // The record is due when it was last reset before today's midnight. Several missed days lead
    // to one reset.
    if (task.ResetTime < midnight && GameClock::Now() >= midnight) Reset();
    // Writes at most once per tick, however many reports came in since the last one.
    if (changes > 0) {
        PlayerDataMgr::SaveDailyTask();
        changes = 0;
    }
}

void DailyTaskMgr::SaveNow() {
    PlayerDataMgr::SaveDailyTask();
    // Cleared so that the next Tick does not write the same record again.
    changes = 0;
}

void DailyTaskMgr::Reset() {
    PlayerDataMgr::NewDailyTask(&config, ChoosePortrait());
    ZEventSystem::Dispatch(ZEventType::OnDailyTaskReset);
}

// Takes the lowest portrait that neither the current record nor an order uses: with 3 current and
// orders on 1 and 2, it returns 4. When none is free it draws one at random, which may repeat one
// in use.
int DailyTaskMgr::ChoosePortrait() const {
    const int current = PlayerDataMgr::GetDailyTask().Portrait;
    const std::vector<MergeOrderData>& orders = PlayerDataMgr::GetOrders(MainBoard);
    for (int portrait = 1; portrait < PortraitCount; ++portrait) {
        if (portrait == current) continue;
        const bool taken = std::any_of(orders.begin(), orders.end(),
                                       [portrait](const MergeOrderData& order) { return order.Portrait == portrait; });
        if (!taken) return portrait;
    }
    if (Engine::HasContext() && Engine::Ctx().random) return Engine::Ctx().random->Int(1, PortraitCount);
    // Static, so that draws without an engine context continue one sequence instead of starting a
    // new generator each time.
    static Engine::Random fallback;
    return fallback.Int(1, PortraitCount);
}

// A set hook takes over delivery completely; the pending reward is booked only when there is none,
// so an item is not handed out by both routes.
void DailyTaskMgr::GiveItem(int id, int level, int count) {
    if (hooks.giveItem) {
        Engine::SafeCall("DailyTaskMgr.giveItem", hooks.giveItem, id, level, count, EntityCreateReason::DailyTask);
        return;
    }
    PlayerDataMgr::AddPendingReward(id, level, count, MainBoard);
}

} // namespace Game
