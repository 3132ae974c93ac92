#pragma once
// Texts of numbers and dates, and the one composite format that game texts go through:
//
//     Engine::Format("{0} coins", coins)            // "1234 coins"
//     Engine::Format("+{0:N0}", reward)             // "+1,234" in en-US, "+1 234" in ru-RU
//     Engine::Format("{0,-8}|{1,5:P0}", name, share) // left- and right-aligned in 8 and 5 characters
//     Engine::Format("{0:00}:{1:00}", minutes, seconds)
//
// "{{" and "}}" stand for single braces. Numbers take the standard formats N, F, P, D, X, E, G, R (each with an
// optional precision: "N0", "P2", "D4", "x8") or a custom pattern of '0', '#', '.', ',', '%', '‰', quoted text and
// up to three ';'-separated sections ("#,##0.00", "0.#K", "+0;-0;0"). Dates take the standard formats d D t T f F g G
// M Y o s u U r or a custom pattern ("dd.MM.yyyy", "HH:mm:ss"); durations "c", "g", "G" or a custom pattern
// ("hh\:mm\:ss"). Where a real number loses digits it is rounded half to even, from the shortest decimal text
// that reads back as the same float or double.
//
// Separators, percent placement and day and month names come from a `Culture`. Digits are always 0-9, so a text
// made for a key or a file name reads the same in every culture.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/date_time.hpp"

namespace Engine {

/// The rules of a language and region for numbers and dates. Cultures live until the process ends, so
/// references to them stay valid.
class Culture {
public:
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    /// Fixed rules that never depend on the device: '.' and ',', English names, "n %" percents.
    static const Culture& Invariant();
    /// By name such as "en-US", "ru-RU" or "zh-CN" ('_' also separates). Null when the language or region is
    /// unknown; an empty name is the invariant culture.
    static const Culture* Find(std::string_view name);
    /// `Find`, or the invariant culture when the name is unknown.
    static const Culture& Get(std::string_view name);
    /// The culture that texts use unless told otherwise. Invariant until set. Any thread may read it.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    /// The desktop's culture from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" gives "de-DE"); invariant when
    /// none is set or the name is unknown.
    static const Culture& System();

    /// "en-US"; empty for the invariant culture.
    const std::string& Name() const { return name_; }
    bool IsInvariant() const { return name_.empty(); }
    /// Two-letter language code: "en", "ru"; "iv" for the invariant culture.
    const std::string& Language() const { return language_; }
    bool IsRightToLeft() const { return rightToLeft_; }

    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    const std::string& GroupSeparator() const { return groupSeparator_; }
    const std::string& NegativeSign() const { return negativeSign_; }
    const std::string& PositiveSign() const { return positiveSign_; }
    const std::string& PercentSymbol() const { return percentSymbol_; }
    const std::string& PerMilleSymbol() const { return perMilleSymbol_; }
    const std::string& NaNSymbol() const { return nanSymbol_; }
    const std::string& InfinitySymbol() const { return infinitySymbol_; }
    /// Digits a group, from the decimal point outwards; the last size repeats. {3} in most cultures.
    const std::vector<int>& GroupSizes() const { return groupSizes_; }
    /// Digits a number needs to the left of its first group before it is grouped at all: 1 in most cultures, 2
    /// where four-digit numbers stay whole ("1234" but "12 345").
    int MinimumGroupingDigits() const { return minimumGroupingDigits_; }
    /// What goes before and after a positive percent's number: "" and "%" in en-US, "" and " %" in ru-RU.
    const std::string& PercentPrefix() const { return percentPrefix_; }
    const std::string& PercentSuffix() const { return percentSuffix_; }

    /// Sunday first, seven entries.
    const std::vector<std::string>& DayNames() const { return Dates().dayNames; }
    const std::vector<std::string>& AbbreviatedDayNames() const { return Dates().abbreviatedDayNames; }
    /// January first, twelve entries, as a month stands on its own ("январь").
    const std::vector<std::string>& MonthNames() const { return Dates().monthNames; }
    const std::vector<std::string>& AbbreviatedMonthNames() const { return Dates().abbreviatedMonthNames; }
    /// As a month stands after a day number ("1 января"); the same as `MonthNames` where a language makes no
    /// difference.
    const std::vector<std::string>& GenitiveMonthNames() const { return Dates().genitiveMonthNames; }
    const std::vector<std::string>& AbbreviatedGenitiveMonthNames() const { return Dates().abbreviatedGenitiveMonthNames; }
    const std::string& AmDesignator() const { return Dates().am; }
    const std::string& PmDesignator() const { return Dates().pm; }
    const std::string& DateSeparator() const { return Dates().dateSeparator; }
    const std::string& TimeSeparator() const { return Dates().timeSeparator; }

    // Custom date patterns behind the standard date formats.
    const std::string& ShortDatePattern() const { return Dates().shortDate; }  ///< "d"
    const std::string& LongDatePattern() const { return Dates().longDate; }    ///< "D"
    const std::string& ShortTimePattern() const { return Dates().shortTime; }  ///< "t"
    const std::string& LongTimePattern() const { return Dates().longTime; }    ///< "T"
    const std::string& MonthDayPattern() const { return Dates().monthDay; }    ///< "M"
    const std::string& YearMonthPattern() const { return Dates().yearMonth; }  ///< "Y"

private:
    friend struct CultureBuilder;
    Culture() = default;

    std::string name_, language_;
    bool rightToLeft_ = false;
    std::string decimalSeparator_ = ".", groupSeparator_ = ",", negativeSign_ = "-", positiveSign_ = "+";
    std::string percentSymbol_ = "%", perMilleSymbol_ = "‰", nanSymbol_ = "NaN", infinitySymbol_ = "Infinity";
    std::vector<int> groupSizes_ = {3};
    int minimumGroupingDigits_ = 1;
    std::string percentPrefix_, percentSuffix_ = " %";

    /// The names and patterns of dates. A culture found by name reads them from the locale data the first time a
    /// date is written in it: most runs write none, and reading them maps about a megabyte of the locale library's
    /// code and data. The invariant culture is given them as it is made.
    struct DateParts {
        std::vector<std::string> dayNames, abbreviatedDayNames, monthNames, abbreviatedMonthNames;
        std::vector<std::string> genitiveMonthNames, abbreviatedGenitiveMonthNames;
        std::string am = "AM", pm = "PM", dateSeparator = "/", timeSeparator = ":";
        std::string shortDate, longDate, shortTime, longTime, monthDay, yearMonth;
    };
    const DateParts& Dates() const;
    bool datesFromData_ = false;
    mutable std::once_flag datesRead_;
    mutable DateParts dates_;
};

/// A malformed composite format or format string, or an argument that a format cannot show.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One argument of `Format`: an integer, a real number, a bool, a text, a date or a duration.
class FormatArg {
public:
    enum class Kind { None, Bool, Integer, Float, Double, Text, Date, Span };

    FormatArg() = default;
    FormatArg(bool value) : kind_(Kind::Bool), integer_(value) {}  // NOLINT(google-explicit-constructor)
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value)  // NOLINT(google-explicit-constructor)
        : kind_(Kind::Integer),
          integer_(static_cast<int64_t>(value)),
          bits_(sizeof(T) * 8),
          unsigned_(std::is_unsigned_v<T>) {}
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}  // NOLINT
    FormatArg(char value) : kind_(Kind::Text), text_(1, value) {}                     // NOLINT
    FormatArg(float value) : kind_(Kind::Float), real_(value) {}                      // NOLINT
    FormatArg(double value) : kind_(Kind::Double), real_(value) {}                    // NOLINT
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}    // NOLINT
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}            // NOLINT
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}          // NOLINT
    FormatArg(std::string&& value) : kind_(Kind::Text), text_(std::move(value)) {}    // NOLINT
    FormatArg(DateTime value) : kind_(Kind::Date), date_(value) {}                    // NOLINT
    FormatArg(TimeSpan value) : kind_(Kind::Span), span_(value) {}                    // NOLINT

    Kind GetKind() const { return kind_; }
    /// Integers keep their width and signedness, so that "X" of -1 as an int is "FFFFFFFF".
    int64_t Integer() const { return integer_; }
    uint64_t Unsigned() const { return static_cast<uint64_t>(integer_); }
    int Bits() const { return bits_; }
    bool IsUnsigned() const { return unsigned_; }
    double Real() const { return real_; }
    const std::string& Text() const { return text_; }
    DateTime Date() const { return date_; }
    TimeSpan Span() const { return span_; }

private:
    Kind kind_ = Kind::None;
    int64_t integer_ = 0;
    int bits_ = 64;
    bool unsigned_ = false;
    double real_ = 0;
    std::string text_;
    DateTime date_;
    TimeSpan span_;
};

/// The composite format with a list of arguments. Throws FormatError for a stray brace, an index past the
/// arguments, an unknown standard format or an alignment above 100000.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> arguments, const Culture& culture);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    const FormatArg list[] = {FormatArg(), FormatArg(arguments)...};
    return FormatList(pattern, std::span<const FormatArg>(list).subspan(1), Culture::Current());
}

template <class... Args>
std::string Format(const Culture& culture, std::string_view pattern, const Args&... arguments) {
    const FormatArg list[] = {FormatArg(), FormatArg(arguments)...};
    return FormatList(pattern, std::span<const FormatArg>(list).subspan(1), culture);
}

/// One value in one format string ("N0", "dd.MM.yyyy"...); an empty format is the general one. A float shows up
/// to 7 significant digits, a double up to 15. Throws FormatError like `Format`.
std::string ToString(const FormatArg& value, std::string_view format = {});
std::string ToString(const FormatArg& value, std::string_view format, const Culture& culture);

/// A real number written with any number style: white space around, a sign before or after, parentheses for a
/// negative value, the culture's decimal point, group separators (skipped, so "1,5" reads as 15 in the invariant
/// culture), an exponent, the currency sign '¤', "NaN" and "Infinity". Nothing else is accepted.
std::optional<double> ParseDouble(std::string_view text, const Culture& culture = Culture::Invariant());
/// As `ParseDouble`; a value beyond the float range gives nothing.
std::optional<float> ParseFloat(std::string_view text, const Culture& culture = Culture::Invariant());
/// Decimal digits with optional white space around and an optional leading sign (the culture's or '+'/'-').
/// A value out of range gives nothing.
std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture = Culture::Current());

}  // namespace Engine
