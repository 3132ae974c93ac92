#pragma once
// The racers of the path race. Each racer plays its route clip "Scene" on its own object; its vehicle or rider
// (the player object) hangs below it under a player parent, may move sideways inside it and turns to face where it
// goes. Progress is the clip's normalized time, speed the clip's playback speed.
//
// `GameplayAnimController` is the player's racer and the race's reference: the speed curves, the route's length,
// route samples for other components, the follow camera and the distance bar. A level is a path race exactly when
// its scene holds one.

#include <string>

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/modes/race/player_params.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class AnimationPlayer;
class AnimationState;
class SceneObject;
}  // namespace Engine
namespace Vantorel::Localization {
class ILanguage;
}  // namespace Vantorel::Localization
class PlaceListIndicatorGame;
class TransformMoveOnInput;

/// One racer of the path race: clip timing, playback speed with acceleration toward a target, facing, measured
/// velocities, the end of the race and the walk to an end position.
class BaseAnimController : public Engine::Component {
public:
    static constexpr float defAnimLengthInMeters = 725;  ///< The reference route length of the speed formula.

    Engine::Event<BaseAnimController*> OnAnimStartEvent;
    Engine::Event<BaseAnimController*> OnAnimStopEvent;
    Engine::Event<BaseAnimController*, float> OnGameplaySpeedChangeEvent;  ///< The new target speed.
    Engine::Event<int, int> OnPositionChangeEvent;                         ///< Old place, new place.
    Engine::Event<bool, int> OnMetaAnimStartEvent;                         ///< Won, place.
    /// Raised for the player's racer only.
    static inline Engine::Event<float, float> OnAnimStartStaticEvent;  ///< Target speed, its share 0..1.
    static inline Engine::Event<> OnAnimStopStaticEvent;
    static inline Engine::Event<> OnGameplayEndPositionReadyStaticEvent;

    // The clip.
    Engine::Ref<Engine::AnimationPlayer> gameAnim;
    std::string gameAnimName = "Scene";
    std::string gameEndAnimName = "SceneEnd";
    float startTime = 0;          ///< Clip seconds where the race begins.
    float endTimeNormalized = 1;  ///< Share of the clip that counts as the race.
    bool forwardIsBack = false;   ///< The object's right and forward axes point against the route.
    float endDistanceAfterAnim = 125;  ///< Metres of coasting after the clip.
    bool isEndAnimAvailable = false;

    // Standing.
    float startRaceTime = 0;   ///< Seconds since the level loaded.
    float endRaceTime = -1;    ///< -1 while racing.

    // Objects.
    Engine::Ref<Engine::Transform> playerParent;
    Engine::Vec3 playerSpawnLocalPos;
    Engine::Ref<Engine::Transform> playerObject;
    PlayerParamsClass playerParams;
    Engine::Ref<PlaceListIndicatorGame> gamePlaceIndicator;

    // Facing.
    bool canRotateToDirection = false;
    bool lockRotationX = false;
    bool lockRotationY = false;
    bool lockRotationZ = false;
    float targetRotLerpSpeed = 10;
    float tresholdPosToSetRot = 0.01f;  ///< Metres a frame.

    // Measured motion.
    Engine::Vec3 PlayerVelocity;
    Engine::Vec3 PlayerLocalVelocity;
    Engine::Vec3 PlayerAngularVelocity;
    Engine::Vec3 GameplayVelocity;
    Engine::Vec3 GameplayLocalVelocity;
    Engine::Vec3 GameplayAngularVelocity;

    // Speed (clip playback speed, 1 = authored).
    float gameplayMinSpeed = 0;
    float gameplayMaxSpeed = 0;
    float gameplayTargetSpeed = 0;
    float currentGameplayTargetSpeed = 0;
    float gameplayAnimSpeed = 0;
    float gameplayAnimSpeedFactor01 = 0;
    float gameplayTargetAcceleration = 0;
    bool isGameplaySpeedIncreased = false;
    bool isSlowDownActivated = false;
    float lastGameplayTargetSpeedPercentage = -1;

    bool isPlayingAnim = false;
    bool isInGameJumpActive = false;
    bool isGameplayEndPositionReady = false;
    Engine::Vec3 gameplayEndPosition;
    Engine::Vec3 gameplayEndLookAt;
    bool isGameplayEndAnimFired = false;

    virtual bool itsOpponent() const { return false; }
    virtual bool itsBackwards() const { return false; }
    /// Forgets the clip lengths, after an edit of the timing fields.
    virtual void OnValidate();
    virtual void OnPlayerCrashed();
    virtual void OnAnimStop(bool gameWinStatus);
    virtual void SetInGameJumpStatus(bool status);
    virtual void SlowDown(float slowDownPercent);
    virtual void GameplayStart();
    virtual void GameplayStop() {}

    // Progress.
    float AnimLength();
    float startTimeNormalized();
    float CurrentTime() const { return currentTime_; }
    void SetCurrentTime(float value) { currentTime_ = value; }
    float CurrentNormalizedTime() const { return currentNormalizedTime_; }
    void SetCurrentNormalizedTime(float value) { currentNormalizedTime_ = value; }
    float CurrentNormalizedTimeIgnoredStartTime() const { return currentNormalizedTimeIgnoredStartTime_; }
    void SetCurrentNormalizedTimeIgnoredStartTime(float value) { currentNormalizedTimeIgnoredStartTime_ = value; }
    /// Metres along the player racer's route.
    float CurrentDistance() const;

    int CurrentPlaceIndex() const { return currentPlaceIndex_ < 0 ? 0 : currentPlaceIndex_; }
    void SetCurrentPlaceIndex(int place);
    int AllPlaceIndex() const { return allPlaceIndex_; }
    void SetAllPlaceIndex(int count) { allPlaceIndex_ = count; }
    bool IsDestroyed() const { return isDestroyed_ && currentNormalizedTime_ < 0.99f; }
    void SetIsDestroyed(bool destroyed) { isDestroyed_ = destroyed; }
    bool IsLevelEnd() const { return isLevelEnd_; }
    void SetIsLevelEnd(bool end) { isLevelEnd_ = end; }
    /// The standings key: larger ranks higher.
    float CurrentNormalizedTimeOrRaceTimeForPositioning() const;
    /// Seconds raced so far, or in all once finished.
    float CurrentRaceTime() const;

    Engine::Transform* PlayerParent() const { return playerParent.Get(); }
    const PlayerParamsClass& PlayerParams() const { return playerParams; }
    bool IsEnabled() const { return Enabled(); }
    bool IsPlayingAnim() const { return isPlayingAnim; }
    bool IsGameplaySpeedChanging() const { return isGameplaySpeedIncreased; }
    float GameplayAnimSpeed() const { return gameplayAnimSpeed; }
    float GameplayAnimSpeedFactor01() const { return gameplayAnimSpeedFactor01; }

    /// Aims the speed at a share of the racer's full target.
    void ChangeIncreaseSpeedTarget(float percentage01);

    // Geometry.
    Engine::Vec3 AddLocalPosToTrans(const Engine::Transform& target, Engine::Vec3 addLocalPos) const;
    static Engine::Vec3 AddLocalRotToTrans(const Engine::Transform& target, Engine::Vec3 addLocalRot);
    Engine::Vec3 ConvertCurrentPlayerPosToForce(Engine::Vec3 forceVector) const;
    Engine::Vec3 GetCurrentPlayerLocalPos() const;
    Engine::Vec3 GetCurrentPlayerPos() const;
    Engine::Vec3 GetCurrentPlayerPos(Engine::Vec3 addLocalPos) const;
    Engine::Vec3 GetCurrentPlayerRot(Engine::Vec3 addLocalRot) const;
    Engine::Vec3 GetCurrentGameplayPos() const { return transform().Position(); }
    Engine::Vec3 GetCurrentGameplayPos(Engine::Vec3 addLocalPos) const {
        return AddLocalPosToTrans(transform(), addLocalPos);
    }
    Engine::Vec3 GetCurrentGameplayRot(Engine::Vec3 addLocalRot) const {
        return AddLocalRotToTrans(transform(), addLocalRot);
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// The per-frame step of every racer.
    void RacerStep();
    /// Reads the clip's timing into the progress fields.
    void ReadClipTiming();
    /// Poses the racer on its route at `clipTime`: play, sample, stop.
    void PoseAt(float clipTime);
    Engine::AnimationState* SceneState() const;
    Engine::AnimationState* EndState() const;
    void RecomputeSpeedFactor();
    /// The previous positions and angles become the current ones.
    void ResetMotionReference();
    /// Shows or hides the player parent's object.
    void SetPlayerParentShown(bool shown);
    void LeaveRunEvents();

    float animLength_ = -1;
    float startTimeNormalized_ = -1;

private:
    /// The player's nick is "you" in the player's language: taken at the start and again at every change of
    /// language, so that the standings and the name over the car read as the page around them.
    void TakePlayersNick(const Vantorel::Localization::ILanguage* language = nullptr);
    void FaceDirection(float dt);
    void ApproachSpeed(float dt);
    void MeasureMotion(float dt);
    void FinishStep(float dt);

    float currentTime_ = 0;
    float currentNormalizedTime_ = 0;
    float currentNormalizedTimeIgnoredStartTime_ = 0;
    int currentPlaceIndex_ = -1;
    int allPlaceIndex_ = 0;
    bool isDestroyed_ = false;
    bool isLevelEnd_ = false;
    Engine::Vec3 playerLastPos_;
    Engine::Vec3 playerLastEuler_;
    Engine::Vec3 gameplayLastPos_;
    Engine::Vec3 gameplayLastEuler_;
};

/// The player's racer and the race's reference.
class GameplayAnimController : public BaseAnimController {
public:
    float slowDownMultiplier = 1;
    bool useInputToPlay = false;                   ///< Hold-to-go: the racer goes while the screen is held.
    Engine::Vec2 inputDownUpPercentage{1, 0.75f};  ///< Share of the target while held, while released.
    Engine::Ref<Engine::SceneObject> gameAnimSampler;  ///< Receives the route samples.
    bool setPlayerDistanceIndicator = true;
    float animDistance = 0;  ///< Route metres; 0 until measured.
    bool disableCameraPosAtEnd = true;
    float cameraAngularToPosFactor = 0.1f;
    bool usePlayerPosForCamera = true;
    bool useCustomCameraLookAtTarget = true;
    bool usePlayerPosForCameraRot = true;
    Engine::Vec3 cameraLocalPosShift;
    float cameraGamePosShiftSecondsForRot = 2;
    bool isCameraMoveAvailable = false;
    int maxUpgrade = 10;
    int maxUpgradeAfterLoop = 10;
    float speedCurveMultiplier = 1;
    Engine::Curve speedCurve = Engine::Curve::Linear(0, 0.1f, 1, 2);
    float steeringCurveMultiplier = 1;
    Engine::Curve steeringFactorCurve = Engine::Curve::Linear(0, 0.85f, 1, 1.5f);
    Engine::Curve accelerationCurve = Engine::Curve::Linear(0, 3, 1, 15);
    // Tuning read-outs, written only.
    float t_startTime = 0;
    float t_endTime = 0;
    float t_speed = 0;
    float t_time_calculated = 0;
    float t_time_ride = 0;
    Engine::Ref<TransformMoveOnInput> tmoi;

    static GameplayAnimController* Instance();
    static bool IsInstanceExists() { return Instance() != nullptr; }
    static bool IsInstanceNotNull() { return static_cast<bool>(instance_); }

    float AnimDistance();
    void CalculateAnimDistance(bool force);

    float GetAnimationSpeed(float upgrade, bool forOpponent, bool canUseLoop);
    float GetAnimationSpeed();
    float GetMinAnimationSpeed() { return GetAnimationSpeed(0, false, false); }
    float GetMaxAnimationSpeed(bool getUnclamped);
    float GetAnimationAcceleration();
    float GetAnimationAcceleration(float upgrade);
    float GetSteeringFactor();
    float GetSteeringFactor(float upgrade);

    Engine::Transform* SampleAnimation(float percentage, bool ignoreStartTime);
    Engine::Vec3 GetAnimationPosition(float percentage) {
        return GetAnimationPosition(percentage, Engine::Vec3::Zero(), false);
    }
    Engine::Vec3 GetAnimationPosition(float percentage, Engine::Vec3 addLocalPos, bool ignoreStartTime);
    Engine::Vec3 GetAnimationRotation(float percentage, bool ignoreStartTime) {
        return GetAnimationRotation(percentage, Engine::Vec3::Zero(), ignoreStartTime);
    }
    Engine::Vec3 GetAnimationRotation(float percentage, Engine::Vec3 addLocalRot, bool ignoreStartTime);
    void SetAnimationPositionAndRotation(Engine::Transform& target, float percentage) {
        SetAnimationPositionAndRotation(target, percentage, Engine::Vec3::Zero(), Engine::Vec3::Zero());
    }
    void SetAnimationPositionAndRotation(Engine::Transform& target, float percentage, Engine::Vec3 addLocalPos,
                                         Engine::Vec3 addLocalRot);

    Engine::Vec3 GetPositionForCamera(Engine::Vec3 addLocalPos) const;
    Engine::Vec3 GetPositionForCameraRotation() { return GetPositionForCameraRotation(Engine::Vec3::Zero()); }
    Engine::Vec3 GetPositionForCameraRotation(Engine::Vec3 addLocalPos);
    void SetCustomLookAtTargetCamera();
    void SelectedCar(const NewCarCounterManager::CarSettings& car);

    void OnPlayerCrashed() override;
    void OnAnimStop(bool gameWinStatus) override;
    void SetInGameJumpStatus(bool status) override;
    void SlowDown(float slowDownPercent) override;
    void GameplayStart() override;
    void GameplayStop() override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void StopCameraFollow();
    float LoopDivisor() const;

    static inline Engine::Ref<GameplayAnimController> instance_;
    Engine::Ref<Engine::Transform> samplerTransform_;
};
