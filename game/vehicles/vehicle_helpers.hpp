#pragma once
// TODO(unbuilt): helpers of the vehicle that later games use; only what the vehicle calls so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class RearWheelDrive;

/// Lets the player turn the wheels after the jump.
class CarWheelsSteering : public Engine::Component {
public:
    bool EnableSteering = false;
};

/// Sends the vehicle's body events to the level.
class RigidEventSender {
public:
    static inline bool AllowSendEvents = false;
};

/// A slingshot at the start of the ramp that fires the vehicle.
class RampSlingshotController : public Engine::Component {
public:
    Engine::Ref<RearWheelDrive> carOnSlingshot;
    static RampSlingshotController* Instance() { return Engine::SceneObject::FindFirst<RampSlingshotController>(); }
};
