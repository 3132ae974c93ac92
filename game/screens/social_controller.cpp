/*
 * Turns a tap on a social button into an opened link, then judges by the time spent away whether
 * the visit counts. SocialButton shows or hides an object by the network's switch and passes taps
 * to ShowSocial, whose routine tries the app link before the web page. ApplicationPaused closes
 * the visit: leaving stops the routine and sets the earliest accepted return, and coming back
 * raises the claim event if that moment has passed. currentOpeningSocial ties these steps together
 * and admits one visit at a time.
 */
#include "game/screens/social_controller.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/link_opener.hpp"
#include "game/screens/screen_sounds.hpp"

namespace Utils::Socials {

ENGINE_TYPE(Utils::Socials::SocialController, Engine::Component, FIELDS(enabledButtons, webUrls, appUrlsForAndroid));
ENGINE_TYPE(Utils::Socials::SocialButton, Engine::Component,
            FIELDS(socialType, setParentObjectState, customParentObject), METHODS(ButtonClicked));

namespace {
constexpr double kAppLinkWait = 0.5;  // Game seconds an app link gets to take the player away.

// Puts the network's name into the pattern: FACEBOOK turns kButtonKeyFormat into
// "_GAME_SOCIAL_BUTTON_FACEBOOK".
std::string Key(std::string_view format, SocialTypeEnum type) {
    return Engine::Format(format, SocialController::Name(type));
}

// The sizes are compared first, because std::equal reads b as far as a reaches. Characters are
// taken as unsigned, since std::tolower is undefined for negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

/// The entry for the network, or empty when the table is too short.
std::string Entry(const std::vector<std::string>& table, SocialTypeEnum type) {
    // NONE is -1 and fails the first test. TWITTER is 1, so a table with one entry gives an empty
    // string for it.
    const auto index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return {};
    }
    return table[static_cast<size_t>(index)];
}
}  // namespace

// These spellings go into the remote keys and the logged event, so changing one makes the game
// read another key. A value outside the enum gives "NONE".
std::string SocialController::Name(SocialTypeEnum type) {
    switch (type) {
        case SocialTypeEnum::FACEBOOK: return "FACEBOOK";
        case SocialTypeEnum::TWITTER: return "TWITTER";
        case SocialTypeEnum::YOUTUBE: return "YOUTUBE";
        case SocialTypeEnum::INSTAGRAM: return "INSTAGRAM";
        case SocialTypeEnum::TUMBLR: return "TUMBLR";
        case SocialTypeEnum::WEIBO: return "WEIBO";
        case SocialTypeEnum::DISCORD: return "DISCORD";
        case SocialTypeEnum::NONE: break;
    }
    return "NONE";
}

void SocialController::OnCreate() {
    SceneSingleton::OnCreate();
    IsReady = false;
}

void SocialController::OnStart() {
    StartRoutine(WaitForReady());
}

void SocialController::OnDestroy() {
    IsReady = false;
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Remove(*this, &SocialController::ApplicationPaused);
}

Engine::Routine SocialController::WaitForReady() {
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add(*this, &SocialController::ApplicationPaused);
    while (!QSPluginsBinding::IsReady) {
        co_await Engine::NextFrame{};
    }
    // Set before the event is raised, so a listener that checks IsReady finds it true.
    IsReady = true;
    IsReadyEvent.Raise();
}

bool SocialController::DefaultButtonState(SocialTypeEnum type) const {
    return std::find(enabledButtons.begin(), enabledButtons.end(), type) != enabledButtons.end() &&
           SameIgnoringCase(appCompanyName, kMakerCompanyName);
}

bool SocialController::GetButtonState(SocialTypeEnum type) {
    const auto* controller = Instance();
    // Without a controller the fallback is off.
    const bool fallback = controller && controller->DefaultButtonState(type);
    return Utils::RemoteValue::GetParameter(Key(kButtonKeyFormat, type), fallback);
}

std::string SocialController::GetAppUrl(SocialTypeEnum type) const {
    return Utils::RemoteValue::GetParameter(Key(kAppUrlKeyFormat, type), Entry(appUrlsForAndroid, type));
}

std::string SocialController::GetWebUrl(SocialTypeEnum type) const {
    return Utils::RemoteValue::GetParameter(Key(kWebUrlKeyFormat, type), Entry(webUrls, type));
}

void SocialController::ShowSocial(SocialTypeEnum type) {
    // Further taps are ignored while a visit is pending. It ends when the player comes back to the
    // game, or at once when no link could be opened.
    if (type == SocialTypeEnum::NONE || currentOpeningSocial != SocialTypeEnum::NONE) {
        return;
    }
    currentOpeningSocial = type;
    StopRoutine(ShowSocialCorName);
    StartRoutine(ShowSocialCor(type), std::string(ShowSocialCorName));
}

Engine::Routine SocialController::ShowSocialCor(SocialTypeEnum type) {
    appWasOpened = false;
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    EventManager::LogSocialButtonEvent(Name(type));
    const std::string app = GetAppUrl(type);
    if (!app.empty() && LinkOpener::Open(app)) {
        // If the app comes up within this wait, ApplicationPaused sets appWasOpened and stops the
        // routine, so no web page opens as well. Otherwise the web link is tried next.
        co_await Engine::GameSeconds{kAppLinkWait};
        if (appWasOpened) {
            co_return;
        }
    }
    const std::string web = GetWebUrl(type);
    if (web.empty() || !LinkOpener::Open(web)) {
        currentOpeningSocial = SocialTypeEnum::NONE;  // Nothing opened: the next tap may try again.
    }
}

void SocialController::ApplicationPaused(bool paused) {
    if (currentOpeningSocial == SocialTypeEnum::NONE) {
        return;
    }
    const auto now = static_cast<float>(Engine::Time::RealTime());
    if (paused) {
        // Leaving at 100 s sets this to 101.5 s: a return at 101 s raises nothing, one at 103 s
        // raises the claim.
        acceptTime = now + waitingInBackgroundToAccept;
        appWasOpened = true;
        StopRoutine(ShowSocialCorName);
        return;
    }
    // Copied and cleared before the event is raised, so a listener that calls ShowSocial is not
    // turned away by the pending visit.
    const SocialTypeEnum followed = currentOpeningSocial;
    currentOpeningSocial = SocialTypeEnum::NONE;
    if (now >= acceptTime) {
        IsSocialRewardClaimEvent.Raise(followed);
    }
}

void SocialButton::OnStart() {
    if (auto* found = SocialController::Instance()) {
        controller = *found;
    }
    if (auto* own = GetComponent<Engine::Button>()) {
        button = *own;
        button->onClick.Handlers().Add(*this, &SocialButton::ButtonClicked);
    }
    // Applies the state known now. A button that starts before the controller is ready has it
    // applied again by IsReadyEvent.
    SocialIsReady();
    if (!SocialController::IsReady) {
        SocialController::IsReadyEvent.Add(*this, &SocialButton::SocialIsReady);
        waiting_ = true;
    }
}

void SocialButton::OnDestroy() {
    // waiting_ stays set after the event has come, so the handler is removed here in either case.
    if (waiting_) {
        SocialController::IsReadyEvent.Remove(*this, &SocialButton::SocialIsReady);
    }
}

// Switches one object only: the custom parent if set, else the parent when setParentObjectState
// allows it and there is one, else the button's own object.
void SocialButton::SocialIsReady() {
    const bool state = SocialController::GetButtonState(socialType);
    if (customParentObject) {
        customParentObject->SetActive(state);
    } else if (setParentObjectState && object().Parent()) {
        object().Parent()->SetActive(state);
    } else {
        object().SetActive(state);
    }
}

void SocialButton::ButtonClicked() {
    if (socialType == SocialTypeEnum::NONE) {
        return;
    }
    // Looks for the controller again when OnStart found none.
    if (auto* social = controller ? controller.Get() : SocialController::Instance()) {
        social->ShowSocial(socialType);
    }
}

}  // namespace Utils::Socials
