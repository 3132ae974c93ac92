#pragma once
// People and creatures of the levels that stand, idle or dance until the player's vehicle reaches them, and then
// collapse as ragdolls.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class BoxCollider;
class Collider;
class SceneObject;
}  // namespace Engine

/// What the three scene ragdolls share: frozen bodies with their colliders off, woken once for good.
class SceneRagdoll : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnRagdollActivated;  ///< Once, when the ragdoll wakes.
    bool ragdollActivated = false;
    Engine::Ref<Engine::SceneObject> ragdollContainer;  ///< Root of the ragdoll's bodies.

    void EnableRagdoll();
    void DisableRagdoll();
    void EnableRagdol() { EnableRagdoll(); }
    void DisableRagdol() { DisableRagdoll(); }

protected:
    void GatherRagdoll();
    /// Switches back on what must stay on while asleep.
    virtual void KeepAwakeColliders() {}
    /// Raises `OnRagdollActivated` when woken; a member that cleans up first raises it itself.
    virtual bool RaisesOnWake() const { return true; }

    std::vector<Engine::Ref<Engine::Body>> ragdollRigids;
    std::vector<Engine::Ref<Engine::Collider>> ragdollColliders;
};

/// A bystander or obstacle on the track: hidden until the camera comes near, idling with random clips, and
/// collapsing with a cry when the vehicle enters its zone.
class RagdollObstacle : public SceneRagdoll {
public:
    Engine::Ref<Engine::AnimationPlayer> anim;
    int forceAnimId = -1;  ///< Index in `animationsName` always played; -1: a random one each time.
    std::vector<std::string> animationsName;
    Engine::Ref<Engine::Body> rigid;           ///< The animated figure's body, removed when it wakes.
    Engine::Ref<Engine::BoxCollider> trigger;  ///< Its zone; the zone's object is removed when it wakes.
    bool disableTrigger = false;               ///< Only scene events wake it.
    Engine::Ref<Engine::SceneObject> render;   ///< The visible animated figure.
    float renderDistance2 = 150;               ///< Metres from the camera's target; -1 always visible.
    bool useAnimation = true;
    bool shiftAnimationRandomly = false;
    std::vector<SfxManager::ClipType> useTriggerSounds;
    bool DEBUG = false;

    void CallTrigger();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Wake();
    void CheckVisibility();
    void ChooseAnimation();

    bool isVisibled = false;
    bool visibilityTested_ = false;
    std::string currAnimationName;
    float animInterval = 0;        ///< Level seconds of the next animation choice.
    float visibilityInterval = 0;  ///< Level seconds of the next visibility test.
};

/// A looping animated figure that collapses when the vehicle enters its zone and hides when the camera is far.
class RagdollAnimatedController : public SceneRagdoll {
public:
    Engine::Ref<Engine::AnimationPlayer> animationComponent;
    std::vector<std::string> animationsName;
    Engine::Ref<Engine::Body> rigidBody;            ///< Removed when it wakes.
    Engine::Ref<Engine::Body> ragdollPelvisRigid;   ///< Measured for visibility.
    Engine::Ref<Engine::Collider> triggerCollider;  ///< Removed when it wakes.
    bool useAnimation = true;
    bool checkVisibility = true;
    float visibilityDistance = 150;                             ///< Metres.
    std::vector<Engine::Ref<Engine::Collider>> activeTriggers;  ///< Stay on while asleep.

    void TryActivateRagdoll();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void KeepAwakeColliders() override;
    bool RaisesOnWake() const override { return false; }

private:
    void QueueAnimation(float fade);
    void CheckVisibility();

    std::string lastAnimationName;
    bool isVisibled = false;
    float checkVisibilityInterval = 0;  ///< Level seconds.
    float animInterval = 0;             ///< Level seconds.
};

/// The driver of a scene vehicle, woken only by scene events.
class RagdollDriverController : public SceneRagdoll {
public:
    Engine::Ref<Engine::Body> rigid;          ///< Without effect.
    Engine::Ref<Engine::SceneObject> render;  ///< Without effect.

    void CallTrigger() { EnableRagdoll(); }

protected:
    void OnCreate() override;
};
