#pragma once
// Scenery that turns: swinging hinges, slow spinners, a pose eased to, a random pose, a jitter, and tilts that
// follow the input axes. The knock-loose spinner is in rotate.hpp, the constant spinner in rotate_constant.hpp.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
class Collider;
}  // namespace Engine

/// A pendulum about its local y axis; with `onlyOnTriggerEnter` it rests until a marked body enters its zone, then
/// swings and dies down.
class HingeRotate : public Engine::Component {
public:
    float MaxTiltAngle = 20;
    float MinTiltAngle = 20;
    float tiltSpeed = 30;
    float randomizeAnglesFactor = 0;
    bool onlyOnTriggerEnter = false;
    float afterTriggerSlowdownFactor = 75;
    bool disableInGameplay = false;
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void RedrawBounds();

    Engine::Vec3 start;
    float baseUpper = 0;
    float baseLower = 0;
    float upper = 0;
    float lower = 0;
    float centre = 0;
    float acceleration = 0;
    float currentSpeed = 0;
    float swingVelocity = 0;
    float y = 0;
    Engine::Ref<Engine::AudioSource> source;
};

/// Eases its local rotation to a target pose, from the first frame, the run start or the first touch.
class SetRotation : public Engine::Component {
public:
    Engine::Vec3 targetLocalRotationEuler;
    float speed = 2;  ///< Degrees a game second.
    bool enableOnGameplayStart = false;
    bool enableOnInput = false;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart() { SetEnabled(true); }

    Engine::Quat target;
};

/// Turns about y from a random start, `speed` degrees a game second.
class Rotateobject : public Engine::Component {
public:
    float speed = 0;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::EulerTurn turn;  ///< The frame's turn, which holds while the frame's time does.
};

/// A random whole-degree pose about the chosen world axes on the first frame.
class SetRandomRotation : public Engine::Component {
public:
    bool randomX = false;
    bool randomY = true;
    bool randomZ = false;
    int rangeMin = 0;
    int rangeMax = 360;

protected:
    void OnStart() override;
};

/// A jitter: cycles of random length toward random small angles.
class ShakeAnimation : public Engine::Component {
public:
    float maxDuration = 0.2f;
    float angleNoiseFactor = 1;

protected:
    void OnFrame() override;

private:
    Engine::Vec3 from;
    Engine::Vec3 to;
    float duration = 0;
    float elapsed = 0;
    bool inCycle = false;
};

/// Tilts about one local axis with an input axis, within bounds.
class RotateAngleY : public Engine::Component {
public:
    float MaxTiltAngle = 20;
    float MinTiltAngle = 20;
    float tiltSpeed = 30;
    bool invertMovement = false;

protected:
    void OnStart() override;
    void OnFrame() override;
    virtual int Axis() const { return 1; }
    virtual const char* InputAxis() const { return "Horizontal"; }

private:
    float lower = 0;
    float upper = 0;
    float angle = 0;
};

/// As `RotateAngleY`, on the local z axis with the "Vertical" input axis.
class RotateAngleZ : public RotateAngleY {
protected:
    int Axis() const override { return 2; }
    const char* InputAxis() const override { return "Vertical"; }
};
