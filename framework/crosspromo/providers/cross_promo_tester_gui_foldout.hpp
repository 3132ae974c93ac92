#pragma once
// The tester overlay's "Cross-Promotion" page: shows each unit's ad by hand, straight from the cross-promotion
// service and past the ads service, and tells whether each unit has an ad. The ads' events come back as lines
// on the page and in the log.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::CrossPromo {
class CrossPromoService;
class Banner;
}  // namespace Vantorel::CrossPromo

namespace Vantorel::Advertisements::CrossPromoProvider {

class CrossPromoTesterGUIFoldout : public Engine::Object, public Vantorel::TesterGUI::ITesterGUIFoldout {
public:
    static inline const std::string tag = "[CrossPromoTesterGUI]";

    std::string Name() const override { return "Cross-Promotion"; }
    void FillContent(Vantorel::TesterGUI::IElementFactory& factory) override;

    /// The banner last shown through "Show Banner", or null.
    const std::shared_ptr<CrossPromo::Banner>& CurrentBanner() const { return banner; }

private:
    void ShowAd(CrossPromo::AdUnit unit);
    void ShowBanner();
    void HideBanner();
    /// A line at the end of the page of the latest filling, and in the log.
    void InfoLine(const std::string& text);
    void Release(const CrossPromo::IAd* ad);

    CrossPromo::CrossPromoService* service = nullptr;
    std::shared_ptr<CrossPromo::Banner> banner;
    /// The ads shown through the page, kept until they are hidden or failed so that their events arrive.
    std::vector<std::shared_ptr<CrossPromo::IAd>> shownAds;
    Vantorel::TesterGUI::IElementFactory* factory = nullptr;
    /// The section the latest filling built; the factory goes with it when the overlay hides, and an ad shown from
    /// the page may end after that: its lines then go to the log only.
    std::weak_ptr<Vantorel::TesterGUI::Element> section;
};

}  // namespace Vantorel::Advertisements::CrossPromoProvider
