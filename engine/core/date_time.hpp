#pragma once
// Calendar dates and durations, counted in ticks of 100 ns: a stored purchase date, a daily reward's reset, a
// countdown on a button. Dates are proleptic Gregorian from 0001-01-01 to 9999-12-31. Texts come from
// engine/core/format.hpp.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// A length of time. Negative spans are allowed.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    /// Saturates at the ends of the range (INT_MAX days do not fit).
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(Saturate(static_cast<__int128>(days) * kTicksPerDay + static_cast<__int128>(hours) * kTicksPerHour +
                          static_cast<__int128>(minutes) * kTicksPerMinute +
                          static_cast<__int128>(seconds) * kTicksPerSecond +
                          static_cast<__int128>(milliseconds) * kTicksPerMillisecond)) {}

    /// Rounded to the nearest tick, saturating at the ends of the range; NaN gives zero.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds) { return FromSeconds(milliseconds / 1000.0); }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    constexpr int64_t Ticks() const { return ticks_; }
    // The parts carry the span's sign: -1:30 has Minutes() -1 and Seconds() -30.
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    /// Saturating, so that the smallest span stays a usable "not yet" marker.
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const { return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]", the form that `Format` writes for "c".
    static std::optional<TimeSpan> Parse(std::string_view text);

private:
    static constexpr int64_t Saturate(__int128 ticks) {
        return ticks > INT64_MAX ? INT64_MAX : (ticks < INT64_MIN ? INT64_MIN : static_cast<int64_t>(ticks));
    }

    int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A point on the calendar. The kind says which clock it was read from; arithmetic ignores it.
class DateTime {
public:
    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    /// Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    /// From seconds since 1970-01-01 UTC; clamped to the calendar's range.
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    /// The engine's clock (Engine::Time::UtcNow), so a virtual clock moves it too.
    static DateTime UtcNow();
    /// `UtcNow` shifted by the machine's time zone offset at that moment.
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    static bool IsLeapYear(int year);
    /// 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    double ToUnixSeconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    /// Midnight of the same day.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    // Clamped to the calendar's range.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    /// Keeps the day, or the month's last day when the month is shorter.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    /// Compares the instants only.
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    /// ISO 8601 as written by the "o", "s" and "u" formats: "yyyy-MM-dd", optionally followed by 'T' or a space
    /// and "HH:mm[:ss[.fffffff]]", optionally followed by 'Z' or an offset "+hh:mm". 'Z' and offsets give a UTC
    /// date; otherwise the kind is unspecified.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
