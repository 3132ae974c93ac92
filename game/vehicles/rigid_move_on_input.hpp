#pragma once
// The drag-to-steer of a vehicle lives with the other steering helpers.

#include "game/vehicles/steering/rigid_move_on_input.hpp"
