/*
 * Handles two one-time pickups, each guarded by a flag that turns a second collection into
 * nothing. CoinsTriggerAdd makes its colliders triggers on creation, then answers the car's touch
 * by hiding itself and passing a random amount to PointsManager. UnlockHitCrate has no touch
 * handling: Collect is called from outside and opens the option on PreGameplayBoard, while the
 * crate's own checks, at start and once when gameplay begins, remove it if that option is already
 * open.
 */
#include "game/level/pickups.hpp"

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(CoinsTriggerAdd, Engine::Component, FIELDS(pointsToAdd, notifPosition, disableOnCollect, showOnCollect),
            METHODS(AddPoints));
ENGINE_TYPE(UnlockHitCrate, Engine::Component, FIELDS(hitIndex, hitParticles, glowParticles),
            METHODS(Collect, UpdateVisibility));

namespace {

/// The vehicle pays no collision points for objects with this tag.
constexpr const char* kPointsGivenTag = "hitPointAdded";

}  // namespace

// The tag goes on the root and on each collider's object, since a hit may report either one. The
// list is kept so that HideAndSparkle can switch the same colliders off later.
void CoinsTriggerAdd::OnCreate() {
    object().SetTag(kPointsGivenTag);
    std::vector<Engine::Collider*> colliders;
    object().FindAllInChildren(colliders, true);
    collTab.clear();
    for (Engine::Collider* collider : colliders) {
        collider->object().SetTag(kPointsGivenTag);
        collider->SetTrigger(true);
        collTab.emplace_back(collider);
    }
}

void CoinsTriggerAdd::OnTriggerEnter(Engine::Collider& other) {
    if (!Enabled() || !GameManager::inGameplay || pointsAdded ||
        other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // Hiding comes first and does not depend on the points: with pointsToAdd at 0 the pickup still
    // vanishes, pointsAdded stays false, and the Enabled() check stops a second pass.
    HideAndSparkle();
    AddPoints(notifPosition ? notifPosition->Position() : other.transform().Position());
}

void CoinsTriggerAdd::HideAndSparkle() {
    SetEnabled(false);
    for (const auto& collider : collTab) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    for (const auto& part : disableOnCollect) {
        if (part) {
            part->SetActive(false);
        }
    }
    for (const auto& particles : showOnCollect) {
        if (particles) {
            particles->EnableParticles();
        }
    }
}

// Can also be called by itself; the pickup then stays visible, but pointsAdded makes a later touch
// do nothing.
void CoinsTriggerAdd::AddPoints(Engine::Vec3 position) {
    if (pointsAdded || pointsToAdd.x <= 0 || pointsToAdd.y <= 0) {
        return;
    }
    pointsAdded = true;
    if (auto* points = PointsManager::Instance()) {
        // The upper bound is left out: pointsToAdd of (10, 15) gives 10 to 14.
        points->ShowHitNotification(position, Engine::Random::Range(pointsToAdd.x, pointsToAdd.y), true);
    }
}

void UnlockHitCrate::OnStart() {
    waitForGameplay = true;
    UpdateVisibility();
}

// Only hides, never shows again. Without a board the crate stays as it is.
void UnlockHitCrate::UpdateVisibility() {
    const auto* board = PreGameplayBoard::Instance();
    if (board && board->IsButtonUnlocked(hitIndex)) {
        object().SetActive(false);
    }
}

// Looks again because the option may have been opened on the board after OnStart ran.
void UnlockHitCrate::OnFrame() {
    if (waitForGameplay && GameManager::inGameplay) {
        waitForGameplay = false;
        UpdateVisibility();
    }
}

// Swaps the glow for the hit effect but leaves the crate object itself active, so that the effect
// is not cut off with it.
void UnlockHitCrate::Collect() {
    if (collected) {
        return;
    }
    collected = true;
    if (glowParticles) {
        glowParticles->SetActive(false);
    }
    if (hitParticles) {
        hitParticles->SetActive(true);
    }
    if (auto* board = PreGameplayBoard::Instance()) {
        board->UnlockButton(hitIndex, true);
    }
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::planeFalcon);
    }
}
