/*
 * Writes numbers, dates and durations as text by a culture's rules, and reads numbers back. A
 * Culture is built from ICU data when its name is first asked for and kept in one Registry, whose
 * map is guarded by a mutex; its dates are read on first use. FormatList splits a pattern into
 * literal text and items and passes each argument through FormatOne to the formatter for its kind.
 * Numbers become a Decimal first, so rounding and grouping work on decimal digits. Bad patterns
 * throw FormatError, while the Parse functions answer bad text with an empty optional.
 */
#include "engine/core/format.hpp"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Engine {

// ===============================================================================================================
// Cultures

struct CultureBuilder {
    // Must not call Cultures(): the Registry's own construction calls this, and entering that
    // static again while it is being initialised is undefined.
    static std::unique_ptr<Culture> Invariant();
    // Null when ICU refuses the name or has no number symbols for it. The dates are left unread;
    // Culture::Dates fetches them later.
    static std::unique_ptr<Culture> FromIcu(const std::string& name, const std::string& language);
    /// The culture's dates from the locale data; false, with `dates` as it was, where the data has none.
    static bool ReadDates(const std::string& name, Culture::DateParts& dates);
};

namespace {

// The widest alignment an item may ask for, in characters. FormatList refuses a larger one, so a
// single item adds at most this many spaces.
constexpr int kMaxAlignment = 100000;

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Copies `size` names from `first` on but stops at `count`, so a short list in the locale data
// gives a short result and not a read past its end. ReadDates checks the sizes afterwards.
std::vector<std::string> Utf8List(const icu::UnicodeString* items, int32_t count, int32_t first, int32_t size) {
    std::vector<std::string> out;
    for (int32_t i = first; i < first + size && i < count; ++i) {
        out.push_back(Utf8(items[i]));
    }
    return out;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes of the UTF-8 character that starts at `at`.
size_t CharacterLength(std::string_view text, size_t at) {
    // Counts the first byte and then the continuation bytes (10xxxxxx) behind it, so "é" (C3 A9)
    // gives 2. The result is at least 1, even on a stray continuation byte, so loops that step by
    // it move on.
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

// A pattern of the date library's own syntax, turned into ours. Literal text is quoted; fields we do not show
// (eras, time zones) are dropped, and so is the spacing they leave at either end.
std::string ConvertDatePattern(const std::string& source) {
    // One piece of the result. Neighbouring literals are joined, so "d 'de' MMMM" becomes three
    // parts: d, " de " and MMMM.
    struct Part {
        bool literal;
        std::string text;
    };
    std::vector<Part> parts;
    bool dropped = false;  // A field was just left out: its two spaces become one.
    auto addLiteral = [&](std::string_view text) {
        if (parts.empty() || !parts.back().literal) {
            parts.push_back({true, {}});
        }
        // The space before the dropped field is already in place, so the one after it is left out:
        // "d G y" gives "d' 'yyyy" with a single space.
        if (dropped && text == " " && !parts.back().text.empty() && parts.back().text.back() == ' ') {
            return;
        }
        dropped = false;
        parts.back().text += text;
    };
    for (size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '\'') {
            if (i + 1 < source.size() && source[i + 1] == '\'') {
                addLiteral("'");  // '' is a quote, inside quotes or out.
                i += 2;
                continue;
            }
            // Inside quotes, letters are text until a single quote closes them. A source that ends
            // before that is accepted as it stands.
            ++i;
            while (i < source.size()) {
                if (source[i] == '\'' && i + 1 < source.size() && source[i + 1] == '\'') {
                    addLiteral("'");
                    i += 2;
                } else if (source[i] == '\'') {
                    ++i;
                    break;
                } else {
                    addLiteral(std::string_view(source).substr(i, 1));
                    ++i;
                }
            }
            continue;
        }
        if (!IsAsciiLetter(c)) {
            addLiteral(std::string_view(source).substr(i, 1));
            ++i;
            continue;
        }
        // A field is a run of one letter and its length picks the form. Runs longer than the forms
        // used here are cut, so the narrow month MMMMM becomes MMMM.
        size_t run = 1;
        while (i + run < source.size() && source[i + run] == c) {
            ++run;
        }
        i += run;
        std::string field;
        switch (c) {
            case 'y':
            case 'Y':
            case 'u':
                // A year of any length becomes four digits: "M/d/yy" comes out as "M'/'d'/'yyyy".
                field = "yyyy";
                break;
            case 'M':
            case 'L':
                field = std::string(std::min<size_t>(run, 4), 'M');
                break;
            case 'd':
                field = std::string(std::min<size_t>(run, 2), 'd');
                break;
            case 'E':
            case 'c':
            case 'e':
                field = run >= 4 ? "dddd" : "ddd";
                break;
            case 'H':
            case 'k':
                field = std::string(std::min<size_t>(run, 2), 'H');
                break;
            case 'h':
            case 'K':
                field = std::string(std::min<size_t>(run, 2), 'h');
                break;
            case 'm':
                field = std::string(std::min<size_t>(run, 2), 'm');
                break;
            case 's':
                field = std::string(std::min<size_t>(run, 2), 's');
                break;
            case 'S':
                field = std::string(std::min<size_t>(run, 7), 'f');
                break;
            case 'a':
            case 'b':
            case 'B':
                field = "tt";
                break;
            default:
                break;  // Era, zone, week and quarter fields.
        }
        // A field without a counterpart adds no part; the flag tells addLiteral to join the spaces
        // on both sides of it.
        dropped = field.empty();
        if (!dropped) {
            parts.push_back({false, field});
        }
    }
    // Spaces and commas count as blank. A literal with anything else in it, such as a closing ".",
    // is kept at the ends too.
    auto blank = [](const Part& part) {
        return part.literal && part.text.find_first_not_of(" ,") == std::string::npos;
    };
    while (!parts.empty() && blank(parts.front())) {
        parts.erase(parts.begin());
    }
    while (!parts.empty() && blank(parts.back())) {
        parts.pop_back();
    }
    // Literals are quoted because CustomDate would read their letters as fields and replace a bare
    // '/' or ':' with the culture's separators.
    std::string out;
    for (const Part& part : parts) {
        if (!part.literal) {
            out += part.text;
            continue;
        }
        out += '\'';
        for (char c : part.text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);  // Close, escaped quote, reopen.
        }
        out += '\'';
    }
    return out;
}

// The text between the first two fields of a pattern of ours: "/" in "M'/'d'/'yyyy".
std::string SeparatorOf(const std::string& pattern, const std::string& fallback) {
    // The first quoted text counts only when a field stands before it, so a pattern that opens
    // with a literal gives the fallback, as does one without quotes. "dd'.'MM'.'yyyy" gives ".".
    const size_t open = pattern.find('\'');
    if (open == std::string::npos || open == 0) {
        return fallback;
    }
    const size_t close = pattern.find('\'', open + 1);
    if (close == std::string::npos || close == open + 1) {
        return fallback;
    }
    return pattern.substr(open + 1, close - open - 1);
}

// Only a SimpleDateFormat can tell its pattern. A null pointer or another kind of format gives "",
// which ReadDates takes as missing data when it is the short date or time.
std::string PatternOf(icu::DateFormat* format) {
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (!simple) {
        return {};
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return Utf8(pattern);
}

// Language, script and region as the date library spells them, or nothing when any part is malformed.
struct CultureName {
    // Script and region may be empty; the language is not, in a result of SplitName. The case is
    // the canonical one: zh, Hans, CN.
    std::string language, script, region;
};

// Cuts the name at '-' or '_' and tells the later parts by their shape: four letters are a script,
// two letters or three digits a region. "ZH_hans_cn" gives zh, Hans and CN. An empty part, as in
// "de-", a second region, or a script after the region refuses the whole name.
std::optional<CultureName> SplitName(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '-' || c == '_') {
            parts.push_back(part);
            part.clear();
        } else if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) {
            part += c;
        } else {
            return std::nullopt;
        }
    }
    // The last part has no separator behind it. For an empty name this adds one empty part, which
    // is refused below.
    parts.push_back(part);
    if (parts.size() > 3) {
        return std::nullopt;
    }
    CultureName result;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string p = parts[i];
        // Both tests are true of an empty part, so the check for empty has to come before either
        // is used.
        const bool letters = std::all_of(p.begin(), p.end(), IsAsciiLetter);
        const bool digits = std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (p.empty()) {
            return std::nullopt;
        }
        if (i == 0) {
            if (!letters || p.size() < 2 || p.size() > 3) {
                return std::nullopt;
            }
            std::transform(p.begin(), p.end(), p.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
            result.language = p;
        } else if (letters && p.size() == 4 && result.script.empty() && result.region.empty()) {
            std::transform(p.begin(), p.end(), p.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
            p[0] = static_cast<char>(std::toupper(p[0]));
            result.script = p;
        } else if ((letters && p.size() == 2) || (digits && p.size() == 3)) {
            if (!result.region.empty()) {
                return std::nullopt;
            }
            std::transform(p.begin(), p.end(), p.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
            result.region = p;
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// Built once, on the first call, which is thread-safe for a function-local static. Find tests
// languages against it because ICU does not fail on a well-formed but unknown language; it falls
// back to its root data.
const std::set<std::string>& KnownLanguages() {
    static const std::set<std::string> languages = [] {
        // The locales' names are read as they stand: making each a Locale, as Locale::getAvailableLocales does,
        // cost the first culture looked up more than its own data.
        std::set<std::string> out;
        for (int32_t i = 0, count = uloc_countAvailable(); i < count; ++i) {
            char language[ULOC_LANG_CAPACITY] = {};
            UErrorCode status = U_ZERO_ERROR;
            uloc_getLanguage(uloc_getAvailable(i), language, sizeof language, &status);
            // A name that ICU fails to split is left out. The status is fresh for each one, since
            // ICU calls do nothing once it holds a failure.
            if (U_SUCCESS(status)) {
                out.insert(language);
            }
        }
        return out;
    }();
    return languages;
}

bool IsKnownRegion(const std::string& region) {
    if (region.size() == 3) {
        return true;  // UN M.49 area codes such as "419".
    }
    // ICU ends this list with a null pointer, which stops the loop.
    for (const char* const* code = uloc_getISOCountries(); *code; ++code) {
        if (region == *code) {
            return true;
        }
    }
    return false;
}

// Owns the cultures. Entries are added and not erased, so the references that Find, Get and
// Current hand out stay valid until the static is destroyed at exit. A null entry records a name
// that ICU could not load.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Culture>> byName;
    std::unique_ptr<Culture> invariant = CultureBuilder::Invariant();
    // Must stay below `invariant`: members are initialised in the order of their declaration, and
    // this one reads that pointer.
    std::atomic<const Culture*> current{invariant.get()};
};

Registry& Cultures() {
    // Constructed on the first call, once, even when several threads make that call together.
    static Registry registry;
    return registry;
}

}  // namespace

std::unique_ptr<Culture> CultureBuilder::Invariant() {
    std::unique_ptr<Culture> c(new Culture());
    c->language_ = "iv";
    c->dates_.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    c->dates_.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    c->dates_.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                      "July",    "August",   "September", "October", "November", "December"};
    c->dates_.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The genitive lists must be filled as well, although English has one form: CustomDate picks
    // them whenever the pattern shows a day number, and indexes them without a check.
    c->dates_.genitiveMonthNames = c->dates_.monthNames;
    c->dates_.abbreviatedGenitiveMonthNames = c->dates_.abbreviatedMonthNames;
    // Here '/' and ':' stand unquoted, so CustomDate writes them through DateSeparator() and
    // TimeSeparator().
    c->dates_.shortDate = "MM/dd/yyyy";
    c->dates_.longDate = "dddd, dd MMMM yyyy";
    c->dates_.shortTime = "HH:mm";
    c->dates_.longTime = "HH:mm:ss";
    c->dates_.monthDay = "MMMM dd";
    c->dates_.yearMonth = "yyyy MMMM";
    return c;
}

std::unique_ptr<Culture> CultureBuilder::FromIcu(const std::string& name, const std::string& language) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale base = icu::Locale::forLanguageTag(name, status);
    if (U_FAILURE(status) || base.isBogus()) {
        return nullptr;
    }
    // Latin digits everywhere, and the separators that go with them (Gregorian dates: see ReadDates).
    icu::Locale numbers(base);
    numbers.setKeywordValue("numbers", "latn", status);
    if (U_FAILURE(status)) {
        return nullptr;
    }

    std::unique_ptr<Culture> c(new Culture());
    c->name_ = name;
    c->language_ = language;
    c->rightToLeft_ = base.isRightToLeft();

    const icu::DecimalFormatSymbols symbols(numbers, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    using S = icu::DecimalFormatSymbols;
    // Symbols are kept as strings, since one may take several bytes, like the narrow no-break
    // space U+202F between groups, or several characters, like a minus with a direction mark.
    c->decimalSeparator_ = Utf8(symbols.getSymbol(S::kDecimalSeparatorSymbol));
    c->groupSeparator_ = Utf8(symbols.getSymbol(S::kGroupingSeparatorSymbol));
    c->negativeSign_ = Utf8(symbols.getSymbol(S::kMinusSignSymbol));
    c->positiveSign_ = Utf8(symbols.getSymbol(S::kPlusSignSymbol));
    c->percentSymbol_ = Utf8(symbols.getSymbol(S::kPercentSymbol));
    c->perMilleSymbol_ = Utf8(symbols.getSymbol(S::kPerMillSymbol));
    c->nanSymbol_ = Utf8(symbols.getSymbol(S::kNaNSymbol));
    c->infinitySymbol_ = Utf8(symbols.getSymbol(S::kInfinitySymbol));

    std::unique_ptr<icu::NumberFormat> decimal(icu::NumberFormat::createInstance(numbers, status));
    if (auto* format = dynamic_cast<icu::DecimalFormat*>(decimal.get())) {
        const int primary = format->getGroupingSize();
        const int secondary = format->getSecondaryGroupingSize();
        // Sizes run from the right: {3} groups as 1,234,567 and {3, 2}, as in Hindi, as 12,34,567.
        // A 0 makes StartsGroup refuse each group.
        c->groupSizes_ = {format->isGroupingUsed() ? std::max(primary, 0) : 0};
        if (secondary > 0 && secondary != primary) {
            c->groupSizes_.push_back(secondary);
        }
        // The locale's own rule only shows in what it writes: does 1000 get a separator, or only 10000?
        const icu::UnicodeString thousand =
            icu::number::NumberFormatter::withLocale(numbers).formatInt(1000, status).toString(status);
        // Four characters mean that 1000 was written without a separator, so a group needs two
        // digits in front of it: 1000, but 10.000. When ICU fails, one digit is enough.
        c->minimumGroupingDigits_ = U_SUCCESS(status) && thousand.length() == 4 ? 2 : 1;
    }
    std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(numbers, status));
    if (auto* format = dynamic_cast<icu::DecimalFormat*>(percent.get())) {
        icu::UnicodeString text;
        format->toPattern(text);
        std::string pattern = Utf8(text);
        // What follows ';' in an ICU pattern is the form for negative numbers. It is cut off
        // because WithSign adds the minus.
        pattern = pattern.substr(0, pattern.find(';'));
        // What lies before the first and behind the last of these characters is the prefix and the
        // suffix: "#,##0 %" gives "" and " %".
        const size_t first = pattern.find_first_of("#0,.");
        const size_t last = pattern.find_last_of("#0,.");
        auto withSymbol = [&](std::string part) {
            // The search goes on behind the inserted symbol, so a symbol that itself contains '%'
            // is not replaced again.
            for (size_t at = part.find('%'); at != std::string::npos; at = part.find('%', at + 1)) {
                part.replace(at, 1, c->percentSymbol_);
                at += c->percentSymbol_.size() - 1;
            }
            return part;
        };
        if (first != std::string::npos) {
            c->percentPrefix_ = withSymbol(pattern.substr(0, first));
            c->percentSuffix_ = withSymbol(pattern.substr(last + 1));
        }
    }

    c->datesFromData_ = true;  // Read at the first date written in it.
    return c;
}

bool CultureBuilder::ReadDates(const std::string& name, Culture::DateParts& into) {
    // Latin digits and Gregorian dates whatever the local calendar.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale dates = icu::Locale::forLanguageTag(name, status);
    dates.setKeywordValue("numbers", "latn", status);
    dates.setKeywordValue("calendar", "gregorian", status);
    if (U_FAILURE(status) || dates.isBogus()) {
        return false;
    }
    // Work goes on in a copy that is moved over at the very end, so a failure half-way leaves
    // `into` untouched.
    Culture::DateParts read = into;
    const icu::DateFormatSymbols names(dates, "gregorian", status);
    if (U_FAILURE(status)) {
        return false;
    }
    using D = icu::DateFormatSymbols;
    int32_t count = 0;
    const icu::UnicodeString* list = names.getWeekdays(count, D::FORMAT, D::WIDE);
    // ICU numbers the weekdays from 1 for Sunday and leaves index 0 empty, hence the start at 1.
    // The months below start at 0.
    read.dayNames = Utf8List(list, count, 1, 7);
    list = names.getWeekdays(count, D::FORMAT, D::ABBREVIATED);
    read.abbreviatedDayNames = Utf8List(list, count, 1, 7);
    // The standalone form is for a month by itself, the FORMAT one for a month beside a day:
    // Russian "май" against "мая". CustomDate chooses between them through HasDayNumber.
    list = names.getMonths(count, D::STANDALONE, D::WIDE);
    read.monthNames = Utf8List(list, count, 0, 12);
    list = names.getMonths(count, D::STANDALONE, D::ABBREVIATED);
    read.abbreviatedMonthNames = Utf8List(list, count, 0, 12);
    list = names.getMonths(count, D::FORMAT, D::WIDE);
    read.genitiveMonthNames = Utf8List(list, count, 0, 12);
    list = names.getMonths(count, D::FORMAT, D::ABBREVIATED);
    read.abbreviatedGenitiveMonthNames = Utf8List(list, count, 0, 12);
    list = names.getAmPmStrings(count);
    // With fewer than two names the designators that `into` already had are kept.
    if (count >= 2) {
        read.am = Utf8(list[0]);
        read.pm = Utf8(list[1]);
    }
    // CustomDate indexes these lists by weekday and month without a check, so one list of the
    // wrong length rejects the data as a whole.
    if (read.dayNames.size() != 7 || read.abbreviatedDayNames.size() != 7 || read.monthNames.size() != 12 ||
        read.abbreviatedMonthNames.size() != 12 || read.genitiveMonthNames.size() != 12 ||
        read.abbreviatedGenitiveMonthNames.size() != 12) {
        return false;
    }

    using F = icu::DateFormat;
    // The create functions pass ownership to the caller, hence the unique_ptr. A null result ends
    // as "" through PatternOf.
    auto datePattern = [&](F::EStyle style) {
        std::unique_ptr<F> format(F::createDateInstance(style, dates));
        return ConvertDatePattern(PatternOf(format.get()));
    };
    auto timePattern = [&](F::EStyle style) {
        std::unique_ptr<F> format(F::createTimeInstance(style, dates));
        return ConvertDatePattern(PatternOf(format.get()));
    };
    read.shortDate = datePattern(F::kShort);
    read.longDate = datePattern(F::kFull);
    read.shortTime = timePattern(F::kShort);
    read.longTime = timePattern(F::kMedium);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(dates, status));
    if (U_SUCCESS(status)) {
        // The generator puts the asked-for fields in the locale's own order: "MMMMd" gives the
        // month first in English and the day first in German.
        read.monthDay = ConvertDatePattern(Utf8(generator->getBestPattern("MMMMd", status)));
        read.yearMonth = ConvertDatePattern(Utf8(generator->getBestPattern("yMMMM", status)));
    }
    if (U_FAILURE(status) || read.shortDate.empty() || read.shortTime.empty()) {
        return false;
    }
    // These serve custom formats that hold a bare '/' or ':'. The patterns read above carry their
    // own separators in quotes and do not use them.
    read.dateSeparator = SeparatorOf(read.shortDate, "/");
    read.timeSeparator = SeparatorOf(read.shortTime, ":");
    into = std::move(read);
    return true;
}

const Culture& Culture::Invariant() {
    return *Cultures().invariant;
}

const Culture::DateParts& Culture::Dates() const {
    // The flag is set in FromIcu, before the registry's lock hands the culture to other threads,
    // so reading it needs no lock. One thread then reads the data while others wait in call_once,
    // and dates_ is not written again.
    if (datesFromData_) {
        // Where the locale data has no dates, the culture writes them as the invariant culture does.
        std::call_once(datesRead_, [this] {
            if (!CultureBuilder::ReadDates(name_, dates_)) {
                dates_ = Invariant().Dates();
            }
        });
    }
    return dates_;
}

// Null for a name that is malformed, unknown or not loadable; the empty name is the invariant
// culture. Spellings are brought to one form first, so "DE_de" and "de-DE" share one entry and one
// address.
const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) {
        return &Invariant();
    }
    const std::optional<CultureName> parts = SplitName(name);
    if (!parts || !KnownLanguages().contains(parts->language) ||
        (!parts->region.empty() && !IsKnownRegion(parts->region))) {
        return nullptr;
    }
    std::string canonical = parts->language;
    if (!parts->script.empty()) {
        canonical += "-" + parts->script;
    }
    if (!parts->region.empty()) {
        canonical += "-" + parts->region;
    }
    Registry& registry = Cultures();
    // Held while the culture is built, so two threads cannot build the same one twice. FromIcu
    // must therefore not call Find: the mutex is not recursive.
    std::lock_guard lock(registry.mutex);
    auto found = registry.byName.find(canonical);
    if (found == registry.byName.end()) {
        // A null from FromIcu is stored too, so a name that failed once is not loaded again.
        found = registry.byName.emplace(canonical, CultureBuilder::FromIcu(canonical, parts->language)).first;
    }
    return found->second.get();
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* culture = Find(name);
    return culture ? *culture : Invariant();
}

const Culture& Culture::Current() {
    // Pairs with the release store in SetCurrent: a thread that sees the new pointer also sees the
    // culture behind it fully built.
    return *Cultures().current.load(std::memory_order_acquire);
}

void Culture::SetCurrent(const Culture& culture) {
    // Only the address is kept, so the culture must live as long as it is current. Those from Find
    // and Get belong to the registry and do.
    Cultures().current.store(&culture, std::memory_order_release);
}

const Culture& Culture::System() {
    // The first variable that is set and not empty decides, even when its name is unknown and Get
    // falls back to the invariant culture.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        std::string name(value);
        name = name.substr(0, name.find_first_of(".@"));  // "de_DE.UTF-8" and "sr_RS@latin".
        if (name == "C" || name == "POSIX") {
            return Invariant();
        }
        return Get(name);
    }
    return Invariant();
}

// ===============================================================================================================
// Decimal digits of a number

namespace {

// value = (negative ? -1 : 1) × 0.d1d2d3… × 10^exponent; no leading or trailing zero digits; zero has no digits.
struct Decimal {
    // 1200 is held as digits "12" with exponent 4, and 0.05 as "5" with exponent -1. A zero may
    // still be marked negative, from -0.0 or after rounding; WithSign hides that sign.
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }

    // With the point right behind the last digit, the exponent is the digit count: 1200 starts as
    // "1200" with 4. Trim then cuts it to "12" and leaves the 4, and turns 0 into no digits.
    static Decimal FromInteger(uint64_t magnitude, bool negative) {
        Decimal d;
        d.negative = negative;
        d.digits = std::to_string(magnitude);
        d.exponent = static_cast<int>(d.digits.size());
        d.Trim();
        return d;
    }

    // The shortest digits that read back as the same value of its own type.
    static Decimal FromReal(double value, bool isFloat) {
        // The value must be finite, as "nan" and "inf" have no 'e' for the code below to find;
        // callers ask NonFinite first. A float is converted as a float, so 0.1f gives the single
        // digit 1 and not the longer digits of its double.
        char buffer[64];
        const auto result = isFloat
                                ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                                std::chars_format::scientific)
                                : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        const std::string_view text(buffer, result.ptr - buffer);
        Decimal d;
        size_t i = 0;
        if (text[i] == '-') {
            d.negative = true;
            ++i;
        }
        const size_t e = text.find('e');
        for (; i < e; ++i) {
            if (text[i] != '.') {
                d.digits += text[i];
            }
        }
        int power = 0;
        // from_chars accepts a '-' but no '+', so a plus is stepped over.
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
        // The text has one digit before the point where Decimal has none: 1234.5 is "1.2345e+03",
        // which becomes "12345" with exponent 4.
        d.exponent = power + 1;
        d.Trim();
        return d;
    }

    // Restores the form that the other methods rely on. Each leading zero that goes moves the
    // first digit one place, so the exponent falls with it; trailing zeros go without a change.
    void Trim() {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') {
            ++lead;
        }
        digits.erase(0, lead);
        exponent -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        if (digits.empty()) {
            exponent = 0;
        }
    }

    // Keeps `keep` leading digits, rounding half to even.
    void RoundToDigits(int keep) {
        // With no more digits than asked for, the value is exact already; padding with zeros is
        // left to the writers.
        if (keep >= static_cast<int>(digits.size())) {
            return;
        }
        // Even the first digit lies more than one place below the last kept one, so the result is
        // zero: 0.004 to one decimal has exponent -2 and `keep` -1.
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        const char first = digits[keep];
        bool up = first > '5';
        // A 5 with nothing behind it is a tie and goes to the even neighbour: 2.5 becomes 2 and
        // 3.5 becomes 4, while 2.51 becomes 3. With `keep` 0 the digit before counts as an even 0,
        // so 0.5 becomes 0.
        if (first == '5') {
            const bool rest = digits.find_first_not_of('0', keep + 1) != std::string::npos;
            const bool odd = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
            up = rest || odd;
        }
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            // The carry runs left through the nines. When it passes the first digit, a new 1 goes
            // in front: 9.96 to one decimal turns "99" into "100" and exponent 1 into 2, which is
            // 10. The same step makes 0.6 to no decimals 1.
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[i];
            }
        }
        Trim();
    }

    // The digits to keep are those before the point plus `decimals` behind it: 12.345 to one
    // decimal has exponent 2 and keeps 3, giving 12.3.
    void RoundToDecimals(int decimals) { RoundToDigits(exponent + decimals); }
    void RoundToSignificant(int significant) { RoundToDigits(significant); }
    // Moves the point and leaves the digits alone, so scaling adds no error. A zero keeps exponent
    // 0, as Trim set it.
    void Scale(int powerOfTen) {
        if (!IsZero()) {
            exponent += powerOfTen;
        }
    }

    // Digits before the point, without leading zeros ("" for values below 1).
    std::string IntegerDigits() const {
        if (exponent <= 0) {
            return {};
        }
        // The stored digits may end before the point is reached: "12" with exponent 4 is filled up
        // with zeros to "1200".
        std::string out = digits.substr(0, std::min<size_t>(exponent, digits.size()));
        out.resize(exponent, '0');
        return out;
    }

    // Exactly `count` digits after the point.
    std::string FractionDigits(int count) const {
        std::string out;
        for (int i = 0; i < count; ++i) {
            // The place of the wanted digit: negative for zeros right behind the point, past the
            // end for zeros after the last digit. 0.05 to three places gives "050". Digits beyond
            // `count` are cut, so callers round first.
            const int at = exponent + i;
            out += at >= 0 && at < static_cast<int>(digits.size()) ? digits[at] : '0';
        }
        return out;
    }

    // Every digit after the point.
    std::string AllFractionDigits() const {
        return FractionDigits(std::max(0, static_cast<int>(digits.size()) - exponent));
    }
};

// Whether a group of a number's `length` integer digits starts `fromRight` digits from the right, by the
// culture's group sizes (the last size repeats; one of 0 or less stops the grouping).
bool StartsGroup(size_t fromRight, size_t length, const Culture& culture) {
    const std::vector<int>& sizes = culture.GroupSizes();
    // The number must have the first group plus the culture's minimum in front of it: with 3 and
    // 2, 1000 has 4 digits, fewer than 5, and stays whole, while 10000 is grouped.
    if (sizes.empty() || sizes[0] <= 0 || static_cast<int>(length) < sizes[0] + culture.MinimumGroupingDigits()) {
        return false;
    }
    size_t at = 0;
    for (size_t i = 0;; ++i) {
        const int size = sizes[std::min(i, sizes.size() - 1)];
        if (size <= 0) {
            return false;
        }
        // `at` sums the sizes from the right. With {3, 2} and seven digits it runs 3, 5, 7: groups
        // start at 3 and 5 (12,34,567), and 7 is refused because it is the front of the number.
        at += static_cast<size_t>(size);
        if (at >= length || at > fromRight) {
            return false;
        }
        if (at == fromRight) {
            return true;
        }
    }
}

// Each integer digit with the culture's group separator before it where a group starts.
std::vector<std::string> GroupedDigits(const std::string& digits, const Culture& culture, bool grouped) {
    // One string per digit lets ApplySection address digits by index and get the separator along
    // with its digit.
    std::vector<std::string> out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out.push_back(i > 0 && grouped && StartsGroup(digits.size() - i, digits.size(), culture)
                          ? culture.GroupSeparator() + digits[i]
                          : std::string(1, digits[i]));
    }
    return out;
}

// The integer digits with the culture's group separators, without GroupedDigits' list: a number shown every frame
// (a speed, a score) is grouped without allocating when it fits in a short string.
std::string Group(const std::string& digits, const Culture& culture) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && StartsGroup(digits.size() - i, digits.size(), culture)) {
            out += culture.GroupSeparator();
        }
        out += digits[i];
    }
    return out;
}

bool IsReal(const FormatArg& a) {
    return a.GetKind() == FormatArg::Kind::Float || a.GetKind() == FormatArg::Kind::Double;
}

Decimal DecimalOf(const FormatArg& a) {
    if (IsReal(a)) {
        return Decimal::FromReal(a.Real(), a.GetKind() == FormatArg::Kind::Float);
    }
    if (!a.IsUnsigned() && a.Integer() < 0) {
        // Negated as unsigned, which is defined for INT64_MIN too; its magnitude 2^63 does not fit
        // an int64_t.
        return Decimal::FromInteger(0 - static_cast<uint64_t>(a.Integer()), true);
    }
    return Decimal::FromInteger(static_cast<uint64_t>(a.Integer()), false);
}

// A value that rounded to zero loses its minus: -0.001 as "F2" is 0.00, not -0.00.
std::string WithSign(const Decimal& d, std::string body, const Culture& culture) {
    return d.negative && !d.IsZero() ? culture.NegativeSign() + body : body;
}

// Expects `d` already rounded to `decimals`, since FractionDigits cuts and does not round. The
// leading "0" of values below 1 comes from here.
std::string Fixed(const Decimal& d, int decimals, bool grouped, const Culture& culture) {
    std::string integer = d.IntegerDigits();
    if (integer.empty()) {
        integer = "0";
    }
    std::string out = grouped ? Group(integer, culture) : integer;
    if (decimals > 0) {
        out += culture.DecimalSeparator() + d.FractionDigits(decimals);
    }
    return out;
}

// Zeros fill the power up to minDigits, behind the sign: a power of 5 ends in 005 for "E" and in
// 05 for "G". Longer powers are written in full.
std::string Exponent(int power, int minDigits, bool upper, bool alwaysSign, const Culture& culture) {
    std::string digits = std::to_string(std::abs(power));
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, minDigits - digits.size(), '0');
    }
    std::string sign = power < 0 ? culture.NegativeSign() : (alwaysSign ? culture.PositiveSign() : "");
    return (upper ? "E" : "e") + sign + digits;
}

// Digits of `d` as d.ddd with an exponent; trailing zeros are dropped unless `decimals` asks for them.
std::string Scientific(const Decimal& d, int decimals, bool keepZeros, int exponentDigits, bool upper,
                       const Culture& culture) {
    const std::string digits = d.IsZero() ? "0" : d.digits;
    std::string mantissa(1, digits[0]);
    std::string rest = digits.substr(1);
    if (keepZeros) {
        // The caller has rounded to decimals + 1 digits, so this only adds zeros: 1.5 with three
        // decimals has "5" behind the point and gets "500".
        rest.resize(decimals, '0');
    }
    if (!rest.empty()) {
        mantissa += culture.DecimalSeparator() + rest;
    }
    // One less than the exponent, because this form has a digit before the point and Decimal has
    // none. Zero is written with power 0.
    const int power = d.IsZero() ? 0 : d.exponent - 1;
    return mantissa + Exponent(power, exponentDigits, upper, true, culture);
}

std::string General(Decimal d, int precision, bool upper, const Culture& culture) {
    // A precision of 0 keeps all the digits, which is how "R" gives a text that reads back as the
    // same value.
    if (precision > 0) {
        d.RoundToSignificant(precision);
    }
    const int limit = precision > 0 ? precision : 15;
    const int power = d.IsZero() ? 0 : d.exponent - 1;
    std::string body;
    // Plain form for powers from -4 up to below the limit: at 15 digits 0.0001 stays plain,
    // 0.00001 becomes 1E-05 and 10^15 becomes 1E+15. Unrounded values may have more than 15
    // digits; their own count then raises the limit, so no digit before the point is pushed into
    // an exponent needlessly.
    if (power > -5 && power < std::max(limit, static_cast<int>(d.digits.size()))) {
        std::string integer = d.IntegerDigits();
        body = integer.empty() ? "0" : integer;
        const std::string fraction = d.AllFractionDigits();
        if (!fraction.empty()) {
            body += culture.DecimalSeparator() + fraction;
        }
    } else {
        body = Scientific(d, 0, false, 2, upper, culture);
    }
    return WithSign(d, body, culture);
}

// Asked before a Decimal is made, since FromReal needs a finite value. Integers and finite reals
// give an empty optional, which tells the caller to go on.
std::optional<std::string> NonFinite(const FormatArg& a, const Culture& culture) {
    if (!IsReal(a) || std::isfinite(a.Real())) {
        return std::nullopt;
    }
    if (std::isnan(a.Real())) {
        return culture.NaNSymbol();
    }
    return a.Real() < 0 ? culture.NegativeSign() + culture.InfinitySymbol() : culture.InfinitySymbol();
}

std::string Hex(const FormatArg& a, int precision, bool upper) {
    uint64_t value = a.Unsigned();
    // A shift by 64 would be undefined, so full-width values skip the mask. An 8-bit -1 is masked
    // with 255 and gives "FF".
    if (a.Bits() < 64) {
        value &= (uint64_t{1} << a.Bits()) - 1;  // Two's complement in the argument's own width.
    }
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    std::string out;
    // The test stands at the end so that 0 still gives one digit. Digits come out lowest first,
    // hence the insertion at the front.
    do {
        out.insert(out.begin(), (upper ? kUpper : kLower)[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(out.size()) < precision) {
        out.insert(0, precision - out.size(), '0');
    }
    return out;
}

// A standard number format: one letter and an optional precision.
std::optional<std::string> StandardNumber(const FormatArg& a, char letter, int precision, const Culture& culture) {
    // NaN and the infinities come before the letter is looked at, so "D" and "X" show their symbol
    // and do not throw. `precision` is -1 when the format gave none. An unknown letter returns
    // nothing, and FormatNumber throws for it.
    if (auto special = NonFinite(a, culture)) {
        return special;
    }
    const bool upper = letter >= 'A' && letter <= 'Z';
    Decimal d = DecimalOf(a);
    switch (std::toupper(letter)) {
        case 'D': {
            if (IsReal(a)) {
                throw FormatError("The format \"D\" is for integers only.");
            }
            std::string digits = d.IntegerDigits();
            if (digits.empty()) {
                digits = "0";
            }
            // Zeros go between the sign and the digits: -5 as "D3" is -005. Without a precision,
            // -1 is below any size and nothing is added.
            if (static_cast<int>(digits.size()) < precision) {
                digits.insert(0, precision - digits.size(), '0');
            }
            return WithSign(d, digits, culture);
        }
        case 'X':
            if (IsReal(a)) {
                throw FormatError("The format \"X\" is for integers only.");
            }
            return Hex(a, precision, upper);
        case 'N':
        case 'F': {
            const int decimals = precision < 0 ? 2 : precision;
            d.RoundToDecimals(decimals);
            return WithSign(d, Fixed(d, decimals, std::toupper(letter) == 'N', culture), culture);
        }
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            // A percent is two places of the exponent. It is applied before rounding so that the
            // decimals count in percent: 0.1234 as "P1" is rounded as 12.34 and shows 12.3.
            d.Scale(2);
            d.RoundToDecimals(decimals);
            const std::string body =
                culture.PercentPrefix() + Fixed(d, decimals, true, culture) + culture.PercentSuffix();
            return WithSign(d, body, culture);
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One digit more than the decimals, for the one before the point: 1234.5 as "E2" keeps
            // "123" and has the power 3.
            d.RoundToSignificant(decimals + 1);
            return WithSign(d, Scientific(d, decimals, true, 3, upper, culture), culture);
        }
        case 'G': {
            int digits = precision;
            if (digits <= 0) {
                // The default digits drop the noise of binary fractions: a double of 0.1 + 0.2
                // shows 0.3 at 15 digits. The 0 marks an integer, which is written in full below.
                digits = a.GetKind() == FormatArg::Kind::Float ? 7 : (a.GetKind() == FormatArg::Kind::Double ? 15 : 0);
            }
            if (digits == 0) {
                return WithSign(d, d.IsZero() ? "0" : d.IntegerDigits(), culture);  // An integer, in full.
            }
            return General(d, digits, upper, culture);
        }
        case 'R':
            return General(d, 0, upper, culture);
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Custom number patterns: "#,##0.00", "0.#K", "+0;-0;zero"

struct NumberSection {
    // What one section asks for, counted by Analyse and used by ApplySection. "#,##0.0#" has four
    // integer placeholders, at least one integer digit, one to two decimals, and grouping. `text`
    // is a view, so the pattern must outlive it.
    std::string_view text;
    int integerPlaceholders = 0;
    int minimumIntegers = 0;  // From the first '0' before the point.
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool grouped = false;
    int scale = 0;  // Power of ten applied to the value.
};

// Cuts at ';' outside quotes and escapes, at most twice; a later ';' stays in the third section as
// text. There is at least one section, an empty one for an empty pattern.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\\') {
            // Steps over what is escaped, so an escaped ';' does not cut and an escaped quote does
            // not open a literal.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// Calls `visit(kind, index, text)` for each piece: 'd' a digit placeholder, '.' the point, ',' a comma, 'l'
// literal text.
template <class Visit>
void WalkSection(std::string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            // An unclosed quote runs to the end of the section, while TakeLiteral throws for one
            // in a date.
            const size_t end = text.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            visit('l', i, text.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\') {
            if (i + 1 < text.size()) {
                const size_t length = CharacterLength(text, i + 1);
                visit('l', i, text.substr(i + 1, length));
                i += length;
            }
        } else if (c == '0' || c == '#') {
            visit('d', i, text.substr(i, 1));
        } else if (c == '.') {
            visit('.', i, text.substr(i, 1));
        } else if (c == ',') {
            visit(',', i, text.substr(i, 1));
        } else {
            const size_t length = CharacterLength(text, i);
            visit('l', i, text.substr(i, length));
            // Stops on the last byte of the character, as the loop adds one more. Literals thus
            // arrive as whole UTF-8 characters, which lets Analyse and ApplySection compare a
            // piece with "‰".
            i += length - 1;
        }
    }
}

NumberSection Analyse(std::string_view text) {
    NumberSection s;
    s.text = text;
    bool afterPoint = false;
    bool seenPoint = false;
    int pendingCommas = 0;  // Commas since the last integer placeholder.
    int decimals = 0;
    int firstZero = -1;
    WalkSection(text, [&](char kind, size_t, std::string_view piece) {
        if (kind == 'd') {
            if (afterPoint) {
                ++decimals;
                if (piece[0] == '0') {
                    // The last '0' behind the point sets how many decimals are shown at least, so
                    // a '#' before it counts as well: "0.#0" shows two.
                    s.minimumDecimals = decimals;
                }
            } else {
                // A comma groups only between integer placeholders, as in "#,##0". Those right
                // before the point or behind the last placeholder scale the value instead.
                if (pendingCommas > 0 && s.integerPlaceholders > 0) {
                    s.grouped = true;
                }
                pendingCommas = 0;
                if (piece[0] == '0' && firstZero < 0) {
                    firstZero = s.integerPlaceholders;
                }
                ++s.integerPlaceholders;
            }
        } else if (kind == '.' && !seenPoint) {
            seenPoint = afterPoint = true;
            // Each comma right before the point divides by 1000: "0,.0" shows 1500 as 1.5.
            s.scale -= 3 * pendingCommas;
            pendingCommas = 0;
        } else if (kind == ',' && !afterPoint) {
            ++pendingCommas;
        } else if (kind == 'l' && piece == "%") {
            // A percent sign moves the value up by two places and a per mille sign by three, so
            // 0.25 in "0%" shows 25.
            s.scale += 2;
        } else if (kind == 'l' && piece == "‰") {
            s.scale += 3;
        }
    });
    // Without a point, commas behind the last placeholder divide in the same way: "0,,M" shows
    // 3000000 as 3M.
    if (!seenPoint && pendingCommas > 0 && s.integerPlaceholders > 0) {
        s.scale -= 3 * pendingCommas;
    }
    // From the first '0' on, each placeholder shows a digit: "#0#0" has four and its first '0' at
    // index 1, so at least three digits appear.
    s.minimumIntegers = firstZero < 0 ? 0 : s.integerPlaceholders - firstZero;
    s.maximumDecimals = decimals;
    return s;
}

// Walks the section a second time and puts digits where the placeholders are. `d` must already be
// scaled and rounded to maximumDecimals, because digits beyond that are cut here. The sign is left
// to CustomNumber.
std::string ApplySection(const NumberSection& s, const Decimal& d, const Culture& culture) {
    std::string integer = d.IntegerDigits();
    if (static_cast<int>(integer.size()) < s.minimumIntegers) {
        integer.insert(0, s.minimumIntegers - integer.size(), '0');
    }
    std::string fraction = d.FractionDigits(s.maximumDecimals);
    // Zeros beyond the required decimals go: 1.5 in "0.0##" starts with "500" and ends with "5".
    while (static_cast<int>(fraction.size()) > s.minimumDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    // Integer digits fill the placeholders from the right; those beyond them all go to the first placeholder,
    // or in front of the point when there is no integer placeholder at all.
    const std::vector<std::string> pieces = GroupedDigits(integer, culture, s.grouped);
    // 1234567 in "#,##0" has 7 - 4 = 3 digits too many, and they are written at the first
    // placeholder. 5 gives -3, so the first three placeholders ask for negative indices, which
    // emitDigit ignores, and the fourth shows the digit.
    const int surplus = static_cast<int>(integer.size()) - s.integerPlaceholders;
    std::string out;
    int placeholder = 0;
    int decimal = 0;
    bool afterPoint = false;
    auto emitDigit = [&](int index) {
        if (index >= 0 && index < static_cast<int>(pieces.size())) {
            out += pieces[index];
        }
    };
    WalkSection(s.text, [&](char kind, size_t, std::string_view piece) {
        if (kind == 'd') {
            if (afterPoint) {
                if (decimal < static_cast<int>(fraction.size())) {
                    out += fraction[decimal];
                }
                ++decimal;
                return;
            }
            if (placeholder == 0) {
                for (int i = 0; i < surplus; ++i) {
                    emitDigit(i);
                }
            }
            emitDigit(placeholder + surplus);
            ++placeholder;
        } else if (kind == '.') {
            if (!afterPoint) {
                afterPoint = true;
                if (s.integerPlaceholders == 0) {
                    for (int i = 0; i < surplus; ++i) {
                        emitDigit(i);
                    }
                }
                // The separator appears only when a decimal is left to show: 2 in "0.##" is 2,
                // without a point.
                if (!fraction.empty()) {
                    out += culture.DecimalSeparator();
                }
            }
        } else if (kind == 'l') {
            if (piece == "%") {
                out += culture.PercentSymbol();
            } else if (piece == "‰") {
                out += culture.PerMilleSymbol();
            } else {
                out += piece;
            }
        }
    });
    return out;
}

std::string CustomNumber(const FormatArg& a, std::string_view pattern, const Culture& culture) {
    if (auto special = NonFinite(a, culture)) {
        return *special;
    }
    const std::vector<std::string_view> sections = SplitSections(pattern);
    const Decimal original = DecimalOf(a);
    // The sections serve positive, negative and zero values in that order. With two of them, zero
    // uses the first.
    size_t chosen = original.negative && sections.size() >= 2 && !original.IsZero() ? 1 : 0;
    if (original.IsZero() && sections.size() == 3) {
        chosen = 2;
    }
    // "0;" has an empty second section, so -5 falls back to the first and gets its minus at the
    // end: -5.
    if (sections[chosen].empty()) {
        chosen = 0;
    }
    NumberSection section = Analyse(sections[chosen]);
    Decimal d = original;
    d.Scale(section.scale);
    d.RoundToDecimals(section.maximumDecimals);
    // The choice above was made on the unrounded value. One that only rounds to zero takes the
    // third section after all: -0.2 in "0;(0);none" shows "none".
    if (d.IsZero() && sections.size() == 3 && chosen != 2) {
        section = Analyse(sections[2]);
        // Starts again from the original, since the third section has a scale and decimals of its
        // own.
        d = original;
        d.Scale(section.scale);
        d.RoundToDecimals(section.maximumDecimals);
        chosen = 2;
    }
    const std::string body = ApplySection(section, d, culture);
    // The first section carries the minus itself; the second one is written for negative values.
    return chosen == 0 && d.negative && !d.IsZero() ? culture.NegativeSign() + body : body;
}

std::string FormatNumber(const FormatArg& a, std::string_view format, const Culture& culture) {
    if (format.empty()) {
        // StandardNumber knows 'G' for each kind of number, so the optional holds a text here.
        return *StandardNumber(a, 'G', -1, culture);
    }
    const char letter = format[0];
    const std::string_view rest = format.substr(1);
    // A letter with up to two digits is a standard format, anything else a pattern: "N2" against
    // "#,##0". A lone unknown letter therefore throws and is not shown as text.
    const bool standard = IsAsciiLetter(letter) && rest.size() <= 2 &&
                          std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (standard) {
        int precision = -1;
        if (!rest.empty()) {
            std::from_chars(rest.data(), rest.data() + rest.size(), precision);
        }
        if (auto text = StandardNumber(a, letter, precision, culture)) {
            return *text;
        }
        throw FormatError("Unknown number format \"" + std::string(format) + "\".");
    }
    return CustomNumber(a, format, culture);
}

}  // namespace

// ===============================================================================================================
// Dates and durations

namespace {

// The minus is not counted in the width: -5 in width 2 is "-05".
std::string Padded(int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// Minutes east of UTC that a date's 'z' and 'K' fields show.
int OffsetMinutes(DateTime date) {
    if (date.Kind() == DateTimeKind::Utc) {
        return 0;
    }
    // The date is local time; the offset at about that moment is close enough across a change of season.
    const std::time_t moment = static_cast<std::time_t>(std::floor(date.ToUnixSeconds()));
    std::tm local{};
    // The reentrant form fills our own tm. Plain localtime shares one buffer, which another thread
    // could overwrite.
    localtime_r(&moment, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

// The sign is taken off first, so hours and minutes both come from a positive number: -330 gives
// -05:30.
std::string Offset(int minutes, bool withMinutes, bool padHours) {
    const char sign = minutes < 0 ? '-' : '+';
    minutes = std::abs(minutes);
    std::string out(1, sign);
    out += padHours ? Padded(minutes / 60, 2) : std::to_string(minutes / 60);
    if (withMinutes) {
        out += ":" + Padded(minutes % 60, 2);
    }
    return out;
}

size_t RunLength(std::string_view text, size_t at) {
    size_t run = 1;
    while (at + run < text.size() && text[at + run] == text[at]) {
        ++run;
    }
    return run;
}

// A quoted literal or an escape at `i`; appends it and moves `i` past it. False when `i` starts neither.
bool TakeLiteral(std::string_view pattern, size_t& i, std::string& out) {
    // `i` must be inside the pattern. It changes only when a literal was taken, so on false the
    // caller reads a field at the same place.
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
        const size_t end = pattern.find(c, i + 1);
        if (end == std::string_view::npos) {
            throw FormatError("A quoted text in the format \"" + std::string(pattern) + "\" is not closed.");
        }
        out += pattern.substr(i + 1, end - i - 1);
        i = end + 1;
        return true;
    }
    if (c == '\\') {
        if (i + 1 >= pattern.size()) {
            throw FormatError("The format \"" + std::string(pattern) + "\" ends with an escape.");
        }
        const size_t length = CharacterLength(pattern, i + 1);
        out += pattern.substr(i + 1, length);
        i += 1 + length;
        return true;
    }
    return false;
}

// Some languages write the month in the genitive beside a day number, so CustomDate asks this
// before it writes. "ddd" and "dddd" are day names and do not count, nor does a 'd' inside a
// literal.
bool HasDayNumber(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size();) {
        std::string ignored;
        if (TakeLiteral(pattern, i, ignored)) {
            continue;
        }
        const size_t run = RunLength(pattern, i);
        if (pattern[i] == 'd' && run <= 2) {
            return true;
        }
        i += run;
    }
    return false;
}

std::string CustomDate(DateTime date, std::string_view pattern, const Culture& culture) {
    std::string out;
    const bool genitive = HasDayNumber(pattern);
    const int64_t fraction = date.Ticks() % TimeSpan::kTicksPerSecond;
    for (size_t i = 0; i < pattern.size();) {
        if (TakeLiteral(pattern, i, out)) {
            continue;
        }
        const char c = pattern[i];
        // FormatDate reads a single letter as a standard format; the '%' makes the text two
        // characters long, so it arrives here as a pattern.
        if (c == '%' && i + 1 < pattern.size()) {
            ++i;  // "%d": one field on its own.
            continue;
        }
        const size_t run = RunLength(pattern, i);
        i += run;
        switch (c) {
            case 'd':
                if (run <= 2) {
                    out += Padded(date.Day(), static_cast<int>(run));
                } else {
                    const auto& names = run == 3 ? culture.AbbreviatedDayNames() : culture.DayNames();
                    out += names[static_cast<int>(date.DayOfWeek())];
                }
                break;
            case 'M':
                if (run <= 2) {
                    out += Padded(date.Month(), static_cast<int>(run));
                } else if (run == 3) {
                    out += (genitive ? culture.AbbreviatedGenitiveMonthNames()
                                     : culture.AbbreviatedMonthNames())[date.Month() - 1];
                } else {
                    out += (genitive ? culture.GenitiveMonthNames() : culture.MonthNames())[date.Month() - 1];
                }
                break;
            case 'y':
                if (run <= 2) {
                    // The last two digits of the year: 2005 gives 5, which "yy" pads to 05 and "y"
                    // leaves as 5.
                    out += Padded(date.Year() % 100, static_cast<int>(run));
                } else {
                    out += Padded(date.Year(), static_cast<int>(run));
                }
                break;
            case 'h':
                // The twelve-hour clock has no 0: hour 0 gives (0 + 11) % 12 + 1 = 12, and hour 13
                // gives 24 % 12 + 1 = 1.
                out += Padded((date.Hour() + 11) % 12 + 1, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 'H':
                out += Padded(date.Hour(), static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 'm':
                out += Padded(date.Minute(), static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 's':
                out += Padded(date.Second(), static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 'f':
            case 'F': {
                if (run > 7) {
                    throw FormatError("At most seven fraction digits fit a date: \"" + std::string(pattern) + "\".");
                }
                // The first `run` of seven digits, cut and not rounded: 1234567 ticks as "fff" are
                // 123. The padding matters, as 500000 ticks are "0500000", so "ff" shows 05.
                std::string digits = Padded(fraction, 7).substr(0, run);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                    if (digits.empty() && !out.empty() && out.back() == '.') {
                        out.pop_back();  // "ss.FFF" of a whole second shows no point.
                    }
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string& designator = date.Hour() < 12 ? culture.AmDesignator() : culture.PmDesignator();
                if (run == 1) {
                    if (!designator.empty()) {
                        // One character and not one byte, as a designator may begin with a
                        // multi-byte character.
                        out += designator.substr(0, CharacterLength(designator, 0));
                    }
                } else {
                    out += designator;
                }
                break;
            }
            case 'z':
                out += Offset(OffsetMinutes(date), run >= 3, run >= 2);
                break;
            case 'K':
                // Z for UTC, the offset for local time, and nothing for a date of neither kind.
                if (date.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (date.Kind() == DateTimeKind::Local) {
                    out += Offset(OffsetMinutes(date), true, true);
                }
                break;
            case 'g':
                out += "A.D.";
                break;
            case ':':
                for (size_t k = 0; k < run; ++k) {
                    out += culture.TimeSeparator();
                }
                break;
            case '/':
                for (size_t k = 0; k < run; ++k) {
                    out += culture.DateSeparator();
                }
                break;
            default:
                // Spaces, punctuation and letters without a meaning are written as they stand;
                // FormatSpan, in contrast, refuses unknown letters.
                out.append(run, c);
                break;
        }
    }
    return out;
}

std::string FormatDate(DateTime date, std::string_view format, const Culture& culture) {
    if (format.empty()) {
        format = "G";
    }
    // Length decides: one character is a standard format, more are a pattern. Most standard
    // formats run the culture's own patterns, which may differ in order and names from one culture
    // to the next.
    if (format.size() > 1) {
        return CustomDate(date, format, culture);
    }
    const Culture& invariant = Culture::Invariant();
    switch (format[0]) {
        case 'd':
            return CustomDate(date, culture.ShortDatePattern(), culture);
        case 'D':
            return CustomDate(date, culture.LongDatePattern(), culture);
        case 't':
            return CustomDate(date, culture.ShortTimePattern(), culture);
        case 'T':
            return CustomDate(date, culture.LongTimePattern(), culture);
        case 'f':
            return CustomDate(date, culture.LongDatePattern(), culture) + " " +
                   CustomDate(date, culture.ShortTimePattern(), culture);
        case 'F':
            return CustomDate(date, culture.LongDatePattern(), culture) + " " +
                   CustomDate(date, culture.LongTimePattern(), culture);
        case 'g':
            return CustomDate(date, culture.ShortDatePattern(), culture) + " " +
                   CustomDate(date, culture.ShortTimePattern(), culture);
        case 'G':
            return CustomDate(date, culture.ShortDatePattern(), culture) + " " +
                   CustomDate(date, culture.LongTimePattern(), culture);
        case 'M':
        case 'm':
            return CustomDate(date, culture.MonthDayPattern(), culture);
        case 'Y':
        case 'y':
            return CustomDate(date, culture.YearMonthPattern(), culture);
        case 'o':
        case 'O':
            // This and the other fixed formats use the invariant culture and quote their
            // separators, so the text is the same whatever culture was asked for.
            return CustomDate(date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", invariant);
        case 's':
            return CustomDate(date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", invariant);
        case 'u':
            return CustomDate(date, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", invariant);
        case 'U': {
            DateTime utc = date;
            // The ticks are relabelled as UTC and then moved back by the offset: 12:00 at 120
            // minutes east becomes 10:00. A date that is not local is shown unchanged.
            if (date.Kind() == DateTimeKind::Local) {
                utc = DateTime(date.Ticks(), DateTimeKind::Utc) -
                      TimeSpan(int64_t{OffsetMinutes(date)} * TimeSpan::kTicksPerMinute);
            }
            return FormatDate(utc, "F", culture);
        }
        case 'R':
        case 'r':
            return CustomDate(date, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", invariant);
        default:
            throw FormatError("Unknown date format \"" + std::string(format) + "\".");
    }
}

// Writes [-][d.]hh:mm:ss[.fffffff] without a culture: a day and a half is 1.12:00:00. Days and
// fraction appear only when they are not zero, the fraction then with all seven digits.
std::string ConstantSpan(TimeSpan span) {
    const int64_t ticks = span.Ticks();
    // Negated as unsigned, since the most negative tick count has no positive int64_t.
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    std::string out = ticks < 0 ? "-" : "";
    const uint64_t days = magnitude / TimeSpan::kTicksPerDay;
    if (days > 0) {
        out += std::to_string(days) + ".";
    }
    out += Padded(static_cast<int64_t>(magnitude / TimeSpan::kTicksPerHour % 24), 2) + ":" +
           Padded(static_cast<int64_t>(magnitude / TimeSpan::kTicksPerMinute % 60), 2) + ":" +
           Padded(static_cast<int64_t>(magnitude / TimeSpan::kTicksPerSecond % 60), 2);
    const uint64_t fraction = magnitude % TimeSpan::kTicksPerSecond;
    if (fraction > 0) {
        out += "." + Padded(static_cast<int64_t>(fraction), 7);
    }
    return out;
}

std::string FormatSpan(TimeSpan span, std::string_view format, const Culture& culture) {
    const int64_t ticks = span.Ticks();
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const int64_t days = static_cast<int64_t>(magnitude / TimeSpan::kTicksPerDay);
    const int64_t hours = static_cast<int64_t>(magnitude / TimeSpan::kTicksPerHour % 24);
    const int64_t minutes = static_cast<int64_t>(magnitude / TimeSpan::kTicksPerMinute % 60);
    const int64_t seconds = static_cast<int64_t>(magnitude / TimeSpan::kTicksPerSecond % 60);
    const int64_t fraction = static_cast<int64_t>(magnitude % TimeSpan::kTicksPerSecond);
    const std::string sign = ticks < 0 ? "-" : "";
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        return ConstantSpan(span);
    }
    if (format == "g" || format == "G") {
        std::string out = sign;
        // "g" is the short form, without zero days, hour padding or trailing zeros, and "G" keeps
        // them all. With '.' as the separator, 1 h 2 min 3.5 s is 1:02:03.5 as "g" and
        // 0:01:02:03.5000000 as "G".
        if (format == "G" || days > 0) {
            out += std::to_string(days) + ":";
        }
        out += (format == "G" ? Padded(hours, 2) : std::to_string(hours)) + ":" + Padded(minutes, 2) + ":" +
               Padded(seconds, 2);
        std::string digits = Padded(fraction, 7);
        if (format == "g") {
            while (!digits.empty() && digits.back() == '0') {
                digits.pop_back();
            }
        }
        if (!digits.empty()) {
            out += culture.DecimalSeparator() + digits;
        }
        return out;
    }
    // A custom pattern takes its fields from the magnitude, and no sign is written for it.
    std::string out;
    for (size_t i = 0; i < format.size();) {
        if (TakeLiteral(format, i, out)) {
            continue;
        }
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            ++i;
            continue;
        }
        const size_t run = RunLength(format, i);
        i += run;
        switch (c) {
            case 'd':
                // Days have no upper bound, so their padding follows the run. Hours, minutes and
                // seconds stay below 100 and stop at two digits.
                out += Padded(days, static_cast<int>(run));
                break;
            case 'h':
                out += Padded(hours, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 'm':
                out += Padded(minutes, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 's':
                out += Padded(seconds, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            case 'f':
            case 'F': {
                if (run > 7) {
                    throw FormatError("At most seven fraction digits fit a duration: \"" + std::string(format) + "\".");
                }
                std::string digits = Padded(fraction, 7).substr(0, run);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                }
                out += digits;
                break;
            }
            default:
                // Punctuation such as ':' stands for itself and is not replaced by the culture's
                // separator, but an unknown letter throws.
                if (IsAsciiLetter(c)) {
                    throw FormatError("Unknown field '" + std::string(1, c) + "' in the duration format \"" +
                                      std::string(format) + "\".");
                }
                out.append(run, c);
                break;
        }
    }
    return out;
}

// Text and booleans ignore `format`. Kinds not named here go to the number formatter.
std::string FormatOne(const FormatArg& a, std::string_view format, const Culture& culture) {
    switch (a.GetKind()) {
        case FormatArg::Kind::None:
            return {};
        case FormatArg::Kind::Bool:
            return a.Integer() ? "True" : "False";
        case FormatArg::Kind::Text:
            return a.Text();
        case FormatArg::Kind::Date:
            return FormatDate(a.Date(), format, culture);
        case FormatArg::Kind::Span:
            return FormatSpan(a.Span(), format, culture);
        default:
            return FormatNumber(a, format, culture);
    }
}

size_t CodePoints(std::string_view text) {
    // Counts the bytes that are not continuation bytes, so "é" with its two bytes counts as one
    // character in an alignment.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `at` is a byte offset into the pattern. Since this does not return, readNumber needs no value
// for its failing branches.
[[noreturn]] void Malformed(std::string_view pattern, size_t at, std::string_view what) {
    throw FormatError("Malformed format \"" + std::string(pattern) + "\" at " + std::to_string(at) + ": " +
                      std::string(what) + ".");
}

}  // namespace

// Copies literal text, with {{ and }} for single braces, and replaces each item
// {index,alignment:format}, whose last two parts are optional. With '.' as the decimal separator,
// "{0,-5:N1}|" of 2.25 rounds the tie to 2.2 and pads it with two spaces before the bar.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> arguments, const Culture& culture) {
    // Room for the pattern alone: a short result ("{0:N0}" of a counter) stays in the string itself.
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Malformed(pattern, i, "a '}' without its '{'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const size_t start = i;
        ++i;
        auto skipSpaces = [&] {
            while (i < pattern.size() && pattern[i] == ' ') {
                ++i;
            }
        };
        auto readNumber = [&](int limit) {
            if (i >= pattern.size() || pattern[i] < '0' || pattern[i] > '9') {
                Malformed(pattern, i, "a number was expected");
            }
            int value = 0;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
                // The limit is tested after each digit, so the value stays below ten times the
                // limit plus ten, far from overflowing an int.
                value = value * 10 + (pattern[i] - '0');
                if (value > limit) {
                    Malformed(pattern, i, "the number is too large");
                }
                ++i;
            }
            return value;
        };
        skipSpaces();
        const int index = readNumber(1'000'000);
        skipSpaces();
        int alignment = 0;
        if (i < pattern.size() && pattern[i] == ',') {
            ++i;
            skipSpaces();
            bool left = false;
            if (i < pattern.size() && pattern[i] == '-') {
                left = true;
                ++i;
            }
            alignment = readNumber(kMaxAlignment);
            if (left) {
                alignment = -alignment;
            }
            skipSpaces();
        }
        std::string_view format;
        if (i < pattern.size() && pattern[i] == ':') {
            const size_t formatStart = ++i;
            // The format ends at the first '}' and may hold no brace at all, not even in quotes.
            while (i < pattern.size() && pattern[i] != '}') {
                if (pattern[i] == '{') {
                    Malformed(pattern, i, "a '{' inside a format");
                }
                ++i;
            }
            format = pattern.substr(formatStart, i - formatStart);
        }
        // Reported at the item's opening brace, as the end of the pattern would not show which
        // item was meant.
        if (i >= pattern.size() || pattern[i] != '}') {
            Malformed(pattern, start, "the item is not closed");
        }
        ++i;
        // Tested when an item asks for the argument; arguments that no item names are ignored.
        if (index >= static_cast<int>(arguments.size())) {
            throw FormatError("Format \"" + std::string(pattern) + "\" asks for argument " + std::to_string(index) +
                              " of " + std::to_string(arguments.size()) + ".");
        }
        const std::string text = FormatOne(arguments[index], format, culture);
        const size_t width = static_cast<size_t>(std::abs(alignment));
        const size_t length = CodePoints(text);
        // The alignment is a least width: longer text is written whole, and the test keeps the
        // unsigned difference from wrapping.
        const size_t padding = width > length ? width - length : 0;
        if (alignment > 0) {
            out.append(padding, ' ');
        }
        out += text;
        if (alignment < 0) {
            out.append(padding, ' ');
        }
    }
    return out;
}

std::string ToString(const FormatArg& value, std::string_view format) {
    return FormatOne(value, format, Culture::Current());
}

std::string ToString(const FormatArg& value, std::string_view format, const Culture& culture) {
    return FormatOne(value, format, culture);
}

// ===============================================================================================================
// Reading numbers

namespace {

bool IsSpace(char c) {
    // ASCII spaces alone, whatever the C locale says; a no-break space is not trimmed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    // An empty prefix does not match. Otherwise a culture with an empty sign would make TakeSigns
    // count a sign that is not there.
    if (!prefix.empty() && text.starts_with(prefix)) {
        text.remove_prefix(prefix.size());
        return true;
    }
    return false;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix) {
    if (!suffix.empty() && text.ends_with(suffix)) {
        text.remove_suffix(suffix.size());
        return true;
    }
    return false;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a char
               // above 127 may have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Signs before or after the number, parentheses and the currency sign; true for a negative number.
bool TakeSigns(std::string_view& text, const Culture& culture, bool& ok) {
    constexpr std::string_view kCurrency = "\u00A4";
    // More than one sign is an error: "5-" and "(5)" are both -5, but "(-5)" and "-5-" set `ok` to
    // false. `text` is changed in either case.
    ok = true;
    bool negative = false;
    int signs = 0;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = TrimSpaces(text.substr(1, text.size() - 2));
        negative = true;
        ++signs;
    }
    // The currency sign is taken off before and after each place where a sign may stand, so both
    // "¤-5" and "-¤5" are read.
    TakePrefix(text, kCurrency);
    text = TrimSpaces(text);
    // The ASCII hyphen is accepted even where the culture writes another minus, such as U+2212.
    if (TakePrefix(text, culture.NegativeSign()) || (culture.NegativeSign() != "-" && TakePrefix(text, "-"))) {
        negative = !negative;
        ++signs;
    } else if (TakePrefix(text, culture.PositiveSign()) || TakePrefix(text, "+")) {
        ++signs;
    }
    text = TrimSpaces(text);
    TakePrefix(text, kCurrency);
    TakeSuffix(text, kCurrency);
    text = TrimSpaces(text);
    if (TakeSuffix(text, culture.NegativeSign()) || (culture.NegativeSign() != "-" && TakeSuffix(text, "-"))) {
        negative = !negative;
        ++signs;
    } else if (TakeSuffix(text, culture.PositiveSign()) || TakeSuffix(text, "+")) {
        ++signs;
    }
    text = TrimSpaces(text);
    TakeSuffix(text, kCurrency);
    ok = signs <= 1;
    return negative;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text, const Culture& culture) {
    text = TrimSpaces(text);
    bool ok = true;
    const bool negative = TakeSigns(text, culture, ok);
    if (!ok || text.empty()) {
        return std::nullopt;
    }
    const double sign = negative ? -1.0 : 1.0;
    // A sign in front of NaN is accepted and has no effect.
    if (EqualsIgnoringCase(text, "NaN") || text == culture.NaNSymbol()) {
        return std::nan("");
    }
    if (EqualsIgnoringCase(text, "Infinity") || text == "\u221E" || text == culture.InfinitySymbol()) {
        return sign * INFINITY;
    }
    // Rewritten as plain ASCII for the standard reader.
    std::string clean;
    // `clean` gets '.' for the culture's point and no group separators, since from_chars knows
    // neither. The flags hold the order: digits, one point, one exponent.
    bool point = false, exponent = false, digits = false;
    const std::string& group = culture.GroupSeparator();
    // Where a no-break space separates groups, the plain space that people type is accepted too:
    // "1 234,5" is 1234.5 in French.
    const bool spaceGroups = group == "\u00A0" || group == "\u202F";
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
            text.remove_prefix(1);
        } else if (!point && !exponent && TakePrefix(text, culture.DecimalSeparator())) {
            clean += '.';
            point = true;
        } else if (!point && !exponent && digits &&
                   (TakePrefix(text, group) || (spaceGroups && TakePrefix(text, " ")))) {
            // Group separators are skipped.
        } else if (!exponent && digits && (c == 'e' || c == 'E')) {
            clean += 'e';
            // From here on digits are all that is accepted: a point, a group separator or a second
            // 'e' falls to the last branch.
            exponent = true;
            text.remove_prefix(1);
            if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
                clean += text.front();
                text.remove_prefix(1);
            }
            // An exponent needs a digit, so "1e" and "1e+" are refused here.
            if (text.empty() || text.front() < '0' || text.front() > '9') {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // A lone decimal separator passes the loop without a digit and is refused here.
    if (!digits) {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const size_t e = clean.find('e');
        // A negative exponent means the value was too small, so "1e-400" becomes a zero with its
        // sign, while "1e400" is too large and gives nothing.
        if (e != std::string::npos && e + 1 < clean.size() && clean[e + 1] == '-') {
            return sign * 0.0;  // Too small to tell from zero.
        }
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return sign * value;
}

std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
    const std::optional<double> value = ParseDouble(text, culture);
    if (!value) {
        return std::nullopt;
    }
    // The largest finite float. "1e39" is refused here and not cast, while a written "Infinity" is
    // not finite and passes through.
    if (std::isfinite(*value) && std::abs(*value) > 3.4028234663852886e38) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture) {
    text = TrimSpaces(text);
    bool negative = false;
    // One sign in front is all this accepts; unlike ParseDouble it takes no group separators,
    // trailing signs, parentheses or exponents.
    if (TakePrefix(text, culture.NegativeSign()) || TakePrefix(text, "-")) {
        negative = true;
    } else if (!TakePrefix(text, culture.PositiveSign())) {
        TakePrefix(text, "+");
    }
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // At or below this bound, ten times the value plus 9 still fits 64 bits, so the next line
        // cannot wrap.
        if (magnitude > (UINT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    if (negative) {
        // The negative side reaches one further than the positive one: -9223372036854775808 is
        // accepted, the same digits without the minus are not. Negating as unsigned below avoids a
        // signed overflow at that value.
        if (magnitude > uint64_t{1} << 63) {
            return std::nullopt;
        }
        return static_cast<int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(magnitude);
}

}  // namespace Engine
