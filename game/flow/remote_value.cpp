/*
 * Answers typed lookups from a map of remote strings, with the caller's default when a single
 * value is absent, unreadable or refused. InitializeAndFetch() asks the service for the map, and
 * the success callback copies it and marks it ready; until then lookups get their defaults. A
 * lookup goes through Stored() and then the parser for its type, and numbers must also pass
 * Allowed() and its range table. The state is static, so one fetch and its events serve every
 * caller.
 */
#include "game/flow/remote_value.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"

namespace Utils {

namespace {

using Vantorel::Firebase::IFirebaseRemoteConfigService;

/// The range a designer allows a remote number that feeds a time, a count or a multiplier. A value outside it
/// is refused and the caller's default answers, so that no remote value can stall a screen or a run. A key
/// ending in '*' covers every key that begins with the rest. Keys whose readers keep them in range by rules of
/// their own (the start logo's durations, the upgrade price curve, which saturates) are not listed.
struct Range {
    std::string_view key;
    // Both ends are allowed values.
    double min;
    double max;
};

// Keys are compared with case, so a row must spell its key exactly as the callers do. A number
// whose key has no row needs only to be finite.
constexpr Range kRanges[] = {
    // Seconds.
    {"_GAME_RESULT_COLLECT_DELAY", 0, 10},
    {"_GAME_END_GET_BUTTON_DELAY", 0, 10},
    {"_GAME_REVIVE_POPUP_TIMER_COUNT", 1, 30},
    {"_GAME_REVIVE_POPUP_TIMER_CAN_CLOSE", 0, 30},
    {"_GAME_END_AD_TIME_INTERVAL", 0, 3600},
    {"_GAME_END_AD_START_TIME_INTERVAL", 0, 3600},
    // Runs, sessions and other counts; -1 or 0 is "never" where the reader says so.
    {"_GAME_END_AD_INTERVAL", 0, 100},
    {"_GAME_END_AD_FREE_GAMES_NEXT_SESSIONS", 0, 100},
    {"_GAME_BONUS_LEVEL_FIRST_ATTEMPT", -1, 1000},
    {"_GAME_BONUS_LEVEL_INTERVAL", -1, 1000},
    {"_GAME_RATE_ME_FIRST_ATTEMPT", -1, 1000},
    {"_GAME_RATE_ME_ATTEMPT_INTERVAL", -1, 1000},
    {"_GAME_RV_FREE_REWARD_INTERVAL_KEY", 0, 100},
    {"_GAME_END_SPECIAL_MULTIPLIER_INTERVAL", 0, 1000},
    {"GAME_SLOWMOTION_INTERVAL", -100, 100},
    {"APPSFLYER_EVENT_TRIGGER_*", 0, 100000},
    // Multipliers, probabilities and kinds.
    {"_GAME_END_COIN_MULTIPLIER", 0, 10},
    {"_GAME_END_MULTIPLIER_MIN", 1, 10},
    {"_GAME_END_MULTIPLIER_MAX", 1, 10},
    {"_GAME_END_MULTIPLIER_MAX_PROBABILITY", 0, 1},
    {"_GAME_END_SPECIAL_MULTIPLIER_VALUE", 1, 20},
    {"_GAME_END_MULTIPLIER_TYPE", 0, 3},
    {"_GAME_END_MULTIPLIER_FAKE_DISTANCE", 0, 100000},
    // Percentages of the authored value.
    {"_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES*", 10, 500},
    {"_GAME_LEVEL_SETTINGS_COINS_MULTIPLIER_PERCENTAGES*", 0, 1000},
    {"_GAME_UPGRADE_MULTIPLIER_LEVEL_*", 10, 1000},
    // Metres per second.
    {"minVelocityMagnitude", 0, 50},
};

// The first matching row wins, so an exact key must stand above a prefix that also covers it.
const Range* RangeOf(std::string_view key) {
    for (const Range& range : kRanges) {
        const bool prefix = range.key.ends_with('*');
        // The '*' is cut off before comparing: "APPSFLYER_EVENT_TRIGGER_*" covers
        // "APPSFLYER_EVENT_TRIGGER_5" and also the bare "APPSFLYER_EVENT_TRIGGER_".
        const std::string_view name = prefix ? range.key.substr(0, range.key.size() - 1) : range.key;
        if (prefix ? key.starts_with(name) : key == name) {
            return &range;
        }
    }
    return nullptr;
}

/// Whether a remote number may be taken: finite, and within its key's range when it has one. Warns once a key.
bool Allowed(std::string_view key, double value, std::string_view text) {
    const Range* range = RangeOf(key);
    // For a key without a range, the finite test is the only one, and it keeps out NaN and the
    // infinities.
    if (std::isfinite(value) && (!range || (value >= range->min && value <= range->max))) {
        return true;
    }
    // Lives as long as the process, so a key that has warned stays silent even when a later fetch
    // brings another bad value. std::less<> lets contains() take the view without building a
    // string.
    static std::set<std::string, std::less<>> warned;
    if (!warned.contains(key)) {
        warned.emplace(key);
        if (range) {
            Engine::Console::Warning("The remote value {} = \"{}\" is outside {} to {}; the game's own value is used.",
                                     key, text, range->min, range->max);
        } else {
            Engine::Console::Warning(
                "The remote value {} = \"{}\" is not a finite number; the game's own value is used.", key, text);
        }
    }
    return false;
}

bool IsSpace(char c) {
    // The cast is needed because isspace() is undefined for negative values, which bytes above 127
    // are where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// White space around, one leading sign of the current culture, then decimal digits that fit 32 bits.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // Only the signs depend on the culture; the digits must be 0 to 9.
    const auto& culture = Engine::Culture::Current();
    bool negative = false;
    if (text.starts_with(culture.NegativeSign())) {
        negative = true;
        text.remove_prefix(culture.NegativeSign().size());
    } else if (text.starts_with(culture.PositiveSign())) {
        text.remove_prefix(culture.PositiveSign().size());
    }
    // Catches blank text and a lone sign, which would otherwise read as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        // Separators, decimal points and a space after the sign all end the parse: "1,000", "2.5"
        // and "- 5" give nothing.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The limit is 2147483648, one above the largest int, so that the digits of the smallest
        // int get through. Checking after each digit also keeps the 64-bit value from overflowing,
        // however long the text is.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    // The sign settles the one extra value: "-2147483648" is accepted and "2147483648" is refused.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> ParseReal(std::string_view text) {
    // The invariant culture makes "0.5" read the same on a device whose language writes a decimal
    // comma.
    return Engine::ParseFloat(text, Engine::Culture::Invariant());
}

// Accepts only the two words, in any letter case. "1", "0" and "yes" give nothing, so the caller's
// default stands.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            // Only the first text is lowered, so the second must be passed in lower case.
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

// Separators at the ends are dropped, but those inside still divide: with ',' the text ",1,,2,"
// gives "1", "" and "2".
std::vector<std::string> Split(char separator, std::string_view text) {
    while (!text.empty() && text.front() == separator) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == separator) {
        text.remove_suffix(1);
    }
    std::vector<std::string> pieces;
    // Without this return, empty text would yield one empty piece instead of none.
    if (text.empty()) {
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator, or the whole text when it holds none.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// An empty result has two meanings that the caller cannot tell apart: there were no pieces, or one
// of them could not be read.
template <class T, class Parse>
std::vector<T> ParseAll(const std::vector<std::string>& pieces, Parse parse) {
    std::vector<T> numbers;
    numbers.reserve(pieces.size());
    for (const auto& piece : pieces) {
        const auto number = parse(piece);
        if (!number) {
            return {};  // Never a partial list.
        }
        numbers.push_back(*number);
    }
    return numbers;
}

/// Whether every piece of a list that reads as a number may be taken; the pieces that do not are the reader's.
bool AllowedList(std::string_view key, const std::vector<std::string>& pieces) {
    // One refused piece refuses the whole list. The search stops there, so the warning names the
    // first bad piece.
    return std::ranges::all_of(pieces, [&](const std::string& piece) {
        // Pieces are read as real numbers whatever type the caller wants, so one range check
        // serves text, int and float lists.
        const auto number = ParseReal(piece);
        return !number || Allowed(key, *number, piece);
    });
}

}  // namespace

Vantorel::Firebase::IRemoteConfigSource* RemoteValue::RemoteConfigService() {
    // Builds without the remote-configuration service do not know its contract at all.
    const auto* contract = Engine::TypeRegistry::Find(typeid(IFirebaseRemoteConfigService));
    if (!contract) {
        return nullptr;
    }
    // A missing service, or one of another type, comes out of the cast as null, so callers need a
    // single null check.
    return dynamic_cast<IFirebaseRemoteConfigService*>(Core::GetService(*contract));
}

void RemoteValue::InitializeAndFetch(bool forceFetch) {
    // A call during a fetch raises no event of its own; its caller hears the result through the
    // shared events of the fetch under way.
    if (isRemoteConfigFetching_) {
        Engine::Console::Error("[ZUNTA] [RemoteValue] [InitializeAndFetch] IsFetching: true");
        return;
    }
    // forceFetch asks again even when values are present; without it, one successful fetch is
    // enough.
    if (forceFetch || !isRemoteConfigReady_) {
        auto* service = RemoteConfigService();
        if (!service) {
            // Nothing can fetch: the game runs on its defaults, and those who wait are told so.
            Engine::Console::Warning("[RemoteValue] [InitializeAndFetch] No remote-configuration service");
            RemoteConfigFetchedFail();
            return;
        }
        // Set before the call, because the service may answer within it. Set afterwards, the flag
        // would overwrite the callback's false and block all later fetches.
        isRemoteConfigFetching_ = true;
        service->FetchRemoteConfig(&RemoteConfigFetchedSuccess, &RemoteConfigFetchedFail);
        return;
    }
    // The event is raised inside this call, so a listener must subscribe before calling.
    RemoteConfigLoadingSucceeded.Raise();
}

void RemoteValue::RemoteConfigFetchedSuccess(const RemoteValues& values) {
    // All state is updated before the event, so a listener can read the new values, or force
    // another fetch, from its handler.
    isRemoteConfigReady_ = true;
    isRemoteConfigFetching_ = false;
    remoteConfig_ = values;
    RemoteConfigLoadingSucceeded.Raise();
}

void RemoteValue::RemoteConfigFetchedFail() {
    // The ready flag and the map are left alone, so a failed refetch keeps the values of an
    // earlier success in use.
    isRemoteConfigFetching_ = false;
    RemoteConfigLoadingFailed.Raise();
}

std::optional<std::string> RemoteValue::Stored(std::string_view keyName) {
    // Keys are noted even before values arrive and even when the map lacks them. The contains()
    // test spares building a string for a key already noted.
    if (!askedKeys_.contains(keyName)) {
        askedKeys_.emplace(keyName);
    }
    if (!isRemoteConfigReady_ || !remoteConfig_) {
        return std::nullopt;
    }
    const auto found = remoteConfig_->find(std::string(keyName));
    if (found == remoteConfig_->end()) {
        return std::nullopt;
    }
    // Returned as a copy, so the text stays valid when a later fetch replaces the map.
    return found->second;
}

std::string RemoteValue::GetParameter(std::string_view keyName) {
    return GetParameter(keyName, "", false);
}

std::string RemoteValue::GetParameter(std::string_view keyName, std::string_view defaultValue, bool toUpper) {
    // The default stands in only for an absent key: a key present with empty text returns that
    // empty text.
    std::string value = Stored(keyName).value_or(std::string(defaultValue));
    // Applies to the default as well as to a remote value.
    if (toUpper) {
        value = Vantorel::TextUtility::ToCase(value, Vantorel::TextCaseFormat::UpperCase);
    }
    return value;
}

// Without this overload a literal default would select the bool one, since a pointer converts to
// bool ahead of std::string_view. Null counts as empty text.
std::string RemoteValue::GetParameter(std::string_view keyName, const char* defaultValue, bool toUpper) {
    return GetParameter(keyName, std::string_view(defaultValue ? defaultValue : ""), toUpper);
}

// The unnamed last argument is accepted and ignored, here and in the other overloads that have
// one.
std::string RemoteValue::GetParameter(std::string_view keyName, std::string_view defaultValue, std::string_view) {
    return GetParameter(keyName, defaultValue, false);
}

std::string RemoteValue::GetParameter(std::string_view keyName, const char* defaultValue, const char*) {
    return GetParameter(keyName, defaultValue, false);
}

std::string RemoteValue::GetParameter(std::string_view keyName, std::string_view defaultValue, bool toUpper,
                                      std::string_view) {
    return GetParameter(keyName, defaultValue, toUpper);
}

// The type of the default decides how the text is read: a remote "2.5" is unreadable here and
// gives the default, while the float overload returns 2.5.
int RemoteValue::GetParameter(std::string_view keyName, int defaultValue) {
    const auto stored = Stored(keyName);
    const auto value = stored ? ParseInt(*stored) : std::nullopt;
    // Unreadable text skips Allowed() and falls back without its warning. For
    // "_GAME_REVIVE_POPUP_TIMER_COUNT", a remote "45" is outside 1 to 30, so a default of 10 is
    // returned with a warning.
    return value && Allowed(keyName, *value, *stored) ? *value : defaultValue;
}

int RemoteValue::GetParameter(std::string_view keyName, int defaultValue, int) {
    return GetParameter(keyName, defaultValue);
}

float RemoteValue::GetParameter(std::string_view keyName, float defaultValue) {
    const auto stored = Stored(keyName);
    const auto value = stored ? ParseReal(*stored) : std::nullopt;
    // The same chain as for int, with the float widened to double for the range check.
    return value && Allowed(keyName, *value, *stored) ? *value : defaultValue;
}

float RemoteValue::GetParameter(std::string_view keyName, float defaultValue, float) {
    return GetParameter(keyName, defaultValue);
}

bool RemoteValue::GetParameter(std::string_view keyName, bool defaultValue) {
    const auto stored = Stored(keyName);
    return stored ? ParseBool(*stored).value_or(defaultValue) : defaultValue;
}

bool RemoteValue::GetParameter(std::string_view keyName, bool defaultValue, bool) {
    return GetParameter(keyName, defaultValue);
}

std::vector<std::string> RemoteValue::GetSplitParameters(char separator, std::string_view keyName,
                                                         std::string_view defaultValue, std::string_view) {
    if (const auto stored = Stored(keyName)) {
        auto pieces = Split(separator, *stored);
        // Refusal replaces the whole list with the default. Stored empty text has no pieces to
        // refuse, so it returns an empty list and not the default.
        if (AllowedList(keyName, pieces)) {
            return pieces;
        }
    }
    return Split(separator, defaultValue);
}

std::vector<int> RemoteValue::GetSplitParametersInt(char separator, std::string_view keyName,
                                                    std::string_view defaultValue, std::string_view editorDefault) {
    // The default is chosen before parsing, so the two failures end differently: an out-of-range
    // piece brings the default list, while a remote "1,x,3" split at ',' gives an empty one.
    return ParseAll<int>(GetSplitParameters(separator, keyName, defaultValue, editorDefault), ParseInt);
}

std::vector<float> RemoteValue::GetSplitParametersFloat(char separator, std::string_view keyName,
                                                        std::string_view defaultValue, std::string_view editorDefault) {
    // The default text goes through the same parser, so one unreadable piece in it also empties
    // the result.
    return ParseAll<float>(GetSplitParameters(separator, keyName, defaultValue, editorDefault), ParseReal);
}

// Event subscriptions and the record of keys that have warned are kept, so a repeated bad value
// does not warn again after a reset.
void RemoteValue::ResetForTesting() {
    isRemoteConfigReady_ = false;
    isRemoteConfigFetching_ = false;
    remoteConfig_.reset();
    askedKeys_.clear();
}

}  // namespace Utils
