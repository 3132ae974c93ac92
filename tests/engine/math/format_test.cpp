/*
 * Pins the exact text that Format and ToString give for numbers, dates and durations, and what the
 * parsers accept in return. Many groups build a table of actual and expected strings and hand it
 * to ExpectAll, with cultures looked up through Named. Calls that name no culture use the current
 * one, which outlives a single test, so the plain expectations hold only while it is the invariant
 * culture. The one test that changes it puts it back when it ends.
 */
#include "engine/core/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Both texts are finished before any row is compared, so a Format call that throws ends the whole
// test instead of failing its own row.
struct Case {
    std::string actual;
    std::string expected;
};

// EXPECT lets the remaining rows run after a mismatch. The index, counted from 0, is needed
// because every failure is reported at the same source line.
void ExpectAll(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
}

// A missing culture is recorded as a failure, and the invariant one is returned so that the caller
// still gets a valid reference and the test can go on.
const Culture& Named(const char* name) {
    const Culture* culture = Culture::Find(name);
    EXPECT_NE(culture, nullptr) << name;
    return culture ? *culture : Culture::Invariant();
}

// Doubled braces are read first, so "{{{0}}}" is a literal brace, the item, and a literal brace. A
// positive width pads on the left and a negative one on the right; a width smaller than the text
// never cuts it. An empty FormatArg prints nothing.
TEST(Format, CompositeItemsBracesAndAlignment) {
    ExpectAll({
        {Format("{0} and {1}", 1, "two"), "1 and two"},
        {Format("{1}{0}{1}", "a", std::string("b")), "bab"},
        {Format("{{{0}}}", 7), "{7}"},
        {Format("}}{{"), "}{"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{ 0 , 7 :N0}]", 1234), "[  1,234]"},
        {Format("[{0,3}]", "longer"), "[longer]"},
        {Format("[{0,-6}]", "héllo"), "[héllo ]"},  // Counted in characters, not bytes.
        {Format("{0}|{1}|{2}", true, 'x', FormatArg()), "True|x|"},
    });
}

// Without a format a float shows at most 7 significant digits and a double 15, as the two thirds
// show. Large and small values switch to an exponent of at least two digits: 0.00025 is still
// plain, 2.5e-5 is not. Negative zero loses its sign.
TEST(Format, DefaultTextsOfNumbers) {
    ExpectAll({
        {Format("{0}", -5), "-5"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", 0.1f), "0.1"},  // The float's own shortest digits, not the double's.
        {Format("{0}", 1.0f / 3.0f), "0.3333333"},
        {Format("{0}", 1.0 / 3.0), "0.333333333333333"},
        {Format("{0}", 123456789.0f), "1.234568E+08"},
        {Format("{0}", 1e20), "1E+20"},
        {Format("{0}|{1}", 2.5e-5, 0.00025), "2.5E-05|0.00025"},
        {Format("{0}", 1e-7), "1E-07"},
        {Format("{0}", -0.0), "0"},
        {Format("{0}|{1}|{2}", NAN, INFINITY, -INFINITY), "NaN|Infinity|-Infinity"},
    });
}

// Ties are judged on the shortest decimal digits, not on the binary value. The double 0.35 lies
// slightly below 0.35, yet F1 treats it as a tie and goes to the even 0.4, while 0.25 goes to 0.2.
// Percents are scaled before rounding: 0.125 is 12.5, which gives 12. A result that rounds to zero
// drops its minus. Hexadecimal shows a negative integer at the width of its own type, so -1 is
// four digits for int16_t and sixteen for int64_t.
TEST(Format, StandardNumberFormatsRoundHalfToEven) {
    ExpectAll({
        {Format("{0:N0}", 1234.5), "1,234"},
        {Format("{0:N0}", 1235.5), "1,236"},
        {Format("{0:N0}", -1234.5), "-1,234"},
        {Format("{0:N0}", -0.4), "0"},
        {Format("{0:N2}", 1234.565), "1,234.56"},
        {Format("{0:N2}", 1234.575), "1,234.58"},
        {Format("{0:N}", 1234567), "1,234,567.00"},
        {Format("{0:N0}", 999.5), "1,000"},
        {Format("{0:F1}", 0.25), "0.2"},
        {Format("{0:F1}", 0.35), "0.4"},
        {Format("{0:F0}", 2.5f), "2"},
        {Format("{0:F0}", 3.5f), "4"},
        {Format("{0:F3}", 1), "1.000"},
        {Format("{0:F2}", 2.675f), "2.68"},  // From the float's digits "2.675", not its binary 2.67499995.
        {Format("{0:P0}", 0.125), "12 %"},
        {Format("{0:P1}", 0.0125), "1.2 %"},
        {Format("{0:P0}", -0.5), "-50 %"},
        {Format("{0:P}", 1), "100.00 %"},
        {Format("{0:D5}|{1:D}|{2:D3}", 42, -42, -7), "00042|-42|-007"},
        {Format("{0:X}|{1:x4}|{2:X}", 255, 255, -1), "FF|00ff|FFFFFFFF"},
        {Format("{0:X}|{1:X}|{2:X}", int64_t{-1}, int16_t{-1}, uint8_t{200}), "FFFFFFFFFFFFFFFF|FFFF|C8"},
        {Format("{0:E}|{1:E2}|{2:e2}", 1234.5678, 1234.5678, 0.000123), "1.234568E+003|1.23E+003|1.23e-004"},
        {Format("{0:G3}|{1:G}|{2:G3}", 1234.5, 0.0001, 0.00001234), "1.23E+03|0.0001|1.23E-05"},
    });
}

// A 0 always writes a digit and a # only a significant one, so 0.5 gives ".5" under "#.##" but
// "0.50" under "#,##0.00". Letters such as K and M are copied as they are and scale nothing.
// Sections split by semicolons serve positive, negative and zero values in turn, and the negative
// section writes its own sign: -3 under "0;(0)" is "(3)".
TEST(Format, CustomNumberPatterns) {
    ExpectAll({
        {Format("{0:00}:{1:00}", 7, 123), "07:123"},
        {Format("{0:0.0}|{1:0.0}", 2.25, 2.35), "2.2|2.4"},
        {Format("{0:#,##0.00}", 1234567.891), "1,234,567.89"},
        {Format("{0:#,##0.00}", 0.5), "0.50"},
        {Format("{0:#.##}|{1:.00}", 0.5, 12.5), ".5|12.50"},
        {Format("{0:0.#M}|{1:0.##M}", 123.456789, 1.234567), "123.5M|1.23M"},
        {Format("{0:0.#K}|{1:0.##K}", 123.456, 12.34), "123.5K|12.34K"},
        {Format("{0:#,0}|{1:#,0}", 9999, 0), "9,999|0"},
        {Format("{0:0,,}", 1234567890), "1235"},  // Each comma before the point divides by a thousand.
        {Format("{0:0%}", 0.25), "25%"},
        {Format("{0:+0;-0;zero}|{1:+0;-0;zero}|{2:+0;-0;zero}", 5, -5, 0), "+5|-5|zero"},
        {Format("{0:0;(0)}", -3), "(3)"},
        {Format("{0:'#'0}|{1:\\#0}", 5, 5), "#5|#5"},
        {Format("{0:(###) ###-####}", int64_t{5551234567}), "(555) 123-4567"},
        {Format("{0:0.00}", -0.001), "0.00"},
        {Format("{0:00.00}", 1.005), "01.00"},
    });
}

// Grouping is more than a choice of separator: hi-IN has a last group of three and then groups of
// two. The percent sign may stand before the number, as in tr-TR, and ar-SA puts a left-to-right
// mark ahead of the minus. Several separators are no-break spaces, written as escapes here because
// they look like plain ones.
TEST(Format, CulturesGiveTheirOwnSeparatorsAndPercents) {
    ExpectAll({
        {Format(Named("en-US"), "{0:N0}", 1234), "1,234"},
        {Format(Named("ru-RU"), "{0:N0}", 1234), "1\u00A0234"},
        {Format(Named("ru-RU"), "{0:N2}", -1234567.891), "-1\u00A0234\u00A0567,89"},
        {Format(Named("ru-RU"), "{0:#,##0.00}", 1234.5), "1\u00A0234,50"},
        {Format(Named("es-ES"), "{0:N0}|{1:N0}", 1234, 12345), "1234|12.345"},  // Four digits stay whole.
        {Format(Named("de-DE"), "{0:N2}", 1234.5), "1.234,50"},
        {Format(Named("fr-FR"), "{0:N0}", 1234), "1\u202F234"},
        {Format(Named("hi-IN"), "{0:N0}", 1234567), "12,34,567"},
        {Format(Named("zh-CN"), "{0:N1}", 1234.25), "1,234.2"},
        {Format(Named("ar-SA"), "{0:N0}", -1234), "\u200E-1,234"},
        {Format(Named("en-US"), "{0:P0}", 0.125), "12%"},
        {Format(Named("ru-RU"), "{0:P0}", 0.125), "12\u00A0%"},
        {Format(Named("ar-SA"), "{0:P0}", 0.125), "12\u066A"},
        {Format(Named("tr-TR"), "{0:P0}", 0.5), "%50"},
        {Format(Named("de-DE"), "{0}", 1.5), "1,5"},
        {Format(Named("ar-SA"), "level_{0}", 3), "level_3"},  // Digits stay 0-9, so keys read the same.
    });
}

TEST(Format, CurrentCultureIsInvariantUntilSet) {
    // The destructor puts the invariant culture back however the test is left, so later tests do
    // not inherit ru-RU.
    struct Restore {
        ~Restore() { Culture::SetCurrent(Culture::Invariant()); }
    } restore;
    EXPECT_TRUE(Culture::Current().IsInvariant());
    EXPECT_EQ(Format("{0:N1}", 1234.5), "1,234.5");
    Culture::SetCurrent(Named("ru-RU"));
    EXPECT_EQ(Format("+{0:N0}", 1234), "+1\u00A0234");
    EXPECT_EQ(ToString(0.5f, "F2"), "0,50");
    // A culture passed in wins over the current one, which is still ru-RU here.
    EXPECT_EQ(ToString(0.5f, "F2", Culture::Invariant()), "0.50");
}

TEST(Culture, LookUpByName) {
    const Culture* us = Culture::Find("en-US");
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->Name(), "en-US");
    // Comparing addresses shows that letter case and the kind of separator do not matter and that
    // both spellings reach one shared object.
    EXPECT_EQ(Culture::Find("en_us"), us);
    EXPECT_EQ(Culture::Find(""), &Culture::Invariant());
    // Get falls back to the invariant culture where Find returns null.
    EXPECT_EQ(&Culture::Get("no-such-thing"), &Culture::Invariant());
    for (const char* bad : {"xx-YY", "en-", "en-QQ", "english", "e", "en US", "en-US-x-y"}) {
        EXPECT_EQ(Culture::Find(bad), nullptr) << bad;
    }
    EXPECT_TRUE(Named("ar-SA").IsRightToLeft());
    EXPECT_FALSE(Named("ru-RU").IsRightToLeft());
    EXPECT_EQ(Named("ru-RU").MonthNames()[0], "январь");
    // This is the form used beside a day number: the date tests expect "07 марта" for "dd MMMM"
    // but "март" for "MMMM" alone.
    EXPECT_EQ(Named("ru-RU").GenitiveMonthNames()[0], "января");
    EXPECT_EQ(Named("es-ES").DayNames()[0], "domingo");
}

TEST(Format, DatesInCustomAndStandardForms) {
    const DateTime d(2026, 3, 7, 14, 5, 9, 120);  // A Saturday.
    const DateTime utc(2026, 3, 7, 14, 5, 9, 120, DateTimeKind::Utc);
    const DateTime whole(2026, 3, 7, 9, 0, 0);
    // A single letter is a standard format, so "%d" is needed to ask for the bare day number. FFF
    // drops trailing zeros, and the point as well when nothing is left. The slash stands for the
    // culture's date separator, hence "07.03" in de-DE. The u form appends Z without converting
    // the time, whereas o adds it only for the Utc value.
    ExpectAll({
        {Format("{0:HH:mm:ss}|{0:mm:ss}|{0:dd.MM.yyyy}", d), "14:05:09|05:09|07.03.2026"},
        {Format("{0:yyyy-MM-dd-HHmmss}", d), "2026-03-07-140509"},
        {Format("{0:h:mm tt}|{1:h:mm t}", d, whole), "2:05 PM|9:00 A"},
        {Format("{0:d/M/yy}|{0:ddd, MMM d}|{0:dddd}", d), "7/3/26|Sat, Mar 7|Saturday"},
        {Format("{0:ss.fff}|{0:ss.FFF}|{1:ss.FFF}", d, whole), "09.120|09.12|00"},
        {Format("{0:%d}|{0:'at' HH\\h}", d), "7|at 14h"},
        {Format("{0:o}|{1:o}", d, utc), "2026-03-07T14:05:09.1200000|2026-03-07T14:05:09.1200000Z"},
        {Format("{0:s}|{0:u}", d), "2026-03-07T14:05:09|2026-03-07 14:05:09Z"},
        {Format("{0:r}", utc), "Sat, 07 Mar 2026 14:05:09 GMT"},
        {Format("{0:d}|{0:g}|{0}", d), "03/07/2026|03/07/2026 14:05|03/07/2026 14:05:09"},
        {Format(Named("en-US"), "{0:d}|{0:t}", d), "3/7/2026|2:05\u202FPM"},
        {Format(Named("ru-RU"), "{0:D}", d), "суббота, 7 марта 2026\u202Fг."},
        {Format(Named("ru-RU"), "{0:dd MMMM}|{0:MMMM}", d), "07 марта|март"},
        {Format(Named("de-DE"), "{0:d}|{0:dd/MM}", d), "07.03.2026|07.03"},
        {Format(Named("es-ES"), "{0:dddd d MMMM}", d), "sábado 7 marzo"},
        {Format(Named("ar-SA"), "{0:dddd}", d), "السبت"},
        {Format(Named("zh-CN"), "{0:D}", d), "2026年3月7日星期六"},
        {Format(Named("th-TH"), "{0:D}", d), "วันเสาร์ที่ 7 มีนาคม 2026"},  // Gregorian years; the era is left out.
        {Format(Named("fr-CA"), "{0:t}", d), "14 h 05"},               // Quoted text inside the culture's own pattern.
    });
}

// The default and c forms show days and the seven-digit fraction only when they are not zero. The
// g form trims the fraction and uses the culture's decimal separator, while G always writes every
// part.
TEST(Format, Durations) {
    ExpectAll({
        {Format("{0}", TimeSpan(0, 1, 2, 3)), "01:02:03"},
        {Format("{0:c}", TimeSpan(1, 2, 3, 4, 500)), "1.02:03:04.5000000"},
        {Format("{0}", -TimeSpan(0, 0, 1, 30)), "-00:01:30"},
        {Format("{0:hh\\:mm\\:ss}|{1:mm\\:ss}", TimeSpan(0, 1, 2, 3), TimeSpan::FromSeconds(90)), "01:02:03|01:30"},
        {Format("{0:g}|{0:G}", TimeSpan(0, 1, 2, 3, 250)), "1:02:03.25|0:01:02:03.2500000"},
        {Format(Named("de-DE"), "{0:g}", TimeSpan(0, 0, 0, 1, 500)), "0:00:01,5"},
    });
    EXPECT_EQ(TimeSpan::Parse("1.02:03:04.5"), TimeSpan(1, 2, 3, 4, 500));
    EXPECT_EQ(TimeSpan::Parse("-00:01:30"), -TimeSpan(0, 0, 1, 30));
    // 2^30 days come to about 9.3e20 ticks, beyond a signed 64-bit count, so the constructor stops
    // at the maximum. Parse refuses a text that is too long a span instead, as the last bad row
    // shows.
    EXPECT_EQ(TimeSpan(1 << 30, 0, 0, 0), TimeSpan::MaxValue());
    for (const char* bad : {"1:2:3", "01:02", "01:60:00", "01:02:03.", "x01:02:03", "99999999.00:00:00"}) {
        EXPECT_FALSE(TimeSpan::Parse(bad).has_value()) << bad;
    }
}

TEST(Format, MalformedPatternsThrow) {
    // Only one argument is passed, so "{1}" fails for its index and not for its syntax.
    for (const char* pattern : {"{0", "{1}", "}", "{a}", "{0,100001}", "{0:Q}", "{-1}", "x{0:{}}"}) {
        EXPECT_THROW(Format(pattern, 1), FormatError) << pattern;
    }
    // D and X take integers only, so a real number is refused rather than rounded.
    EXPECT_THROW(Format("{0:D}", 1.5), FormatError);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatError);
    EXPECT_THROW(Format("{0:q}", DateTime()), FormatError);
    EXPECT_THROW(Format("{0:hh'mm}", DateTime()), FormatError);
}

TEST(Parse, RealNumbersInAnyStyle) {
    struct Row {
        const char* text;
        double expected;
    };
    // Group separators are skipped wherever they follow a digit, so "1,5" reads as 15 and not as
    // one and a half. A trailing minus and parentheses both negate. An exponent too small for a
    // double gives 0 rather than a failure.
    for (const Row& row : std::vector<Row>{{" 1.5 ", 1.5},
                                           {"-1.5", -1.5},
                                           {"1.5-", -1.5},
                                           {"(2)", -2},
                                           {"1,5", 15},
                                           {"1e3", 1000},
                                           {"1.5E-2", 0.015},
                                           {"\u00A43", 3},
                                           {"+.5", 0.5},
                                           {"1e-400", 0}}) {
        const std::optional<double> value = ParseDouble(row.text);
        ASSERT_TRUE(value.has_value()) << row.text;
        EXPECT_DOUBLE_EQ(*value, row.expected) << row.text;
    }
    // NaN equals nothing, itself included, hence isnan; a failed parse becomes 0 and still fails
    // the check.
    EXPECT_TRUE(std::isnan(ParseDouble("NaN").value_or(0)));
    EXPECT_EQ(ParseDouble("-Infinity"), -INFINITY);
    for (const char* bad : {"", " ", "abc", "1.2.3", "--1", "+-1", "1e", "1 2", "0x10", ".", "1e5.5", ",1"}) {
        EXPECT_FALSE(ParseDouble(bad).has_value()) << bad;
    }
    EXPECT_EQ(ParseDouble("1\u00A0234,5", Named("ru-RU")), 1234.5);
    // A plain space is accepted for the no-break space of ru-RU, though the invariant culture
    // refuses "1 2".
    EXPECT_EQ(ParseDouble("1 234,5", Named("ru-RU")), 1234.5);
    // The largest float is about 3.4e38, and overflow gives no value instead of infinity.
    EXPECT_FALSE(ParseFloat("1e39").has_value());
}

TEST(Parse, Integers) {
    EXPECT_EQ(ParseInt64(" 42 "), 42);
    EXPECT_EQ(ParseInt64("-42"), -42);
    EXPECT_EQ(ParseInt64("+7"), 7);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    // The negative range reaches one further than the positive, so 9223372036854775808 is refused
    // here although its negative is accepted above. Group separators are refused too, unlike in
    // ParseDouble.
    for (const char* bad : {"", "-", "4.0", "1,000", "9223372036854775808", "99999999999999999999", "1 2", "0x1"}) {
        EXPECT_FALSE(ParseInt64(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Engine
