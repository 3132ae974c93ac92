#include "engine/scene/transform.hpp"

#include <cmath>

#include "engine/core/type.hpp"
#include "engine/scene/pose_changes.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

namespace {

uint64_t poseChanges = 0;

/// A world scale over a parent's, leaving an axis alone where the parent's scale is (nearly) zero.
float ScaleOver(float world, float parent, float fallback) {
    return std::fabs(parent) > 1e-12f ? world / parent : fallback;
}

}  // namespace

uint64_t PoseChanges() {
    return poseChanges;
}

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
    localRotation_ = rotation.Normalized();
    Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Invalidate();
}

void Transform::SetLocalPose(Vec3 position, Quat rotation) {
    localPosition_ = position;
    localRotation_ = rotation.Normalized();
    Invalidate();
}

Vec3 Transform::Position() const {
    if (!dirty_) {
        return {localToWorld_.m[3][0], localToWorld_.m[3][1], localToWorld_.m[3][2]};
    }
    const Transform* parent = Parent();
    if (parent == nullptr) {
        return localPosition_;  // The last column of the local matrix.
    }
    // Only the last column of this object's matrix, summed as the whole product sums it (the local matrix's last
    // column is the local position and 1): a body's parts under a car that moved ask for their position at every
    // step, and nothing asks for the rest of their matrix.
    const Mat4& p = parent->LocalToWorld();
    float column[3];
    for (int row = 0; row < 3; ++row) {
        float sum = 0;
        sum += p.m[0][row] * localPosition_.x;
        sum += p.m[1][row] * localPosition_.y;
        sum += p.m[2][row] * localPosition_.z;
        sum += p.m[3][row] * 1.0f;
        column[row] = sum;
    }
    return {column[0], column[1], column[2]};
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        return localRotation_;
    }
    // Kept like the matrix: physics, wheels and cameras ask for it many times between changes.
    if (rotationDirty_) {
        rotation_ = (parent->Rotation() * localRotation_).Normalized();
        rotationDirty_ = false;
        if (unobserved_) {
            Observe();  // Up to the root, whose rotation keeps nothing of its own to mark it.
        }
    }
    return rotation_;
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        SetLocalPose(position, rotation);
        return;
    }
    SetLocalPose(parent->InverseTransformPoint(position), parent->Rotation().Inverse() * rotation);
}

Vec3 Transform::LossyScale() const {
    // Undo the world rotation; what is left on the diagonal is the scale along the object's own axes. Only the
    // diagonal of the product is worked out, each entry summed as the whole product sums it.
    const Mat4 undo = Mat4::Rotate(Rotation().Inverse());
    const Mat4& world = LocalToWorld();
    float diagonal[3];
    for (int i = 0; i < 3; ++i) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            sum += undo.m[k][i] * world.m[i][k];
        }
        diagonal[i] = sum;
    }
    return {diagonal[0], diagonal[1], diagonal[2]};
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        if (localDirty_) {
            local_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
            localDirty_ = false;
        }
        const Transform* parent = Parent();
        localToWorld_ = parent != nullptr ? parent->LocalToWorld() * local_ : local_;
        dirty_ = false;
        if (unobserved_) {
            Observe();
        }
    }
    return localToWorld_;
}

const Mat4& Transform::WorldToLocal() const {
    if (inverseDirty_) {
        worldToLocal_ = LocalToWorld().Inverse();
        inverseDirty_ = false;
        if (unobserved_) {
            Observe();
        }
    }
    return worldToLocal_;
}

void Transform::Translate(Vec3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    RotateBy(Quat::Euler(eulerDegrees), space);
}

void Transform::RotateBy(Quat turn, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Quat::AngleAxis(degrees, axis);
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    const Vec3 forward = target - Position();
    if (forward.SquaredLength() <= kNormalizeEpsilon * kNormalizeEpsilon) {
        return;  // Looking at itself: no direction to take.
    }
    SetRotation(Quat::LookRotation(forward, up));
}

Transform* Transform::Parent() const {
    const SceneObject* parent = object().Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

size_t Transform::ChildCount() const {
    return object().ChildCount();
}

Transform& Transform::Child(size_t index) const {
    return object().Child(index).transform();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    object().SetParent(parent != nullptr ? &parent->object() : nullptr, keepWorldPose);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = object().Find(path);
    return found != nullptr ? &found->transform() : nullptr;
}

Transform& Transform::Root() const {
    return object().Root().transform();
}

void Transform::Reparented(const WorldPose* worldPose) {
    if (worldPose != nullptr) {
        const Transform* parent = Parent();
        if (parent == nullptr) {
            localPosition_ = worldPose->position;
            localRotation_ = worldPose->rotation;
            localScale_ = worldPose->scale;
        } else {
            const Vec3 parentScale = parent->LossyScale();
            localPosition_ = parent->InverseTransformPoint(worldPose->position);
            localRotation_ = (parent->Rotation().Inverse() * worldPose->rotation).Normalized();
            localScale_ = {ScaleOver(worldPose->scale.x, parentScale.x, localScale_.x),
                           ScaleOver(worldPose->scale.y, parentScale.y, localScale_.y),
                           ScaleOver(worldPose->scale.z, parentScale.z, localScale_.z)};
        }
    }
    Invalidate();
}

void Transform::Invalidate() {
    localDirty_ = true;
    NotifyPoseChanged();
}

void Transform::NotifyPoseChanged() {
    ++poseChanges;
    MarkMoved();
}

void Transform::MarkMoved() {
    // Every pose below moves too: its count grows and its kept world pose is found again when next asked. A pose
    // not read since it last moved has all of that done already, for itself and every pose below it.
    if (unobserved_) {
        return;
    }
    ++version_;
    dirty_ = true;
    rotationDirty_ = true;
    inverseDirty_ = true;
    unobserved_ = true;
    OnPoseChanged();
    const SceneObject& self = object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        self.Child(i).transform().MarkMoved();
    }
}

void Transform::Observe() const {
    for (const Transform* at = this; at != nullptr && at->unobserved_; at = at->Parent()) {
        at->unobserved_ = false;
    }
}

}  // namespace Engine

ENGINE_TYPE(Engine::Transform, Engine::Component);
