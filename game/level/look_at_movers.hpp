#pragma once
// Scenery that aims, copies, moves or scales itself each frame.

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

class RearWheelDrive;

/// Faces the way it travels, once it has moved further than a threshold.
class LookAtForward : public Engine::Component {
public:
    float rotationLerpSpeed = 3;
    float tresholdPosToSetRot = 0.01f;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Vec3 lastPos;
    Engine::Vec3 dir;
    Engine::Quat targetRot;
};

/// On the vehicle's own object: faces from `b` toward `a`, with the vehicle's up.
class LookAtDoubleSide : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> a;
    Engine::Ref<Engine::Transform> b;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<RearWheelDrive> engine;
};

/// Faces the main camera.
class LookAtCamera : public Engine::Component {
protected:
    void OnFrame() override;
};

/// Copies a target's world rotation and local height.
class CloneRotation : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;

protected:
    void OnFrame() override;
};

/// A flap on the vehicle that tilts with its steering input.
class SteeringFlaps : public Engine::Component {
public:
    float maxAngleXWhenTurnLeft = 75;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Quat q0;
    Engine::Quat q1;
};

/// Slides once by a vector, from the first frame or from the run start.
class TranslateScript : public Engine::Component {
public:
    Engine::Vec3 translateVector;
    bool translateOnGameplay = false;
    float speed = 1;  ///< Of the whole slide, a game second.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vec3 pos0;
    Engine::Vec3 pos1;
    float translateFactor = 0;
};

/// Follows a curve between two local positions, for ever once started.
class LocalPositionAnimation : public Engine::Component {
public:
    bool startOnEnable = false;
    Engine::Vec3 startPos;
    Engine::Vec3 endPos;
    float duration = 1;  ///< Seconds.
    Engine::Curve curve = Engine::Curve::Linear(0, 0, 1, 1);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool allow = false;
    float currTime = 0;
};

/// Grows from `baseScale` near the rider to `maxScale` far from it.
class DistanceScaler : public Engine::Component {
public:
    float baseScale = 1;
    float maxScale = 1;

protected:
    void OnFrame() override;

private:
    float distance = 0;
    float maxDistance = 0;
};

/// Rides on the stairs under it during a run; the vehicle knocks it off.
class ParentToStairsControler : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> raycastPoint;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool waitForGameplay = true;
};

/// Widens its object on request.
class AddScale : public Engine::Component {
public:
    void AddScaleX(float scaleXToAdd);

private:
    Engine::Ref<Engine::Transform> trans;
};
