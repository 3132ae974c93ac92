#pragma once
// The base of every ad provider: its state and the announcement of each change. Beside it, the awaited prepare
// that turns a provider's state changes into something a controller or selector can wait for.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/advertisements_config_node.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Advertisements {

class StateEventBase : public Engine::Object, public virtual IAdState {
public:
    AdState State() const override { return state_; }
    Engine::Event<AdState>& StateChanged() override { return stateChanged_; }

    /// Stores the state, then tells the listeners; a repeated state is announced again.
    void SetState(AdState state);
    void SetStateWithoutNotify(AdState state);

protected:
    /// The same as SetState with a line of its own and nothing caught.
    void WriteState(AdState state);
    std::string ClassName() const { return std::string(Type().ShortName()); }

private:
    AdState state_ = AdState::PreInitialization;
    Engine::Event<AdState> stateChanged_;
};

class AdvertisementsExtensions {
public:
    /// Milliseconds; taken from the configuration at every awaited prepare.
    static inline int32_t timeoutDelay = 10000;
    /// Real seconds since the start, three decimals; for log lines.
    static std::string TimeSinceStartup();

    /// Prepares `provider` and finishes with it once it is ready, has failed, the token is cancelled or the time-out
    /// has passed; callers look at its IsReady.
    template <class T>
    static Engine::Task<ProviderPtr<T>> PrepareAsync(ProviderPtr<T> provider, std::string placement,
                                                     Engine::CancellationToken token = {});
};

namespace Detail {
/// Listens to one provider while its prepare is awaited, until the provider's first state other than Preparing,
/// then finishes the source. The prepare detaches it as it ends (answer, time-out or cancellation, or its frame is
/// destroyed), so that a provider that never answers keeps no listener of a prepare that is over.
template <class T>
struct PrepareListener : Engine::Tracked, std::enable_shared_from_this<PrepareListener<T>> {
    ProviderPtr<T> provider;
    Engine::TaskCompletionSource<ProviderPtr<T>> source;
    Engine::CancellationToken token;
    Engine::SubscriptionId subscription = 0;

    std::string ProviderName() const {
        return std::string(dynamic_cast<Engine::Object&>(*provider).Type().ShortName());
    }

    void Attach() {
        std::weak_ptr<PrepareListener> weak = this->shared_from_this();
        subscription = provider->StateChanged().Add([weak](AdState state) {
            if (const auto listener =
                    weak.lock()) {  // Kept through the call: the source's awaiter may end the prepare.
                listener->OnState(state);
            }
        });
    }
    void Detach() {
        if (subscription != 0) {
            provider->StateChanged().Remove(subscription);
            subscription = 0;
        }
    }

    void OnState(AdState state) {
        if (state == AdState::Preparing) {
            return;
        }
        Detach();
        if (token.IsCancellationRequested()) {
            Log::InfoFormat("[Advertisements:{0}] Cancellation requested {1}, provider: {2}", "OnProviderStateChanged",
                            KindName<T>(), ProviderName());
            source.TrySetCanceled();
            return;
        }
        Log::InfoFormat("[Advertisements:{0}] Prepare async, state changed to {1}", "PrepareAsync", ToString(state));
        if (state == AdState::Ready || provider->IsReady()) {
            Log::InfoFormat("[Advertisements:{0}] Prepare completed for {1}, provider: {2} is ready", "PrepareAsync",
                            KindName<T>(), ProviderName());
            source.TrySetResult(provider);
        } else {
            Log::InfoFormat(
                "[Advertisements:{0}] Prepare completed for {1}, state {2}, provider not ready, returning null",
                "PrepareAsync", ProviderName(), ToString(state));
            source.TrySetResult(nullptr);
        }
    }
};

/// Detaches a prepare's listener when the prepare's frame goes.
template <class T>
struct PrepareListenerScope {
    std::shared_ptr<PrepareListener<T>> listener;
    ~PrepareListenerScope() { listener->Detach(); }
};
}  // namespace Detail

template <class T>
Engine::Task<ProviderPtr<T>> AdvertisementsExtensions::PrepareAsync(ProviderPtr<T> provider, std::string placement,
                                                                    Engine::CancellationToken token) {
    timeoutDelay = Configuration::AdvertisementsConfigNode::Current()->timeoutPrepareAfterMs;
    if (provider->IsReady()) {
        co_return provider;
    }
    auto listener = std::make_shared<Detail::PrepareListener<T>>();
    listener->provider = provider;
    listener->token = token;
    const std::string providerName = listener->ProviderName();
    Log::InfoFormat("[Advertisements:{0}:{1}] Calling Prepare on {2}  time is {3}", "PrepareAsync", KindName<T>(),
                    providerName, TimeSinceStartup());
    // An answer after the time-out or the cancellation finds no listener: it writes none of the listener's lines and
    // finishes nothing, since the prepare has already finished with the provider and its callers read IsReady.
    const Detail::PrepareListenerScope<T> scope{listener};
    listener->Attach();
    provider->Prepare(placement);
    co_await Engine::WhenAny(listener->source.GetTask(), Engine::Delay(timeoutDelay / 1000.0, token));
    if (token.IsCancellationRequested()) {
        Log::InfoFormat("[Advertisements:{0}] Cancellation requested  {1}, provider: {2}", "PrepareAsync",
                        KindName<T>(), providerName);
    } else {
        Log::InfoFormat("[Advertisements:{0}] Returning  task completion source  {1}, provider: {2}", "PrepareAsync",
                        KindName<T>(), providerName);
    }
    co_return provider;
}

}  // namespace Vantorel::Advertisements
