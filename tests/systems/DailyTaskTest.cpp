// The daily tasks: the level gate, the reset at local midnight, progress and the award of each goal, the final
// award, the portrait of the day, the time to the next reset and the save of changes.
#include "systems/rewards/DailyTaskMgr.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;

// One call of the giveItem hook, with the fields in the order of its arguments. The defaulted
// comparison covers all four, so a whole list of awards can be compared in one expectation.
struct GivenItem {
    int id, level, count;
    EntityCreateReason reason;
    bool operator==(const GivenItem&) const = default;
};

// A fresh save store, a fake device clock at a chosen local time, the level gate open, and recorders of the
// items handed out, the hints opened and the task events.
class DailyTaskTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The raw pointer is taken before the clock is moved into the context, which owns it from
        // then on. SetNow() uses it to change the time during a test.
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        SetNow(DateTime::Make(2027, 1, 5, 12, 0, 0));
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();
        // The level is put exactly at the gate, so the tests also show that OpenLevel itself is
        // enough.
        SaveMgr::SetInt(Key::CurLevel, DailyTaskMgr::OpenLevel);
        DailyTaskMgr::SetHooks({
            .giveItem =
                [this](int id, int level, int count, EntityCreateReason reason) {
                    given.push_back({id, level, count, reason});
                },
            .openHint = [this](const DailyTaskSubData& sub) { hints.push_back(sub); },
        });
        for (ZEventType type :
             {ZEventType::OnDailyTaskReset, ZEventType::OnDailyTaskSubComplete, ZEventType::OnDailyTaskComplete}) {
            // Each event is stored with its type, which the lambda copies from the loop, so one
            // list keeps the order across all three types.
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.emplace_back(type, args);
                                 }));
        }
    }
    // The step runs while the hooks and event handlers are still in place, and they are removed
    // afterwards, since they point to this fixture.
    void TearDown() override {
        // Leaves nothing unsaved for the next test.
        Tasks().Tick();
        DailyTaskMgr::SetHooks({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    static DailyTaskMgr& Tasks() { return DailyTaskMgr::Instance(); }
    static DailyTaskData& Record() { return PlayerDataMgr::GetDailyTask(); }
    // Returns a reference into the live record, so a test can also change a task through it.
    // Today's record must exist before the call. After ResetCaches() the tests fetch the task
    // again instead of keeping an old reference.
    static DailyTaskSubData& Sub(DailyTaskType type) {
        for (DailyTaskSubData& sub : *Record().SubTasks)
            if (sub.Type == static_cast<int>(type)) return sub;
        throw std::runtime_error("no such sub-task");
    }
    // The two steps belong together: the wall clock gets the new time, then the anchor is dropped
    // so that GameClock::Now() follows it, also when the time goes backwards.
    void SetNow(DateTime local) {
        wall->Set(GameClock::ToEpochMilliseconds(local));
        GameClock::ResetAnchor();
    }
    int EventCount(ZEventType type) const {
        int n = 0;
        for (const auto& [t, args] : events)
            n += t == type ? 1 : 0;
        return n;
    }
    // Today's record as made by the first step of the day.
    void StartDay() {
        Tasks().Tick();
        ASSERT_EQ(Tasks().GetSubTaskCount(), 4);
        // Making the record announces a reset. Dropping that event here lets the tests find their
        // own first event at index 0.
        events.clear();
    }

    Engine::FakeWallClock* wall = nullptr;
    std::vector<GivenItem> given;
    std::vector<DailyTaskSubData> hints;
    std::vector<std::pair<ZEventType, EventArgs>> events;
};

TEST_F(DailyTaskTest, BelowTheOpeningLevelNothingCountsOrResets) {
    // One level below the gate neither the step nor progress makes a record, so nothing is
    // announced and nothing reaches the save.
    SaveMgr::SetInt(Key::CurLevel, DailyTaskMgr::OpenLevel - 1);
    EXPECT_FALSE(Tasks().IsOpen());
    Tasks().Tick();
    Tasks().AddProgress(DailyTaskType::Merge, 5);
    EXPECT_EQ(Tasks().GetSubTaskCount(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(SaveMgr::ReadDailyTask().empty());
}

TEST_F(DailyTaskTest, TheFirstStepMakesTodaysTasksFromTheConfiguration) {
    Tasks().Tick();
    const DailyTaskData& task = Record();
    ASSERT_TRUE(task.SubTasks);
    struct Want {
        DailyTaskType type;
        int goal, id, level;
    };
    // The order counts as well as the values: the tasks have to come in the order of the
    // configuration, and the loop below compares them by index.
    const Want want[] = {{DailyTaskType::Merge, 140, 1013, 2},
                         {DailyTaskType::Order, 4, 1012, 1},
                         {DailyTaskType::WatchVideo, 5, 1017, 0},
                         {DailyTaskType::UseDiamond, 10, 1014, 0}};
    ASSERT_EQ(task.SubTasks->size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const DailyTaskSubData& sub = (*task.SubTasks)[i];
        EXPECT_EQ(sub.Type, static_cast<int>(want[i].type)) << i;
        EXPECT_EQ(sub.Cur, 0) << i;
        EXPECT_EQ(sub.Max, want[i].goal) << i;
        EXPECT_FALSE(sub.AwardProp) << i;
        EXPECT_EQ(sub.EntityId, want[i].id) << i;
        EXPECT_EQ(sub.EntityLv, want[i].level) << i;
        EXPECT_EQ(sub.Count, 1) << i;
    }
    EXPECT_FALSE(task.AwardProp);
    EXPECT_EQ(task.EntityId, 1012);
    EXPECT_EQ(task.EntityLv, 2);
    EXPECT_EQ(task.Count, 1);
    EXPECT_FALSE(task.ClaimAward);
    EXPECT_EQ(task.ResetTime, GameClock::Now());
    EXPECT_EQ(task.Portrait, 1); // no orders and no portrait before
    EXPECT_EQ(EventCount(ZEventType::OnDailyTaskReset), 1);
    // Written at once, and read back after a restart.
    EXPECT_FALSE(SaveMgr::ReadDailyTask().empty());
    // Dropping the caches makes the next access read the record from the save, which stands in for
    // a restart.
    PlayerDataMgr::ResetCaches();
    EXPECT_EQ(Tasks().GetSubTaskCount(), 4);
    EXPECT_EQ(Record().ResetTime, GameClock::Now());

    Tasks().Tick(); // the same day: no second reset
    EXPECT_EQ(EventCount(ZEventType::OnDailyTaskReset), 1);
}

TEST_F(DailyTaskTest, AGoalReachedPaysItsAwardOnceAndOpensTheHintOnce) {
    StartDay();
    // 25 on a goal of 10 leaves Cur at 10: the surplus is cut off and is not carried over.
    Tasks().AddProgress(DailyTaskType::UseDiamond, 25);
    EXPECT_EQ(Sub(DailyTaskType::UseDiamond).Cur, 10);
    EXPECT_EQ(given, (std::vector<GivenItem>{{1014, 0, 1, EntityCreateReason::DailyTask}}));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].Type, static_cast<int>(DailyTaskType::UseDiamond));
    // The hint gets the task after the progress was applied, so it already shows the full 10.
    EXPECT_EQ(hints[0].Cur, 10);
    ASSERT_EQ(EventCount(ZEventType::OnDailyTaskSubComplete), 1);
    // The event carries the finished task as its first argument. TryGet gives null if the type
    // differs, hence the check before it is read.
    const DailyTaskSubData* announced = events[0].second.at(0).TryGet<DailyTaskSubData>();
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->Type, static_cast<int>(DailyTaskType::UseDiamond));

    // A task that has reached its goal takes no more progress, so no second award, hint or event
    // follows.
    Tasks().AddProgress(DailyTaskType::UseDiamond, 7);
    EXPECT_EQ(given.size(), 1u);
    EXPECT_EQ(hints.size(), 1u);
    EXPECT_EQ(EventCount(ZEventType::OnDailyTaskSubComplete), 1);
    // Other goals are untouched.
    EXPECT_EQ(Sub(DailyTaskType::Merge).Cur, 0);
}

TEST_F(DailyTaskTest, DiamondsSpentThroughThePropsCount) {
    // OnSecond() also makes today's record, which has to be there before the spending for the
    // diamonds to count.
    Tasks().OnSecond();
    PropMgr::Instance().SetProp(PropType::Diamond, 100);
    // Spending is a negative change and counts by its size, so -6 gives a progress of 6. The gain
    // of 50 further down leaves the progress alone.
    ASSERT_TRUE(PropMgr::Instance().AddProp(PropType::Diamond, -6, PropChangeReason::ClearCd, false, false));
    EXPECT_EQ(Sub(DailyTaskType::UseDiamond).Cur, 6);
    PropMgr::Instance().AddProp(PropType::Diamond, 50, PropChangeReason::DailyTask, false, false); // a gain
    EXPECT_EQ(Sub(DailyTaskType::UseDiamond).Cur, 6);
}

TEST_F(DailyTaskTest, ProgressCountsUpToTheGoal) {
    StartDay();
    struct Step {
        int amount;
        int wantCur;
    };
    // The order goal is 4.
    const Step steps[] = {{1, 1}, {0, 1}, {-3, 1}, {2, 3}, {INT_MAX, 4}, {1, 4}};
    for (const Step& s : steps) {
        Tasks().AddProgress(DailyTaskType::Order, s.amount);
        EXPECT_EQ(Sub(DailyTaskType::Order).Cur, s.wantCur) << s.amount;
    }
    EXPECT_EQ(given, (std::vector<GivenItem>{{1012, 1, 1, EntityCreateReason::DailyTask}}));
    // None matches no task. The count of finished tasks stays at 1, from the order goal.
    Tasks().AddProgress(DailyTaskType::None, 1);
    EXPECT_EQ(Tasks().GetDoneCount(), 1);
}

TEST_F(DailyTaskTest, ChangesAreWrittenByTheNextStep) {
    StartDay();
    Tasks().AddProgress(DailyTaskType::Merge, 3);
    EXPECT_EQ(Tasks().PendingChanges(), 1);
    // The first 3 were held in memory and not yet saved, so dropping the caches loses them and the
    // saved 0 comes back.
    PlayerDataMgr::ResetCaches(); // what a crash before the step would find
    EXPECT_EQ(Sub(DailyTaskType::Merge).Cur, 0);

    // The second 3 is saved by the step. After the next reload the progress is 3 and not 6, as the
    // first amount was lost.
    Tasks().AddProgress(DailyTaskType::Merge, 3);
    Tasks().Tick();
    EXPECT_EQ(Tasks().PendingChanges(), 0);
    PlayerDataMgr::ResetCaches();
    EXPECT_EQ(Sub(DailyTaskType::Merge).Cur, 3);
}

TEST_F(DailyTaskTest, TheFinalAwardNeedsEveryGoalAndPaysOnce) {
    StartDay();
    Tasks().AddProgress(DailyTaskType::Merge, 140);
    Tasks().AddProgress(DailyTaskType::Order, 4);
    Tasks().AddProgress(DailyTaskType::WatchVideo, 5);
    EXPECT_EQ(Tasks().GetDoneCount(), 3);
    // The three goals have paid their own awards by now. The list is emptied so that it can show
    // whether the final award was handed out.
    given.clear();
    EXPECT_FALSE(Tasks().ClaimFinalAward());
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(EventCount(ZEventType::OnDailyTaskComplete), 0);

    Tasks().AddProgress(DailyTaskType::UseDiamond, 10);
    given.clear();
    EXPECT_TRUE(Tasks().ClaimFinalAward());
    EXPECT_EQ(given, (std::vector<GivenItem>{{1012, 2, 1, EntityCreateReason::DailyTask}}));
    EXPECT_TRUE(Record().ClaimAward);
    ASSERT_EQ(EventCount(ZEventType::OnDailyTaskComplete), 1);
    const EventArgs& args = events.back().second;
    // The arguments are whether the award is a prop, then its id, level and count. With true as
    // the fallback, a missing first argument cannot pass for the expected false.
    EXPECT_EQ(ArgAt<bool>(args, 0, true), false);
    EXPECT_EQ(ArgAt<int>(args, 1), 1012);
    EXPECT_EQ(ArgAt<int>(args, 2), 2);
    EXPECT_EQ(ArgAt<int>(args, 3), 1);

    EXPECT_FALSE(Tasks().ClaimFinalAward());
    EXPECT_EQ(given.size(), 1u);
    // The claim survives a restart once the step has run.
    Tasks().Tick();
    // The reload shows that the claim itself is in the save. If it were kept in memory alone, a
    // restart would allow a second payment.
    PlayerDataMgr::ResetCaches();
    EXPECT_FALSE(Tasks().ClaimFinalAward());
}

TEST_F(DailyTaskTest, NoRecordNoFinalAward) {
    // Without a step there is no record, so 0 of 0 tasks are done. That must not count as all
    // goals reached, or the award would be paid for nothing.
    EXPECT_EQ(Tasks().GetSubTaskCount(), 0);
    EXPECT_EQ(Tasks().GetDoneCount(), 0);
    EXPECT_FALSE(Tasks().ClaimFinalAward());
    EXPECT_TRUE(given.empty());
}

TEST_F(DailyTaskTest, ResetHappensOnTheFirstStepOfANewDay) {
    struct Case {
        const char* name;
        DateTime lastReset;
        DateTime now;
        bool resets;
    };
    // The calendar date decides, not the hours gone by. From 10:00 to 00:00:05 the next day is
    // about 14 hours and resets, while 10:00 to 23:59:59 is nearly as long and does not. A last
    // reset that lies in the future does not reset either.
    const Case cases[] = {
        {"just after midnight", DateTime::Make(2027, 1, 4, 10, 0, 0), DateTime::Make(2027, 1, 5, 0, 0, 5), true},
        {"late the same day", DateTime::Make(2027, 1, 5, 10, 0, 0), DateTime::Make(2027, 1, 5, 23, 59, 59), false},
        {"days later", DateTime::Make(2026, 12, 1, 8, 0, 0), DateTime::Make(2027, 1, 5, 9, 0, 0), true},
        {"exactly midnight", DateTime::Make(2027, 1, 4, 23, 59, 59), DateTime::Make(2027, 1, 5, 0, 0, 0), true},
        {"clock set back", DateTime::Make(2027, 1, 6, 10, 0, 0), DateTime::Make(2027, 1, 5, 12, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.lastReset);
        PlayerDataMgr::NewDailyTask(&Tasks().GetConfig(), 3);
        Tasks().AddProgress(DailyTaskType::Merge, 7);
        // This step falls on the day of the record, so it saves the 7 and resets nothing. The
        // events are cleared after it, and what is counted below comes from the second step.
        Tasks().Tick();
        events.clear();
        SetNow(c.now);
        Tasks().Tick();
        EXPECT_EQ(EventCount(ZEventType::OnDailyTaskReset), c.resets ? 1 : 0);
        EXPECT_EQ(Sub(DailyTaskType::Merge).Cur, c.resets ? 0 : 7);
        EXPECT_EQ(Record().ResetTime, c.resets ? c.now : c.lastReset);
        if (c.resets) {
            // The record was made with portrait 3, and the new day has to pick another one.
            EXPECT_NE(Record().Portrait, 3);
        }
    }
}

TEST_F(DailyTaskTest, TheNewPortraitDiffersFromTheLastAndFromTheMainBoardsOrders) {
    auto& orders = PlayerDataMgr::GetOrders("main");
    // With 2, 3 and 5 on orders and 1 used the day before, 4 is the first free portrait.
    for (int portrait : {2, 3, 5})
        orders.push_back({.ID = 100 + portrait, .Portrait = portrait});
    SetNow(DateTime::Make(2027, 1, 4, 10, 0, 0));
    PlayerDataMgr::NewDailyTask(&Tasks().GetConfig(), 1);
    SetNow(DateTime::Make(2027, 1, 5, 10, 0, 0));
    Tasks().Tick();
    EXPECT_EQ(Record().Portrait, 4);

    // Every portrait taken: any of them.
    for (int portrait : {1, 4, 6, 7})
        orders.push_back({.ID = 100 + portrait, .Portrait = portrait});
    // All seven portraits are now on orders, so the rule cannot be met. The choice must still end
    // and give a number from 1 to 7.
    SetNow(DateTime::Make(2027, 1, 6, 10, 0, 0));
    Tasks().Tick();
    EXPECT_GE(Record().Portrait, 1);
    EXPECT_LT(Record().Portrait, 8);
    orders.clear();
}

TEST_F(DailyTaskTest, SecondsToTheNextMidnight) {
    struct Case {
        DateTime now;
        float want;
    };
    // At midnight exactly the wait is a whole day, 86400 seconds, and not 0. The last case crosses
    // the end of the year: from noon 12 hours remain, which is 43200 seconds.
    const Case cases[] = {{DateTime::Make(2027, 1, 5, 23, 0, 0), 3600},
                          {DateTime::Make(2027, 1, 5, 0, 0, 0), 86400},
                          {DateTime::Make(2027, 1, 5, 23, 59, 59), 1},
                          {DateTime::Make(2027, 12, 31, 12, 0, 0), 43200}};
    for (const Case& c : cases) {
        SetNow(c.now);
        EXPECT_FLOAT_EQ(Tasks().GetSecondsToReset(), c.want);
    }
}

TEST_F(DailyTaskTest, AwardsWithoutTheBoardHookWaitForTheMainBoard) {
    // The hooks go before the goal is reached, so the award finds no board to receive it and is
    // stored for later.
    DailyTaskMgr::SetHooks({});
    PlayerDataMgr::GetPendingRewards("main").clear();
    StartDay();
    Tasks().AddProgress(DailyTaskType::WatchVideo, 5);
    // The stored list is flat: the item id is followed by its level, so one award of item 1017 at
    // level 0 takes two numbers.
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"), (std::vector<std::int32_t>{1017, 0}));
}

TEST_F(DailyTaskTest, AnAwardItemTheConfigurationLacksIsDroppedAPropAwardIsPaid) {
    StartDay();
    DailyTaskSubData& merge = Sub(DailyTaskType::Merge);
    // The change goes straight into the live record, so the award is looked up with an id the
    // configuration does not have. The item is dropped, but the goal is still finished.
    merge.EntityId = 999999;
    Tasks().AddProgress(DailyTaskType::Merge, 140);
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(hints.size(), 1u); // the goal still counts as reached

    DailyTaskSubData& video = Sub(DailyTaskType::WatchVideo);
    // With AwardProp set, EntityId is read as a prop type and not as an item id. The 3 diamonds go
    // to the prop count, and the giveItem hook is not called.
    video.AwardProp = true;
    video.EntityId = static_cast<int>(PropType::Diamond);
    video.Count = 3;
    const int before = PropMgr::Instance().GetProp(PropType::Diamond);
    Tasks().AddProgress(DailyTaskType::WatchVideo, 5);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), before + 3);
    EXPECT_TRUE(given.empty());
}

TEST_F(DailyTaskTest, AFailingBoardHookStopsNeitherTheGoalNorTheHint) {
    StartDay();
    // SetHooks() replaces the whole set, so openHint has to be given again beside the failing
    // giveItem.
    DailyTaskMgr::SetHooks({
        .giveItem = [](int, int, int, EntityCreateReason) { throw std::runtime_error("board gone"); },
        .openHint = [this](const DailyTaskSubData& sub) { hints.push_back(sub); },
    });
    Tasks().AddProgress(DailyTaskType::Order, 4);
    EXPECT_EQ(Sub(DailyTaskType::Order).Cur, 4);
    EXPECT_EQ(hints.size(), 1u);
    EXPECT_EQ(EventCount(ZEventType::OnDailyTaskSubComplete), 1);
    // The exception is caught on the way, and its text goes to the log, so the lost award leaves a
    // trace.
    EXPECT_TRUE(Logs().Contains("board gone"));
}

TEST_F(DailyTaskTest, TypeTextKeys) {
    // None and a value outside the enumeration both give an empty key, so a type read from a
    // damaged record does not end in an error here.
    const std::pair<DailyTaskType, const char*> cases[] = {{DailyTaskType::Merge, "DailyTaskMergeDesc"},
                                                           {DailyTaskType::Order, "DailyTaskOrderDesc"},
                                                           {DailyTaskType::UseDiamond, "DailyTaskDiamondDesc"},
                                                           {DailyTaskType::WatchVideo, "DailyTaskVideoDesc"},
                                                           {DailyTaskType::None, ""},
                                                           {static_cast<DailyTaskType>(9), ""}};
    for (const auto& [type, key] : cases)
        EXPECT_EQ(DailyTaskMgr::GetTypeTextKey(type), key);
}

} // namespace
} // namespace Game
