#pragma once
// Cross-promotion as an ad source of the ads service: one provider each for banners, interstitials, rewarded ads
// and the more-games page. A provider takes one cross-promotion ad per preparation or show and turns its events
// (shown, failed, clicked, hidden) into provider states and result fields. The result is always changed before
// the state, because the controller reads it while it handles the new state.

#include <memory>
#include <string>

#include "engine/core/task.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/state_event_base.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/providers/more_games_ad_controller.hpp"

namespace Vantorel::CrossPromo {
class CrossPromoService;
}

namespace Vantorel::Advertisements::CrossPromoProvider {

template <class TResult>
class CrossPromoProviderBase : public StateEventBase,
                               public virtual IAdUnitProvider<TResult>,
                               public ICrossPromoProvider {
public:
    CrossPromoProviderBase() = default;

    std::shared_ptr<TResult> CurrentResult() override;
    void Initialize() override {}
    void Deinitialize() override {}
    void Prepare(const std::string& placement) override;
    void Show(const std::string& placement) override;
    bool IsReady() const override;
    double ExpectedRevenue() const override { return 0; }
    void AddTrackingParameter(const std::string&, const std::string&) override {}

    /// The cross-promotion unit this provider serves.
    virtual CrossPromo::AdUnit AdUnit() const = 0;
    const std::shared_ptr<CrossPromo::IAd>& CurrentAd() const { return currentAd; }
    const std::string& CurrentPlacement() const { return currentPlacement; }
    /// A wait for an ad is in progress.
    bool IsWaiting() const { return waitTask.State() && !waitTask.IsDone(); }

    /// Milliseconds between two looks at the unit's queue while waiting.
    static constexpr int32_t kRetryDelayMs = 500;

protected:
    virtual std::shared_ptr<TResult> CreateResult(const std::string& placement) = 0;
    virtual void OnHiddenHandler();
    virtual void OnAdShownHandler();
    void OnFailedToShowHandler();
    void OnClickedHandler();

    static CrossPromo::CrossPromoService* Service();
    std::string LogPrefix() const { return ClassName(); }

    std::shared_ptr<CrossPromo::IAd> currentAd;
    /// The ad that finished last: it raised the hide that dropped it, so it must outlive that call.
    std::shared_ptr<CrossPromo::IAd> finishedAd;
    std::shared_ptr<TResult> currentResult;
    std::string currentPlacement;

private:
    /// Set once this provider class has asked the service for its queues.
    static inline bool downloadStarted = false;

    bool GetAndSubscribeAd();
    void Unsubscribe();
    void StartWaitTask(Engine::CancellationToken token);
    Engine::Task<void> RunWait(Engine::CancellationToken token);
    Engine::Task<void> WaitForAdReady(Engine::CancellationToken token);

    int32_t retryDelay = kRetryDelayMs;
    Engine::Task<void> waitTask;
    std::shared_ptr<Engine::CancellationSource> token;
    Engine::SubscriptionId shownId_ = 0, failedId_ = 0, clickedId_ = 0, hiddenId_ = 0;
    CrossPromo::IAd* subscribedTo_ = nullptr;
};

class CrossPromoBannerProvider : public CrossPromoProviderBase<IBannerAdResult>,
                                 public IHideableAdProvider,
                                 public IDestroyableAdProvider {
public:
    CrossPromo::AdUnit AdUnit() const override { return CrossPromo::AdUnit::Banner; }
    void Hide() override;
    void Destroy() override;
    /// Shows like the others, and reports the banner up unless that show failed.
    void Show(const std::string& placement) override;

protected:
    std::shared_ptr<IBannerAdResult> CreateResult(const std::string& placement) override;
};

class CrossPromoInterstitialProvider : public CrossPromoProviderBase<IInterstitialAdResult> {
public:
    CrossPromo::AdUnit AdUnit() const override { return CrossPromo::AdUnit::Interstitial; }

protected:
    std::shared_ptr<IInterstitialAdResult> CreateResult(const std::string& placement) override;
};

class CrossPromoRewardedProvider : public CrossPromoProviderBase<IRewardedAdResult> {
public:
    CrossPromo::AdUnit AdUnit() const override { return CrossPromo::AdUnit::Rewarded; }

protected:
    std::shared_ptr<IRewardedAdResult> CreateResult(const std::string& placement) override;
    /// Pays the reward that the closed ad decided, then finishes as the others do.
    void OnHiddenHandler() override;
};

/// The more-games page offers no hiding: another full-screen ad simply covers it.
class CrossPromoMoreGamesProvider : public CrossPromoProviderBase<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult> {
public:
    CrossPromo::AdUnit AdUnit() const override { return CrossPromo::AdUnit::MoreGames; }

protected:
    std::shared_ptr<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult> CreateResult(
        const std::string& placement) override;
};

}  // namespace Vantorel::Advertisements::CrossPromoProvider
