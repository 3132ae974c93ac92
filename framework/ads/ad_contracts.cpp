/*
 * Turns ad states and results into text, narrows the service's generic controllers to the
 * interface of one kind, and registers the advertising contracts with the engine's type system. A
 * kind's result interface ties these together: its registration carries the default unit name, and
 * its type is what the service is given to find a controller. The registrations repeat the C++
 * inheritance by hand, so a changed base in the header needs the same change here.
 */
#include "framework/ads/ad_contracts.hpp"

#include "engine/core/format.hpp"

namespace Vantorel::Advertisements {

// The value is the index into the table, so the names must keep the enum's order: 3 gives "Ready".
// A value outside 0..9 comes back as its number; a negative one turns into a huge size_t, fails
// the same bound check and prints as, say, "-1".
std::string ToString(AdState state) {
    static constexpr const char* kNames[] = {"PreInitialization", "Preparing",  "PrepareFailed", "Ready",  "WillShow",
                                             "Showing",           "ShowFailed", "Clicked",       "Hidden", "Finished"};
    const auto index = static_cast<size_t>(state);
    return index < std::size(kNames) ? kNames[index] : std::to_string(static_cast<int>(state));
}

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// Guards the type pointer, which is null on a fresh result, so such a result can still be printed.
std::string AdResultBase::ProviderName() const {
    return ProviderType() ? std::string(ProviderType()->ShortName()) : "null";
}

// The placeholders are numbered, so the type is argument 0 although it is printed second. A fresh
// InterstitialAdResult gives "Result: WasSuccess: False Type: InterstitialAdResult Provider: null"
// and two trailing spaces.
std::string AdResultBase::ToString() const {
    return Engine::Format("Result: WasSuccess: {1} Type: {0} Provider: {2}  ", std::string(Type().ShortName()),
                          BoolText(WasSuccess()), ProviderName());
}

// The reward flag comes in as argument 2 and moves the provider to 3; the text and the argument
// list have to be renumbered together.
std::string RewardedAdResult::ToString() const {
    return Engine::Format("Result: WasSuccess: {1} WasRewarded: {2} Type: {0} Provider: {3}  ",
                          std::string(Type().ShortName()), BoolText(WasSuccess()), BoolText(WasRewarded()),
                          ProviderName());
}

// Two casts happen: the service's template casts the controller to IAdUnitController of the kind,
// then this one casts to the narrower interface. A null service, no controller or a class without
// either interface all end as null, so one check of the result covers every case.
IInterstitialController* AdvertisementsServiceExtensions::GetInterstitialController(IAdvertisementsService* service) {
    return service ? dynamic_cast<IInterstitialController*>(service->GetAdUnitController<IInterstitialAdResult>())
                   : nullptr;
}
IRewardedController* AdvertisementsServiceExtensions::GetRewardedController(IAdvertisementsService* service) {
    return service ? dynamic_cast<IRewardedController*>(service->GetAdUnitController<IRewardedAdResult>()) : nullptr;
}
// Hide and Destroy are declared on IBannerController, not on the generic controller, so callers
// need this cast to reach them.
IBannerController* AdvertisementsServiceExtensions::GetBannerController(IAdvertisementsService* service) {
    return service ? dynamic_cast<IBannerController*>(service->GetAdUnitController<IBannerAdResult>()) : nullptr;
}

}  // namespace Vantorel::Advertisements

namespace {
using namespace Vantorel::Advertisements;
using InterstitialProviderContract = IAdUnitProvider<IInterstitialAdResult>;
using RewardedProviderContract = IAdUnitProvider<IRewardedAdResult>;
using BannerProviderContract = IAdUnitProvider<IBannerAdResult>;
using InterstitialControllerContract = IAdUnitController<IInterstitialAdResult>;
using RewardedControllerContract = IAdUnitController<IRewardedAdResult>;
using BannerControllerContract = IAdUnitController<IBannerAdResult>;
}  // namespace

ENGINE_TYPE(Vantorel::Advertisements::IAdResult, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Advertisements::IBannerAdResult, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdResult),
            ATTRIBUTES(Vantorel::Advertisements::AdUnitNameAttribute("Banner")));
ENGINE_TYPE(Vantorel::Advertisements::IInterstitialAdResult, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdResult),
            ATTRIBUTES(Vantorel::Advertisements::AdUnitNameAttribute("Interstitial")));
ENGINE_TYPE(Vantorel::Advertisements::IRewardedAdResult, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdResult),
            ATTRIBUTES(Vantorel::Advertisements::AdUnitNameAttribute("Rewarded")));
// A class, not an interface, hence Engine::Object as its base; the three results below inherit
// from it and add just the interface of their kind.
ENGINE_TYPE(Vantorel::Advertisements::AdResultBase, Engine::Object, INTERFACES(Vantorel::Advertisements::IAdResult));
ENGINE_TYPE(Vantorel::Advertisements::BannerAdResult, Vantorel::Advertisements::AdResultBase,
            INTERFACES(Vantorel::Advertisements::IBannerAdResult));
ENGINE_TYPE(Vantorel::Advertisements::InterstitialAdResult, Vantorel::Advertisements::AdResultBase,
            INTERFACES(Vantorel::Advertisements::IInterstitialAdResult));
ENGINE_TYPE(Vantorel::Advertisements::RewardedAdResult, Vantorel::Advertisements::AdResultBase,
            INTERFACES(Vantorel::Advertisements::IRewardedAdResult));

ENGINE_TYPE(Vantorel::Advertisements::IAdState, Engine::NoBase, INTERFACE());
// None of these five has IAdState as a parent, so a class takes them on beside its provider
// contract.
ENGINE_TYPE(Vantorel::Advertisements::IHideableAdProvider, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Advertisements::IDestroyableAdProvider, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Advertisements::IPlacementCap, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Advertisements::ICrossPromoProvider, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Advertisements::IDummyProvider, Engine::NoBase, INTERFACE());
// Template instances are registered through an alias, with NAME spelling out the result interface.
// Each kind has its own entry, here and among the controllers below.
ENGINE_TYPE(InterstitialProviderContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitProvider<IInterstitialAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdState));
ENGINE_TYPE(RewardedProviderContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitProvider<IRewardedAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdState));
ENGINE_TYPE(BannerProviderContract, Engine::NoBase, NAME("Vantorel.Advertisements.IAdUnitProvider<IBannerAdResult>"),
            INTERFACE(), INTERFACES(Vantorel::Advertisements::IAdState));
ENGINE_TYPE(Vantorel::Advertisements::IAdUnitControllerBase, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdState));
// Of the two C++ bases only IAdUnitControllerBase is listed; IAdStateChangeEvents is left out for
// all three kinds.
ENGINE_TYPE(InterstitialControllerContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitController<IInterstitialAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdUnitControllerBase));
ENGINE_TYPE(RewardedControllerContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitController<IRewardedAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdUnitControllerBase));
ENGINE_TYPE(BannerControllerContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitController<IBannerAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdUnitControllerBase));
ENGINE_TYPE(Vantorel::Advertisements::IInterstitialController, Engine::NoBase, INTERFACE(),
            INTERFACES(InterstitialControllerContract));
ENGINE_TYPE(Vantorel::Advertisements::IRewardedController, Engine::NoBase, INTERFACE(),
            INTERFACES(RewardedControllerContract));
ENGINE_TYPE(Vantorel::Advertisements::IBannerController, Engine::NoBase, INTERFACE(),
            INTERFACES(BannerControllerContract));
ENGINE_TYPE(Vantorel::Advertisements::IAdvertisementsService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService), ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
