/*
 * Keeps one banner cycle loop active and fits it to full-screen ads, application focus and
 * shutdown. ShowInternal puts a new cancellation source in cts_ and starts SwapTimer, which calls
 * ShowBannerAsync once per cycle with that source's token. Hide, Destroy and CleanUp cancel the
 * source, and the loop ends when it next checks its token. The flags wasBannerShown_ and
 * isFullscrenAdShown_ carry a wanted banner across a full-screen ad: the shown event hides it, the
 * hidden event starts a new loop.
 */
#include "framework/ads/banner_controller.hpp"

#include "engine/core/console.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel::Advertisements {

namespace {
constexpr const char* kPrefix = "[Advertisements:BannerController]";
}

// Hooks the host at once when the core is already initialised; a controller built earlier waits
// for InitializationSucceeded.
BannerController::BannerController() {
    auto node = Configuration::AdvertisementsConfigNode::Current();
    refreshTime_ = node->bannerRefreshTimeMs;
    destroyBannersOnFocusLost_ = node->destroyBannersOnFocusLost;
    if (Core::IsInitialized()) {
        HookHost();
    } else {
        Core::InitializationSucceeded().Add(*this, &BannerController::HookHost);
    }
    Core::Deinitialized().Add(*this, &BannerController::CleanUp);
}

BannerController::~BannerController() {
    CleanUp();
}

// Without a host nothing is marked, so a later call can still hook. Once hooked_ is set, further
// calls return, which prevents double subscriptions.
void BannerController::HookHost() {
    auto* host = Core::FrameHost();
    if (!host || hooked_) {
        return;
    }
    hooked_ = true;
    host->ApplicationQuit().Add(*this, &BannerController::CleanUp);
    if (destroyBannersOnFocusLost_) {
        host->ApplicationFocus().Add(*this, &BannerController::OnFocus);
    }
}

// Reached from application quit, core deinitialisation and the destructor, so it must bear
// repeated calls: hooked_ and the reset cts_ turn a second run into a no-op.
void BannerController::CleanUp() {
    if (auto* host = Core::FrameHost(); host && hooked_) {
        host->ApplicationQuit().Remove(*this, &BannerController::CleanUp);
        host->ApplicationFocus().Remove(*this, &BannerController::OnFocus);
        hooked_ = false;
    }
    if (cts_) {
        cts_->Cancel();
        cts_.reset();
    }
}

void BannerController::ShowInternal(std::string placement) {
    // Set before the full-screen check, so that a show refused now is remembered and started by
    // the hidden event.
    wasBannerShown_ = true;
    if (isFullscrenAdShown_) {
        Log::Info(
            "[Advertisements:BannerController:ShowInternal] Not showing banner because isFullscreenAdShown is true");
        return;
    }
    if (cts_) {
        // The previous loop holds a token of the old source; without this cancel it would keep
        // cycling beside the new one.
        cts_->Cancel();
    }
    cts_ = std::make_shared<Engine::CancellationSource>();
    SwapTimer(placement, cts_->Token());
}

// The placement is taken by value because the coroutine outlives the caller's string. The life
// object is held separately, so it can be asked after a wait whether the controller still exists.
Engine::Task<void> BannerController::SwapTimer(std::string placement, Engine::CancellationToken token) {
    const auto life = Life();
    while (life->alive) {
        if (token.IsCancellationRequested()) {
            Log::InfoFormat("{0} {1} Swap timer cancelled", kPrefix, "SwapTimer");
            co_return;
        }
        Log::InfoFormat("{0} {1} Calling {2}", kPrefix, "SwapTimer", "ShowBannerAsync");
        try {
            co_await ShowBannerAsync(placement, token);
            // The controller may have been destroyed during the wait, so this check comes before
            // any use of its members.
            if (!life->alive) {
                co_return;
            }
            // Also reached when ShowBannerAsync returned early, for instance without a provider;
            // the next cycle then tries again.
            StateChangedHandler(AdState::Finished);
        } catch (const std::exception& error) {
            Log::ErrorFormat("{0} Exception while performing {1} in {2}: {3}", kPrefix, "ShowInternal", "SwapTimer",
                             error.what());
        }
        Log::InfoFormat("{0} {1} Starting delay of {2} ms", kPrefix, "SwapTimer", refreshTime_);
        // Dividing by 1000.0 keeps fractions: 25000 gives 25.0 seconds, 1500 gives 1.5. The delay
        // takes no token, so a cancelled loop sleeps it out and stops at the check above.
        co_await Engine::Delay(refreshTime_ / 1000.0);
    }
}

Engine::Task<void> BannerController::ShowBannerAsync(std::string placement, Engine::CancellationToken token) {
    if (!currentSelector_) {
        co_return;
    }
    auto provider = co_await currentSelector_->SelectProvider(providers_, placement, false, token);
    if (!provider) {
        Log::InfoFormat("[{0}:{1}] Current provider is null (returned from selector {2}), cannot show.",
                        "Advertisements", "ShowBannerAsync", SelectorName());
        co_return;
    }
    Log::InfoFormat("[{0}:{1}] Selector {2} returned {3}", "Advertisements", "ShowBannerAsync", SelectorName(),
                    ProviderName(provider));
    SetCurrentProvider(provider);
    if (token.IsCancellationRequested()) {
        co_return;  // Hidden while the selector ran: the banner stays down.
    }
    Log::InfoFormat("[{0}:{1}] Calling Show() using provider '{2}'.", "Advertisements", "ShowBannerAsync",
                    ProviderName(provider));
    try {
        provider->Show(placement);
        // Follows Show, so if Show throws, the other banners are left as they were.
        HideOthers(provider);
    } catch (const std::exception& error) {
        Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}.", "Advertisements", ClassName(), "ShowInternal",
                         error.what());
    }
}

void BannerController::HideOthers(const ProviderPtr<IBannerAdResult>& keep) {
    for (const auto& provider : providers_) {
        if (provider == keep) {
            continue;
        }
        if (auto* hideable = dynamic_cast<IHideableAdProvider*>(provider.get())) {
            // Caught per provider, so that one failure does not keep the rest from being hidden.
            try {
                hideable->Hide();
            } catch (const std::exception& error) {
                Log::InfoFormat("[{0}] Exception while hiding {1}: {2}", kPrefix, ProviderName(provider), error.what());
            }
        }
    }
}

void BannerController::Hide() {
    // OnAdEvent calls Hide itself after setting isFullscrenAdShown_; clearing the flag then would
    // lose the banner that must return afterwards.
    if (!isFullscrenAdShown_) {
        wasBannerShown_ = false;
    }
    Log::InfoFormat("{0} Hiding all banners", kPrefix);
    // A null keep matches no provider, so every hideable one is hidden.
    HideOthers(nullptr);
    if (auto* hideable = dynamic_cast<IHideableAdProvider*>(currentProvider_.get())) {
        hideable->Hide();
    }
    if (cts_) {
        cts_->Cancel();
        cts_.reset();
    }
}

void BannerController::Destroy() {
    Log::InfoFormat("{0} Destroying banner", kPrefix);
    for (const auto& provider : providers_) {
        if (auto* destroyable = dynamic_cast<IDestroyableAdProvider*>(provider.get())) {
            try {
                destroyable->Destroy();
            } catch (const std::exception& error) {
                Log::InfoFormat("[{0}] Exception while destroying {1}: {2}", kPrefix, ProviderName(provider),
                                error.what());
            }
        }
    }
    if (cts_) {
        cts_->Cancel();
        cts_.reset();
    }
}

void BannerController::OnAdEvent(const Events::FullscreenAdShownEvent&) {
    Log::InfoFormat("{0} Fullscreen Ad Shown event, hiding ", kPrefix);
    // Must precede Hide, which reads this flag to decide whether wasBannerShown_ survives.
    isFullscrenAdShown_ = true;
    Hide();
}

void BannerController::OnAdEvent(const Events::FullscreenAdHiddenEvent&) {
    Log::InfoFormat("{0} Fullscreen Ad Hidden event wasBannerShown={1} ", kPrefix, wasBannerShown_ ? "True" : "False");
    // Cleared first, as ShowInternal would otherwise refuse the banner again.
    isFullscrenAdShown_ = false;
    if (wasBannerShown_) {
        ShowInternal(currentPlacement_);
    }
}

void BannerController::OnFocus(bool hasFocus) {
    if (currentProvider_) {
        Engine::Console::Info(fmt::format("[!!!] Focus {}, states == {} ", hasFocus ? "True" : "False",
                                          ToString(currentProvider_->State())));
    }
    if (hasFocus) {
        if (currentProvider_ &&
            (currentProvider_->State() == AdState::Showing || currentProvider_->State() == AdState::Hidden)) {
            Engine::Console::Info("[Advertisements:BannerController] Showing banner again");
            currentProvider_->Show(currentPlacement_);
        }
    } else {
        Hide();
    }
}

}  // namespace Vantorel::Advertisements

ENGINE_TYPE(Vantorel::Advertisements::BannerController, Engine::Object,
            INTERFACES(Vantorel::Advertisements::IBannerController));
