#pragma once
// Reminders for a player who has left the game: free coins tomorrow, a vehicle or a mode that unlocks after a
// countdown, the fortune wheel. They are scheduled with the phone when the game goes to the background and all
// withdrawn when it comes back, and only once the game has registered for push notifications: at once, or after
// a few plays, as a remote value decides.

#include <string>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

/// Registers for pushes and keeps the phone's reminders in step with the game's timers.
class LocalNotificationBinding : public Engine::Component {
public:
    static constexpr const char* kRegisterKey = "_GAME_LOCAL_PUSH_REGISTER";
    static constexpr const char* kRegisterDefault = "MANUAL";
    static constexpr const char* kChannelId = "AndroidChannelID";
    static constexpr const char* kSmallIcon = "android_icon_small";

    bool showAtResultAnimEnd = true;  ///< Kept for the scenes.
    int showAfterGames = 1;           ///< Starts of the main scene before a manual registration.

    /// The scene's binding, found on first use. May be null.
    static LocalNotificationBinding* Instance();
    /// Registers when the mode is "MANUAL" and it has not happened yet.
    static void TryRegisterPush();
    /// Reads the register mode once the SDK binding is ready; "AUTO" registers at once.
    static void QSInited();
    static bool IsPushRegistered() { return isPushRegistered; }
    /// The countdown of main-scene starts before a manual registration.
    static int ShowAfterGamesStatic();

    void ScheduleNotifications();
    static void ClearNotifications();
    /// `fireDate` in seconds since the Unix epoch.
    static void ScheduleGameNotification(const std::string& message, double fireDate);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static void Register();
    static void RegisterChannelOnce();
    void QSInitedHandler() { QSInited(); }
    void OnApplicationPaused(bool paused);
    void ScheduleFortuneWheelOnly(double now);
    void ScheduleTimers(double now, double day);

    static inline int showAfterGamesCounter_ = -1;
    static inline bool isInitedQS = false;
    static inline std::string registerValue;
    static inline bool isPushRegistered = false;
    static inline bool isChannelInited = false;
    bool subscribed_ = false;
};
