/*
 * Registers RampSlingshotController and its slingshotEnabled field with the engine's type system.
 */
#include "game/vehicles/vehicle_helpers.hpp"

ENGINE_TYPE(RampSlingshotController, Engine::Component, FIELDS(slingshotEnabled));
