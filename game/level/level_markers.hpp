#pragma once
// The level objects the vehicle reads, in one include.

#include "game/level/kinematic_rigid.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/level/spikes_trigger.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/level/trigger_reset.hpp"
