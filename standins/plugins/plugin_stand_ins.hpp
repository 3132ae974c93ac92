#pragma once
// The desktop stand-ins of the outside services the framework wraps: the consent dialog, the advertising id,
// remote configuration, analytics, attribution, the social network, crash reports, push and in-app messages,
// permissions and device values. Each does the least that serves, honours the consent it is given, and can be
// made to fail, stay silent or answer late.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standins/common/stand_in.hpp"

namespace StandIns {

/// The consent dialog: accept or decline, shown once and remembered; it answers for every configured service id.
struct ConsentDialog {
    static constexpr const char* PluginClass = "com.vantorel.privacy.usercentrics.CoreUsercentrics";
    static constexpr const char* RememberedKey = "StandIn_ConsentChoice";
    static constexpr const char* ServicesResource = "StandIns/consent_services.txt";

    enum class Choice { Accept, Decline };
    /// A choice made in advance, taken at once without the dialog, for tests that do not drive it. Empty in the
    /// shipped game: the dialog is shown and the player answers on it.
    static inline std::optional<Choice> choice;
    /// Fail: the platform reports an error; Silent: never answers.
    static inline Answer answer = Answer::Normal;
    /// Answer with text that is no answer at all.
    static inline bool garbled = false;
    static inline int timesShown = 0;

    static std::vector<std::string> ServiceIds();
    /// The answer text for a choice.
    static std::string AnswerText(bool accepted);
    static void Reset();
};

struct AdvertisingIdStandIn {
    static constexpr const char* PluginClass = "com.vantorel.gaid.GoogleAdvertisingId";
    static inline bool limitAdTracking = false;
    static inline Answer answer = Answer::Normal;
    static inline int fetches = 0;
};

/// Remote values: "StandIns/remote_config.json" of the content, replaced by "remote_config.json" of the data folder.
struct RemoteConfigStandIn {
    static constexpr const char* PluginClass = "com.vantorel.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
    static constexpr const char* ContentResource = "StandIns/remote_config.json";
    static constexpr const char* DataFile = "remote_config.json";
    static inline Answer initialize = Answer::Normal;
    static inline Answer fetch = Answer::Normal;
    static inline int fetches = 0;
    /// The values a fetch delivers, the whole set each time.
    static std::map<std::string, std::string> Values();
    /// Pushes a live update to the listener.
    static void PushUpdate(const std::map<std::string, std::string>& changed, const std::vector<std::string>& removed);
};

/// The outside services that only record: one log each.
struct Recorders {
    static EventLog& Analytics();
    static EventLog& Attribution();
    static EventLog& Social();
    static EventLog& Crashes();
    /// Consent each service was last given; absent until told.
    static inline std::optional<bool> analyticsConsent;
    static inline std::optional<bool> crashCollection;
    static inline std::optional<bool> socialAutoLog;
    static inline std::optional<bool> socialAdvertiserTracking;
    static inline std::optional<bool> inAppCollection;
    static inline bool attributionStarted = false;
    static inline bool socialInitialized = false;
    /// Conversion data the attribution service reports after its start; empty: a failure.
    static inline std::string conversionData = R"({"af_status":"Organic","campaign":"none"})";
    static inline Answer attributionAnswer = Answer::Normal;
    static inline Answer socialAnswer = Answer::Normal;
    static void Reset();
};

}  // namespace StandIns
