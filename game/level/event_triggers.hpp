#pragma once
// Small zones and touch switches that turn a contact or a touch into an effect on the level: an authored event,
// a hidden object, a changed material, an animation, a deformed mesh, a camera shake or a push on the vehicle.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class BoxCollider;
class Collider;
class Collider2D;
class Material;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
class TrailRenderer;
}  // namespace Engine

class AnimatedObject;
class CarSlingshotController;
class SceneCar2D;

/// Tells the vehicle's entry and exit, once each (again after an exit when allowed), and may push the vehicle
/// or shake the camera.
class ColliderTriggerEvent : public Engine::Component {
public:
    bool canUseManyTimes = false;
    Engine::AuthoredEvent<Engine::Collider*> EnterEvent;
    Engine::AuthoredEvent<Engine::Collider*> ExitEvent;
    bool wasEnter = false;
    bool wasExit = false;
    float constantInputForceZ = 0;  ///< m/s² pushed on the vehicle from the entry on; none within 1e-4 of 0.
    bool useShake = false;
    float shakeDuration = 0.33f;  ///< Game seconds.
    float shakeDelay = 0;         ///< Game seconds.

    static constexpr float kNoPush = 1e-4f;
    static constexpr float kNoTime = 0.001f;  ///< s.

    void EnableShakeDeleyed();
    void DisbaleCameraShake();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static bool Counts(const Engine::Collider& other);
    void StartShake();
};

/// Raises an event on the first entry of a collider of its layers, and another a real-time delay later.
class TriggerEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> EnterEvent;
    Engine::AuthoredEvent<> EnterEventWithDelay;
    float eventDelay = 1;  ///< Real seconds.
    uint32_t layerMask = Engine::kAllLayers;
    bool triggered = false;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine DelayedCor(float delay);
};

/// Raises an event at every entry and every exit.
class TriggerEnterExitEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<Engine::Collider*> EnterEvent;
    Engine::AuthoredEvent<Engine::Collider*> ExitEvent;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

/// Hides itself or whatever enters it; on the 2D tracks, takes scene cars out and ends a slingshot car's attempt.
class TriggerDisableObject : public Engine::Component {
public:
    bool selfDisabe = false;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Engine::Ref<SceneCar2D> lastSceneCar_;
    Engine::Ref<CarSlingshotController> lastSlingshotCar_;
};

/// Gives a renderer another material while the vehicle is inside, and the earlier one back after it leaves.
class ChangeMaterialTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Material> materialOnEnter;
    Engine::Ref<Engine::Renderer> rendererToApply;  ///< Its own renderer when none is set.
    Engine::Ref<Engine::Material> materialOnExit;   ///< The renderer's material at the first frame.
    bool onlyEnable = false;                        ///< Never restore on exit.
    bool setExitAfterSceneWin = false;
    bool triggerEntered = false;
    int enterCounter = 0;

    void HandleWin(Engine::SceneObject* hitter);

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Apply(Engine::Material* material);

    Engine::Ref<Engine::Collider> collider_;
};

/// Plays an animation when the vehicle drives in, and raises its event once until re-armed.
class AnimTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::AnimationPlayer> anim;
    std::string optionalAnimName;  ///< Empty plays the default clip.
    Engine::AuthoredEvent<> onTriggerEvent;
    bool invokeEvent = true;
    bool DEBUG = false;

    void ResetInvokeEventFlag();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// Deforms a mesh (its first blend shape) up as something enters and slowly back down after it leaves.
class BlendShapeTrigger : public Engine::Component {
public:
    enum class State : int32_t { waitForCar = 0, waitForDry = 1 };

    float targetBlendShapeValue = 100;
    float animationDuration = 1;  ///< Game seconds of the rise.
    State state = State::waitForCar;
    bool anyCorutineInProgress = false;

    static constexpr float kReturnSeconds = 50;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Routine ChangeCor(float target, float duration);

    Engine::Ref<Engine::SkinnedMeshRenderer> mesh_;
    Engine::Ref<Engine::BoxCollider> box_;
};

/// Shows press and release objects, plays tweens and raises events as the screen is touched; with the 2D car,
/// also switches its in-air look.
class EnableOnInput : public Engine::Component {
public:
    Engine::AuthoredEvent<> MouseButtonDownEvent;
    Engine::AuthoredEvent<> MouseButtonUpEvent;
    bool disableOnMarketing = false;
    Engine::Ref<AnimatedObject> inputAnim;
    Engine::Ref<Engine::SceneObject> inputDownObject;
    Engine::Ref<Engine::SceneObject> inputUpObject;
    Engine::Ref<AnimatedObject> inAirAnim;
    Engine::Ref<Engine::SceneObject> inAirContent;
    Engine::Ref<Engine::SceneObject> inputDownInAirObject;
    Engine::Ref<Engine::SceneObject> inputUpInAirObject;
    bool inAirState = false;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Pressed(bool down);

    bool useObjects_ = false;
    bool useObjectAnim_ = false;
    bool useAirObjects_ = false;
    bool useEvents_ = false;
};

/// Listed objects and a trail are on exactly while any key or touch is held.
class SwitchOnInput : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> turnon;
    Engine::Ref<Engine::TrailRenderer> trail;

protected:
    void OnFrame() override;
};
