#pragma once
// Helpers of the vehicle that live in their own folders, and the ramp slingshot the vehicle asks about.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vehicles/body/rigid_event_sender.hpp"
#include "game/vehicles/steering/car_wheels_steering.hpp"

class RearWheelDrive;

// TODO(unbuilt): the ramp slingshot; only what the vehicle and its steering read so far.
/// A slingshot at the start of the ramp that fires the vehicle.
class RampSlingshotController : public Engine::Component {
public:
    Engine::Ref<RearWheelDrive> carOnSlingshot;
    bool slingshotEnabled = false;  ///< The slingshot holds the vehicle; it cannot be steered before the take-off.
    static RampSlingshotController* Instance() { return Engine::SceneObject::FindFirst<RampSlingshotController>(); }
};
