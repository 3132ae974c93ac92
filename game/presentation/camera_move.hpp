#pragma once
// The follow camera of the ramp-jump games: a rig that chases the player's vehicle and turns with it, and a camera
// inside the rig that slides between a close and a far offset as the speed grows. The run's events pick a state
// (waiting on the menu, rolling downhill, taking off, flying, landing, at the finish), and the state picks the
// follow speed, the field of view and the per-frame behaviour. States and their settings are in camera_move.cpp,
// the motion of each frame in camera_move_motion.cpp.

#include <cstdint>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body;
class Camera;
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

class AnimatedObject;

/// Follows the player's vehicle through the run's states.
class CameraMove : public SceneSingleton<CameraMove> {
public:
    /// Numbers are fixed: callers pass them.
    enum class State : int32_t {
        start = 0,
        downhill = 1,
        beforeJump = 2,
        jump = 3,
        flying = 4,
        landing = 5,
        finish = 6,
        startLiveOps = 7,
        closeToTarget = 8,
        afterClick = 9,
    };

    static inline const char* MainCameraTag = "MainCamera";
    static inline float amplitude = 0.225f;        ///< Base shake angle, degrees.
    static inline bool BlockRotateInput = false;   ///< A pointer is down on an input-ignore zone.
    static inline float ZoomIn = 1;                ///< Scale of the camera's offset, lowered by the skeleton view.
    static inline float ZoomOut = 1;               ///< Scale of the camera's offset, set by a level tool.
    static inline float AutoRotationSpeed = 1;     ///< Multiplier of the after-jump turn rate.

    bool shake = false;
    float shakeAplitudeMultiplier = 1;       ///< Of `amplitude`, for the camera's shake table.
    float shakeAplitudeMultiplierTrans = 1;  ///< Degrees of the rig's shake table.
    float finishRotateCameraSpeed = 40;      ///< Ceiling of the orbit rate at the finish, degrees per second.
    Engine::Quat defTransRot;
    std::vector<Engine::Quat> shakeRotationDelta;       ///< Applied to the camera.
    std::vector<Engine::Quat> shakeRotationDeltaTrans;  ///< Applied to the rig.
    State cameraState = State::start;                   ///< Written only by SetState.
    std::vector<Engine::Ref<AnimatedObject>> additionalCameraAnims;
    bool rotateOnInput = false;        ///< Drag to look on the menu.
    bool rotateOnInputUpDown = false;  ///< The drag also tilts.
    float rotateInputSpeed = 100;      ///< Degrees per viewport width of drag.
    Engine::Vec2 rotateMinMaxX{-45, 45};
    Engine::Vec2 rotateMinMaxY{-45, 45};
    Engine::Vec3 lastMouseViewportPos;
    Engine::Vec3 currentMouseViewportPos;
    Engine::Vec3 inputRotateAdd;  ///< Degrees: x pitch, y yaw.
    std::vector<State> statesWithAvoidingCameraPenetration{State::afterClick, State::downhill, State::flying,
                                                           State::jump, State::landing};
    int triggerCount = 0;  ///< Solid colliders inside the camera's volume.
    Engine::Vec3 triggerRotateAdd;  ///< Degrees; only x changes.
    Engine::Ref<Engine::Camera> cam;
    float targetFieldOfView = 60;  ///< Degrees the camera eases toward.
    bool useFovOnInput = false;
    float targetFovOnInput = 125;
    Engine::Ref<Engine::Transform> target;  ///< What it follows and looks at.
    Engine::Ref<Engine::Body> targetRigid;  ///< Whose velocity it reads.
    Engine::Ref<Engine::Transform> trans;   ///< The rig.
    float defaultTargetFieldOfView = 60;    ///< The state's field of view.
    float speed = 4;                        ///< Rate of the rig's turn.
    float speedFieldOfViewChange = 1;
    float camLocalPosSpeed = 1;
    bool useCustomLookAtTarget = false;
    bool disableCustomTargetOnFinish = true;
    Engine::Vec3 customLookAtTargetPos;
    bool lookAtTarget = false;
    float lookAtSpeed = 2;
    Engine::Vec3 lookAtOffset;  ///< Degrees.
    Engine::Vec3 deltaVector0;  ///< Camera offset in the rig at standstill, metres.
    Engine::Vec3 deltaVector1;  ///< At speed.
    bool inGameUseDeltaVec2 = false;
    Engine::Vec3 deltaVector2;
    Engine::Vec3 additionalDeltaVectorLiveOps;
    Engine::Vec3 additionalDeltaVectorCloseToTarget;
    Engine::Vec3 rotationEulerLiveOps{-45, -60, 0};
    Engine::Vec3 rotationEulerCloseToTarget;
    Engine::Vec3 targetCamTransLocalPosition;
    Engine::Vec3 currentTargetPosition;
    float velocityMagnitudeRotationFactor = 0.1f;  ///< Per m/s, toward the at-speed settings.
    Engine::Vec3 rotationEuler0{-55, 5, 0};
    Engine::Vec3 rotationEuler1{-60, 5, 0};
    bool rotationZeroZ = false;
    bool useCustomStartCameraRotation = false;
    Engine::Vec3 customStartCameraRotationEuler;
    Engine::Vec3 currentRotationEuler;
    Engine::Ref<Engine::Transform> camTrans;  ///< Holds the camera inside the rig.
    bool updatePos = true;
    bool updateRot = true;
    Engine::Vec3 deltaPos{0, 0, 1};
    Engine::Vec3 finishTargetRotationEuler{-30, 75, 0};
    Engine::Vec3 flyingAndLandingTargetRotationEuler{-60, 75, 0};
    float flyingXAngle = 0;
    float flyingZAngle = 0;
    Engine::Vec3 flyingAndLandingTargetDelta{0, 24, 0};
    bool useSeparateLandingTargetDelta = false;
    Engine::Vec3 separateLandingTargetDelta{0, 24, 0};
    Engine::Vec3 finishTargetCameraPos;
    Engine::Vec3 sorvaneFinishTargetDelta{0, 10, 0};
    bool isEndPosAvailable = false;
    bool isCloserFieldOfView = false;
    bool isJumpPos = false;
    Engine::Vec3 jumpPos;
    Engine::Vec3 endPos;
    Engine::Ref<Engine::Transform> endPosTrans;
    bool useFovTargetCurve = false;
    Engine::Curve fovTargetCurve;
    float endDeltaPosY = -1.5f;
    Engine::Ref<Engine::SceneObject> blackPlane;
    float currentTargetRotationIncrement = 0;       ///< Degrees of yaw added after take-off.
    float currentTargetRotationIncrementDelta = 0;  ///< Degrees per second.
    Engine::Quat targetRotation;
    bool disableAutoRotation = false;
    Engine::Vec3 customDeltaVector;
    bool disableUseLerpOnJump = false;
    bool useLerpUpdatePosMethod = false;
    bool useLerpSimpleSpeed = false;
    float deltaPositionFlying = 3;
    float flyingStateDelta = 0;
    int currentShakeDeltaIndex = 0;
    Engine::Vec3 currentVelocityRef;
    float cameraMoveSmoothTime = 0.05f;  ///< Seconds.
    bool setCameraSmoothTimeOnJump = false;
    float cameraMoveSmoothTimeOnJump = 5;  ///< Seconds.
    float CameraLerpSpeed = 1;

    /// The only writer of `cameraState`: sets the state's follow speeds and field of view.
    void SetState(State camState);
    bool Shake() const { return shake; }
    /// Off puts the last shake angle back (the rig's rest rotation in look-at mode).
    void SetShake(bool on);
    Engine::Camera* Cam() const { return cam.Get(); }
    void SetCustomLookAtTarget(bool state, Engine::Vec3 position);
    /// The at-speed offset: the in-game one once a run was started, where the scene asks for it.
    Engine::Vec3 GetDeltaVector1() const;
    void ForceCameraFOV(float newFOV, bool immediately, float blackScreenTime);
    void SetBlackScreen(bool state);
    void SetFinishTargetCameraPos(Engine::Vec3 pos);
    void SetFinishTargetCameraRot(Engine::Quat rot);
    void SetAdditionalCameraAnims(bool state, bool disableLoop);
    /// Eases the rig's turn rate toward `targetSpeed`.
    void DoAnimSpeed(float targetSpeed);
    void StopAnimSpeed();
    void StopAndRevertFovInput();
    void CustomDeltaVecPosX(Engine::Vec3 delta) { customDeltaVector = delta; }
    /// After a revive in the animation-path race: the race's camera point, looking at the player.
    void SetPositionForGameplayAfterRevive();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void BuildShakeTables();
    void ApplyVariantPresets();
    void FindRig();
    void GameInited();
    void SelectedCar(bool wideVehicle);
    void LevelLoaded(const std::string& sceneName, bool success, const std::vector<Engine::SceneObject*>& roots);
    void FindLevelEnd();
    void SetStartParameters(bool finish);
    void SetJumpParameters(bool wide);
    void SetFlyingParameters(bool wide);
    void SetLandingParameters();
    void SetSpeeds(float rotation, float fieldOfView, float localPosition);
    void SetFieldOfView(float degrees);
    // What the camera reads of the vehicle, its rider and the level (camera_move_links.cpp).
    struct FlightInput {
        bool hasRider = false;
        bool riderRagdollOn = false;
        bool afterFirstHit = false;
        float riderMouseDelta = 0;    ///< The rider's drag while flying.
        float vehicleMouseDelta = 0;  ///< The vehicle's drag while flying.
    };
    static bool SelectedVehicleIsWide();
    void SubscribeToRoster();
    void UnsubscribeFromRoster();
    FlightInput ReadFlightInput() const;
    void SetRiderHeight(float scale);
    /// The path races: the camera slides toward the racer's camera point.
    void FollowRacePoint(Engine::Vec3 offset, float dt);
    static bool CountsForTilt(const Engine::Collider& other);

    // The per-frame motion, one step per state (camera_move_motion.cpp).
    void FollowFlightProgress(float dt);
    bool MoveInState(float dt);
    void MoveStart(float dt);
    void MoveDownhill(float dt);
    void MoveJumpOrLanding(float dt);
    void MoveFlying(float dt);
    void MoveFinish(float dt);
    void MoveCloseToTarget(float dt);
    void MoveAfterClick(float dt);
    void DragToLook();
    void CommonTail(float dt);
    void TurnRig(float dt);
    void UpdatePosMethod(float dt);
    void ApplyShake();
    void EaseFieldOfView(float dt);
    void LocalEase(Engine::Vec3 offset, float rate, float dt);
    void SetAbsolute(Engine::Vec3 euler);
    void SetRelative(Engine::Vec3 euler);
    void OrbitDecay(float dt);
    float SpeedBlend() const;
    Engine::Vec3 LandingDelta() const;

    Engine::Routine AnimSpeed(float targetSpeed);
    Engine::Routine SetFovOnInput();
    Engine::Routine BlinkBlackScreen(float duration);
    Engine::Routine ResetTriggerRotate();
};
