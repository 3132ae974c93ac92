#pragma once
// What the interstitial and the rewarded controller share: each turns its per-placement queues into ad objects,
// keeps the ads on their way to the screen by id, and routes the web view's events back to them on the main
// thread.

#include <map>
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/units/fullscreen_ads.hpp"

namespace Vantorel::CrossPromo {

/// What the interstitial and the rewarded controller share.
class FullscreenUnitController : public Engine::Object, public AdUnitControllerBase, public IFullscreenAdController {
public:
    bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }
    /// A new ad for the placement (or the default placement's queue), registered under its id; none when no ad
    /// of the queue has both its page and its video on the device.
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    /// The ads handed out and not yet reported hidden, by id.
    const std::map<std::string, std::shared_ptr<FullscreenAd>>& ActiveAds() const { return activeAds; }

protected:
    explicit FullscreenUnitController(const FullscreenUnitKind& kind) : kind_(kind) {}

    virtual std::shared_ptr<FullscreenAd> MakeAd(std::string identifier, std::string localHostAssetUrl,
                                                 std::string localContentAssetUrl, DisplayedAdInfo info) = 0;
    /// Whether the event id is the view's close.
    virtual bool IsHiddenEvent(const std::string& eventId) const { return eventId == "hidden"; }
    /// The view's close for a registered ad.
    virtual void OnHidden(FullscreenAd& ad, const std::string& data) = 0;
    /// Whether the controller logs its queue lookups.
    virtual bool LogsLookups() const { return false; }

    /// One event of the view, on the main thread.
    void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);
    void ClearDisplayState() { isCurrentlyDisplayingFullscreenAd_ = false; }

private:
    std::shared_ptr<FullscreenAd> Find(const std::string& adId) const;

    const FullscreenUnitKind& kind_;
    std::map<std::string, std::shared_ptr<FullscreenAd>> activeAds;
    bool isCurrentlyDisplayingFullscreenAd_ = false;
};

}  // namespace Vantorel::CrossPromo
