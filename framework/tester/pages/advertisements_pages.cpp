/*
 * Fills three tester pages: hand controls for the ad units, the mediation SDK's ids and checks,
 * and the attribution's device id. The advertisements page makes its testers on the first filling
 * and reuses them on later ones. Each tester subscribes to its controller's events when it is
 * made, yet looks the controller up again at every press. Event lines and callback results go
 * through the page's current factory, which each filling replaces, so the page must store factory
 * and section before it asks a tester for its element.
 */
#include "framework/tester/pages/advertisements_pages.hpp"

#include <fmt/format.h>

#include "engine/core/console.hpp"
#include "engine/core/task.hpp"
#include "engine/document/controls.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/ad_unit_controller.hpp"
#include "framework/ads/advertisements_config_node.hpp"
#include "framework/ads/level_play_sdk.hpp"
#include "framework/ads/level_play_utils.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/providers/more_games_ad_controller.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"

namespace Vantorel::Advertisements::TesterGUI {

using namespace Engine::Elements;
using Vantorel::TesterGUI::Element;
using MoreGamesResult = CrossPromo::AdvertisementsProvider::IMoreGamesAdResult;

namespace {

IAdvertisementsService* Service() {
    return Core::GetService<IAdvertisementsService>();
}

// Looked up at each use instead of being kept, so a press reaches the controller the core offers
// at that moment. The result is null when there is no service, and every caller tests for that.
template <class T>
IAdUnitController<T>* Controller() {
    auto* service = Service();
    return service ? service->GetAdUnitController<T>() : nullptr;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// "Vantorel.Advertisements.Selectors" of "Vantorel.Advertisements.Selectors.TaviskSelector".
std::string NamespaceOf(const std::string& fullName) {
    const auto dot = fullName.rfind('.');
    // A name without a dot has no namespace and gives an empty string.
    return dot == std::string::npos ? std::string() : fullName.substr(0, dot);
}

std::string WithoutProvider(std::string name) {
    // Each pass takes out one occurrence and shortens the name by the 8 letters of "Provider", so
    // the loop ends. "TaviskProvider" becomes "Tavisk"; a name without the word comes back as it
    // was.
    for (auto at = name.find("Provider"); at != std::string::npos; at = name.find("Provider")) {
        name.erase(at, 8);
    }
    return name;
}

// Asks the controller's selector which provider it would choose and reports the answer as text,
// without preparing or showing an ad. The report function is taken by value, so the coroutine
// holds its own copy while it waits for the selector.
template <class T>
Engine::Task<void> QuerySelector(AdUnitControllerBase<T>* controller, bool immediate,
                                 std::function<void(std::string)> report) {
    auto* selector = controller->Selector();
    if (!selector) {
        report("Selector returned \u2192 null");
        co_return;
    }
    // The cast is to a reference, so a selector that is not an Engine::Object throws std::bad_cast
    // here instead of giving null.
    const auto& type = dynamic_cast<const Engine::Object&>(*selector).Type();
    report("Calling selector : " + NamespaceOf(type.FullName()) + " ");
    auto chosen =
        co_await selector->SelectProvider(controller->Providers(), "default", immediate, Engine::CancellationToken{});
    // Null is an ordinary answer: the selector chose none of the providers.
    if (chosen) {
        report(fmt::format("Returned \u2192  {0} isReady={1}", ProviderName<T>(chosen), chosen->IsReady() ? "True" : "False"));
    } else {
        report("Selector returned \u2192 null");
    }
}

}  // namespace

// Subscribes to every event the tester reports. Without a controller it logs an error and stays
// without event lines, but its element can still be built, since the buttons do their own lookup.
template <class T>
TesterGUIAdUnitTester<T>::TesterGUIAdUnitTester(AdvertisementsFoldout& page, std::string name)
    : nameString(std::move(name)), source_(&page) {
    auto* controller = Controller<T>();
    if (!controller) {
        Log::Error("[TesterGUIAdUnitTester:" + std::string(Engine::TypeOf<T>().ShortName()) +
                   "] Controller was not returned");
        return;
    }
    controller->StateChanged().Add(*this, [this](AdState state) {
        LogEvent("OnStateChanged Callback " + Advertisements::ToString(state));
    });
    controller->ShowFailed().Add(*this, [this] { LogEvent("ShowFailed Callback"); });
    controller->WillShow().Add(*this, [this] { LogEvent("WillShow Callback"); });
    controller->Ready().Add(*this, [this] { LogEvent("Ready Callback"); });
    controller->PrepareFailed().Add(*this, [this] { LogEvent("PrepareFailed Callback"); });
    controller->Showing().Add(*this, [this] { LogEvent("Showing Callback"); });
    controller->Clicked().Add(*this, [this] { LogEvent("Clicked Callback "); });
    controller->Finished().Add(*this, [this](const T& result) { LogEvent("Finished Callback " + result.ToString()); });
}

// Read through the page each time, because each filling puts a new factory there; it is null
// before the first filling.
template <class T>
Vantorel::TesterGUI::IElementFactory* TesterGUIAdUnitTester<T>::factory() const {
    return source_->factory;
}

// Adds a line for a controller event, which can arrive while the page is closed. The line is
// dropped if the section is gone; locking it first also keeps it alive until the label is added.
template <class T>
void TesterGUIAdUnitTester<T>::LogEvent(const std::string& text) {
    if (auto section = source_->section.lock(); section && factory()) {
        factory()->AddLabel("[" + nameString + "] \u2192 " + text);
    }
}

// Works like LogEvent but puts no unit name before the line on the page. With toEngineLog the text
// also reaches the engine console, even when the section is gone, so the result of a show is not
// lost if the page was closed meanwhile.
template <class T>
void TesterGUIAdUnitTester<T>::LogCall(const std::string& text, bool toEngineLog) {
    if (auto section = source_->section.lock(); section && factory()) {
        factory()->AddLabel(text);
    }
    if (toEngineLog) {
        Engine::Console::Info("[Tester:" + nameString + "] " + text);
    }
}

// Builds the unit's controls on the first call and hands out the same foldout afterwards. The
// page's factory must already be set, because it is used here without a null test. The provider
// rows under "Debug" are those the controller had at that first call.
template <class T>
Element* TesterGUIAdUnitTester<T>::GetOverlayElement() {
    if (foldout_) {
        return foldout_.get();
    }
    auto* f = factory();
    foldout_ = f->GetSubFoldout(nameString);
    foldout_->name = "Unit_" + nameString;
    Foldout* unit = foldout_.get();
    unit->Add(f->GetLabel("State API:"));
    // The button is a child of unit, so a plain pointer is enough; a shared one would make the
    // foldout own itself through its button and never be freed. This variant passes no callback,
    // so the outcome shows only in the event lines.
    auto statePrepare = f->GetButton("Prepare()", [unit] {
        unit->template Add<Label>(" controller.Prepare(" + Quoted(placement) + ");");
        if (auto* c = Controller<T>()) {
            c->Prepare(std::string(placement));
        }
    });
    // The caption "Prepare()" occurs twice in the foldout, and the name tells this button from the
    // callback one. For the unit "Banner" it is "Banner_StatePrepare".
    statePrepare->name = nameString + "_StatePrepare";
    unit->Add(statePrepare);
    auto stateShow = f->GetButton("Show()", [unit] {
        unit->template Add<Label>(" controller.Show(" + Quoted(placement) + ");");
        if (auto* c = Controller<T>()) {
            c->Show(std::string(placement));
        }
    });
    stateShow->name = nameString + "_StateShow";
    unit->Add(stateShow);
    unit->Add(f->GetLabel("Callback API:"));
    // Same call as above but with a callback, so the answer to this very press gets its own line
    // beside the event lines.
    unit->Add(f->GetButton("Prepare()", [this] {
        LogCall(" controller.Prepare(OnPrepare, " + Quoted(placement) + ")", false);
        if (auto* c = Controller<T>()) {
            c->Prepare(
                [this](bool ready) {
                    LogCall(fmt::format("\u2192 PrepareResult Callback for {0} Ready : {1}", nameString,
                                        ready ? "True" : "False"),
                            false);
                },
                std::string(placement));
        }
    }));
    unit->Add(f->GetButton("Show()", [this] {
        LogCall(" controller.Show(OnShowResult, " + Quoted(placement) + ")", false);
        if (auto* c = Controller<T>()) {
            c->Show(
                [this](const T& result) {
                    // T is fixed per tester, but the reward flag exists only on rewarded results,
                    // so the result object is asked at run time. Both branches also write to the
                    // engine console.
                    if (const auto* rewarded = dynamic_cast<const IRewardedAdResult*>(&result)) {
                        LogCall(fmt::format("\u2192 ShowResult Callback: {0} WasRewarded:{1} Result: {2}", nameString,
                                            rewarded->WasRewarded() ? "True" : "False", result.ToString()),
                                true);
                    } else {
                        LogCall(fmt::format("\u2192 ShowResult Callback for {0} Result: {1}", nameString,
                                            result.ToString()),
                                true);
                    }
                },
                std::string(placement));
        }
    }));
    // The test is on the displayed name, which AfterCoreInit takes from the type's
    // AdUnitNameAttribute. If that attribute's text changes, these two buttons disappear.
    if (nameString == "Banner") {
        unit->Add(f->GetLabel("Hide:"));
        unit->Add(f->GetButton("Hide()", [this] {
            LogCall("controller.Hide", false);
            // A null controller needs no test of its own, since dynamic_cast of a null pointer
            // gives null.
            if (auto* banner = dynamic_cast<IBannerController*>(Controller<T>())) {
                banner->Hide();
            }
        }));
        unit->Add(f->GetButton("Destroy()", [this] {
            LogCall("controller.Destroy", false);
            if (auto* banner = dynamic_cast<IBannerController*>(Controller<T>())) {
                banner->Destroy();
            }
        }));
    }
    auto debug = f->GetSubFoldout("Debug");
    debug->Add(f->GetLabel("Selector query:"));
    // Makes two buttons from one body: false gives "Select Provider", true gives "Select
    // immediate". The flag is captured by value because the loop variable is gone by the time of a
    // press.
    for (const bool immediate : {false, true}) {
        debug->Add(f->GetButton(immediate ? "Select immediate" : "Select Provider", [this, immediate] {
            if (auto* c = dynamic_cast<AdUnitControllerBase<T>*>(Controller<T>())) {
                QuerySelector<T>(c, immediate, [this](std::string line) { LogCall(line, false); });
            }
        }));
    }
    // The provider list is reached through AdUnitControllerBase, so a controller not derived from
    // it gets no provider rows.
    if (auto* c = dynamic_cast<AdUnitControllerBase<T>*>(Controller<T>())) {
        for (const auto& provider : c->Providers()) {
            auto& label = debug->template Add<Label>(WithoutProvider(ProviderName<T>(provider)));
            label.style.margin = Edges{-2, 0, 0, 0};
            // The buttons must not keep a provider alive after its controller drops it; a press
            // then does nothing. They call the provider directly, past the controller and its
            // selector.
            std::weak_ptr<IAdUnitProvider<T>> weak = provider;
            debug->Add(f->GetButton("Prepare", [weak] {
                if (auto p = weak.lock()) {
                    p->Prepare("default");
                }
            }));
            debug->Add(f->GetButton("Show", [weak] {
                if (auto p = weak.lock()) {
                    p->Show("default");
                }
            }));
        }
    }
    unit->Add(debug);
    return foldout_.get();
}

// Turns the run-time list of ad result types into testers, whose template argument must be known
// at compile time. Hence one branch per type: a type added to the list without a branch here gets
// no tester. The testers keep the order of the list.
void AdvertisementsFoldout::AfterCoreInit() {
    for (const auto* type : Configuration::AdvertisementsConfigNode::GetAdResultTypes()) {
        std::string name(type->ShortName());
        // The attribute's name replaces the type's short name, which would otherwise be something
        // like "IBannerAdResult".
        if (const auto* unitName = type->FindAttribute<AdUnitNameAttribute>(false)) {
            name = unitName->adUnitName;
        }
        if (type == &Engine::TypeOf<IBannerAdResult>()) {
            subElements.push_back(std::make_unique<TesterGUIAdUnitTester<IBannerAdResult>>(*this, name));
        } else if (type == &Engine::TypeOf<IInterstitialAdResult>()) {
            subElements.push_back(std::make_unique<TesterGUIAdUnitTester<IInterstitialAdResult>>(*this, name));
        } else if (type == &Engine::TypeOf<IRewardedAdResult>()) {
            subElements.push_back(std::make_unique<TesterGUIAdUnitTester<IRewardedAdResult>>(*this, name));
        } else if (type == &Engine::TypeOf<MoreGamesResult>()) {
            subElements.push_back(std::make_unique<TesterGUIAdUnitTester<MoreGamesResult>>(*this, name));
        }
    }
}

// Stores the factory and section first, since the testers build and write through them.
void AdvertisementsFoldout::FillContent(Vantorel::TesterGUI::IElementFactory& fillFactory) {
    factory = &fillFactory;
    if (auto* content = fillFactory.Content()) {
        section = content->Shared();
    }
    // Testers are made at the first filling, so events raised before the page was first opened
    // leave no lines.
    if (subElements.empty()) {
        AfterCoreInit();
    }
    fillFactory.AddLabel("Available ad units:");
    for (auto& tester : subElements) {
        if (auto* element = tester->GetOverlayElement()) {
            fillFactory.Add(element->Shared());
        }
    }
}

}  // namespace Vantorel::Advertisements::TesterGUI

namespace Vantorel::Advertisements::LevelPlay {

// Shows the ids from the configuration. Without a configuration or node, a default-made node
// stands in, so the rows and buttons still appear.
void LevelPlayFoldout::FillContent(Vantorel::TesterGUI::IElementFactory& factory) {
    std::shared_ptr<LevelPlayConfigNode> node;
    if (auto config = Core::Config()) {
        node = config->GetConfigNode<LevelPlayConfigNode>(LevelPlayConfigNode::Key);
    }
    if (!node) {
        node = std::make_shared<LevelPlayConfigNode>();
    }
    factory.AddCopiableValue("App Key", node->appKey);
    factory.AddCopiableValue("AdMob ID", node->adMobAppId);
    factory.AddCopiableValue("Service ID", node->serviceId);
    factory.AddButton("Test Suite", [] {
        // The suite is launched from the callback, so it waits for the SDK's initialization; the
        // validation button below calls the SDK at once.
        LevelPlayUtils::EnsureIronSourceIsInitialized([] {
            Engine::Console::Info("[IronSource] Launching test suite.");
            LevelPlaySdk::launchTestSuite();
        });
    });
    factory.AddButton("Validate Integration", [] {
        Engine::Console::Info("[IronSource] Validating integration. (check native logs)");
        LevelPlaySdk::validateIntegration();
    });
}

}  // namespace Vantorel::Advertisements::LevelPlay

namespace Vantorel::Advertisements::UserJourney {

void UserJourneyFoldout::FillContent(Vantorel::TesterGUI::IElementFactory& factory) {
    // Without an attribution service the page stays empty.
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        factory.AddCopiableValue("User Id", attribution->UniqueDeviceId());
    }
}

}  // namespace Vantorel::Advertisements::UserJourney

using Vantorel::TesterGUI::ITesterGUIFoldout;
// These lines stand outside the namespaces, so the page types are spelled in full.
ENGINE_TYPE(Vantorel::Advertisements::TesterGUI::AdvertisementsFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::Advertisements::UserJourney::UserJourneyFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
