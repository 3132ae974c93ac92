#pragma once
// What every part of advertising and every caller of it shares: the ten states of an ad source, the record of
// one shown ad and of one paid impression, the full-screen notifications, and the contracts of the provider (one
// ad source of one kind), the selector (who serves a request), the controller (one per kind) and the service.
// A kind is named by its result interface: IInterstitialAdResult, IRewardedAdResult, IBannerAdResult.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/core/type.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Advertisements {

enum class AdState : int32_t {
    PreInitialization = 0,
    Preparing = 1,
    PrepareFailed = 2,
    Ready = 3,
    WillShow = 4,
    Showing = 5,
    ShowFailed = 6,
    Clicked = 7,
    Hidden = 8,
    Finished = 9,
};
std::string ToString(AdState state);

/// The outcome of one shown ad. The provider fills the flags; the controller adds who served it.
class IAdResult {
public:
    virtual ~IAdResult() = default;
    virtual bool WasSuccess() const = 0;
    virtual void SetWasSuccess(bool value) = 0;
    /// Empty when none was given.
    virtual const std::string& ErrorDescription() const = 0;
    virtual void SetErrorDescription(std::string value) = 0;
    virtual const std::string& Placement() const = 0;
    virtual void SetPlacement(std::string value) = 0;
    virtual bool WasClicked() const = 0;
    virtual void SetWasClicked(bool value) = 0;
    /// The class of the provider that produced the result; null until the controller sets it.
    virtual const Engine::TypeInfo* ProviderType() const = 0;
    virtual void SetProviderType(const Engine::TypeInfo* type) = 0;
    virtual std::string ToString() const = 0;
};
class IBannerAdResult : public virtual IAdResult {};
class IInterstitialAdResult : public virtual IAdResult {};
class IRewardedAdResult : public virtual IAdResult {
public:
    virtual bool WasRewarded() const = 0;
    virtual void SetWasRewarded(bool value) = 0;
};

/// On a result interface: the unit name the configuration uses for it by default.
struct AdUnitNameAttribute : Engine::Attribute {
    std::string adUnitName;
    explicit AdUnitNameAttribute(std::string name) : adUnitName(std::move(name)) {}
};

class AdResultBase : public Engine::Object, public virtual IAdResult {
public:
    explicit AdResultBase(std::string placement = {}) : placement_(std::move(placement)) {}
    bool WasSuccess() const override { return wasSuccess_; }
    void SetWasSuccess(bool value) override { wasSuccess_ = value; }
    const std::string& ErrorDescription() const override { return errorDescription_; }
    void SetErrorDescription(std::string value) override { errorDescription_ = std::move(value); }
    const std::string& Placement() const override { return placement_; }
    void SetPlacement(std::string value) override { placement_ = std::move(value); }
    bool WasClicked() const override { return wasClicked_; }
    void SetWasClicked(bool value) override { wasClicked_ = value; }
    const Engine::TypeInfo* ProviderType() const override { return providerType_; }
    void SetProviderType(const Engine::TypeInfo* type) override { providerType_ = type; }
    std::string ToString() const override;

protected:
    std::string ProviderName() const;

private:
    bool wasSuccess_ = false;
    std::string errorDescription_;
    std::string placement_;
    bool wasClicked_ = false;
    const Engine::TypeInfo* providerType_ = nullptr;
};
class BannerAdResult : public AdResultBase, public virtual IBannerAdResult {
public:
    using AdResultBase::AdResultBase;
};
class InterstitialAdResult : public AdResultBase, public virtual IInterstitialAdResult {
public:
    using AdResultBase::AdResultBase;
};
class RewardedAdResult : public AdResultBase, public virtual IRewardedAdResult {
public:
    using AdResultBase::AdResultBase;
    bool WasRewarded() const override { return wasRewarded_; }
    void SetWasRewarded(bool value) override { wasRewarded_ = value; }
    std::string ToString() const override;

private:
    bool wasRewarded_ = false;
};

/// The revenue of one paid impression, in US dollars as the ad network reports it.
class IAdImpressionInfo {
public:
    virtual ~IAdImpressionInfo() = default;
    virtual const std::string& Mediation() const = 0;
    virtual const std::string& AdNetwork() const = 0;
    virtual const std::string& AdFormat() const = 0;
    virtual const std::string& AdUnitId() const = 0;
    virtual const std::string& Placement() const = 0;
    virtual double Revenue() const = 0;
};
class AdImpressionInfo : public IAdImpressionInfo {
public:
    AdImpressionInfo(std::string mediation, std::string placement, double revenue, std::string adNetwork,
                     std::string adFormat, std::string adUnitId)
        : mediation_(std::move(mediation)),
          adNetwork_(std::move(adNetwork)),
          adFormat_(std::move(adFormat)),
          adUnitId_(std::move(adUnitId)),
          placement_(std::move(placement)),
          revenue_(revenue) {}
    const std::string& Mediation() const override { return mediation_; }
    const std::string& AdNetwork() const override { return adNetwork_; }
    const std::string& AdFormat() const override { return adFormat_; }
    const std::string& AdUnitId() const override { return adUnitId_; }
    const std::string& Placement() const override { return placement_; }
    double Revenue() const override { return revenue_; }

private:
    std::string mediation_, adNetwork_, adFormat_, adUnitId_, placement_;
    double revenue_;
};

namespace Events {
class IAdEvent {
public:
    virtual ~IAdEvent() = default;
};
class FullscreenAdShownEvent : public IAdEvent {};
class FullscreenAdHiddenEvent : public IAdEvent {};
template <class E>
class IAdEventHandler {
public:
    virtual ~IAdEventHandler() = default;
    virtual void OnAdEvent(const E& event) = 0;
};
}  // namespace Events

class IAdState {
public:
    virtual ~IAdState() = default;
    virtual AdState State() const = 0;
    /// Raised with the new state on every change, also a repeated one.
    virtual Engine::Event<AdState>& StateChanged() = 0;
};

template <class T>
class IAdUnitProvider : public virtual IAdState {
public:
    using Result = T;
    virtual std::shared_ptr<T> CurrentResult() = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual void Prepare(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;
    virtual bool IsReady() const = 0;
    /// Revenue of the loaded ad per impression; the mediation selector compares it with its threshold.
    virtual double ExpectedRevenue() const = 0;
};
template <class T>
using ProviderPtr = std::shared_ptr<IAdUnitProvider<T>>;

/// The provider's class name for log lines; "null" without one.
template <class T>
std::string ProviderName(const ProviderPtr<T>& provider) {
    return provider ? std::string(dynamic_cast<const Engine::Object&>(*provider).Type().ShortName()) : "null";
}

class IHideableAdProvider {
public:
    virtual ~IHideableAdProvider() = default;
    virtual void Hide() = 0;
};
class IDestroyableAdProvider {
public:
    virtual ~IDestroyableAdProvider() = default;
    virtual void Destroy() = 0;
};
class IPlacementCap {
public:
    virtual ~IPlacementCap() = default;
    virtual bool IsCapped(const std::string& placement) = 0;
};
/// Marks a provider of the maker's own cross-promotion; such providers accept tracking parameters.
class ICrossPromoProvider {
public:
    virtual ~ICrossPromoProvider() = default;
    virtual void AddTrackingParameter(const std::string& key, const std::string& value) = 0;
};
/// Providers with this marker are never created by the controllers.
class IDummyProvider {
public:
    virtual ~IDummyProvider() = default;
};

class ISelectorMarker {
public:
    virtual ~ISelectorMarker() = default;
};
template <class T>
class ISelector : public ISelectorMarker {
public:
    /// The provider that should serve a request, or null. `immediate`: the caller wants to show at once.
    virtual Engine::Task<ProviderPtr<T>> SelectProvider(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                        bool immediate, Engine::CancellationToken token) = 0;
    virtual void OnFinished(const T& result) = 0;
    virtual std::string ClassName() const = 0;
};

inline constexpr const char* kDefaultPlacement = "default";

class IAdUnitControllerBase : public virtual IAdState {
public:
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual void Prepare(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;
    void Prepare() { Prepare(kDefaultPlacement); }
    void Show() { Show(kDefaultPlacement); }
};

template <class T>
class IAdStateChangeEvents {
public:
    virtual ~IAdStateChangeEvents() = default;
    virtual Engine::Event<>& Ready() = 0;
    virtual Engine::Event<>& PrepareFailed() = 0;
    virtual Engine::Event<>& WillShow() = 0;
    virtual Engine::Event<>& Showing() = 0;
    virtual Engine::Event<>& ShowFailed() = 0;
    virtual Engine::Event<>& Clicked() = 0;
    virtual Engine::Event<const T&>& Finished() = 0;
};

template <class T>
class IAdUnitController : public virtual IAdUnitControllerBase, public virtual IAdStateChangeEvents<T> {
public:
    using IAdUnitControllerBase::Prepare;
    using IAdUnitControllerBase::Show;
    virtual ProviderPtr<T> CurrentProvider() const = 0;
    virtual void Prepare(std::function<void(bool)> callback, const std::string& placement) = 0;
    virtual void Show(std::function<void(const T&)> callback, const std::string& placement) = 0;
    void Prepare(std::function<void(bool)> callback) { Prepare(std::move(callback), kDefaultPlacement); }
    void Show(std::function<void(const T&)> callback) { Show(std::move(callback), kDefaultPlacement); }
    virtual bool IsReady() = 0;
};

class IInterstitialController : public virtual IAdUnitController<IInterstitialAdResult> {};
class IRewardedController : public virtual IAdUnitController<IRewardedAdResult> {};
class IBannerController : public virtual IAdUnitController<IBannerAdResult> {
public:
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class IAdvertisementsService : public virtual ICoreService {
public:
    /// The controller of the kind, or null.
    template <class T>
    IAdUnitController<T>* GetAdUnitController() {
        return dynamic_cast<IAdUnitController<T>*>(GetAdUnitController(Engine::TypeOf<T>()));
    }
    virtual IAdUnitControllerBase* GetAdUnitController(const Engine::TypeInfo& kind) = 0;
    /// One paid impression; raised on the main thread.
    virtual Engine::Event<std::shared_ptr<const IAdImpressionInfo>>& AdImpression() = 0;
    /// True when a full-screen ad starts, false when it ends.
    virtual Engine::Event<bool>& FullscreenAdShown() = 0;
};

class AdvertisementsServiceExtensions {
public:
    static IInterstitialController* GetInterstitialController(IAdvertisementsService* service);
    static IRewardedController* GetRewardedController(IAdvertisementsService* service);
    static IBannerController* GetBannerController(IAdvertisementsService* service);
};

/// The name of the kind's interface, as "IRewardedAdResult".
template <class T>
std::string KindName() {
    return std::string(Engine::TypeOf<T>().ShortName());
}

}  // namespace Vantorel::Advertisements
