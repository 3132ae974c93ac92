#pragma once
// The game's one door to its remote values: text keys with text values, fetched once at start. Every getter takes
// a default written by its caller and answers it until a fetch has succeeded, so an offline game runs fully on
// its own defaults:
//
//     const int lives = Utils::RemoteValue::GetParameter("REVIVE_LIVES", 1);
//     const auto delays = Utils::RemoteValue::GetSplitParametersFloat(';', "AD_DELAYS", "30;60", "30;60");
//
// The values live for the process and survive scene reloads. The `editorDefaultValue` overloads behave exactly
// like those without it.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"

namespace Vantorel::Firebase {
class IRemoteConfigSource;
}

namespace Utils {

class RemoteValue {
public:
    using RemoteValues = std::map<std::string, std::string>;

    /// Starts a fetch unless one runs; with values already loaded and no `forceFetch`, raises
    /// `RemoteConfigLoadingSucceeded` at once instead.
    static void InitializeAndFetch(bool forceFetch);
    static bool IsRemoteConfigLoaded() { return isRemoteConfigReady_; }
    static bool IsFetching() { return isRemoteConfigFetching_; }

    /// Raised when a fetch succeeded, or at once when values were already loaded.
    static inline Engine::Event<> RemoteConfigLoadingSucceeded;
    static inline Engine::Event<> RemoteConfigLoadingFailed;

    /// The framework's remote-configuration service, looked up on every use; null when none is installed.
    static Vantorel::Firebase::IRemoteConfigSource* RemoteConfigService();

    // What the service calls back with. Main thread.
    static void RemoteConfigFetchedSuccess(const RemoteValues& values);
    static void RemoteConfigFetchedFail();

    static std::string GetParameter(std::string_view keyName);
    static std::string GetParameter(std::string_view keyName, std::string_view defaultValue, bool toUpper = false);
    static std::string GetParameter(std::string_view keyName, const char* defaultValue, bool toUpper = false);
    static std::string GetParameter(std::string_view keyName, std::string_view defaultValue,
                                    std::string_view editorDefaultValue);
    static std::string GetParameter(std::string_view keyName, const char* defaultValue, const char* editorDefaultValue);
    static std::string GetParameter(std::string_view keyName, std::string_view defaultValue, bool toUpper,
                                    std::string_view editorDefaultValue);
    /// A decimal 32-bit integer, white space and a sign allowed.
    static int GetParameter(std::string_view keyName, int defaultValue);
    static int GetParameter(std::string_view keyName, int defaultValue, int editorDefaultValue);
    /// Any number style with '.' as the point; "," is a group separator, so "1,5" reads 15.
    static float GetParameter(std::string_view keyName, float defaultValue);
    static float GetParameter(std::string_view keyName, float defaultValue, float editorDefaultValue);
    /// "True" or "False" in any letter case.
    static bool GetParameter(std::string_view keyName, bool defaultValue);
    static bool GetParameter(std::string_view keyName, bool defaultValue, bool editorDefaultValue);

    /// The text cut at `separator`, separators at both ends removed; pieces inside may be empty.
    static std::vector<std::string> GetSplitParameters(char separator, std::string_view keyName,
                                                       std::string_view defaultValue,
                                                       std::string_view editorDefaultValue);
    /// Every piece parsed, or an empty list when any piece fails.
    static std::vector<int> GetSplitParametersInt(char separator, std::string_view keyName,
                                                  std::string_view defaultValue, std::string_view editorDefaultValue);
    static std::vector<float> GetSplitParametersFloat(char separator, std::string_view keyName,
                                                      std::string_view defaultValue,
                                                      std::string_view editorDefaultValue);

    /// Every key the game has asked for since the process started, fetched or not: what a test of bad remote
    /// values has to spoil.
    static const std::set<std::string, std::less<>>& AskedKeys() { return askedKeys_; }
    /// Nothing fetched, fetching or asked for, as a process starts; for tests that share one process.
    static void ResetForTesting();

private:
    /// The stored text when loaded and present.
    static std::optional<std::string> Stored(std::string_view keyName);

    static inline bool isRemoteConfigReady_ = false;
    static inline bool isRemoteConfigFetching_ = false;
    static inline std::optional<RemoteValues> remoteConfig_;
    static inline std::set<std::string, std::less<>> askedKeys_;
};

}  // namespace Utils
