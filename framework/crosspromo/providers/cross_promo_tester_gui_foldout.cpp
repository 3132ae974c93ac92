/*
 * Builds a page of buttons that drive the cross-promotion service by hand and writes what each ad
 * reports back as text lines. Filling the page stores the factory, section and service that the
 * button callbacks read later, so nothing works before it has run. An ad takes one of two paths:
 * the general one keeps it in a list until it fails or hides, while the hideable banner sits in a
 * field of its own, where a later tap can reach it.
 */
#include "framework/crosspromo/providers/cross_promo_tester_gui_foldout.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/document/controls.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/banner_ad.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Advertisements::CrossPromoProvider {

using CrossPromo::AdUnit;

void CrossPromoTesterGUIFoldout::FillContent(Vantorel::TesterGUI::IElementFactory& pageFactory) {
    factory = &pageFactory;
    // Cleared first, so that a page without content leaves the section expired and InfoLine writes
    // to the log alone.
    section.reset();
    if (auto* content = pageFactory.Content()) {
        section = content->Shared();
    }
    // May be null: the callbacks test it at tap time, and the page is built either way.
    service = Core::GetService<CrossPromo::CrossPromoService>();
    pageFactory.AddLabel("Show ads");
    for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner}) {
        pageFactory.AddButton("Show " + CrossPromo::ToString(unit), [this, unit] { ShowAd(unit); });
    }
    // The same caption as the unit's own button above: its own element name lets a script tap either.
    pageFactory.AddButton("Show Banner", [this] { ShowBanner(); }).name = "Show_Hideable_Banner";
    pageFactory.AddButton("HideBanner", [this] { HideBanner(); });
    pageFactory.AddButton("Show " + CrossPromo::ToString(AdUnit::MoreGames), [this] { ShowAd(AdUnit::MoreGames); });

    pageFactory.AddLabel("Check availability");
    for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner, AdUnit::MoreGames}) {
        const std::string name = CrossPromo::ToString(unit);
        // The name is captured by value because the button runs long after the loop's variables
        // are gone.
        pageFactory.AddButton("Is Available " + name, [this, unit, name] {
            if (!service) {
                return;
            }
            Engine::Console::Info(Engine::Format("[CrossPromo] {0} available? {1}", name,
                                                 service->IsAdAvailable(unit) ? "True" : "False"));
        });
    }
}

void CrossPromoTesterGUIFoldout::ShowAd(AdUnit unit) {
    if (!service) {
        return;
    }
    const auto ad = service->GetAd(unit);
    if (!ad) {
        Engine::Console::Info("no ad");
        return;
    }
    const std::string name = CrossPromo::ToString(unit);
    // A bare address, so the handlers do not become owners of the ad; Release only compares it.
    const CrossPromo::IAd* raw = ad.get();
    // Makes one handler per event. For a banner, report("Hidden", true) writes
    // "[CrossPromoTesterGUI] Banner Hidden" and then releases the ad; with false the ad stays in
    // the list for later events.
    const auto report = [this, name, raw](const char* what, bool ends) {
        return [this, name, raw, what, ends] {
            InfoLine(Engine::Format("{0} {1} {2}", tag, name, what));
            if (ends) {
                Release(raw);
            }
        };
    };
    Subscribe(ad->Shown(), *this, report("Shown", false));
    Subscribe(ad->ShowFailed(), *this, report("ShowFailed", true));
    Subscribe(ad->Hidden(), *this, report("Hidden", true));
    Subscribe(ad->Clicked(), *this, report("Clicked", false));
    // Listed and subscribed before Show: should the ad fail during that call, Release already
    // finds it, and the local pointer keeps it alive until Show returns.
    shownAds.push_back(ad);
    ad->Show();
}

void CrossPromoTesterGUIFoldout::ShowBanner() {
    if (!service) {
        return;
    }
    // The cast gives null for an ad of another class too, so "No banner" covers both cases.
    banner = std::dynamic_pointer_cast<CrossPromo::Banner>(service->GetAd(AdUnit::Banner));
    if (!banner) {
        InfoLine("No banner");
        return;
    }
    Subscribe(banner->Shown(), *this, [this] { InfoLine(tag + " Banner Shown"); });
    Subscribe(banner->ShowFailed(), *this, [this] { InfoLine(tag + " Banner ShowFailed"); });
    Subscribe(banner->Hidden(), *this, [this] { InfoLine(tag + " Banner Hidden"); });
    Subscribe(banner->Clicked(), *this, [this] { InfoLine(tag + " Banner Clicked"); });
    banner->Show();
}

// Reaches only the banner held in the field; one shown through ShowAd is not affected.
void CrossPromoTesterGUIFoldout::HideBanner() {
    if (!service) {
        return;
    }
    if (banner) {
        banner->Hide();
    } else {
        Engine::Console::Info("No Banner");
    }
}

// An ad that is no longer listed is ignored, so a second ending event does nothing.
void CrossPromoTesterGUIFoldout::Release(const CrossPromo::IAd* ad) {
    const auto found = std::ranges::find_if(shownAds, [ad](const auto& shown) { return shown.get() == ad; });
    if (found == shownAds.end()) {
        return;
    }
    // Let go of the ad only after the event that ended it has been delivered.
    std::shared_ptr<CrossPromo::IAd> keep = std::move(*found);
    shownAds.erase(found);
    if (auto* host = Core::GetService<IFrameHostService>()) {
        // The callback is empty on purpose: its captured copy is what holds the ad until the host
        // has run it.
        host->InvokeAfterRealtime([keep] {}, 0);
    }
}

void CrossPromoTesterGUIFoldout::InfoLine(const std::string& text) {
    // The factory pointer stays non-null after its page is gone, so the section has to be tested
    // as well; the null test alone would not notice.
    if (!section.expired() && factory) {
        factory->AddLabel(text);
    }
    Log::Info(text);
}

}  // namespace Vantorel::Advertisements::CrossPromoProvider

ENGINE_TYPE(Vantorel::Advertisements::CrossPromoProvider::CrossPromoTesterGUIFoldout, Engine::Object,
            INTERFACES(Vantorel::TesterGUI::ITesterGUIFoldout));
