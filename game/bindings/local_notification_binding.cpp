/*
 * Registers the game for push notifications and swaps the phone's pending reminders in and out as
 * the game leaves and returns to the foreground. Creation sets up the notification channel and
 * waits for the SDK binding, whose readiness brings the register mode; each start then counts down
 * to a manual registration and subscribes to pauses. A pause clears the old reminders and
 * schedules new ones from the game's timers, and a resume clears them again. The registration
 * state is static, so it outlasts the scene's component, and nothing is scheduled or cancelled
 * until it says registered.
 */
#include "game/bindings/local_notification_binding.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/date_time.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/spin_the_train.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/scene_lookup.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/live_ops/live_ops_timer.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(LocalNotificationBinding, Engine::Component, FIELDS(showAtResultAnimEnd, showAfterGames));

using Utils::Localizations::LocalizeKeys;
using Utils::Localizations::LocalizeString;

namespace {

using MultiProject::MultiProjectTypeEnum;
using MultiProject::VariantSet;

constexpr const char* kProductName = "Vantorel";
constexpr const char* kCompanyName = "Vantorel";
constexpr double kDay = 24 * 60 * 60;  ///< Seconds.
// Stands in for `kDay` only where a reminder is due a whole day later. Reminders that follow a
// countdown keep their real seconds even with the debug switches on.
constexpr double kDebugDay = 24;       ///< Seconds, while the debug switches are on.

inline constexpr VariantSet kDailyWheelVariants{MultiProjectTypeEnum::Amberlo, MultiProjectTypeEnum::Marrowin,
                                                MultiProjectTypeEnum::Quarlin};
inline constexpr VariantSet kSkinUnlockVariants{
    MultiProjectTypeEnum::Sorvane, MultiProjectTypeEnum::SorvaneFPV, MultiProjectTypeEnum::Virelle,
    MultiProjectTypeEnum::Nimbrel, MultiProjectTypeEnum::Talvessa,   MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,  MultiProjectTypeEnum::Durnalt,    MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand, MultiProjectTypeEnum::Olvenna,    MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin, MultiProjectTypeEnum::Gravold};
inline constexpr VariantSet kCharacterUnlockVariants{MultiProjectTypeEnum::Fennoch};
inline constexpr VariantSet kCarUnlockVariants{MultiProjectTypeEnum::Quillon, MultiProjectTypeEnum::Marvesh,
                                               MultiProjectTypeEnum::Ellandor};

/// The reminders' texts, by their translation keys.
enum class Message {
    FreeCoins,
    SkinUnlocked,
    CharacterUnlocked,
    CarUnlocked,
    VehicleJumpUnlocked,
    DrawUnlocked,
    SlingshotUnlocked,
    FortuneWheelUnlocked,
};

// Each key travels with its own default text, which is handed over as the fallback. A new
// enumerator needs a case here, or it falls out of the switch and gives an empty string.
std::string Localized(Message message) {
    const auto text = [](const char* key, const char* fallback) { return LocalizeString::GetLocalize(key, fallback); };
    switch (message) {
        case Message::FreeCoins:
            return text(LocalizeKeys::FreeCoins_Key, LocalizeKeys::FreeCoins_Default);
        case Message::SkinUnlocked:
            return text(LocalizeKeys::SkinUnlocked_Key, LocalizeKeys::SkinUnlocked_Default);
        case Message::CharacterUnlocked:
            return text(LocalizeKeys::CharacterUnlocked_Key, LocalizeKeys::CharacterUnlocked_Default);
        case Message::CarUnlocked:
            return text(LocalizeKeys::CarUnlocked_Key, LocalizeKeys::CarUnlocked_Default);
        case Message::VehicleJumpUnlocked:
            return text(LocalizeKeys::VehicleJumpUnlocked_Key, LocalizeKeys::VehicleJumpUnlocked_Default);
        case Message::DrawUnlocked:
            return text(LocalizeKeys::DrawUnlocked_Key, LocalizeKeys::DrawUnlocked_Default);
        case Message::SlingshotUnlocked:
            return text(LocalizeKeys::SlingshotUnlocked_Key, LocalizeKeys::SlingshotUnlocked_Default);
        case Message::FortuneWheelUnlocked:
            return text(LocalizeKeys::FortuneWheelUnlocked_Key, LocalizeKeys::FortuneWheelUnlocked_Default);
    }
    return {};
}

// The sets are tried in order and the first that holds the current game decides. A game in none of
// them gets the vehicle jump text, so a new variant with another kind of unlock must be added to a
// set.
std::string UnlockMessageOfThisGame() {
    if (kSkinUnlockVariants.HasCurrent()) {
        return Localized(Message::SkinUnlocked);
    }
    if (kCharacterUnlockVariants.HasCurrent()) {
        return Localized(Message::CharacterUnlocked);
    }
    if (kCarUnlockVariants.HasCurrent()) {
        return Localized(Message::CarUnlocked);
    }
    return Localized(Message::VehicleJumpUnlocked);
}

/// Tomorrow at 08:01 on the phone's clock, in seconds since the Unix epoch.
double TomorrowMorning() {
    const auto localNow = Engine::DateTime::Now();
    // The phone's distance from UTC, needed because the morning is worked out on the local clock
    // but must be returned as a UTC moment. At UTC+2 the offset is two hours, so 08:01 local
    // becomes 06:01 UTC.
    const auto offset = localNow - Engine::DateTime::UtcNow();
    // `Date()` drops the time of day first, so leaving at 00:10 or at 23:50 on the same date gives
    // the same morning.
    const auto morning = localNow.Date().AddDays(1) + Engine::TimeSpan(0, 8, 1, 0, 0);
    return (morning - offset).ToUnixSeconds();
}

std::string Upper(std::string text) {
    // The `unsigned char` parameter matters: `std::toupper` is undefined for the negative values a
    // plain `char` can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

LocalNotificationBinding* LocalNotificationBinding::Instance() {
    return SceneLookup<LocalNotificationBinding, true>::Find();
}

int LocalNotificationBinding::ShowAfterGamesStatic() {
    // -1 marks a count not yet read from the scene. The first call fixes it, with 1 when there is
    // no binding, and later scenes go on with the same count instead of starting anew.
    if (showAfterGamesCounter_ == -1) {
        const auto* binding = Instance();
        showAfterGamesCounter_ = binding ? binding->showAfterGames : 1;
    }
    return showAfterGamesCounter_;
}

void LocalNotificationBinding::OnCreate() {
    RegisterChannelOnce();
    // A later scene's component stops here, since the register mode has already been read in this
    // run of the game.
    if (isInitedQS) {
        return;
    }
    if (QSPluginsBinding::IsReady) {
        QSInited();
    } else {
        // Removing before adding keeps a single subscription even if this component is already on
        // the event.
        QSPluginsBinding::InitializationEvent.Remove(*this, &LocalNotificationBinding::QSInitedHandler);
        QSPluginsBinding::InitializationEvent.Add(*this, &LocalNotificationBinding::QSInitedHandler);
    }
}

void LocalNotificationBinding::RegisterChannelOnce() {
    if (isChannelInited) {
        return;
    }
    // The channel carries the same id that `ScheduleGameNotification` puts on each reminder;
    // Android ties a notification to its channel by that id, so the two must stay equal.
    isChannelInited = true;
    Engine::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kProductName;
    channel.description = kCompanyName;
    Engine::Device::RegisterNotificationChannel(channel);
}

void LocalNotificationBinding::QSInited() {
    // This method is static, so it looks up the component to unsubscribe. With none in the scene,
    // the mode is still read.
    if (auto* binding = Instance()) {
        QSPluginsBinding::InitializationEvent.Remove(*binding, &LocalNotificationBinding::QSInitedHandler);
    }
    isInitedQS = true;
    // Upper case makes the remote value match in any spelling: "auto" and "Auto" both register at
    // once. A value other than "AUTO" or "MANUAL" never leads to a registration here.
    registerValue = Upper(Utils::RemoteValue::GetParameter(kRegisterKey, kRegisterDefault));
    if (registerValue == "AUTO") {
        Register();
    }
}

void LocalNotificationBinding::TryRegisterPush() {
    if (registerValue == "MANUAL" && !isPushRegistered) {
        Register();
    }
}

void LocalNotificationBinding::Register() {
    if (isPushRegistered) {
        return;
    }
    // Set before the SDK is asked, so a repeated call ends at the check above. It records that the
    // game has asked, not that the player agreed, and it is the flag that opens scheduling and
    // clearing.
    isPushRegistered = true;
    if (auto* sdk = QSPluginsBinding::Instance()) {
        sdk->RegisterPush();
    }
}

void LocalNotificationBinding::OnStart() {
    if (!isPushRegistered) {
        // The count is tested before it is lowered. With `showAfterGames` at 1, the first start
        // finds 1 and lowers it to 0, and the second finds 0 and tries to register. If the mode
        // has not been read by then, the count stays at 0 and the next start tries again.
        if (ShowAfterGamesStatic() <= 0) {
            TryRegisterPush();
        }
        if (showAfterGamesCounter_ > 0) {
            --showAfterGamesCounter_;
        }
    }
    ClearNotifications();
    // One subscription per component; a second would run the whole scheduling twice on each pause.
    if (!subscribed_) {
        subscribed_ = true;
        Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add(*this,
                                                                  &LocalNotificationBinding::OnApplicationPaused);
    }
}

void LocalNotificationBinding::OnDestroy() {
    // Both events live outside the scene, so the component has to leave them before it goes.
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Remove(*this, &LocalNotificationBinding::OnApplicationPaused);
    QSPluginsBinding::InitializationEvent.Remove(*this, &LocalNotificationBinding::QSInitedHandler);
}

void LocalNotificationBinding::OnApplicationPaused(bool paused) {
    if (paused) {
        ScheduleNotifications();
    } else {
        ClearNotifications();
    }
}

void LocalNotificationBinding::ClearNotifications() {
    if (isPushRegistered) {
        Engine::Device::CancelAllNotifications();
    }
}

void LocalNotificationBinding::ScheduleGameNotification(const std::string& message, double fireDate) {
    if (!isPushRegistered) {
        return;
    }
    Engine::Notification notification;
    notification.channelId = kChannelId;
    // The text goes into the title; no body is set.
    notification.title = message;
    notification.smallIcon = kSmallIcon;
    notification.fireTime = fireDate;
    Engine::Device::ScheduleNotification(notification);
}

void LocalNotificationBinding::ScheduleNotifications() {
    if (!isPushRegistered) {
        return;
    }
    // Pauses can follow one another without a resume between them, so the old set is dropped first
    // and reminders do not pile up.
    ClearNotifications();
    const double now = Engine::DateTime::UtcNow().ToUnixSeconds();
    const double day = DebugController::IsDebugEnabled() ? kDebugDay : kDay;
    // This game gets a single random message a day later and none of the timer reminders.
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        ScheduleGameNotification(LocalizeString::GetRandomNotificationMessage(), now + day);
        return;
    }
    if (kDailyWheelVariants.HasCurrent()) {
        ScheduleFortuneWheelOnly(now);
        return;
    }
    ScheduleTimers(now, day);
}

void LocalNotificationBinding::ScheduleFortuneWheelOnly(double now) {
    const auto* wheel = SpinTheTrain::Instance();
    // Without a wheel in the scene it counts as not used today, so the reminder is due at once, at
    // the moment of the pause. After a spin it waits for the next morning.
    const bool usedToday = wheel && wheel->WasUsedToday();
    ScheduleGameNotification(Localized(Message::FortuneWheelUnlocked), usedToday ? TomorrowMorning() : now);
}

void LocalNotificationBinding::ScheduleTimers(double now, double day) {
    ScheduleGameNotification(Localized(Message::FreeCoins), now + day);
    if (auto* roster = NewCarCounterManager::Instance()) {
        const int seconds = roster->GetSecondsToNextCarUnlock();
        // A countdown that has run out gives no reminder, as its time would already be past. With
        // 600 seconds left, it is due ten minutes after the pause.
        if (seconds > 0 && roster->AnyCarIsWaitingForUnlock()) {
            ScheduleGameNotification(UnlockMessageOfThisGame(), now + seconds);
        }
    }
    const auto* timer = LiveOpsTimer::Instance();
    // The manager's existence is checked first because the live-ops type is asked of it just
    // below.
    if (LiveOpsManager::IsInstanceExists() && timer && timer->IsCountingDown() && timer->TimeToUnlock() > 0) {
        std::string message;
        if (LiveOpsManager::ItsLiveOpsType(LiveOpsManager::LiveOpsEnumType::DrawMode)) {
            message = Localized(Message::DrawUnlocked);
        } else if (LiveOpsManager::ItsLiveOpsType(LiveOpsManager::LiveOpsEnumType::Slingshot2D)) {
            message = Localized(Message::SlingshotUnlocked);
        }
        // Live-ops types other than the two above leave the text empty and get no reminder.
        if (!message.empty()) {
            ScheduleGameNotification(message, now + timer->TimeToUnlock());
        }
    }
    const auto* wheel = FortuneWheelPopup::Instance();
    // The wheel must run on a timer and still be locked; otherwise there is no moment to announce.
    if (wheel && wheel->canUseTimer && wheel->TimeToUnlock() > 0) {
        const auto message = Localized(Message::FortuneWheelUnlocked);
        if (!message.empty()) {
            ScheduleGameNotification(message, now + wheel->TimeToUnlock());
        }
    }
}
