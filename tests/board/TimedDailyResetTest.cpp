// The daily reset: which entries run for a window between two checks (midnight and 08:00, across days, a clock
// set back, a first check), the threshold flags that survive only a one-day gap, the Monday rule of the diamond
// gift, and the check cadence on the engine's game time.
#include "board/rewards/Privileges.h"
#include "board/timed/DailyResetMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/platform/Clock.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace Game {
namespace {

using Key = PlayerDataKey;

// 2027-01-04 is a Monday.
DateTime At(int day, int hour, int minute = 0, int second = 0) {
    return DateTime::Make(2027, 1, day, hour, minute, second);
}

// The counters that midnight sets back to 0.
constexpr Key MidnightCounters[] = {
    Key::NewbieGiftPopTimesToday, Key::AppOpenTimesToday, Key::DailyGiftPopTimesToday,
    Key::RemoveAdsPopTimesToday,  Key::ParachuteTimes,    Key::EndlessTreasurePopTimesToday,
    Key::VideoBreakBubbleTimes,   Key::DailyCostDiamond,  Key::DailyCostDiamondTimes,
    Key::DailyWatchVideo,         Key::DailyOpenShop,
};

class DailyResetTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Regist(ZEventType::OnRefreshEnergyGift, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++energyGiftRefreshes; }));
        Mgr().Start();
    }
    void TearDown() override {
        Mgr().Stop();
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }
    static DailyResetMgr& Mgr() { return DailyResetMgr::Instance(); }

    // The device clock reads this local time, offsetMinutes east of UTC.
    void SetNow(DateTime local, int offsetMinutes = 0) {
        wall->Set(GameClock::ToEpochMilliseconds(local) - offsetMinutes * 60'000LL, offsetMinutes);
    }
    // A day of play: every counter and flag that a reset touches is set.
    static void Played() {
        for (Key key : MidnightCounters)
            SaveMgr::SetInt(key, 3);
        SaveMgr::SetFloat(Key::EnterMergeTimePerDay, 50.f);
        SaveMgr::SetFloat(Key::DailyGameTime, 600.f);
        PlayerDataMgr::SetEnergyGiftState(0, 2);
        PlayerDataMgr::SetEnergyGiftState(1, 2);
        PlayerDataMgr::MarkEventToday("2_complete_merge_act");
        SaveMgr::SetBool(Key::DiamondGiftHasPoped, true);
        SaveMgr::SetBool(Key::DiamondGiftHasBuy, true);
        SaveMgr::SetInt(Key::DiamondGiftPopTimes, 2);
        SaveMgr::SetBool(Key::LimitedBoosterGiftHasBuy, true);
    }
    // Whether the midnight entries ran (all or none), and so the 08:00 ones.
    static std::optional<bool> MidnightRan() {
        int reset = 0;
        for (Key key : MidnightCounters)
            reset += SaveMgr::GetInt(key) == 0;
        const bool others = SaveMgr::GetFloat(Key::EnterMergeTimePerDay) == -1.f &&
                            SaveMgr::GetFloat(Key::DailyGameTime) == 0.f && PlayerDataMgr::GetEnergyGiftState(0) == 0 &&
                            !PlayerDataMgr::HasSentEventToday("2_complete_merge_act");
        const int total = static_cast<int>(std::size(MidnightCounters));
        if (reset == total && others) return true;
        if (reset == 0 && !others) return false;
        return std::nullopt;
    }
    static std::optional<bool> EightRan() {
        const bool diamond = !SaveMgr::GetBool(Key::DiamondGiftHasPoped);
        const bool booster = !SaveMgr::GetBool(Key::LimitedBoosterGiftHasBuy);
        if (diamond != booster) return std::nullopt;
        return diamond;
    }

    Engine::FakeWallClock* wall = nullptr;
    int energyGiftRefreshes = 0;
};

TEST_F(DailyResetTest, EntriesRunOnceForEachResetTimeInTheWindow) {
    struct Case {
        const char* name;
        std::optional<DateTime> last; // none: never checked
        DateTime now;
        bool midnight;
        bool eight;
    };
    const Case cases[] = {
        {"JustAfterMidnight", At(4, 23, 59, 30), At(5, 0, 0, 30), true, false},
        {"AtMidnightExactly", At(4, 23, 59, 59), At(5, 0, 0, 0), true, false},
        {"FromMidnightExactly", At(5, 0, 0, 0), At(5, 0, 0, 30), false, false},
        {"ThreeDaysAway", At(2, 10), At(5, 10), true, true},
        {"MorningOnly", At(5, 7), At(5, 8, 30), false, true},
        {"WithinTheHour", At(5, 10), At(5, 10, 30), false, false},
        // Away over a whole day that ends before 08:00: the 08:00 of the day between has passed.
        {"AwayUntilBeforeEight", At(3, 10), At(5, 7), true, true},
        {"ClockSetBackADay", At(5, 10), At(4, 10), false, false},
        {"FirstCheck", std::nullopt, At(5, 10), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataMgr::ResetCaches();
        if (c.last)
            SaveMgr::SetDateTime(Key::TimeResetCheckTime, *c.last);
        else
            SaveMgr::DeleteKey(Key::TimeResetCheckTime);
        Played();
        energyGiftRefreshes = 0;
        SetNow(c.now);
        Mgr().Check();
        EXPECT_EQ(MidnightRan(), c.midnight);
        EXPECT_EQ(EightRan(), c.eight);
        EXPECT_EQ(energyGiftRefreshes, c.midnight ? 1 : 0);
        // The check time is now, also when the clock went back.
        EXPECT_EQ(SaveMgr::GetDateTime(Key::TimeResetCheckTime), c.now);
    }
}

TEST_F(DailyResetTest, AfterTheClockWentBackTheNextResetTimeRunsAgain) {
    SaveMgr::SetDateTime(Key::TimeResetCheckTime, At(5, 10));
    SetNow(At(4, 10));
    Played();
    Mgr().Check();
    EXPECT_EQ(MidnightRan(), false);
    SetNow(At(5, 0, 0, 5));
    Mgr().Check();
    EXPECT_EQ(MidnightRan(), true);
    EXPECT_EQ(energyGiftRefreshes, 1);
}

TEST_F(DailyResetTest, ThresholdFlagsSurviveOnlyADayThatPassedThem) {
    struct Case {
        Key count;
        int value;
        Key flag;
        bool kept; // within one day; after three days every flag clears
    };
    const Case cases[] = {
        {Key::DailyCostDiamond, 40, Key::CostDiamondDailyMoreThanThreshould, true},
        {Key::DailyCostDiamond, 39, Key::CostDiamondDailyMoreThanThreshould, false},
        {Key::DailyCostDiamondTimes, 5, Key::CostDiamondTimesDailyMoreThanThreshold, true},
        {Key::DailyCostDiamondTimes, 4, Key::CostDiamondTimesDailyMoreThanThreshold, false},
        {Key::DailyWatchVideo, 10, Key::DailyWatchVideoMoreThanThreashold, true},
        {Key::DailyWatchVideo, 9, Key::DailyWatchVideoMoreThanThreashold, false},
        {Key::DailyOpenShop, 4, Key::DailyOpenShopMoreThanThreshold, true},
        {Key::DailyOpenShop, 3, Key::DailyOpenShopMoreThanThreshold, false},
    };
    for (const Case& c : cases) {
        for (const bool threeDays : {false, true}) {
            SCOPED_TRACE(SaveMgr::KeyName(c.count) + " " + std::to_string(c.value) + (threeDays ? " 3d" : " 1d"));
            SaveMgr::SetDateTime(Key::TimeResetCheckTime, threeDays ? At(2, 23, 59, 30) : At(4, 23, 59, 30));
            SetNow(At(5, 0, 0, 30));
            SaveMgr::SetInt(c.count, c.value);
            SaveMgr::SetInt(c.flag, 2);
            Mgr().Check();
            EXPECT_EQ(SaveMgr::GetInt(c.flag), c.kept && !threeDays ? 2 : 0);
            EXPECT_EQ(SaveMgr::GetInt(c.count), 0);
        }
    }
}

TEST_F(DailyResetTest, TheDiamondGiftsWeekStartsOnTheDevicesUtcMonday) {
    struct Case {
        const char* name;
        DateTime localNow;
        int offsetMinutes;
        bool weekly;
    };
    const Case cases[] = {
        {"Monday", At(4, 8, 30), 0, true},
        {"Tuesday", At(5, 8, 30), 0, false},
        // Monday morning at UTC+9 is still Sunday in UTC.
        {"MondayEastOfUtc", At(4, 8, 30), 9 * 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played();
        SetNow(c.localNow, c.offsetMinutes);
        SaveMgr::SetDateTime(Key::TimeResetCheckTime, c.localNow.AddSeconds(-3600));
        Mgr().Check();
        EXPECT_FALSE(SaveMgr::GetBool(Key::DiamondGiftHasPoped));
        EXPECT_EQ(SaveMgr::GetBool(Key::DiamondGiftHasBuy), !c.weekly);
        EXPECT_EQ(SaveMgr::GetInt(Key::DiamondGiftPopTimes), c.weekly ? 0 : 2);
    }
}

TEST_F(DailyResetTest, ChecksOnceMoreThanASecondOfGameTimeHasPassed) {
    SaveMgr::SetDateTime(Key::TimeResetCheckTime, At(4, 23, 59, 50));
    SetNow(At(5, 0, 0, 5));
    Played();
    Step(0.25, 4); // exactly one second: not yet
    EXPECT_EQ(MidnightRan(), false);
    Step(0.25);
    EXPECT_EQ(MidnightRan(), true);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::TimeResetCheckTime), At(5, 0, 0, 5));
    // The next day's midnight comes with the clock.
    Played();
    SetNow(At(6, 0, 0, 1));
    Step(0.25, 5);
    EXPECT_EQ(MidnightRan(), true);
    EXPECT_EQ(energyGiftRefreshes, 2);
}

// Needs the privileges (their own package): enable once DailyEnergyPrivilege keeps its end time.
TEST_F(DailyResetTest, TheDailyEnergyItemComesAtEachMidnightWhileThePrivilegeLasts) {
    PrivilegeList::Instance().Init();
    SetNow(At(4, 10));
    DailyEnergyPrivilege::Instance().Extend(2, 0, 0, 0); // until the 6th, 10:00
    const auto pending = [] { return PlayerDataMgr::GetPendingRewards("main").size(); };
    struct Case {
        DateTime last;
        DateTime now;
        bool item;
    };
    const Case cases[] = {
        {At(4, 23, 59, 30), At(5, 0, 0, 30), true},
        {At(5, 0, 0, 30), At(5, 12), false}, // once a day
        {At(5, 23, 59, 30), At(6, 0, 0, 30), true},
        {At(6, 23, 59, 30), At(7, 0, 0, 30), false}, // ended on the 6th
    };
    for (const Case& c : cases) {
        const std::size_t before = pending();
        SaveMgr::SetDateTime(Key::TimeResetCheckTime, c.last);
        SetNow(c.now);
        Mgr().Check();
        EXPECT_EQ(pending() > before, c.item) << c.now.Day();
    }
}

} // namespace
} // namespace Game
