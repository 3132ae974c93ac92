#pragma once
// The finish zone at the end of a track, and two small finish props beside it.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class Collider2D;
class SceneObject;
class Transform;
}  // namespace Engine

class CarController;

/// The landing area that ends a run: while the player is inside, the run counts as finished. The finish
/// particles burst, and a 2D car is braked to rest on it.
class FinishTrigger : public Engine::Component {
public:
    static inline bool IsDone = false;  ///< The player is inside a finish zone.

    Engine::Ref<Engine::Transform> overrideEndPosition;  ///< Replaces the zone's position as the end point.
    bool ignoreExitTrigger = false;        ///< Leaving does not end the done state.
    bool disableCarRigidOnTrigger = false;  ///< Freeze what enters, and switch the zone off after the first entry.
    Engine::Ref<Engine::Transform> endPosTrans;  ///< Where the vehicle is teleported at the end; the zone itself by default.
    bool done = false;
    Engine::Vec3 particlesPosOffset;
    Engine::AuthoredEvent<> OnFinishEnterEvent;
    Engine::AuthoredEvent<> OnFinishExitEvent;  ///< Also raised once when the zone is created.
    Engine::RoutineHandle checkVelocityCorutine;

    /// The zone created last; null when there is none.
    static Engine::Transform* Trans() { return trans_.Get(); }
    static void SetTrans(Engine::Transform* trans) { trans_ = trans; }
    static Engine::Transform* OverrideTrans() { return overrideTrans_.Get(); }
    static void SetOverrideTrans(Engine::Transform* trans) { overrideTrans_ = trans; }
    /// The override point, else the zone, else zero.
    static Engine::Vec3 FinishWorldPos();

    void SetDone(Engine::Body* rigid);
    /// Brakes the 2D car to rest and freezes it, while the zone stays done.
    static Engine::Routine CheckVelocityCor(Engine::Ref<CarController> cc);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    static inline Engine::Ref<Engine::Transform> trans_;
    static inline Engine::Ref<Engine::Transform> overrideTrans_;
};

/// A finish lane that straightens the vehicle and pulls it onto the lane's centre line.
class FinishCarStabiliser : public Engine::Component {
public:
    bool stabilize = false;
    Engine::Ref<Engine::Body> rwdRigid;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// The finish ground growing into place when an authored event starts it.
class FinishGreenFieldAnimation : public Engine::Component {
public:
    float speed = 10;  ///< Easing rate, per second.
    std::vector<Engine::Ref<Engine::Transform>> transToScale;
    std::vector<Engine::Vec3> scale0;  ///< Start scale of each node, same index.
    std::vector<Engine::Vec3> scale1;  ///< End scale of each node, same index.
    Engine::Ref<Engine::SceneObject> objectToEnableOnAnimStart;
    Engine::Ref<Engine::SceneObject> objectToDisableOnAnimStart;
    Engine::Ref<Engine::SceneObject> objectToDisableOnAnimEnd;
    float lerpFactor = 0;

    void StartAnimation();

protected:
    void OnStart() override;
    void OnFrame() override;
};
