#pragma once
// A promoted game as a banner: an HTML host page with a picture creative, shown by the phone's banner view in a
// strip below the game. It stays usable after a hide and can be shown again; a failed show or an unload uses it up.

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/ad_data.hpp"

namespace Engine {
class BridgeProxy;
}

namespace Vantorel::CrossPromo {

class Banner : public Engine::Object, public IAd {
public:
    Banner(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
           DisplayedAdInfo info);

    Engine::Event<>& Shown() override { return shown_; }
    Engine::Event<>& Hidden() override { return hidden_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }

    /// Shows the banner, or refuses with `ShowFailed` while a full-screen promotion is on screen.
    void Show() override;
    void Click() override;
    /// Takes the banner off screen and raises `Hidden` at once; it can be shown again.
    void Hide() override;
    /// Uses the banner up and releases the view's banner.
    void Destroy() override;
    void Impress() override;

    /// The view's "shown".
    void OnShowResult(bool success);
    /// The view showed another banner over this one: used up, with nothing sent to the view.
    void MarkOverridden() { isDestroyed = true; }

    const std::string& Identifier() const { return identifier; }
    const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo; }
    bool IsDestroyed() const { return isDestroyed; }
    /// The page's one substitution: the creative's file address.
    std::string ContentsText() const;

    /// The one listener of the process, registered at the first show; none before.
    static const std::shared_ptr<Engine::BridgeProxy>& CallbackHandler() { return callbackHandler; }
    /// Forgets the listener, so that the next show registers one again; for tests that share one process and give
    /// each a fresh view.
    static void ForgetCallbackHandlerForTesting() { callbackHandler.reset(); }

private:
    static Engine::Task<void> RunClick(Engine::Ref<Banner> ad, DisplayedAdInfo info);

    static inline std::shared_ptr<Engine::BridgeProxy> callbackHandler;

    std::string identifier;
    std::string localHostAssetUrl;
    std::string localContentAssetUrl;
    DisplayedAdInfo currentlyDisplayedAdInfo;
    bool isDestroyed = false;
    bool impressionTracked = false;
    Engine::Event<> shown_;
    Engine::Event<> hidden_;
    Engine::Event<> showFailed_;
    Engine::Event<> clicked_;
};

}  // namespace Vantorel::CrossPromo
