#pragma once
// The game's analytics: every moment that matters (a run starts or ends, an upgrade is bought, a video is
// watched, an interstitial shows) is one static call here, which names the event and adds the level, car and
// upgrade parameters. Nothing is sent before the remote values of the process are ready:
//
//     EventManager::LogGameplayEvent(EventManager::EventType::LEVEL_START);
//
// A few moments also go to the attribution network, when remote switches allow them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/bindings/qs_plugins_binding.hpp"

/// Tells the analytics what the player does; the component itself holds nothing.
class EventManager : public Engine::Component {
public:
    /// The event names.
    enum class EventType : int32_t {
        UPGRADE_ENGINE_FOR_COINS = 0,
        UPGRADE_BOOST_FOR_COINS = 1,
        UPGRADE_BONUS_FOR_COINS = 2,
        RESULT_GET = 3,
        LIVE_OPS_RESULT_GET = 4,
        UPGRADE_ENGINE_FOR_VIDEO = 5,
        UPGRADE_BOOST_FOR_VIDEO = 6,
        UPGRADE_BONUS_FOR_VIDEO = 7,
        RESULT_MULTIPLIER = 8,
        OFFLINE_EARNINGS_MULTIPLIER = 9,
        OFFLINE_EARNINGS_GET = 10,
        LIVE_OPS_RESULT_MULTIPLIER = 11,
        LEVEL_START = 12,
        LEVEL_END = 13,
        UNLOCKED_NEW_LEVEL = 14,
        TRY_CAR_FOR_VIDEO = 15,
        VIDEO_AD_CLICKED = 16,
        VIDEO_AD_SUCCESS = 17,
        VIDEO_AD_CANCELED = 18,
        VIDEO_AD_FAILED = 19,
        SKIP_BUTTON = 20,
        TRY_LEVEL_FOR_VIDEO = 21,
        VIDEO_BOX_COLLECTED = 22,
        UNLOCK_LEVEL_FOR_VIDEO = 23,
        UNLOCK_CAR_FOR_VIDEO = 24,
        GAMEPLAY_LOOP = 25,
        FORTUNE_WHEEL = 26,
        FORTUNE_WHEEL_COINS = 27,
        FORTUNE_WHEEL_GEMS = 28,
        FORTUNE_WHEEL_VIDEO = 29,
        FORTUNE_WHEEL_VIDEO_SUCCESS = 30,
        FORTUNE_WHEEL_VIDEO_FAIL = 31,
        INT_AD_SHOW = 33,
        INT_AD_SUCCESS = 34,
        INT_AD_FAILED = 35,
        LEVEL_COMPLETED = 36,
        REVIVE = 37,
    };
    /// The value's name, as sent.
    static std::string EventName(EventType type);

    /// A parameter is a text or an integer.
    struct Value {
        std::string text;
        bool integer = false;
        int number = 0;
        static Value Text(std::string value) { return {std::move(value), false, 0}; }
        static Value Integer(int value) { return {std::to_string(value), true, value}; }
        bool operator==(const Value&) const = default;
    };
    using Parameters = std::vector<std::pair<std::string, Value>>;
    using TextParameters = std::map<std::string, std::string>;

    /// The types that may also go to the attribution network.
    static constexpr std::array<EventType, 3> AppsFlyerCanUseEvents = {
        EventType::UNLOCKED_NEW_LEVEL, EventType::VIDEO_AD_SUCCESS, EventType::LEVEL_COMPLETED};
    static constexpr const char* VideoCountKey = "EM_videoCount";

    // Each does nothing until the remote values are ready (`QSPluginsBinding::IsReady`).
    static void LogGameplayEvent(EventType type);
    static void LogEventUpgrade(EventType eventType, int upgradeLevel);
    static void LogGetCoinsEvent(EventType type, int rewardValue, int multiplier);
    static void LogCarForVideoEvent(EventType type, int carID);
    static void LogCarForVideoEvent(EventType type, int level, const std::string& carName);
    static void LogTryLevelForVideoEvent(int tryLevelID);
    static void LogUnlockLevelForVideoEvent(int levelID);
    static void LogInterstitialAdEvent(EventType type);
    static void LogVideoAdEvent(EventType type, QSPluginsBinding::BonusType bonus);
    static void LogSocialButtonEvent(const std::string& socialTypeName);
    static void LogButtonEvent(EventType type);
    static void LogVideoBoxCollected(int count);
    static void LogGameplayLoop();
    static void LogCustomEvent(const std::string& name);
    static void LogCustomAppsflyerEvent(const std::string& name);
    /// The same with the caller's parameters.
    static void LogCustomAppsflyerEvent(const std::string& name, const TextParameters& parameters);

    /// Straight to the analytics service, ready or not; nothing without the service.
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const Parameters& parameters);
    /// An in-app event of the attribution network.
    static void SendAppsFlyerEvent(const std::string& name, const TextParameters& parameters);
    static bool CanUseAppsFlyerEventForValue(EventType type, int triggerValue);

    /// Rewarded videos watched over the app's life, stored.
    static int VideoSuccessCount();
    static void IncreaseVideoCount(EventType type);

    /// Sends the first levels' progress milestones not sent before (30 %, 60 %, 90 % of the first level ...).
    static void LogLevelProgressMilestones(int levelIndex, float progress01);
    static bool LevelProgressMilestoneWasSent(int levelIndex, int percent);
    static void SetLevelProgressMilestoneWasSent(int levelIndex, int percent);

    /// What was handed to the analytics service and the attribution network in this process (also while they
    /// are missing), oldest first. Each record keeps its latest entries: once it holds twice kKeptRecords, its
    /// oldest go down to kKeptRecords, so that a long session's records do not grow with every run.
    static constexpr size_t kKeptRecords = 200;
    static inline std::vector<std::pair<std::string, Parameters>> sentEvents;
    static inline std::vector<std::pair<std::string, TextParameters>> sentAttributionEvents;
    // The same by kind of call, as the callers know them.
    static inline std::vector<std::pair<EventType, int>> sentUpgrades;            ///< (type, upgrade level).
    static inline std::vector<std::tuple<EventType, int, int>> sentGetCoins;      ///< (type, reward, multiplier).
    static inline std::vector<EventType> sentGameplayEvents;
    static inline std::vector<std::string> sentCustomEvents;
    static inline std::vector<EventType> sentButtonEvents;
    static inline std::vector<std::pair<EventType, int>> sentCarForVideo;  ///< (type, vehicle id or level).
    static inline std::vector<int> sentTryLevelForVideo;                  ///< Level ids tried.
    static inline int sentGameplayLoops = 0;
    /// Forgets the cached count and the records, as a fresh process would; for tests.
    static void ResetForTesting();

private:
    static void AddLevelIDToDict(Parameters& parameters);
    static void AddCarToDict(Parameters& parameters);
    static void AddUpgradesToDict(Parameters& parameters);
    static void AddStarsToDict(Parameters& parameters, EventType type);
    static void AddGamesPlayed(Parameters& parameters);
    static void AddLevelAndLoop(Parameters& parameters);
    static int CurrentLevelNumber(EventType type);
    static void SendAttributionForUnlockedLevel(int levelNumber);

    static inline int vsc = -1;  ///< The cached stored video count; -1 until loaded.
};
