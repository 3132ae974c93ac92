#pragma once
// The game's own screen of the maker's other games: which of them it offers and in which order (a remote order
// first, then the rest of the catalogue, without those that cannot be offered), the coins it pays for installing
// each of them once (a counted store visit) and for one rewarded video on the screen. Its rewards are priced on
// the dearest next upgrade. The video's reward comes back through the ad binding's purpose `more_games`.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/flow/scene_singleton.hpp"

/// Offers the maker's other games for coins, and coins for a video.
class MoreGamesController : public SceneSingleton<MoreGamesController> {
public:
    using Callback = std::function<void()>;

    int rewardVideoMinValue = 500;    ///< Least coins for the video.
    int rewardVideoValue = -1;        ///< Coins for the video; priced when the screen starts.
    bool rewardVideoWasUsed = false;  ///< The video has paid on this screen.
    Callback rewardVideoSuccesAction;
    Callback rewardVideoFailAction;
    int crossPromoRewardMinValue = 500;               ///< Least coins for an install.
    int crossPromoRewardValue = -1;                   ///< Coins for an install; priced when the screen starts.
    std::vector<DisplayAppEnumType> crossPromoOrder;  ///< The offered games, in order.
    Callback crossPromoSuccesAction;
    Callback crossPromoFailAction;
    DisplayAppEnumType openingAppType = DisplayAppEnumType::NONE;  ///< The game whose store visit this screen began.
    bool openingAppCanAddCoins = false;
    std::string EDITOR_remoteCrossPromoOrder;

    /// The remote order, read once a process.
    static inline std::vector<DisplayAppEnumType> remoteCrossPromoOrder;
    /// The offers are built: the first game still to install (or null) and the install reward (-1: no offers).
    static inline Engine::Event<const DisplayAppCrossPromoInfo*, int> CrossPromoInitedEvent;

    /// The remote order of the screen.
    static constexpr const char* kOrderKey = "_GAME_CROSSPROMO_ORDER";
    /// Store key of a paid install: {0} is the game's number.
    static std::string UnlockKey(DisplayAppEnumType app);
    /// Clears the hundreds (the thousands above 9999).
    static int RoundRewardValue(int value);

    bool CanShowRewardVideo() const;
    int RewardVideoValue() const { return rewardVideoValue; }
    int CrossPromoRewardValue() const { return crossPromoRewardValue; }
    void TryAddRewardVideoCoins(Callback onSucces, Callback onFail);
    void RewardVideoCoinsSucces();
    void RewardVideoCoinsFail();

    DisplayAppEnumType GetFirstLockedCrossPromoType() const;
    const DisplayAppCrossPromoInfo* GetFirstLockedCrossPromoSettingsInfo() const;
    bool IsCrossPromoUnlocked(DisplayAppEnumType appType) const;
    bool IsCrossPromoInQueue(DisplayAppEnumType appType) const;
    void OpenCrossPromo(DisplayAppEnumType appType, bool canAddCoins, Callback onSucces, Callback onFail);

    /// Builds the offers; runs once a screen, when the ad binding is ready.
    void InitCrossPromoButtons();
    /// A counted store visit.
    void UnlockCrossPromo(DisplayAppEnumType appType);
    /// A visit that did not count.
    void UnlockCrossPromoFail(DisplayAppEnumType appType);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ComputeRewards();
    void FinishOpening(bool succeeded);
};

/// The screen's panel; it shows nothing of its own in this game.
class MoreGamesPanel : public SceneSingleton<MoreGamesPanel> {
public:
    void Show() {}
    void Hide() {}
};
