#pragma once
// The plug points of cross-promotion: the ad units, a shown ad, a unit controller with its per-placement queues,
// the source of the queues, the impression and click targets and the filter that keeps installed games out.
// Implementations that the service makes by name derive from Engine::Object and register their type.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/ad_data.hpp"

namespace Vantorel::CrossPromo {

enum class AdUnit : int32_t {
    EmbeddedSquare = 0,
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    MoreGames = 4,
    InteractiveIcon = 5,
};

/// The six units in their order.
inline constexpr AdUnit kAdUnits[] = {AdUnit::EmbeddedSquare, AdUnit::Banner,    AdUnit::Interstitial,
                                      AdUnit::Rewarded,       AdUnit::MoreGames, AdUnit::InteractiveIcon};

/// The unit's name ("Banner"); throws std::out_of_range naming "adUnit" for any other value.
std::string ToString(AdUnit adUnit);

/// One event of a phone-side ad view: (ad id, event id, data).
using AdAction = std::function<void(const std::string& adId, const std::string& eventId, const std::string& data)>;

/// Who the promoted app is, for the installed-app question. Callers fill `bundleId` and `numericId` with the
/// promoted app's id and `name` with its display name.
struct AdFilterArgs {
    std::string bundleId;
    std::string numericId;
    std::string advertisingIdentifier;
    std::string idfv;
    std::string name;
};

/// One displayable promotion, made for one placement and one display.
class IAd {
public:
    virtual ~IAd() = default;
    virtual Engine::Event<>& Shown() = 0;
    virtual Engine::Event<>& Hidden() = 0;
    virtual Engine::Event<>& ShowFailed() = 0;
    virtual Engine::Event<>& Clicked() = 0;
    virtual void Show() = 0;
    virtual void Click() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void Impress() = 0;
};

/// A cross-promotion unit controller: one queue per placement; lookups fall back to the unit's default placement.
class IAdUnitController {
public:
    virtual ~IAdUnitController() = default;
    /// False until the first waterfall data arrived.
    virtual bool IsAvailable() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    /// A new ad object, or null when no ad of the placement is ready.
    virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
    virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
    virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
    virtual void AdvanceQueue(const std::string& placement) = 0;
};

/// A controller whose ads cover the screen.
class IFullscreenAdController {
public:
    virtual ~IFullscreenAdController() = default;
    virtual bool IsCurrentlyDisplayingFullscreenAd() const = 0;
};

/// Receives the more-games page and one display record per listed game, by the game's bundle id.
class IMoreGamesController {
public:
    virtual ~IMoreGamesController() = default;
    virtual void SetMoreGamesData(const std::string& contentUrl,
                                  const std::map<std::string, DisplayedAdInfo>& adInfos) = 0;
};

/// An attribution signature of another platform; read-only.
class IAdSignature {
public:
    virtual ~IAdSignature() = default;
    virtual std::string Signature() const = 0;
    virtual std::string Nonce() const = 0;
    virtual int64_t Timestamp() const = 0;
    virtual uint16_t CampaignId() const = 0;
    virtual std::string PromotedAppId() const = 0;
    virtual std::string PromotingAppId() const = 0;
};

/// Fetches the queues and hands each unit's entries to that unit's controller.
class IWaterfallsSource {
public:
    /// The controller of a unit; null once the service that gave it is gone.
    using GetAdController = std::function<IAdUnitController*(AdUnit)>;

    virtual ~IWaterfallsSource() = default;
    /// True once a response has been processed.
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(GetAdController getAdController) = 0;
    virtual void Deinitialize() = 0;
    /// Serves another platform; nothing here calls it.
    virtual Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(std::string promotedAppId,
                                                                                     AdUnit adUnit,
                                                                                     uint16_t fidelityType) = 0;
};

/// A source that also feeds the more-games page.
class IMoreGamesWaterfallSource {
public:
    virtual ~IMoreGamesWaterfallSource() = default;
    /// The controller outlives the source.
    virtual void AttachMoreGamesController(IMoreGamesController* controller) = 0;
};

/// Reports one impression; true means it was recorded and no further target is asked.
class IImpressionTarget {
public:
    virtual ~IImpressionTarget() = default;
    virtual int32_t Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual Engine::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) = 0;
};

/// Performs one click: its tracking and its destination. True means the click opened its destination itself.
class IClickTarget {
public:
    virtual ~IClickTarget() = default;
    virtual int32_t Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual Engine::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo adInfo) = 0;
};

/// Decides whether the promoted app is absent from the device.
class IAdFilter {
public:
    virtual ~IAdFilter() = default;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual bool CanShowAd(const AdFilterArgs& args) = 0;
    /// Empty when there is none.
    virtual std::string GetIosSchema(const AdFilterArgs& args) = 0;
    virtual bool IsTargetAppNotInstalled(const AdFilterArgs& args) = 0;
};

}  // namespace Vantorel::CrossPromo
