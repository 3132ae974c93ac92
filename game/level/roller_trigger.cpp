/*
 * Flattens small physics objects that enter the roller's trigger, by scaling them about a shared
 * pivot object, then freezes them. The optional helper added to such an object handles the
 * release: it makes the object solid and movable again when a collider on the vehicle's layer
 * leaves it or a real-time deadline passes without overlap. Detaching a listed wheel switches the
 * roller's object off.
 */
#include "game/level/roller_trigger.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RollerTrigger, Engine::Component, FIELDS(useObjectHelpers, disableOnWheelDetach, maxBoundSize, rollerScale));
ENGINE_TYPE(RolledObjectHelper, Engine::Component);

namespace {

// Boxes are apart if they are separated on any one axis; boxes that just touch count as
// overlapping.
bool Overlap(const Engine::Bounds& a, const Engine::Bounds& b) {
    const Engine::Vec3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace

void RollerTrigger::OnCreate() {
    car_ = object().FindInParents<RearWheelDrive>(true);
    if (car_ && car_->carDamageController) {
        car_->carDamageController->WheelDetachEvent.Add(*this, &RollerTrigger::WheelDetachEvent);
    }
    auto& pivot = Engine::SceneObject::Create(kPivotName);
    pivot.transform().SetLocalScale(Engine::Vec3::One());
    pivot.transform().SetRotation(Engine::Quat::Identity());
    rollerObject_ = &pivot.transform();
}

void RollerTrigger::OnDestroy() {
    if (car_ && car_->carDamageController) {
        car_->carDamageController->WheelDetachEvent.Remove(*this, &RollerTrigger::WheelDetachEvent);
    }
}

void RollerTrigger::WheelDetachEvent(const std::string& wheelName) {
    if (std::find(disableOnWheelDetach.begin(), disableOnWheelDetach.end(), wheelName) != disableOnWheelDetach.end()) {
        object().SetActive(false);
    }
}

void RollerTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Without a vehicle among its parents the roller works at once.
    if (car_ && !car_->afterJump) {
        return;
    }
    Engine::Body* body = other.GetComponent<Engine::Body>();
    // The helper is disabled but not removed on release, so finding one also keeps a released
    // object from being flattened again.
    if (body == nullptr || other.GetComponent<RolledObjectHelper>() != nullptr || !rollerObject_) {
        return;
    }
    const Engine::Bounds bounds = other.WorldBounds();
    const Engine::Vec3 size = bounds.Size();
    if (size.x > maxBoundSize.x || size.y > maxBoundSize.y || size.z > maxBoundSize.z) {
        return;
    }
    // Squashed toward its lower part: the pivot lies under the centre.
    const float lowering = bounds.extents.y * (useObjectHelpers ? 0.5f : 0.75f);
    // For a box 2 high standing at y = 0, the helper case puts the pivot at 1 - 0.5 = 0.5; a scale
    // of 0.15 then moves its bottom to 0.425 and its top to 0.725.
    const Engine::Vec3 pivotPoint = bounds.center - Engine::Vec3{0, lowering, 0};
    if (useObjectHelpers) {
        other.object().AddComponent<RolledObjectHelper>().Init(car_.Get(), other, *body);
    }
    Engine::Transform& pivot = *rollerObject_;
    Engine::Transform& squashed = other.transform();
    // The pivot still has the scale of the last flattening. It must be back at one before the
    // object joins it, because only the change of scale made while the object is its child
    // squashes it.
    pivot.SetLocalScale(Engine::Vec3::One());
    pivot.SetPosition(pivotPoint);
    Engine::Transform* parent = squashed.Parent();
    squashed.SetParent(&pivot, true);
    pivot.SetLocalScale(rollerScale);
    squashed.SetParent(parent, true);
    body->SetKinematic(true);
}

void RolledObjectHelper::Init(RearWheelDrive* car, Engine::Collider& collider, Engine::Body& rigid) {
    car_ = car;
    collider_ = &collider;
    rigid_ = &rigid;
    collider.SetTrigger(true);
    timeToDisableKinematic_ = Engine::Time::RealTime() + kReleaseSeconds;
    isInited_ = true;
}

void RolledObjectHelper::OnTriggerEnter(Engine::Collider& other) {
    if (other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        timeToDisableKinematic_ = Engine::Time::RealTime() + kReleaseSeconds;
    }
}

void RolledObjectHelper::OnTriggerExit(Engine::Collider& other) {
    if (other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        DisableKinematic();
    }
}

void RolledObjectHelper::OnFrame() {
    if (!isInited_ || Engine::Time::RealTime() < timeToDisableKinematic_) {
        return;
    }
    // A vehicle or collider that is gone counts as no overlap, so the object is released.
    const bool overlaps = car_ && collider_ && Overlap(collider_->WorldBounds(), car_->GetRendererBounds());
    if (!overlaps) {
        DisableKinematic();
        return;
    }
    Engine::Console::Error("[ZUNTA] IS STILL IN THE CAR");
    timeToDisableKinematic_ = Engine::Time::RealTime() + kReleaseSeconds;
}

void RolledObjectHelper::DisableKinematic() {
    // Trigger exit and the deadline can both lead here; isInited_ lets the first one do the
    // release.
    if (!isInited_) {
        return;
    }
    isInited_ = false;
    if (collider_) {
        collider_->SetTrigger(false);
    }
    if (rigid_) {
        rigid_->SetKinematic(false);
    }
    SetEnabled(false);
}
