/*
 * Checks DateTime and TimeSpan in two groups: calendar arithmetic, and the round trip through ISO
 * 8601 text. The arithmetic cases pin leap years, months of unequal length and both ends of the
 * range, where results stop instead of wrapping. The text cases write a moment with Format, read
 * it back with ParseIso, then go through shorter forms and refused ones.
 */
#include "engine/core/date_time.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/format.hpp"

namespace Engine {
namespace {

TEST(DateTime, CalendarArithmetic) {
    const DateTime epoch = DateTime::FromUnixSeconds(0);
    EXPECT_EQ(epoch, DateTime(1970, 1, 1));
    EXPECT_EQ(epoch.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2026, 3, 7).DayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_DOUBLE_EQ(DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToUnixSeconds(), 1767225600.0);

    // A century year is a leap year only when 400 divides it, so 2000 has a 29 February and 1900
    // does not.
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);

    // A day past the end of the target month falls back to that month's last day and the time of
    // day is kept.
    EXPECT_EQ(DateTime(2024, 1, 31, 8, 30).AddMonths(1), DateTime(2024, 2, 29, 8, 30));
    EXPECT_EQ(DateTime(2024, 3, 15).AddMonths(-14), DateTime(2023, 1, 15));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 3, 7, 23, 0) + TimeSpan(0, 2, 0, 0), DateTime(2026, 3, 8, 1, 0));
    EXPECT_EQ(DateTime(2026, 3, 8) - DateTime(2026, 3, 7, 12, 0), TimeSpan(0, 12, 0, 0));
    // The calendar's ends hold instead of wrapping.
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1, 0, 0, 0), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::MaxValue(), DateTime::MinValue());
    EXPECT_EQ(DateTime(9999, 12, 1).AddMonths(1), DateTime::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
}

TEST(DateTime, ReadsBackItsIsoTexts) {
    // A tick is 100 ns, so 1234567 extra ticks fill all seven decimals.
    const DateTime moment(DateTime(2024, 5, 1, 13, 45, 10).Ticks() + 1234567, DateTimeKind::Utc);
    const std::string text = Format("{0:o}", moment);
    EXPECT_EQ(text, "2024-05-01T13:45:10.1234567Z");
    const std::optional<DateTime> back = DateTime::ParseIso(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), moment.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);

    // The offset is subtracted: 13:45:10 at +02:00 equals 11:45:10.
    EXPECT_EQ(DateTime::ParseIso("2024-05-01T13:45:10+02:00"), DateTime(2024, 5, 1, 11, 45, 10));
    EXPECT_EQ(DateTime::ParseIso("2024-05-01 13:45"), DateTime(2024, 5, 1, 13, 45));
    EXPECT_EQ(DateTime::ParseIso("2024-05-01"), DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::ParseIso(Format("{0:o}", DateTime::MinValue())), DateTime::MinValue());
    // The text of year 1 is well formed, but taking off its offset would land an hour before
    // MinValue.
    for (const char* bad : {"2024-13-01", "2024-02-30", "2024-05-01T25:00", "2024-5-1", "2024-05-01T13:45:10.",
                            "2024-05-01Z1", "0001-01-01T00:00:00+01:00", ""}) {
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Engine
