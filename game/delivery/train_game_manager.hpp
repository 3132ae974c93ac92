#pragma once
// The run of a delivery game: the player's train drives round the level, loads at loading stations and unloads at
// unloading stations; a level is done when every unloading station has its railcars. The scene "Main" is loaded
// afresh for every level, so this manager, the train and every station start anew each time.

#include <array>
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class AudioSource;
class SceneObject;
class Text;
}  // namespace Engine
class CrosspromoController;
class CruiseControlButton;
class CustomIndicator;
class GuiRectAnim;
class MoreGamesCrossPromo;
class TrainContainer;

/// The railcar and cargo catalogues of the game, the player's train, the level's start and end, the throttle.
class TrainGameManager : public SceneSingleton<TrainGameManager> {
public:
    /// What a railcar is; stored by number in the fleet. 0 to 3 pull the train, the rest are wagons.
    enum class RailcarType : int32_t {
        notAssigned = -1,
        gold_express = 0,
        ghost_train = 1,
        hand_car = 2,
        locomotive = 3,
        flatcar = 4,
        hopper = 5,
        autorack = 6,
        tank_car = 7,
        passenger_car = 8,
        gondola = 9,
        cattle_car = 10,
        container_car = 11,
        milk_tank_car = 12,
        refrigerated = 13,
        concretemix = 14,
        longCargo = 15,
        animalCage = 16,
        curtainSider = 17,
        heavyCargo = 18,
        truck_kraz = 19,
        truck_euro = 20,
        truck_tesla = 21,
        truck_8x8 = 22,
        water_tank_car = 23,
        _LENGTH = 24,
    };
    static constexpr int kRailcarTypeCount = 24;

    /// What a station loads or takes.
    enum class CargoType : int32_t {
        none = -1,
        coal = 0,
        sand = 1,
        wood = 2,
        car = 3,
        fuel = 4,
        passengers = 5,
        pipes = 6,
        gold = 7,
        container = 8,
        milk = 9,
        cow = 10,
        hay = 11,
        crate = 12,
        tank = 13,
        wrecked_cars = 14,
        cement = 15,
        food_pallet = 16,
        pig = 17,
        frozen = 18,
        wind_power_plant = 19,
        water = 20,
        snow_scooter = 21,
        _LENGTH = 22,
    };
    static constexpr int kCargoTypeCount = 22;

    /// When the paced interstitial is asked for.
    enum class TrainGameInterstitialPlacement : int32_t {
        interstitialOnSkipRV = 0,        ///< The result page, when the plain reward is taken.
        interstitialAfterCargoLoad = 1,  ///< After each railcar loaded.
    };

    /// One railcar of the catalogue.
    struct RailcarInfo {
        Engine::Ref<Engine::SceneObject> template_;  ///< Carries a RailcarController; written `template`.
        RailcarType type = RailcarType::notAssigned;
        std::string sprite;         ///< Picture path.
        std::string premiumSprite;  ///< Picture path of the premium look.
        int isPremiumRailcar = 0;   ///< Non-zero: the premium picture.
        int unlockAtLevel = 0;      ///< Level index, from 0.
        bool hideInButtons = false;

        const std::string& GetSprite() const { return isPremiumRailcar != 0 ? premiumSprite : sprite; }
        /// The type's name with blanks for underscores: "tank car".
        std::string GetName() const;
    };

    /// One cargo of the catalogue.
    struct CargoInfo {
        CargoType type = CargoType::coal;
        std::string sprite;
        std::string workerSprite;
    };

    static bool IsEngine(RailcarType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 3; }
    static std::string RailcarTypeName(RailcarType type);

    TrainGameInterstitialPlacement interstitialPlacement = TrainGameInterstitialPlacement::interstitialOnSkipRV;
    bool ALLOW_DEBUG_IN_SETTINGS = false;
    bool GAME_QUICK_PLAY_THROUGH_MODE = false;  ///< Every unloading station needs one railcar only.
    int FORCE_TARGET_RAILCARS = -1;             ///< Above 0: the railcars every unloading station needs.
    bool useMultiprojectSceneLoading = false;   ///< Not read by the delivery games.
    Engine::Ref<CrosspromoController> crosspromoController;
    Engine::Ref<MoreGamesCrossPromo> moreGamesController;
    std::vector<RailcarInfo> RAILCARS_USED_IN_THIS_GAME;
    std::vector<CargoInfo> CARGO_USED_IN_THIS_GAME;
    Engine::Ref<TrainContainer> mainTrain;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisableWhenLoadingUnloading;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisableAtLevel0;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToEnableAfterLoop;
    Engine::Ref<GuiRectAnim> throttleButtonAnim;
    Engine::Ref<GuiRectAnim> levelStartInfoAnim;
    Engine::Ref<Engine::Text> levelStartInfoTxt;
    Engine::Ref<CustomIndicator> speedIndicator;
    Engine::Ref<CustomIndicator> loadIndicator;
    Engine::Curve loadToSpeedFactor;  ///< Not read.
    // The top-speed law and the slow-down in curves.
    float a = 1.25f;
    float b = 0.2f;
    float k = 0.64f;
    float c = 1.0f;
    float u = 0.0f;
    float t = 0.0f;
    std::vector<float> additionalMaxSpeedValuePerUpgrade;  ///< Extra top speed per engine level.
    bool forceUpdateSpeedParameters = false;               ///< Not read.
    bool playMenuFirstShow = true;
    /// The start routine has shown the first level's menu panels: a first switch back to the play menu after
    /// that (from the settings) must show them again itself.
    bool startShowedMenuPanels = false;
    std::vector<Engine::Ref<GuiRectAnim>> playMenuAnims;  ///< The start shows the last one first.
    std::vector<float> playMenuAnimsFirstShowDelay;       ///< Real seconds, per panel, on the first show.
    Engine::Ref<Engine::SceneObject> detectStopTriggerFix;  ///< The passing sensor put under every station.
    bool GAME_RECORDING_MODE = false;
    Engine::Ref<Engine::SceneObject> debugInSettings;

    // State.
    std::array<RailcarType, kCargoTypeCount> cargoToRailcarType{};
    bool loadingUnloadingMode = false;
    Engine::Ref<Engine::AudioSource> levelMusic;
    bool throttleButtonDown = false;
    bool cruiseControllOn = false;
    Engine::Ref<CruiseControlButton> cruiseControlButton;

    /// The throttle is held: by the button or by cruise control.
    bool ThrottleButtonDown() const { return cruiseControllOn || throttleButtonDown; }
    void SetThrottleButtonDown(bool down) { throttleButtonDown = down; }
    void ThrottleDown() { SetThrottleButtonDown(true); }
    void ThrottleUp() { SetThrottleButtonDown(false); }

    static int currentLevelIndex();
    static int currentLoopLevelIndex();

    void RegisterAsMainTrain(TrainContainer& train);
    const RailcarInfo* GetRailcarInfo(RailcarType type) const;
    const CargoInfo* GetCargoInfo(CargoType type) const;
    std::string GetCargoSprite(CargoType type) const;
    std::string GetPreviewSprite(RailcarType type) const;
    std::string GetRailcarName(int index) const;
    RailcarType GetRailcarType(CargoType type) const;
    bool IsRailcarUnlocked(int index) const;
    void SetLoadingUnloadingMode(bool on);
    void ShowHideThrottleButton(bool show);
    void DisableCruiseControll();
    void CurrentLevelCompleted();
    void GoToNextLevel();
    void UpdateMusic();
    bool IsAnyPopupShown() const;

    void DebugNextLevel();
    void ForceGoToLastLevel();
    void DebugTestCheckMoveToLastLevel();
    void RestartScene();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void BuildCargoTable();
    void HandleLevelLoaded(const std::string& levelName, bool success, const std::vector<Engine::SceneObject*>& roots);
    void HandleBoardShow(int board);
    void ShowPlayMenuPanels(bool withDelays);
    void HidePlayMenuPanels();
    void TryOpenChestUnderPointer();
    /// On the first level, the coins an engine alone lacks for its first railcar.
    void TopUpAnEngineAlone();
    Engine::Routine StartLevel();
    Engine::Routine FixPopups();
    Engine::Routine GoToNextLevelDelayed();
    Engine::Routine ForceGoToLastLevelDelay();

    bool subscribed_ = false;
    bool startToppedUp_ = false;  ///< The start has come to its top-up of an engine alone.
};
