#pragma once
// The mediation adapter's shared half: its configuration, the one start of the SDK (after the consent answer for
// its service id and after the attribution step, whichever comes last), the forwarding of paid impressions to the
// ads service, and the base of the three mediation providers, which starts the SDK on its first prepare.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/level_play_sdk.hpp"
#include "framework/ads/state_event_base.hpp"
#include "framework/core/config.hpp"

namespace Vantorel::Advertisements::LevelPlay {

struct AdapterUseChoice {
    std::string adapterName;
    bool use = true;
    bool isRequired = false;
    bool isDefault = false;
};

class LevelPlayConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "LevelPlayConfigNode";
    std::vector<AdapterUseChoice> appleAdapters;
    std::vector<AdapterUseChoice> androidAdapters;
    std::string appKey = "invalid";
    std::string adMobAppId = "invalid";
    std::string segmentName = "istestwithbid";
    bool enableTestSuite = true;
    bool enableAdaptersDebug = true;
    std::string serviceId = "4kldoB252";  ///< Consent-platform id whose answer governs the mediation.
    bool shouldTrackNetworkState = true;

    static std::shared_ptr<LevelPlayConfigNode> Current();
};

class LevelPlayUtils {
public:
    static constexpr const char* MediationName = "LevelPlay";

    /// Runs `callback` once the SDK has started; at once when it has.
    static void EnsureIronSourceIsInitialized(std::function<void()> callback);
    static void ImpressionDataReadyEvent(const ImpressionData& data);
    static void UnbindImpressionReadyEvent();
    static void SetFacebookCcpa();
    static bool IsInitialized() { return State().ironSourceInitialized; }
    /// Forgets the start, as a fresh process would; for tests.
    static void ResetForTesting();

private:
    struct StartState : Engine::Tracked {
        bool ironSourceInitialized = false;
        bool consentKnown = false;
        bool attributionKnown = false;
        bool initStarted = false;
        bool consentSubscribed = false;
        std::vector<std::function<void()>> deferredOnInitialized;
        std::function<void()> firstCallback;
        std::string appKey;
        std::string serviceId;
        Engine::SubscriptionId impressionSubscription = 0;
        Engine::SubscriptionId completedSubscription = 0;
    };
    static StartState& State();
    static void ApplyConsent(bool granted);
    static void AttributionStep();
    static void StartSdk();
    static void OnInitializationCompleted();
};

/// The base of the mediation providers: the provider contract over the SDK, with the SDK started on demand.
template <class T>
class LevelPlayProviderBase : public StateEventBase, public virtual IAdUnitProvider<T> {
public:
    std::shared_ptr<T> CurrentResult() override {
        if (!currentResult_) {
            currentResult_ = CreateResult(currentPlacement_);
        }
        return currentResult_;
    }
    void Initialize() override {}
    void Deinitialize() override {}
    void Prepare(const std::string& placement) override;
    void Show(const std::string& placement) override;
    double ExpectedRevenue() const override { return expectedRevenue_; }
    void LogIronSource(const std::string& description) const {
        Log::InfoFormat("[{0}:IS] {1}", ClassName(), description);
    }

protected:
    virtual std::shared_ptr<T> CreateResult(const std::string& placement) = 0;
    virtual void PrepareInternal(const std::string& placement) = 0;
    virtual void ShowInternal(const std::string& placement) = 0;
    virtual void BindEvents() = 0;
    virtual void UnbindEvents() = 0;

    std::string currentPlacement_;
    std::shared_ptr<T> currentResult_;
    double expectedRevenue_ = 0;
    bool eventBindingComplete_ = false;
    bool wereEventsAttached_ = false;
};

template <class T>
void LevelPlayProviderBase<T>::Prepare(const std::string& placement) {
    Log::InfoFormat("[{0}]: prepare starting (state {1})", ClassName(), ToString(State()));
    currentPlacement_ = placement;
    if (!wereEventsAttached_) {
        try {
            UnbindEvents();
        } catch (...) {
        }
        BindEvents();
        wereEventsAttached_ = true;
    }
    if (this->IsReady() && State() != AdState::PreInitialization) {
        Log::InfoFormat("[{0}]: Prepare not starting (already in state {1})", ClassName(), ToString(State()));
        return;
    }
    SetState(AdState::Preparing);
    Log::InfoFormat("[{0}]: LevelPlayUtils.ironSourceInitialized = (state {1})", ClassName(),
                    LevelPlayUtils::IsInitialized() ? "True" : "False");
    if (LevelPlayUtils::IsInitialized()) {
        PrepareInternal(placement);
        return;
    }
    Log::InfoFormat("[{0}]: prepare starting, Initializing IronSource (state {1})", ClassName(), ToString(State()));
    auto life = Life();
    LevelPlayUtils::EnsureIronSourceIsInitialized([this, life, placement] {
        if (!life->alive) {
            return;
        }
        if (!eventBindingComplete_) {
            UnbindEvents();
            BindEvents();
            eventBindingComplete_ = true;
        }
        PrepareInternal(placement);
    });
}

template <class T>
void LevelPlayProviderBase<T>::Show(const std::string& placement) {
    Log::InfoFormat("[{0}]: {1} starting (state {2})", ClassName(), "Show", ToString(State()));
    if (State() != AdState::Ready) {
        Prepare(placement);
    }
    const std::string used = placement.empty() ? currentPlacement_ : placement;
    currentResult_ = CreateResult(used);
    ShowInternal(used);
}

}  // namespace Vantorel::Advertisements::LevelPlay
