#include "game/flow/remote_value.hpp"

#include <cctype>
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

bool IsSpace(char c) {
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
    const auto& culture = Engine::Culture::Current();
    bool negative = false;
    if (text.starts_with(culture.NegativeSign())) {
        negative = true;
        text.remove_prefix(culture.NegativeSign().size());
    } else if (text.starts_with(culture.PositiveSign())) {
        text.remove_prefix(culture.PositiveSign().size());
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> ParseReal(std::string_view text) {
    return Engine::ParseFloat(text, Engine::Culture::Invariant());
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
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

std::vector<std::string> Split(char separator, std::string_view text) {
    while (!text.empty() && text.front() == separator) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == separator) {
        text.remove_suffix(1);
    }
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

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

}  // namespace

Vantorel::Firebase::IRemoteConfigSource* RemoteValue::RemoteConfigService() {
    // Builds without the remote-configuration service do not know its contract at all.
    const auto* contract = Engine::TypeRegistry::Find(typeid(IFirebaseRemoteConfigService));
    if (!contract) {
        return nullptr;
    }
    return dynamic_cast<IFirebaseRemoteConfigService*>(Core::GetService(*contract));
}

void RemoteValue::InitializeAndFetch(bool forceFetch) {
    if (isRemoteConfigFetching_) {
        Engine::Console::Error("[ZUNTA] [RemoteValue] [InitializeAndFetch] IsFetching: true");
        return;
    }
    if (forceFetch || !isRemoteConfigReady_) {
        auto* service = RemoteConfigService();
        if (!service) {
            // Nothing can fetch: the game runs on its defaults, and those who wait are told so.
            Engine::Console::Warning("[RemoteValue] [InitializeAndFetch] No remote-configuration service");
            RemoteConfigFetchedFail();
            return;
        }
        isRemoteConfigFetching_ = true;
        service->FetchRemoteConfig(&RemoteConfigFetchedSuccess, &RemoteConfigFetchedFail);
        return;
    }
    RemoteConfigLoadingSucceeded.Raise();
}

void RemoteValue::RemoteConfigFetchedSuccess(const RemoteValues& values) {
    isRemoteConfigReady_ = true;
    isRemoteConfigFetching_ = false;
    remoteConfig_ = values;
    RemoteConfigLoadingSucceeded.Raise();
}

void RemoteValue::RemoteConfigFetchedFail() {
    isRemoteConfigFetching_ = false;
    RemoteConfigLoadingFailed.Raise();
}

std::optional<std::string> RemoteValue::Stored(std::string_view keyName) {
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
    return found->second;
}

std::string RemoteValue::GetParameter(std::string_view keyName) {
    return GetParameter(keyName, "", false);
}

std::string RemoteValue::GetParameter(std::string_view keyName, std::string_view defaultValue, bool toUpper) {
    std::string value = Stored(keyName).value_or(std::string(defaultValue));
    if (toUpper) {
        value = Vantorel::TextUtility::ToCase(value, Vantorel::TextCaseFormat::UpperCase);
    }
    return value;
}

std::string RemoteValue::GetParameter(std::string_view keyName, const char* defaultValue, bool toUpper) {
    return GetParameter(keyName, std::string_view(defaultValue ? defaultValue : ""), toUpper);
}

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

int RemoteValue::GetParameter(std::string_view keyName, int defaultValue) {
    const auto stored = Stored(keyName);
    return stored ? ParseInt(*stored).value_or(defaultValue) : defaultValue;
}

int RemoteValue::GetParameter(std::string_view keyName, int defaultValue, int) {
    return GetParameter(keyName, defaultValue);
}

float RemoteValue::GetParameter(std::string_view keyName, float defaultValue) {
    const auto stored = Stored(keyName);
    return stored ? ParseReal(*stored).value_or(defaultValue) : defaultValue;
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
    return Split(separator, Stored(keyName).value_or(std::string(defaultValue)));
}

std::vector<int> RemoteValue::GetSplitParametersInt(char separator, std::string_view keyName,
                                                    std::string_view defaultValue, std::string_view editorDefault) {
    return ParseAll<int>(GetSplitParameters(separator, keyName, defaultValue, editorDefault), ParseInt);
}

std::vector<float> RemoteValue::GetSplitParametersFloat(char separator, std::string_view keyName,
                                                        std::string_view defaultValue, std::string_view editorDefault) {
    return ParseAll<float>(GetSplitParameters(separator, keyName, defaultValue, editorDefault), ParseReal);
}

}  // namespace Utils
