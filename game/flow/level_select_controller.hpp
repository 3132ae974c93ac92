#pragma once
// The build's levels: which one the player is on, which are unlocked, how often the whole list has been played
// through, a level's variants and stars, the loading of the chosen level into the scene "Main", and the rewarded
// videos that open a locked level for one try or unlock it (level_select_controller_videos.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {
class Material;
class SceneObject;
}  // namespace Engine

/// Chooses the level the player drives on, keeps the levels' unlocks and loads the chosen one.
class LevelSelectController : public Engine::Component {
public:
    /// The fog a level brings.
    struct FogSettings {
        bool use = false;
        Engine::Color color = Engine::Color::White();
        float startFog = 1000;  ///< Metres from the camera.
        float endFog = 2500;    ///< Metres from the camera.
    };

    /// Multipliers for the flying heroes.
    struct SuperheroParameters {
        float gravityMultiplier = 1;
        float forceYMultiplier = 1;
        float forceZMultiplier = 1;
        int enableHardModeFromGameLoop = 1;  ///< The loop from which hard mode applies to flying heroes.
    };

    /// One level as the build authors it.
    struct LevelSettings {
        std::string sceneName;  ///< Loaded into "Main" when the level is chosen.
        int prefsID = 0;        ///< Stable id of the level in stored keys, whatever its place in the list.
        Engine::Sprite sprite;  ///< The level's picture on the level-select and next-level buttons.
        float gravity = -9.81f;  ///< m/s², set when the level has loaded.
        Engine::Ref<Engine::SceneObject> customLightObject;  ///< Used in place of the default sun.
        int levelVersion = 0;    ///< Which object version set the level shows.
        std::string forcedHero;  ///< Vehicle or character the level is driven with; empty for the player's own.
        SuperheroParameters superHeroParameters;
        std::string forcedHeroIOS;  ///< The forced character on iOS in one variant.
        Engine::Color ambientColor{0.6588235f, 0.6588235f, 0.6588235f, 1};
        Engine::Ref<Engine::Material> skyboxMaterial;  ///< Its colours give the sky gradient.
        bool freezeRotationAtJump = false;
        float freezeRotationDelay = 1;  ///< Seconds the vehicle's rotation stays frozen at the jump.
        float rotateAfterFreezeFactor = 1;
        bool useWideRotateAfterFreezeFactor = false;
        float wideRotateAfterFreezeFactor = 0;
        float progressBarScale = 1;                 ///< The finish distance is this times 500 m.
        float disableAutorotationCameraFactor = 0.33f;  ///< Share of the finish distance before the camera may stop.
        float upBoostScaleFactor = 1;
        FogSettings fogSettings;
        bool enableCarLights = false;
        Engine::Curve allUpgradesMultiplier = Engine::Curve::Linear(0, 1, 200, 1);  ///< By upgrade level.
        int predefinedEngineLevel = 0;
        int predefinedBoostLevel = 0;
        bool movingTarget = false;
        bool useFovTargetCurve = false;
        Engine::Curve fovTargetCurve = DefaultFovTargetCurve();  ///< Degrees over the approach to the target.
        bool useInputAngularVelocity = false;
        float inputAngularVelocitySpeed = 0.033f;
        float inputAngularVelocityLimit = 0.25f;
        float inputMaxRot = 335;  ///< Degrees.
        float boostMultiplierPerLevel = 1;
        float coinBonusMultiplierPerLevel = 1;

        /// The level's boost multiplier, after the remote percentages have been applied once.
        float BoostMultiplierPerLevel() const;
        /// The level's coin multiplier, after the remote percentages have been applied once.
        float CoinBonusMultiplierPerLevel() const;
    };

    // Authored in the scene.
    std::vector<LevelSettings> levelParameters;  ///< In play order.
    LevelSettings liveOpsSceneParameters;        ///< The bonus level.
    bool loopLevels = false;                     ///< After the last level the list starts again.
    bool useLevelLightingSetup = false;          ///< The level scene brings its own lighting.
    Engine::Ref<Engine::SceneObject> defaultDirectionalLightObject;
    Engine::Sprite comingSoonSprite;
    bool useHardResetOnButton = false;  ///< Choosing a level reloads "Main".
    bool TEST_UNLOCK_ALL = false;       ///< Every level counts as unlocked.

    using LevelControllerInitialized = Engine::Event<>;
    /// (level scene name, success, its root objects).
    using LevelLoaded = Engine::Event<const std::string&, bool, const std::vector<Engine::SceneObject*>&>;
    /// (level scene name).
    using LevelUnloaded = Engine::Event<const std::string&>;
    /// (level index, level scene name).
    using LevelUnlocked = Engine::Event<int, const std::string&>;

    /// After a level scene has loaded or failed.
    static inline LevelLoaded LevelLoadedEvent;
    /// Before the previous level scene is unloaded.
    static inline LevelUnloaded LevelUnloadingEvent;
    /// When play unlocks a level.
    static inline LevelUnlocked LevelUnlockedEvent;
    /// When a rewarded video unlocks a level.
    static inline LevelUnlocked LevelUnlockedByVideoEvent;
    /// At the end of the controller's start.
    static inline LevelControllerInitialized InitializedEvent;

    /// The scene's controller, cached until it is destroyed.
    static LevelSelectController* Instance();
    /// The field-of-view curve of the camera's approach to the target; a new curve each call.
    static Engine::Curve DefaultFovTargetCurve();

    // Selection and lookup.
    int CurrentSelectedLevelPrefsID();
    void SetCurrentSelectedLevelPrefsID(int prefsID);
    /// The selected level's place in the list, 0 without a controller or when no level has the stored id.
    static int CurrentSelectedLevelIndex();
    static int CurrentLevelIndex() { return CurrentSelectedLevelIndex(); }
    static int CurrentPrefsID();
    /// The bonus level's settings while it is loaded, else the selected level's.
    static const LevelSettings& CurrentLevelSettings();
    const LevelSettings& CurrentSelectedLevel();
    void SetCurrentSelectedLevel(const LevelSettings& level);
    /// The settings of the level being played in the current loop.
    static const LevelSettings& LoopLevelSettings();
    int LevelIndexByPrefsID(int prefsID) const;
    int LastUnlockedLevelIndex();
    const std::vector<LevelSettings>& LevelParameters() const { return levelParameters; }
    bool LoopLevels() const { return loopLevels; }
    const Engine::Sprite& ComingSoonSprite() const { return comingSoonSprite; }
    /// Completed passes through the whole list.
    static int TotalLoopCount();
    static void SetTotalLoopCount(int count);
    /// The running level number across loops, never below 1.
    static int TotalLevelID() { return Engine::Store::GetInt("TotalLevelID", 1); }
    static void SetTotalLevelID(int id) { Engine::Store::SetInt("TotalLevelID", id); }
    bool IsLevelLoaded() const { return isLevelLoaded_; }

    // The selected level's settings; fixed fallbacks outside the list.
    float GetUpBoostScaleFactor();
    const Engine::Sprite* GetCurrentLevelSprite();
    bool IsCarLightsEnabled();
    bool MovingTarget();
    bool UseCameraFovTargetCurve();
    Engine::Curve CameraFovTargetCurve();
    bool UseInputAngularVelocity();
    float InputAngularVelocitySpeed();
    float InputAngularVelocityLimit();
    float InputMaxRot();
    /// The picture of the level after the selected one, or the coming-soon picture past the end.
    const Engine::Sprite& GetNextLevelSprite();
    float GetResultBarScaleForCurrentLevel();
    bool FreezeRotationAtJump();
    float FreezeRotationDelay();
    float RotateAfterFreezeFactor();
    float UpgradeMultiplierPerLevel(int level);
    int PredefinedEngineLevel();
    int PredefinedBoostLevel();
    /// How much of the level's length the distance covers; 0 for a level without length.
    float GetLevelCompletedFactor(float distance) const;
    bool CanDisableCameraAutorotation(float distance) const;
    /// The first or the selected level forces a vehicle.
    static bool IsForcedVehicle();
    /// Every level's forced vehicle, in level order; empty where a level has none.
    static const std::vector<std::string>& ForcedVehicleNames();
    std::string GetForcedVehicleNameByLevel(int index) const;

    // Unlocks, loops and variants.
    bool IsLevelUnlocked(int index);
    bool UnlockLevel(int index);
    bool IsAllUnlocked(bool includeVariants);
    bool ItsLastAvailableLevel();
    bool IsNextLevelUnlocked();
    bool IsNextLevelUnlocked(int levelID);
    bool UnlockNextLevel();
    bool UnlockNextLevelVariant();
    void SetNextVariantIndex();
    void ClearAllUnlockedLevels();
    void SetCurrentLevel(int index);
    /// The level's variant the player is on; -1 for a level without variants.
    static int CurrentVariantIndex();
    void SetCurrentVariantIndex(int index);
    int UnlockedVariantIndex();
    void SetUnlockedVariantIndex(int index);
    int GetReachedStars();
    int GetReachedStars(int index) const;
    /// Keeps the best stars of the selected level.
    void SetReachedStars(int stars);

    // Loading and screens.
    void LoadCurrentLevel();
    /// Loads the level the player just chose: in place before any run, else through a fresh "Main", since a run
    /// has thrown the rider off the vehicle and spent the scene.
    void LoadChosenLevel();
    void LoadLiveOpsScene();
    void DisableLiveOps() { liveOpsLoaded_ = false; }
    void ButtonLevel(int index);
    void ButtonBack();
    void ShowBoard();
    void HideBoard();

    // Rewarded videos that open a locked level for one try or unlock it.
    bool CanTryLevelByVideo(int index);
    void TryLevelByVideo(int index);
    void TryLevelByVideoSuccess();
    void CancelTryLevelByVideo() { pendingTryIndex_ = -1; }
    bool IsLevelUnlockedTemporary(int index) const;
    void UnlockLevelByVideo(int index, bool itsFromResultPage);
    void TryUnlockNextLevelByVideo();
    void UnlockLevelByVideoSuccess();
    void CancelUnlockLevelByVideo() { pendingUnlockIndex_ = -1; }
    bool VideoWasWatchedForLevel(int index) const;
    void VideoWasWatchedForLevelSuccess(int index);
    /// The level that a video unlocks in the gated flavour; -1 elsewhere.
    int VideoIndexToUnlockLevel();
    static bool CanShowVideoContentForUnlockNextLevel();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Process-wide, one per level: opened by a video for one try.
    static std::vector<bool>& TryFlags() {
        static std::vector<bool> flags;
        return flags;
    }
    int LevelCount() const { return static_cast<int>(levelParameters.size()); }
    bool InList(int index) const { return index >= 0 && index < LevelCount(); }
    int VariantCount() const;
    void FillUnlockGaps();
    void SelectForThisSceneOnly(int index);
    void ApplyRemoteMultipliers();
    void ApplyLevelLook(const LevelSettings& level);
    void HandleLevelLoaded(const std::vector<Engine::SceneObject*>& roots);
    void HandleLevelFailed();
    void PrefetchNextLevel() const;
    void HandleBoardShow(int board);  ///< A `BoardManager::Board`.
    void RequestLevelScene(const std::string& sceneName);

    bool isLevelLoaded_ = false;
    bool liveOpsLoaded_ = false;  ///< The bonus-level scene is the loaded one.
    float finishDistance_ = 500;  ///< Metres.
    float autorotationFactor_ = 0.33f;
    int returnBoard_ = 0;  ///< The screen level select goes back to.
    int previousLevelIndex_ = -1;
    int pendingTryIndex_ = -1;
    int pendingUnlockIndex_ = -1;
    bool unlockFromResultPage_ = false;
    bool remoteMultipliersApplied_ = false;
    int selectedPrefsID_ = -1;
    int lastUnlockedIndex_ = -1;
    int totalLoopCount_ = -1;
    int currentVariant_ = -999;
    int unlockedVariant_ = -1;
    std::vector<std::string> forcedVehicleNames_;
    bool forcedVehicleNamesBuilt_ = false;
};

/// Shows a scene object only on the levels it is marked for.
class LevelDependentObject : public Engine::Component {
public:
    std::vector<uint8_t> activePerLevelIndex;  ///< One flag per level index: 1 shows the object.

protected:
    void OnStart() override;
};
