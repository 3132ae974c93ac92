/*
 * Ties cross-promotion together: it owns the unit controllers, the targets, the ad filter, the
 * download manager and the waterfall source. Initialize reads the config section, makes the source
 * named there, then the targets, and starts the controllers; PrepareQueues lets the source deliver
 * its data to them. Lookups go by ad unit to the matching controller, while impressions and clicks
 * run as tasks over the targets. Controllers, filter and download manager exist from construction
 * on, but the config node, the source and the targets come with Initialize, so their absence is
 * handled where they are used.
 */
#include "framework/crosspromo/cross_promo_service.hpp"

#include <algorithm>

#include "framework/core/core.hpp"
#include "framework/crosspromo/ad_filters.hpp"
#include "framework/crosspromo/assets_download_manager.hpp"
#include "framework/crosspromo/icons/interactive_icons_controller.hpp"
#include "framework/crosspromo/targets/click_target.hpp"
#include "framework/crosspromo/units/cross_promo_banner_controller.hpp"
#include "framework/crosspromo/units/cross_promo_interstitial_controller.hpp"
#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"
#include "framework/crosspromo/units/cross_promo_rewarded_controller.hpp"
#include "framework/crosspromo/units/embedded_square_controller.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::CrossPromo {

namespace {
constexpr int32_t kClickTargetPriority = 100;

/// Shares an object made by the registry under one of its interfaces.
template <class Interface>
std::shared_ptr<Interface> ShareAs(std::unique_ptr<Engine::Object> object) {
    // A null object also casts to null, so a failed creation and a wrong type end alike. In the
    // second case the unique_ptr still owns the object and deletes it on return.
    auto* typed = dynamic_cast<Interface*>(object.get());
    if (!typed) {
        return nullptr;
    }
    std::shared_ptr<Engine::Object> owner(std::move(object));
    // Shares ownership of the whole object but points at its interface part, so the last reference
    // deletes it as an Engine::Object.
    return std::shared_ptr<Interface>(owner, typed);
}
}  // namespace

// AdUnitControllerBase treats a null result as having no configuration.
CrossPromoService* Service() {
    return Core::GetService<CrossPromoService>();
}

// With the controllers made here, GetAdUnitController works even before Initialize or after it has
// failed. The download manager sits in a shared_ptr because its callbacks depend on
// weak_from_this.
CrossPromoService::CrossPromoService()
    : embeddedSquareController(std::make_unique<EmbeddedSquareController>()),
      interstitialController(std::make_unique<InterstitialController>()),
      bannerController(std::make_unique<BannerController>()),
      rewardedController(std::make_unique<RewardedController>()),
      moreGamesController(std::make_unique<MoreGamesController>()),
      interactiveIconsController(std::make_unique<InteractiveIconsController>()),
      adFilter_(std::make_unique<LocalAdFilter>()),
      assetsDownloadManager_(std::make_shared<CrossPromo::AssetsDownloadManager>()) {}

// unique_ptr can delete only complete types, and the controller headers are included here.
CrossPromoService::~CrossPromoService() = default;

std::invalid_argument CrossPromoService::UnsupportedAdType(const std::string& typeName) {
    return std::invalid_argument(fmt::format("Unsupported ad type: {0}", typeName));
}

// ---------------------------------------------------------------------------------------------------------------
// Start and stop

void CrossPromoService::Initialize() {
    // The early returns below for a missing node or source leave `isInitialized_` false, so a
    // later call can try again.
    if (isInitialized_) {
        Log::Warning("[CP] The service is already initialized.");
        return;
    }
    std::shared_ptr<CrossPromoConfigNode> node;
    // A section that cannot be read is logged and then handled like a missing one, because `node`
    // stays null.
    try {
        auto config = Core::Config();
        node = config ? config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::Key) : nullptr;
    } catch (const std::exception& error) {
        Log::Error(std::string("[CP] ") + error.what());
    }
    if (!node) {
        Log::ErrorFormat("Config {0} was null. This breaks {1} initialization.", "CrossPromoConfigNode",
                         "CrossPromoService");
        return;
    }
    // Stored before the source is checked, so GetAdUnitConfiguration gives the settings even when
    // no source can be made.
    configNode = node;
    assetsDownloadManager_->SetMaximumActiveDownloads(node->maximumConcurrentDownloads);
    if (node->waterfallsSource.empty()) {
        Log::Error("Could not initialize Cross-Promotion service. The waterfall source is not set!");
        return;
    }
    if (!CreateWaterfallsSource()) {
        Log::Error(
            "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
            "IWaterfallsSource!");
        return;
    }
    CreateImpressionTargets();
    clickTarget = std::make_shared<ClickTarget>(kClickTargetPriority);
    clickTarget->Initialize();
    for (auto* controller : ControllersInOrder()) {
        controller->Initialize();
    }
    // PrepareQueues comes after this, when targets and controllers are ready, because the source
    // may deliver data to the controllers from then on.
    isInitialized_ = true;
    if (!node->prepareQueuesOnInit) {
        Log::Info("[CP] Initialized without queues.");
        return;
    }
    Log::Info("[CP] Initialized.");
    PrepareQueues();
}

bool CrossPromoService::CreateWaterfallsSource() {
    // The name comes from configuration that a remote patch may change: only a source class is ever made from it.
    const Engine::TypeInfo* type = nullptr;
    // An exception from the lookup counts as an unknown name, so a misspelt setting ends in the
    // caller's log message and does not escape Initialize.
    try {
        type = Utility::ReflectionUtility::GetTypeIncludingFormerNames(configNode->waterfallsSource);
    } catch (const std::exception&) {
        type = nullptr;
    }
    if (!type || !Utility::ReflectionUtility::InheritsOrImplements(*type, Engine::TypeOf<IWaterfallsSource>())) {
        return false;
    }
    auto source = ShareAs<IWaterfallsSource>(Utility::ReflectionUtility::CreateInstance(type));
    // A type can pass the registry check and still yield no object, for instance when the creation
    // returns null.
    if (!source) {
        return false;
    }
    waterfallsSource_ = std::move(source);
    return true;
}

void CrossPromoService::CreateImpressionTargets() {
    // The registry supplies the classes, so a newly registered impression target takes part
    // without a change here.
    for (const auto* type : Utility::ReflectionUtility::GetInheritingTypes(Engine::TypeOf<IImpressionTarget>())) {
        auto target = ShareAs<IImpressionTarget>(Utility::ReflectionUtility::CreateInstance(type));
        if (!target) {
            continue;
        }
        impressionTargets.push_back(target);
        // Runs in registry order; Priority is read only afterwards, so a target can settle its
        // priority in Initialize.
        target->Initialize();
    }
    // Highest priority first; equal priorities keep the registry's order.
    std::vector<std::pair<size_t, std::shared_ptr<IImpressionTarget>>> ranked;
    for (size_t i = 0; i < impressionTargets.size(); ++i) {
        ranked.emplace_back(i, impressionTargets[i]);
    }
    // std::sort may swap equal elements, so the original index breaks ties: priorities 5, 10, 10
    // at indexes 0, 1, 2 come out as 1, 2, 0.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const auto pa = a.second->Priority();
        const auto pb = b.second->Priority();
        return pa != pb ? pa > pb : a.first < b.first;
    });
    impressionTargets.clear();
    for (auto& [index, target] : ranked) {
        impressionTargets.push_back(std::move(target));
    }
}

void CrossPromoService::PrepareQueues() {
    if (!waterfallsSource_) {
        return;
    }
    // Every caller that prepares asks again; one request is enough for the process.
    if (waterfallsSource_->IsInitialized() || queuesRequested_) {
        Log::Warning("[CP] Queues preparation was already requested.");
        return;
    }
    // Covers the time until a response has been processed, during which the source's IsInitialized
    // is still false. Deinitialize clears it, so that a restarted service can ask again.
    queuesRequested_ = true;
    Log::Info("[CP] Queues preparation has been requested...");
    // The source may keep this lookup for longer than the service lives, so it captures a Ref and
    // tests it on each call.
    waterfallsSource_->Initialize([self = Engine::Ref<CrossPromoService>(this)](AdUnit adUnit) -> IAdUnitController* {
        return self ? self->GetAdUnitController(adUnit) : nullptr;
    });
    // Support for the more-games page is a second, optional interface of the same source object,
    // found by a cast.
    if (auto* moreGamesSource = dynamic_cast<IMoreGamesWaterfallSource*>(waterfallsSource_.get())) {
        moreGamesSource->AttachMoreGamesController(moreGamesController.get());
    } else {
        Log::Info("[CP] current waterfallSource does not support MoreGames.");
    }
}

void CrossPromoService::Deinitialize() {
    // Placed before the `isInitialized_` test, so the source is stopped even if Initialize broke
    // off after making it.
    if (waterfallsSource_) {
        waterfallsSource_->Deinitialize();
    }
    queuesRequested_ = false;
    if (!isInitialized_) {
        return;
    }
    for (auto& target : impressionTargets) {
        target->Deinitialize();
    }
    impressionTargets.clear();
    if (clickTarget) {
        clickTarget->Deinitialize();
    }
    for (auto* controller : ControllersInOrder()) {
        controller->Deinitialize();
    }
    assetsDownloadManager_->StopAllDownloads();
    configNode = nullptr;
    isInitialized_ = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups

std::vector<IAdUnitController*> CrossPromoService::ControllersInOrder() const {
    // Follows the numbers of AdUnit, not the order of construction; starting, stopping and the
    // full-screen check go through the controllers in this order.
    return {embeddedSquareController.get(), bannerController.get(),      interstitialController.get(),
            rewardedController.get(),       moreGamesController.get(),   interactiveIconsController.get()};
}

// A valid unit gives a controller that the service owns, and any other value throws, so callers
// use the result without a null test.
IAdUnitController* CrossPromoService::GetAdUnitController(AdUnit adUnit) {
    switch (adUnit) {
        case AdUnit::EmbeddedSquare:
            return embeddedSquareController.get();
        case AdUnit::Banner:
            return bannerController.get();
        case AdUnit::Interstitial:
            return interstitialController.get();
        case AdUnit::Rewarded:
            return rewardedController.get();
        case AdUnit::MoreGames:
            return moreGamesController.get();
        case AdUnit::InteractiveIcon:
            return interactiveIconsController.get();
    }
    throw std::out_of_range("adUnit");
}

// The result points into the config node, so read it at once and do not keep it across
// Deinitialize, which lets go of the node. It is null while no node is loaded.
AdUnitConfiguration* CrossPromoService::GetAdUnitConfiguration(AdUnit adUnit) {
    if (!configNode) {
        ToString(adUnit);  // Still refuses a value that is no unit.
        return nullptr;
    }
    switch (adUnit) {
        case AdUnit::EmbeddedSquare:
            return &configNode->embeddedSquareConfiguration;
        case AdUnit::Banner:
            return &configNode->bannerConfiguration;
        case AdUnit::Interstitial:
            return &configNode->interstitialConfiguration;
        case AdUnit::Rewarded:
            return &configNode->rewardedConfiguration;
        case AdUnit::MoreGames:
            return &configNode->moreGamesConfiguration;
        case AdUnit::InteractiveIcon:
            return &configNode->interactiveIconsConfiguration;
    }
    throw std::out_of_range("adUnit");
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit) {
    const auto* configuration = GetAdUnitConfiguration(adUnit);
    // Without a configuration the placement is empty, which the other overload answers with false.
    return IsAdAvailable(adUnit, configuration ? configuration->defaultPlacementIdentifier : std::string());
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit, const std::string& placement) {
    // Looked up before the empty-name test, so that an invalid unit throws whatever the placement
    // is.
    auto* controller = GetAdUnitController(adUnit);
    if (placement.empty()) {
        return false;
    }
    return controller->IsAdAvailableForPlacement(placement);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit) {
    const auto* configuration = GetAdUnitConfiguration(adUnit);
    if (!configuration) {
        return nullptr;
    }
    return GetAd(adUnit, configuration->defaultPlacementIdentifier);
}

// Passes an empty placement on to the controller, where IsAdAvailable would have stopped at it.
std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit, const std::string& placement) {
    return GetAdUnitController(adUnit)->GetAdForPlacement(placement);
}

bool CrossPromoService::IsFullscreenAdCurrentlyDisplayed() const {
    for (auto* controller : ControllersInOrder()) {
        // Controllers without the full-screen interface cast to null and are passed over.
        const auto* fullscreen = dynamic_cast<const IFullscreenAdController*>(controller);
        if (fullscreen && fullscreen->IsCurrentlyDisplayingFullscreenAd()) {
            return true;
        }
    }
    return false;
}

// Without a filter every ad may be shown. The question goes to the filter's installed-app check,
// not to its own method called CanShowAd.
bool CrossPromoService::CanShowAd(const AdFilterArgs& args) {
    return !adFilter_ || adFilter_->IsTargetAppNotInstalled(args);
}

// ---------------------------------------------------------------------------------------------------------------
// Impressions and clicks

void CrossPromoService::ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info, bool doAdvanceQueue) {
    // The task is not awaited here, so RunImpression has to catch and log its own errors.
    RunImpression(Engine::Ref<CrossPromoService>(this), adUnit, std::move(info), doAdvanceQueue);
}

Engine::Task<void> CrossPromoService::RunImpression(Engine::Ref<CrossPromoService> self, AdUnit adUnit,
                                                    DisplayedAdInfo info, bool doAdvanceQueue) {
    try {
        // The queue moves on before anything is reported, so an ad without tracking addresses or
        // with a failing report still makes room for the next one.
        if (doAdvanceQueue) {
            self->GetAdUnitController(adUnit)->AdvanceQueue(info.placementIdentifier);
        }
        if (info.impressionTrackingUrls.empty()) {
            co_return;
        }
        // The copies keep the targets alive while a request is on its way; a stopped service asks no further one.
        const auto targets = self->impressionTargets;
        // Targets come in falling priority: with 10 and 5, the second is asked only if the first
        // returns false. An exception leaves the loop, and the remaining targets are not asked.
        for (const auto& target : targets) {
            if (co_await target->ExecuteImpression(adUnit, info)) {
                break;
            }
            // The service may have gone or stopped during the await, so `self` is tested before
            // the flag is read through it.
            if (!self || !self->isInitialized_) {
                break;
            }
        }
    } catch (const std::exception& error) {
        Log::WarningFormat("[cp] Error when processing impression: {0}.", std::string(error.what()));
    }
}

Engine::Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info) {
    // The copy keeps the target alive while its requests are on their way.
    const auto target = clickTarget;
    try {
        if (!target) {
            // Leads to the catch below, so a click before Initialize is logged and answered with
            // false.
            throw std::logic_error("the click target has not been made");
        }
        // Awaiting inside the try block keeps the target's exceptions within reach of the catch.
        // The caller cannot tell such an error from a click that simply returned false.
        co_return co_await target->ExecuteClick(adUnit, std::move(info));
    } catch (const std::exception& error) {
        Log::WarningFormat("[cp] Error when processing click: {0}.", std::string(error.what()));
    }
    co_return false;
}

}  // namespace Vantorel::CrossPromo

// The assets service is declared as required, while the other three are named only as services to
// initialize before this one.
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoService, Engine::Object, INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({"Vantorel.Assets.IAssetsService"}),
                       Vantorel::InitializeAfterServicesAttribute(
                           {"Vantorel.Consent.IConsentService", "Vantorel.Consent.IAdvertisingIdService",
                            "Vantorel.Metadata.IApplicationMetadataService"})));
