/*
 * Parks the roster's current vehicle under this node once a level has loaded, and hands it back to
 * its former parent when the level is being left. Both moves are driven by the level events
 * subscribed in OnCreate. The loading side records the parent and local pose that the unloading
 * side reads back, so the two work as a pair.
 */
#include "game/level/starting_player_location.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(StartingPlayerLocation, Engine::Component);

namespace {
/// A vehicle's body keeps the pose of its last step; moved with its object, it would put the object back there.
void CarryBody(Engine::Transform& node) {
    if (auto* body = node.object().GetComponent<Engine::Body>()) {
        body->SetPosition(node.Position());
        body->SetRotation(node.Rotation());
    }
}
}  // namespace

StartingPlayerLocation* StartingPlayerLocation::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<StartingPlayerLocation>();
    }
    return instance_.Get();
}

void StartingPlayerLocation::OnCreate() {
    // A start point created later takes over the remembered slot.
    instance_ = this;
    LevelSelectController::LevelLoadedEvent.Add(*this, &StartingPlayerLocation::LevelLoaded);
    LevelSelectController::LevelUnloadingEvent.Add(*this, &StartingPlayerLocation::LevelUnloading);
}

void StartingPlayerLocation::OnDestroy() {
    LevelSelectController::LevelLoadedEvent.Remove(*this, &StartingPlayerLocation::LevelLoaded);
    LevelSelectController::LevelUnloadingEvent.Remove(*this, &StartingPlayerLocation::LevelUnloading);
}

void StartingPlayerLocation::SetPlayerTransform(Engine::Transform& node) {
    // Recorded before the reparenting below, because the local pose only has meaning against the
    // old parent.
    defParent = node.Parent();
    defPos = node.LocalPosition();
    defRot = node.LocalRotation();
    node.SetParent(&transform(), false);
    node.SetLocalPosition({});
    node.SetLocalRotation(Engine::Quat::Identity());
    CarryBody(node);
    player = &node;
}

void StartingPlayerLocation::LevelLoaded(const std::string& /*levelName*/, bool /*success*/,
                                         const std::vector<Engine::SceneObject*>& /*roots*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    // A vehicle already under this node is skipped. Placing it again would record this node as its
    // former parent, and unloading would no longer bring it home.
    if (vehicle && vehicle->transform().Parent() != &transform()) {
        SetPlayerTransform(vehicle->transform());
    }
}

void StartingPlayerLocation::LevelUnloading(const std::string& /*levelName*/) {
    if (!player || !defParent) {
        return;
    }
    player->SetParent(defParent.Get(), false);
    player->SetLocalPosition(defPos);
    player->SetLocalRotation(defRot);
    // Comes last, because it copies the world pose that results from the new parent and local
    // pose.
    CarryBody(*player);
}
