/*
 * Adapts the cross-promotion service to the advertisement providers for banners, interstitials,
 * rewarded ads and more-games ads. Prepare takes an ad at once or starts one polling task that
 * waits for it; Show fetches an ad for its placement, subscribes to its four events and shows it.
 * The event handlers turn the ad's answers into a provider state and a result object, which is
 * created on demand and shared by the handlers of one show. The shared logic sits in a template
 * base, and the concrete providers supply the result type and the few steps that differ.
 */
#include "framework/crosspromo/providers/cross_promo_providers.hpp"

#include "engine/core/format.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/fullscreen_ads.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Advertisements::CrossPromoProvider {

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

template <class TResult>
CrossPromo::CrossPromoService* CrossPromoProviderBase<TResult>::Service() {
    return Core::GetService<CrossPromo::CrossPromoService>();
}

// Created on first use, with the placement known at that moment, and then kept, so the shown,
// clicked and hidden handlers all write to the same object. Show and a failed show reset it, and
// the next call makes a new one.
template <class TResult>
std::shared_ptr<TResult> CrossPromoProviderBase<TResult>::CurrentResult() {
    if (!currentResult) {
        Log::InfoFormat("[{0}] Creating result", LogPrefix());
        currentResult = CreateResult(currentPlacement);
    }
    return currentResult;
}

template <class TResult>
bool CrossPromoProviderBase<TResult>::IsReady() const {
    auto* service = Service();
    if (!service) {
        Log::Error("[Advertisements:CrossPromoProvider] No Cross-Promotion service found.");
        return false;
    }
    return service->IsAdAvailable(AdUnit());
}

template <class TResult>
void CrossPromoProviderBase<TResult>::Prepare(const std::string& placement) {
    auto* service = Service();
    // Leaves before downloadStarted is set, so a later Prepare can still start the queues once the
    // service exists.
    if (!service) {
        Log::Error("[" + LogPrefix() + ":Prepare] No cross promo service sound, aborting");
        return;
    }
    // The queues are prepared once per provider, however often Prepare is called.
    if (!downloadStarted) {
        downloadStarted = true;
        service->PrepareQueues();
    }
    Log::Info("[" + LogPrefix() + ":Prepare] placement : " + placement);
    if (!currentPlacement.empty() && currentPlacement != placement) {
        Log::InfoFormat("[{0}:{1}] CrossPromo Placement changed", ClassName(), "Prepare");
    }
    // Stored before the wait check below: a wait already running reads this field when its ad
    // arrives, so it uses the newest placement.
    currentPlacement = placement;

    // Even with an ad reported as available the service may hand out none, which ends as
    // PrepareFailed rather than as a new wait.
    if (IsReady()) {
        SetState(GetAndSubscribeAd() ? AdState::Ready : AdState::PrepareFailed);
        return;
    }
    // One cancellation source serves all waits of this provider, so the two subscriptions below
    // are made only once.
    if (!token) {
        // The handlers hold this provider weakly: a provider gone before the framework stops hears nothing.
        token = std::make_shared<Engine::CancellationSource>();
        std::weak_ptr<Engine::CancellationSource> weak = token;
        auto cancel = [weak] {
            if (auto source = weak.lock()) {
                source->Cancel();
            }
        };
        Subscribe(Core::Deinitialized(), *this, cancel);
        if (auto* host = Core::GetService<IFrameHostService>()) {
            Subscribe(host->ApplicationQuit(), *this, cancel);
        }
    }
    // At most one wait runs at a time; a second one would fetch an ad of its own and replace the
    // first.
    if (!IsWaiting()) {
        StartWaitTask(token->Token());
    } else {
        Log::Info("[" + LogPrefix() + ":" + ClassName() + ":Prepare] Wait for Ad task was not null (still waiting).");
    }
}

template <class TResult>
void CrossPromoProviderBase<TResult>::StartWaitTask(Engine::CancellationToken token) {
    Log::Info("[" + LogPrefix() + ":" + ClassName() + ":StartWaitTask] Starting task.");
    waitTask = RunWait(std::move(token));
    // If RunWait ends without suspending, it has cleared waitTask before the assignment above
    // stores the finished task. Clearing it again here keeps IsWaiting from blocking later Prepare
    // calls.
    if (waitTask.IsDone()) {
        waitTask = {};
    }
}

template <class TResult>
Engine::Task<void> CrossPromoProviderBase<TResult>::RunWait(Engine::CancellationToken token) {
    const auto life = this->Life();
    try {
        co_await WaitForAdReady(std::move(token));
    } catch (const std::exception& error) {
        Log::ErrorFormat("[{0}:{1}] exception: {2}", LogPrefix(), "StartWaitTask", error.what());
    }
    // The provider may have been destroyed during the wait. The coroutine holds the life record
    // itself, so it can still read the flag, and it touches the member only when the provider is
    // there.
    if (life->alive) {
        waitTask = {};
    }
}

template <class TResult>
Engine::Task<void> CrossPromoProviderBase<TResult>::WaitForAdReady(Engine::CancellationToken token) {
    const auto life = this->Life();
    while (!Core::IsInitialized()) {
        co_await Engine::Delay(0.020);
        // Checked after each delay and before any member is used, because the provider can
        // disappear while the coroutine is suspended.
        if (!life->alive) {
            co_return;
        }
    }
    Log::InfoFormat("[{0}:{1}] Starting wait for ad, state is {2}, isReady={3}", LogPrefix(), "WaitForAdReady",
                    ToString(State()), BoolText(IsReady()));
    SetState(AdState::Preparing);
    int polls = 0;
    while (true) {
        auto* service = Service();
        // Asks the service directly instead of through IsReady, which would log an error at every
        // poll while the service is missing.
        if ((service && service->IsAdAvailable(AdUnit())) || token.IsCancellationRequested()) {
            break;
        }
        // Logs on the second and fourth check only: polls is 0 at the first check, 1 at the second
        // and 3 at the fourth. A long wait therefore does not fill the log.
        if (polls == 1 || polls == 3) {
            Log::Info("[" + LogPrefix() + ":WaitForAdReady] Waiting for ad.");
        }
        ++polls;
        // The retry delay is in milliseconds and Delay takes seconds, so 500 becomes 0.5. Dividing
        // by 1000.0 keeps the fraction, and the token is passed along to the delay.
        co_await Engine::Delay(retryDelay / 1000.0, token);
        if (!life->alive) {
            co_return;
        }
    }
    // The loop ends for either reason, and cancellation wins: no ad is taken even if one has just
    // become available.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (GetAndSubscribeAd()) {
        Log::InfoFormat("[{0}:{1}] WaitForAdReady completed, ad is ready. isReady= {2}", LogPrefix(), ClassName(),
                        BoolText(IsReady()));
        SetState(AdState::Ready);
    } else {
        SetState(AdState::PrepareFailed);
    }
}

template <class TResult>
bool CrossPromoProviderBase<TResult>::GetAndSubscribeAd() {
    // Must run before currentAd is replaced, since the stored ids can only be removed from the ad
    // they came from. Without it the old ad's events would still drive this provider.
    Unsubscribe();
    auto* service = Service();
    currentAd = service ? service->GetAd(AdUnit(), currentPlacement) : nullptr;
    Log::InfoFormat("[{0}] Getting and subscribing ad. New ad exists ? {1}", ClassName(), BoolText(currentAd != nullptr));
    if (!currentAd) {
        return false;
    }
    subscribedTo_ = currentAd.get();
    shownId_ = Subscribe(currentAd->Shown(), *this, [this] { OnAdShownHandler(); });
    failedId_ = Subscribe(currentAd->ShowFailed(), *this, [this] { OnFailedToShowHandler(); });
    clickedId_ = Subscribe(currentAd->Clicked(), *this, [this] { OnClickedHandler(); });
    hiddenId_ = Subscribe(currentAd->Hidden(), *this, [this] { OnHiddenHandler(); });
    return true;
}

// The ids are valid for one ad only, so they are removed only while currentAd is the ad subscribed
// to. The raw pointer is just compared, never followed, and clearing it makes a second call do
// nothing.
template <class TResult>
void CrossPromoProviderBase<TResult>::Unsubscribe() {
    if (!currentAd || currentAd.get() != subscribedTo_) {
        return;
    }
    currentAd->Shown().Remove(shownId_);
    currentAd->ShowFailed().Remove(failedId_);
    currentAd->Clicked().Remove(clickedId_);
    currentAd->Hidden().Remove(hiddenId_);
    subscribedTo_ = nullptr;
}

template <class TResult>
void CrossPromoProviderBase<TResult>::Show(const std::string& placement) {
    if (!currentPlacement.empty() && currentPlacement != placement) {
        Log::InfoFormat("[{0}:{1}] CrossPromo Placement changed : was {2} new {3}", ClassName(), "Show",
                        currentPlacement, placement);
    }
    currentPlacement = placement;
    Log::InfoFormat("[{0}:{1}] CrossPromo showing ad", ClassName(), "Show");
    // Each show starts with a fresh result, so flags from the last one, such as a click, do not
    // carry over.
    currentResult.reset();
    // Fetches again even when Prepare already holds an ad, because the placement may differ. The
    // return value is not needed, as currentAd is tested below.
    GetAndSubscribeAd();
    if (!placement.empty()) {
        CurrentResult()->SetPlacement(placement);
    }
    if (currentAd) {
        // Set before the ad is shown: a handler that runs inside the call may move the state on to
        // Showing or ShowFailed, and setting WillShow afterwards would overwrite that.
        SetState(AdState::WillShow);
        // The ad may answer at once, and its answer may drop it: keep it for the call.
        const auto ad = currentAd;
        ad->Show();
    } else {
        Log::Error("[" + LogPrefix() + ":" + ClassName() + ":Show] No ad to show");
        SetState(AdState::ShowFailed);
    }
}

template <class TResult>
void CrossPromoProviderBase<TResult>::OnAdShownHandler() {
    CurrentResult()->SetWasSuccess(true);
    Log::Info("[" + LogPrefix() + ":" + ClassName() + ":OnAdShownHandler] ");
    SetState(AdState::Showing);
}

template <class TResult>
void CrossPromoProviderBase<TResult>::OnClickedHandler() {
    CurrentResult()->SetWasClicked(true);
    SetState(AdState::Clicked);
}

template <class TResult>
void CrossPromoProviderBase<TResult>::OnHiddenHandler() {
    // An ad that was closed counts as a success, whether or not its shown event came first.
    CurrentResult()->SetWasSuccess(true);
    // Comes before the move, because Unsubscribe needs currentAd to find the ad.
    Unsubscribe();
    // The ad is raising this event: keep it past the call.
    finishedAd = std::move(currentAd);
    // Last, so that anything reacting to Finished finds the result complete and currentAd already
    // empty. The finished ad is held until the next hidden ad takes its place.
    SetState(AdState::Finished);
}

template <class TResult>
void CrossPromoProviderBase<TResult>::OnFailedToShowHandler() {
    Log::Info("[" + LogPrefix() + ":" + ClassName() + ":OnFailedToShowHandler] ");
    auto result = CurrentResult();
    result->SetWasSuccess(false);
    result->SetErrorDescription("[" + LogPrefix() + "] Failed to show Ad");
    Unsubscribe();
    SetState(AdState::ShowFailed);
    // Reset only after the state change, so the error is still in the current result while
    // ShowFailed is announced. The local copy above keeps the object for the whole handler.
    currentResult.reset();
}

// ---------------------------------------------------------------------------------------------------------------

void CrossPromoBannerProvider::Hide() {
    Log::InfoFormat("[{0}] Hiding banner (current ad exists? {1})", ClassName(), BoolText(currentAd != nullptr));
    // Hiding may raise the hidden event within this call; its handler then empties currentAd and
    // finishedAd keeps the ad alive.
    if (currentAd) {
        currentAd->Hide();
    }
}

void CrossPromoBannerProvider::Destroy() {
    Log::InfoFormat("[{0}] Destroying banner (current ad exists? {1})", ClassName(), BoolText(currentAd != nullptr));
    if (currentAd) {
        currentAd->Destroy();
    }
}

void CrossPromoBannerProvider::Show(const std::string& placement) {
    CrossPromoProviderBase::Show(placement);
    // A banner counts as up once its show went out; a show that failed stays a failure.
    if (State() == AdState::ShowFailed) {
        return;
    }
    CurrentResult()->SetWasSuccess(true);
    SetState(AdState::Showing);
}

std::shared_ptr<IBannerAdResult> CrossPromoBannerProvider::CreateResult(const std::string& placement) {
    return std::make_shared<BannerAdResult>(placement);
}

std::shared_ptr<IInterstitialAdResult> CrossPromoInterstitialProvider::CreateResult(const std::string& placement) {
    return std::make_shared<InterstitialAdResult>(placement);
}

std::shared_ptr<IRewardedAdResult> CrossPromoRewardedProvider::CreateResult(const std::string& placement) {
    return std::make_shared<RewardedAdResult>(placement);
}

// The reward has to be read before the base handler runs, since that moves currentAd away and
// announces Finished. When there is no current ad, or it is not a rewarded one, the cast gives
// null and the reward flag is left as it was.
void CrossPromoRewardedProvider::OnHiddenHandler() {
    if (const auto* rewarded = dynamic_cast<const CrossPromo::Rewarded*>(currentAd.get())) {
        CurrentResult()->SetWasRewarded(rewarded->GrantReward());
    }
    CrossPromoProviderBase::OnHiddenHandler();
}

std::shared_ptr<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult> CrossPromoMoreGamesProvider::CreateResult(
    const std::string& placement) {
    return std::make_shared<CrossPromo::AdvertisementsProvider::MoreGamesResult>(placement);
}

// The template's bodies are in this source file, so every result type needs an instantiation here;
// a provider with another result type would fail to link without its own line.
template class CrossPromoProviderBase<IBannerAdResult>;
template class CrossPromoProviderBase<IInterstitialAdResult>;
template class CrossPromoProviderBase<IRewardedAdResult>;
template class CrossPromoProviderBase<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult>;

}  // namespace Vantorel::Advertisements::CrossPromoProvider

namespace {
using namespace Vantorel::Advertisements;
using MoreGamesKind = Vantorel::CrossPromo::AdvertisementsProvider::IMoreGamesAdResult;
using BannerProviderContract = IAdUnitProvider<IBannerAdResult>;
using InterstitialProviderContract = IAdUnitProvider<IInterstitialAdResult>;
using RewardedProviderContract = IAdUnitProvider<IRewardedAdResult>;
using MoreGamesProviderContract = IAdUnitProvider<MoreGamesKind>;
}  // namespace

ENGINE_TYPE(MoreGamesProviderContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitProvider<IMoreGamesAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdState));
// The banner alone lists the hide and destroy interfaces, matching the two extra methods it
// defines above.
ENGINE_TYPE(Vantorel::Advertisements::CrossPromoProvider::CrossPromoBannerProvider,
            Vantorel::Advertisements::StateEventBase, INTERFACES(BannerProviderContract),
            INTERFACES(Vantorel::Advertisements::ICrossPromoProvider),
            INTERFACES(Vantorel::Advertisements::IHideableAdProvider),
            INTERFACES(Vantorel::Advertisements::IDestroyableAdProvider));
ENGINE_TYPE(Vantorel::Advertisements::CrossPromoProvider::CrossPromoInterstitialProvider,
            Vantorel::Advertisements::StateEventBase, INTERFACES(InterstitialProviderContract),
            INTERFACES(Vantorel::Advertisements::ICrossPromoProvider));
ENGINE_TYPE(Vantorel::Advertisements::CrossPromoProvider::CrossPromoRewardedProvider,
            Vantorel::Advertisements::StateEventBase, INTERFACES(RewardedProviderContract),
            INTERFACES(Vantorel::Advertisements::ICrossPromoProvider));
ENGINE_TYPE(Vantorel::Advertisements::CrossPromoProvider::CrossPromoMoreGamesProvider,
            Vantorel::Advertisements::StateEventBase, INTERFACES(MoreGamesProviderContract),
            INTERFACES(Vantorel::Advertisements::ICrossPromoProvider));
