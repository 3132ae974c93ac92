#pragma once
// The more-games page as an ad kind of the ads service: its result, its controller and the look-up the facade
// uses. When an interstitial or rewarded ad starts over the open page, the controller remembers it and opens
// the page again once that ad has finished.

#include <memory>
#include <string>

#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/ad_unit_controller.hpp"

namespace Vantorel::CrossPromo::AdvertisementsProvider {

/// Result of one display of the more-games page; nothing beyond the common fields.
class IMoreGamesAdResult : public virtual Advertisements::IAdResult {};

class MoreGamesResult : public Advertisements::AdResultBase, public virtual IMoreGamesAdResult {
public:
    explicit MoreGamesResult(std::string placement = {}) : AdResultBase(std::move(placement)) {}
};

class ICrossPromoMoreGamesController : public virtual Advertisements::IAdUnitController<IMoreGamesAdResult> {};

class MoreGamesAdvertisementServiceExtensions {
public:
    /// The ads service's more-games controller, or null when it has none.
    static ICrossPromoMoreGamesController* GetCrossPromoMoreGamesController(
        Advertisements::IAdvertisementsService* service);
};

namespace MoreGames {

class MoreGamesController : public Advertisements::AdUnitController<IMoreGamesAdResult>,
                            public virtual ICrossPromoMoreGamesController,
                            public Advertisements::Events::IAdEventHandler<Advertisements::Events::FullscreenAdHiddenEvent>,
                            public Advertisements::Events::IAdEventHandler<Advertisements::Events::FullscreenAdShownEvent> {
public:
    MoreGamesController() = default;

    void OnAdEvent(const Advertisements::Events::FullscreenAdHiddenEvent& event) override;
    void OnAdEvent(const Advertisements::Events::FullscreenAdShownEvent& event) override;

    /// The page was showing when the latest full-screen ad started.
    bool WasShown() const { return wasShown; }

private:
    Advertisements::IHideableAdProvider* HideableAdProvider() const;

    bool wasShown = false;
};

}  // namespace MoreGames
}  // namespace Vantorel::CrossPromo::AdvertisementsProvider

namespace Vantorel::Advertisements {
template <>
std::shared_ptr<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult>
MakeFailedResult<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult>(const std::string& placement);
}
