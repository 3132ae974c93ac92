#include "game/vehicles/vehicle_helpers.hpp"

ENGINE_TYPE(CarWheelsSteering, Engine::Component, FIELDS(EnableSteering));
ENGINE_TYPE(RampSlingshotController, Engine::Component);
