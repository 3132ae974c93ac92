/*
 * Chooses between one mediation provider and one cross-promotion provider and waits, within
 * bounds, for a choice to get ready. The constructor copies the ad unit's configuration section
 * into a shared object that remote values may later overwrite, so a selection reads the tuning
 * current at that moment. SelectProvider turns the impression counters into a preferred and a
 * fallback provider and tries them through PrepareOrTimeout. OnFinished moves those counters, so
 * the mix depends on finished ads being reported to the same selector object.
 */
#include "framework/ads/tavisk_selector.hpp"

#include <fmt/core.h>

#include <cctype>
#include <charconv>

#include "framework/ads/selector_registry.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Advertisements::Selectors {

namespace {

// The names of the remote values for one ad kind. possibleFirst may be null, which makes
// GetConfiguration leave that setting alone; the other keys are used without a null check and have
// to be set.
struct RemoteKeys {
    const char* possibleFirst;
    const char* maxNumber;
    const char* maxNumberAlternative;
    const char* interval;
    const char* intervalAlternative;
    const char* revenueThreshold;
};

template <class T>
const RemoteKeys* KeysOf() {
    static const RemoteKeys interstitial{"CpInterstitialPossibleFirst", "CPInterstitialMaxNumber",
                                         "SelvoInterstitialMaxNumber",  "CPInterstitialInterval",
                                         "SelvoInterstitialInterval",   "MediationInterstitialRevenueThreshold"};
    static const RemoteKeys rewarded{"CpRewardedPossibleFirst", "CPRewardedMaxNumber",
                                     "SelvoRewardedMaxNumber",  "CPRewardedInterval",
                                     "SelvoRewardedInterval",   "MediationRewardedRevenueThreshold"};
    // Banners have no key for going first, so crossPromoPossibleFirst keeps its configured value
    // for them.
    static const RemoteKeys banner{nullptr,
                                   "CPBannerMaxNumber",
                                   "SelvoBannerMaxNumber",
                                   "CPBannerInterval",
                                   "SelvoBannerInterval",
                                   "MediationBannerRevenueThreshold"};
    if constexpr (std::is_same_v<T, IInterstitialAdResult>) {
        return &interstitial;
    } else if constexpr (std::is_same_v<T, IRewardedAdResult>) {
        return &rewarded;
    } else if constexpr (std::is_same_v<T, IBannerAdResult>) {
        return &banner;
    } else {
        return nullptr;
    }
}

std::string Trim(std::string_view text) {
    // std::isspace is undefined for negative values other than EOF, so a byte above 127 needs the
    // cast where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Takes the whole trimmed text or nothing. " +12 " gives 12, while "12a", an empty text or a
// number beyond int32_t returns false and leaves value untouched, so an unreadable remote value
// keeps the earlier setting.
bool ParseInt(const std::string& raw, int32_t& value) {
    std::string text = Trim(raw);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
    }
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// Commas are dropped wherever they stand, so "1,250.5" becomes 1250.5 and a comma is never read as
// a decimal mark. As in ParseInt, value changes only on success.
bool ParseReal(const std::string& raw, double& value) {
    std::string text;
    for (char c : Trim(raw)) {
        if (c != ',') {  // Thousands separators of the invariant format.
            text.push_back(c);
        }
    }
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
    }
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

/// The first key when present, else the alternative; nothing when neither is.
const std::string* Pick(const Firebase::RemoteValues& values, const char* first, const char* alternative) {
    // A first key that is present wins even if its text cannot be parsed later; the alternative is
    // not tried in that case.
    if (auto found = values.find(first); found != values.end()) {
        return &found->second;
    }
    if (auto found = values.find(alternative); found != values.end()) {
        return &found->second;
    }
    return nullptr;
}

std::string Upper(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// Does not return null: without a configuration or without the node, the caller gets a fresh node
// holding the default values, and each such call makes a new one.
std::shared_ptr<TaviskSelectorConfigNode> TaviskSelectorConfigNode::Current() {
    auto config = Core::Config();
    auto node = config ? config->GetConfigNode<TaviskSelectorConfigNode>(Key) : nullptr;
    return node ? node : std::make_shared<TaviskSelectorConfigNode>();
}

template <class T>
void TaviskFirebaseConfigurationImporter<T>::ImportConfig() {
    if (!adUnitConfig) {
        return;
    }
    auto* service = Core::GetService<Firebase::IFirebaseRemoteConfigService>();
    if (!service) {
        return;
    }
    // The callback captures the shared section and not this, so the values may arrive after the
    // importer and its selector are gone and still find a live object to write to.
    auto section = adUnitConfig;
    service->FetchRemoteConfig(
        [section](const Firebase::RemoteValues& values) {
            TaviskFirebaseConfigurationImporter importer(section);
            importer.GetConfiguration(values);
        },
        nullptr);
}

// Overwrites just the settings whose keys are present and readable, so a partial set of remote
// values leaves the others as configured.
template <class T>
void TaviskFirebaseConfigurationImporter<T>::GetConfiguration(const Firebase::RemoteValues& values) {
    const RemoteKeys* keys = KeysOf<T>();
    if (!keys || !adUnitConfig) {
        return;
    }
    if (keys->possibleFirst) {
        if (auto found = values.find(keys->possibleFirst); found != values.end()) {
            // Case is ignored, but any other text, such as "1" or "yes", sets the flag to false
            // and does not keep the old value.
            adUnitConfig->crossPromoPossibleFirst = Upper(found->second) == "TRUE";
        }
    }
    if (const auto* text = Pick(values, keys->maxNumber, keys->maxNumberAlternative)) {
        ParseInt(*text, adUnitConfig->crossPromoMaxNumber);
    }
    if (const auto* text = Pick(values, keys->interval, keys->intervalAlternative)) {
        ParseInt(*text, adUnitConfig->crossPromoAdInterval);
    }
    if (auto found = values.find(keys->revenueThreshold); found != values.end()) {
        ParseReal(found->second, adUnitConfig->revenueThreshold);
    }
}

template <class T>
TaviskSelector<T>::TaviskSelector() {
    configNode_ = TaviskSelectorConfigNode::Current();
    const std::optional<TaviskSelectorAdUnitConfig>* section = nullptr;
    if constexpr (std::is_same_v<T, IInterstitialAdResult>) {
        logPreamble_ += ":Interstitial]";
        section = &configNode_->interstitialConfiguration;
    } else if constexpr (std::is_same_v<T, IRewardedAdResult>) {
        logPreamble_ += ":Rewarded]";
        section = &configNode_->rewardedVideoConfiguration;
    } else if constexpr (std::is_same_v<T, IBannerAdResult>) {
        logPreamble_ += ":Banner]";
        section = &configNode_->bannerConfiguration;
    }
    if (section && section->has_value()) {
        // A copy, so that remote values change the tuning of this selector and not the section in
        // the configuration node.
        adUnitConfig_ = std::make_shared<TaviskSelectorAdUnitConfig>(**section);
        if (configNode_->importFirebaseConfig) {
            importer_ = std::make_unique<TaviskFirebaseConfigurationImporter<T>>(adUnitConfig_);
            importer_->ImportConfig();
        }
    } else {
        // Remote values are not imported on this path, even with importFirebaseConfig set; the
        // defaults stay unless they are changed through Section().
        Log::Info("[TaviskSelector] No configuration found for " + KindName<T>() + ", creating default");
        adUnitConfig_ = std::make_shared<TaviskSelectorAdUnitConfig>();
    }
}

template <class T>
std::string TaviskSelector<T>::Since() const {
    return fmt::format("Time since startup {:.3f}s", Engine::Time::RealTime());
}

// Reduces the list to the first mediation and the first cross-promotion provider and orders the
// two by the counters. The checks then run from cheap to slow: the revenue test, a preferred
// provider that is already ready, a ready fallback for an immediate call, and at last the retry
// cycles. Null comes back for an empty list, for a cancellation seen at the start of a cycle and
// when the cycles are used up.
template <class T>
Engine::Task<ProviderPtr<T>> TaviskSelector<T>::SelectProvider(std::vector<ProviderPtr<T>> providers,
                                                               std::string placement, bool immediate,
                                                               Engine::CancellationToken token) {
    if (providers.empty()) {
        Log::Info(logPreamble_ + " No providers found, returning null.");
        co_return nullptr;
    }
    Log::InfoFormat("{0} Selecting from {1} providers, {2}", logPreamble_, static_cast<int>(providers.size()), Since());
    ProviderPtr<T> mediation;
    ProviderPtr<T> crossPromo;
    for (const auto& provider : providers) {
        const bool isCrossPromo = dynamic_cast<const ICrossPromoProvider*>(provider.get()) != nullptr;
        if (isCrossPromo && !crossPromo) {
            crossPromo = provider;
        } else if (!isCrossPromo && !mediation) {
            mediation = provider;
        }
    }
    // With only one sort of provider there is nothing to mix. Counters, threshold and retries are
    // passed over, and the provider comes back after a single PrepareAsync whether or not it is
    // ready, so the caller has to look at IsReady.
    if (!mediation) {
        Log::Warning(logPreamble_ + " No mediation provider found for result " + KindName<T>());
        if (crossPromo) {
            co_return co_await AdvertisementsExtensions::PrepareAsync<T>(crossPromo, placement, token);
        }
        co_return nullptr;
    }
    if (!crossPromo) {
        Log::Warning(logPreamble_ + " No cross promo provider found for result " + KindName<T>());
        co_return co_await AdvertisementsExtensions::PrepareAsync<T>(mediation, placement, token);
    }
    const auto& config = *adUnitConfig_;
    // A maximum of 3 lets cross-promotion through while the counter is 0, 1 or 2; a maximum below
    // 1 lifts the limit.
    const bool underLimit = config.crossPromoMaxNumber < 1 || crossPromoAdCounter_ < config.crossPromoMaxNumber;
    // When cross-promotion may not go first, one successful impression of another provider has to
    // come before it.
    const bool mayCrossPromo = config.crossPromoPossibleFirst || firstNonCpFired_;
    // With an interval of 2, two mediation impressions bring the counter to 2 and the next
    // selection prefers cross-promotion, whose success sets the counter back to 0. The interval 0
    // needs its own test, because a counter of 0 would already satisfy the comparison.
    const bool preferCrossPromo = config.crossPromoAdInterval != 0 &&
                                  nonCrossPromoAdCounter_ >= config.crossPromoAdInterval && mayCrossPromo && underLimit;
    const auto preferred = preferCrossPromo ? crossPromo : mediation;
    const auto fallback = preferCrossPromo ? mediation : crossPromo;

    const double expected = preferred->ExpectedRevenue();
    if (config.revenueThreshold > 0) {
        Log::InfoFormat("{0} Ad expected revenue (cpm) is {1}, compared to set revenue threshold {2}.", logPreamble_,
                        expected * 1000, config.revenueThreshold);
    }
    // The threshold is per thousand impressions, hence the factor: an expected revenue of 0.002
    // becomes 2 and falls below a threshold of 5. If the fallback does not get ready in time,
    // mediation stays preferred and the selection goes on, so a low price delays mediation but
    // does not rule it out.
    if (preferred == mediation && expected * 1000 < config.revenueThreshold) {
        Log::Info(logPreamble_ + " Ad expected revenue (cpm) is below revenue threshold for " +
                  ProviderName<T>(preferred) + ", it will now fallback to another provider.");
        if (co_await PrepareOrTimeout(fallback, placement, token)) {
            co_return fallback;
        }
    }
    if (preferred->IsReady()) {
        co_return preferred;
    }
    // An immediate call takes a ready fallback instead of waiting for the preferred provider; when
    // neither is ready, it waits like any other call.
    if (immediate) {
        if (fallback->IsReady()) {
            Log::Info(
                logPreamble_ +
                " Immediate call is true, and fallback provider is ready, returning fallback provider: " + Since());
            co_return fallback;
        }
        Log::Info(logPreamble_ +
                  " Immediate call is true, but fallback provider is not ready, proceeding with normal procedure: " +
                  Since());
    }
    // With the default tuning a cycle takes up to 1000 ms for the preferred provider, 1000 ms for
    // the fallback and a pause of 100 ms, so three cycles end with null after about 6.3 seconds at
    // most. A retryCount of 0 skips the loop and gives null without an attempt.
    for (int32_t i = 0; i < adUnitConfig_->retryCount; ++i) {
        if (token.IsCancellationRequested()) {
            Log::Info(logPreamble_ + " Cancellation requested, returning null " + Since());
            co_return nullptr;
        }
        Log::InfoFormat("{0} starting cycle {1} of {2} preferred provider is {3} {4} immediate={5}", logPreamble_,
                        i + 1, adUnitConfig_->retryCount + 1, ProviderName<T>(preferred), Since(),
                        immediate ? "True" : "False");
        if (co_await PrepareOrTimeout(preferred, placement, token)) {
            auto* cap = dynamic_cast<IPlacementCap*>(preferred.get());
            // The cap is asked after the prepare has succeeded. A capped provider is still
            // returned when the fallback cannot be made ready, so this path does not end in null.
            if (cap && cap->IsCapped(placement)) {
                Log::Info(logPreamble_ + " Mediation cap reached for " + ProviderName<T>(preferred) +
                          ", trying callback");
                if (co_await PrepareOrTimeout(fallback, placement, token)) {
                    co_return fallback;
                }
                co_return preferred;
            }
            co_return preferred;
        }
        // Mediation may step in as the fallback without conditions, cross-promotion only within
        // its limit and its rule for going first. The interval plays no part here: with a maximum
        // of 3 and two impressions counted, cross-promotion can fill in for a failed mediation at
        // any point of the interval.
        if ((underLimit && mayCrossPromo) || fallback == mediation) {
            if (co_await PrepareOrTimeout(fallback, placement, token)) {
                Log::Info(logPreamble_ + " Selector returns fallback provider " + Since());
                co_return fallback;
            }
        }
        co_await Engine::Delay(configNode_->waitBeforeRetry / 1000.0, token);
        // A cancellation during the attempts or the pause leaves as an exception, whereas one
        // noticed before the first cycle gives null.
        token.ThrowIfCancellationRequested();
    }
    Log::InfoFormat("{0} Selector failed to find a provider after {1} retries, {2}", logPreamble_,
                    adUnitConfig_->retryCount, Since());
    co_return nullptr;
}

// Races one prepare against mediationTimeout, which bounds cross-promotion providers too, and
// answers whether the provider is ready. Failure, time-out and cancellation all come back as
// false, so the caller simply moves on to its next choice. A provider that gets ready after the
// time-out is found ready by a later attempt, since PrepareAsync checks IsReady first.
template <class T>
Engine::Task<bool> TaviskSelector<T>::PrepareOrTimeout(ProviderPtr<T> provider, std::string placement,
                                                       Engine::CancellationToken token) {
    auto timeout = Engine::Delay(adUnitConfig_->mediationTimeout / 1000.0, token);
    Engine::Task<ProviderPtr<T>> prepare;
    try {
        prepare = AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token);
    } catch (const std::exception& error) {
        Log::Info(logPreamble_ + " Provider prepare resulted in exception: " + error.what() + " stack: ");
        co_return false;
    }
    // The order of the arguments gives first its meaning: 0 is the prepare, 1 the time-out.
    const size_t first = co_await Engine::WhenAny(prepare, timeout);
    // Tested before the winner is looked at, so a cancelled wait gives false even if the provider
    // has become ready meanwhile.
    if (token.IsCancellationRequested()) {
        Log::Info(logPreamble_ + " Cancellation requested");
        co_return false;
    }
    if (first == 0) {
        if (prepare.IsFailed()) {
            try {
                // Called for its exception alone, so that the reason for the failure reaches the
                // log.
                prepare.Result();
            } catch (const std::exception& error) {
                Log::Info(logPreamble_ + " Provider prepare resulted in exception: " + error.what() + " stack: ");
            }
            co_return false;
        }
        // A finished prepare does not prove success, because PrepareAsync also hands back a
        // provider whose state turned to something other than ready.
        co_return provider->IsReady();
    }
    Log::InfoFormat("{0} PrepareOrTimeout: Timeout occured after {1} ms for {2} isReady={3}, provider task {4} ",
                    logPreamble_, adUnitConfig_->mediationTimeout, ProviderName<T>(provider),
                    provider->IsReady() ? "True" : "False", prepare.IsDone() ? "finished" : "running");
    co_return false;
}

// Feeds the next selection; an impression without success changes no counter. For the successful
// sequence mediation, cross-promotion, mediation, nonCrossPromoAdCounter_ goes 1, 0, 1 and
// crossPromoAdCounter_ goes 0, 1, 1.
template <class T>
void TaviskSelector<T>::OnFinished(const T& result) {
    Log::InfoFormat("{0} Selector got Finished signal, result was success: {1}, {2}", logPreamble_,
                    result.WasSuccess() ? "True" : "False", Since());
    if (!result.WasSuccess()) {
        return;
    }
    // A result without a provider type is counted as a non-cross-promotion impression.
    const auto* provider = result.ProviderType();
    if (provider &&
        Utility::ReflectionUtility::InheritsOrImplements(*provider, Engine::TypeOf<ICrossPromoProvider>())) {
        ++crossPromoAdCounter_;
        Log::InfoFormat("{0}  Selector discovered successful crosspromo impression (total of {1})", logPreamble_,
                        crossPromoAdCounter_);
        nonCrossPromoAdCounter_ = 0;
        return;
    }
    ++nonCrossPromoAdCounter_;
    if (!firstNonCpFired_) {
        Log::InfoFormat("{0} Selector discovered first successful non-crosspromo impression (nr {1})", logPreamble_,
                        nonCrossPromoAdCounter_);
    }
    firstNonCpFired_ = true;
}

// The member bodies stand here and not in the header, so other source files link against these
// instantiations; a further ad kind needs lines of its own.
template class TaviskFirebaseConfigurationImporter<IInterstitialAdResult>;
template class TaviskFirebaseConfigurationImporter<IRewardedAdResult>;
template class TaviskFirebaseConfigurationImporter<IBannerAdResult>;
template class TaviskSelector<IInterstitialAdResult>;
template class TaviskSelector<IRewardedAdResult>;
template class TaviskSelector<IBannerAdResult>;

}  // namespace Vantorel::Advertisements::Selectors

namespace {
[[maybe_unused]] const bool registered = Vantorel::Advertisements::SelectorRegistry::RegisterForAllKinds<
    Vantorel::Advertisements::Selectors::TaviskSelector>("Vantorel.Advertisements.Selectors.TaviskSelector");
}

ENGINE_TYPE(Vantorel::Advertisements::Selectors::TaviskSelectorAdUnitConfig, Engine::NoBase,
            FIELDS(mediationTimeout, retryCount, crossPromoAdInterval, crossPromoMaxNumber, crossPromoPossibleFirst,
                   revenueThreshold));
ENGINE_TYPE(Vantorel::Advertisements::Selectors::TaviskSelectorConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(importFirebaseConfig, interstitialConfiguration, rewardedVideoConfiguration, bannerConfiguration,
                   waitBeforeRetry));
