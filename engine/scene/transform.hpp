#pragma once
// Position, rotation and scale of a scene object, relative to its parent. Every object's first component.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalPose(Vec3 position, Quat rotation);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    void SetPose(Vec3 position, Quat rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// The world scale, as well as a skewed hierarchy allows.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
    Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }
    Vec3 InverseTransformVector(Vec3 v) const { return WorldToLocal().MultiplyVector(v); }

    void Translate(Vec3 offset, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns by `turn`, as `Rotate` turns by the Euler degrees' turn.
    void RotateBy(Quat turn, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    // The hierarchy, as transforms.
    Transform* Parent() const;
    size_t ChildCount() const;
    Transform& Child(size_t index) const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform* Find(std::string_view path) const;
    Transform& Root() const;

    /// Grows whenever this pose, or an ancestor's, changes: physics and drawing compare it with what they saw.
    uint64_t Version() const {
        if (unobserved_) {
            Observe();
        }
        return version_;
    }
    /// Whether the version differs from one read before: a comparison that reads nothing new, so that it leaves
    /// this pose as read or unread as it was. What reads poses at every step asks it of every pose.
    bool MovedSince(uint64_t seen) const { return version_ != seen; }

protected:
    /// After this or an ancestor's pose changed; rectangle transforms use it.
    virtual void OnPoseChanged() {}

private:
    friend class SceneObject;
    friend class SceneWorld;

    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    WorldPose CaptureWorldPose() const { return {Position(), Rotation(), LossyScale()}; }
    /// After its object moved to another parent: keeps `worldPose` when given.
    void Reparented(const WorldPose* worldPose);
    void Invalidate();
    void NotifyPoseChanged();
    void MarkMoved();
    /// Marks this pose and those above it as read since they last changed.
    void Observe() const;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    // The local matrix, kept until this pose changes: the parts under a moving car keep theirs.
    mutable Mat4 local_;
    mutable bool localDirty_ = true;
    // The world pose, kept until this pose or an ancestor's changes.
    mutable Mat4 localToWorld_;
    mutable bool dirty_ = true;
    mutable Quat rotation_;
    mutable bool rotationDirty_ = true;
    // Kept like the matrix: a body's pose written under a parent that stands still (the car under its start)
    // inverts the parent's matrix at every step and every frame.
    mutable bool inverseDirty_ = true;
    mutable Mat4 worldToLocal_;
    uint64_t version_ = 1;
    // Set where a pose changed and nothing has read it since: neither its version nor anything kept from it. Then
    // every pose below it is unread as well, and a change tells none of them again: a car written by the step and
    // by the frame between steps, or a wheel set twice in a frame, is told once until something reads it. A new
    // transform has not been read.
    mutable bool unobserved_ = true;
};

}  // namespace Engine
