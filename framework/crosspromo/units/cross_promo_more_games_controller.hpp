#pragma once
// The controller of the more-games page. It has no queues: the more-games source hands it the page's address and
// one display record per listed game. It downloads the page, opens it, and turns the page's callbacks (shown,
// hidden, games that came into view, a chosen game) into tracking calls, the store and the ad's events.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/ad_data.hpp"
#include "framework/crosspromo/units/more_games_ad.hpp"

namespace Vantorel::CrossPromo {

class CrossPromoService;

/// The data of the page's "click": the chosen game.
struct MoreGamesClickCallbackData {
    std::string type;
    std::string platformId;  ///< Its bundle id.
};

/// The data of the page's "impression": the games that came into view.
struct MoreGamesImpressionCallbackData {
    std::string type;
    std::vector<std::string> platformIds;  ///< Their bundle ids.
};

class MoreGamesController : public Engine::Object,
                            public virtual IAdUnitController,
                            public IMoreGamesController,
                            public IFullscreenAdController {
public:
    /// Fills the "{0}" of every message.
    static constexpr const char* LogPreamble = "[MoreGamesController] ";

    /// Available once a page address has come.
    bool IsAvailable() const override { return !hostHtmlLocalPath.empty(); }
    void Initialize() override;
    void Deinitialize() override;
    /// The ad handed out and not yet hidden, or a new one; none without a page.
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
    bool IsAdAvailableForPlacement(const std::string&) override { return IsAvailable(); }
    void AdvanceQueue(const std::string&) override {}

    /// Stores the page and the records (forgetting the earlier records' flags) and downloads the page.
    void SetMoreGamesData(const std::string& contentUrl,
                          const std::map<std::string, DisplayedAdInfo>& newAdInfos) override;

    bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

    /// Opens the page of the current ad.
    void ShowMoreGames();
    /// The page's listener: (ad id, event id, data), from any thread.
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
    /// The controller the page's events and `MoreGames::Show` reach; none while none is initialised.
    static MoreGamesController* Current() { return controller.Get(); }

    const std::string& HostHtmlLocalPath() const { return hostHtmlLocalPath; }
    const std::map<std::string, DisplayedAdInfo>& AdInfos() const { return adInfos; }
    bool IsDisplaying() const { return isDisplaying; }

private:
    void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);
    void OnShown(bool success);
    void OnHidden();
    void OnImpression(const std::string& data);
    void OnClick(const std::string& data);
    void HandleImpression(const std::vector<std::string>& platformIds);
    /// The bundle ids of the listed games that are on the device, joined with ", ".
    std::string InstalledGames() const;
    bool IsInstalled(const std::string& bundleId) const;
    static Engine::Task<void> HandleClick(Engine::Ref<MoreGamesController> self, std::string productId);

    static inline Engine::Ref<MoreGamesController> controller;

    std::string hostHtmlLocalPath;
    std::map<std::string, DisplayedAdInfo> adInfos;
    std::shared_ptr<IClickTarget> clickTarget;
    std::shared_ptr<MoreGames> currentAd;
    bool isDisplaying = false;
    bool isCurrentlyDisplayingFullscreenAd_ = false;
    Engine::Ref<CrossPromoService> service;
};

}  // namespace Vantorel::CrossPromo
