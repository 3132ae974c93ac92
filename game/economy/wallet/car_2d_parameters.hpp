#pragma once
// The upgrade tracks of the games with 2D cars.

#include <string_view>
#include <vector>

#include "engine/core/curve.hpp"
#include "game/economy/wallet/upgrade_board.hpp"
#include "game/screens/board_manager.hpp"

class UpgradeButton;
class HitPointAnim;
class BoardAnim;

/// Sells engine, boost and earnings levels to the player of a 2D car game, for coins along a price curve or for a
/// rewarded video, and answers the 2D car's questions about its power, speed and grip at those levels. The engine
/// and boost tracks count per level for the car (prices count every level bought anywhere); earnings are global.
class Car2DParameters : public UpgradeBoard<Car2DParameters> {
public:
    static constexpr std::string_view MULTIPLIER_LEVEL_FORMAT = "_GAME_UPGRADE_MULTIPLIER_LEVEL_{0}";
    static constexpr std::string_view boostUpgradeIndexName = "boostUpgradeIndex";

    bool hideUpgradesButtonsOnEveryNewLevel = false;
    Engine::Curve priceCurve;                ///< Coins by global level.
    Engine::Curve parameterBoostPowerCurve;  ///< By level.
    Engine::Curve parameterBoostTimeCurve;   ///< Seconds, by level.
    Engine::Curve parameterSpeedCurve;
    Engine::Curve parameterTorqueCurve;
    Engine::Curve parameterFrictionCurve;
    Engine::Curve coinBonusCurve;  ///< Coin multiplier by earnings level.
    Engine::Curve timeScaleCurve;  ///< Time scale at the start of a run.
    Engine::Ref<HitPointAnim> levelUpAnim;
    Engine::Ref<UpgradeButton> engineUpgradeButton;
    Engine::Ref<UpgradeButton> boostUpgradeButton;
    Engine::Ref<UpgradeButton> earningsUpgradeButton;
    float vehicleAngularLimit = 12;  ///< Degrees.
    float vehicleAngularSpeed = 2;

    /// The scene's manager: the one registered at its creation, else the first found.
    static Car2DParameters* Instance();

    // Levels: global ones count every level bought, per-level ones the current level's.
    int engineUpgradeIndex() const;
    int boostUpgradeIndex() const;
    int offlineEarningUpgradeIndex() const;
    int engineUpgradeIndexPerLevel() const;
    int boostUpgradeIndexPerLevel() const;
    bool AnyUpgradesWasClicked() const;

    // What the levels make of the car; a negative level is the current one.
    float GetBoostPower(int upgradeLevel, bool useEngine) const;
    float GetBoostTime(int upgradeLevel, bool useEngine) const;
    float GetSpeed(int upgradeLevel, bool useEngine) const;
    float GetTorque(int upgradeLevel, bool useEngine) const;
    float GetFriction(int upgradeLevel, bool useEngine) const;
    float GetStartTimeScale(int upgradeLevel) const;
    /// The earnings curve at the level; a negative level is the earnings level.
    float GetCurrentCoinMultiplier(int upgradeLevel) const;
    float GetVehicleAngularSpeed() const { return vehicleAngularSpeed; }
    float GetVehicleAngularLimit() const { return vehicleAngularLimit; }

    /// Coins for the level after `upgradeLevel`, a global level.
    int GetPrice(int upgradeLevel) const;

    /// One level up; the flag is kept for the callers and changes nothing.
    void ChangeEngineUpgradeButtonVal(bool up);
    void ChangeBoostUpgradeButtonVal(bool up);
    void ChangeOfflineUpgradeButtonVal(bool up);
    void RefreshBoard();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    friend class UpgradeBoard<Car2DParameters>;
    using Track = UpgradeTracks::Track;
    using enum UpgradeTracks::Track;

    int GlobalLevel(Track track) const;
    int PerLevel(Track track) const;
    int ShownLevel(Track track) const;
    void SetLevels(Track track, int global, int perLevel);
    /// The level a value is read at: the per-level level plus the level's own head start.
    int CurrentLevel(int upgradeLevel, bool useEngine) const;
    float RemoteMultiplier() const;
    float LevelMultiplier(int level) const;
    UpgradeButton* Button(Track track) const;
    void Buy(Track track);
    void RaiseLevel(Track track);
    void AddVideoReward(Track track);
    void RebuildVideoMask();
    void HandleBoardShow(int board);
    void HandleCoinsChanged(uint32_t oldValue, uint32_t newValue);

    int lastBoard = -1;
    /// Boards after which the play menu keeps its buttons as they were.
    std::vector<BoardManager::Board> ignoreUpdateBoardList = {BoardManager::Board::offlineEarnings,
                                                              BoardManager::Board::rateMe,
                                                              BoardManager::Board::waitForPM};
    bool coinsHooked_ = false;
    Engine::Ref<BoardAnim> menuPlayBoard;
    static inline Engine::Ref<Car2DParameters> instance_;
};
