/*
 * Turns a tap on a promoted app into a store visit and judges, when the player returns, whether
 * the visit counted. A visit is an app id and a deadline in static fields: opening a page sets
 * both, the pause report moves the deadline, and the resume report clears the id before the result
 * is raised. The pause helper merges the engine's pause and focus callbacks into single changes
 * and feeds them to the controller. The own interstitial and video take a separate path without a
 * visit: the panel calls back on tap and close, and the ids stored when the page was opened go
 * into the analytics events. Addresses pass a scheme check before they reach the link opener.
 */
#include "game/bindings/display_app_controller.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/core.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"
#include "game/bindings/display_app_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/link_opener.hpp"

ENGINE_TYPE(DisplayAppPauseHelper, Engine::Component);

// Store package ids of the apps 0 to 5, for an opening that no link can be built for.
const std::array<const char*, 6> DisplayAppController::android_displayAppID = {
    "com.vantorel.sorvane", "com.vantorel.marvesh",  "com.vantorel.sorvanefpv",
    "com.vantorel.torvik",  "com.vantorel.ellandor", "com.vantorel.quillon"};

namespace {

// The search goes on behind the inserted text, so a `with` that contains `what` can't loop
// forever. `what` must not be empty; the callers pass "{0}" or "%@".
std::string Replace(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Fills an id into a key format: "_GAME_CROSSPROMO_URL_{0}" with "CVT_Corvanth" gives
// "_GAME_CROSSPROMO_URL_CVT_Corvanth".
std::string Formatted(std::string_view format, std::string_view id) {
    return Replace(std::string(format), "{0}", id);
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep, and the length computed below would
    // make no sense for it.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the + 1: " true " has first 1 and last 4, which gives 4
    // characters.
    return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char outside ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The remote value of `key` when the remote values are ready and hold it.
std::optional<std::string> RemoteValueOf(std::string_view key) {
    auto* remote = Core::GetService<Vantorel::Firebase::IFirebaseRemoteConfigService>();
    if (remote == nullptr || !remote->IsRemoteConfigInitialized() || !remote->IsRemoteConfigLoaded()) {
        return std::nullopt;
    }
    const auto& values = remote->RemoteConfig();
    const auto found = values.find(std::string(key));
    if (found == values.end()) {
        return std::nullopt;
    }
    // A key that is present with an empty value comes back as "", not as nullopt, so the text
    // GetParameter then returns "" instead of its default.
    return found->second;
}

/// The web, and the stores' own schemes.
constexpr std::array<std::string_view, 4> kPromotedAppSchemes = {"http", "https", "market", "itms-apps"};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Remote values and switches

std::string DisplayAppController::GetParameter(std::string_view keyName, std::string_view defaultValue) {
    return RemoteValueOf(keyName).value_or(std::string(defaultValue));
}

bool DisplayAppController::GetParameter(std::string_view keyName, bool defaultValue) {
    const auto value = RemoteValueOf(keyName);
    if (!value) {
        return defaultValue;
    }
    // " TRUE " becomes "true" and is accepted. Words such as "1" or "yes" match neither test and
    // leave the caller's default in force.
    const std::string word = Lower(Trimmed(*value));
    if (word == "true") {
        return true;
    }
    if (word == "false") {
        return false;
    }
    return defaultValue;
}

// The third argument has no effect; the result is that of the overload with two arguments. The
// same goes for the bool version below.
std::string DisplayAppController::GetParameter(std::string_view keyName, std::string_view defaultValue,
                                               std::string_view /*editorDefault*/) {
    return GetParameter(keyName, defaultValue);
}

bool DisplayAppController::GetParameter(std::string_view keyName, bool defaultValue, bool /*editorDefault*/) {
    return GetParameter(keyName, defaultValue);
}

bool DisplayAppController::IsCrossPromoEnabled() {
    // The remote switch says "disabled", so the answer is negated, and its default of true keeps
    // the offers off while the value is missing or unreadable. The no-fill switch below defaults
    // to false, which leaves that one on in the same situation.
    return !GetParameter(CROSSPORMO_REMOTE_DISABLED, true);
}

bool DisplayAppController::IsCrossPromoNoFillEnabled() {
    return !GetParameter(CROSSPORMO_NOFILL_REMOTE_DISABLED, false);
}

std::string DisplayAppController::GetAppID(DisplayAppEnumType displayApp) {
    const int index = static_cast<int>(displayApp);
    // The enum value is used as the array index, so NONE and values from 6 up must be turned away
    // here. The "" they get makes DisplayAppPage stop before it starts a visit.
    if (index < 0 || index >= static_cast<int>(android_displayAppID.size())) {
        return {};
    }
    return android_displayAppID[index];
}

void DisplayAppController::SendEvent(const std::string& name, const Parameters& parameters) {
    auto* analytics = Core::GetService<Vantorel::Firebase::IFirebaseService>();
    if (analytics == nullptr) {
        return;
    }
    Vantorel::Firebase::AnalyticsParameters values;
    // `parameters` is a sorted map, so the pairs are passed on in key order, whatever order the
    // caller wrote them in.
    for (const auto& [key, value] : parameters) {
        values.emplace_back(key, value);
    }
    analytics->LogEvent(name, values);
}

std::string DisplayAppController::GamesPlayed() {
    return std::to_string(GameManager::AttemptsCounter());
}

// ---------------------------------------------------------------------------------------------------------------
// Store visits

bool DisplayAppController::IsOpenableAddress(std::string_view url) {
    if (!LinkOpener::IsSafe(url)) {
        return false;
    }
    // Schemes are case-insensitive, so "HTTPS:" and "Market:" pass like their lower-case forms.
    // The part before the first colon has to equal a list entry as a whole; a mere common
    // beginning is not enough.
    const std::string scheme = Lower(std::string(url.substr(0, url.find(':'))));
    return std::find(kPromotedAppSchemes.begin(), kPromotedAppSchemes.end(), scheme) != kPromotedAppSchemes.end();
}

bool DisplayAppController::OpenAddress(const std::string& url) {
    // Checked here as well because RemoteAddress returns the built address without testing it.
    if (!IsOpenableAddress(url)) {
        Engine::Console::Warning("[DisplayAppController] Not opened, not a web or store address: " + url);
        return false;
    }
    return LinkOpener::Open(url);
}

std::string DisplayAppController::RemoteAddress(const std::string& key, const std::string& builtAddress) {
    // A remote value may replace the address, but only with one of the web or of a store; anything else would
    // hand the phone whatever the value says.
    std::string address = GetParameter(key, builtAddress);
    // An empty remote value differs from the built address and has no accepted scheme, so it lands
    // here too and the built address is used.
    if (address != builtAddress && !IsOpenableAddress(address)) {
        Engine::Console::Warning("[DisplayAppController] Remote address of " + key + " ignored: " + address);
        return builtAddress;
    }
    return address;
}

// Must run before the address is opened: opening it can send the app to the background, and the
// pause report that follows needs the id and the subscription in place.
void DisplayAppController::StartVisit(std::string id) {
    currentOpeningCrossPromoID = std::move(id);
    // A first deadline, counted from the tap. The pause report replaces it with one counted from
    // the moment the app was left.
    openingAcceptTime = Engine::Time::RealTime() + waitingInBackgroundToAccept;
    DisplayAppPauseHelper::EnsureCreated();
    // At most one subscription is held; a second one would run ApplicationPaused twice for the
    // same report.
    if (pausedSubscription_ != 0) {
        DisplayAppPauseHelper::ApplicationPausedEvent.Remove(pausedSubscription_);
    }
    pausedSubscription_ = DisplayAppPauseHelper::ApplicationPausedEvent.Add(&DisplayAppController::ApplicationPaused);
}

bool DisplayAppController::DisplayAppPage(std::string_view displayApp, std::string_view campaignName) {
    // One visit at a time: there is a single id and deadline, so a second opening would take over
    // the result of the first.
    if (!currentOpeningCrossPromoID.empty() || displayApp.empty()) {
        return false;
    }
    const std::string link = DisplayAppCrossPromo::GetCrossPromoUrl(displayApp, campaignName);
    if (link.empty()) {
        return false;
    }
    const std::string id(displayApp);
    const std::string address = RemoteAddress(Formatted(CROSSPROMO_REMOTE_URL_FORMAT, id), link);
    StartVisit(id);
    OpenAddress(address);
    return true;
}

// Tries three sources in turn: the link fixed for the running game, the generic attribution link,
// and the store page by package id. GetCrossPromoUrl covers the first two. The string overload
// above has the generic link alone and gives up without it.
void DisplayAppController::DisplayAppPage(DisplayAppEnumType displayApp, std::string_view campaignName) {
    if (displayApp == DisplayAppEnumType::NONE || !currentOpeningCrossPromoID.empty()) {
        return;
    }
    const std::string name = DisplayAppName(displayApp);
    // The build's fixed link, when it has one, goes before the generic one: the fixed table is what offers the
    // app's button in the first place.
    const std::string link = DisplayAppCrossPromo::GetCrossPromoUrl(displayApp, campaignName);
    if (!link.empty()) {
        const std::string address = RemoteAddress(Formatted(CROSSPROMO_REMOTE_URL_FORMAT, name), link);
        StartVisit(name);
        OpenAddress(address);
        return;
    }
    const std::string packageId = GetAppID(displayApp);
    if (packageId.empty()) {
        return;
    }
    StartVisit(name);
    // Within this method the tap is reported on the package id path alone. The link path above
    // sends nothing until the visit counts.
    SendEvent(DISPLAY_APP_CLICK_EVENT, {{DISPLAY_APP_NAME, name}, {DISPLAY_APP_GAMES_PLAYED, GamesPlayed()}});
    // The default is written as a string_view object because a bare "" would convert to bool in
    // preference to string_view and select the other overload.
    std::string pageTemplate = GetParameter(DISPLAY_APP_PAGE_URL, std::string_view());
    if (pageTemplate.empty()) {
        pageTemplate = kDefaultPageTemplate;
    }
    std::string address = Replace(pageTemplate, "%@", packageId);
    // The remote template is tested after the package id went in, so the check sees the whole
    // address. A refused one is replaced by the built-in store page, and the visit goes on.
    if (!IsOpenableAddress(address)) {
        Engine::Console::Warning("[DisplayAppController] Remote page of " + std::string(DISPLAY_APP_PAGE_URL) +
                                 " ignored: " + address);
        address = Replace(kDefaultPageTemplate, "%@", packageId);
    }
    OpenAddress(address);
}

// Measures the time away and settles the visit. If the app is left at 100.0 s, the deadline is
// 103.0 s: a return at 102.5 s fails, one at 103.0 s counts, provided the device is online at that
// moment.
void DisplayAppController::ApplicationPaused(bool pause) {
    if (pause) {
        if (!currentOpeningCrossPromoID.empty()) {
            openingAcceptTime = Engine::Time::RealTime() + waitingInBackgroundToAccept;
        }
        return;
    }
    // Unsubscribing and clearing the id come before the events are raised. A listener may open the
    // next page from its handler; with the id still set DisplayAppPage would refuse, and a later
    // unsubscribe would cut off the new visit.
    if (pausedSubscription_ != 0) {
        DisplayAppPauseHelper::ApplicationPausedEvent.Remove(pausedSubscription_);
        pausedSubscription_ = 0;
    }
    if (currentOpeningCrossPromoID.empty()) {
        return;
    }
    const std::string id = currentOpeningCrossPromoID;
    currentOpeningCrossPromoID.clear();
    // An id may come from the string overload and be unknown to the enum. Then the events by id
    // are raised alone.
    const auto app = ParseDisplayApp(id);
    if (Engine::Time::RealTime() >= openingAcceptTime && Engine::Device::IsReachable()) {
        SendEvent(CROSSPROMO_EVENT_NAME, {{DISPLAY_APP_NAME, id}, {DISPLAY_APP_GAMES_PLAYED, GamesPlayed()}});
        if (app) {
            AppDisplayedEvent.Raise(*app);
        }
        AppDisplayedIDEvent.Raise(id);
    } else {
        if (app) {
            AppFailDisplayedEvent.Raise(*app);
        }
        AppFailDisplayedIDEvent.Raise(id);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The own promoted interstitial and video

bool DisplayAppController::TryShowInterstitial() {
    if (!DisplayAppPanel::TryShowInterstitial(&DisplayAppController::InterstitialClickAction,
                                              &DisplayAppController::InterstitialCloseAction)) {
        return false;
    }
    // Allows one "opened" analytics event for this display. It is set before the display event, so
    // listeners find the show fully started.
    canSendInterstitialClickEvent = true;
    InterstitialDisplayEvent.Raise();
    return true;
}

bool DisplayAppController::TryShowRewardVideo() {
    if (!DisplayAppPanel::TryShowRewardVideo(&DisplayAppController::VideoClickAction,
                                             &DisplayAppController::VideoCloseAction)) {
        return false;
    }
    canSendVideoClickEvent = true;
    VideoDisplayEvent.Raise();
    return true;
}

bool DisplayAppController::OpenPageForOwnAd(const DisplayAppCrossPromoInfo* displayApp, std::string_view campaignName,
                                            const char* remoteUrlFormat, std::string& shownID) {
    const auto* own = DisplayAppCrossPromoConfig::CurrentAppSettingsInfo();
    const std::string link = DisplayAppCrossPromo::GetGenericCrossPromoUrl(own, displayApp, campaignName);
    // An empty link also stands for a null `own` or `displayApp`, so this return is what makes the
    // dereferences below valid. The running game itself as the target ends here too.
    if (link.empty()) {
        return false;
    }
    // The ids are stored before the address is opened; the click and close callbacks take them
    // from these fields, not from their argument.
    currentAppID = own->AppTypeID;
    shownID = displayApp->AppTypeID;
    OpenAddress(RemoteAddress(Formatted(remoteUrlFormat, displayApp->AppTypeID), link));
    return true;
}

bool DisplayAppController::DisplayAppPageForInterstitial(const DisplayAppCrossPromoInfo* displayApp,
                                                         std::string_view campaignName) {
    return OpenPageForOwnAd(displayApp, campaignName, CROSSPROMO_INT_REMOTE_URL_FORMAT, currentInterstitialID);
}

bool DisplayAppController::DisplayAppPageForRewardVideo(const DisplayAppCrossPromoInfo* displayApp,
                                                        std::string_view campaignName) {
    return OpenPageForOwnAd(displayApp, campaignName, CROSSPROMO_RV_REMOTE_URL_FORMAT, currentVideoID);
}

void DisplayAppController::InterstitialClickAction(const DisplayAppCrossPromoInfo* /*entry*/) {
    // The analytics event goes out for the first tap of a display, while listeners hear of every
    // tap. It names the app stored by OpenPageForOwnAd, so the page has to be opened before this
    // callback runs.
    if (canSendInterstitialClickEvent) {
        canSendInterstitialClickEvent = false;
        SendEvent("INT_AD_CP_MULTIPROJ_OPENED", {{"CURRENT_APP", currentAppID}, {"OPENED_APP", currentInterstitialID}});
    }
    InterstitialClickEvent.Raise();
}

void DisplayAppController::InterstitialCloseAction(const DisplayAppCrossPromoInfo* /*entry*/) {
    // Sent at each close, tapped or not. If no page was opened since the last close, OPENED_APP is
    // empty. The id is cleared after sending so that it can't leak into the next display;
    // `currentAppID`, shared with the video, stays.
    SendEvent("INT_AD_CP_MULTIPROJ_SUCCESS", {{"CURRENT_APP", currentAppID}, {"OPENED_APP", currentInterstitialID}});
    currentInterstitialID.clear();
    InterstitialCloseEvent.Raise();
}

// Works like the interstitial's click, with a flag and an id of its own, so the two shows don't
// use up each other's event.
void DisplayAppController::VideoClickAction(const DisplayAppCrossPromoInfo* /*entry*/) {
    if (canSendVideoClickEvent) {
        canSendVideoClickEvent = false;
        SendEvent("VIDEO_AD_CP_MULTIPROJ_OPENED", {{"CURRENT_APP", currentAppID}, {"OPENED_APP", currentVideoID}});
    }
    VideoClickEvent.Raise();
}

void DisplayAppController::VideoCloseAction(const DisplayAppCrossPromoInfo* /*entry*/) {
    SendEvent("VIDEO_AD_CP_MULTIPROJ_SUCCESS", {{"CURRENT_APP", currentAppID}, {"OPENED_APP", currentVideoID}});
    currentVideoID.clear();
    VideoCloseEvent.Raise();
}

// Drops the pause subscription before forgetting its number, which is needed to remove it.
// Listeners of the public events and the pause helper's own state are left alone.
void DisplayAppController::ResetForTesting() {
    if (pausedSubscription_ != 0) {
        DisplayAppPauseHelper::ApplicationPausedEvent.Remove(pausedSubscription_);
    }
    pausedSubscription_ = 0;
    currentOpeningCrossPromoID.clear();
    openingAcceptTime = 0;
    currentAppID.clear();
    currentInterstitialID.clear();
    canSendInterstitialClickEvent = false;
    currentVideoID.clear();
    canSendVideoClickEvent = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Pause reports

ENGINE_ON_LOAD(Engine::LoadStage::BeforeFirstScene) {
    // StartVisit makes the same call, so a visit still gets its reports if the object has gone
    // since.
    DisplayAppPauseHelper::EnsureCreated();
}

void DisplayAppPauseHelper::EnsureCreated() {
    if (pauseHelper) {
        return;
    }
    auto& object = Engine::SceneObject::Create("[DisplayAppPauseHelper]");
    // A visit may span a scene load; the object must outlive it for the return to be noticed.
    object.KeepAcrossLoads();
    pauseHelper = &object.AddComponent<DisplayAppPauseHelper>();
}

void DisplayAppPauseHelper::Report(bool paused) {
    // Leaving the app can arrive both as a lost focus and as a pause. The second report is dropped
    // here, so it can't push the visit's deadline back or settle the same return twice.
    if (paused == isApplicationPaused_) {
        return;
    }
    // Stored before raising, so a listener that asks IsApplicationPaused gets the new state.
    isApplicationPaused_ = paused;
    ApplicationPausedEvent.Raise(paused);
}

void DisplayAppPauseHelper::OnPause(bool paused) {
    Report(paused);
}

void DisplayAppPauseHelper::OnFocus(bool hasFocus) {
    Report(!hasFocus);
}

void DisplayAppPauseHelper::OnDestroy() {
    // Clears the reference only if it is this object, so the end of a stray second helper doesn't
    // detach the current one. Once cleared, EnsureCreated can build a replacement.
    if (pauseHelper.Get() == this) {
        pauseHelper = nullptr;
    }
}

void DisplayAppPauseHelper::ResetForTesting() {
    // The hidden object stays. Clearing the event also drops the controller's subscription, if a
    // visit holds one.
    isApplicationPaused_ = false;
    ApplicationPausedEvent.Clear();
}
