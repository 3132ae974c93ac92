#pragma once
// One vehicle of the car-type race: a flat sprite vehicle that drives along x at the speed and riding height its
// chunk gives its type, tilts as it speeds up, climbs or sinks, turns its wheels and shows whether it suits the
// terrain. Every type exists twice in the scene: the player's and a greyed, smaller opponent copy.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Engine
class AnimatedObject;
class ChunkType;

class CarType : public Engine::Component {
public:
    CarTypeEnum carType = CarTypeEnum::None;
    SfxManager::ClipType engineClip = SfxManager::ClipType::engineLoop;
    Engine::Vec2 startEndEnginePitch{0.7f, 1.2f};  ///< At rest, at full relative speed.
    float engineClipMaxVolume = 0.55f;             ///< From half the target speed on.
    Engine::Ref<Engine::Material> opponentMat;     ///< Without one the opponent's sprites are tinted grey.
    std::vector<Engine::Ref<Engine::Transform>> wheelTrans;  ///< A wheel's first child marks its dust point.
    std::vector<Engine::Ref<Engine::SceneObject>> wheelFrames;
    float wheelFrameSpeed = 0.5f;  ///< Frame phase per world unit.
    std::vector<Engine::Ref<Engine::ParticleSystem>> switchParticles;
    std::vector<Engine::Ref<AnimatedObject>> switchAnims;
    std::vector<Engine::Ref<AnimatedObject>> moveAnims;
    Engine::Ref<Engine::Transform> rotateTrans;  ///< The tilting body; the vehicle itself when unset.
    float rotateSpeed = 6;
    float rotateFactor = 0.66f;  ///< Degrees per unit of speed difference.
    float minRotZ = -11;         ///< Degrees.
    float maxRotZ = 8;
    std::vector<Engine::Ref<AnimatedObject>> wrongChunkAnims;
    std::vector<Engine::Ref<AnimatedObject>> correctChunkAnims;
    float velocityUpLerpFactor = 3;     ///< Per second.
    float velocityDownLerpFactor = 12;  ///< Per second.
    float heightUpLerpFactor = 4;       ///< Per second.
    float heightDownAddSpeed = 0.45f;   ///< Growth of the sinking step, per frame.
    float heightRotateUpFactor = 125;   ///< Degrees per world unit climbed in one frame.
    float heightRotateDownFactor = 200;
    Engine::AuthoredEvent<> OnEnableEvent;
    Engine::AuthoredEvent<> OnDisableEvent;
    Engine::AuthoredEvent<> OnCorrectChunkEvent;
    Engine::AuthoredEvent<> OnWrongChunkEvent;

    CarTypeEnum MyCarType() const { return carType; }
    const std::vector<Engine::Ref<Engine::Transform>>& WheelTrans() const { return wheelTrans; }
    bool IsEnabled() const { return enabledState_ == 1; }
    bool ItsOpponent() const { return itsOpponent_; }
    float Velocity() const { return velocity_; }
    void SetVelocity(float velocity) { velocity_ = velocity; }
    float SpeedMultiplier() const { return speedMultiplier_; }
    float TargetVelocity() const { return targetVelocity_; }
    float TargetHeight() const { return targetHeight_; }
    bool IsUnderZeroHeight() const { return isUnderZeroHeight_; }
    double WheelStopTime() const { return wheelStopTime_; }
    bool IsMoving() const { return isMoving_; }
    Engine::Vec3 TargetRot() const { return targetRot_; }
    Engine::Vec3 TargetHeightRot() const { return targetHeightRot_; }

    Engine::Vec3 LocalPosition() const;
    void SetLocalPosition(Engine::Vec3 position);
    Engine::Vec3 WorldPosition() const;
    void SetWorldPosition(Engine::Vec3 position);
    Engine::Quat Rotation();
    void SetRotation(Engine::Quat rotation);

    void Enable(Engine::Vec3 localPosition, Engine::Quat rotation, float velocity);
    void Disable(bool withObject);
    void StartGame();
    void EndGame();
    void FinishAnim();
    void RefreshChunkParameters(ChunkType* chunk, ChunkType* previousChunk, ChunkType* nextChunk);
    void SetChunksAnimsState(float factor, bool disableAll);
    void SetOpponent();
    Engine::Vec3 GetWheelParticlePos(int index) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetUp();
    void StartEngineSounds();
    void MoveSpeed(float dt);
    void UpdateEngineSound(float dt);
    float NextHeight(float y, float dt);
    void TurnWheels(float dt);

    int enabledState_ = -1;
    float velocity_ = 0;
    float speedMultiplier_ = 1;
    float targetVelocity_ = 0;
    float targetHeight_ = 0;
    bool isSpeedingUp_ = false;
    bool isUnderZeroHeight_ = false;
    float heightDownChunkFactor_ = 1;
    int heightDownAddCount_ = 0;
    double wheelStopTime_ = 0;
    std::vector<Engine::Vec3> wheelParticleOffset_;
    float wheelFramePhase_ = 0;
    Engine::Vec3 targetRot_;
    Engine::Vec3 targetHeightRot_;
    Engine::Vec3 lastPos_;
    bool isMoving_ = false;
    bool isStopping_ = false;
    bool itsOpponent_ = false;
    float engineClipVolume_ = 0;
    float enginePitch_ = 0;
    bool setUp_ = false;
};

/// The shadow under a race vehicle, fading as the vehicle leaves its resting height.
class CarShadow : public Engine::Component {
public:
    float distanceToDisableShadow = 1.5f;  ///< Height difference at which it is gone.

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SetUp();

    Engine::Ref<CarType> car_;
    Engine::Ref<Engine::SpriteRenderer> sprite_;
    Engine::Color color_;
    float restY_ = 0;
    bool setUp_ = false;
};
