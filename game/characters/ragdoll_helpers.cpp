/*
 * Throws off loose items, copies poses between skeletons, hides prop parts and ends a running
 * start. Items wait for the shared bone-hit event, then leave their parent and inherit the main
 * body's motion. Pose copying flattens two hierarchies into lists and pairs them by position, so
 * both must keep the same child order. The remaining pieces act once, at start or on the car
 * layer's first entry.
 */
#include "game/characters/ragdoll_helpers.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RagdollElement, Engine::Component, FIELDS(mainRigid, detachElements));
ENGINE_TYPE(RagdollHelper, Engine::Component, FIELDS(animTransform, rigidTransform), METHODS(SetRigidRagdoll));
ENGINE_TYPE(TOITOIRagdoll, Engine::Component, FIELDS(pelvis, coll, disablePartsOfRigids));
ENGINE_TYPE(RunningStartEndTrigger, Engine::Component, FIELDS(destroyAfterTrigger));

namespace {

constexpr float kItemSpeedMin = 0.7f;  ///< Share of the main body's speed an item keeps.
constexpr float kItemSpeedMax = 1;

bool IsRiderEffect(const Engine::SceneObject& object) {
    return object.Name().find("CFXM") != std::string::npos;
}

}  // namespace

void RagdollElement::OnStart() {
    InjuryScript::OnBoneHit.Add(*this, &RagdollElement::BoneHit);
}

void RagdollElement::OnDestroy() {
    // The event outlives this component, so the handler has to be removed with it.
    InjuryScript::OnBoneHit.Remove(*this, &RagdollElement::BoneHit);
}

void RagdollElement::BoneHit() {
    for (auto& item : detachElements) {
        auto* body = item.Get();
        if (!body) {
            continue;
        }
        // Detached and made dynamic before the velocities are set, so that the item moves on its
        // own with them.
        body->object().SetParent(nullptr, true);
        body->SetKinematic(false);
        if (mainRigid) {
            // Each item draws its own share, so items spread out: from 10 m/s they leave at 7 to
            // 10. Spin is taken over whole.
            body->SetVelocity(mainRigid->Velocity() * Engine::Random::Range(kItemSpeedMin, kItemSpeedMax));
            body->SetAngularVelocity(mainRigid->AngularVelocity());
        }
        body->SetInterpolation(Engine::Interpolation::Interpolate);
    }
    // An empty list makes later bone hits do nothing.
    detachElements.clear();
}

void RagdollHelper::CollectChildren(std::vector<Engine::Transform*>& list, Engine::Transform& t) {
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.Child(i);
        if (IsRiderEffect(child.object()) || !child.object().ActiveSelf()) {
            continue;
        }
        list.push_back(&child);
        CollectChildren(list, child);
    }
}

void RagdollHelper::SetRigidRagdoll() {
    if (!animTransform || !rigidTransform) {
        return;
    }
    std::vector<Engine::Transform*> ragdoll;
    std::vector<Engine::Transform*> twin;
    CollectChildren(ragdoll, *rigidTransform);
    CollectChildren(twin, *animTransform);
    // A twin with fewer bones poses only the bones both list.
    const size_t count = std::min(ragdoll.size(), twin.size());
    // Parents come before their children in both lists, so a bone placed in world space is not
    // shifted afterwards by its parent. The two roots themselves are not posed.
    for (size_t i = 0; i < count; ++i) {
        ragdoll[i]->SetPose(twin[i]->Position(), twin[i]->Rotation());
    }
}

void TOITOIRagdoll::OnStart() {
    for (auto& part : disablePartsOfRigids) {
        if (part) {
            part->SetActive(false);
        }
    }
}

void RunningStartEndTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (used_ || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // Set before the object is destroyed, and also when the entering object carries no rider.
    used_ = true;
    if (auto* rider = other.object().GetComponent<RagdollController>()) {
        rider->RunningStartEnd();
    }
    Engine::Destroy(object());
}
