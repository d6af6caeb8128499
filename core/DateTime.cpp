/*
 * Converts between calendar fields and the single tick count that a DateTime stores. Dates pass
 * through a day number relative to 1970-01-01, shifted by DaysFromCivil(1, 1, 1) so that day 0
 * becomes 0001-01-01. TryMake checks the fields before any arithmetic, and Year, Month and Day
 * each split the count again through Civil.
 */
#include "core/DateTime.h"

#include <charconv>

namespace Game {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian), and back.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. For 2000-03-01, era is 5 and yoe, doy and doe are 0, which gives 5 * 146097
    // - 719468 = 11017.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections keep a leap day in its own year: doe 1460 gives (1460 - 1) / 365 = 3, then
    // doy 365, which comes out as 29 February.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, which TryMake checks before it calls this.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(-DaysFromCivil(1, 1, 1) * DateTime::TicksPerDay == DateTime::UnixEpochTicks);
static_assert(DaysFromCivil(10000, 1, 1) - DaysFromCivil(1, 1, 1) == DateTime::DaysInRange);

} // namespace

bool DateTime::TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (millisecond < 0 || millisecond > 999) return false;
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysFromCivil(1, 1, 1);
    out = DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                   millisecond * TicksPerMillisecond);
    return true;
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    DateTime out;
    // The result can be ignored because a failed TryMake leaves out at tick 0.
    TryMake(year, month, day, hour, minute, second, millisecond, out);
    return out;
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(ticks / TicksPerDay + DaysFromCivil(1, 1, 1), year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

std::string DateTime::ToTickText() const {
    return std::to_string(ticks);
}

DateTime DateTime::FromTickText(std::string_view text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return MinValue();
    // The private constructor does not clamp, so the range is checked here. A count above MaxTicks
    // gives the minimum date, whereas FromTicks would give the maximum.
    if (value < 0 || value > MaxTicks) return MinValue();
    return DateTime(value);
}

} // namespace Game
