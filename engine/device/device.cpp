/*
 * Keeps one simulated phone for the whole process and answers questions about it from memory; no
 * call here reaches real hardware. The static `Device` methods share a single mutex-guarded
 * `DeviceState`: plain values go through `Read` and `Write`, recorded requests through `ReadList`,
 * and methods that touch several fields take the lock themselves. Language and region fall back to
 * the desktop's locale name, which `Split` takes apart, until a value is set by hand. Values are
 * returned as copies, so a caller's result does not change when another thread writes. Tests that
 * share a process call `Reset` between runs.
 */
#include "engine/device/device.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace Engine {
namespace {

struct LanguageName {
    std::string_view code;  ///< ISO 639-1, or an older code some systems still report.
    std::string_view name;
};

// Searched from front to back, so the order carries no meaning. Codes must be lower case, because
// `Split` lowers the language before the lookup. Several codes may give one name: "he" and "iw"
// are both Hebrew, and "nb", "nn" and "no" are all Norwegian.
constexpr std::array kLanguages = {
    LanguageName{"af", "Afrikaans"},  LanguageName{"ar", "Arabic"},        LanguageName{"be", "Belarusian"},
    LanguageName{"bg", "Bulgarian"},  LanguageName{"bs", "SerboCroatian"}, LanguageName{"ca", "Catalan"},
    LanguageName{"cs", "Czech"},      LanguageName{"da", "Danish"},        LanguageName{"de", "German"},
    LanguageName{"el", "Greek"},      LanguageName{"en", "English"},       LanguageName{"es", "Spanish"},
    LanguageName{"et", "Estonian"},   LanguageName{"eu", "Basque"},        LanguageName{"fi", "Finnish"},
    LanguageName{"fo", "Faroese"},    LanguageName{"fr", "French"},        LanguageName{"he", "Hebrew"},
    LanguageName{"hi", "Hindi"},      LanguageName{"hr", "SerboCroatian"}, LanguageName{"hu", "Hungarian"},
    LanguageName{"id", "Indonesian"}, LanguageName{"in", "Indonesian"},    LanguageName{"is", "Icelandic"},
    LanguageName{"it", "Italian"},    LanguageName{"iw", "Hebrew"},        LanguageName{"ja", "Japanese"},
    LanguageName{"ko", "Korean"},     LanguageName{"lt", "Lithuanian"},    LanguageName{"lv", "Latvian"},
    LanguageName{"nb", "Norwegian"},  LanguageName{"nl", "Dutch"},         LanguageName{"nn", "Norwegian"},
    LanguageName{"no", "Norwegian"},  LanguageName{"pl", "Polish"},        LanguageName{"pt", "Portuguese"},
    LanguageName{"ro", "Romanian"},   LanguageName{"ru", "Russian"},       LanguageName{"sh", "SerboCroatian"},
    LanguageName{"sk", "Slovak"},     LanguageName{"sl", "Slovenian"},     LanguageName{"sr", "SerboCroatian"},
    LanguageName{"sv", "Swedish"},    LanguageName{"th", "Thai"},          LanguageName{"tr", "Turkish"},
    LanguageName{"uk", "Ukrainian"},  LanguageName{"vi", "Vietnamese"},    LanguageName{"zh", "Chinese"},
};

// Upper case, to match the region as `Split` returns it.
constexpr std::array<std::string_view, 3> kTraditionalChineseRegions = {"TW", "HK", "MO"};

/// A locale name taken apart: "zh-Hant-TW", "pt_BR.UTF-8@euro".
struct LocaleParts {
    std::string language;  ///< Lower case.
    std::string script;    ///< Title case.
    std::string region;    ///< Upper case.
};

// Parts that the name lacks stay empty, and an empty name gives three empty parts. "zh-Hant-TW"
// gives "zh", "Hant" and "TW"; "pt_BR.UTF-8@euro" gives "pt", an empty script and "BR".
LocaleParts Split(std::string_view locale) {
    // The encoding and modifier go first, or the "-8" of "UTF-8" would be split off as a subtag.
    // With neither present, `find_first_of` returns `npos` and the whole name is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    LocaleParts parts;
    size_t index = 0;
    while (!locale.empty()) {
        const auto end = locale.find_first_of("_-");
        std::string subtag(locale.substr(0, end));
        locale = end == std::string_view::npos ? std::string_view{} : locale.substr(end + 1);
        for (auto& c : subtag) {
            // The cast to `unsigned char` is needed because `tolower` is undefined for negative
            // values other than EOF, which a plain `char` beyond ASCII can be.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The first subtag is the language whatever its length; later ones are told apart by
        // length. A four-letter subtag counts as a script only before a region, the first of two
        // or three characters is the region, and others are dropped.
        if (index++ == 0) {
            parts.language = std::move(subtag);
        } else if (subtag.size() == 4 && parts.script.empty() && parts.region.empty()) {
            subtag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subtag[0])));
            parts.script = std::move(subtag);
        } else if ((subtag.size() == 2 || subtag.size() == 3) && parts.region.empty()) {
            for (auto& c : subtag) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            parts.region = std::move(subtag);
        }
    }
    return parts;
}

/// The desktop's locale for messages, by the usual order of precedence.
std::string DesktopLocale() {
    // A variable that is set but empty counts as unset, so LC_ALL="" with LANG="de_DE.UTF-8" still
    // gives German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;
        }
    }
    return "C";
}

// Kept apart from the settings so that `Reset` can replace the lists and the id counter in one
// assignment.
struct Recorded {
    std::vector<HapticStrength> vibrations;
    std::vector<NotificationChannel> channels;
    std::vector<Notification> scheduled;
    std::vector<Notification> history;
    std::vector<std::string> links;
    int nextNotificationId = 1;
};

// The initialisers are also the values `Reset` restores. The default safe area has to cover the
// default width and height, here 540 by 960.
struct DeviceState {
    std::mutex mutex;
    std::string model = "Vantorel Desktop Phone";
    std::string osName = "Android OS 13";
    int apiLevel = 33;
    std::string installer;
    int memoryMb = 6144;
    float battery = 0.8f;
    bool haptics = true;
    std::optional<std::string> language;  ///< Set by hand; otherwise the desktop's.
    std::optional<std::string> region;
    int width = 540;
    int height = 960;
    float dpi = 320;
    Rect safeArea{0, 0, 540, 960};
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    ScreenOrientation orientationSetting = ScreenOrientation::Portrait;
    int sleepTimeout = Device::kSleepSystemSetting;
    int targetFrameRate = 60;
    std::function<void(int)> frameRateHook;
    Engine::Reachability reachability = Engine::Reachability::ViaLocalArea;
    Recorded recorded;
    std::string clipboard;
};

// Created on first use, which C++ makes safe between threads, and never deleted, so static
// destructors can still call `Device` while the process exits.
DeviceState& State() {
    static DeviceState* const state = new DeviceState;
    return *state;
}

// Copies the member while the lock is held. The mutex is not recursive, so calling this from code
// that already holds it would deadlock.
template <class T>
T Read(T DeviceState::* member) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.*member;
}

// `T` is deduced from both arguments and they must agree, which is why the setters for optional
// members pass an `std::optional` rather than a bare string.
template <class T>
void Write(T DeviceState::* member, T value) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.*member = std::move(value);
}

template <class T>
std::vector<T> ReadList(std::vector<T> Recorded::* list) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.recorded.*list;
}

}  // namespace

std::string Device::Model() {
    return Read(&DeviceState::model);
}
void Device::SetModel(std::string model) {
    Write(&DeviceState::model, std::move(model));
}
std::string Device::OperatingSystemName() {
    return Read(&DeviceState::osName);
}
void Device::SetOperatingSystemName(std::string name) {
    Write(&DeviceState::osName, std::move(name));
}
std::string Device::InstallerPackageName() {
    return Read(&DeviceState::installer);
}
void Device::SetInstallerPackageName(std::string name) {
    Write(&DeviceState::installer, std::move(name));
}
DeviceOrientation Device::Orientation() {
    return Read(&DeviceState::orientation);
}
void Device::SetOrientation(DeviceOrientation orientation) {
    Write(&DeviceState::orientation, orientation);
}
ScreenOrientation Device::ScreenOrientationSetting() {
    return Read(&DeviceState::orientationSetting);
}
void Device::SetScreenOrientationSetting(ScreenOrientation orientation) {
    Write(&DeviceState::orientationSetting, orientation);
}
int Device::ApiLevel() {
    return Read(&DeviceState::apiLevel);
}
void Device::SetApiLevel(int level) {
    Write(&DeviceState::apiLevel, level);
}

std::string Device::OperatingSystem() {
    // One lock covers both fields, so the text cannot pair a new name with an old level as two
    // separate `Read` calls could.
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.osName + " / API-" + std::to_string(state.apiLevel);
}

int Device::SystemMemoryMb() {
    return Read(&DeviceState::memoryMb);
}
void Device::SetSystemMemoryMb(int megabytes) {
    Write(&DeviceState::memoryMb, megabytes);
}
float Device::BatteryLevel() {
    return Read(&DeviceState::battery);
}
// Stored as given, with no clamping, so a test can pass a negative level for a phone that cannot
// tell.
void Device::SetBatteryLevel(float level) {
    Write(&DeviceState::battery, level);
}
bool Device::HasHaptics() {
    return Read(&DeviceState::haptics);
}
std::string Device::SystemLanguage() {
    if (auto language = Read(&DeviceState::language)) {
        return *language;
    }
    // Worked out anew on each call rather than stored, so clearing the set language takes effect
    // at once.
    return LanguageOfLocale(DesktopLocale());
}

void Device::SetSystemLanguage(std::string name) {
    Write(&DeviceState::language, name.empty() ? std::nullopt : std::optional(std::move(name)));
}

std::string Device::Region() {
    if (auto region = Read(&DeviceState::region)) {
        return *region;
    }
    return RegionOfLocale(DesktopLocale());
}

void Device::SetRegion(std::string region) {
    // An empty string is stored as a set value: `Region` then returns it and does not ask the
    // desktop, unlike an empty name in `SetSystemLanguage`.
    Write(&DeviceState::region, std::optional(std::move(region)));
}

std::string Device::LanguageOfLocale(std::string_view locale) {
    const auto parts = Split(locale);
    if (parts.language == "c" || parts.language == "posix") {
        return "English";  // The plain C locale speaks English.
    }
    // The script outranks the region: "zh-Hans-TW" is simplified despite TW, while "zh_TW" has no
    // script and is traditional by its region. "zh_CN" is simplified, and a bare "zh" stays
    // "Chinese".
    if (parts.language == "zh") {
        if (parts.script == "Hant" ||
            (parts.script.empty() &&
             std::ranges::find(kTraditionalChineseRegions, parts.region) != kTraditionalChineseRegions.end())) {
            return "ChineseTraditional";
        }
        return parts.script.empty() && parts.region.empty() ? "Chinese" : "ChineseSimplified";
    }
    const auto found = std::ranges::find(kLanguages, parts.language, &LanguageName::code);
    return found == kLanguages.end() ? "Unknown" : std::string(found->name);
}

std::string Device::RegionOfLocale(std::string_view locale) {
    return Split(locale).region;
}

int Device::ScreenWidth() {
    return Read(&DeviceState::width);
}
int Device::ScreenHeight() {
    return Read(&DeviceState::height);
}

// Size and safe area change under one lock. Set a notched safe area after the size, since this
// call overwrites it; orientation and dpi are left alone.
void Device::SetScreenSize(int width, int height) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.width = width;
    state.height = height;
    state.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

float Device::Dpi() {
    return Read(&DeviceState::dpi);
}
Rect Device::SafeArea() {
    return Read(&DeviceState::safeArea);
}
void Device::SetSafeArea(Rect area) {
    Write(&DeviceState::safeArea, area);
}
int Device::SleepTimeout() {
    return Read(&DeviceState::sleepTimeout);
}
void Device::SetSleepTimeout(int timeout) {
    Write(&DeviceState::sleepTimeout, timeout);
}

int Device::TargetFrameRate() {
    return Read(&DeviceState::targetFrameRate);
}

void Device::SetTargetFrameRate(int framesPerSecond) {
    // The hook is copied under the lock and called after its release, so it may call `Device`
    // itself without deadlocking. It runs on the caller's thread, even when the rate has not
    // changed.
    std::function<void(int)> hook;
    {
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        state.targetFrameRate = framesPerSecond;
        hook = state.frameRateHook;
    }
    if (hook) {
        hook(framesPerSecond);
    }
}

void Device::Reset() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // Copied field by field because the mutex makes the struct unassignable and the hook must
    // survive. A new field in `DeviceState` needs a line here, or its value leaks from one test
    // into the next.
    DeviceState fresh;
    state.model = std::move(fresh.model);
    state.osName = std::move(fresh.osName);
    state.apiLevel = fresh.apiLevel;
    state.installer = std::move(fresh.installer);
    state.memoryMb = fresh.memoryMb;
    state.battery = fresh.battery;
    state.haptics = fresh.haptics;
    state.language = std::move(fresh.language);
    state.region = std::move(fresh.region);
    state.width = fresh.width;
    state.height = fresh.height;
    state.dpi = fresh.dpi;
    state.safeArea = fresh.safeArea;
    state.orientation = fresh.orientation;
    state.orientationSetting = fresh.orientationSetting;
    state.sleepTimeout = fresh.sleepTimeout;
    state.targetFrameRate = fresh.targetFrameRate;
    state.reachability = fresh.reachability;
    // Also sets the id counter back, so the next notification gets id 1 again.
    state.recorded = std::move(fresh.recorded);
    state.clipboard = std::move(fresh.clipboard);
}

// Replaces the previous hook without calling the new one; an empty function turns the calls off.
void Device::SetTargetFrameRateHook(std::function<void(int)> hook) {
    Write(&DeviceState::frameRateHook, std::move(hook));
}

Engine::Reachability Device::Reachability() {
    return Read(&DeviceState::reachability);
}
// The enum needs its `Engine::` here, because inside the class `Reachability` names the method.
void Device::SetReachability(Engine::Reachability reachability) {
    Write(&DeviceState::reachability, reachability);
}

void Device::Vibrate(HapticStrength strength) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.recorded.vibrations.push_back(strength);
}

std::vector<HapticStrength> Device::Vibrations() {
    return ReadList(&Recorded::vibrations);
}

void Device::RegisterNotificationChannel(NotificationChannel channel) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    auto& channels = state.recorded.channels;
    // A known id is overwritten in place and keeps its position: registering "a", "b" and then "a"
    // again leaves two channels, "a" first.
    const auto same = std::ranges::find(channels, channel.id, &NotificationChannel::id);
    if (same != channels.end()) {
        *same = std::move(channel);
    } else {
        channels.push_back(std::move(channel));
    }
}

std::vector<NotificationChannel> Device::NotificationChannels() {
    return ReadList(&Recorded::channels);
}

int Device::ScheduleNotification(Notification notification) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // Any id the caller filled in is overwritten. Ids count up from 1 and cancelling does not
    // rewind them, so they stay unique until `Reset`.
    notification.id = state.recorded.nextNotificationId++;
    // The copy has to come before the move on the next line. Entries stay scheduled after their
    // `fireTime`, until they are cancelled or `Reset` runs.
    state.recorded.scheduled.push_back(notification);
    state.recorded.history.push_back(std::move(notification));
    return state.recorded.history.back().id;
}

void Device::CancelAllNotifications() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // The history, the channels and the id counter are kept.
    state.recorded.scheduled.clear();
}

std::vector<Notification> Device::ScheduledNotifications() {
    return ReadList(&Recorded::scheduled);
}
std::vector<Notification> Device::NotificationHistory() {
    return ReadList(&Recorded::history);
}

// Only records the address; no browser is started.
void Device::OpenLink(std::string url) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.recorded.links.push_back(std::move(url));
}

std::vector<std::string> Device::OpenedLinks() {
    return ReadList(&Recorded::links);
}

// Held in this process alone; the desktop's own clipboard is neither read nor changed.
void Device::SetClipboard(std::string text) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.clipboard = std::move(text);
}

std::string Device::Clipboard() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.clipboard;
}

}  // namespace Engine
