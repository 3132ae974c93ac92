#pragma once
// The controller of the cross-promotion banner unit: keeps the creatives that are not videos, turns its queues
// into banners, keeps them by id until the view unloads them and routes the banner view's events back to them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"
#include "framework/crosspromo/units/banner_ad.hpp"

namespace Vantorel::CrossPromo {

class BannerController : public Engine::Object, public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    void Initialize() override;
    void Deinitialize() override;
    /// Fills the queues with the entries' creatives that are not ".mp4" videos; entries left without any go.
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

    /// The banner view's listener: (banner id, event id, data), from any thread.
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

    /// The banners handed out and not yet unloaded, by id.
    const std::map<std::string, std::shared_ptr<Banner>>& Banners() const { return banners; }
    /// Whether an address names an ".mp4" video: the extension of its last segment, compared exactly.
    static bool IsMp4(const std::string& address);
    /// Forgets that the view was initialized, for tests that share one process and give each a fresh view.
    static void ForgetViewForTesting() { viewInitialized = false; }

private:
    void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);
    std::shared_ptr<Banner> Find(const std::string& adId) const;

    static inline Engine::Ref<BannerController> controller;
    /// The view's "Initialize" runs once a process, before the first banner.
    static inline bool viewInitialized = false;

    std::map<std::string, std::shared_ptr<Banner>> banners;
};

}  // namespace Vantorel::CrossPromo
