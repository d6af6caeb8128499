/*
 * Steps simulated frames and checks how PlayTimeMgr turns them into play-time counters, read both
 * as stored SaveMgr values and through the manager's getters. The stored values move about once a
 * second, while the getters also include the time not yet stored. The fixture clears the caches
 * and both pause flags before Start, and stops the manager before the caches are dropped again.
 * The pause cases run as a parameterised suite on top of the same fixture.
 */
#include "board/PlayTimeMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;

class PlayTimeTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        // The manager is a single shared instance, so a pause flag set by an earlier test would
        // still hold here and stop the counters.
        Mgr().SetMergePaused(false);
        Mgr().SetAppPaused(false);
        Mgr().Start();
    }
    void TearDown() override {
        Mgr().Stop();
        PlayerDataMgr::ResetCaches();
        EngineFixture::TearDown();
    }
    static PlayTimeMgr& Mgr() { return PlayTimeMgr::Instance(); }
};

TEST_F(PlayTimeTest, At59FramesASecondCountersStepAboutOnceASecond) {
    std::vector<float> increments;
    float last = 0;
    // 590 frames of 1/59 s make ten seconds. If rounding leaves 59 frames just short of a second,
    // the step comes on the 60th, and 590 / 60 gives nine whole steps, hence nine or ten.
    for (int frame = 0; frame < 59 * 10; ++frame) {
        Step(1.0 / 59.0);
        const float now = SaveMgr::GetFloat(Key::GameTime);
        if (now != last) increments.push_back(now - last);
        last = now;
    }
    ASSERT_GE(increments.size(), 9u);
    ASSERT_LE(increments.size(), 10u);
    for (float step : increments) {
        EXPECT_GE(step, 1.f - 1e-4f);
        EXPECT_LE(step, 1.f + 1.f / 59.f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::DailyGameTime), last);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::MergeTime), last);
}

TEST_F(PlayTimeTest, ReadersSeeTheTimeSinceTheLastStep) {
    Step(0.25, 4);
    const float stored = SaveMgr::GetFloat(Key::GameTime);
    EXPECT_NEAR(stored, 1.f, 1e-3);
    // Half a second is too short for another stored step, so only the getters may show it: about
    // 1.5 against a stored 1.
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::GameTime), stored);
    EXPECT_NEAR(Mgr().GetGameTime(), stored + 0.5f, 1e-3);
    EXPECT_NEAR(Mgr().GetDailyGameTime(), stored + 0.5f, 1e-3);
    EXPECT_NEAR(Mgr().GetMergeTime(), stored + 0.5f, 1e-3);
}

struct PauseCase {
    const char* name;
    bool mergePaused;
    bool appPaused;
    float game;  // added to the total and the daily time
    float merge; // added to the merge time
};

class PlayTimePauseTest : public PlayTimeTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PlayTimePauseTest, TenMinutes) {
    const PauseCase& c = GetParam();
    Mgr().SetMergePaused(c.mergePaused);
    Mgr().SetAppPaused(c.appPaused);
    // 2400 frames of a quarter second are 600 seconds, the figure used in the cases.
    Step(0.25, 4 * 600);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::GameTime), c.game, 1e-2);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::DailyGameTime), c.game, 1e-2);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::MergeTime), c.merge, 1e-2);
    // The paused time is dropped, never counted once the pause ends.
    Mgr().SetMergePaused(false);
    Mgr().SetAppPaused(false);
    Step(0.25, 4);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::GameTime), c.game + 1.f, 1e-2);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::MergeTime), c.merge + 1.f, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayTimePauseTest,
                         ::testing::Values(PauseCase{"Playing", false, false, 600.f, 600.f},
                                           PauseCase{"MainMapOpen", true, false, 600.f, 0.f},
                                           PauseCase{"AppPaused", false, true, 0.f, 0.f},
                                           PauseCase{"BothPaused", true, true, 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTimeTest, CountersSurviveARestartAndTheDailyReset) {
    Step(0.25, 4 * 30);
    Mgr().Stop();
    // With the caches dropped between Stop and Start, the 30 seconds have to come back from what
    // was saved.
    PlayerDataMgr::ResetCaches();
    Mgr().Start();
    EXPECT_NEAR(Mgr().GetGameTime(), 30.f, 1e-2);
    Mgr().ResetDailyGameTime();
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::DailyGameTime), 0.f);
    Step(0.25, 4 * 5);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::DailyGameTime), 5.f, 1e-2);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::GameTime), 35.f, 1e-2);
}

TEST_F(PlayTimeTest, FirstDayOnlineTimeStopsAfter24Hours) {
    SaveMgr::SetDateTime(Key::FirstOpenTime, GameClock::Now().AddSeconds(-23 * GameClock::SecondsPerHour));
    Step(0.25, 4 * 10);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::OnlineTimeFirst24), 10.f, 1e-2);
    // Moving the first opening two days back closes the 24-hour window: the total goes on from 10
    // to 20 while the first-day counter stays at 10.
    SaveMgr::SetDateTime(Key::FirstOpenTime, GameClock::Now().AddDays(-2));
    Step(0.25, 4 * 10);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::GameTime), 20.f, 1e-2);
    EXPECT_NEAR(SaveMgr::GetFloat(Key::OnlineTimeFirst24), 10.f, 1e-2);
}

} // namespace
} // namespace Game
