/*
 * Picks one provider out of a list and gives back a task for it. The SelectProvider overrides
 * forward to static coroutines that take their arguments by value, so the list, the placement and
 * the token live in the coroutine frame and not in the selector. PickOrFirstReady serves both
 * cross-promotion orders through one flag and falls back to FirstReady when the list has no
 * provider of the wanted sort. The result may be a provider that is not ready, since PrepareAsync
 * also finishes with its provider after a failure or a time-out.
 */
#pragma once
// Three selectors without state or configuration: the first ready provider (else the one whose prepare ends first),
// cross-promotion first, and cross-promotion last.

#include <memory>
#include <string>
#include <vector>

#include "framework/ads/state_event_base.hpp"

namespace Vantorel::Advertisements {

// The test is a cast on the runtime type; a null provider counts as not cross-promotion, because
// dynamic_cast of a null pointer gives null.
template <class T>
bool IsCrossPromo(const ProviderPtr<T>& provider) {
    return dynamic_cast<const ICrossPromoProvider*>(provider.get()) != nullptr;
}

template <class T>
class FirstReadySelector : public ISelector<T> {
public:
    Engine::Task<ProviderPtr<T>> SelectProvider(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                bool immediate, Engine::CancellationToken token) override {
        return FirstReady(std::move(providers), std::move(placement), immediate, std::move(token));
    }
    void OnFinished(const T&) override {}
    std::string ClassName() const override { return "FirstReadySelector"; }

    static Engine::Task<ProviderPtr<T>> FirstReady(std::vector<ProviderPtr<T>> providers, std::string placement, bool,
                                                   Engine::CancellationToken token) {
        // Without this check prepares would stay empty and prepares[first] would have no element
        // to name.
        if (providers.empty()) {
            co_return nullptr;
        }
        for (const auto& provider : providers) {
            if (provider->IsReady()) {
                co_return provider;
            }
        }
        std::vector<Engine::Task<ProviderPtr<T>>> prepares;
        for (const auto& provider : providers) {
            prepares.push_back(AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token));
        }
        // The first prepare to end wins, whatever its outcome: if the second of three providers
        // fails before the others answer, first is 1 and that provider is returned.
        const size_t first = co_await Engine::WhenAny(prepares);
        co_return co_await prepares[first];
    }
};

template <class T>
class CrossPromoFirstSelector : public FirstReadySelector<T> {
public:
    Engine::Task<ProviderPtr<T>> SelectProvider(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                bool immediate, Engine::CancellationToken token) override {
        return PickOrFirstReady(std::move(providers), std::move(placement), immediate, std::move(token), true);
    }
    std::string ClassName() const override { return "CrossPromoFirstSelector"; }

    static Engine::Task<ProviderPtr<T>> PickOrFirstReady(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                         bool immediate, Engine::CancellationToken token,
                                                         bool crossPromo) {
        ProviderPtr<T> picked;
        // List order decides between several providers of the wanted sort, even when a later one
        // is already ready.
        for (const auto& provider : providers) {
            if (IsCrossPromo(provider) == crossPromo) {
                picked = provider;
                break;
            }
        }
        if (!picked) {
            co_return co_await FirstReadySelector<T>::FirstReady(std::move(providers), placement, immediate, token);
        }
        co_return co_await AdvertisementsExtensions::PrepareAsync<T>(picked, placement, token);
    }
};

template <class T>
class CrossPromoLastSelector : public FirstReadySelector<T> {
public:
    Engine::Task<ProviderPtr<T>> SelectProvider(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                bool immediate, Engine::CancellationToken token) override {
        return CrossPromoFirstSelector<T>::PickOrFirstReady(std::move(providers), std::move(placement), immediate,
                                                            std::move(token), false);
    }
    std::string ClassName() const override { return "CrossPromoLastSelector"; }
};

}  // namespace Vantorel::Advertisements
