/*
 * Checks the game clock against a fake device clock, along with the device settings, the date
 * type, the frame rate meter and the keys that wipe saved data. The clock tests set the device
 * time, anchor the clock, then move device time and engine time apart to see which of the two each
 * reader follows. The date and meter tests need no engine: they call the types directly, and the
 * meter is handed its time stamps by the test. The wipe tests script key presses and look at the
 * preferences, the save folder and the quit request afterwards.
 */
#include "core/GameClock.h"
#include "core/DataWipeKeys.h"
#include "core/DateTime.h"
#include "core/DeviceSettings.h"
#include "core/FrameRateMeter.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace Game {
namespace {

constexpr int OffsetMinutes = 8 * 60;
constexpr std::int64_t MinuteMs = 60'000;
constexpr std::int64_t HourMs = 60 * MinuteMs;

std::string Text(DateTime t) {
    return StaticHelpers::FormatDateTime(t);
}

// A headless app whose device clock is a fake one, UTC+8, and a clock with no anchor.
class GameClockTest : public Engine::Testing::EngineFixture {
protected:
    // Filled in by the constructor, which runs before SetUp, so the screen values are there when
    // the base fixture sets up.
    GameClockTest() {
        config.windowWidth = 1080;
        config.windowHeight = 2400;
        config.safeTop = 90;
        config.safeBottom = 60;
    }

    // The base comes first because Ctx() is used below. The raw pointer is taken before the move,
    // which hands ownership of the clock to the context.
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
    }

    // The anchor is static and would outlive this fixture, so it is cleared here as well as in
    // SetUp.
    void TearDown() override {
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    // Sets the device clock so that the local time reads the given text.
    void SetLocal(std::string_view localText) {
        // The text is read as local time and the offset is then taken off to get UTC: 10:00 less
        // 480 minutes sets the clock to 02:00 UTC.
        const DateTime local = StaticHelpers::ParseDateTime(localText);
        wall->Set(GameClock::ToEpochMilliseconds(local) - OffsetMinutes * MinuteMs, OffsetMinutes);
    }

    // Not owned, and null until SetUp has run.
    Engine::FakeWallClock* wall = nullptr;
};

TEST_F(GameClockTest, BeforeTheAnchorNowReadsTheDeviceClock) {
    SetLocal("2024-03-05 10:00:00");
    EXPECT_FALSE(GameClock::IsAnchored());
    EXPECT_EQ(Text(GameClock::Now()), "2024-03-05 10:00:00");
    EXPECT_EQ(Text(GameClock::UtcNow()), "2024-03-05 02:00:00");
    // With no anchor, a change of the device clock shows at once.
    wall->AddMillis(-HourMs);
    EXPECT_EQ(Text(GameClock::Now()), "2024-03-05 09:00:00");
}

TEST_F(GameClockTest, AnchoredTimeFollowsRealTimeNotTheDeviceClock) {
    SetLocal("2024-03-05 10:00:00");
    // InitDevice also anchors the clock, which the next line requires.
    DeviceSettings::InitDevice();
    ASSERT_TRUE(GameClock::IsAnchored());
    const double localSecondsAtAnchor = GameClock::LocalEpochSeconds();

    wall->AddMillis(-HourMs); // the player sets the device clock back an hour
    // 300 steps of one second are five minutes, so the anchored time goes from 10:00 to 10:05 in
    // spite of the hour taken off. The fake device clock does not move with the steps.
    Step(1.0, 300);

    EXPECT_EQ(Text(GameClock::Now()), "2024-03-05 10:05:00");
    EXPECT_EQ(Text(GameClock::UtcNow()), "2024-03-05 02:05:00");
    // The epoch readers follow the device clock.
    EXPECT_DOUBLE_EQ(GameClock::LocalEpochSeconds(), localSecondsAtAnchor - 3600);
    EXPECT_EQ(GameClock::UtcEpochMilliseconds(), wall->UtcMillis());
    // The local reader is the UTC one plus the offset, here 8 hours or 28,800,000 ms.
    EXPECT_EQ(GameClock::LocalEpochMilliseconds() - GameClock::UtcEpochMilliseconds(), OffsetMinutes * MinuteMs);
    EXPECT_EQ(Text(GameClock::DeviceLocalNow()), "2024-03-05 09:00:00");
}

TEST_F(GameClockTest, ElapsedRealTimeRoundsUpToWholeMilliseconds) {
    SetLocal("2024-03-05 10:00:00");
    GameClock::AnchorClock();
    const DateTime anchor = GameClock::Now();
    // 0.4 ms after the anchor already counts as one whole millisecond.
    Step(0.0004);
    EXPECT_EQ(GameClock::Now().TicksSince(anchor), DateTime::TicksPerMillisecond);
    // The rounding applies to the total since the anchor: 0.4 + 0.6 is 1.0 ms and stays 1.
    // Rounding each step by itself would give 2.
    Step(0.0006);
    EXPECT_EQ(GameClock::Now().TicksSince(anchor), DateTime::TicksPerMillisecond);
}

TEST_F(GameClockTest, TodayAtUsesTheDateOfTheAnchoredClock) {
    // 01:30 local is 17:30 of the day before in UTC.
    SetLocal("2024-03-05 01:30:00");
    GameClock::AnchorClock();
    // Two days back on the device clock must not change the date used below.
    wall->AddMillis(-48 * HourMs);

    EXPECT_EQ(Text(GameClock::TodayAt(0, 0, 0)), "2024-03-05 00:00:00");
    EXPECT_EQ(Text(GameClock::TodayAt(23, 59, 59)), "2024-03-05 23:59:59");
    // The UTC date is still 4 March, so the hour is put on that day.
    EXPECT_EQ(Text(GameClock::UtcTodayAt(5, 0, 0)), "2024-03-04 05:00:00");
    const double startOfDay = GameClock::TodayAtEpochSeconds(0, 0, 0);
    EXPECT_DOUBLE_EQ(GameClock::TodayAtEpochSeconds(5, 0, 0) - startOfDay, 5.0 * GameClock::SecondsPerHour);
    // The local date is converted as it reads, with no offset taken off, so the result is local
    // epoch seconds and not a UTC instant.
    EXPECT_DOUBLE_EQ(startOfDay, static_cast<double>(GameClock::ToEpochMilliseconds(
                                     StaticHelpers::ParseDateTime("2024-03-05 00:00:00"))) /
                                     1000.0);
    // The UTC date is one day behind here, so the two midnights differ by exactly one day and not
    // by the 8 hour offset.
    EXPECT_DOUBLE_EQ(GameClock::UtcTodayAtEpochSeconds(0, 0, 0), startOfDay - GameClock::SecondsPerDay);

    // Crossing midnight in real time moves "today".
    Step(1.0, 23 * 3600);
    // 23 hours after 01:30 it is 00:30 on the next day.
    EXPECT_EQ(Text(GameClock::TodayAt(0, 0, 0)), "2024-03-06 00:00:00");
}

TEST_F(GameClockTest, InitDeviceSetsFrameRateTouchAndSafeArea) {
    // Both settings start at values other than the expected ones, so the checks prove that
    // InitDevice changed them.
    Ctx().clock->SetTargetFrameRate(30);
    Ctx().input->SetMultiTouch(true);
    DeviceSettings::InitDevice();
    EXPECT_EQ(Ctx().clock->TargetFrameRate(), 60);
    EXPECT_FALSE(Ctx().input->MultiTouch());
    // The rectangle is measured from the bottom edge: y is the 60 px bottom inset and the height
    // is 2400 - 90 - 60 = 2250.
    EXPECT_EQ(DeviceSettings::RecordedSafeArea(), (Engine::Rect{0, 60, 1080, 2250}));
    // Safe area from y 60 to y 2310 on a 2400 px screen.
    EXPECT_NEAR(DeviceSettings::GetSafeTopFraction(), 0.0375f, 1e-6f);
    // 60 / 2400 is 0.025, and the top fraction above is 90 / 2400 = 0.0375.
    EXPECT_FLOAT_EQ(DeviceSettings::GetSafeBottomFraction(), 0.025f);
}

TEST_F(GameClockTest, DesktopIsNotMobile) {
    EXPECT_FALSE(DeviceSettings::IsMobile());
    EXPECT_TRUE(DeviceSettings::IsDesktopOrEditor());
    Engine::AppConfig phone;
    phone.pretendPhone = true;
    // The answers change straight after Configure, so they must be worked out on each call and not
    // remembered from the first.
    Ctx().platform->Configure(phone);
    EXPECT_TRUE(DeviceSettings::IsMobile());
    EXPECT_FALSE(DeviceSettings::IsDesktopOrEditor());
}

TEST(GameClockConversionTest, EpochMilliseconds) {
    EXPECT_EQ(GameClock::ToEpochMilliseconds(DateTime::Make(1970, 1, 1, 0, 0, 1)), 1000);
    EXPECT_EQ(GameClock::FromEpochMilliseconds(86'400'000), DateTime::Make(1970, 1, 2));
    // One millisecond before the epoch belongs to the previous day, so negative values must carry
    // down through all the fields.
    EXPECT_EQ(GameClock::FromEpochMilliseconds(-1), DateTime::Make(1969, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(GameClock::ToEpochMilliseconds(DateTime::MinValue()), -62'135'596'800'000);
    // Far outside the calendar: clamped, not wrapped.
    EXPECT_EQ(GameClock::FromEpochMilliseconds(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(GameClock::FromEpochMilliseconds(INT64_MIN), DateTime::MinValue());

    // Sub-millisecond ticks round to the nearest millisecond, halves to even.
    struct Case {
        // A millisecond has 10,000 ticks. 15'000 is 1.5 ms and goes to 2, while 25'000 is 2.5 ms
        // and also goes to 2. Negative values mirror this: -5'000 gives 0 and -5'001 gives -1.
        std::int64_t ticksAfterEpoch;
        std::int64_t millis;
    } cases[] = {{4'999, 0},  {5'000, 0},   {5'001, 1},    {15'000, 2},  {25'000, 2},
                 {-5'000, 0}, {-5'001, -1}, {-15'000, -2}, {-14'999, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameClock::ToEpochMilliseconds(GameClock::Epoch.AddTicks(c.ticksAfterEpoch)), c.millis)
            << c.ticksAfterEpoch;
}

TEST(DateTimeTest, CalendarFieldsAndTicks) {
    // Ticks count from the start of year 1, so the Unix epoch is a large positive number.
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::Make(2024, 1, 1).Ticks(), 638'396'640'000'000'000);
    // A leap day, so the fields after it depend on the leap year rule.
    const DateTime t = DateTime::Make(2024, 2, 29, 7, 8, 9, 123);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 7);
    EXPECT_EQ(t.Minute(), 8);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfWeek(), Weekday::Thursday);
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), Weekday::Monday);
    EXPECT_EQ(DateTime::UnixEpoch().DayOfWeek(), Weekday::Thursday);
    // 9'999 ticks past the last millisecond is the final tick before year 10000.
    EXPECT_EQ(DateTime::MaxValue(), DateTime::Make(9999, 12, 31, 23, 59, 59, 999).AddTicks(9'999));

    // Starts with a known value, so the check after the loop can show that a failed TryMake leaves
    // its output alone.
    DateTime out = t;
    // Each row breaks one field: 29 February outside a leap year, month 13, 31 April, year 0, hour
    // 24, minute 60 and second -1.
    for (auto [y, mo, d, h, mi, s] : {std::tuple{2023, 2, 29, 0, 0, 0},
                                      {2024, 13, 1, 0, 0, 0},
                                      {2024, 4, 31, 0, 0, 0},
                                      {0, 1, 1, 0, 0, 0},
                                      {2024, 1, 1, 24, 0, 0},
                                      {2024, 1, 1, 0, 60, 0},
                                      {2024, 1, 1, 0, 0, -1}})
        EXPECT_FALSE(DateTime::TryMake(y, mo, d, h, mi, s, 0, out)) << y << "-" << mo << "-" << d;
    EXPECT_EQ(out, t);

    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddMilliseconds(-1), DateTime::MinValue());
    // This many seconds does not fit in 64 bits once turned into ticks, so the sum has to be
    // clamped before it can wrap round to a wrong date.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTimeTest, TickText) {
    const DateTime t = DateTime::Make(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(DateTime::FromTickText(t.ToTickText()), t);
    EXPECT_EQ(DateTime::FromTickText("638396640000000000"), DateTime::Make(2024, 1, 1));
    EXPECT_EQ(DateTime::FromTickText("0"), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().ToTickText(), "0");
    // Text must be digits from end to end and within range; 3155378976000000000 is one tick past
    // MaxValue. A failure gives MinValue, the same as "0", so a caller can't tell the two apart.
    for (const char* bad :
         {"", "abc", "12x", " 5", "5 ", "-1", "+", "-", "0x10", "3155378976000000000", "99999999999999999999999"})
        EXPECT_EQ(DateTime::FromTickText(bad), DateTime::MinValue()) << '"' << bad << '"';
}

} // namespace
} // namespace Game

namespace Game {
namespace {

TEST(FrameRateMeterTest, SamplesEveryHalfSecond) {
    FrameRateMeter meter;
    EXPECT_TRUE(meter.IsStarted());
    // 60 frames a second: the sample comes with the first frame more than 0.5 s after the last one.
    int frame = 0;
    for (; frame < 30; ++frame)
        meter.OnTick((frame + 1) / 60.0);
    // The 30th frame falls at 0.5 s, which is not yet more than half a second, so there is no
    // sample and the rate is still 0.
    EXPECT_EQ(meter.GetFps(), 0.f);
    // The 31st frame closes the window: 31 frames in 31/60 s are 60 fps.
    meter.OnTick(31 / 60.0);
    EXPECT_FLOAT_EQ(meter.GetFps(), 60.f);
    EXPECT_EQ(meter.GetFpsRounded(), 60);

    // Twelve frames in the next 0.6 s: 20 fps.
    for (int i = 1; i <= 12; ++i)
        meter.OnTick(31 / 60.0 + i * 0.05);
    // The frames are 0.05 s apart, so the rate is 20 whichever frame closes the window; 11 frames
    // in 0.55 s give the same as 10 in 0.5 s.
    EXPECT_NEAR(meter.GetFps(), 20.f, 1e-3f);
}

TEST(FrameRateMeterTest, RecordsMinimumMaximumAndAverage) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.StopRecording(), (FrameRateRecord{0, 0, 0})); // nothing recorded
    // One sample window of 0.6 s holding `frames` frames: a rate of frames / 0.6.
    double base = 0;
    // All frames but the last are squeezed into less than 0.5 s, so none of them can close the
    // window early: with 18 frames the 17th comes at about 0.47 s. The last one, at 0.6 s, takes
    // the sample and moves the base on for the next window.
    auto window = [&](int frames) {
        for (int i = 1; i < frames; ++i)
            meter.OnTick(base + 0.5 * i / frames);
        meter.OnTick(base += 0.6);
    };
    // This is 60 / 0.6 = 100 fps, which would show up as the maximum if it were counted.
    window(60); // before recording: not counted
    meter.StartRecording();
    for (int frames : {18, 30, 36}) // 30, 50 and 60 fps
        window(frames);
    EXPECT_EQ(meter.GetFpsRounded(), 60);
    // The fields are minimum, maximum and average: (30 + 50 + 60) / 3 is 46.7, rounded to 47.
    EXPECT_EQ(meter.StopRecording(), (FrameRateRecord{30, 60, 47}));
    EXPECT_FALSE(meter.IsRecording());
    // 10 fps, which would pull the minimum down if the meter were still recording.
    window(6);
    EXPECT_EQ(meter.StopRecording(), (FrameRateRecord{30, 60, 47})); // not recording: unchanged
    // A new recording drops the old figures, and stopping it before any sample gives zeros.
    meter.StartRecording();
    EXPECT_EQ(meter.StopRecording(), (FrameRateRecord{0, 0, 0}));
}

TEST(FrameRateMeterTest, RoundsHalvesToEven) {
    struct Case {
        double value;
        // Just past the half, 2.5000001 goes up to 3. NaN gives 0 and a value beyond the int range
        // is clamped, as converting either one directly would be undefined.
        int rounded;
    } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {2.5000001, 3},    {59.49, 59},
                 {-0.5, 0}, {-1.5, -2}, {-2.6, -3}, {std::nan(""), 0}, {1e300, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameRateMeter::RoundHalfEven(c.value), c.rounded) << c.value;
}

// Puts data in both places a wipe has to clear, a flushed preference and a file in the save
// folder, so each test can see whether they survived.
class DataWipeKeysTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The node starts in an ordinary scene; the first test finds it in the persistent one, so
        // adding the component has moved it.
        Engine::Node* node = Ctx().scenes->CreateEmpty("Level")->CreateNode("dev");
        wipe = node->Add<DataWipeKeys>();
        Ctx().prefs->WriteInt("CurLevel", 7);
        Ctx().prefs->Flush();
        ASSERT_TRUE(Engine::Files::CreateDir(SaveMgr::SaveFolder()));
        ASSERT_TRUE(Engine::Files::WriteText(SaveMgr::SaveFolder() + "/main", "{}"));
        StepFrames();
    }

    Engine::InputScript& Script() { return Ctx().input->Script(); }

    DataWipeKeys* wipe = nullptr;
};

TEST_F(DataWipeKeysTest, DeleteAloneDoesNothing) {
    EXPECT_TRUE(wipe->GetNode()->GetScene()->IsPersistent());
    Script().KeyDown(Engine::Key::Delete);
    StepFrames(5);
    // Entry 1 is the Delete key, and its held state lasts across frames until the key goes up.
    EXPECT_TRUE(wipe->Keys()[1].held);
    Script().KeyUp(Engine::Key::Delete);
    // Control goes down after Delete has been let go, so the two are never held together and
    // nothing is wiped.
    Script().KeyDown(Engine::Key::LeftControl, 1);
    StepFrames(5);
    EXPECT_EQ(Ctx().prefs->ReadInt("CurLevel"), 7);
    EXPECT_TRUE(Engine::Files::Exists(SaveMgr::SaveFolder() + "/main"));
    EXPECT_FALSE(Ctx().platform->QuitRequested());
}

TEST_F(DataWipeKeysTest, ControlWhileDeleteIsHeldWipesAndQuits) {
    Script().KeyDown(Engine::Key::Delete);
    // Delete is already down when Control follows, and the five frames below leave room for the
    // delay of 3.
    Script().KeyDown(Engine::Key::LeftControl, 3);
    StepFrames(5);
    EXPECT_FALSE(Ctx().prefs->Contains("CurLevel"));
    // The removal has already been written out, so it does not depend on a later flush.
    EXPECT_FALSE(Ctx().prefs->HasUnsavedChanges());
    EXPECT_FALSE(Engine::Files::Exists(SaveMgr::SaveFolder()));
    EXPECT_TRUE(Ctx().platform->QuitRequested());
    EXPECT_TRUE(Logs().Contains("清空数据"));
    // The wipe also resets the held flags, so keys that are still down don't count as held
    // afterwards.
    for (const auto& k : wipe->Keys())
        EXPECT_FALSE(k.held);

    // The way out still writes the old game (a board leaving its scene, the frame's last changes): none of it
    // reaches the next start.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 7);
    ASSERT_TRUE(Engine::Files::CreateDir(SaveMgr::SaveFolder()));
    ASSERT_TRUE(Engine::Files::WriteText(SaveMgr::SaveFolder() + "/main", "{}"));
    // After a wipe, Flush must throw away the value just set and delete the folder made again
    // above, where it would normally save.
    SaveMgr::Flush();
    EXPECT_FALSE(Ctx().prefs->Contains("CurLevel"));
    EXPECT_FALSE(Engine::Files::Exists(SaveMgr::SaveFolder()));
}

} // namespace
} // namespace Game
