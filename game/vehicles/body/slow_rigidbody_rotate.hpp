#pragma once
// A hit part that slows its body's spin for a while.

#include <string>

#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine

class RigidEventSender;

/// When something hits this part, the body it belongs to stops tumbling so wildly: its spin is damped ten times
/// harder until one and a half seconds after the last such hit.
class SlowRigidbodyRotate : public Engine::Component {
public:
    static inline const std::string routineName = "RigidSlowRoutine";
    static inline float TimeToEndSlowingRotate = 0;  ///< Game seconds; shared by every part.
    static inline bool IsRigidSlowed = false;

    bool isRigid = false;
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Collider> collider;
    float defaultAngularDrag = 0;
    Engine::Ref<RigidEventSender> rigidEvents;

    void OnRigidCollisionEnter(Engine::Collider* hit);
    Engine::Routine RigidSlowRoutine();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
};
