#pragma once
// The phone the game believes it runs on: its model and system, memory, battery, language and region, screen,
// network, and the things the game asks of it (vibration, local notifications, opening links). On the desktop
// every value is settable, so that tests and playthroughs can play any phone; the requests are recorded in lists
// that tests read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

/// How the network can be reached, if at all.
enum class Reachability {
    NotReachable,
    ViaCarrier,    ///< Mobile data.
    ViaLocalArea,  ///< Wi-Fi or cable.
};

enum class HapticStrength { Light, Medium, Heavy };

/// How the phone is held.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// The app's orientation setting: one fixed way, or following the phone.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// A channel that local notifications are posted on.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  ///< 3 is the system's default importance.
    bool lights = false;
    bool vibration = false;
    bool badge = false;
    std::string group;

    bool operator==(const NotificationChannel&) const = default;
};

/// A local notification, scheduled with the system.
struct Notification {
    int id = 0;  ///< Given by `ScheduleNotification`.
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    double fireTime = 0;  ///< Seconds since the Unix epoch, UTC.

    bool operator==(const Notification&) const = default;
};

class Device {
public:
    /// Screen sleep values besides a number of seconds.
    static constexpr int kSleepSystemSetting = -2;  ///< The phone's own setting.
    static constexpr int kSleepNever = -1;

    // What the phone is. Defaults describe a mid-range phone, the same on every machine.
    static std::string Model();
    static void SetModel(std::string model);
    static std::string OperatingSystemName();  ///< "Android OS 13".
    static void SetOperatingSystemName(std::string name);
    static int ApiLevel();
    static void SetApiLevel(int level);
    /// The system's description with its API level: "Android OS 13 / API-33".
    static std::string OperatingSystem();
    /// The package name of the store app that installed the game; empty when it came some other way.
    static std::string InstallerPackageName();
    static void SetInstallerPackageName(std::string name);
    static int SystemMemoryMb();
    static void SetSystemMemoryMb(int megabytes);
    /// 0 to 1; negative when the phone cannot tell.
    static float BatteryLevel();
    static void SetBatteryLevel(float level);
    static bool HasHaptics();

    /// The language's name: "English", "Spanish", "ChineseSimplified", "Unknown"... Taken from the desktop's locale
    /// (LC_ALL, LC_MESSAGES, LANG) until set.
    static std::string SystemLanguage();
    /// An empty name goes back to the desktop's locale.
    static void SetSystemLanguage(std::string name);
    /// The two-letter region code ("US"), from the desktop's locale until set; empty when unknown.
    static std::string Region();
    static void SetRegion(std::string region);
    /// The language name for a locale name such as "pt_BR.UTF-8" or "zh-Hant-TW"; "Unknown" when not known.
    static std::string LanguageOfLocale(std::string_view locale);
    /// The region of a locale name, upper case; empty when it names none.
    static std::string RegionOfLocale(std::string_view locale);

    // The screen, in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);  ///< Also resets the safe area to the whole screen.
    static float Dpi();
    /// The part of the screen clear of notches and rounded corners, from the bottom left.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    /// Portrait by default, held upright, as the games are made for.
    static DeviceOrientation Orientation();
    static void SetOrientation(DeviceOrientation orientation);
    static ScreenOrientation ScreenOrientationSetting();
    static void SetScreenOrientationSetting(ScreenOrientation orientation);
    /// Seconds without a touch before the screen sleeps, or `kSleepSystemSetting`, or `kSleepNever`.
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    /// The frame rate the game asks for; the loop hears of each change through the hook.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static void SetTargetFrameRateHook(std::function<void(int)> hook);

    static Engine::Reachability Reachability();
    static void SetReachability(Engine::Reachability reachability);
    static bool IsReachable() { return Reachability() != Engine::Reachability::NotReachable; }

    // What the game asked of the phone, in order.
    static void Vibrate(HapticStrength strength);
    static std::vector<HapticStrength> Vibrations();

    static void RegisterNotificationChannel(NotificationChannel channel);  ///< Replaces one with the same id.
    static std::vector<NotificationChannel> NotificationChannels();
    /// Returns the notification's id.
    static int ScheduleNotification(Notification notification);
    /// Withdraws every scheduled and every shown notification.
    static void CancelAllNotifications();
    static std::vector<Notification> ScheduledNotifications();
    /// Every notification scheduled since the start, withdrawn ones included.
    static std::vector<Notification> NotificationHistory();

    static void OpenLink(std::string url);
    static std::vector<std::string> OpenedLinks();
    /// The system clipboard's text.
    static void SetClipboard(std::string text);
    static std::string Clipboard();

    /// Back to the phone a process starts with: the default phone, the desktop's language, nothing recorded, an
    /// empty clipboard. The frame-rate hook stays. For tests that share one process.
    static void Reset();
};

}  // namespace Engine
