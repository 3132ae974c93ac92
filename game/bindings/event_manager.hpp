#pragma once
// TODO(unbuilt): the game's analytics events; only what the economy and the game manager call so far.

#include <map>
#include <string>
#include <utility>
#include <vector>

class EventManager {
public:
    enum class EventType {
        UPGRADE_ENGINE_FOR_COINS = 0,
        UPGRADE_BOOST_FOR_COINS = 1,
        UPGRADE_BONUS_FOR_COINS = 2,
        UPGRADE_ENGINE_FOR_VIDEO = 5,
        UPGRADE_BOOST_FOR_VIDEO = 6,
        UPGRADE_BONUS_FOR_VIDEO = 7,
    };

    static inline std::vector<std::pair<EventType, int>> sentUpgrades;
    /// Sends the event with "UPGRADE_LEVEL" = upgradeLevel.
    static void LogEventUpgrade(EventType eventType, int upgradeLevel) {
        sentUpgrades.emplace_back(eventType, upgradeLevel);
    }

    static inline std::vector<std::string> sentCustomEvents;
    static inline std::vector<std::pair<std::string, std::map<std::string, std::string>>> sentAttributionEvents;
    /// An analytics event by name.
    static void LogCustomEvent(const std::string& name) { sentCustomEvents.push_back(name); }
    /// An attribution event by name with its parameters, when its remote switch is on.
    static void LogCustomAppsflyerEvent(const std::string& name, std::map<std::string, std::string> parameters) {
        sentAttributionEvents.emplace_back(name, std::move(parameters));
    }
};
