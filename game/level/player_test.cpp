/*
 * Sorts a collider by the player component found among its parents, the vehicle being asked first.
 */
#include "game/level/player_test.hpp"

#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

PlayerMatch MatchPlayer(const Engine::Collider& collider) {
    const auto& object = collider.object();
    if (auto* vehicle = object.FindInParents<RearWheelDrive>()) {
        auto* rider = vehicle->ragdollController.Get();
        // A vehicle without a rider counts as seated. Once the rider is a ragdoll, the vehicle's
        // collider goes on to the searches below.
        if (!rider || !rider->ragdollEnabled) {
            return PlayerMatch::seatedVehicle;
        }
    }
    if (object.FindInParents<RagdollController>()) {
        return PlayerMatch::rider;
    }
    if (object.FindInParents<RagdollSoundController>()) {
        return PlayerMatch::riderPart;
    }
    return PlayerMatch::none;
}
