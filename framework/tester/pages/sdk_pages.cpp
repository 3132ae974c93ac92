#include "framework/tester/pages/sdk_pages.hpp"

#include <fmt/format.h>

#include "engine/core/console.hpp"
#include "engine/document/controls.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/facebook/facebook_service.hpp"
#include "framework/services/remote_config/firebase_remote_config.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI::Tavisk {

void TaviskAdsTesterGUI::FillContent(IElementFactory& factory) {
    using Facade = Vantorel::Tavisk;
    factory.AddButton("Show Rewarded Video", [] { Facade::ShowRewarded(DefaultPlacementIdentifier); });
    factory.AddButton("Show Interstitial", [] { Facade::ShowInterstitial(DefaultPlacementIdentifier); });
    factory.AddButton("Show Banner", [] { Facade::ShowBanner(); });
    factory.AddButton("Hide Banner", [] { Facade::HideBanner(); });
    factory.AddLabel("IsReady");
    factory.AddButton("Is Rewarded ready", [] {
        Engine::Console::Info(Facade::IsRewardedReady(DefaultPlacementIdentifier, false) ? "True" : "False");
    });
    factory.AddButton("Is Interstitial ready", [] {
        Engine::Console::Info(Facade::IsInterstitialReady(DefaultPlacementIdentifier) ? "True" : "False");
    });
}

void FirebaseFoldout::FillContent(IElementFactory& factory) {
    factory.AddButton("Test Event", [&factory] {
        auto* service = Core::GetService<Firebase::IFirebaseService>();
        factory.AddLabel(fmt::format("  var service = Core.GetService<IFirebaseService>(); return exists ? {0}",
                                     service ? "True" : "False"));
        const Firebase::AnalyticsParameters parameters{{"keyA", 1.0f}, {"keyB", std::string("val2")}, {"keyC", 15}};
        factory.AddLabel("valueDict =  { {\"keyA\", 1.0f}, {\"keyB\", \"val2\"}, {\"keyC\", 15} }");
        factory.AddLabel("Core.GetService<IFirebaseService>().LogEvent(\"testEvent\", valueDict");
        if (service) {
            service->LogEvent("testEvent", parameters);
        }
    });
    factory.AddButton("Fetch Remote Config", [&factory] {
        auto* service = Core::GetService<Firebase::IFirebaseRemoteConfigService>();
        if (!service) {
            Log::Info("No FirebaseRemoteConfig");
            return;
        }
        service->FetchRemoteConfig(
            [](const Firebase::RemoteValues& values) {
                Engine::Console::Info("[FirebaseTester]: Config Received :\n");
                for (const auto& [key, value] : values) {
                    Engine::Console::Info("Firebase: " + key + "=" + value);
                }
            },
            [] { Engine::Console::Info("[FirebaseTester]: Fetch failed"); });
        factory.LogResult("Core.GetService<IFirebaseRemoteConfigService>().FetchRemoteConfig(); called");
    });
}

void ModuleInfoFoldout::FillContent(IElementFactory& factory) {
    for (const auto& [key, value] : TaviskSdk::QSCoreModules::Modules()) {
        factory.AddLabel(key + "\n" + value).AddToClassList(valueTextClass);
    }
}

}  // namespace Vantorel::TesterGUI::Tavisk

namespace Vantorel::TesterGUI {

void ApplicationMetadataFoldout::FillContent(IElementFactory& factory) {
    factory.AddCopiableValue("App identifier", AppFacts::Identifier());
    auto* metadata = Core::GetService<Metadata::IApplicationMetadataService>();
    if (metadata && !metadata->StoreApplicationIdentifier().empty()) {
        factory.AddCopiableValue("StoreApplicationIdentifier", metadata->StoreApplicationIdentifier());
    } else {
        factory.AddLabel("StoreApplicationIdentifier: No metadata service or value not set");
    }
    std::shared_ptr<Metadata::ApplicationMetadataConfigNode> node;
    if (auto config = Core::Config()) {
        node = config->GetConfigNode<Metadata::ApplicationMetadataConfigNode>(
            Metadata::ApplicationMetadataConfigNode::ConfigKey);
    }
    if (node) {
        factory.AddCopiableValue("AppStore Id (meta)", node->appStoreId);
    }
}

}  // namespace Vantorel::TesterGUI

namespace Vantorel::Facebook {

std::string LoginResultText(const LoginResult& result) {
    std::string permissions;
    for (const auto& p : result.Permissions) {
        permissions += (permissions.empty() ? "" : ",") + p;
    }
    return fmt::format("{{IsLoggedIn: {}, UserId: {}, Permissions: [{}], Cancelled: {}, Error: {}}}",
                       result.IsLoggedIn ? "True" : "False", result.UserId, permissions,
                       result.Cancelled ? "True" : "False", result.Error);
}

void FacebookFoldout::FillContent(Vantorel::TesterGUI::IElementFactory& factory) {
    auto& initialize = factory.AddSubFoldout("Initialize");
    initialize.Add(factory.GetButton("Initialize", [] {
        if (auto* service = Core::GetService<IFacebookService>()) {
            service->InitializeSdk();
        }
    }));
    initializeFoldout = initialize.Shared();
    auto& login = factory.AddSubFoldout("Login");
    login.Add(factory.GetButton("Is Login In", [] {
        if (auto* service = Core::GetService<IFacebookService>()) {
            Log::InfoFormat("FACEBOOK LOGGED IN? :: {0}", service->IsLoggedIn() ? "True" : "False");
        }
    }));
    login.Add(factory.GetButton("Login", [] {
        if (auto* service = Core::GetService<IFacebookService>()) {
            service->FacebookLogin({}, [](const LoginResult& result) {
                Log::InfoFormat("FACEBOOK LOGGED IN? :: {0} whole result {1}", result.IsLoggedIn ? "True" : "False",
                                LoginResultText(result));
            });
        }
    }));
    login.Add(factory.GetButton("Logout", [] {
        if (auto* service = Core::GetService<IFacebookService>()) {
            service->FacebookLogout();
        }
    }));
    loginFoldout = login.Shared();
}

}  // namespace Vantorel::Facebook

using Vantorel::TesterGUI::ITesterGUIFoldout;
ENGINE_TYPE(Vantorel::TesterGUI::Tavisk::TaviskAdsTesterGUI, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::Tavisk::FirebaseFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::Tavisk::ModuleInfoFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::ApplicationMetadataFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::Facebook::FacebookFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
