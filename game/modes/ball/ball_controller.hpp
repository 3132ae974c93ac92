#pragma once
// The ball mode: the rider kicks a ball instead of launching a vehicle. A ball spins off at the kick, bounces with a
// sound that follows its speed, draws skid marks on the ground, shows a streak at speed, widens the camera while it
// rolls and may burst into pieces at the run's end.

#include <cstdint>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

class AudioClipPlayer;

/// One ball of a ball level; the chosen one is what the rider's kick throws.
class BallController : public Engine::Component {
public:
    static inline int CurrentID = 0;                  ///< The chosen ball's id.
    static inline Engine::Event<int> OnChoosedBall;  ///< A ball was chosen; its id.

    Engine::AuthoredEvent<> OnKickEvent;
    int ballID = 0;                           ///< Indexes the canvas objects and colours that follow the ball.
    Engine::Ref<Engine::SceneObject> smuga;   ///< The streak behind the ball at speed; optional.
    Engine::Ref<Engine::Body> rigidBody;      ///< Its own body when empty.
    Engine::Ref<AudioClipPlayer> bounceAudio;
    Engine::Ref<AudioClipPlayer> kickAudio;
    bool changeStartPositionCameraOffset = false;
    Engine::Vec3 startPositionCameraOffset;  ///< Metres, while the ball waits.
    bool changeCameraOffsetOnJump = false;
    Engine::Vec3 cameraOffsetOnJump{0, 4, -4};  ///< Metres, after the kick.
    float cameraDistanceFactor = 1;             ///< 1..2.5 of the camera's usual distance; 1 in a camera zone.
    bool isGrounded = false;
    bool changeRotationOnJump = false;
    Engine::Vec3 onJumpRotation;  ///< Degrees.
    bool addStartAngularVelocity = false;
    bool randAngularVelocity = true;
    float startMaxAngularMgn = 10;  ///< rad/s.
    Engine::Vec3 minStartAngularVelocity;  ///< rad/s.
    Engine::Vec3 maxStartAngularVelocity;  ///< rad/s.
    float totalGroundedTime = 0;  ///< Seconds.
    uint32_t collLayerMask = Engine::kAllLayers;  ///< What counts as ground.
    Engine::Ref<Engine::Transform> startCameraTarget;  ///< Where the camera looks before the run; optional.
    bool useShattered = false;
    std::vector<Engine::Ref<Engine::Body>> shatteredVersion;
    float startGameDelay = 1;  ///< Game seconds.
    bool useSkidmark = false;
    bool waitUpdateTillBallJumped = false;

    int skidemarkID = -1;
    bool isBallJumped = false;
    float ballAudioBouncingDelay = 0;     ///< Seconds since the level's load before which no bounce sounds.
    float ballAudioBouncingInterval = 0;  ///< Seconds since the last bounce sound.
    float lowVelocityStreak = 0;          ///< Seconds.
    float onGroundStreak = 0;             ///< Seconds.
    Engine::Vec3 lastGroundHit;
    Engine::Vec3 lastMarkPoint;
    int streakNoGround = 0;

    /// The ball becomes the chosen one.
    void Initialize();
    /// The run starts with this ball.
    void OnStartGame();
    /// The kick.
    void OnStartJump();
    bool CheckGround() const;
    Engine::Body* Rigid() const { return rigidBody.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Routine StartGameCoro();
    void HandleEndGame();
    void UpdateSkidmarks();
    bool Updating() const;

    Engine::Ref<Engine::Collider> collider_;
};
