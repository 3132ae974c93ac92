#pragma once
// The three upgrade tracks of the 3D vehicles and what they make of the vehicle.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/curve.hpp"
#include "game/economy/wallet/upgrade_board.hpp"

namespace Engine {
class Text;
}
class UpgradeButton;
class HitPointAnim;
class BoardAnim;

/// Sells engine, boost and earnings levels on the play menu, for coins along a price curve or for a rewarded
/// video, and turns the levels into the vehicle's parameters. Levels are 0-based (buttons show level + 1) and live
/// in the settings store, one set per mode; the engine and boost tracks also keep a count per level.
class CarParameterManager : public UpgradeBoard<CarParameterManager> {
public:
    /// What the upgrades make of the vehicle. The vehicle copies it at the start of the downhill.
    struct CarParameters {
        float frictionSlip = 0;           ///< Extremum slip of the wheels' forward friction.
        float frictionValue = 0;          ///< Extremum value of the wheels' forward friction.
        float torque = 0;                 ///< Maximum wheel torque.
        float accelerationBoost = 0;      ///< Acceleration force of the run.
        float flyingBoost = 0;            ///< Strength of the flying boost.
        float flyingBoostTime = 0;        ///< Seconds of the flying boost.
        float jumpBoost = 0;              ///< Jump force.
        float coinsMultiplier = 0;        ///< Multiplier of coin payouts.
        float offlineEarning = 0;         ///< Kept as authored.
        float startTimeScale = 0;         ///< Time scale at the start of a run.
        float speedAcceleratioForce = 0;  ///< Forward acceleration force of the curve games.
        float maxUpVelocity = 0;          ///< Cap of the upward speed while flying, m/s.
        float speedLimit = -1;            ///< Top speed; -1 for none.
    };

    static constexpr int MaxDrawRampChunks = 8;
    static constexpr int MaxDrawRampChunksWithVideo = 20;
    static constexpr std::string_view PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES =
        "GAME_PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES";
    static constexpr std::string_view PRICE_CURVE_MULTIPLIER_FACTOR_PERCENTAGES =
        "GAME_PRICE_CURVE_MULTIPLIER_FACTOR_PERCENTAGES";
    static constexpr std::string_view PRICE_CURVE_VALUE_TO_ADD = "GAME_PRICE_CURVE_VALUE_TO_ADD";
    static constexpr std::string_view engineUpgradeIndexNameExtreme = "engineUpgradeIndexE";
    static constexpr std::string_view tiresUpgradeIndexName = "tiresUpgradeIndex";
    static constexpr std::string_view tiresUpgradeIndexNameExtreme = "tiresUpgradeIndexE";
    static constexpr std::string_view offlineEarningUpgradeIndexNameExtreme = "offlineEarningUpgradeIndexE";

    // Prices: level index to coins.
    Engine::Curve priceCurve;
    Engine::Curve priceCurveLinear;        ///< Built at set-up as a straight line when it has no keys.
    float priceCurveLinearFactor = 0;      ///< 0..1 share of the straight line; from a remote percentage.
    float priceCurveMultiplierFactor = 1;  ///< From a remote percentage.
    float priceCurveValueToAdd = 0;        ///< Coins, from a remote value.

    // The upgrade board.
    bool hideUpgradesButtonsOnEveryNewLevel = false;
    int showPlayMenuWithOnlyUpgradeButtonsAtAttemptsEnd = 0;  ///< Runs ended while the menu shows only upgrades.
    bool overrideUpgradesOnFirstLevel = false;
    Engine::Ref<Engine::Text> engineVal;
    Engine::Ref<Engine::Text> tiresVal;
    Engine::Ref<Engine::Text> offlineEarningVal;
    Engine::Ref<UpgradeButton> engineUpgradeButton;
    Engine::Ref<UpgradeButton> tiresUpgradeButton;
    Engine::Ref<UpgradeButton> offlineEarningsUpgradeButton;
    Engine::Ref<HitPointAnim> levelUpAnim;  ///< Popped at a button after a level-up.
    int downgradeFromLevelIndex = 50;       ///< From this highest level on, the buttons get arrows.
    bool useUpgradesPerLevel = false;
    bool dontResetUpgradeLabel = false;  ///< Also lifts the level cap.

    // What the levels make of the vehicle.
    CarParameters minParameters;     ///< Level 0.
    CarParameters maxParameters;     ///< Level 100.
    CarParameters max200Parameters;  ///< Level 200.
    CarParameters currentParameters;
    Engine::Curve timeScaleCurve;
    Engine::Curve parameterFlyingForceCurve;
    Engine::Curve parameterMaxUpVelocityCurve;
    Engine::Curve parameterSpeedAccelerationCurve;
    Engine::Curve parameterCoinsMultiplierCurve;
    Engine::Curve speedLimitCurve = Engine::Curve::Linear(0, 100, 20, 320);
    Engine::Curve fakeParametersFrom0To100Curve;  ///< Maps a 0..1 progress to a 0..1 progress.
    bool useFakeParametersFrom0To100Curve = false;
    bool useAvgParametersFrom0To100Curve = false;
    int engineUpgradeSteps = 100;  ///< The level at which a blend reaches `maxParameters`.
    int tiresUpgradeSteps = 100;
    int offlineEarningsUpgradeSteps = 100;

    /// The scene's manager, set up on first use.
    static CarParameterManager* Instance();
    /// The level cap of all three tracks.
    static int MaxEngineUpgradesLevels();
    static int AvailableDrawRampChunks();

    // Levels in the store of the current mode.
    int engineUpgradeIndex() const;
    void SetEngineUpgradeIndex(int level);
    int tiresUpgradeIndex() const;
    void SetTiresUpgradeIndex(int level);
    int offlineEarningUpgradeIndex() const;
    void SetOfflineEarningUpgradeIndex(int level);
    int engineUpgradeIndexPerLevel() const;
    void SetEngineUpgradeIndexPerLevel(int level);
    int tiresUpgradeIndexPerLevel() const;
    void SetTiresUpgradeIndexPerLevel(int level);
    int maxUnlockedEngineUpgradeIndex() const;
    void SetMaxUnlockedEngineUpgradeIndex(int level);
    int maxUnlockedBoostUpgradeIndex() const;
    void SetMaxUnlockedBoostUpgradeIndex(int level);
    int EngineLevelReadyToUse() const;
    int BoostLevelReadyToUse() const;
    float AvgUpgradesLvl() const;
    float MaxUpgradesLvl() const;
    int SumUpgradesLvl() const;
    bool AnyUpgradesWasClicked() const;
    bool CanOverrideUpgrades() const;

    /// Coins for the level after `upgradeLevel`, a global level; never below 10.
    int GetPrice(int upgradeLevel) const;

    /// Moves a track by `value` levels, within 0 and the cap.
    void ChangeEngineVal(int value);
    void ChangeEngineVal(bool up);
    void ChangeTiresVal(int value);
    void ChangeTiresVal(bool up);
    void ChangeOfflineEarningVal(int value);
    void ChangeOfflineEarningVal(bool up);
    /// Refreshes the board; `buttonDownIndex` is the track that just changed (0, 1, 2), or -1.
    void UpdateBoard(int buttonDownIndex);
    void RefreshBoard();
    void ClearAllUpgradesPerLevels();

    /// Recomputes `currentParameters` from the levels.
    void UpdateCurrentCarParameters();
    float GetSpeedLimitValue(int level) const;
    float GetCurrentCoinMultiplier() const;
    float GetStartTimeScale() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    friend class UpgradeBoard<CarParameterManager>;
    using Track = UpgradeTracks::Track;
    using enum UpgradeTracks::Track;

    void SetUp();
    void ReadRemotePriceFactors();
    float EvaluatePrice(int upgradeLevel) const;
    int GlobalLevel(Track track) const;
    void SetGlobalLevel(Track track, int level);
    int PerLevel(Track track) const;
    void SetPerLevel(Track track, int level);
    int MaxUnlocked(Track track) const;
    void SetMaxUnlocked(Track track, int level);
    /// The level a button shows: per level where the game counts per level, else global.
    int DisplayedLevel(Track track) const;
    UpgradeButton* Button(Track track) const;

    void Buy(Track track);
    void ChangeLevel(Track track, int value);
    void AddVideoReward(Track track);

    void UpdateLabels();
    void UpdateTrackButton(Track track, int buttonDownIndex);
    void UpdateVideoOffer(bool reroll);
    void UpdateButtonStates();
    void PlayLevelUpSound(Track track);
    void PopLevelUp(Track track);
    void MoveByArrow(Track track, bool up);

    void HandleBoardShow(int board);
    void HandleBoardHide(int board);
    void HandleCoinsChanged(uint32_t oldValue, uint32_t newValue);
    void HandleRemoteReady();
    void HandleVideosCached();
    void HandleLevelLoaded(const std::string& levelName, bool success, const std::vector<Engine::SceneObject*>& roots);

    bool firstUpdateBoardAfterSceneLoad_ = true;
    int lastBoard_ = -1;
    Engine::Ref<BoardAnim> menuPlayBoard_;
    Engine::Ref<BoardAnim> menuPlayBoardLiveOps_;
    bool coinsHooked_ = false;
    bool awaked_ = false;

    static inline Engine::Ref<CarParameterManager> instance_;
};
