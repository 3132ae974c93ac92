#pragma once
// TODO(unbuilt): the promoted apps of the game's own table; only what the vehicle roster and the ad binding need
// so far.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/graphic.hpp"

/// The promoted apps: a short code and a title. Stored keys carry the number.
enum class DisplayAppEnumType : int32_t {
    NONE = -1,
    TLN_Tolvaine, MVH_Marvesh, VSM_Vossmer, TVK_Torvik, ELD_Ellandor, QLN_Quillon, PLT_Pellith, DRV_Dravello,
    OBX_Ombrix, KSP_Kaspern, LNV_Lunaveth, VRL_Virelleschool, OSV_Ostrevin, BRK_Brennick, FDR_Feldrin, YRW_Yarrowen,
    GST_Gastellan, NMB_Nimbrel, CVT_Corvanth, RSK_Ruskell, TLV_Talvessa, MRB_Mirobel, ULV_Ulvarin, Zephon_Zephonbro,
    DRN_Durnalt, PMV_Pemvaroclinic, WXL_Wexlianramp, IST_Istrand, OLV_Olvenna, HST_Hestrel, EDW_Eldwick, CDR_Cadriel,
    BLV_Bralvin, KSW_Krosswenracing, LRQ_Lorquin, NRQ_norquay, TRV_Trevanne, AMB_Amberlo, SFV_Seftavi, PLD_Pallidor,
    AMS_Amsvik, MRW_Marrowin, FNC_Fennoch,
};

/// Which promoted apps can be offered now, and their links.
class DisplayAppCrossPromo {
public:
    /// A link to the app can be opened; false for NONE.
    static bool IsUrlIconAvailable(DisplayAppEnumType /*app*/) { return false; }
};

/// Opens a promoted app's store page and learns whether the player went there; shows the game's own promoted
/// interstitials and videos when the ads have none.
class DisplayAppController {
public:
    /// The player came back at least 3 s after opening the app's page, online.
    static inline Engine::Event<DisplayAppEnumType> AppDisplayedEvent;
    /// The player came back too early or offline.
    static inline Engine::Event<DisplayAppEnumType> AppFailDisplayedEvent;
    static inline Engine::Event<> InterstitialClickEvent;
    static inline Engine::Event<> InterstitialCloseEvent;
    static inline Engine::Event<> InterstitialDisplayEvent;
    /// The own promoted video was closed; it always counts as watched.
    static inline Engine::Event<> VideoCloseEvent;

    /// Opens the app's store page through a link for `campaign`; nothing for NONE or while another opening is pending.
    static void DisplayAppPage(DisplayAppEnumType /*app*/, const char* /*campaign*/) {}
    /// Puts up an own promoted interstitial; false when there is none to show.
    static bool TryShowInterstitial() { return false; }
    /// Puts up an own promoted video; false when there is none to show.
    static bool TryShowRewardVideo() { return false; }
    /// Cross-promotion is switched on remotely.
    static bool IsCrossPromoEnabled() { return false; }
    /// Opens the app's store page from `placement`.
    static void DisplayAppPage(DisplayAppEnumType /*app*/, std::string_view /*placement*/) {}
};

/// One promoted app of the table: its icon and its name.
struct DisplayAppCrossPromoInfo {
    DisplayAppEnumType appType = DisplayAppEnumType::NONE;
    Engine::Sprite AppIcon;
    std::string AppName;
};

/// The table of the maker's apps that may be promoted.
class DisplayAppCrossPromoConfig {
public:
    /// Every app of the table that has an icon, in table order.
    static const std::vector<DisplayAppCrossPromoInfo>& AllAvailableIconInfos() {
        static const std::vector<DisplayAppCrossPromoInfo> none;
        return none;
    }
    /// This app's own entry, or null.
    static const DisplayAppCrossPromoInfo* CurrentAppSettingsInfo() { return nullptr; }
    /// The entry of `app`, or null.
    static const DisplayAppCrossPromoInfo* GetAppSettingsInfo(DisplayAppEnumType /*app*/) { return nullptr; }
};
