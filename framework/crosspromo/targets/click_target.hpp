#pragma once
// What a tap on a promoted game does: the server's click-tracking calls first, then the game's destination. A
// tracking call that the server answers with a redirect into the store opens the store from there; otherwise the
// game's web page, its store page or the installed game itself opens.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

namespace Detail {
class RedirectCheckingClient;
}

class ClickTarget : public Engine::Object, public IClickTarget {
public:
    /// A tracking address that contains this leads to the store.
    static constexpr std::string_view RedirectTrue = "redirect=true";

    /// (the tapped ad) Raised once at the start of every click, before any request.
    static inline Engine::Event<const DisplayedAdInfo&> Click;

    explicit ClickTarget(int priority = 100) : priority_(priority) {}

    int Priority() const override { return priority_; }
    /// Makes the HTTP client, which answers redirects instead of following them.
    void Initialize() override;
    void Deinitialize() override {}
    /// True when the click opened its destination itself; false when a tracking redirect opened the store, or on
    /// any failure.
    Engine::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo adInfo) override;

    static bool IsRedirect(std::string_view url);

    // The steps of a click, each on the client it is given, so that a click outlives its target.
    static Engine::Task<bool> ExecuteClickAndroid(std::shared_ptr<Detail::RedirectCheckingClient> client,
                                                  DisplayedAdInfo adInfo);
    static Engine::Task<bool> HandleClickTrackingUrlsAndroid(std::shared_ptr<Detail::RedirectCheckingClient> client,
                                                             DisplayedAdInfo adInfo, bool openRedirects);
    /// The redirect's link, or none.
    static Engine::Task<std::optional<std::string>> MakeRequestAndCheckForRedirect(
        std::shared_ptr<Detail::RedirectCheckingClient> client, std::string trackingUrl, bool checkForRedirect);

private:
    int priority_;
    std::shared_ptr<Detail::RedirectCheckingClient> httpClient;
};

}  // namespace Vantorel::CrossPromo
