#pragma once
// One car of a delivery vehicle: a locomotive, wagon, truck cab, trailer or bus. The route is not simulated: it is
// a clip "Anim" that moves a small marker along the whole route. Each axle anchor of the car has its own copy of
// that marker, all sampling the clip at their own times; the car's body sits between its two anchors, turned
// along the line joining them. The first car also looks ahead for vehicles, route objects and stations.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/delivery/train_game_manager.hpp"

namespace Engine {
class AnimationPlayer;
class AnimationState;
class AudioClip;
class AudioSource;
class SceneObject;
class Transform;
}  // namespace Engine
class TrainContainer;
class TrainStopTrigger;

class RailcarController : public Engine::Component {
public:
    using RailcarType = TrainGameManager::RailcarType;
    using CargoType = TrainGameManager::CargoType;

    bool DEBUG = false;
    bool isAWheelVehicle = false;  ///< On wheels instead of rail bogies.
    bool disableFrontWheelsIfIsFirstTrailerAfterLocomotive = false;
    bool rotateRearAxleWheelVehicle = false;
    Engine::Ref<Engine::Transform> wheelVehicleTowbar;
    Engine::Ref<Engine::Transform> wheelVehicleTowbarBlendshapeObject;
    Engine::Ref<Engine::Transform> parentForNextRailcarTowbarBlendshapeObject;
    float wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_x = -90;  ///< Degrees.
    float wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_y = 180;
    float wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_z = 0;
    float positionYCorrection = 0;  ///< Metres added to the body's height.
    Engine::Ref<Engine::Transform> railwayMeshTransform;  ///< The body, measured for the car's length.
    float lengthModificatorInMeters = 0;
    std::vector<Engine::Ref<Engine::Transform>> railwayAnchorPoints;  ///< 0 front, 1 rear.
    bool updateAnchorPointsRotation = true;
    bool updateRailcarLeanRotation = true;
    RailcarType railcarType = RailcarType::notAssigned;
    std::vector<CargoType> cargoTypes;
    std::vector<Engine::Ref<Engine::AnimationPlayer>> loadUnloadAnims;  ///< Parallel to `cargoTypes`.
    Engine::Ref<Engine::AnimationPlayer> loadUnloadAnimObjectAlwaysEnabled;
    bool disableCargoUnloadAnimObjectAtAnimEnd = true;
    Engine::AuthoredEvent<> OnLoadingStarted;
    Engine::AuthoredEvent<> OnUnloadingStarted;
    Engine::AuthoredEvent<> OnLoadingCompleted;
    Engine::AuthoredEvent<> OnUnloadingCompleted;
    float wheelsSpeedFactorMultiplier = 1;
    float maxSpeedFactor = 0;  ///< Pulling power; the vehicle sums it over its cars times 0.01.
    std::vector<Engine::Ref<Engine::AudioClip>> hornClips;
    float hornClipsVolume = 1;
    bool rotateBodyAtAcceleration = false;
    float engineIdlePitchBaseValue = 0.3f;
    float engineIdlePitchMultiplierValue = 0.5f;
    float engineIdlePitchMinValue = 0.5f;
    float engineIdlePitchMaxValue = 1.5f;
    Engine::Ref<Engine::AudioSource> mySfxLoop;
    Engine::Ref<Engine::AudioSource> myEngineLoop;
    Engine::Ref<Engine::AudioSource> myStopSfx;
    Engine::Ref<Engine::AudioSource> hornAudioSource;
    bool automaticallyAddAudioSources = false;
    Engine::Ref<Engine::AudioClip> sfxLoopClip;
    Engine::Ref<Engine::AudioClip> engineLoopClip;
    Engine::Ref<Engine::AudioClip> stopSfxClip;

    // State.
    bool useRaycast = false;
    bool railcarIsLoaded = false;
    CargoType currentLoadedCargoType = CargoType::none;
    float railcarLengthInMeters = 0;
    float additionalSpaceToPrevRailcar = 0;
    bool isFirstRailcar = false;
    Engine::Ref<RailcarController> nextRailcar;
    Engine::Ref<RailcarController> prevRailcar;
    Engine::Ref<Engine::Transform> prevRailcarTowbarJoint;
    std::vector<Engine::Ref<Engine::Transform>> animationPoints;  ///< One marker copy per anchor.
    std::vector<Engine::Ref<Engine::AnimationPlayer>> animations;
    Engine::Ref<Engine::AnimationPlayer> rotateWheelAnim;
    std::vector<Engine::Ref<Engine::Transform>> frontWheelsParents;
    bool disableFirstAnchorObject = false;
    float initialDistanceBetweenAnchorPoints = 0;
    Engine::Ref<TrainContainer> tc;
    float animationPoints_PrevToCurrent_optimalDistance = 0;
    float rayLength = 15;  ///< Metres.
    float currentWheelSpeed = 0;
    Engine::Quat targetBodyRot;
    float bodyRotateFactor = 33;
    float bodyRotateLerpFactor = 3;
    float offroadFactor = 0;

    static constexpr float kRayHeight = 1.35f;  ///< Metres above the car where the look ahead starts.

    bool IsLocomotive() const { return TrainGameManager::IsEngine(railcarType); }
    Engine::Transform& trans() const;
    bool IsCompatibleWithCargo(CargoType cargo) const;
    Engine::AnimationPlayer* GetLoadUnloadAnim(CargoType cargo) const;
    /// The "Anim" state of each anchor copy; none before Init.
    Engine::AnimationState* AnimationStateAt(size_t index) const;

    void Init(TrainContainer& container, int index, bool useRaycast);
    float CalculateMeshLength();
    void UpdateAnimation0_PointStartPosition();
    void UpdateAnimation1_PointStartPosition();
    void UpdateRailcarPositionAndRotation();
    void UpdateRaycastForward();
    void PlayLoadUnloadAnim(const TrainStopTrigger& stop);
    void MarkAsLoaded(CargoType cargo);
    void DisableAnimationObjects(bool unused = true);
    void ActivateAnimationStartedEvent(bool loading);
    void ActivateAnimationCompletedEvent(bool loading);
    void SetWheelsSpeed(float speed);
    void SetBodyRotate(float speedChange);
    void PlayHorn();
    void InitAudioSources();
    /// Play speed of every anchor copy's route clip.
    void SetTrackSpeed(float speed);

protected:
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void PlaceAnchor(size_t anchor, const Engine::Transform& other, float startTime, float distance);
    static float SampleAt(Engine::AnimationPlayer& player, float time);

    Engine::Ref<Engine::Transform> trans_;
};
