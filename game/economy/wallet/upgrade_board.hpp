#pragma once
// The members that the play menu's upgrade managers of the 2D and the 3D cars answer alike. Each manager derives
// from UpgradeBoard<itself> and keeps its own levels, price curve and board; the board asks it for them through
// `GlobalLevel`, `GetPrice`, `Buy` and `AddVideoReward`.

#include <array>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "game/economy/wallet/upgrade_tracks.hpp"

/// The three tracks' next prices, the rewards of the upgrade videos, the taps on the buttons and the events of a
/// level gained, over the levels and the price curve of `Manager`.
template <class Manager>
class UpgradeBoard : public Engine::Component {
public:
    static constexpr int MaxUpgradesLevels = 199;  ///< The top level; a track there is full.
    static constexpr std::string_view FORCE_UPGRADE_FOR_VIDEO = "_GAME_FORCE_UPGRADE_FOR_VIDEO";
    static constexpr std::string_view engineUpgradeIndexName = "engineUpgradeIndex";
    static constexpr std::string_view offlineEarningUpgradeIndexName = "offlineEarningUpgradeIndex";

    /// Raised with the track's new global level. Each manager has its own three.
    static inline Engine::Event<int> EngineUpgradeEvent;
    static inline Engine::Event<int> BoostUpgradeEvent;
    static inline Engine::Event<int> CoinsBonusUpgradeEvent;

    // Prices of the next level, on the global levels.
    int GetEngineUpgradePrice() const { return NextPrice(UpgradeTracks::kEngine); }
    int GetBoostUpgradePrice() const { return NextPrice(UpgradeTracks::kBoost); }
    int GetCoinsUpgradePrice() const { return NextPrice(UpgradeTracks::kOffline); }
    int GetCurrentMinUpgradePrice() const { return UpgradeTracks::MinPrice(NextPrices()); }
    int GetCurrentMaxUpgradePrice() const { return UpgradeTracks::MaxPrice(NextPrices()); }
    int GetAverageUpgradePrice() const { return UpgradeTracks::AveragePrice(NextPrices()); }

    /// Rewards of watched upgrade videos: one level up.
    void AddVideoEngineReward() { Self().AddVideoReward(UpgradeTracks::kEngine); }
    void AddVideoBoostReward() { Self().AddVideoReward(UpgradeTracks::kBoost); }
    void AddVideoBonusReward() { Self().AddVideoReward(UpgradeTracks::kOffline); }

    /// Which tracks offer a video now: engine, boost, offline earnings.
    const std::array<bool, 3>& VideoAdMask() const { return videoAdMask_; }

protected:
    /// The event raised when `track` gains a level.
    static Engine::Event<int>& UpgradeEvent(UpgradeTracks::Track track) {
        return track == UpgradeTracks::kEngine  ? EngineUpgradeEvent
               : track == UpgradeTracks::kBoost ? BoostUpgradeEvent
                                                : CoinsBonusUpgradeEvent;
    }

    /// The buttons' taps.
    void BuyEngine() { Self().Buy(UpgradeTracks::kEngine); }
    void BuyBoost() { Self().Buy(UpgradeTracks::kBoost); }
    void BuyOfflineEarnings() { Self().Buy(UpgradeTracks::kOffline); }

    std::array<bool, 3> videoAdMask_{};

private:
    Manager& Self() { return static_cast<Manager&>(*this); }
    const Manager& Self() const { return static_cast<const Manager&>(*this); }
    int NextPrice(UpgradeTracks::Track track) const { return Self().GetPrice(Self().GlobalLevel(track)); }
    std::array<int, 3> NextPrices() const {
        return {NextPrice(UpgradeTracks::kEngine), NextPrice(UpgradeTracks::kBoost),
                NextPrice(UpgradeTracks::kOffline)};
    }
};
