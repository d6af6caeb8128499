/*
 * Derives the current time from one start reading plus the engine's elapsed real time, and
 * converts between DateTime and whole milliseconds since the epoch. AnchorClock fills the static
 * fields, and Now and UtcNow test the stored milliseconds to choose between anchor and device. The
 * TodayAt group builds on those two, so it follows the anchor as well.
 */
#include "core/GameClock.h"

#include "engine/app/Context.h"
#include "engine/platform/Clock.h"

#include <cmath>

namespace Game {

namespace {

const Engine::WallClock& Wall() {
    static const Engine::WallClock systemClock;
    if (Engine::HasContext() && Engine::Ctx().wallClock) return *Engine::Ctx().wallClock;
    return systemClock;
}

// If the engine clock is absent both at anchoring and later, elapsed time is 0 and an anchored
// time stands still.
double RealTimeSinceStartUp() {
    if (Engine::HasContext() && Engine::Ctx().clock) return Engine::Ctx().clock->RealTime();
    return 0;
}

std::int64_t DeviceUtcMillis() {
    return Wall().UtcMillis();
}

std::int64_t DeviceLocalMillis() {
    const Engine::WallClock& wall = Wall();
    // The offset is widened before multiplying; 120 minutes add 7,200,000 ms.
    return wall.UtcMillis() + static_cast<std::int64_t>(wall.LocalOffsetMinutes()) * 60'000;
}

} // namespace

void GameClock::AnchorClock() {
    localMillis = ToEpochMilliseconds(DeviceLocalNow());
    localAnchor = FromEpochMilliseconds(localMillis);
    utcMillis = ToEpochMilliseconds(DeviceUtcNow());
    utcAnchor = FromEpochMilliseconds(utcMillis);
    // One mark serves both anchors, so local and UTC time advance by the same elapsed amount.
    realTimeMark = RealTimeSinceStartUp();
}

void GameClock::ResetAnchor() {
    localMillis = 0;
    localAnchor = {};
    utcMillis = 0;
    utcAnchor = {};
    realTimeMark = 0;
}

DateTime GameClock::AnchoredNow(DateTime anchor) {
    // Part milliseconds round up: 1.2341 s elapsed adds 1235 ms.
    const double elapsed = RealTimeSinceStartUp() - realTimeMark;
    return anchor.AddMilliseconds(static_cast<std::int64_t>(std::ceil(elapsed * 1000.0)));
}

double GameClock::EngineTime() {
    if (!Engine::HasContext()) return 0.0;
    const Engine::Clock* clock = Engine::Ctx().clock.get();
    return clock ? clock->GameTime() : 0.0;
}

DateTime GameClock::Now() {
    // Zero doubles as the mark for no anchor, so a device set to 1970 or earlier keeps being read
    // directly.
    return localMillis <= 0 ? DeviceLocalNow() : AnchoredNow(localAnchor);
}

DateTime GameClock::UtcNow() {
    return utcMillis <= 0 ? DeviceUtcNow() : AnchoredNow(utcAnchor);
}

DateTime GameClock::DeviceLocalNow() {
    return FromEpochMilliseconds(DeviceLocalMillis());
}

DateTime GameClock::DeviceUtcNow() {
    return FromEpochMilliseconds(DeviceUtcMillis());
}

double GameClock::LocalEpochSeconds() {
    return static_cast<double>(DeviceLocalMillis()) / 1000.0;
}

std::int64_t GameClock::LocalEpochMilliseconds() {
    return DeviceLocalMillis();
}

double GameClock::UtcEpochSeconds() {
    return static_cast<double>(DeviceUtcMillis()) / 1000.0;
}

std::int64_t GameClock::UtcEpochMilliseconds() {
    return DeviceUtcMillis();
}

DateTime GameClock::TodayAt(int hour, int minute, int second) {
    // The parts are not range-checked: 1:30:15 adds 5415 s, and hour 24 adds 86400 s, a whole day.
    return Now().Date().AddSeconds(std::int64_t{hour} * SecondsPerHour + std::int64_t{minute} * SecondsPerMinute +
                                   second);
}

double GameClock::TodayAtEpochSeconds(int hour, int minute, int second) {
    return TodayAt(hour, minute, second).SecondsSince(Epoch);
}

DateTime GameClock::UtcTodayAt(int hour, int minute, int second) {
    return UtcNow().Date().AddSeconds(std::int64_t{hour} * SecondsPerHour + std::int64_t{minute} * SecondsPerMinute +
                                      second);
}

double GameClock::UtcTodayAtEpochSeconds(int hour, int minute, int second) {
    return UtcTodayAt(hour, minute, second).SecondsSince(Epoch);
}

std::int64_t GameClock::ToEpochMilliseconds(DateTime time) {
    const std::int64_t ticks = time.TicksSince(Epoch);
    const std::int64_t unit = DateTime::TicksPerMillisecond;
    // Floor division, then round the remainder half to even.
    std::int64_t q = ticks / unit;
    // Division truncates toward zero, so a time before the epoch leaves a negative remainder. With
    // a unit of 10, -25 ticks give q -2 and r -5, corrected to -3 and 5; the half then rounds to
    // the even -2.
    std::int64_t r = ticks % unit;
    if (r < 0) {
        r += unit;
        --q;
    }
    if (r * 2 > unit || (r * 2 == unit && q % 2 != 0)) ++q;
    return q;
}

DateTime GameClock::FromEpochMilliseconds(std::int64_t millis) {
    return Epoch.AddMilliseconds(millis);
}

} // namespace Game
