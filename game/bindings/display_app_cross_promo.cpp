/*
 * Holds what is known of each promoted app and builds the attribution links to its store page. An
 * entry is loaded as names of pictures and clips; OnLoaded turns them into an icon and two info
 * objects, which find their media on first use and then hand out varied picks. Availability tests
 * combine media, a remote switch per app and, for the link checks, a link that can be built. The
 * many link overloads funnel into one builder that works on two entries, and some games have a
 * small fixed table that goes first. App type ids are the enum's names, and text and enum are
 * converted through the reflected entries.
 */
#include "game/bindings/display_app_cross_promo.hpp"

#include <algorithm>
#include <utility>

#include "engine/content/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/render/texture.hpp"
#include "engine/core/type.hpp"
#include "engine/video/video_clip.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/ui_picture.hpp"

// The names serve as app type ids: they are matched against AppTypeID texts and become part of
// remote keys. Renaming one breaks the match with stored tables and remote values.
ENGINE_ENUM(DisplayAppEnumType, NONE, TLN_Tolvaine, MVH_Marvesh, VSM_Vossmer, TVK_Torvik, ELD_Ellandor, QLN_Quillon,
            PLT_Pellith, DRV_Dravello, OBX_Ombrix, KSP_Kaspern, LNV_Lunaveth, VRL_Virelleschool, OSV_Ostrevin,
            BRK_Brennick, FDR_Feldrin, YRW_Yarrowen, GST_Gastellan, NMB_Nimbrel, CVT_Corvanth, RSK_Ruskell,
            TLV_Talvessa, MRB_Mirobel, ULV_Ulvarin, Zephon_Zephonbro, DRN_Durnalt, PMV_Pemvaroclinic, WXL_Wexlianramp,
            IST_Istrand, OLV_Olvenna, HST_Hestrel, EDW_Eldwick, CDR_Cadriel, BLV_Bralvin, KSW_Krosswenracing,
            LRQ_Lorquin, NRQ_norquay, TRV_Trevanne, AMB_Amberlo, SFV_Seftavi, PLD_Pallidor, AMS_Amsvik, MRW_Marrowin,
            FNC_Fennoch);
ENGINE_TYPE(DisplayAppInterstitialInfo, Engine::NoBase, FIELDS(resources));
ENGINE_TYPE(DisplayAppRewardVideoInfo, Engine::NoBase, FIELDS(resources));
// AppIcon and the two info objects are not among the loaded fields; OnLoaded derives them from the
// names listed here.
ENGINE_TYPE(DisplayAppCrossPromoInfo, Engine::NoBase,
            FIELDS(AdsetName, AppTypeID, AppID_GP, AppID_iOS, AppName, appIconPicture, endCard, interstitialPictures,
                   rewardVideoClips),
            FIELD_ATTRIBUTES(AppTypeID, DisplayAppTypeDropList()));
ENGINE_TYPE(DisplayAppTypeIDs, Engine::Object, FIELDS(appTypeIDs));
ENGINE_TYPE(DisplayAppCrossPromo, Engine::Component);

namespace {

constexpr int kIconPixels = 256;          ///< Width an icon is drawn at; buttons show it at up to ~160 units.
constexpr int kInterstitialPixels = 540;  ///< Width an interstitial picture is drawn at: the panel's width.
// Bounds the search for a different index, so a run of equal draws can't hang the game.
constexpr int kMaxPickDraws = 1000;

/// A pick among `count` elements that differs from the last one when it can; with two it alternates.
int PickIndex(int count, int& lastIndex) {
    int index = 0;
    // With count 3 and lastIndex 2, the draws 2, 2, 0 return 0. If the limit is reached, the last
    // draw is returned although it repeats. Callers handle a count of 0 or 1 themselves.
    for (int draw = 0; draw < kMaxPickDraws; ++draw) {
        index = Engine::Random::Range(0, count);
        if (index != lastIndex) {
            break;
        }
    }
    lastIndex = index;
    return index;
}

/// A picture of the table: an SVG drawn at `pixelWidth`, or a PNG or JPEG (the games' own shots) as it is. Null
/// when there is none by that path. Every entry's icon is loaded with the table, at the start, so a PNG or JPEG is
/// decoded only when its pixels are first read (drawn), and most never are.
Engine::Texture2D* LoadPicture(const std::string& picture, int pixelWidth) {
    // An SVG wins over a PNG or JPEG of the same name. `pixelWidth` matters for the SVG alone.
    if (Engine::Resources::Locate(picture + ".svg")) {
        return UiPicture::Load(picture, pixelWidth);
    }
    // Keyed by the path without its extension. The map owns the textures for the rest of the
    // process, so the raw pointers handed out stay valid, and callers must not delete them.
    static std::map<std::string, std::unique_ptr<Engine::Texture2D>> loaded;
    if (const auto found = loaded.find(picture); found != loaded.end()) {
        return found->second.get();
    }
    std::unique_ptr<Engine::Texture2D> texture;
    for (const char* extension : {".png", ".jpg"}) {
        if (const auto file = Engine::Resources::Locate(picture + extension)) {
            texture = Engine::Texture2D::LoadUndecoded(*file, 0);
            break;
        }
    }
    // A null result is stored as well, so a path without a picture is searched for once and then
    // answered from the map.
    return (loaded[picture] = std::move(texture)).get();
}

// Continues behind the inserted text, so a value that contains its own placeholder isn't expanded
// again. `what` must not be empty.
std::string Replace(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

// Inverse of ParseDisplayApp. A value without an enum entry gets the NONE id, so the result can be
// used as an id without a further check.
std::string DisplayAppName(DisplayAppEnumType app) {
    for (const auto& entry : Engine::TypeOf<DisplayAppEnumType>().EnumEntries()) {
        if (entry.value == static_cast<int64_t>(app)) {
            return entry.name;
        }
    }
    return std::string(DisplayAppTypeIDs::NONE);
}

// The match is exact, letter case included. The enum's own "NONE" parses to the value NONE, while
// an unknown text gives nullopt, so callers can tell the two apart.
std::optional<DisplayAppEnumType> ParseDisplayApp(std::string_view appTypeId) {
    for (const auto& entry : Engine::TypeOf<DisplayAppEnumType>().EnumEntries()) {
        if (entry.name == appTypeId) {
            return static_cast<DisplayAppEnumType>(entry.value);
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures and videos of an entry

void DisplayAppInterstitialInfo::CheckResources() {
    // Runs once, on the first question about the pictures, so entries that are never asked load
    // nothing. Later changes to `resources` have no effect, and a picture that was missing is not
    // looked for again.
    if (resourcesWasChecked) {
        return;
    }
    resourcesWasChecked = true;
    std::vector<std::string> kept;
    for (const auto& picture : resources) {
        // Names without a picture are skipped, which leaves `sprites_` with usable textures alone;
        // the availability test and the random pick rely on that.
        Engine::Texture2D* texture = picture.empty() ? nullptr : LoadPicture(picture, kInterstitialPixels);
        if (texture != nullptr) {
            kept.push_back(picture);
            sprites_.push_back(Engine::Sprite{texture});
        }
    }
    // Keeps `resources` in step with `sprites_`, so the same index means the same picture in both.
    // Equal sizes mean nothing was dropped and the list is already right.
    if (kept.size() != resources.size()) {
        resources = std::move(kept);
    }
}

bool DisplayAppInterstitialInfo::IsAvailable() {
    CheckResources();
    return !sprites_.empty();
}

const Engine::Sprite* DisplayAppInterstitialInfo::GetRandomSprite() {
    CheckResources();
    if (sprites_.empty()) {
        return nullptr;
    }
    // A single picture must not reach PickIndex: after the first pick it would make all 1000 draws
    // in search of another index.
    if (sprites_.size() == 1) {
        return &sprites_.front();
    }
    // The pointer goes into the vector, which doesn't grow after the first check, so it is valid
    // as long as this info object lives.
    return &sprites_[PickIndex(static_cast<int>(sprites_.size()), lastIndex)];
}

// The clip version of the check above: once, on first use, with `resources` and `clips_` kept
// parallel.
void DisplayAppRewardVideoInfo::CheckResources() {
    if (resourcesWasChecked) {
        return;
    }
    resourcesWasChecked = true;
    std::vector<std::string> kept;
    for (const auto& name : resources) {
        Engine::VideoClip* clip = name.empty() ? nullptr : Engine::VideoClip::Named(name);
        if (clip != nullptr) {
            kept.push_back(name);
            clips_.push_back(clip);
        }
    }
    if (kept.size() != resources.size()) {
        resources = std::move(kept);
    }
}

bool DisplayAppRewardVideoInfo::IsAvailable() {
    CheckResources();
    return !clips_.empty();
}

Engine::VideoClip* DisplayAppRewardVideoInfo::GetRandomClip() {
    CheckResources();
    if (clips_.empty()) {
        return nullptr;
    }
    // Avoids the futile search for a second index, as with a single picture.
    if (clips_.size() == 1) {
        return clips_.front();
    }
    return clips_[PickIndex(static_cast<int>(clips_.size()), lastIndex)];
}

// ---------------------------------------------------------------------------------------------------------------
// One entry

DisplayAppCrossPromoInfo::DisplayAppCrossPromoInfo(const DisplayAppCrossPromoInfo& other) {
    *this = other;
}

DisplayAppCrossPromoInfo& DisplayAppCrossPromoInfo::operator=(const DisplayAppCrossPromoInfo& other) {
    if (this == &other) {
        return *this;
    }
    AdsetName = other.AdsetName;
    AppTypeID = other.AppTypeID;
    AppID_GP = other.AppID_GP;
    AppID_iOS = other.AppID_iOS;
    AppName = other.AppName;
    appIconPicture = other.appIconPicture;
    AppIcon = other.AppIcon;
    endCard = other.endCard;
    interstitialPictures = other.interstitialPictures;
    rewardVideoClips = other.rewardVideoClips;
    // The info objects are shared, not duplicated. Copies of an entry therefore load their media
    // once and share the last pick, so a repeat is avoided across them too.
    interstitialInfos = other.interstitialInfos;
    rewardVideoInfos = other.rewardVideoInfos;
    // The cached enum value is dropped, not copied; the next AppEnumType call works it out from
    // the new AppTypeID.
    appEnumType_ = DisplayAppEnumType::NONE;
    return *this;
}

// Has to run before the entry is asked for pictures or videos, since without it both info pointers
// are null unless they were copied from another entry. It makes new info objects each time, which
// restarts their check, but keeps an icon that is already set.
void DisplayAppCrossPromoInfo::OnLoaded() {
    if (!appIconPicture.empty() && AppIcon.texture == nullptr) {
        AppIcon.texture = LoadPicture(appIconPicture, kIconPixels);
    }
    interstitialInfos = std::make_shared<DisplayAppInterstitialInfo>();
    interstitialInfos->resources = interstitialPictures;
    rewardVideoInfos = std::make_shared<DisplayAppRewardVideoInfo>();
    rewardVideoInfos->resources = rewardVideoClips;
}

DisplayAppEnumType DisplayAppCrossPromoInfo::AppEnumType() const {
    // NONE doubles as "not looked up yet". A known id is parsed once, while an unknown one is
    // parsed again at each call. A found value stays until the entry is assigned anew, so
    // AppTypeID should be final before the first call.
    if (appEnumType_ == DisplayAppEnumType::NONE) {
        appEnumType_ = ParseDisplayApp(AppTypeID).value_or(DisplayAppEnumType::NONE);
    }
    return appEnumType_;
}

bool DisplayAppCrossPromoInfo::IsAvailableInRemoteConfig() const {
    const std::string key = Replace(DisplayAppController::CROSSPROMO_REMOTE_AVAILABLE_FORMAT, "{0}", AppTypeID);
    // Defaults to true, so an app is offered until the remote values withdraw it:
    // "_GAME_CROSSPROMO_AVAILABLE_NMB_Nimbrel" set to "false" hides that one app's icon,
    // interstitial and video.
    return DisplayAppController::GetParameter(key, true);
}

bool DisplayAppCrossPromoInfo::IsIconAvailable() const {
    return !AppTypeID.empty() && AppIcon.texture != nullptr && IsAvailableInRemoteConfig();
}

bool DisplayAppCrossPromoInfo::IsInterstitialAvailable() const {
    // An end card clip is enough on its own. An entry can thus be available while
    // GetInterstitialSprite returns null, and whoever shows it must be ready for that.
    return !AppTypeID.empty() && ((interstitialInfos && interstitialInfos->IsAvailable()) || GetEndCardClip()) &&
           IsAvailableInRemoteConfig();
}

bool DisplayAppCrossPromoInfo::IsRewardVideoAvailable() const {
    // Unlike the interstitial, the end card doesn't help here; at least one reward clip has to be
    // found.
    return !AppTypeID.empty() && rewardVideoInfos && rewardVideoInfos->IsAvailable() && IsAvailableInRemoteConfig();
}

bool DisplayAppCrossPromoInfo::IsEqualsAppID(std::string_view appID, bool preventAppWhenNONE) const {
    return DisplayAppTypeIDs::EqualsAppID(appID, AppTypeID, preventAppWhenNONE);
}

// Lays newer data over this entry. Fields that are empty or can't be shown in `newInfo` leave the
// present ones, so a partial update can't blank an entry. AppTypeID and AdsetName are never
// touched, which keeps the entry's identity.
void DisplayAppCrossPromoInfo::UpdateInfos(const DisplayAppCrossPromoInfo& newInfo) {
    if (!newInfo.AppID_GP.empty()) {
        AppID_GP = newInfo.AppID_GP;
    }
    if (!newInfo.AppID_iOS.empty()) {
        AppID_iOS = newInfo.AppID_iOS;
    }
    if (!newInfo.AppName.empty()) {
        AppName = newInfo.AppName;
    }
    if (newInfo.AppIcon.texture != nullptr) {
        // Texture and path change together, so the path keeps naming the picture that is shown.
        AppIcon = newInfo.AppIcon;
        appIconPicture = newInfo.appIconPicture;
    }
    // Tests the clip, not the name, so an end card that can't be found doesn't displace a working
    // one.
    if (newInfo.GetEndCardClip() != nullptr) {
        endCard = newInfo.endCard;
    }
    // IsAvailable loads the new entry's pictures as a side effect. The object is taken over but
    // the list of names is not, so OnLoaded belongs before this call; afterwards it would rebuild
    // the info from the old names.
    if (newInfo.interstitialInfos && newInfo.interstitialInfos->IsAvailable()) {
        interstitialInfos = newInfo.interstitialInfos;
    }
    if (newInfo.rewardVideoInfos && newInfo.rewardVideoInfos->IsAvailable()) {
        rewardVideoInfos = newInfo.rewardVideoInfos;
    }
}

Engine::VideoClip* DisplayAppCrossPromoInfo::GetEndCardClip() const {
    return endCard.empty() ? nullptr : Engine::VideoClip::Named(endCard);
}

const Engine::Sprite* DisplayAppCrossPromoInfo::GetInterstitialSprite() const {
    return interstitialInfos ? interstitialInfos->GetRandomSprite() : nullptr;
}

Engine::VideoClip* DisplayAppCrossPromoInfo::GetRewardVideoClip() const {
    return rewardVideoInfos ? rewardVideoInfos->GetRandomClip() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// App type ids

std::vector<std::string> DisplayAppTypeIDs::DefaultIds() {
    // The list used when the asset can't be loaded: NONE first, then the enum values from 0 to
    // HST_Hestrel. Enum entries with higher values are not in it.
    std::vector<std::string> ids{NONE};
    for (int value = 0; value <= static_cast<int>(DisplayAppEnumType::HST_Hestrel); ++value) {
        ids.push_back(DisplayAppName(static_cast<DisplayAppEnumType>(value)));
    }
    return ids;
}

DisplayAppTypeIDs* DisplayAppTypeIDs::Instance() {
    // Loaded again once the engine has let the loaded one go (its cache cleared, a new content root).
    static Engine::Ref<DisplayAppTypeIDs> instance;
    // If loading fails, the reference stays empty and the next call tries again.
    if (!instance) {
        instance = Engine::Resources::LoadAsset<DisplayAppTypeIDs>(AssetName);
    }
    return instance.Get();
}

// Returns a reference into the loaded asset or to the fallback list. The asset can be let go by
// the engine, so callers should read the list at once instead of keeping the reference.
const std::vector<std::string>& DisplayAppTypeIDs::AppTypeIDs() {
    static const std::vector<std::string> defaults = DefaultIds();
    const auto* ids = Instance();
    return ids ? ids->appTypeIDs : defaults;
}

bool DisplayAppTypeIDs::IsNoneAppID(std::string_view appID) {
    return appID == NONE;
}

// With `preventAppWhenNONE` set, a NONE id matches nothing, not even another NONE. An empty id
// matches nothing in either mode, so two entries without an id never pass for the same app.
bool DisplayAppTypeIDs::EqualsAppID(std::string_view appID_A, std::string_view appID_B, bool preventAppWhenNONE) {
    if (preventAppWhenNONE && (IsNoneAppID(appID_A) || IsNoneAppID(appID_B))) {
        return false;
    }
    if (appID_A.empty() || appID_B.empty()) {
        return false;
    }
    return appID_A == appID_B;
}

// ---------------------------------------------------------------------------------------------------------------
// Links

std::string DisplayAppCrossPromo::GetGenericCrossPromoUrl(const DisplayAppCrossPromoInfo* currentAppSettings,
                                                          const DisplayAppCrossPromoInfo* targetAppSettings,
                                                          std::string_view campaign_name, bool /*ignoreEditor*/) {
    // Lookup results are passed in unchecked, so a null entry is answered with "". Callers treat
    // the empty text as "no link" and need no test of their own.
    if (currentAppSettings == nullptr || targetAppSettings == nullptr) {
        return {};
    }
    // A game doesn't promote itself, and without a store package id there is no page to point to.
    if (DisplayAppTypeIDs::EqualsAppID(currentAppSettings->AppTypeID, targetAppSettings->AppTypeID, true) ||
        targetAppSettings->AppID_GP.empty()) {
        return {};
    }
    std::string query(kQueryFormat);
    // Fills the query step by step: {1} is the campaign, {2} the running game's ad set and {3} its
    // package id. An empty campaign becomes "empty_campaign", so the field is never blank.
    query = Replace(std::move(query), "{1}", campaign_name.empty() ? "empty_campaign" : campaign_name);
    query = Replace(std::move(query), "{2}", currentAppSettings->AdsetName);
    query = Replace(std::move(query), "{3}", currentAppSettings->AppID_GP);
    // The promoted app's package id belongs to the path, the running game's to the query; swapping
    // them would send the player to the wrong page.
    return std::string(kLinkHost) + targetAppSettings->AppID_GP + "?" + query;
}

std::string DisplayAppCrossPromo::GetGenericCrossPromoUrl(DisplayAppEnumType targetAppType,
                                                          std::string_view campaign_name, bool ignoreEditor) {
    // The temporary name lives until the call is done and the link is a string of its own, so
    // passing it as a view is fine here.
    return GetGenericCrossPromoUrl(DisplayAppName(targetAppType), campaign_name, ignoreEditor);
}

// The source is the running game's own entry. The overloads with two app types take the source
// from the caller instead.
std::string DisplayAppCrossPromo::GetGenericCrossPromoUrl(std::string_view targetAppType,
                                                          std::string_view campaign_name, bool ignoreEditor) {
    return GetGenericCrossPromoUrl(DisplayAppCrossPromoConfig::CurrentAppSettingsInfo(),
                                   DisplayAppCrossPromoConfig::GetAppSettingsInfo(targetAppType), campaign_name,
                                   ignoreEditor);
}

std::string DisplayAppCrossPromo::GetGenericCrossPromoUrl(DisplayAppEnumType currentAppType,
                                                          DisplayAppEnumType targetAppType,
                                                          std::string_view campaign_name, bool ignoreEditor) {
    return GetGenericCrossPromoUrl(DisplayAppName(currentAppType), DisplayAppName(targetAppType), campaign_name,
                                   ignoreEditor);
}

std::string DisplayAppCrossPromo::GetGenericCrossPromoUrl(std::string_view currentAppType,
                                                          std::string_view targetAppType,
                                                          std::string_view campaign_name, bool ignoreEditor) {
    return GetGenericCrossPromoUrl(DisplayAppCrossPromoConfig::GetAppSettingsInfo(currentAppType),
                                   DisplayAppCrossPromoConfig::GetAppSettingsInfo(targetAppType), campaign_name,
                                   ignoreEditor);
}

// By text id there is the generic link alone; the fixed table is keyed by enum and isn't
// consulted.
std::string DisplayAppCrossPromo::GetCrossPromoUrl(std::string_view targetAppType, std::string_view campaign_name) {
    return GetGenericCrossPromoUrl(targetAppType, campaign_name);
}

std::string DisplayAppCrossPromo::GetCrossPromoUrl(DisplayAppEnumType targetAppType, std::string_view campaign_name) {
    const auto& fixed = GetCrossPromoUrls();
    // A fixed link already carries the campaign "character_unlock", so `campaign_name` has an
    // effect only on the generic link below.
    if (const auto found = fixed.find(targetAppType); found != fixed.end()) {
        return found->second;
    }
    return GetGenericCrossPromoUrl(targetAppType, campaign_name);
}

// Asks whether an icon would lead anywhere. It looks in the same two places as GetCrossPromoUrl
// for the enum, so a button is offered when there is a link to open.
bool DisplayAppCrossPromo::IsUrlIconAvailable(DisplayAppEnumType appType) {
    if (appType == DisplayAppEnumType::NONE) {
        return false;
    }
    const auto& fixed = GetCrossPromoUrls();
    if (const auto found = fixed.find(appType); found != fixed.end() && !found->second.empty()) {
        return true;
    }
    // The link is built just to see whether it comes out empty. Whether it does depends on the two
    // entries, not on the campaign name.
    return !GetGenericCrossPromoUrl(appType, "character_unlock").empty();
}

bool DisplayAppCrossPromo::IsUrlIconAvailable(std::string_view appType) {
    // Leaves the fixed table out, in line with the text version of DisplayAppPage, which opens
    // generic links alone.
    return !DisplayAppTypeIDs::IsNoneAppID(appType) && !GetGenericCrossPromoUrl(appType, "character_unlock").empty();
}

bool DisplayAppCrossPromo::IsUrlInterstitialAvailable(DisplayAppEnumType appType) {
    return IsUrlInterstitialAvailable(DisplayAppName(appType));
}

// Needs both something to show and somewhere to go; an interstitial without a link would leave the
// tap without effect. The fixed table doesn't count, as the own interstitial opens generic links.
bool DisplayAppCrossPromo::IsUrlInterstitialAvailable(std::string_view appType) {
    return !DisplayAppTypeIDs::IsNoneAppID(appType) && DisplayAppCrossPromoConfig::IsInterstitialAvailable(appType) &&
           !GetGenericCrossPromoUrl(appType, "character_unlock").empty();
}

bool DisplayAppCrossPromo::IsUrlRewardVideoAvailable(DisplayAppEnumType appType) {
    return IsUrlRewardVideoAvailable(DisplayAppName(appType));
}

// The same pair of conditions for the video: a clip to play and a generic link for the tap.
bool DisplayAppCrossPromo::IsUrlRewardVideoAvailable(std::string_view appType) {
    return !DisplayAppTypeIDs::IsNoneAppID(appType) && DisplayAppCrossPromoConfig::IsRewardVideoAvailable(appType) &&
           !GetGenericCrossPromoUrl(appType, "character_unlock").empty();
}

namespace {

/// The store package id of one of our games.
std::string PackageOf(std::string_view game) {
    return "com.vantorel." + std::string(game);
}

// Fills the same query as the generic builder, but from constants, so it works without entries in
// the table. For ("corvanth", "OSV", "ostrevin") the path gets the package id of "corvanth", {2}
// becomes "OSV" and {3} the package id of "ostrevin".
std::string FixedLink(std::string_view promotedGame, std::string_view adset, std::string_view runningGame) {
    std::string query(DisplayAppCrossPromo::kQueryFormat);
    query = Replace(std::move(query), "{1}", "character_unlock");
    query = Replace(std::move(query), "{2}", adset);
    query = Replace(std::move(query), "{3}", PackageOf(runningGame));
    return std::string(DisplayAppCrossPromo::kLinkHost) + PackageOf(promotedGame) + "?" + query;
}

}  // namespace

// Filled on the first call for the running game and then reused. For a game without fixed links
// the map stays empty, and the switch simply runs again at each call with the same result.
const std::map<DisplayAppEnumType, std::string>& DisplayAppCrossPromo::GetCrossPromoUrls() {
    if (!crossPromoUrls_.empty()) {
        return crossPromoUrls_;
    }
    using MultiProject::MultiProjectTypeEnum;
    switch (MultiProject::MultiProjectTypeConfig::MultiProjectType()) {
        case MultiProjectTypeEnum::Ostrevin:
            crossPromoUrls_[DisplayAppEnumType::CVT_Corvanth] = FixedLink("corvanth", "OSV", "ostrevin");
            break;
        case MultiProjectTypeEnum::Nimbrel:
            crossPromoUrls_[DisplayAppEnumType::PLT_Pellith] = FixedLink("gravold", "NVX", "nimbrel");
            crossPromoUrls_[DisplayAppEnumType::VRL_Virelleschool] = FixedLink("virelle", "NVX", "nimbrel");
            break;
        case MultiProjectTypeEnum::Corvanth:
            // The tables are one-directional, so each running game lists its own targets: this
            // entry is the way back from the Ostrevin case above, with ad set and package ids of
            // the other side.
            crossPromoUrls_[DisplayAppEnumType::OSV_Ostrevin] = FixedLink("ostrevin", "CVT", "corvanth");
            break;
        case MultiProjectTypeEnum::Talvessa:
            crossPromoUrls_[DisplayAppEnumType::PLT_Pellith] = FixedLink("gravold", "TLV", "talvessa");
            crossPromoUrls_[DisplayAppEnumType::VRL_Virelleschool] = FixedLink("virelle", "TLV", "talvessa");
            crossPromoUrls_[DisplayAppEnumType::NMB_Nimbrel] = FixedLink("nimbrel", "TLV", "talvessa");
            break;
        default:
            break;
    }
    return crossPromoUrls_;
}

void DisplayAppCrossPromo::ResetForTesting() {
    // The next GetCrossPromoUrls call fills the table again, for whichever project type is set by
    // then. Links looked up earlier are copies and stay usable.
    crossPromoUrls_.clear();
}
