#pragma once
// Steering the vehicle sideways by dragging across the screen.

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
}

class RearWheelDrive;

/// Lets the player move the vehicle from side to side across the track by dragging a finger (or by an on-screen
/// slider) during a run: the vehicle slides towards the place the drag asks for, leans its nose the way it goes and
/// straightens again. It stops for good once the vehicle brakes, hits something after the take-off, comes to rest
/// or runs out of flying boost.
class RigidMoveOnInput : public Engine::Component {
public:
    static inline bool CanMove = false;  ///< The loaded vehicle is steered this way.
    static inline Engine::Event<RigidMoveOnInput*> OnInitEvent;
    static inline Engine::Event<> OnStartSteeringEvent;
    static inline Engine::Event<> OnStopSteeringEvent;
    /// Target, position and lean, each as a share of its range.
    static inline Engine::Event<float, float, float> OnTargetAndCurrentFactorEvent;
    /// Target and position in metres, lean in degrees.
    static inline Engine::Event<float, float, float> OnTargetAndCurrentValueEvent;

    static constexpr float referenceWidth = 1080;  ///< Drag distances are measured on a screen this wide.

    float globalMultiplier = 1;
    Engine::Curve multipierByVelocity{{{0, 0.25f}, {75, 0.8f}, {200, 0.8f}}};  ///< By the body's speed, m/s.
    bool forceAngularVelocityToZero = true;
    bool resetInputOnOppositeDirection = false;
    Engine::Curve moveByVelocity{{{0, 0}, {5, 0}, {10, 0.1f}, {15, 0.25f}, {20, 0.5f}, {25, 1}}};  ///< By m/s.
    float globalMoveSpeedMultiplier = 1;
    bool useViewportOffset = true;
    float viewportPercentToMaxPos = 0.2f;  ///< Share of the screen width that reaches the full range.
    float moveSpeedViewport = 5;
    float moveFactorSpeedSlider = 8;
    float moveSpeedSlider = 5;
    bool useBeforeJump = true;
    bool moveInAir = true;
    bool moveInAirWhenBoost = true;
    float moveRangeMinMax = 5;  ///< Metres either side of the track's centre.
    float moveSpeed = 10;
    float globalRotSpeedMultiplier = 1;
    bool rotUseMoveInsteadPos = false;
    bool rotateInAir = false;
    bool rotInAirWhenBoost = true;
    float rotateFactor = 5;
    float rotateSpeed = 24;
    float rotateRestoreSpeed = 14;
    float rotateRangeMinMin = 15;  ///< Degrees of lean either way.
    bool useAxisZ = false;
    float multiplierAxisZ = 0.5f;

    // Run-time state.
    float moveTarget = 0;
    float sliderMoveTarget = 0;
    float lastMoveTarget = 0;
    float moveTargetFixedDelta = 0;
    float lastPosition = 0;
    float positionFixedDelta = 0;
    float rotateTarget = 0;  ///< Degrees.
    Engine::Ref<RearWheelDrive> rwd;
    float startMousePosX = 0;
    float lastMousePosX = 0;
    bool isInputGoRight = true;
    float currentMouseDeltaX = 0;
    float currentMouseViewportDeltaX = 0;
    float currentMouseFixedDeltaX = 0;
    bool wasInputDown = false;
    bool isForcingAngularVelocity = false;
    Engine::Vec3 targetEuler;
    Engine::Quat targetRotation;

    bool useOnlySlider() const { return useOnlySlider_; }
    void UseOnlySlider(bool value) { useOnlySlider_ = value; }
    /// In slider mode, puts the target at `value` (-1..1) of the range.
    void SetValueFromSlider(float value);

    void GameplayStart();
    void GameplayStop();
    /// A press or release from an on-screen input area.
    void InputDown();
    void InputUp();

    bool isMoveAvailable() const;
    bool isRotateAvailable() const;

    /// The pointer in pixels; inside the screen in viewport mode.
    Engine::Vec2 MousePos() const;
    Engine::Vec2 MouseViewportPos() const;
    float GetMoveMultiplier(const Engine::Body& body) const;
    float GetSpeedMultiplier(const Engine::Body& body) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    bool StopWhenRunIsOver();
    /// False while a held pointer has no press registered: the frame does nothing more.
    bool ReadPointer();
    void MoveTarget(const Engine::Body& body, float dt);
    void MoveBody(Engine::Body& body, float dt);
    void Rotate(Engine::Body& body, float dt);
    void FinishFrame(const Engine::Body& body);
    void RegisterPress(float pointerX);
    bool FlyingBoostRuns() const;

    bool useOnlySlider_ = false;
};
