/*
 * Starts the service framework and the ad facade, fetches remote values and connects ad events to
 * the binding. Control runs from Start through StartTavisk to the remote fetch, and either fetch
 * outcome ends in InitializationEventHandler, which refreshes the pacing and review state before
 * telling the listeners. The component is rebuilt with its scene while the statics persist, so a
 * reload skips the framework start but subscribes and fetches again. OnDestroy must undo those
 * subscriptions, since the events outlive the component. The rest are small services for screens,
 * among them a waiting board that remembers where to return.
 */
#include "game/bindings/qs_plugins_binding.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/services/consent/consent_contracts.hpp"
#include "framework/services/plugins/firebase_messaging.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/binding_variants.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/review_link.hpp"
#include "game/screens/link_opener.hpp"
#include "game/bindings/store_version.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/back_button_handler.hpp"
#include "game/screens/board_manager.hpp"
#include "game/bindings/display_app_controller.hpp"

using MultiProject::MultiProjectTypeEnum;
using Utils::RemoteValue;
using Board = BoardManager::Board;

ENGINE_TYPE(QSPluginsBinding, Engine::Component,
            FIELDS(bonusType, blockInputForInterstitial, disableAllAds, END_AD_FREE_GAMES, END_AD_INTERVAL,
                   END_AD_TIME_INTERVAL, END_AD_START_TIME_INTERVAL, END_AD_DEPENDENCY, END_AD_BLOCK_BANNER,
                   interstitialIntervalDependencyAND, wasShowedInterstitial, RV_FREE_REWARD_INTERVAL, firstRVForFree,
                   m_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL, showVideoCorIsRunning, backFromWaitingScreen,
                   showStartTimeout),
            METHODS(DisplayAppReviewPage));

ENGINE_ENUM(QSPluginsBinding::BonusType, none, result_page, upgrade_engine, upgrade_boost, upgrade_bonus,
            offline_earnings, try_car, live_ops_result, live_ops_unlocked, try_level, mystery_box, unlock_level,
            unlock_car, chunk_picker, tablet_chunk, fortune_Wheel, coins_store, specialHit, more_income, more_games,
            gems_store, game_revive);

namespace {
// Indexed by the enum value plus one, because none is -1. The order must follow BonusType exactly:
// result_page (0) is at index 1 and game_revive (20) at index 21, the last of 22.
constexpr std::array<std::string_view, 22> kBonusNames = {
    "none",        "result_page",     "upgrade_engine",    "upgrade_boost", "upgrade_bonus", "offline_earnings",
    "try_car",     "live_ops_result", "live_ops_unlocked", "try_level",     "mystery_box",   "unlock_level",
    "unlock_car",  "chunk_picker",    "tablet_chunk",      "fortune_Wheel", "coins_store",   "specialHit",
    "more_income", "more_games",      "gems_store",        "game_revive"};

// The same key names the remote parameter and the locally stored copy of its last value.
constexpr std::string_view kStoreVersionKey = "_GAME_VERSION_ON_STORE";
constexpr std::string_view kReviewUrlKey = "PM_REVIEW_URL";
/// This build's version, compared with the version the store offers to tell whether the build is in review.
constexpr std::string_view kApplicationVersion = "1.0.0";

}  // namespace

// A value outside the table comes back as its number: more_games (18) reads index 19, while a
// value of 25 would give index 26 and return "25".
std::string QSPluginsBinding::BonusName(BonusType bonus) {
    const int index = static_cast<int>(bonus) + 1;
    return index >= 0 && index < static_cast<int>(kBonusNames.size()) ? std::string(kBonusNames[index])
                                                                      : std::to_string(static_cast<int>(bonus));
}

// The reference is searched again whenever it is empty, as after a reload of the scene. The result
// can be null, so callers must check it.
QSPluginsBinding* QSPluginsBinding::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<QSPluginsBinding>(false);
        if (!instance_) {
            Engine::Console::Error("[Lumo] QSPluginsBinding not found!");
        }
    }
    return instance_.Get();
}

// Returns an empty string while the metadata service is not available.
std::string QSPluginsBinding::ApplicationIdentifier() {
    const auto* metadata = Core::GetService<Vantorel::Metadata::IApplicationMetadataService>();
    return metadata ? metadata->StoreApplicationIdentifier() : std::string();
}

void QSPluginsBinding::OnCreate() {
    if (BindingVariants::kDelivery.HasCurrent()) {
        END_AD_BLOCK_BANNER = false;
    }
    // This flag is static, so a scene left while the waiting board was up would otherwise pass it
    // on to the new one.
    BackButtonHandler::IsWaitingScreen = false;
    bonusType = BonusType::none;
    if (blockInputForInterstitial) {
        blockInputForInterstitial->SetActive(false);
    }
}

void QSPluginsBinding::OnStart() {
    StartRoutine(Start());
}

Engine::Routine QSPluginsBinding::Start() {
    // Listeners are attached before the facade can start, so no early ad event is missed.
    SubscribeAdEvents();
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &QSPluginsBinding::HandleGameplayStart);
        manager->OnGameplayStop.Add(*this, &QSPluginsBinding::HandleGameplayStop);
    }
    // Three cases: the facade was started by an earlier instance, the framework is up but the
    // facade is not, or neither is up. In the last case StartTavisk runs when the framework
    // reports success.
    if (IsInitialized) {
        co_await Engine::EndOfFrame();  // A reload of "Main": the new scene hears of the remote values too.
        InitializeRemoteConfigService();
    } else if (Core::IsInitialized()) {
        StartTavisk();
    } else {
        // A framework that fails to start leaves the binding uninitialised: no ads and no remote values.
        Core::InitializationSucceeded().Add(*this, &QSPluginsBinding::StartTavisk);
        Core::Initialize();
    }
}

// Both ad sources share the click and display handlers, but closing and video success go to
// separate ones, because the outcome is handled differently by source. Anything added here also
// needs removing in UnsubscribeAll.
void QSPluginsBinding::SubscribeAdEvents() {
    using Vantorel::Tavisk;
    DisplayAppController::InterstitialClickEvent.Add(*this, &QSPluginsBinding::InterstitialClick);
    DisplayAppController::InterstitialCloseEvent.Add(*this, &QSPluginsBinding::DisplayAppControllerInterstitialClose);
    DisplayAppController::InterstitialDisplayEvent.Add(*this, &QSPluginsBinding::InterstitialShowSuccessful);
    DisplayAppController::VideoCloseEvent.Add(*this, &QSPluginsBinding::DisplayAppControllerVideoWatchedWithSuccess);

    Tavisk::InterstitialClickEvent().Add(*this, &QSPluginsBinding::InterstitialClick);
    Tavisk::InterstitialCloseEvent().Add(*this, &QSPluginsBinding::InterstitialClose);
    Tavisk::InterstitialDisplayEvent().Add(*this, &QSPluginsBinding::InterstitialShowSuccessful);
    Tavisk::InterstitialFailEvent().Add(*this, &QSPluginsBinding::InterstitialShowFail);
    Tavisk::VideoDisplayEvent().Add(*this, &QSPluginsBinding::VideoDisplayed);
    // The cast picks the overload without arguments; VideoWatchedWithSuccess also exists with two
    // bool parameters, and the bare name would be ambiguous.
    Tavisk::VideoSuccessEvent().Add(
        *this, static_cast<void (QSPluginsBinding::*)()>(&QSPluginsBinding::VideoWatchedWithSuccess));
    Tavisk::VideoFailEvent().Add(*this, &QSPluginsBinding::VideoWatchingFailed);
    Tavisk::VideoCancelEvent().Add(*this, &QSPluginsBinding::VideoWatchingCanceled);
    Tavisk::BannerDisplayEvent().Add(*this, &QSPluginsBinding::BannerDisplay);
}

void QSPluginsBinding::StartTavisk() {
    // Removed so that a further success event cannot start the facade again. It has nothing to
    // remove when Start called this directly.
    Core::InitializationSucceeded().Remove(*this, &QSPluginsBinding::StartTavisk);
    IsInitialized = true;
    Vantorel::Tavisk::StartTavisk();
    InitializeRemoteConfigService();
}

// The handlers are added before the fetch is requested, so an outcome reported during that call is
// heard too.
void QSPluginsBinding::InitializeRemoteConfigService() {
    RemoteValue::RemoteConfigLoadingSucceeded.Add(*this, &QSPluginsBinding::RemoteConfigFetchedSuccess);
    RemoteValue::RemoteConfigLoadingFailed.Add(*this, &QSPluginsBinding::RemoteConfigFetchedFail);
    RemoteValue::InitializeAndFetch(false);
}

void QSPluginsBinding::RemoteConfigFetchedSuccess() {
    InitializationEventHandler();
}

// A failed fetch takes the same path as a successful one: screens waiting for InitializationEvent
// must go on without remote values.
void QSPluginsBinding::RemoteConfigFetchedFail() {
    InitializationEventHandler();
}

void QSPluginsBinding::InitializationEventHandler() {
    if (RemoteValue::IsRemoteConfigLoaded()) {
        IsReady = true;  // A later failed fetch does not undo a successful one.
    }
    // Pacing and review state are read before the event is raised, because its listeners may query
    // them straight away.
    ReadInterstitialValues();
    ReadVersionValues();
    // No interstitial is cached here; only `ManualInitInterstitials` asks for one, at the end of a run.
    InitializationEvent.Raise();
}

// Runs after each fetch outcome while the build counts as in review. Once it is found released,
// the answer stands for the rest of the process.
void QSPluginsBinding::ReadVersionValues() {
    if (versionWasReaded) {
        return;
    }
    const std::string stored = Engine::Store::GetString(kStoreVersionKey, "0.0");
    // The stored version is the fallback, so the last known one still serves when the remote has
    // none. With nothing stored and nothing remote, "0.0" is used and saved.
    const std::string storeVersion = RemoteValue::GetParameter(kStoreVersionKey, std::string_view(stored));
    Engine::Store::SetString(kStoreVersionKey, storeVersion);

    isInReview = StoreVersion::IsInReview(kApplicationVersion, storeVersion);
    if (!isInReview) {
        versionWasReaded = true;
    }
}

void QSPluginsBinding::ManualInitInterstitials() {
    // A call before start-up returns without using up the single attempt, so a later call can
    // still do the work.
    if (!IsInitialized || isInitedInterstitial) {
        return;
    }
    // Set before the setting is read: any value other than "true" also ends the matter for this
    // process.
    isInitedInterstitial = true;
    std::string value = Vantorel::Tavisk::GetLocalParameter(std::string(manualInterstitialCachingKey));
    // Lower-cased so that "True" and "TRUE" count as well.
    std::ranges::transform(value, value.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (value == "true") {
        Vantorel::Tavisk::StartCachingInterstitial();
    }
}

void QSPluginsBinding::ShowRODO() {
    if (auto* consent = Core::GetService<Vantorel::Consent::IConsentService>()) {
        static_cast<void>(consent->OpenConsentManagementAsync());  // Not awaited: the view reports nothing here.
    }
}

void QSPluginsBinding::RegisterPush() {
    if (auto* messaging = Core::GetService<Vantorel::Firebase::IFirebaseMessagingService>()) {
        messaging->ManualRegisterNotification();
    }
}

// Does nothing without an app id, and opens nothing when no link can be built from the remote
// address and the id.
void QSPluginsBinding::DisplayAppReviewPage() {
    const std::string appId = Vantorel::Tavisk::GetAppId();
    if (appId.empty()) {
        return;
    }
    const std::string link = ReviewLink::Build(RemoteValue::GetParameter(kReviewUrlKey, ""), appId);
    if (!link.empty()) {
        LinkOpener::Open(link);
    }
}

void QSPluginsBinding::ShowWaitingScreen() {
    auto* boards = BoardManager::Instance();
    if (!boards) {
        return;  // Nothing to cover the screen with, and nothing that would take the cover off again.
    }
    // Raised before the board changes, so code that runs during the switch already sees the
    // waiting state.
    BackButtonHandler::IsWaitingScreen = true;
    // A second call while the waiting board is up stores the waiting board itself;
    // HideWaitingScreen handles that case.
    backFromWaitingScreen = static_cast<int>(boards->CurrentBoard());
    boards->ShowBoard(Board::waitForPM);
}

void QSPluginsBinding::HideWaitingScreen() {
    auto* boards = BoardManager::Instance();
    // Acts only while the waiting board is still current, so a board opened in the meantime is not
    // replaced by the old one.
    if (!boards || !boards->CurrentBoardIs(Board::waitForPM)) {
        return;
    }
    // Returning to the waiting board would leave the player stuck on it, so the play menu of the
    // current mode is used instead.
    if (backFromWaitingScreen == static_cast<int>(Board::waitForPM)) {
        backFromWaitingScreen = static_cast<int>(GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu);
    }
    boards->ShowBoard(static_cast<Board>(backFromWaitingScreen));
    // Cleared only after the board has been restored, so the waiting state holds throughout the
    // switch.
    BackButtonHandler::IsWaitingScreen = false;
}

// Puts the sound back to full volume for the run and forgets the video that paid the previous
// result page.
void QSPluginsBinding::HandleGameplayStart() {
    Engine::AudioListener::SetVolume(1);
    wasWatchedVideoOnResultPage = false;
}

void QSPluginsBinding::OnDestroy() {
    UnsubscribeAll();
    // The routine belongs to this instance and is stopped with it; the static allowRvCpFill keeps
    // its value.
    StopRoutine(allowCpRoutine_);
}

// Mirrors the subscriptions made in Start, SubscribeAdEvents and InitializeRemoteConfigService.
// Removal is by listener, so it also works when some of them were never made.
void QSPluginsBinding::UnsubscribeAll() {
    DisplayAppController::InterstitialClickEvent.RemoveAllOf(*this);
    DisplayAppController::InterstitialCloseEvent.RemoveAllOf(*this);
    DisplayAppController::InterstitialDisplayEvent.RemoveAllOf(*this);
    DisplayAppController::VideoCloseEvent.RemoveAllOf(*this);
    using Vantorel::Tavisk;
    // Taking addresses lets one loop cover the facade's nine events, the same nine that
    // SubscribeAdEvents uses.
    for (auto* event :
         {&Tavisk::InterstitialClickEvent(), &Tavisk::InterstitialCloseEvent(), &Tavisk::InterstitialDisplayEvent(),
          &Tavisk::InterstitialFailEvent(), &Tavisk::VideoDisplayEvent(), &Tavisk::VideoSuccessEvent(),
          &Tavisk::VideoFailEvent(), &Tavisk::VideoCancelEvent(), &Tavisk::BannerDisplayEvent()}) {
        event->RemoveAllOf(*this);
    }
    RemoteValue::RemoteConfigLoadingSucceeded.RemoveAllOf(*this);
    RemoteValue::RemoteConfigLoadingFailed.RemoveAllOf(*this);
    // Matters when the scene goes away before the framework has come up: StartTavisk would still
    // be registered.
    Core::InitializationSucceeded().RemoveAllOf(*this);
    // The manager may already be gone while the scene is torn down, hence the null check.
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.RemoveAllOf(*this);
        manager->OnGameplayStop.RemoveAllOf(*this);
    }
}

void QSPluginsBinding::BannerDisplay() {
    BannerDisplayEvent.Raise();
}

// The values must match the initialisers in the class, so a new static needs a line here. Two of
// them start as true: isInReview and itsFreeOfInterstitials.
void QSPluginsBinding::ResetForTesting() {
    IsInitialized = false;
    IsReady = false;
    // Clearing drops the listeners of everyone, not just those of this binding.
    InitializationEvent.Clear();
    BannerDisplayEvent.Clear();
    BannerHideEvent.Clear();
    isInReview = true;
    versionWasReaded = false;
    isInitedInterstitial = false;
    showInterstitialAd = false;
    itsFreeOfInterstitials = true;
    isInterstitialsInited = false;
    interstitialIntervalShowCounter = 0;
    interstitialIntervalShowTime = 0;
    interstitialShownAtLeastOnce = false;
    isInterstitialWaitingScreen = false;
    RewardVideoShowCounter = 0;
    resultScreenRewardVideoCounter = 0;
    wasWatchedVideoOnResultPage = false;
    allowRvCpFill = false;
    availableVideos.clear();
    lastShownVideo = BonusType::none;
    // Makes the next Instance call search the scene again instead of returning the binding of an
    // earlier test.
    instance_ = {};
}
