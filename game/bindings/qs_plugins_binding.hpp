#pragma once
// TODO(unbuilt): the game's binding to the SDK facade; only what the economy and the game manager call so far.

#include <set>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

class QSPluginsBinding : public Engine::Component {
public:
    /// Purposes of rewarded videos.
    enum class BonusType {
        none = -1,
        upgrade_engine = 1,
        upgrade_boost = 2,
        upgrade_bonus = 3,
        offline_earnings = 4,
        try_car = 5,
        live_ops_result = 6,
        live_ops_unlocked = 7,
        mystery_box = 9,
        unlock_car = 11,
        chunk_picker = 12,
        tablet_chunk = 13,
        fortune_Wheel = 14,
        coins_store = 15,
        gems_store = 19,
    };

    static inline bool IsReady = false;    ///< Remote values are ready.
    static inline bool isInReview = true;  ///< The store-review state.
    static inline Engine::Event<> InitializationEvent;
    static inline std::set<BonusType> availableVideos;
    static inline BonusType lastShownVideo = BonusType::none;
    /// The next paced interstitial may show; set after a run when no popup is due.
    static inline bool showInterstitialAd = false;

    static QSPluginsBinding* Instance() { return Engine::SceneObject::FindFirst<QSPluginsBinding>(); }
    static bool IsVideoAvailable(BonusType bonus) {
        return bonus != BonusType::none && availableVideos.contains(bonus);
    }
    void ShowVideo(BonusType bonus) { lastShownVideo = bonus; }
};
