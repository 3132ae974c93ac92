#pragma once
// The phone's four cross-promotion views as the tests see them: every call the units make is recorded, and the
// tests answer with the views' events through the listener the unit registered, from the views' own thread.

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"

namespace CrossPromoTests {

class FakeViews {
public:
    /// "ShowInterstitial id page contents", "SetAdEventListener", "HideBanner"...
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    /// The last listener each view class was given.
    static std::map<std::string, std::shared_ptr<Engine::BridgeProxy>>& Listeners() {
        static std::map<std::string, std::shared_ptr<Engine::BridgeProxy>> listeners;
        return listeners;
    }

    static void Install() {
        // The listeners stay until a view is given another: the banner's is given at its first show of a process,
        // which the reset between two tests of one process begins again.
        Calls().clear();
        Register(Engine::WebViews::kInterstitialClass, "ShowInterstitial");
        Register(Engine::WebViews::kRewardedClass, "ShowRewarded");
        Register(Engine::WebViews::kMoreGamesClass, "ShowMoreGames");
        Engine::Bridge::Register(WithListener(Engine::WebViews::kBannerClass)
                                     .Static("Initialize", [] { Calls().push_back("Initialize"); })
                                     .Static("ShowBanner", [](std::string id, std::string page, std::string contents) {
                                         Calls().push_back("ShowBanner " + id + " " + page + " " + contents);
                                     })
                                     .Static("HideBanner", [] { Calls().push_back("HideBanner"); })
                                     .Static("UnloadBanner", [] { Calls().push_back("UnloadBanner"); }));
    }

    /// Sends an event as the phone does: from a thread of the view's own.
    static void Send(const std::string& viewClass, const std::string& adId, const std::string& eventId,
                     const std::string& data = "") {
        const auto listener = Listeners().at(viewClass);
        std::thread([listener, adId, eventId, data] {
            listener->Invoke(Engine::WebViews::kListenerMethod, {adId, eventId, data});
        }).join();
    }

    /// The calls whose text starts with `prefix`.
    static std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& call : Calls()) {
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

private:
    static Engine::BridgeClassDefinition WithListener(const std::string& viewClass) {
        return Engine::BridgeClassDefinition(viewClass).Static(
            "SetAdEventListener", [viewClass](std::shared_ptr<Engine::BridgeProxy> listener) {
                Calls().push_back("SetAdEventListener");
                Listeners()[viewClass] = std::move(listener);
            });
    }
    static void Register(const std::string& viewClass, const std::string& showMethod) {
        Engine::Bridge::Register(WithListener(viewClass).Static(
            showMethod, [showMethod](std::string id, std::string page, std::string contents) {
                Calls().push_back(showMethod + " " + id + " " + page + " " + contents);
            }));
    }
};

}  // namespace CrossPromoTests
