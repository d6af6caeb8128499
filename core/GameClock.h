#pragma once
// The game's notion of now. AnchorClock (run once by DeviceSettings::InitDevice at start-up) reads the
// device's local and UTC time together with the engine's real time since start-up; from then on Now and
// UtcNow are the anchor plus the real time elapsed since, so changing the device clock while the game
// runs does not move game timers. Before the anchor they read the device clock.
//
// The Epoch* readers always read the device clock. The local variants count local wall-clock time as if it
// were UTC, so they differ from Unix time by the time-zone offset.
//
// The device clock is Ctx().wallClock (a real one when no context is installed); the real time is
// Ctx().clock->RealTime().
#include "core/DateTime.h"

#include <cstdint>

namespace Game {

class GameClock {
public:
    static constexpr int SecondsPerMinute = 60;
    static constexpr int SecondsPerHour = 3600;
    static constexpr int SecondsPerDay = 86400;
    // 1970-01-01 00:00:00.000, without time zone.
    static constexpr DateTime Epoch = DateTime::UnixEpoch();

    static void AnchorClock();
    // Forgets the anchor (a restarted game, tests): Now reads the device clock again until the next anchor.
    static void ResetAnchor();
    static bool IsAnchored() { return localMillis > 0; }

    static DateTime Now();
    static DateTime UtcNow();
    // The engine's scaled game time in seconds (what the once-a-second throttles count); 0 without a context or
    // a clock.
    static double EngineTime();

    static double LocalEpochSeconds();
    static std::int64_t LocalEpochMilliseconds();
    static double UtcEpochSeconds();
    static std::int64_t UtcEpochMilliseconds();

    // The date of Now at that time of day, and that date-time minus the epoch in seconds.
    static DateTime TodayAt(int hour, int minute, int second);
    static double TodayAtEpochSeconds(int hour, int minute, int second);
    // The same on the date of UtcNow.
    static DateTime UtcTodayAt(int hour, int minute, int second);
    static double UtcTodayAtEpochSeconds(int hour, int minute, int second);

    // Milliseconds from the epoch, rounded to the nearest whole millisecond (halves to even).
    static std::int64_t ToEpochMilliseconds(DateTime time);
    // The epoch plus that many milliseconds (clamped to the calendar's range).
    static DateTime FromEpochMilliseconds(std::int64_t millis);

    // The device clock itself.
    static DateTime DeviceLocalNow();
    static DateTime DeviceUtcNow();

private:
    static DateTime AnchoredNow(DateTime anchor);

    static inline std::int64_t localMillis = 0;
    static inline DateTime localAnchor{};
    static inline std::int64_t utcMillis = 0;
    static inline DateTime utcAnchor{};
    static inline double realTimeMark = 0;
};

} // namespace Game
