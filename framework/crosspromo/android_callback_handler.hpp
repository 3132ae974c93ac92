#pragma once
// The listener through which the phone's cross-promotion web views report their events (shown, hidden, clicked,
// ...) as (ad id, event id, data). The units and the game behind them live on the main thread, so every event
// is handed there before the unit's handler sees it.

#include <span>
#include <string>

#include "engine/sdk/bridge.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

/// What the handler is given: (ad id, event id, data).
using AndroidAdEventReceivedDelegate = AdAction;

/// Make it with std::make_shared, so that the phone side can keep it.
class AndroidCallbackHandler : public Engine::BridgeProxy {
public:
    static constexpr const char* ListenerInterface = "com.velmora.crosspromotion.WebViewAdEventListener";
    static constexpr const char* EventMethod = "OnAdEventReceived";

    explicit AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback);

    /// Any thread; the callback runs on the main thread, at once when called there.
    void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);

protected:
    void OnCall(const std::string& method, std::span<const Engine::Variant> arguments) override;

private:
    AndroidAdEventReceivedDelegate callback;
};

}  // namespace Vantorel::CrossPromo
