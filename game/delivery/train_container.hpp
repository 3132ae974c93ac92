#pragma once
// One vehicle of a delivery game: a locomotive with its wagons, a truck with its trailers, or a bus. Its railcars
// are its children and follow the route themselves; the container decides how fast: every frame its move state
// becomes a throttle, the throttle a speed (corrected for stations, slopes, curves, the player's finger and rough
// ground), and that speed the play speed of every railcar's route clip, wheels, lean and sounds.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/delivery/train_game_manager.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
class RailcarController;
class TrainStopTrigger;
class TruckParticlesController;

class TrainContainer : public Engine::Component {
public:
    using RailcarType = TrainGameManager::RailcarType;
    using CargoType = TrainGameManager::CargoType;

    enum class TrainMoveState : int32_t { none = 0, autoAcceleration = 1, slow = 2, braking = 3, stop = 4 };
    enum class TrainLoadState : int32_t {
        none = 0,
        driving = 1,
        loadingOrUnloadingProcess = 2,
        loadingOrUnloadingDrivingUp = 3,
    };

    bool DEBUG = false;
    bool createTrainOnStart = true;
    bool MAIN_TRAIN = false;  ///< The player's vehicle.
    Engine::Ref<Engine::SceneObject> railcarAnimationTemplate;  ///< Carries the route clip "Anim".
    float speedFactorGlobalMultiplier = 1;  ///< From speed to the route clip's play speed.
    float accelerationFactor = 0.33f;
    float brakingFactor = 1;
    float stopFactor = 2;
    float maxSpeedFactor = 1;  ///< Top speed; worked out again from the upgrades.
    float slowSpeedFactor = 0.3f;
    float initAnimationNormalizedTime = 0;  ///< Where on the route it starts.
    bool useRaycast = true;                 ///< The first railcar looks ahead for vehicles and stations.
    bool controlledByInput = false;         ///< Speed is gated by the throttle button and cruise control.
    bool autoInputWhenControllerByInput = false;
    bool addSpacingBetweenRailcars = false;
    float minSpaceLength = 0;  ///< Metres.
    float maxSpaceLength = 0;
    float targetDistanceBrakeTrigger = 5;  ///< Metres before a station where braking begins.
    float maxAcceptableDistance = 20;      ///< Metres past a station's closest point still counted as arrived.
    bool DEBUG_STOP = false;
    bool forceBraking = false;  ///< Not read.

    // State.
    TrainMoveState trainMoveState = TrainMoveState::none;
    TrainLoadState trainLoadState = TrainLoadState::none;
    float inputFactor = 0;
    float currentSpeed = 0;
    float currentTurnAngle = 0;  ///< Degrees, smoothed; written by the railcars.
    std::vector<Engine::Ref<RailcarController>> railcars;  ///< Front first.
    float throttle = 0;
    float defaultAccelerationFactor = 0;
    float defaultBrakingFactor = 0;
    float defaultStopFactor = 0;
    float defaultMaxSpeedFactor = 0;
    float defaultSlowSpeedFactor = 0;
    float currentLoadFactor = 0;
    float currentNormalizedSlopeFactor = 0;  ///< -1..1; negative is uphill.
    float targetNormalizedSlopeFactor = 0;
    Engine::Ref<TruckParticlesController> truckParticlesController;
    std::array<int, TrainGameManager::kRailcarTypeCount> railcarsTypesCount{};
    float currentInitAnimationNormalizedTime = 0;
    float lastCurrentSpeed = 0;
    float currentEngineLoopVolume = 1;
    float currentSpeedInterpolated = 0;
    bool tryToShowLowSpeedTutorial = false;
    int emptyWagonsCount = 0;
    int fullWagonsCount = 0;
    float offroadFactor = 0;
    float slowDownFactor = 0;
    float targetOffroadFactor = 0;
    float targetSlowDownFactor = 0;
    // The station visit.
    bool needToReverseOnQueuedStopTrigger = false;
    bool inReverseGear = false;
    Engine::Ref<TrainStopTrigger> currentTrainStopTrigger;
    Engine::Ref<RailcarController> currentRailcarToLoadUnload;
    float stopTriggerBreakingFactor = 0;

    static bool IsMainTrainRailcarEngine(RailcarType type) { return TrainGameManager::IsEngine(type); }

    Engine::Transform& trans() const;
    void SwitchTrainMoveState(TrainMoveState state);
    void SwitchTrainLoadState(TrainLoadState state) { trainLoadState = state; }
    void NoObstacleAhead();
    float SpeedFactorGlobalMultiplier() const { return inReverseGear ? -speedFactorGlobalMultiplier : speedFactorGlobalMultiplier; }

    void SetEngineUpgrade(int level);
    float GetMaxSpeedFactor() const;
    int GetEmptyWagonCount() const;
    int GetFullWagonCount() const;
    /// Top speed for pulling power `L` at engine level `level`.
    float CalculateMaxSpeedFactor(float L, int level, int emptyWagons, int fullWagons) const;

    void CreateTrain();
    void CreateTrain(const std::vector<int>& railcarTypes);
    void DestroyTrain();
    void Append(RailcarType type);
    void SetAudioSfxState(bool on);
    void HandleSwitchAudio();
    void PlayStopSfx();

    int GetRailcarCount(RailcarType type) const;
    RailcarController* GetRailcarWithType(RailcarType type, bool full) const;
    RailcarController* GetRailcarWithCargo(CargoType cargo, bool full) const;
    int GetRailcarWithCargoCount(CargoType cargo) const;
    int GetFullRailcarWithCargoCount(CargoType cargo) const;
    int GetRailcarWithTypeCount(RailcarType type, bool full) const;
    void MarkFirstRailcarAsLoaded(CargoType cargo);
    void SetOffroadFactor(float factor, float slowDown);

    void GetCameraPositionAndRotation(float f, Engine::Vec3& position, Engine::Quat& rotation) const;
    Engine::Vec3 GetCameraPosition(float f) const;
    void GetCameraPositionAndRotation(int index, Engine::Vec3& position, Engine::Quat& rotation) const;
    Engine::Vec3 GetCameraPosition(int index) const;

    /// Throttle, then speed, for one frame of `dt` game seconds; the railcars are not touched.
    void UpdateThrottleAndSpeed(float dt);

    // Station visits.
    void TrainStopTriggerEnter(TrainStopTrigger& stop, bool queued);
    void CurrentTrainStopAnimEnd();
    void GetNextRailcarToLoadUnload();
    void LoadUnloadEnd();
    void ContinueDrivingAfterLoadUnload();
    TrainStopTrigger* trainStopTriggerInQueue() const { return trainStopTriggerInQueue_.Get(); }
    void SetTrainStopTriggerInQueue(TrainStopTrigger* stop);
    /// The railcar this station would serve now, none when it has nothing to do.
    RailcarController* FindRailcarToServe(const TrainStopTrigger& stop) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void UpdateThrottle(float dt);
    void UpdateSpeed(float dt);
    void UpdateRailcars(float dt);
    void UpdateGauges(float dt);
    void BuildFromChildren();
    void StartApproach(RailcarController& railcar, TrainStopTrigger& stop);
    Engine::Routine CheckDistanceToStopTrigger(Engine::Ref<Engine::Transform> railcar, Engine::Ref<Engine::Transform> stop);
    Engine::Routine HandleTriggerInQueue();
    void FinishApproach(bool railcarAlive);
    void Log(std::string_view step) const;

    Engine::Ref<TrainStopTrigger> trainStopTriggerInQueue_;
    Engine::Ref<Engine::Transform> trans_;
    bool audioSubscribed_ = false;
};
