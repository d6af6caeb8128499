#pragma once
// A calendar date and time without time zone, counted in ticks: 100-nanosecond intervals since
// 0001-01-01 00:00:00. Tick 0 is the minimum date; the maximum is 9999-12-31 23:59:59.9999999. The
// arithmetic clamps to that range instead of failing. Stored dates are written as their tick count in
// decimal text (ToTickText / FromTickText).
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Game {

enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // Days from 0001-01-01 to 10000-01-01.
    static constexpr std::int64_t DaysInRange = 3'652'059;
    static constexpr std::int64_t MaxTicks = DaysInRange * TicksPerDay - 1;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;

    constexpr DateTime() = default;
    // Out-of-range counts are clamped.
    static constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(Clamp(ticks)); }
    // False (and `out` untouched) when a field is out of its range (month 1-12, day within the month, hour
    // 0-23, minute and second 0-59, millisecond 0-999, year 1-9999).
    static bool TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTime& out);
    // The same; an invalid date gives the minimum date.
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks); }

    constexpr std::int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }
    // 0001-01-01 was a Monday.
    Weekday DayOfWeek() const { return static_cast<Weekday>((ticks / TicksPerDay + 1) % 7); }
    // The same date at 00:00:00.
    constexpr DateTime Date() const { return DateTime(ticks - ticks % TicksPerDay); }

    constexpr DateTime AddTicks(std::int64_t n) const { return DateTime(ClampedAdd(ticks, n)); }
    constexpr DateTime AddMilliseconds(std::int64_t n) const { return AddScaled(n, TicksPerMillisecond); }
    constexpr DateTime AddSeconds(std::int64_t n) const { return AddScaled(n, TicksPerSecond); }
    constexpr DateTime AddDays(std::int64_t n) const { return AddScaled(n, TicksPerDay); }
    // Ticks from `other` to this (negative when this is earlier).
    constexpr std::int64_t TicksSince(DateTime other) const { return ticks - other.ticks; }
    constexpr double SecondsSince(DateTime other) const {
        return static_cast<double>(TicksSince(other)) / static_cast<double>(TicksPerSecond);
    }

    constexpr auto operator<=>(const DateTime&) const = default;

    // The tick count in decimal.
    std::string ToTickText() const;
    // A decimal tick count; anything else (empty, signs only, trailing characters, outside the range) gives
    // the minimum date.
    static DateTime FromTickText(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t t) : ticks(t) {}
    static constexpr std::int64_t Clamp(std::int64_t t) { return t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t); }
    static constexpr std::int64_t ClampedAdd(std::int64_t a, std::int64_t b) {
        // Both stay far from the 64-bit limits once b is clamped to the range's width.
        if (b > MaxTicks) b = MaxTicks + 1;
        if (b < -MaxTicks) b = -MaxTicks - 1;
        return Clamp(a + b);
    }
    constexpr DateTime AddScaled(std::int64_t n, std::int64_t unit) const {
        const std::int64_t limit = MaxTicks / unit + 1;
        if (n > limit) n = limit;
        if (n < -limit) n = -limit;
        return AddTicks(n * unit);
    }
    void Civil(int& year, int& month, int& day) const;

    std::int64_t ticks = 0;
};

} // namespace Game
