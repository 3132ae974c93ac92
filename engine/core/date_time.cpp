/*
 * Implements calendar and duration arithmetic on 64-bit tick counts. A date is stored as ticks
 * since 0001-01-01, while the calendar conversions count days from 1970-01-01, so a fixed day
 * offset is applied between them in both directions. Calendar parts are computed from the ticks on
 * demand and not stored. Arithmetic that would leave the range stops at its ends, whereas the
 * parsers return nothing and the constructor from parts throws.
 */
#include "engine/core/date_time.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/core/time.hpp"

namespace Engine {

namespace {

// This and the day offset below must agree: 719162 days of 864,000,000,000 ticks each make exactly
// this number.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks since 0001-01-01.
constexpr int64_t kEpochDayOffset = 719'162;                  // Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kMaxTicks = DateTime::MaxValue().Ticks();

// Days since 1970-01-01 of a Gregorian date, and back (the era-based method: 400-year cycles of 146097 days).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to round down: -1
    // becomes -400 / 400 = -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March. The 153 / 5 step reproduces the 31 and 30 day pattern: for 1 May the
    // month number is 2, and (306 + 2) / 5 = 61, the days of March and April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01, so 1970-01-01 itself comes out as 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 gives 145999 / 365 = 399, and without it the result would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the month step above: day 60 gives 302 / 153 = 1, April, and the next line turns
    // it into the 30th.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

// Expects ticks from 0 up, because the truncating division would put a negative count on the wrong
// day.
Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kEpochDayOffset);
}

int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
}

// Reads exactly `count` digits.
bool ReadDigits(std::string_view& text, int count, int& value) {
    // On failure `text` stays where it was, but `value` may be unset or partial, so callers must
    // stop before reading it; their || chains do.
    if (static_cast<int>(text.size()) < count) {
        return false;
    }
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

bool Take(std::string_view& text, char c) {
    if (!text.empty() && text.front() == c) {
        text.remove_prefix(1);
        return true;
    }
    return false;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::nearbyint(seconds * kTicksPerSecond);
    // NaN has to be tested first: it fails both range comparisons, and converting it to an integer
    // is undefined.
    if (std::isnan(ticks)) {
        return Zero();
    }
    // As a double this constant is 2^63, the first value that no longer fits, hence >= and not >.
    if (ticks >= 9223372036854775807.0) {
        return MaxValue();
    }
    if (ticks <= -9223372036854775808.0) {
        return MinValue();
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    int64_t sum;
    // Only two spans of the same sign can overflow, so the sign of `o` tells which end was passed.
    if (__builtin_add_overflow(ticks_, o.ticks_, &sum)) {
        return o.ticks_ > 0 ? MaxValue() : MinValue();
    }
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    int64_t difference;
    // Subtracts directly instead of adding the negated span: negating the smallest span saturates,
    // which would make the result one tick short.
    if (__builtin_sub_overflow(ticks_, o.ticks_, &difference)) {
        return o.ticks_ < 0 ? MaxValue() : MinValue();
    }
    return TimeSpan(difference);
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    const bool negative = Take(text, '-');
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    // Days are present when a '.' comes before the first ':'.
    const size_t colon = text.find(':');
    const size_t dot = text.find('.');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    if (dot != std::string_view::npos && dot < colon) {
        // 10675199 days is the most that fits.
        if (dot == 0 || dot > 8 || (dot == 8 && text.substr(0, 8) > "10675198")) {
            return std::nullopt;
        }
        if (!ReadDigits(text, static_cast<int>(dot), days) || !Take(text, '.')) {
            return std::nullopt;
        }
    }
    if (!ReadDigits(text, 2, hours) || !Take(text, ':') || !ReadDigits(text, 2, minutes) || !Take(text, ':') ||
        !ReadDigits(text, 2, seconds) || hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (Take(text, '.')) {
        int digits = 0;
        // Takes at most seven digits, the resolution of a tick. An eighth stays in `text` and
        // fails the check for leftovers below.
        while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 7) {
            fraction = fraction * 10 + (text.front() - '0');
            text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Pads to seven places, so ".5" becomes 5000000 ticks, half a second.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    // The limit on days keeps this in range: 10675198 days with 23:59:59.9999999 still fit, and so
    // does the negated value.
    const int64_t ticks =
        days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("DateTime: the date or time does not exist");
    }
    const int64_t days = DaysFromCivil(year, month, day) + kEpochDayOffset;
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
             second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    const TimeSpan offset = TimeSpan::FromSeconds(seconds);
    // The offset is clamped before the addition, since a saturated span plus the epoch would
    // overflow; the outer clamp then brings the sum into the calendar.
    return DateTime(ClampTicks(kUnixEpochTicks + std::clamp<int64_t>(offset.Ticks(), -kUnixEpochTicks, kMaxTicks)),
                    kind);
}

DateTime DateTime::UtcNow() {
    return FromUnixSeconds(Time::UtcNow(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    const double utc = Time::UtcNow();
    // Rounds down, so that a moment before 1970 also uses the second it lies in.
    const std::time_t whole = static_cast<std::time_t>(std::floor(utc));
    std::tm local{};
    localtime_r(&whole, &local);
    // The zone offset is in seconds east of UTC and includes daylight saving. It is added to the
    // same clock reading it was looked up for.
    return FromUnixSeconds(utc + static_cast<double>(local.tm_gmtoff), DateTimeKind::Local);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 also serves the range checks of callers: every day from 1 up is then too large.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Ignores the kind, so a date from Now() comes out shifted by its zone offset. More than 2^53
// ticks from 1970, about 28.5 years, the double can no longer hold every single tick.
double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

// Year, Month and Day each repeat the whole conversion; code that needs several parts calls
// CivilOf once.
int DateTime::Year() const {
    return CivilOf(ticks_).year;
}

int DateTime::Month() const {
    return CivilOf(ticks_).month;
}

int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks_);
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

// Day 0 needs the + 1 because the enum starts at Sunday: (0 + 1) % 7 = 1, Monday. Inside the class
// this method hides the enum's name, hence the qualified cast.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // The signed distance to the end that the span points at. Limiting the step to it before
    // adding means the sum cannot overflow.
    const int64_t room = span.Ticks() >= 0 ? kMaxTicks - ticks_ : -ticks_;
    const int64_t step = span.Ticks() >= 0 ? std::min(span.Ticks(), room) : std::max(span.Ticks(), room);
    return DateTime(ticks_ + step, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return *this + (-span);
}

DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilOf(ticks_);
    // Months counted from year 0, so January of year 1 is 12. For 2024-01-31 plus one month this
    // is 24289, which splits into year 2024 and month 2, and the day drops from 31 to 29.
    const int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    if (index < 12) {
        return MinValue();
    }
    if (index >= 10000 * 12) {
        return MaxValue();
    }
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    const int day = std::min(c.day, DaysInMonth(year, month));
    const int64_t days = DaysFromCivil(year, month, day) + kEpochDayOffset;
    // The remainder carries the time of day over unchanged.
    return DateTime(days * TimeSpan::kTicksPerDay + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 4, year) || !Take(text, '-') || !ReadDigits(text, 2, month) || !Take(text, '-') ||
        !ReadDigits(text, 2, day)) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    // Once a 'T' or space is taken, hours and minutes are required; a date with a trailing space
    // is refused.
    if (Take(text, 'T') || Take(text, ' ')) {
        if (!ReadDigits(text, 2, hour) || !Take(text, ':') || !ReadDigits(text, 2, minute)) {
            return std::nullopt;
        }
        if (Take(text, ':')) {
            if (!ReadDigits(text, 2, second)) {
                return std::nullopt;
            }
            if (Take(text, '.')) {
                int digits = 0;
                while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
                    // Digits past the seventh are consumed but dropped, so longer fractions are
                    // cut and not rounded. TimeSpan::Parse refuses them instead.
                    if (digits < 7) {
                        fraction = fraction * 10 + (text.front() - '0');
                    }
                    text.remove_prefix(1);
                    ++digits;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                for (int i = digits; i < 7; ++i) {
                    fraction *= 10;
                }
            }
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetTicks = 0;
    if (Take(text, 'Z')) {
        kind = DateTimeKind::Utc;
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool behind = text.front() == '-';
        text.remove_prefix(1);
        int offsetHours, offsetMinutes;
        if (!ReadDigits(text, 2, offsetHours) || !Take(text, ':') || !ReadDigits(text, 2, offsetMinutes) ||
            offsetHours > 14 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetTicks = offsetHours * TimeSpan::kTicksPerHour + offsetMinutes * TimeSpan::kTicksPerMinute;
        if (behind) {
            offsetTicks = -offsetTicks;
        }
        kind = DateTimeKind::Utc;
    }
    // These checks must precede the constructor, which would throw where this method promises an
    // empty result. ReadDigits accepts no sign, so the time parts need only upper limits.
    if (!text.empty() || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const DateTime local(year, month, day, hour, minute, second, 0, kind);
    // An offset ahead of UTC is subtracted: 12:00+02:00 becomes 10:00 UTC.
    const int64_t ticks = local.Ticks() + fraction - offsetTicks;
    // The offset can push a valid date off the calendar, as 0001-01-01T00:00+01:00 does; that is
    // refused, not clamped.
    if (ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return DateTime(ticks, kind);
}

}  // namespace Engine
