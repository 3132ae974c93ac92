#pragma once
// The cross-promotion service: it promotes the maker's other games inside this one. It reads the "CrossPromo"
// section, makes the queue source named there, owns one controller per ad unit with its per-placement queues,
// the creative downloads, the impression and click targets and the installed-game filter. Game code and the ad
// providers ask it whether an ad is ready and for the ad; the units report impressions and clicks through it.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/task.hpp"
#include "framework/core/core_service.hpp"
#include "framework/crosspromo/cross_promo_config_node.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class AssetsDownloadManager;
class LocalAdFilter;
class MoreGamesController;

// The ad classes of the six units, for the typed lookups.
class Banner;
class EmbeddedSquare;
class Interstitial;
class Rewarded;
class MoreGames;
namespace InteractiveIcons {
class InteractiveIcon;
}
using InteractiveIcons::InteractiveIcon;

/// A synchronous service with its own start flag: a start that fails on the way leaves it stopped, and its stop
/// always stops the source, also after a failed start.
class CrossPromoService : public Engine::Object, public virtual ICoreService {
public:
    CrossPromoService();
    ~CrossPromoService() override;

    bool IsInitialized() const override { return isInitialized_; }
    void Initialize() override;
    void Deinitialize() override;

    bool IsAdAvailable(AdUnit adUnit);
    /// False for an empty placement, without asking the controller.
    bool IsAdAvailable(AdUnit adUnit, const std::string& placement);
    /// Null without a configuration.
    std::shared_ptr<IAd> GetAd(AdUnit adUnit);
    /// A new ad object each time; getting one does not move the queue, only an impression does.
    std::shared_ptr<IAd> GetAd(AdUnit adUnit, const std::string& placement);

    template <class T>
    bool IsAdAvailable() {
        return IsAdAvailable(ConvertTypeToAdUnit<T>());
    }
    template <class T>
    bool IsAdAvailable(const std::string& placement) {
        return IsAdAvailable(ConvertTypeToAdUnit<T>(), placement);
    }
    /// The ad when it is a T, else null.
    template <class T>
    std::shared_ptr<T> GetAd() {
        return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit<T>()));
    }
    template <class T>
    std::shared_ptr<T> GetAd(const std::string& placement) {
        return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit<T>(), placement));
    }
    /// Exactly `count` entries, each one lookup of the default placement; entries may be null.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAdsInBulk(int count) {
        std::vector<std::shared_ptr<T>> ads;
        for (int i = 0; i < count; ++i) {
            ads.push_back(GetAd<T>());
        }
        return ads;
    }
    /// The unit of an ad class; any other type throws std::invalid_argument.
    template <class T>
    static AdUnit ConvertTypeToAdUnit() {
        if constexpr (std::is_same_v<T, Banner>) {
            return AdUnit::Banner;
        } else if constexpr (std::is_same_v<T, EmbeddedSquare>) {
            return AdUnit::EmbeddedSquare;
        } else if constexpr (std::is_same_v<T, Interstitial>) {
            return AdUnit::Interstitial;
        } else if constexpr (std::is_same_v<T, Rewarded>) {
            return AdUnit::Rewarded;
        } else if constexpr (std::is_same_v<T, MoreGames>) {
            return AdUnit::MoreGames;
        } else if constexpr (std::is_same_v<T, InteractiveIcon>) {
            return AdUnit::InteractiveIcon;
        } else {
            throw UnsupportedAdType(typeid(T).name());
        }
    }

    bool IsFullscreenAdCurrentlyDisplayed() const;
    /// Starts the source, once.
    void PrepareQueues();
    /// True without a filter; else whether the promoted app is absent.
    bool CanShowAd(const AdFilterArgs& args);
    /// Whether the click opened its destination itself; failures are logged and answer false.
    Engine::Task<bool> ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info);
    /// Returns at once; the queue moves on (when asked) and the impression targets are told.
    void ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info, bool doAdvanceQueue);
    IAdUnitController* GetAdUnitController(AdUnit adUnit);
    /// Null while the service has no configuration.
    AdUnitConfiguration* GetAdUnitConfiguration(AdUnit adUnit);

    const std::shared_ptr<IWaterfallsSource>& WaterfallsSource() const { return waterfallsSource_; }
    void SetWaterfallsSource(std::shared_ptr<IWaterfallsSource> source) { waterfallsSource_ = std::move(source); }
    LocalAdFilter* AdFilter() const { return adFilter_.get(); }
    CrossPromo::AssetsDownloadManager& AssetsDownloadManager() const { return *assetsDownloadManager_; }
    /// The section read at start; null before and after.
    const std::shared_ptr<CrossPromoConfigNode>& ConfigNode() const { return configNode; }
    /// The impression targets, highest priority first.
    const std::vector<std::shared_ptr<IImpressionTarget>>& ImpressionTargets() const { return impressionTargets; }

private:
    static std::invalid_argument UnsupportedAdType(const std::string& typeName);
    bool CreateWaterfallsSource();
    void CreateImpressionTargets();
    /// The six controllers in the unit order.
    std::vector<IAdUnitController*> ControllersInOrder() const;
    static Engine::Task<void> RunImpression(Engine::Ref<CrossPromoService> self, AdUnit adUnit, DisplayedAdInfo info,
                                            bool doAdvanceQueue);

    std::shared_ptr<CrossPromoConfigNode> configNode;
    std::unique_ptr<IAdUnitController> embeddedSquareController;
    std::unique_ptr<IAdUnitController> interstitialController;
    std::unique_ptr<IAdUnitController> bannerController;
    std::unique_ptr<IAdUnitController> rewardedController;
    std::unique_ptr<MoreGamesController> moreGamesController;
    std::unique_ptr<IAdUnitController> interactiveIconsController;
    std::shared_ptr<IWaterfallsSource> waterfallsSource_;
    std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets;
    std::shared_ptr<IClickTarget> clickTarget;
    std::unique_ptr<LocalAdFilter> adFilter_;
    std::shared_ptr<CrossPromo::AssetsDownloadManager> assetsDownloadManager_;
    bool isInitialized_ = false;
    bool queuesRequested_ = false;  ///< The source was started; cleared when the service stops.
};

/// The running service; null when the build has none or it has not been made.
CrossPromoService* Service();

}  // namespace Vantorel::CrossPromo
