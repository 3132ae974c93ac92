/*
 * Connects the three ad formats to the SDK in both directions. A prepare request starts a load,
 * whose event sets Ready; a show request sets WillShow and calls the SDK, whose later events move
 * the provider through Showing and Clicked to Finished or ShowFailed while filling the current
 * result. The banner departs from this path: it has no closing event, and its two flags,
 * bannerLoaded_ and showAfterLoad_, decide whether a show displays at once, queues behind a load
 * or is already queued. BindEvents and UnbindEvents must stay mirror images in each provider.
 */
#include "framework/ads/level_play_providers.hpp"

#include "engine/core/format.hpp"

namespace Vantorel::Advertisements::LevelPlay {

namespace {
// An absent revenue becomes an empty text, which keeps it apart from a reported zero in the log.
std::string RevenueText(const AdInfo& info) {
    return info.revenue ? Engine::Format("{0}", *info.revenue) : "";
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Interstitial

bool LevelPlayInterstitialProvider::IsReady() const {
    return LevelPlaySdk::isInterstitialReady();
}
bool LevelPlayInterstitialProvider::IsCapped(const std::string& placement) {
    return LevelPlaySdk::isInterstitialPlacementCapped(placement);
}
// Result() casts back to the class made here, so the two must change together.
std::shared_ptr<IInterstitialAdResult> LevelPlayInterstitialProvider::CreateResult(const std::string& placement) {
    return std::make_shared<LevelPlayInterstitialAdResult>(placement);
}
// Gives access to adInfo, which the interface lacks. Needs a current result; one of another class
// makes the reference cast throw std::bad_cast.
LevelPlayInterstitialAdResult& LevelPlayInterstitialProvider::Result() {
    return dynamic_cast<LevelPlayInterstitialAdResult&>(*CurrentResult());
}
void LevelPlayInterstitialProvider::PrepareInternal(const std::string&) {
    LevelPlaySdk::loadInterstitial();
    // An ad may already be at hand, in which case Ready is set here without waiting for an event.
    // Otherwise OnReady or OnLoadFailed settles the state later.
    if (IsReady()) {
        SetState(AdState::Ready);
    }
}
void LevelPlayInterstitialProvider::ShowInternal(const std::string& placement) {
    if (!IsReady()) {
        Log::Info("[" + ClassName() + ":ShowInternal] IronSource interstitial is not ready while calling show!");
    }
    // Set before the SDK call, so that a state set by an event raised during that call is not
    // overwritten with WillShow.
    SetState(AdState::WillShow);
    LevelPlaySdk::showInterstitial(placement);
}

// A handler added here needs its matching Remove in UnbindEvents, with the same event and method.
void LevelPlayInterstitialProvider::BindEvents() {
    auto& e = LevelPlaySdk::InterstitialEvents();
    e.adReady.Add(*this, &LevelPlayInterstitialProvider::OnReady);
    e.adLoadFailed.Add(*this, &LevelPlayInterstitialProvider::OnLoadFailed);
    e.adShowSucceeded.Add(*this, &LevelPlayInterstitialProvider::OnShowSucceeded);
    e.adShowFailed.Add(*this, &LevelPlayInterstitialProvider::OnShowFailed);
    e.adClicked.Add(*this, &LevelPlayInterstitialProvider::OnClicked);
    e.adOpened.Add(*this, &LevelPlayInterstitialProvider::OnOpened);
    e.adClosed.Add(*this, &LevelPlayInterstitialProvider::OnClosed);
}
void LevelPlayInterstitialProvider::UnbindEvents() {
    auto& e = LevelPlaySdk::InterstitialEvents();
    e.adReady.Remove(*this, &LevelPlayInterstitialProvider::OnReady);
    e.adLoadFailed.Remove(*this, &LevelPlayInterstitialProvider::OnLoadFailed);
    e.adShowSucceeded.Remove(*this, &LevelPlayInterstitialProvider::OnShowSucceeded);
    e.adShowFailed.Remove(*this, &LevelPlayInterstitialProvider::OnShowFailed);
    e.adClicked.Remove(*this, &LevelPlayInterstitialProvider::OnClicked);
    e.adOpened.Remove(*this, &LevelPlayInterstitialProvider::OnOpened);
    e.adClosed.Remove(*this, &LevelPlayInterstitialProvider::OnClosed);
}

void LevelPlayInterstitialProvider::OnReady(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0}, state is {1}", "OnInterstitialAdReadyEvent", ToString(State())));
    // An ad without revenue leaves the earlier expectedRevenue_ in place. The value is stored
    // before Ready, so listeners of that state find it updated.
    if (info.revenue) {
        expectedRevenue_ = *info.revenue;
    }
    SetState(AdState::Ready);
}
// A failed load is reported through the state and the log; the result fields stay untouched,
// unlike in OnShowFailed.
void LevelPlayInterstitialProvider::OnLoadFailed(const AdError& error) {
    LogIronSource(Engine::Format(" I got {0}, code: {1}", "OnInterstitialAdLoadFailedEvent", error.code) +
                  Engine::Format(", description : {0} state is {1}", error.description, ToString(State())));
    SetState(AdState::PrepareFailed);
}
void LevelPlayInterstitialProvider::OnShowSucceeded(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0}  adInfo: {1} revenue {2}", "OnInterstitialAdShowSucceededEvent", info.text,
                                 RevenueText(info)));
    Result().SetWasSuccess(true);
    Result().adInfo = info;
    // OnOpened sets Showing as well. If it ran first, this check avoids setting the state a second
    // time.
    if (State() != AdState::Showing) {
        SetState(AdState::Showing);
    }
}
// Either pointer may be null. The detailed log line needs both, but each is used alone below: with
// an error and no info, the description is stored, adInfo keeps its old value and the state still
// becomes ShowFailed.
void LevelPlayInterstitialProvider::OnShowFailed(const AdError* error, const AdInfo* info) {
    if (error && info) {
        LogIronSource(Engine::Format(" I got {0}, adIndo {1} code :  ", "OnInterstitialAdShowFailedEvent", info->text) +
                      Engine::Format("{0}, description : {1}", error->code, error->description));
    } else {
        LogIronSource(" OnInterstitialAdShowFailedEvent error or adInfo is null");
    }
    Result().SetWasSuccess(false);
    if (error) {
        Result().SetErrorDescription(error->description);
    }
    if (info) {
        Result().adInfo = *info;
    }
    SetState(AdState::ShowFailed);
}
void LevelPlayInterstitialProvider::OnClicked(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0}  adInfo: {1}", "OnInterstitialAdClickedEvent", info.text));
    Result().SetWasClicked(true);
    // Clicked replaces Showing, so a test for Showing fails from here until another event changes
    // the state.
    SetState(AdState::Clicked);
}
void LevelPlayInterstitialProvider::OnOpened(const AdInfo& info) {
    Result().adInfo = info;
    LogIronSource(Engine::Format(" I got {0}, not triggering the response  adInfo: {1}", "OnInterstitialAdOpenedEvent",
                                 info.text));
    Result().SetWasSuccess(true);
    SetState(AdState::Showing);
}
void LevelPlayInterstitialProvider::OnClosed(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0} adInfo: {1}", "OnInterstitialAdClosedEvent", info.text));
    Result().adInfo = info;
    SetState(AdState::Finished);
    // The SDK may already hold the next ad. Finished has to come first, so that the end of this
    // show is announced before the provider is offered again; without a next ad the state stays
    // Finished.
    if (IsReady()) {
        SetState(AdState::Ready);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Rewarded

bool LevelPlayRewardedProvider::IsReady() const {
    return LevelPlaySdk::isRewardedVideoAvailable();
}
bool LevelPlayRewardedProvider::IsCapped(const std::string& placement) {
    return LevelPlaySdk::isRewardedVideoPlacementCapped(placement);
}
std::shared_ptr<IRewardedAdResult> LevelPlayRewardedProvider::CreateResult(const std::string& placement) {
    return std::make_shared<LevelPlayRewardedAdResult>(placement);
}
// Relies on CreateResult above in the same way as the interstitial version, and likewise needs a
// current result.
LevelPlayRewardedAdResult& LevelPlayRewardedProvider::Result() {
    return dynamic_cast<LevelPlayRewardedAdResult&>(*CurrentResult());
}
void LevelPlayRewardedProvider::PrepareInternal(const std::string& placement) {
    currentPlacement_ = placement;
    // Loads just when no ad is available, whereas the interstitial asks for a load first and then
    // checks. After a load request, Ready arrives through OnAvailable.
    if (IsReady()) {
        SetState(AdState::Ready);
    } else {
        LevelPlaySdk::loadRewardedVideo();
    }
}
void LevelPlayRewardedProvider::ShowInternal(const std::string& placement) {
    if (!IsReady()) {
        Log::Info("[" + ClassName() + ":ShowInternal] IronSource rewarded is not ready while calling show!");
    }
    // Besides preceding the SDK call, WillShow keeps an availability event that arrives now from
    // turning the state to Ready.
    SetState(AdState::WillShow);
    LevelPlaySdk::showRewardedVideo(placement);
}

void LevelPlayRewardedProvider::BindEvents() {
    auto& e = LevelPlaySdk::RewardedEvents();
    e.adOpened.Add(*this, &LevelPlayRewardedProvider::OnOpened);
    e.adClosed.Add(*this, &LevelPlayRewardedProvider::OnClosed);
    e.adAvailable.Add(*this, &LevelPlayRewardedProvider::OnAvailable);
    e.adRewarded.Add(*this, &LevelPlayRewardedProvider::OnRewarded);
    e.adShowFailed.Add(*this, &LevelPlayRewardedProvider::OnShowFailed);
    e.adClicked.Add(*this, &LevelPlayRewardedProvider::OnClicked);
}
void LevelPlayRewardedProvider::UnbindEvents() {
    auto& e = LevelPlaySdk::RewardedEvents();
    e.adOpened.Remove(*this, &LevelPlayRewardedProvider::OnOpened);
    e.adClosed.Remove(*this, &LevelPlayRewardedProvider::OnClosed);
    e.adAvailable.Remove(*this, &LevelPlayRewardedProvider::OnAvailable);
    e.adRewarded.Remove(*this, &LevelPlayRewardedProvider::OnRewarded);
    e.adShowFailed.Remove(*this, &LevelPlayRewardedProvider::OnShowFailed);
    e.adClicked.Remove(*this, &LevelPlayRewardedProvider::OnClicked);
}

void LevelPlayRewardedProvider::OnOpened(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0} adInfo: {1}", "OnRewardedVideoAdOpenedEvent", info.text));
    Result().SetWasSuccess(true);
    Result().adInfo = info;
    SetState(AdState::Showing);
}
// Makes no readiness check of its own: a later availability event takes the provider from Finished
// to Ready. The reward field is left as OnRewarded set it.
void LevelPlayRewardedProvider::OnClosed(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0} adInfo revenue: {1}", "OnRewardedVideoAdClosedEvent", RevenueText(info)));
    Result().adInfo = info;
    SetState(AdState::Finished);
}
void LevelPlayRewardedProvider::OnAvailable(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got {0}, adInfo: {1}", "OnRewardedVideoAvailabilityChangedEvent", info.text));
    if (info.revenue) {
        expectedRevenue_ = *info.revenue;
    }
    // Availability can change while an ad is up, and Ready must not cut into that show. In
    // Showing, for example, the event updates expectedRevenue_ and the state stays; in Finished it
    // leads to Ready.
    if (State() == AdState::Preparing || State() == AdState::Finished) {
        SetState(AdState::Ready);
    }
}
// Records the reward without a state change, so it works the same whether the ad is still open or
// already finished, as long as its result is the current one.
void LevelPlayRewardedProvider::OnRewarded(const RewardPlacement& reward, const AdInfo* info) {
    LogIronSource(" I got OnRewardedVideoAdRewardedEvent, amount = " + std::to_string(reward.rewardAmount) +
                  " name = " + reward.rewardName + " adInfo = " + (info ? info->text : ""));
    Result().SetWasRewarded(true);
    if (info) {
        Result().adInfo = *info;
    }
}
void LevelPlayRewardedProvider::OnShowFailed(const AdError* error, const AdInfo* info) {
    // Built once for the log and the result. Code 7 with description "no fill" and no info gives
    // "7 description : no fill adInfo = "; without an error the text is empty, even if info is
    // present.
    const std::string detail = error ? Engine::Format("{0} description : {1} adInfo = {2}", error->code,
                                                      error->description, info ? info->text : "")
                                     : "";
    LogIronSource(" I got OnRewardedVideoAdShowFailedEvent, code :  " + detail);
    Result().SetWasSuccess(false);
    if (info) {
        Result().adInfo = *info;
    }
    // The result receives the combined text with code and ad info, while the interstitial stores
    // the bare description.
    if (error) {
        Result().SetErrorDescription(detail);
    }
    SetState(AdState::ShowFailed);
}
void LevelPlayRewardedProvider::OnClicked(const RewardPlacement& reward, const AdInfo* info) {
    LogIronSource("I got OnRewardedVideoAdClickedEvent, name = " + reward.rewardName +
                  " adInfo = " + (info ? info->text : ""));
    Result().SetWasClicked(true);
    SetState(AdState::Clicked);
}

// ---------------------------------------------------------------------------------------------------------------
// Banner

std::shared_ptr<IBannerAdResult> LevelPlayBannerProvider::CreateResult(const std::string& placement) {
    return std::make_shared<BannerAdResult>(placement);
}
// The hide after the load request keeps the banner from appearing by itself; displayBanner in
// ShowInternal brings it up. No state is set here, as OnLoaded does that.
void LevelPlayBannerProvider::PrepareInternal(const std::string& placement) {
    LevelPlaySdk::loadBanner(placement);
    LevelPlaySdk::hideBanner();
}
// Takes one of three paths. A first show with nothing loaded sets showAfterLoad_ and starts a
// load; a second show before the load ends returns without another request; OnLoaded then calls in
// again with bannerLoaded_ set, and the banner is displayed.
void LevelPlayBannerProvider::ShowInternal(const std::string& placement) {
    if (bannerLoaded_) {
        Log::Info("[LevelPlay] Showing banner with bannerLoaded=true");
        // No banner event bound below reports a successful show, so success is recorded at the
        // moment of display.
        CurrentResult()->SetWasSuccess(true);
        SetState(AdState::Showing);
        LevelPlaySdk::displayBanner();
        return;
    }
    if (showAfterLoad_) {
        Log::Info("[LevelPlay] Banner showing queued already, aborting show (waiting for banner to load)");
        return;
    }
    Log::Info("[LevelPlay] Banner showing queued (preparing first)");
    // Raised before the load request because OnLoaded reads it to decide whether to display.
    showAfterLoad_ = true;
    PrepareInternal(placement);
}
// Leaves bannerLoaded_ as it is, so the next show displays the loaded banner without a new load.
void LevelPlayBannerProvider::Hide() {
    Log::Info("[LevelPlay] Hiding banner");
    showAfterLoad_ = false;  // A banner hidden while it loads stays hidden.
    LevelPlaySdk::hideBanner();
    SetState(AdState::Hidden);
}
// Clearing bannerLoaded_ makes the next show load afresh, which is the difference from Hide; both
// end in Hidden.
void LevelPlayBannerProvider::Destroy() {
    if (bannerLoaded_) {
        LevelPlaySdk::destroyBanner();
    }
    bannerLoaded_ = false;
    showAfterLoad_ = false;
    Log::Info("[LevelPlay] Destroying banner");
    SetState(AdState::Hidden);
}

void LevelPlayBannerProvider::BindEvents() {
    auto& e = LevelPlaySdk::BannerEvents();
    e.adLoaded.Add(*this, &LevelPlayBannerProvider::OnLoaded);
    e.adLoadFailed.Add(*this, &LevelPlayBannerProvider::OnLoadFailed);
    e.adClicked.Add(*this, &LevelPlayBannerProvider::OnClicked);
    e.adScreenPresented.Add(*this, &LevelPlayBannerProvider::OnScreenPresented);
    e.adScreenDismissed.Add(*this, &LevelPlayBannerProvider::OnScreenDismissed);
    e.adLeftApplication.Add(*this, &LevelPlayBannerProvider::OnLeftApplication);
}
void LevelPlayBannerProvider::UnbindEvents() {
    auto& e = LevelPlaySdk::BannerEvents();
    e.adLoaded.Remove(*this, &LevelPlayBannerProvider::OnLoaded);
    e.adLoadFailed.Remove(*this, &LevelPlayBannerProvider::OnLoadFailed);
    e.adClicked.Remove(*this, &LevelPlayBannerProvider::OnClicked);
    e.adScreenPresented.Remove(*this, &LevelPlayBannerProvider::OnScreenPresented);
    e.adScreenDismissed.Remove(*this, &LevelPlayBannerProvider::OnScreenDismissed);
    e.adLeftApplication.Remove(*this, &LevelPlayBannerProvider::OnLeftApplication);
}

void LevelPlayBannerProvider::OnLoaded(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got BannerAdLoadedEvent {0}", info.text));
    // Must be set before the queued show below, or ShowInternal would treat the banner as missing
    // and request another load.
    bannerLoaded_ = true;
    if (info.revenue) {
        expectedRevenue_ = *info.revenue;
    }
    SetState(AdState::Ready);
    if (showAfterLoad_) {
        // Cleared here because the display path of ShowInternal does not touch it; left set, a
        // later load would bring up a banner that nobody asked for.
        showAfterLoad_ = false;
        ShowInternal(currentPlacement_);
    }
}
// Sets ShowFailed whether or not a show was queued. bannerLoaded_ is kept, so a banner loaded
// earlier can still be displayed.
void LevelPlayBannerProvider::OnLoadFailed(const AdError& error) {
    LogIronSource(" I got BannerAdLoadFailedEvent, code: " + std::to_string(error.code) +
                  ", description : " + error.description);
    // The queued show is dropped, so that the next show asks for a new banner instead of waiting for ever.
    showAfterLoad_ = false;
    SetState(AdState::ShowFailed);
}
void LevelPlayBannerProvider::OnClicked(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got BannerAdClickedEvent  {0}", info.text));
    SetState(AdState::Clicked);
}
// This handler and the two after it write a log line and leave the state and the result alone.
void LevelPlayBannerProvider::OnScreenPresented(const AdInfo& info) {
    LogIronSource(Engine::Format(" I got BannerAdScreenPresentedEvent  {0}", info.text));
}
void LevelPlayBannerProvider::OnScreenDismissed() {
    LogIronSource("I got BannerAdScreenDismissedEvent");
}
void LevelPlayBannerProvider::OnLeftApplication() {
    LogIronSource(" I got BannerAdLeftApplicationEvent");
}

}  // namespace Vantorel::Advertisements::LevelPlay

namespace {
using InterstitialContract = Vantorel::Advertisements::IAdUnitProvider<Vantorel::Advertisements::IInterstitialAdResult>;
using RewardedContract = Vantorel::Advertisements::IAdUnitProvider<Vantorel::Advertisements::IRewardedAdResult>;
using BannerContract = Vantorel::Advertisements::IAdUnitProvider<Vantorel::Advertisements::IBannerAdResult>;
}  // namespace

ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayInterstitialAdResult,
            Vantorel::Advertisements::InterstitialAdResult);
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayRewardedAdResult, Vantorel::Advertisements::RewardedAdResult);
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayInterstitialProvider,
            Vantorel::Advertisements::StateEventBase, INTERFACES(InterstitialContract),
            INTERFACES(Vantorel::Advertisements::IPlacementCap));
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayRewardedProvider, Vantorel::Advertisements::StateEventBase,
            INTERFACES(RewardedContract), INTERFACES(Vantorel::Advertisements::IPlacementCap));
// The banner has no IsCapped, so its entry names the hide and destroy contracts where the other
// two providers name IPlacementCap.
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayBannerProvider, Vantorel::Advertisements::StateEventBase,
            INTERFACES(BannerContract), INTERFACES(Vantorel::Advertisements::IHideableAdProvider),
            INTERFACES(Vantorel::Advertisements::IDestroyableAdProvider));
