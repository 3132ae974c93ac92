/*
 * Builds the working list of promoted apps from the packaged table, finds which entry is the
 * running game's, and answers which other apps can be offered. Readers of the table go through
 * `Instance`, which loads the asset, runs `Init` and drops cached lists whose raw pointers
 * belonged to an earlier table. Finding the own entry depends on the SDK facade having started, so
 * `currentAppState_` first counts attempts and later holds an index or -1. The availability lists
 * combine that answer with the link checks of `DisplayAppCrossPromo`.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "framework/core/core.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/display_app_cross_promo.hpp"

// Only the authored list is registered as a field; the working list and `isInited` are filled at
// run time by `Init`.
ENGINE_TYPE(DisplayAppCrossPromoConfig, Engine::Object, FIELDS(crossPromoSettings));

namespace {

/// The facade has not read its local configuration yet, so the app's id cannot be known.
class FacadeNotStarted : public std::exception {
public:
    const char* what() const noexcept override { return "the SDK facade has not started yet"; }
};

// Throws while the facade is not started, so that "not known yet" takes the retry path in
// `LookUpCurrentApp`, whereas an empty id is a final answer.
std::string AskAppId() {
    if (!Vantorel::Tavisk::IsStarted()) {
        throw FacadeNotStarted();
    }
    return Vantorel::Tavisk::GetAppId();
}

using InfoTest = bool (*)(std::string_view);

/// The entries other than the running game's for whose app `test` holds, in table order.
void BuildAvailable(std::vector<const DisplayAppCrossPromoInfo*>& into, InfoTest test) {
    auto* config = DisplayAppCrossPromoConfig::Instance();  // First: a table let go takes its lists with it.
    // A filled list is kept as it is. An empty one is built again on the next call, so asking too
    // early does not fix an empty answer.
    if (!into.empty() || config == nullptr) {
        return;
    }
    const auto own = DisplayAppCrossPromoConfig::CurrentAppSettingsEnum();
    for (const auto& info : config->usedCrossPromoSettings) {
        // While the own entry is unknown `own` is NONE, and this comparison then skips just the
        // entries whose app type does not parse.
        if (info->AppEnumType() != own && test(info->AppTypeID)) {
            into.push_back(info.get());
        }
    }
}

const DisplayAppCrossPromoInfo* FindMatching(std::string_view appType, bool (DisplayAppCrossPromoInfo::*test)() const) {
    auto* config = DisplayAppCrossPromoConfig::Instance();
    if (config == nullptr) {
        return nullptr;
    }
    for (const auto& info : config->usedCrossPromoSettings) {
        // An entry that matches the id but fails `test` does not end the search, so a later entry
        // of the same app can still answer.
        if (info->IsEqualsAppID(appType, true) && (info.get()->*test)()) {
            return info.get();
        }
    }
    return nullptr;
}

}  // namespace

// The promotions' table, forty entries, is the largest file the menu's first build loads: a worker parses it
// while the first scene is built, before the more-games panel asks for it.
ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    Engine::Resources::PrefetchAsset<DisplayAppCrossPromoConfig>(DisplayAppCrossPromoConfig::AssetName);
}

DisplayAppCrossPromoConfig* DisplayAppCrossPromoConfig::Instance() {
    if (!instance_) {
        // A table loaded before and let go since leaves lists that point into its entries.
        availableIcons_.clear();
        availableInterstitials_.clear();
        availableRewardVideos_.clear();
        instance_ = Engine::Resources::LoadAsset<DisplayAppCrossPromoConfig>(AssetName);
        if (!instance_) {
            // The game cannot offer any promoted app without its table; it plays on without.
            Engine::Console::Error("[DisplayAppCrossPromoConfig] No packaged table '{}'", AssetName);
            // `instance_` stays null, so the next call tries the load again and logs again.
            return nullptr;
        }
        instance_->Init();
    }
    return instance_.Get();
}

void DisplayAppCrossPromoConfig::Init() {
    if (isInited) {
        return;
    }
    usedCrossPromoSettings.clear();
    for (auto& authored : crossPromoSettings) {
        authored.OnLoaded();
        // The working list holds copies, so merges from scenes leave the authored fields alone.
        // Each copy has its own heap object, so pointers handed out stay valid when the list
        // grows.
        usedCrossPromoSettings.push_back(std::make_shared<DisplayAppCrossPromoInfo>(authored));
    }
    isInited = true;
}

void DisplayAppCrossPromoConfig::AddAdditionalCrossPromoInfos(const std::vector<DisplayAppCrossPromoInfo>& infos) {
    auto* config = Instance();
    if (config == nullptr) {
        return;
    }
    for (const auto& supplied : infos) {
        auto entry = std::make_shared<DisplayAppCrossPromoInfo>(supplied);
        entry->OnLoaded();
        // Entries are matched by ad-set name. A known one is updated in place, which keeps its
        // address and index; a new one goes to the end, so an index already stored in
        // `currentAppState_` still fits. Two new entries with the same name in one call end up
        // merged.
        const auto found = std::find_if(config->usedCrossPromoSettings.begin(), config->usedCrossPromoSettings.end(),
                                        [&](const auto& known) { return *known == *entry; });
        if (found != config->usedCrossPromoSettings.end()) {
            (*found)->UpdateInfos(*entry);
        } else {
            config->usedCrossPromoSettings.push_back(std::move(entry));
        }
    }
}

const DisplayAppCrossPromoInfo* DisplayAppCrossPromoConfig::CurrentAppSettingsInfo() {
    auto* config = Instance();
    if (config == nullptr) {
        return nullptr;
    }
    // Outside -999 to -995 the lookup is settled: 3 means the fourth entry, -1 means none.
    if (currentAppState_ < kFirstLookupState || currentAppState_ > kLastLookupState) {
        // The index outlives a reload of the table, so it is checked against the present list
        // before use.
        if (currentAppState_ < 0 || currentAppState_ >= static_cast<int>(config->usedCrossPromoSettings.size())) {
            return nullptr;
        }
        return config->usedCrossPromoSettings[currentAppState_].get();
    }
    LookUpCurrentApp();
    if (currentAppState_ >= 0) {
        return config->usedCrossPromoSettings[currentAppState_].get();
    }
    return nullptr;
}

void DisplayAppCrossPromoConfig::LookUpCurrentApp() {
    std::string appId;
    try {
        appId = AskAppId();
    } catch (const std::exception& error) {
        Engine::Console::Error(std::string("[ZUNTA] [DisplayAppCrossPromoConfig] ex: ") + error.what());
        // The states -999 to -995 give five rounds. A failure at -995 has no round left and
        // settles on -1, after which the facade is not asked again.
        if (currentAppState_ == kLastLookupState) {
            currentAppState_ = kNoOwnEntry;
            return;
        }
        if (auto* host = Core::FrameHost()) {
            // A new failure replaces the pending retry, so several calls before it fires use up
            // one round, not one each.
            if (retryInvoke_ != 0) {
                host->CancelInvokeAfter(retryInvoke_);
            }
            retryInvoke_ = host->InvokeAfter(&DisplayAppCrossPromoConfig::RetryLookUp, Engine::Time::FixedDelta());
        }
        return;
    }
    currentAppState_ = kNoOwnEntry;
    // An empty id must not reach the search, where it would match an entry that has no Android
    // package id.
    if (appId.empty()) {
        return;
    }
    // Relies on the caller having gone through `Instance`, since `instance_` is not checked here.
    const auto& list = instance_->usedCrossPromoSettings;
    for (size_t index = 0; index < list.size(); ++index) {
        if (list[index]->AppID_GP == appId) {
            currentAppState_ = static_cast<int>(index);
            return;
        }
    }
}

// Moves the counter on by one, such as -999 to -998, without asking the facade; the next
// `CurrentAppSettingsInfo` call does that.
void DisplayAppCrossPromoConfig::RetryLookUp() {
    retryInvoke_ = 0;
    if (currentAppState_ >= kFirstLookupState && currentAppState_ < kLastLookupState) {
        ++currentAppState_;
    }
}

DisplayAppEnumType DisplayAppCrossPromoConfig::CurrentAppSettingsEnum() {
    // Only a real app type is cached; NONE leads to another look at the own entry on each call.
    if (currentAppEnum_ == DisplayAppEnumType::NONE) {
        if (const auto* own = CurrentAppSettingsInfo()) {
            currentAppEnum_ = own->AppEnumType();
        }
    }
    return currentAppEnum_;
}

const std::vector<const DisplayAppCrossPromoInfo*>& DisplayAppCrossPromoConfig::AllAvailableIconInfos() {
    BuildAvailable(availableIcons_, [](std::string_view app) { return DisplayAppCrossPromo::IsUrlIconAvailable(app); });
    return availableIcons_;
}

const std::vector<const DisplayAppCrossPromoInfo*>& DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos() {
    BuildAvailable(availableInterstitials_,
                   [](std::string_view app) { return DisplayAppCrossPromo::IsUrlInterstitialAvailable(app); });
    return availableInterstitials_;
}

const std::vector<const DisplayAppCrossPromoInfo*>& DisplayAppCrossPromoConfig::AllAvailableRewardVideoInfos() {
    BuildAvailable(availableRewardVideos_,
                   [](std::string_view app) { return DisplayAppCrossPromo::IsUrlRewardVideoAvailable(app); });
    return availableRewardVideos_;
}

const DisplayAppCrossPromoInfo* DisplayAppCrossPromoConfig::GetAppSettingsInfo(DisplayAppEnumType appType) {
    return GetAppSettingsInfo(DisplayAppName(appType));
}

const DisplayAppCrossPromoInfo* DisplayAppCrossPromoConfig::GetAppSettingsInfo(std::string_view appType) {
    return FindMatching(appType, &DisplayAppCrossPromoInfo::IsIconAvailable);
}

bool DisplayAppCrossPromoConfig::IsIconAvailable(DisplayAppEnumType appType) {
    return IsIconAvailable(DisplayAppName(appType));
}

bool DisplayAppCrossPromoConfig::IsIconAvailable(std::string_view appType) {
    return FindMatching(appType, &DisplayAppCrossPromoInfo::IsIconAvailable) != nullptr;
}

bool DisplayAppCrossPromoConfig::IsInterstitialAvailable(DisplayAppEnumType appType) {
    return IsInterstitialAvailable(DisplayAppName(appType));
}

bool DisplayAppCrossPromoConfig::IsInterstitialAvailable(std::string_view appType) {
    return FindMatching(appType, &DisplayAppCrossPromoInfo::IsInterstitialAvailable) != nullptr;
}

bool DisplayAppCrossPromoConfig::IsRewardVideoAvailable(DisplayAppEnumType appType) {
    return IsRewardVideoAvailable(DisplayAppName(appType));
}

bool DisplayAppCrossPromoConfig::IsRewardVideoAvailable(std::string_view appType) {
    return FindMatching(appType, &DisplayAppCrossPromoInfo::IsRewardVideoAvailable) != nullptr;
}

void DisplayAppCrossPromoConfig::ResetForTesting() {
    // A retry left pending would fire after the reset and move the fresh state from -999 to -998.
    if (retryInvoke_ != 0) {
        if (auto* host = Core::FrameHost()) {
            host->CancelInvokeAfter(retryInvoke_);
        }
    }
    retryInvoke_ = 0;
    if (instance_) {
        // If the loader hands back the same object, `Init` must run again to rebuild the working
        // list from the authored entries, without those that scenes added.
        instance_->isInited = false;
    }
    instance_ = nullptr;
    currentAppEnum_ = DisplayAppEnumType::NONE;
    currentAppState_ = kFirstLookupState;
    availableIcons_.clear();
    availableInterstitials_.clear();
    availableRewardVideos_.clear();
}
