#pragma once
// The maker's other games that this game promotes from a table of its own, beside the server-driven
// cross-promotion: which apps it knows, what each brings (icon, pictures, videos, store ids), which may be offered
// now, which entry is the running game, and the attribution link that opens a promoted app's store page.
//
//     if (DisplayAppCrossPromo::IsUrlIconAvailable(DisplayAppEnumType::CVT_Corvanth)) {
//         DisplayAppController::DisplayAppPage(DisplayAppEnumType::CVT_Corvanth, "character_unlock");
//     }
//
// The table is the packaged asset "DisplayAppCrossPromoConfig", loaded at first use and kept for the process.
// Everything here runs on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/foundation/field_attributes.hpp"

namespace Engine {
class VideoClip;
}

/// The promoted apps: a short code, an underscore and a title. The name of a value is its app type id in table
/// entries, remote keys and analytics; stored keys carry the number, which never changes.
enum class DisplayAppEnumType : int32_t {
    NONE = -1,
    TLN_Tolvaine, MVH_Marvesh, VSM_Vossmer, TVK_Torvik, ELD_Ellandor, QLN_Quillon, PLT_Pellith, DRV_Dravello,
    OBX_Ombrix, KSP_Kaspern, LNV_Lunaveth, VRL_Virelleschool, OSV_Ostrevin, BRK_Brennick, FDR_Feldrin, YRW_Yarrowen,
    GST_Gastellan, NMB_Nimbrel, CVT_Corvanth, RSK_Ruskell, TLV_Talvessa, MRB_Mirobel, ULV_Ulvarin, Zephon_Zephonbro,
    DRN_Durnalt, PMV_Pemvaroclinic, WXL_Wexlianramp, IST_Istrand, OLV_Olvenna, HST_Hestrel, EDW_Eldwick, CDR_Cadriel,
    BLV_Bralvin, KSW_Krosswenracing, LRQ_Lorquin, NRQ_norquay, TRV_Trevanne, AMB_Amberlo, SFV_Seftavi, PLD_Pallidor,
    AMS_Amsvik, MRW_Marrowin, FNC_Fennoch,
};

/// The app type id of a value: its name, "NONE" for NONE.
std::string DisplayAppName(DisplayAppEnumType app);
/// The value an app type id names (case-sensitive); none when it names no value.
std::optional<DisplayAppEnumType> ParseDisplayApp(std::string_view appTypeId);

/// The pictures of a promoted app's interstitial. Shared between the authored entry and its working copy, so a
/// pick in one is remembered by the other.
class DisplayAppInterstitialInfo {
public:
    std::vector<std::string> resources;  ///< Picture paths without ".svg": "UI/DisplayApps/marvesh_interstitial".

    /// After the resource check, at least one picture is left.
    bool IsAvailable();
    /// A random picture, never the last one twice running when there are two or more; none when there is none.
    const Engine::Sprite* GetRandomSprite();

    int lastIndex = -1;                ///< The index of the last pick.
    bool resourcesWasChecked = false;  ///< Missing pictures were dropped.

private:
    void CheckResources();
    std::vector<Engine::Sprite> sprites_;  ///< Drawn from `resources` by the check, in the same order.
};

/// The reward videos of a promoted app, as the interstitial's pictures.
class DisplayAppRewardVideoInfo {
public:
    std::vector<std::string> resources;  ///< Clip names: "promo_marvesh" for "videos/promo_marvesh.mp4".

    bool IsAvailable();
    /// A random clip, alternating as the pictures do; null when there is none.
    Engine::VideoClip* GetRandomClip();

    int lastIndex = -1;
    bool resourcesWasChecked = false;

private:
    void CheckResources();
    std::vector<Engine::VideoClip*> clips_;
};

/// One promoted app of the table. Two entries are the same app when their ad-set names are.
class DisplayAppCrossPromoInfo {
public:
    DisplayAppCrossPromoInfo() = default;
    /// Copies the authored fields; the picture and video holders are shared, and the app type is parsed again.
    DisplayAppCrossPromoInfo(const DisplayAppCrossPromoInfo& other);
    DisplayAppCrossPromoInfo& operator=(const DisplayAppCrossPromoInfo& other);

    std::string AdsetName;     ///< The app's short code; the ad-set of the links this app sends out.
    std::string AppTypeID;     ///< The name of a `DisplayAppEnumType` value.
    std::string AppID_GP;      ///< The Android store package id; identifies the running game and forms links.
    std::string AppID_iOS;     ///< The iOS store id; carried and merged only.
    std::string AppName;       ///< Display title.
    std::string appIconPicture;  ///< Picture path of the icon without ".svg"; drawn into `AppIcon`.
    Engine::Sprite AppIcon;    ///< An entry without an icon is never offered.
    std::string endCard;  ///< Name of the end card's clip, played at the end of a promoted interstitial or video.
    std::vector<std::string> interstitialPictures;  ///< Authored; the pictures of `interstitialInfos`.
    std::vector<std::string> rewardVideoClips;      ///< Authored; the clips of `rewardVideoInfos`.
    std::shared_ptr<DisplayAppInterstitialInfo> interstitialInfos = std::make_shared<DisplayAppInterstitialInfo>();
    std::shared_ptr<DisplayAppRewardVideoInfo> rewardVideoInfos = std::make_shared<DisplayAppRewardVideoInfo>();

    /// Draws the icon and fills the holders from the authored names; once, when the table or a panel takes the
    /// entry.
    void OnLoaded();

    /// `AppTypeID` parsed; NONE when it names no value, and then parsed again on the next read.
    DisplayAppEnumType AppEnumType() const;
    const std::string& PlatformAppID() const { return AppID_GP; }

    /// The remote boolean "_GAME_CROSSPROMO_AVAILABLE_<AppTypeID>", true by default.
    bool IsAvailableInRemoteConfig() const;
    bool IsIconAvailable() const;
    /// Pictures, or at least an end card.
    bool IsInterstitialAvailable() const;
    bool IsRewardVideoAvailable() const;
    bool IsEqualsAppID(std::string_view appID, bool preventAppWhenNONE) const;
    /// Takes over every value that `newInfo` has; the ad-set name and the app type stay.
    void UpdateInfos(const DisplayAppCrossPromoInfo& newInfo);

    /// Null when the entry has none.
    Engine::VideoClip* GetEndCardClip() const;
    const Engine::Sprite* GetInterstitialSprite() const;
    Engine::VideoClip* GetRewardVideoClip() const;

    bool operator==(const DisplayAppCrossPromoInfo& other) const { return AdsetName == other.AdsetName; }

private:
    mutable DisplayAppEnumType appEnumType_ = DisplayAppEnumType::NONE;
};

/// The table of promoted apps: the authored entries, and the working list that panels of the scenes add to.
class DisplayAppCrossPromoConfig : public Engine::Object {
public:
    static constexpr const char* AssetName = "DisplayAppCrossPromoConfig";
    /// Rounds of asking the facade for the app's id before the game settles for having no entry of its own.
    static constexpr int kFirstLookupState = -999;
    static constexpr int kLastLookupState = -995;
    static constexpr int kNoOwnEntry = -1;

    std::vector<DisplayAppCrossPromoInfo> crossPromoSettings;      ///< Authored, in table order.
    std::vector<std::shared_ptr<DisplayAppCrossPromoInfo>> usedCrossPromoSettings;  ///< The working list.
    bool isInited = false;

    /// The asset, loaded and built on first use, and again once the engine has let the loaded one go (its cache
    /// cleared, a new content root); null when the build has none.
    static DisplayAppCrossPromoConfig* Instance();
    /// Builds the working list, once.
    void Init();
    /// Merges entries supplied by a scene: an entry of a known app fills in what it has, a new one is appended.
    static void AddAdditionalCrossPromoInfos(const std::vector<DisplayAppCrossPromoInfo>& infos);

    /// The running game's entry; null while it is not known or when the game has none.
    static const DisplayAppCrossPromoInfo* CurrentAppSettingsInfo();
    static DisplayAppEnumType CurrentAppSettingsEnum();

    /// Every other app that can be offered as an icon, an interstitial or a reward video, in table order. Frozen at
    /// the first answer that is not empty.
    static const std::vector<const DisplayAppCrossPromoInfo*>& AllAvailableIconInfos();
    static const std::vector<const DisplayAppCrossPromoInfo*>& AllAvailableInterstitialInfos();
    static const std::vector<const DisplayAppCrossPromoInfo*>& AllAvailableRewardVideoInfos();

    /// The first entry of the app that has an icon and is available; null otherwise.
    static const DisplayAppCrossPromoInfo* GetAppSettingsInfo(DisplayAppEnumType appType);
    static const DisplayAppCrossPromoInfo* GetAppSettingsInfo(std::string_view appType);
    static bool IsIconAvailable(DisplayAppEnumType appType);
    static bool IsIconAvailable(std::string_view appType);
    static bool IsInterstitialAvailable(DisplayAppEnumType appType);
    static bool IsInterstitialAvailable(std::string_view appType);
    static bool IsRewardVideoAvailable(DisplayAppEnumType appType);
    static bool IsRewardVideoAvailable(std::string_view appType);

    /// The lookup state of the running game's entry: -999 to -995 not known yet, -1 none, else its index.
    static int CurrentAppStateForTesting() { return currentAppState_; }
    /// Forgets the loaded table and every cached answer, as a fresh process would; for tests.
    static void ResetForTesting();

private:
    static void LookUpCurrentApp();
    static void RetryLookUp();

    /// The lists below point into its working list: they go with it.
    static inline Engine::Ref<DisplayAppCrossPromoConfig> instance_;
    static inline DisplayAppEnumType currentAppEnum_ = DisplayAppEnumType::NONE;
    static inline int currentAppState_ = kFirstLookupState;
    static inline uint64_t retryInvoke_ = 0;
    static inline std::vector<const DisplayAppCrossPromoInfo*> availableIcons_;
    static inline std::vector<const DisplayAppCrossPromoInfo*> availableInterstitials_;
    static inline std::vector<const DisplayAppCrossPromoInfo*> availableRewardVideos_;
};

/// The list of app type ids that the editor tools offer; the packaged asset "DisplayAppTypeIDs".
class DisplayAppTypeIDs : public Engine::Object {
public:
    static constexpr const char* AssetName = "DisplayAppTypeIDs";
    static constexpr const char* NONE = "NONE";

    std::vector<std::string> appTypeIDs = DefaultIds();

    static DisplayAppTypeIDs* Instance();
    static const std::vector<std::string>& AppTypeIDs();
    static bool IsNoneAppID(std::string_view appID);
    /// Ordinal equality; never for an empty id, nor for "NONE" when `preventAppWhenNONE`.
    static bool EqualsAppID(std::string_view appID_A, std::string_view appID_B, bool preventAppWhenNONE);

private:
    static std::vector<std::string> DefaultIds();
};

/// Marks a field that holds an app type id for the editing tools; the running game offers no list.
struct DisplayAppTypeDropList : Vantorel::SelectorAttribute {
    std::vector<std::string> Elements() const override { return {}; }
};

/// Links to the promoted apps' store pages through the attribution service, and whether an app can be offered.
/// A scene-component type for the scenes that carry it; all of its work is static.
class DisplayAppCrossPromo : public Engine::Component {
public:
    /// The attribution service's click link; the path is the target's store package id.
    static constexpr std::string_view kLinkHost = "https://app.appsflyer.com/";
    static constexpr std::string_view kQueryFormat =
        "pid=af_cross_promotion&c={1}&af_click_lookback=7d&af_adset={2}&af_siteid={3}";

    /// The link from `current` to `target` for `campaign_name`; empty when either is missing, they are the same
    /// app, or the target has no store package id.
    static std::string GetGenericCrossPromoUrl(const DisplayAppCrossPromoInfo* currentAppSettings,
                                               const DisplayAppCrossPromoInfo* targetAppSettings,
                                               std::string_view campaign_name, bool ignoreEditor = false);
    /// From the running game.
    static std::string GetGenericCrossPromoUrl(DisplayAppEnumType targetAppType, std::string_view campaign_name,
                                               bool ignoreEditor = false);
    static std::string GetGenericCrossPromoUrl(std::string_view targetAppType, std::string_view campaign_name,
                                               bool ignoreEditor = false);
    static std::string GetGenericCrossPromoUrl(DisplayAppEnumType currentAppType, DisplayAppEnumType targetAppType,
                                               std::string_view campaign_name, bool ignoreEditor = false);
    static std::string GetGenericCrossPromoUrl(std::string_view currentAppType, std::string_view targetAppType,
                                               std::string_view campaign_name, bool ignoreEditor = false);
    /// The generic link from the running game.
    static std::string GetCrossPromoUrl(std::string_view targetAppType, std::string_view campaign_name);
    /// The build's fixed link of the target when it has one, else the generic link.
    static std::string GetCrossPromoUrl(DisplayAppEnumType targetAppType, std::string_view campaign_name);

    /// A link to the app can be built (or the build has a fixed one); false for NONE.
    static bool IsUrlIconAvailable(DisplayAppEnumType appType);
    /// By id the fixed links are not consulted.
    static bool IsUrlIconAvailable(std::string_view appType);
    static bool IsUrlInterstitialAvailable(DisplayAppEnumType appType);
    static bool IsUrlInterstitialAvailable(std::string_view appType);
    static bool IsUrlRewardVideoAvailable(DisplayAppEnumType appType);
    static bool IsUrlRewardVideoAvailable(std::string_view appType);

    /// The build's fixed links, filled on first use from the game variant.
    static const std::map<DisplayAppEnumType, std::string>& GetCrossPromoUrls();
    /// Forgets the fixed links; for tests that switch the variant.
    static void ResetForTesting();

private:
    static inline std::map<DisplayAppEnumType, std::string> crossPromoUrls_;
};
