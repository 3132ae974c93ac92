/*
 * Holds three independent components around a level's target. One copies an authored pose and
 * scale onto the target, chosen by loop count or by mode. One pushes the body that entered its
 * zone toward the zone's centre, and one sizes a sign by the player's distance from it. The last
 * two poll GameManager::win each frame and switch themselves off once it is set.
 */
#include "game/level/target_placement.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(TargetController, Engine::Component,
            FIELDS(changeTargetOnGameLoop, changeTargetOnExtremeMode, useLastTargetInsteadLoop, target,
                   useParentAndLocalPos, targetSettings),
            METHODS(LoadSettings, SaveSettings));
ENGINE_TYPE(TargetTriggerForce, Engine::Component, FIELDS(force));
ENGINE_TYPE(ArrowFinish, Engine::Component, FIELDS(dontUnparent, minScale, maxScale, lookAtPlayer), METHODS(Init));

namespace {

// At or near this length a vector is too short to give a usable direction, so it is not
// normalized.
constexpr float kNoDirection = 1e-5f;  ///< m.

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Placement

int TargetController::PlacementIndex(int index, int count, bool useLast) {
    if (count <= 0) {
        return -1;  // Nothing to choose from: the target stays where it was authored.
    }
    // With three placements, index 4 stays on the last one, 2, when clamped, and comes round to 1
    // when wrapped.
    if (useLast) {
        return std::clamp(index, 0, count - 1);
    }
    // The remainder in C++ takes the sign of the dividend: -1 % 3 is -1, and adding the count
    // gives 2.
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

void TargetController::OnCreate() {
    // The loop choice takes precedence: with both flags set, the mode event is not subscribed.
    if (changeTargetOnGameLoop) {
        LoadSettings(LevelSelectController::TotalLoopCount());
        return;
    }
    if (!changeTargetOnExtremeMode) {
        return;
    }
    if (auto* modes = ExtremeModeController::Instance()) {
        modes->OnModeChange.Add(*this, &TargetController::ModeChanged);
        subscribed_ = true;
    }
    // Applied once right away, since the event only announces later changes.
    ModeChanged();
}

void TargetController::OnDestroy() {
    if (subscribed_) {
        if (auto* modes = ExtremeModeController::Instance()) {
            modes->OnModeChange.Remove(*this, &TargetController::ModeChanged);
        }
    }
}

void TargetController::ModeChanged() {
    // Placement 0 serves the normal mode and 1 the extreme one. With a single placement both modes
    // get it, as 1 % 1 is 0.
    LoadSettings(ExtremeModeController::IsExtreme() ? 1 : 0);
}

void TargetController::LoadSettings(int index) {
    const int chosen = PlacementIndex(index, static_cast<int>(targetSettings.size()), useLastTargetInsteadLoop);
    // The test for -1 has to stay first, because the last test uses the index on the list.
    if (chosen < 0 || !target || !targetSettings[static_cast<size_t>(chosen)]) {
        return;
    }
    const Engine::Transform& placement = *targetSettings[static_cast<size_t>(chosen)];
    // The parent is copied along with the local pose, since the same local numbers under another
    // parent would mean a different place.
    if (useParentAndLocalPos) {
        target->SetParent(placement.Parent(), false);
        target->SetLocalPose(placement.LocalPosition(), placement.LocalRotation());
    } else {
        target->SetPose(placement.Position(), placement.Rotation());
    }
    target->SetLocalScale(placement.LocalScale());
}

void TargetController::SaveSettings(int index) {
    if (!target || index < 0) {
        return;
    }
    // Fills the list up to the index: saving at 3 with one placement present creates holders 1, 2
    // and 3, of which only 3 receives the target's pose.
    while (targetSettings.size() <= static_cast<size_t>(index)) {
        auto& holder = Engine::SceneObject::Create("target " + std::to_string(targetSettings.size()), &object());
        targetSettings.emplace_back(&holder.transform());
    }
    Engine::Transform& placement = *targetSettings[static_cast<size_t>(index)];
    if (useParentAndLocalPos) {
        placement.SetParent(target->Parent(), false);
        placement.SetLocalPose(target->LocalPosition(), target->LocalRotation());
    } else {
        placement.SetPose(target->Position(), target->Rotation());
    }
    placement.SetLocalScale(target->LocalScale());
}

// ---------------------------------------------------------------------------------------------------------------
// Pull

void TargetTriggerForce::OnStart() {
    targetTrans = &transform();
    // Sleeps until OnTriggerEnter finds a body. One assigned beforehand keeps the component
    // running.
    if (!playerRigid) {
        SetEnabled(false);
    }
}

void TargetTriggerForce::OnTriggerEnter(Engine::Collider& other) {
    // The first body found is kept. This also means that entering again after the win does not
    // restart the pull.
    if (playerRigid) {
        return;
    }
    // The vehicle is looked for first, so a collider below both a vehicle and a rider pulls the
    // vehicle.
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        playerRigid = vehicle->rigid.Get();
    } else if (auto* rider = other.FindInParents<RagdollController>()) {
        playerRigid = rider->ragdollMainRigid.Get();
    }
    if (playerRigid) {
        SetEnabled(true);
    }
}

void TargetTriggerForce::OnFrame() {
    if (!playerRigid) {
        return;
    }
    const Engine::Vec3 toCentre = transform().Position() - playerRigid->Position();
    if (toCentre.Length() >= kNoDirection) {
        // The direction has unit length, so the push is equally strong at every distance, and as a
        // velocity change it does not depend on the body's mass.
        playerRigid->AddForce(toCentre.Normalized() * force, Engine::ForceKind::VelocityChange);
    }
    if (GameManager::win) {
        SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Finish marker

float ArrowFinish::ScaleAt(float distance, float maxDistance, float minScale, float maxScale) {
    // With scales 2 and 25 the sign is 25 at the start distance or beyond, 13.5 halfway and 2 at
    // the finish. A start distance of zero gives the small scale instead of a division by zero.
    const float share = maxDistance > 0 ? std::clamp(distance / maxDistance, 0.0f, 1.0f) : 0.0f;
    return minScale + (maxScale - minScale) * share;
}

void ArrowFinish::OnCreate() {
    trans = &transform();
    transform().SetLocalScale(Engine::Vec3::One() * maxScale);
}

void ArrowFinish::Init() {
    s0 = Engine::Vec3::One() * minScale;
    s1 = Engine::Vec3::One() * maxScale;
    auto* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    // Leaves `initialized` false, so OnFrame tries again on the next frame of gameplay.
    if (vehicle == nullptr) {
        return;
    }
    RagdollController* rider = vehicle->ragdollController.Get();
    // Distance is measured to the rider's main ragdoll body where there is one, otherwise to the
    // vehicle.
    playerTrans = rider && rider->ragdollMainRigid ? &rider->ragdollMainRigid->transform() : &vehicle->transform();
    maxDistance = Engine::Vec3::Distance(transform().Position(), playerTrans->Position());
    if (!dontUnparent) {
        transform().SetParent(nullptr, true);
    }
    // Set after detaching: without a parent the local scale is also the world scale.
    transform().SetLocalScale(s1);
    initialized = true;
}

void ArrowFinish::OnFrame() {
    if (!initialized) {
        // Waiting for gameplay makes the distance taken in Init the one from the start of the run.
        if (GameManager::inGameplay) {
            Init();
        }
        return;
    }
    if (!playerTrans) {
        return;
    }
    const float distance = Engine::Vec3::Distance(transform().Position(), playerTrans->Position());
    transform().SetLocalScale(Engine::Vec3::One() * ScaleAt(distance, maxDistance, minScale, maxScale));
    if (lookAtPlayer) {
        const Engine::Vec3 toPlayer = playerTrans->Position() - transform().Position();
        if (toPlayer.Length() > kNoDirection) {
            transform().SetRotation(Engine::Quat::LookRotation(toPlayer.Normalized()));
        }
    }
    if (GameManager::win) {
        object().SetActive(false);
    }
}
