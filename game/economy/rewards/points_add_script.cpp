/*
 * Pays one random hit award when a vehicle on the car layer first touches the prop, by trigger or
 * by collision. Both handlers end in Award, whose flag makes later contacts do nothing.
 */
#include "game/economy/rewards/points_add_script.hpp"

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(PointsRange, Engine::NoBase, FIELDS(x, y));
ENGINE_TYPE(PointsAddScript, Engine::Component, FIELDS(pointsToAdd));

namespace {
/// Marks colliders whose prop pays its own award.
constexpr const char* kAwardedTag = "hitPointAdded";
}  // namespace

void PointsAddScript::OnStart() {
    // A bound of zero or less switches the prop off. Returning before the tagging leaves its
    // colliders open to the vehicle's own first-contact award.
    if (pointsToAdd.x <= 0 || pointsToAdd.y <= 0) {
        pointsAdded = true;  // Inert.
        return;
    }
    std::vector<Engine::Collider*> found;
    object().FindAllInChildren<Engine::Collider>(found, true);
    colliders.clear();
    for (auto* collider : found) {
        colliders.emplace_back(collider);
        collider->object().SetTag(kAwardedTag);
    }
}

void PointsAddScript::OnTriggerEnter(Engine::Collider& other) {
    if (!pointsAdded && other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        Award(other.transform().Position());
    }
}

void PointsAddScript::OnCollisionEnter(const Engine::Collision& collision) {
    if (pointsAdded || collision.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // A collision may list no contacts, and front() on an empty vector is undefined, so the
    // vehicle's position stands in.
    Award(collision.contacts.empty() ? collision.object().transform().Position() : collision.contacts.front().point);
}

void PointsAddScript::Award(Engine::Vec3 position) {
    pointsAdded = true;
    if (auto* points = PointsManager::Instance()) {
        // The upper bound is excluded, so the default range pays 1,000 to 1,500 points.
        points->ShowHitNotification(position, Engine::Random::Range(pointsToAdd.x, pointsToAdd.y), true);
    }
}
