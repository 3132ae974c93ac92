#pragma once
// Which of the player's bodies a collider belongs to, in the order scenery that reacts to the player asks.

namespace Engine {
class Collider;
}

enum class PlayerMatch {
    none,
    seatedVehicle,  ///< The player vehicle, its rider (if any) still seated.
    rider,          ///< The ragdoll rider.
    riderPart,      ///< One of the rider's body parts.
};

/// The vehicle counts only while its rider has not turned into a ragdoll; after that the rider's bodies do.
PlayerMatch MatchPlayer(const Engine::Collider& collider);
