#pragma once
// The vehicle's damage: dents that grow with each hard hit, wheels torn off a wrecked corner, parts that fall away.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
class WheelCollider;
}  // namespace Engine
class CarPart;

/// Dents the player's vehicle where it is hit, shrinks the colliders of that side, tears off the wheels of a
/// wrecked corner and lets the loose parts fall. Until damage collisions are on, the body slides on ice and takes
/// no damage, so the downhill never scratches it.
class CarDamageController : public Engine::Component {
public:
    /// Further blend shapes of one zone, driven with its damage.
    struct ClassBlendID {
        std::vector<int> blendID;
    };
    /// The designer's hooks for the first and second wheel lost on each axle.
    struct AdditionalWheelEvents {
        Engine::AuthoredEvent<> FrontFirstWheelEvent;
        Engine::AuthoredEvent<> FrontSecondWheelEvent;
        Engine::AuthoredEvent<> RearFirstWheelEvent;
        Engine::AuthoredEvent<> RearSecondWheelEvent;
    };
    /// A collider's own surface, kept while the vehicle wears ice.
    struct PhysicMaterialHelper {
        Engine::Ref<Engine::Collider> collider;
        Engine::PhysicsMaterial material;
        bool flag = false;
        /// On: the remembered surface; off: the default surface.
        void SetFlag(bool on);
    };

    bool DEBUG = false;  ///< Logs each hit's dot product per zone.
    bool useCarCollisions = false;
    bool useBlendShapes = false;
    float collisionForceFactor = 0.0075f;  ///< Scales a hit's relative velocity, s/m.
    Engine::PhysicsMaterial iceMaterial{0, 0, 0, Engine::MaterialCombine::Minimum, Engine::MaterialCombine::Average};
    float blendValueMultiplier = 1;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> blendedMesh;  ///< One per zone; 0 front, 2 rear.
    std::vector<int> blendedMeshID = {0, 0, 0};
    bool useAdditionalBlendID = false;
    std::vector<ClassBlendID> blendedMeshAdditionalIDs = {{}, {}, {}};
    std::vector<Engine::Vec3> blendDirection;  ///< Local direction of a hit that damages the zone.
    std::vector<float> blendForceMultiplier;
    std::vector<Engine::Ref<Engine::Transform>> collidersTrans;
    std::vector<Engine::Vec3> colliderMinScale;  ///< Local scale of a zone's colliders when fully damaged.
    std::vector<Engine::Ref<Engine::WheelCollider>> frontWheelColliders;
    std::vector<Engine::Ref<Engine::WheelCollider>> rearWheelColliders;
    float frontWheelDetachFactor = 1;  ///< Zone damage past which a front wheel comes off.
    float rearWheelDetachFactor = 1;
    bool addForceToDetachedWheels = false;
    std::vector<Engine::Ref<Engine::SceneObject>> headlights;  ///< Go dark at the first front damage.
    AdditionalWheelEvents additionalWheelEvents;
    float collisionBlendInterval = 0.33f;  ///< Game seconds between two damage steps.

    /// (mesh, blend-shape id, damage 0..3) after a zone's damage grew.
    static inline Engine::Event<Engine::SkinnedMeshRenderer*, int, float> DamageChangedEvent;
    /// The name of the wheel collider whose wheel came off.
    Engine::Event<const std::string&> WheelDetachEvent;

    /// Records a hit's relative velocity, in m/s.
    void AddCollisionVector(Engine::Vec3 velocity);
    /// The zone colliders become solid.
    void EnableColliders();
    /// The zone colliders become triggers.
    void DisableColliders();
    /// Damage collisions on: own surfaces back, parts and controller enabled.
    void EnableCollislions();
    /// Damage collisions off: default surfaces, parts and controller disabled.
    void DisableCollislions();
    int WheelsCount() const;
    /// Wheel `index` over the front then the rear ones comes off with `probability`; true when it did.
    bool DetachWheel(int index, float probability, bool push);
    void DetachAllWheels(bool front, bool rear);
    void DetachAllFrontWheels() { DetachAllWheels(true, false); }
    void DetachAllRearWheels() { DetachAllWheels(false, true); }
    void DetachAllWheels() { DetachAllWheels(true, true); }
    /// Frees every part and blows it away from `position`.
    void DetachAllParts(Engine::Vec3 position);
    /// The vehicle's colliders meet `collider` again.
    void EnableCollisionForPart(Engine::Collider* collider);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    enum class Axle { Front, Rear };

    void RememberColliderScales();
    Engine::Transform& VehicleRoot() const;
    void IgnoreOwnCollisions(Engine::Transform& root);
    void GatherParts(Engine::Transform& root);
    void PutOnIce();
    void IgnoreBodyColliderPairs();
    void DamageZone(size_t zone, float dot);
    void ApplyWheelRule(size_t zone, float damage, bool withInterpolation);
    void DetachAxle(Axle axle, bool withInterpolation);
    void DetachRandomWheel(Axle axle, bool withInterpolation);
    bool AnyAttached(Axle axle) const;
    void DetachWheelAt(Axle axle, size_t index, bool push, bool withInterpolation);
    void PushLooseWheel(Engine::Body& wheel);
    std::vector<Engine::Ref<Engine::WheelCollider>>& Wheels(Axle axle);
    const std::vector<Engine::Ref<Engine::WheelCollider>>& Wheels(Axle axle) const;

    std::vector<Engine::Vec3> colliderMaxScale;
    std::vector<Engine::Ref<Engine::Collider>> allColliders;
    Engine::Ref<Engine::Transform> transParent;
    std::vector<Engine::Ref<CarPart>> carParts;
    std::vector<PhysicMaterialHelper> physicMaterials;
    std::vector<Engine::Ref<Engine::Collider>> bodyColliders;
    Engine::Ref<Engine::Body> vehicleRigid;
    float allowNextCollisionBlendTime = 0;
    bool checkHeadlights = true;
};
