#pragma once
// One injurable bone of a ragdoll and the bones' names.

#include <cstdint>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class MeshRenderer;
class SceneObject;
}  // namespace Engine

class RagdollSkeleton;

/// The eleven bones that can break. The numbers are stored in content and never change.
enum class BoneTypes : int32_t {
    None = 0,
    Skull = 1,
    Chest = 2,
    Pelvis = 3,
    LeftUpperArm = 4,
    LeftForeArm = 5,
    RightUpperArm = 6,
    RightForeArm = 7,
    LeftLeg = 8,
    LeftTibia = 9,
    RightLeg = 10,
    RightTibia = 11,
};

/// A body part that breaks its bone when it slams into something hard during a run; the skeleton overlay then
/// flashes that bone red.
class InjuryScript : public Engine::Component {
public:
    static inline Engine::Event<> OnBoneHit;  ///< Any bone took a hard enough hit in a run.
    /// Seconds since the level loaded of the last bone hit, plus 1 s; back to 0 with every new level.
    static inline float lastHitTime = 0;

    BoneTypes boneType = BoneTypes::None;
    Engine::Ref<Engine::MeshRenderer> boneMesh;  ///< Its bone in the skeleton overlay.
    float probability = 1;                       ///< Chance, 0 to 1, that a hit tries to break the bone.
    Engine::Ref<RagdollSkeleton> ragdollSkeleton;
    bool isBlinking = false;
    bool isBroken = false;

    /// Hands the bone to its skeleton, which decides whether it breaks.
    void WasInjury();

protected:
    void OnCreate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    /// Whether `other` is a part of the same body, which never injures it.
    bool IsOwnBody(const Engine::SceneObject& other) const;
};
