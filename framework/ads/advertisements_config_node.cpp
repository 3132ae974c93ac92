/*
 * Answers which selector and prepare setting belong to an ad kind by comparing the kind's short
 * name with the configured units. The controllers read both while they initialize, through
 * Current(). InitializeTypes fills in units for kinds without one, and should run before a
 * selector is looked up, since that lookup throws for an unknown kind while the unit lookup falls
 * back to defaults.
 */
#include "framework/ads/advertisements_config_node.hpp"

#include <stdexcept>

#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/selector_registry.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Advertisements::Configuration {

// "Vantorel.Advertisements.FirstReadySelector`1" becomes
// "Vantorel.Advertisements.FirstReadySelector", the form the registry is asked for; a name without
// the mark is returned unchanged.
std::string WithoutArity(const std::string& name) {
    const auto mark = name.find('`');
    return mark == std::string::npos ? name : name.substr(0, mark);
}

// Callers use the result without a null check, so a node must be returned even when no
// configuration is loaded.
std::shared_ptr<AdvertisementsConfigNode> AdvertisementsConfigNode::Current() {
    auto config = Core::Config();
    auto node = config ? config->GetConfigNode<AdvertisementsConfigNode>(Key) : nullptr;
    return node ? node : std::make_shared<AdvertisementsConfigNode>();
}

std::vector<const Engine::TypeInfo*> AdvertisementsConfigNode::GetAdResultTypes() {
    std::vector<const Engine::TypeInfo*> kinds;
    for (const auto* type : Utility::ReflectionUtility::GetInheritingTypes(Engine::TypeOf<IAdResult>(), true, true)) {
        // IAdResult itself is the common base and not a kind; implementing classes are left out by
        // the interface test.
        if (type->IsInterface() && type != &Engine::TypeOf<IAdResult>()) {
            kinds.push_back(type);
        }
    }
    return kinds;
}

AdvertisementsAdUnitConfiguration AdvertisementsConfigNode::GetConfigForAdUnit(const Engine::TypeInfo& kind) {
    for (const auto& unit : adUnitConfigs) {
        if (unit.adUnitResultType == kind.ShortName()) {
            return unit;
        }
    }
    Log::Info("[AdvertisementsConfigNode] No config found for " + std::string(kind.ShortName()) +
              ", default will be used.");
    // The default unit has prepareOnStart set, so a kind without an entry prepares by itself.
    return {};
}

std::string AdvertisementsConfigNode::GetSelectorTypeForAdUnit(const Engine::TypeInfo& kind) {
    for (const auto& unit : adUnitConfigs) {
        if (unit.adUnitResultType != kind.ShortName()) {
            continue;
        }
        if (unit.selectorType.empty()) {
            throw std::runtime_error("No selector type set for type " + kind.FullName() + " in " + Key);
        }
        // Only selectors of the kind can be named here: a patched name cannot make any other class.
        const auto name = WithoutArity(unit.selectorType);
        // An empty string tells MakeSelectorFor to use its fallback, unlike the exceptions, which
        // report a missing entry or an empty selector name.
        return SelectorRegistry::Knows(name) ? name : std::string();
    }
    throw std::runtime_error("No config found for type " + kind.FullName() + " in " + Key);
}

void AdvertisementsConfigNode::InitializeTypes() {
    const auto kinds = GetAdResultTypes();
    // The override is used only if its class is registered; otherwise new units would name a
    // selector that cannot be created.
    if (SelectorRegistry::Knows(WithoutArity(OverrideSelectorName))) {
        useTypeOverrideOnCreation_ = true;
    }
    for (const auto* kind : kinds) {
        const bool named = std::ranges::any_of(
            adUnitConfigs, [&](const auto& unit) { return unit.adUnitResultType == kind->ShortName(); });
        // Configured units are left as they are, so a second call adds nothing.
        if (named) {
            continue;
        }
        AdvertisementsAdUnitConfiguration unit;
        const auto* name = kind->FindAttribute<AdUnitNameAttribute>(false);
        unit.adUnitName = name ? name->adUnitName : std::string(kind->ShortName());
        unit.adUnitResultType = std::string(kind->ShortName());
        unit.prepareOnStart = true;
        // IMoreGamesAdResult keeps the default selector even when the override is available.
        unit.selectorType = useTypeOverrideOnCreation_ && kind->ShortName() != "IMoreGamesAdResult"
                                ? OverrideSelectorName
                                : DefaultSelectorName;
        adUnitConfigs.push_back(std::move(unit));
    }
}

}  // namespace Vantorel::Advertisements::Configuration

ENGINE_TYPE(Vantorel::Advertisements::Configuration::AdvertisementsAdUnitConfiguration, Engine::NoBase,
            FIELDS(adUnitName, adUnitResultType, selectorType, prepareOnStart));
// useTypeOverrideOnCreation_ is not among the fields, since InitializeTypes derives it from the
// registry.
ENGINE_TYPE(Vantorel::Advertisements::Configuration::AdvertisementsConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(adUnitConfigs, bannerRefreshTimeMs, timeoutPrepareAfterMs, useDummyProvidersOnDevice,
                   destroyBannersOnFocusLost, debugProviderStateChanges));
