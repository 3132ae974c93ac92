#pragma once
// Helpers of the vehicle that live in their own folders, and the ramp slingshot the vehicle asks about.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vehicles/body/rigid_event_sender.hpp"
#include "game/vehicles/ramp_slingshot_controller.hpp"
#include "game/vehicles/steering/car_wheels_steering.hpp"

class RearWheelDrive;
