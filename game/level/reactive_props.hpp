#pragma once
// Scenery that reacts once to the player or to a released prop, and markers that show where something is.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sound/audio_entity.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

class AnimatedObject;

/// A room whose walls fall when a marked body comes in.
class RoomController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> wallParent;
    std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;
    std::vector<Engine::Ref<RoomController>> disableRooms;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::vector<Engine::Ref<Engine::Body>> wallRigids;
};

/// An extra random kick for a breakable prop when it is released.
class RigidbodyHelper : public Engine::Component {
public:
    bool addForceOnKinematicRigidRelease = false;
    Engine::Vec3 minRandForce;
    Engine::Vec3 maxRandForce;
    Engine::Vec3 minAngularVelocity;
    Engine::Vec3 maxAngularVelocity;

    void AddForce();
    void ReleaseKinematicRigid();

protected:
    void OnCreate() override;
};

/// An octagon panel that the vehicle bursts open with an engine or boost upgrade on this level, and only dents
/// (and bounces off) without.
class OctagonBlendshapeHole : public Engine::Component {
public:
    AudioEntity soundHitLowPower;
    AudioEntity soundHitHighPower;

    void SetBlend();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::SkinnedMeshRenderer> mySkinedMesh;
    Engine::Ref<Engine::Collider> colider;
    Engine::Ref<Engine::Collider> trigger;
    bool lowPower = false;
    bool onlyOnce = false;
};

/// A landing marker that grows into view: a spot on a ramp, or a wide band across the track.
class Marker : public Engine::Component {
public:
    bool ramp = false;

    void Show(Engine::Vec3 landingPos, bool ramp);

protected:
    void OnCreate() override;

private:
    Engine::Routine ScaleUpCor();

    float speed = 2;
    Engine::Vec3 scale1;
};

/// An enemy indicator that pops up after a moment and hides once the run is won.
class EnemyIndicator : public Engine::Component {
public:
    Engine::Ref<AnimatedObject> scale;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Routine ShowLater();
};

/// A marker that scenes may carry; it does nothing.
class BoostController : public Engine::Component {};
