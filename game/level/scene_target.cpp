/*
 * Decides what counts as hitting the scene's target and carries the hit out once. Trigger and
 * collision contacts meet in AcceptContact, which looks for a vehicle or rider above the collider
 * and hands its body to HitTarget; ForceHitTarget enters there too. HitTarget hides the target,
 * releases the shatter pieces, may start a routine that pulls the vehicle to a parking spot,
 * settles the win and finally scales the body's velocity. Bricks act on their own: a touch turns
 * them from kinematic triggers into loose solid bodies, and in some games a finish brick also sets
 * the win.
 */
#include "game/level/scene_target.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using MultiProject::MultiProjectTypeEnum;

ENGINE_TYPE(SceneTarget, Engine::Component,
            FIELDS(overrideEndPos, dontDisableShatterParent, shatterParent, shatterHelperParents, disableShutterIfLQ,
                   clampRigidVelocity, clampVelocityFactor, objectToEnableAfterSceneWin, dontDisableObject,
                   OnHitEvent, vehicleTargetPos, reparentVehicleAtStart, reparentVehicleAtEnd, enableKinematicAtEnd,
                   freezeRigidAtEnd, vehicleTargetSpeed, OnTargetEndEvent, setFinishCamAlways),
            METHODS(ForceHitTarget));
ENGINE_TYPE(SceneTargetBrick, Engine::Component);
ENGINE_TYPE(FinishBrick, Engine::Component, FIELDS(ignoreLayer));

namespace {

/// The high tier is on; without a quality manager in the scene, the last tier set.
bool HighQuality() {
    const auto* quality = QualityManager::Instance();
    return quality ? quality->HqEnabled() : QualityManager::HqEnabledStatic;
}

/// Games whose target turns the camera to its finish state on a win.
inline constexpr MultiProject::VariantSet kFinishCameraOnWin{MultiProjectTypeEnum::Brennick};
/// Games whose target also makes the finish camera look at it.
inline constexpr MultiProject::VariantSet kFinishLookAtOnWin{MultiProjectTypeEnum::Cadriel, MultiProjectTypeEnum::Lorquin,
                                                             MultiProjectTypeEnum::Seftavi,
                                                             MultiProjectTypeEnum::Fennoch};
/// Games in which driving into a finish brick wins the run.
inline constexpr MultiProject::VariantSet kBrickWinVariants{MultiProjectTypeEnum::Gastellan,
                                                            MultiProjectTypeEnum::Corvanth};

constexpr float kPullEndDistance = 0.35f;  ///< Metres from the parking spot at which the pull ends.
constexpr float kPullSpeedGrowth = 2.5f;   ///< The pull speed grows up to this many times its start.

// Passing false leaves lookAtTarget as it was; it doesn't clear it.
void FinishCamera(bool lookAt) {
    if (auto* camera = CameraMove::Instance()) {
        camera->updatePos = false;
        camera->SetState(CameraMove::State::finish);
        if (lookAt) {
            camera->lookAtTarget = true;
        }
    }
}

// Bricks and the main camera touch the target without that meaning a hit, so both contact handlers
// filter them out first.
bool IsIgnoredToucher(const Engine::SceneObject& other) {
    return other.Layer() == FinishBrick::BrickLayerValue() || other.CompareTag(CameraMove::MainCameraTag);
}

Engine::SceneObject* ObjectOf(Engine::Body* body) {
    return body ? &body->object() : nullptr;
}

}  // namespace

Engine::Vec3 SceneTarget::EndPos() const {
    return overrideEndPos ? overrideEndPos->Position() : transform().Position();
}

void SceneTarget::OnCreate() {
    // With several targets in a scene, the one created last is the one kept here.
    ins_ = this;
}

void SceneTarget::OnStart() {
    for (const auto& helper : shatterHelperParents) {
        if (!helper || !shatterParent) {
            continue;
        }
        // Reparenting takes the child out of the helper, so index 0 is always the next one and the
        // loop ends when the helper is empty. This must come before TakePieces, which sizes its
        // lists by the parent's child count.
        while (helper->ChildCount() > 0) {
            helper->Child(0).SetParent(shatterParent.Get(), true);
        }
    }
    rend = GetComponent<Engine::Renderer>();
    colls.clear();
    std::vector<Engine::Collider*> own;
    object().GetComponents(own);
    colls.assign(own.begin(), own.end());
    go = &object();
    TakePieces();
    if (rend) {
        rend->SetEnabled(true);
    } else {
        object().SetActive(true);
    }
}

void SceneTarget::TakePieces() {
    if (!shatterParent) {
        return;
    }
    const size_t count = shatterParent->ChildCount();
    // Both lists are indexed by child and stay the same length. A child without a body leaves null
    // in both, so users check each entry.
    shatterRigids.assign(count, nullptr);
    shatterMeshs.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        auto* body = shatterParent->Child(i).object().GetComponent<Engine::Body>();
        shatterRigids[i] = body;
        shatterMeshs[i] = body ? body->object().GetComponent<Engine::MeshCollider>() : nullptr;
    }
    if (!dontDisableShatterParent) {
        shatterParent->object().SetActive(false);
        return;
    }
    // Pieces that stay visible are held still and can be driven through until ReleasePieces
    // reverses both settings.
    for (size_t i = 0; i < count; ++i) {
        if (shatterRigids[i]) {
            shatterRigids[i]->SetKinematic(true);
        }
        if (shatterMeshs[i]) {
            shatterMeshs[i]->SetTrigger(true);
        }
    }
}

void SceneTarget::OnTriggerEnter(Engine::Collider& other) {
    AcceptContact(other, true);
}

void SceneTarget::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider) {
        AcceptContact(*collision.collider, false);
    }
}

void SceneTarget::AcceptContact(Engine::Collider& other, bool isTrigger) {
    if (hitted) {
        return;
    }
    if (IsIgnoredToucher(other.object())) {
        // The pair is switched off for each of the target's own colliders, not just skipped, so
        // the same brick neither reports again nor pushes against the target.
        for (const auto& own : colls) {
            if (own) {
                Engine::Physics::IgnoreCollision(other, *own);
            }
        }
        return;
    }
    // In this game a rider with canTriggerWin counts at once. Other trigger contacts are dropped,
    // while solid collisions still go through the general checks below.
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern)) {
        auto* rider = other.FindInParents<RagdollSimpleController>();
        if (rider && rider->canTriggerWin) {
            HitTarget(rider->mainRigid.Get());
            return;
        }
        if (isTrigger) {
            return;
        }
    }
    // The vehicle is looked for first, so a collider below both a vehicle and a rider counts as
    // the vehicle. The last branch is no hit: it only stops the racer's animation and leaves the
    // target live for the next contact.
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        HitTarget(vehicle->rigid.Get());
    } else if (auto* rider = other.FindInParents<RagdollController>()) {
        HitTarget(rider->ragdollMainRigid.Get());
    } else if (auto* body = other.FindInParents<RagdollSoundController>()) {
        HitTarget(body->GetComponent<Engine::Body>());
    } else if (GameplayAnimController::IsInstanceNotNull()) {
        if (auto* racer = other.FindInParents<BaseAnimController>()) {
            racer->OnAnimStop(true);
        }
    }
}

void SceneTarget::HitTarget(Engine::Body* hitRigid) {
    if (hitted) {
        return;
    }
    // Without a renderer the target hides by switching its object off, which would also end the pull started
    // below: while a pull runs, the object only goes dark and switches off when the pull is over.
    const bool hideObject = !rend && !dontDisableObject && go;
    const bool pulls = static_cast<bool>(vehicleTargetPos);
    if (rend) {
        rend->SetEnabled(false);
        // What is drawn on its face (the rings of a bull's-eye) is part of the target and goes with it.
        HideRenderersBelow();
    } else if (hideObject && !pulls) {
        go->SetActive(false);
    }
    // Set before any event goes out, so a listener that calls ForceHitTarget returns at the top
    // instead of winning twice.
    hitted = true;
    for (const auto& own : colls) {
        if (own) {
            own->SetEnabled(false);
        }
    }
    // The pieces stay put only when disableShutterIfLQ is set and the high tier is off.
    if (!disableShutterIfLQ || HighQuality()) {
        ReleasePieces();
    }
    if (pulls) {
        if (hideObject) {
            deactivateAfterPull_ = true;
            HideRenderersBelow();
        }
        StartRoutine(VehicleTargetCor(), "VehicleTargetCor");
    }
    auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    // Without a vehicle nothing can refuse the win. With one, SceneWin decides, and a refusal
    // there skips the finish camera as well.
    if (!vehicle || vehicle->SceneWin()) {
        // In a race only place index 1 wins. Any other place leaves the win unset, and
        // setFinishCamAlways then still turns the camera to the target.
        const bool raceRefuses =
            GameplayAnimController::IsInstanceNotNull() && GameplayAnimController::Instance()->CurrentPlaceIndex() != 1;
        if (!raceRefuses) {
            Win(hitRigid);
        } else if (setFinishCamAlways) {
            FinishCamera(true);
        }
    }
    // Done last and whether or not the run was won, so listeners of the win events still see the
    // body at its impact speed.
    ClearUpVelocity(hitRigid);
}

void SceneTarget::HideRenderersBelow() {
    std::vector<Engine::Renderer*> renderers;
    object().FindAllInChildren(renderers, true);
    for (auto* renderer : renderers) {
        // The pieces fly apart where the target stood: they are what the hit shows.
        if (!shatterParent || !renderer->object().IsChildOf(shatterParent->object())) {
            renderer->SetEnabled(false);
        }
    }
}

// Each way out of a pull comes through here, so the switch-off that HitTarget put off can't be
// lost. The one exit that skips it is a second start while a pull is already running.
void SceneTarget::PullEnded() {
    isVehicleTargetCor = false;
    if (deactivateAfterPull_) {
        deactivateAfterPull_ = false;
        object().SetActive(false);
    }
}

void SceneTarget::ReleasePieces() {
    if (!shatterParent) {
        return;
    }
    // Detached before being switched on, because HitTarget may already have switched the target
    // off and the pieces would stay inactive below it. The world pose is kept so they appear where
    // they stood.
    shatterParent->SetParent(nullptr, true);
    shatterParent->object().SetActive(true);
    // This game shows the pieces but leaves their physics settings as they are.
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern)) {
        return;
    }
    for (size_t i = 0; i < shatterRigids.size(); ++i) {
        if (shatterRigids[i]) {
            shatterRigids[i]->SetKinematic(false);
        }
        if (i < shatterMeshs.size() && shatterMeshs[i]) {
            shatterMeshs[i]->SetTrigger(false);
        }
    }
}

void SceneTarget::Win(Engine::Body* hitRigid) {
    // The game state is written before the first event, so listeners already read the run as won.
    // The hit body may be null, in which case the events carry a null object.
    GameManager::SetAttemptsPerLevel(0);
    GameManager::win = true;
    sceneWinEvent.Raise(ObjectOf(hitRigid));
    if (kFinishCameraOnWin.HasCurrent()) {
        FinishCamera(false);
    } else if (kFinishLookAtOnWin.HasCurrent()) {
        FinishCamera(true);
    }
    if (objectToEnableAfterSceneWin) {
        objectToEnableAfterSceneWin->SetActive(true);
    }
    sceneWinEventStaticEvent.Raise(ObjectOf(hitRigid));
    OnHitEvent.Invoke();
}

void SceneTarget::ForceHitTarget() {
    auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    if (vehicle && vehicle->rigid) {
        HitTarget(vehicle->rigid.Get());
    }
}

void SceneTarget::ClearUpVelocity(Engine::Body* rigid) {
    if (clampRigidVelocity && Engine::IsPresent(rigid)) {
        rigid->SetVelocity(Engine::Vec3::Scale(rigid->Velocity(), clampVelocityFactor));
    }
}

// Slides the vehicle toward the parking spot one step per frame. Vehicle, body and spot can each
// vanish during a wait, so they are checked again on every pass; losing one ends the pull without
// OnTargetEndEvent.
Engine::Routine SceneTarget::VehicleTargetCor() {
    if (isVehicleTargetCor) {
        co_return;
    }
    auto* roster = NewCarCounterManager::Instance();
    const Engine::Ref<RearWheelDrive> vehicle = roster ? roster->CarScript() : nullptr;
    if (!vehicle) {
        PullEnded();
        co_return;
    }
    isVehicleTargetCor = true;
    if (reparentVehicleAtStart && vehicle->trans && vehicleTargetPos) {
        vehicle->trans->SetParent(vehicleTargetPos.Get(), true);
    }
    // Taken once from the starting speed, as the loop raises vehicleTargetSpeed itself: a start of
    // 2 gives a cap of 5.
    const float maxTargetSpeed = vehicleTargetSpeed * kPullSpeedGrowth;
    while (true) {
        if (!vehicle || !vehicle->rigid || !vehicleTargetPos) {
            PullEnded();
            co_return;
        }
        Engine::Body& body = *vehicle->rigid;
        const Engine::Vec3 p = body.Position();
        const Engine::Vec3 t = vehicleTargetPos->Position();
        // The step is a share of the remaining gap, so the vehicle slows as it nears: at 0.02 s
        // and speed 5 it covers 10% per frame. The clamp keeps a long frame from overshooting.
        const float k = Engine::Math::Clamp01(Engine::Time::Delta() * vehicleTargetSpeed);
        // Height is taken from the body itself, so the pull steers only x and z.
        const Engine::Vec3 next{p.x + (t.x - p.x) * k, p.y, p.z + (t.z - p.z) * k};
        if (vehicleTargetSpeed < maxTargetSpeed) {
            vehicleTargetSpeed += Engine::Time::FixedDelta();
        }
        body.MovePosition(next);
        co_await Engine::EndOfFrame{};
        // Going round again leads to the check at the top of the loop, which ends the pull
        // properly.
        if (!vehicleTargetPos) {
            continue;
        }
        const Engine::Vec3 now = vehicleTargetPos->Position();
        // The spot's earlier height stands in for the vehicle's, so a vehicle 2 m above a resting
        // spot still arrives once it is within 0.35 m across the ground. The spot is read again
        // because it may have moved during the wait.
        if (Engine::Vec3::Distance({next.x, t.y, next.z}, now) <= kPullEndDistance) {
            break;
        }
    }
    if (vehicle && vehicle->rigid) {
        if (reparentVehicleAtEnd && vehicle->trans && vehicleTargetPos) {
            vehicle->trans->SetParent(vehicleTargetPos.Get(), true);
        }
        if (enableKinematicAtEnd) {
            vehicle->rigid->SetKinematic(true);
        }
        if (freezeRigidAtEnd) {
            // Only x and z are held, so the vehicle can still settle vertically.
            vehicle->rigid->SetFrozen(Engine::Freeze::PositionX | Engine::Freeze::PositionZ);
        }
    }
    isVehicleTargetCor = false;
    // Raised before PullEnded, which may switch this object off.
    OnTargetEndEvent.Invoke();
    PullEnded();
}

void SceneTargetBrick::OnStart() {
    rigid_ = GetComponent<Engine::Body>();
    coll_ = GetComponent<Engine::Collider>();
}

void SceneTargetBrick::OnTriggerEnter(Engine::Collider& /*other*/) {
    if (coll_) {
        coll_->SetTrigger(false);
    }
    if (rigid_) {
        rigid_->SetKinematic(false);
    }
}

int FinishBrick::BrickLayerValue() {
    // -1 marks the layer as not looked up yet; after that the stored number is reused.
    if (brickLayerValue == -1) {
        brickLayerValue = Engine::Layers::NameToLayer("sceneTargetBricks");
    }
    return brickLayerValue;
}

void FinishBrick::OnCreate() {
    const std::string& name = object().Name();
    // The compared names have nine characters, so shorter ones are skipped. Only the start counts:
    // "target_x2 (1)" gets scale 1.2, while other names keep their authored scale.
    if (name.size() > 8) {
        const std::string head = name.substr(0, 9);
        if (head == "target_x2") {
            transform().SetLocalScale(Engine::Vec3::One() * 1.2f);
        } else if (head == "target_x3") {
            transform().SetLocalScale(Engine::Vec3::One() * 1.1f);
        }
    }
    rigid_ = GetComponent<Engine::Body>();
    coll_ = GetComponent<Engine::Collider>();
    if (rigid_ && HighQuality()) {
        rigid_->SetInterpolation(Engine::Interpolation::Interpolate);
    }
}

void FinishBrick::OnTriggerEnter(Engine::Collider& other) {
    if (IsIgnoredToucher(other.object())) {
        if (coll_) {
            Engine::Physics::IgnoreCollision(other, *coll_);
        }
        return;
    }
    // Unlike the touchers above, this pair stays active, so the layer is checked again on the next
    // entry. An empty name turns the check off.
    if (!ignoreLayer.empty() && other.object().Layer() == Engine::Layers::NameToLayer(ignoreLayer)) {
        return;
    }
    if (coll_) {
        coll_->SetTrigger(false);
    }
    if (rigid_) {
        rigid_->SetKinematic(false);
    }
    // Only a vehicle's collider wins, and the win flag keeps later bricks from repeating it. This
    // sets the game state alone; the events in SceneTarget::Win are not raised.
    if (kBrickWinVariants.HasCurrent() && !GameManager::win && other.FindInParents<RearWheelDrive>()) {
        GameManager::SetAttemptsPerLevel(0);
        GameManager::win = true;
    }
}
