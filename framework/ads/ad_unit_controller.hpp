#pragma once
// One controller per ad kind: the object callers talk to. It owns every provider of its kind, asks its selector
// who serves a request, prepares that provider, shows it, turns its state changes into its own events, completes
// the result and, after each finished show, prepares the next ad. Everything runs on the main thread; waits
// resume there.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/advertisements_config_node.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/ads/selector_registry.hpp"
#include "framework/ads/state_event_base.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Advertisements {

/// Tells the ads service that a full-screen ad starts (true) or ends (false).
void RaiseFullscreenAdEvent(bool shown);

/// A fresh result of the kind, for a show that no provider answers.
template <class T>
std::shared_ptr<T> MakeFailedResult(const std::string& placement);

template <class T>
class AdUnitControllerBase : public Engine::Object, public virtual IAdUnitController<T> {
public:
    ProviderPtr<T> CurrentProvider() const override { return currentProvider_; }
    AdState State() const override;
    Engine::Event<AdState>& StateChanged() override { return stateChanged_; }
    const std::vector<ProviderPtr<T>>& Providers() const { return providers_; }
    ISelector<T>* Selector() const { return currentSelector_.get(); }

    void Initialize() override;
    void Deinitialize() override;

protected:
    virtual void StateChangedHandler(AdState state) = 0;
    virtual void ShowInternal(std::string placement);
    /// The show that ShowInternal started has finished; prepares are taken again.
    void EndShow() { showInProgress_ = false; }

    Engine::Task<void> PrepareInternal(std::string placement, bool immediate);
    std::string ClassName() const { return std::string(this->Type().ShortName()); }
    std::string SelectorName() const { return currentSelector_ ? currentSelector_->ClassName() : "null"; }
    void Attach(const ProviderPtr<T>& provider);
    void Detach(const ProviderPtr<T>& provider);
    void SetCurrentProvider(ProviderPtr<T> provider);

    std::vector<ProviderPtr<T>> providers_;
    std::unique_ptr<ISelector<T>> currentSelector_;
    ProviderPtr<T> currentProvider_;
    std::string currentPlacement_;
    bool prepareOnFinished_ = true;
    /// A full-screen show runs: a prepare now would take the provider away from it and lose its result.
    bool showInProgress_ = false;
    /// Interstitials and rewarded videos: a show that the provider never starts is ended as failed, or the unit
    /// would refuse every prepare after it and never show an ad of its kind again.
    bool fullScreen_ = false;
    /// Real seconds a provider has to announce that the show it was handed is on screen.
    static constexpr double kShowStartSeconds = 10.0;
    uint64_t showSerial_ = 0;          ///< Shows handed to a provider, so that a late wait knows its show is over.
    bool showStarted_ = false;         ///< The provider announced the current show on screen.
    std::weak_ptr<T> finishedResult_;  ///< The provider's result that the last finished show handed on.
    std::vector<std::function<void(bool)>> prepareResultCallback_;
    std::vector<std::function<void(const T&)>> finishedCallback_;
    Engine::Task<void> prepareTask_;
    Engine::Task<void> showTask_;
    std::shared_ptr<Engine::CancellationSource> cancellation_;
    Engine::Event<AdState> stateChanged_;

private:
    void OnProviderStateChanged(AdState state);
    static Engine::Task<void> WatchShowStart(AdUnitControllerBase* self, std::shared_ptr<Engine::LifeToken> life,
                                             uint64_t serial);
    Engine::SubscriptionId attachedTo_ = 0;
    IAdState* attachedProvider_ = nullptr;
};

template <class T>
class AdUnitController : public AdUnitControllerBase<T> {
public:
    using IAdUnitController<T>::Prepare;
    using IAdUnitController<T>::Show;

    Engine::Event<>& Ready() override { return ready_; }
    Engine::Event<>& PrepareFailed() override { return prepareFailed_; }
    Engine::Event<>& WillShow() override { return willShow_; }
    Engine::Event<>& Showing() override { return showing_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }
    Engine::Event<const T&>& Finished() override { return finished_; }

    void Prepare(const std::string& placement) override;
    void Prepare(std::function<void(bool)> callback, const std::string& placement) override;
    void Show(const std::string& placement) override;
    void Show(std::function<void(const T&)> callback, const std::string& placement) override;
    bool IsReady() override;

protected:
    void StateChangedHandler(AdState state) override;
    /// Completes the current provider's result and tells everyone.
    void HandleFinish(std::shared_ptr<T> result);
    /// A show that no provider could answer ends as a failure, so that nobody waits for it.
    void FailShow(const std::string& placement, const std::string& reason, bool raiseShowFailed = true);
    void ShowInternal(std::string placement) override;

private:
    Engine::Task<void> ShowSequence(std::string placement);
    Engine::Task<void> RunPrepare(std::string placement);
    Engine::Task<void> WaitThenDrop(Engine::Task<void> running);
    /// The show's outcome to the selector, the finished event and the show's callbacks; then the next ad is
    /// prepared when the unit does that.
    void Deliver(const T& result);
    Engine::Task<void> PrepareNextTurn(std::string placement);
    void AnswerPrepare(bool ready);

    Engine::Event<> ready_, prepareFailed_, willShow_, showing_, showFailed_, clicked_;
    Engine::Event<const T&> finished_;
};

/// The two full-screen kinds tell the ads service when they start and end.
class InterstitialController : public AdUnitController<IInterstitialAdResult>, public virtual IInterstitialController {
public:
    InterstitialController();
};
class RewardedController : public AdUnitController<IRewardedAdResult>, public virtual IRewardedController {
public:
    RewardedController();
};

}  // namespace Vantorel::Advertisements

#include "framework/ads/ad_unit_controller_impl.hpp"
