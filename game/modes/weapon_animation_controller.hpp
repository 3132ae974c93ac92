#pragma once
// TODO(unbuilt): the weapons that throw the rider in the fighting game; only what the rider's launch and the
// pre-run board read so far.

#include "engine/scene/component.hpp"

/// A weapon the player can pick to launch the rider with.
class WeaponAnimationController : public Engine::Component {
public:
    static inline bool playShoot = false;    ///< Every weapon of the scene plays its shot.
    bool selected = false;                   ///< The player's chosen weapon.
    float hitDelay = 0;                      ///< Real seconds from the tap until the hit throws the rider.
    float startGameplayAdditionalDelay = 0;  ///< Real seconds the run start waits for its shot.
};
