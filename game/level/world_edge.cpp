/*
 * Freezes bodies that touch the edge trigger. BodiesOf gathers what moves with the collider and
 * tells whether it is the player's. Loose bodies stop at once; the player's wait in a list until
 * RunIsOver holds, when a single routine stops them all.
 */
#include "game/level/world_edge.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(WorldEdge, Engine::Component);

void WorldEdge::OnTriggerEnter(Engine::Collider& other) {
    bool players = false;
    const auto bodies = BodiesOf(other, players);
    // Once the run is over there is nothing to wait for, so the player's bodies are stopped here
    // as well.
    if (!players || RunIsOver()) {
        for (const auto& body : bodies) {
            if (body) {
                Stop(*body);
            }
        }
        return;
    }
    for (const auto& body : bodies) {
        // A rider has many colliders and each brings the full set of bodies, so duplicates are
        // filtered.
        if (body && std::find(waiting_.begin(), waiting_.end(), body) == waiting_.end()) {
            waiting_.push_back(body);
        }
    }
    if (!waitRunning_) {
        waitRunning_ = true;
        StartRoutine(StopOnceTheRunIsOver(), "StopOnceTheRunIsOver");
    }
}

std::vector<Engine::Ref<Engine::Body>> WorldEdge::BodiesOf(Engine::Collider& other, bool& players) {
    RagdollController* rider = other.FindInParents<RagdollController>();
    if (!rider) {
        if (auto* part = other.FindInParents<RagdollSoundController>()) {
            rider = part->MyRagdollController();
        }
    }
    players = true;
    if (rider) {
        std::vector<Engine::Ref<Engine::Body>> bodies = rider->ragdollChildsRigids;
        // The main body may already be among the children; it is added only if absent.
        if (rider->ragdollMainRigid &&
            std::find(bodies.begin(), bodies.end(), rider->ragdollMainRigid) == bodies.end()) {
            bodies.push_back(rider->ragdollMainRigid);
        }
        return bodies;
    }
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        return {vehicle->rigid};
    }
    players = false;
    if (auto* body = other.AttachedBody()) {
        return {Engine::Ref<Engine::Body>(body)};
    }
    return {};
}

bool WorldEdge::RunIsOver() {
    // Also true before gameplay begins, as inGameplay is then false.
    return TriggerReset::isReseted || GameManager::win || FinishTrigger::IsDone || !GameManager::inGameplay;
}

void WorldEdge::Stop(Engine::Body& body) {
    body.SetVelocity({});
    body.SetAngularVelocity({});
    body.SetKinematic(true);
}

Engine::Routine WorldEdge::StopOnceTheRunIsOver() {
    co_await Engine::Until{[] { return RunIsOver(); }};
    for (const auto& body : waiting_) {
        // A body may have been destroyed during the wait.
        if (body) {
            Stop(*body);
        }
    }
    waiting_.clear();
    // Lets a later crossing start a new wait.
    waitRunning_ = false;
}
