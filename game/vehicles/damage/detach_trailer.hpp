#pragma once
// A trailer towed by the vehicle, uncoupled shortly after the take-off.

#include <vector>

#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine
class CarDamageController;

/// Uncouples its trailer a second after the vehicle leaves the ramp, so that the two fly and crash apart.
class DetachTrailer : public Engine::Component {
public:
    Engine::Ref<CarDamageController> damageController;  ///< The towing vehicle's; optional.
    bool unparentNonKinematicRigidsOnDetach = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleJump();
    void Uncouple();

    std::vector<Engine::Ref<Engine::Collider>> colliders_;
    Engine::Ref<Engine::Body> rigid_;
};
