#pragma once
// The Bullet world behind the 3D components. Private to this folder (and its tests): it includes Bullet.
//
// Each physics step (0.02 s of game time) the world reads what changed in the scene (new, moved and removed
// colliders and bodies, authored values), steps the wheels, applies the pushes gathered since the last step,
// advances Bullet by one step, writes the poses back and queues the contacts of the step. The contacts are
// delivered after the solver, per collider pair. Between steps, interpolated bodies are shown at a blend of
// their last two poses.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/pair_index.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/physics3d/trigger_overlap.hpp"

namespace Engine {
class Body;
class Collider;
class WheelCollider;
class Joint;
class Component;
class Transform;
class SceneObject;
}  // namespace Engine

namespace Engine::Physics3D {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
/// Whether two of a pose's rows or origins hold the same three numbers to the bit.
inline bool SameBits(const btVector3& u, const btVector3& v) {
    return std::bit_cast<uint32_t>(u.x()) == std::bit_cast<uint32_t>(v.x()) &&
           std::bit_cast<uint32_t>(u.y()) == std::bit_cast<uint32_t>(v.y()) &&
           std::bit_cast<uint32_t>(u.z()) == std::bit_cast<uint32_t>(v.z());
}
/// Whether two turns hold the same nine numbers to the bit.
inline bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}
/// Whether two poses are the same to the bit: their origins' three numbers (a moving body's place tells at once),
/// then their turns' nine.
inline bool SameBits(const btTransform& x, const btTransform& y) {
    return SameBits(x.getOrigin(), y.getOrigin()) && SameBits(x.getBasis(), y.getBasis());
}

struct BodyState;
struct WheelRay;

/// How far the box that a body's wheels keep the fixed tree's leaves for reaches beyond their rays, metres: a car
/// at 25 m/s drives out of it every few steps, a parked one never.
constexpr float kKeptLeavesMargin = 2.5f;

/// The leaves of the broadphase's fixed tree whose bounds meet `box`, in the order its walk meets them, while the
/// tree stands at `fixedVersion` (see `GatherLeaves`).
struct KeptLeaves {
    const btBroadphaseInterface* broadphase = nullptr;
    uint64_t fixedVersion = 0;  ///< The tree's count of changes when they were gathered; 0 before.
    btDbvtAabbMm box;
    std::vector<const btDbvtNode*> leaves;
};

/// The other side of one of an object's pairs in the broadphase, and the pair's place in the broadphase's list.
struct PairPartner {
    btBroadphaseProxy* proxy = nullptr;
    int place = 0;
};

/// What a Bullet collision object stands for; its user pointer.
enum class ObjectKind : uint8_t { Body, Static, Trigger };
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    BodyState* body = nullptr;                 ///< Body objects.
    struct ColliderState* collider = nullptr;  ///< Static and trigger objects.
    /// Static and trigger objects: Bullet's count of changes to the object (pose, shape, surface) when the last
    /// step began, and whether it stood as it was then through this step. Body objects: whether it slept when
    /// this step began.
    int revision = -1;
    bool resting = false;
    /// Whether it stood still through this step (see `resting`), found once after the solver for every object.
    bool still = false;
    /// The other sides of its pairs in the broadphase, kept by the broadphase's pair cache.
    std::vector<PairPartner> partners;
    /// The contact manifolds it stands in, kept by the dispatcher as it makes and releases them.
    std::vector<btPersistentManifold*> manifolds;
    /// Body objects: where Bullet had it when the dispatcher last tested its pairs (the dispatch `testedAt`), and
    /// the dispatch that found it exactly there again (`unmovedAt`).
    btTransform testedPose = btTransform::getIdentity();
    uint64_t testedAt = 0;
    uint64_t unmovedAt = 0;
};

/// The world's own state of a collider. What the passes over every collider at each step read (the pose check of
/// the sync and the marks of what stood still) stands together in its first cache line.
struct alignas(64) ColliderState {
    Transform* transform = nullptr;  ///< Its object's, which an object keeps for its life.
    uint64_t seenVersion = 0;
    bool dirty = true;      ///< Shape or owner must be rebuilt.
    bool attached = false;  ///< In Bullet (own object added, or child of its body's shape).
    /// Whether it stood still through this step: attached as it was, on a still object. Found with the objects'.
    bool still = false;
    bool trigger = false;
    uint32_t order = 0;              ///< Creation order in the world; orders pairs the same way every run.
    WheelCollider* wheel = nullptr;  ///< Set for wheels, which have no Bullet shape.
    BodyState* body = nullptr;
    std::unique_ptr<btCollisionObject> object;  ///< Own object: static colliders and triggers.
    Collider* owner = nullptr;
    uint32_t restingPairs = 0;  ///< Its pairs among the world's resting ones.
    int layer = 0;
    bool unrested = false;   ///< In the world's list of what the next step looks at whether it rests.
    uint64_t stillMark = 0;  ///< The world's count of its marks of what stood still when this was last looked at.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    ObjectInfo info;
    btTransform localToBody = btTransform::getIdentity();  ///< Shape frame in the body's object frame.
    Vec3 scale = Vec3::One();
    uint64_t resolvedStructure = 0;  ///< The scenes' structure version when its body was last looked for on a move.
    bool reportedBadPose = false;
    bool warnedConcave = false;
    /// Whether it stood in an ignored pair when the world's filter of pairs last changed (`ignoresVersion`): most
    /// colliders ignore none, and their pairs are not looked up among the ignored.
    mutable bool mayIgnore = false;
    mutable uint64_t ignoresVersion = ~uint64_t(0);
    PhysicsMaterial material;
    btTransform previousWorld = btTransform::getIdentity();  ///< For sweeping fast triggers.
    /// Stay hooks (QuietHook bits) that no component of its object or its body's object hears, as found at the
    /// scenes' search version `quietVersion` (which components come and go with) while on `quietBody`.
    uint8_t quiet = 0;
    uint64_t quietVersion = 0;
    const Body* quietBody = nullptr;
    /// Stay hooks that a component may hear, as found in the queueing `hearsStep` (see World::queueings_), with
    /// the partners' layers it may hear them from, a mask for each hook.
    uint8_t hears = 0;
    uint64_t hearsStep = 0;
    uint32_t hearsLayers[2] = {0, 0};
    /// What `Collider::WorldBounds` last found (`boundsKnown`), with the pose Bullet then held for what the shape
    /// stands on (its own object, else its body's) to the bit, and that body with its centre of mass frame. Let go
    /// when its shape or its frame in the body is set again: a collider standing as it stood is not worked out
    /// again at every stay a zone asks it.
    bool boundsKnown = false;
    const BodyState* boundsBody = nullptr;
    uint64_t boundsMass = 0;
    btTransform boundsFrom = btTransform::getIdentity();
    Bounds bounds;
};

/// The world's own state of a body. What the passes over every body at each step read (the pose check of the
/// sync, whether it slept and was pushed) stands together in its first cache line.
struct alignas(64) BodyState {
    Transform* transform = nullptr;  ///< Its object's, which an object keeps for its life.
    uint64_t seenVersion = 0;
    std::unique_ptr<btRigidBody> rigid;
    bool hasPush = false;  ///< Some push was added since the last step: the four pushes are zero without one.
    /// Moved or given velocity by the world after a step without being woken: Bullet's passes over the bodies
    /// see it again at the next step, though it sleeps.
    bool movedAsleep = false;
    bool hasMove = false;
    bool carried = false;  ///< Some body above it in the hierarchy may carry it along.
    uint32_t order = 0;
    ObjectInfo info;
    // What the sync reads of every body, in the next line: whether it is to be built, and, while `authoredSeen`,
    // its authored values as they stood when they were last found applied to Bullet, to the bit: the bytes from
    // `mass` to `maxAngularSpeed` and those of `sleepSpeed`. The values applied follow in the line after.
    Body* owner = nullptr;
    bool shapesDirty = true;
    bool authoredSeen = false;
    std::array<std::byte, 32> authoredBytes{};
    uint32_t authoredSleep = 0;
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1, appliedSleep = -1;
    bool appliedGravity = true, appliedKinematic = false;
    Freeze appliedFreeze = Freeze::None;
    CollisionDetection appliedDetection = CollisionDetection::Discrete;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::vector<ColliderState*> colliders;  ///< Solid colliders that make up its shape.
    std::vector<ColliderState*> triggers;   ///< Triggers that ride along.
    std::vector<ColliderState*> wheels;
    KeptLeaves wheelLeaves;  ///< What lies around its wheels' rays in the fixed tree.
    /// Colliders on it that build no shape (an empty mesh): they add nothing, yet refer to it until it goes.
    std::vector<ColliderState*> shapeless;
    btTransform centerOfMass = btTransform::getIdentity();  ///< Body frame in the object's frame.
    /// Its inverse, kept beside it: the object's pose is asked of the body's many times a step.
    btTransform centerOfMassInverse = btTransform::getIdentity().inverse();
    /// Where the body's object stands, by the body's pose; the identity before the body is made.
    btTransform ObjectPose() const {
        return rigid ? rigid->getWorldTransform() * centerOfMassInverse : btTransform::getIdentity();
    }
    bool customCenter = false;
    Vec3 customCenterValue;
    uint64_t massVersion = 0;  ///< Grows when the centre of mass frame changes; joints rebuild then.
    /// Scratch of one `Interpolate`: its transform's version before any pose was written, and how much the
    /// writing added to it.
    uint64_t versionBeforePoses = 0;
    uint64_t posesShift = 0;
    btVector3 inertia{1, 1, 1};  ///< Principal moments for `inertiaMass`, kg·m².
    float inertiaMass = 1;
    float minExtent = 0.5f;  ///< Smallest half size of its shape, metres; for continuous detection.
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< Half sizes of its shape's bounds in the body frame, metres.

    // Pushes gathered until the next step.
    btVector3 force{0, 0, 0}, torque{0, 0, 0}, deltaV{0, 0, 0}, deltaW{0, 0, 0};
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    bool hasMoveRotation = false;
    bool hasMovePosition = false;

    /// Awake, static or kinematic and carried after the solver: its poses are taken from its Bullet body after the
    /// carried bodies are moved along, unless that move gives them.
    bool posesAfterCarrying = false;
    // Poses of the object (not of the body frame) at the last two steps, for interpolation.
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();
    /// The basis of the body's pose at the last write-back and its rotation, which a basis with the same bits keeps.
    btMatrix3x3 writtenBasis = btMatrix3x3::getIdentity();
    btQuaternion writtenRotation = [] {
        btQuaternion q;
        btMatrix3x3::getIdentity().getRotation(q);
        return q;
    }();
    btVector3 velocityBefore{0, 0, 0};
    bool reportedBadPose = false;
    int stillSteps = 0;                   ///< Steps a kinematic body has not moved.
    /// A kinematic body's object pose at the last step, that step's number (`World::queueings_` then, plus 1)
    /// and how far it went in it and in the step before, metres: what its sweep for thin triggers starts from.
    btTransform steppedFrom = btTransform::getIdentity();
    uint64_t steppedAt = ~uint64_t(0);
    float steppedTravel = 0;
    float steppedTravelBefore = 0;
    /// A kinematic body whose last sweep start found it where it stood at the step before: while it stays there,
    /// each later start would find the same, and the sweeps pass it by. The run of sweeps it settled in
    /// (`World::sweepRun_`), and the sweeps' number (`World::queueings_` plus 1) at which they last looked at it.
    bool sweepSettled = false;
    uint64_t sweepSettledRun = 0;
    uint64_t sweptAt = 0;
    const SceneObject* parent = nullptr;  ///< Its object's parent when the order was last found.
};

struct JointState {
    Joint* owner = nullptr;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    uint64_t versionA = 0, versionB = 0;
    btTransform frameInB = btTransform::getIdentity();  ///< The connected anchor frame, in B's object frame (or world).
    bool dirty = true;
    bool hadConnected = false;  ///< Built with a connected body, which may since have gone.
};

/// One contact event waiting for delivery.
struct QueuedContact {
    enum class Kind : uint8_t { Enter, Stay, Exit };
    Kind kind = Kind::Enter;
    bool trigger = false;
    Ref<Collider> a, b;
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vec3 velocityA, velocityB;
    Vec3 impulseOnA;
    uint32_t firstPoint = 0, pointCount = 0;  ///< Into `points_`, as seen from a.
    /// A stay: the sides that none of whose components may hear it, as found at the scenes' search version
    /// `quietStructure`. While it stands, nothing there could be told.
    bool quietA = false, quietB = false;
    uint64_t quietStructure = 0;
};

class World {
public:
    /// Touching pairs whose contact records and pair tests Bullet keeps in pools made with the world. Its pools are
    /// written through as they are made, so every pooled pair costs its memory from the start; a scene with more
    /// takes the rest from the heap.
    static constexpr int kPooledPairs = 256;

    static World& Get();

    // Membership, from the components' enable and disable.
    void AddBody(Body& body);
    void RemoveBody(Body& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);

    /// Applies authored changes to Bullet at once (kinematic switch, mass, freeze, ...).
    void ApplyBodySettings(BodyState& body);
    /// Brings Bullet up to date with the scene without stepping; queries call it.
    void Sync();
    /// Brings one body's pose and authored values up to date before game code sets its motion; the whole world
    /// while the scene's structure or the body's shape is still to be built.
    void SyncBody(BodyState& body);
    /// Brings the colliders' shapes and poses up to date for a question about where one lies (its bounds): the
    /// poses when some moved, and the whole world when anything waits to be built. The bodies' authored values
    /// wait for the next step or a question that needs them.
    void SyncShapes();
    /// A body was given a move through the next step (`MovePosition`, `MoveRotation`), which the next sync takes.
    void MovePending() { movesPending_ = true; }

    /// One physics step of `dt` seconds: sync, wheels, pushes, solver, poses, contact gathering.
    void Step(float dt);
    /// Delivers the contacts of the last step.
    void DeliverContacts();
    /// Shows interpolated bodies between steps; `alpha` is the part of a step since the last one, 0 to 1.
    void Interpolate(float alpha);
    /// Game time of the last step, seconds.
    double LastStepTime() const { return lastStepTime_; }

    btDiscreteDynamicsWorld* Dynamics();
    bool ShouldCollide(const ColliderState* a, const ColliderState* b) const;
    bool ShouldCollideObjects(const btCollisionObject* a, const btCollisionObject* b) const;
    ColliderState* ColliderAt(const btCollisionObject* object, int childIndex) const;
    /// The step began testing a pair of two still objects that it had not tested before.
    void RestingPairTested() { restingPairTested_ = true; }

    // Settings.
    Vec3 gravity{0, -9.81f, 0};
    float bounceThreshold = 2.0f;
    uint32_t layerMatrix[32];
    void SetGravity(Vec3 g);
    void SetLayerCollision(int a, int b, bool collide);
    void SetIgnored(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// The partners' layers that a component's stay hooks act on; kAllLayers (the default) takes it off.
    void SetStayLayers(const Component& component, uint32_t layerMask);
    /// The layers of its stay partners that a component hears; every layer but for those that said otherwise.
    uint32_t StayLayers(const Component& component) const;
    /// Who hears a stay changes as components come and go (the scenes' search version), as objects change layers
    /// and as components change the layers they hear: a count of all three, which answers remembered about who
    /// hears are kept by.
    uint64_t HearingVersion() const;
    /// A collider that is gone takes its ignored pairs with it.
    void ForgetIgnored(const Collider& collider);
    size_t IgnoredPairCount() const;
    /// How many times a collider's bounds in the world were worked out from its shape.
    uint64_t BoundsWorkedOut() const { return boundsWorkedOut_; }
    void CountBoundsWorkedOut() { ++boundsWorkedOut_; }

    World();

private:
    struct Pair {
        uint64_t key = 0;
        ColliderState* a = nullptr;  ///< The lower order.
        ColliderState* b = nullptr;
        bool trigger = false;
        uint32_t firstPoint = 0, pointCount = 0;
        /// Neither side may hear that the contact goes on, as found at this search version and `owners_`.
        uint64_t quietStructure = ~uint64_t(0);
        uint64_t quietOwners = 0;
        btVector3 impulseOnA{0, 0, 0};
    };

    void EnsureWorld();
    void DropWorldIfEmpty();
    void SyncStructure();
    void SyncPoses();
    void SyncBodyPose(BodyState& body);
    void ResolveOwner(ColliderState& collider);
    void Attach(ColliderState& collider);
    void Detach(ColliderState& collider);
    void BuildShape(ColliderState& collider);
    void RebuildBody(BodyState& body);
    void CreateRigid(BodyState& body);
    void SyncJoint(JointState& joint);
    void StepWheels(float dt);
    /// Casts one wheel down its suspension along `ray`: whether it touches, where, and how far it is compressed.
    void CastWheel(ColliderState& wheel, const WheelRay& ray, float dt);
    void StepSpringJoints();
    void ProjectJoints();
    void ApplyPushes(BodyState& body, float dt);
    void WriteBack(BodyState& body);
    /// Finds `movingBodies_`, `movingColliders_` and `wheeledBodies_` again when what they were found at changed.
    void FindBodyLists();
    /// Moves the triggers that ride on the bodies awake after the solver to where their bodies now stand.
    void FollowTriggers();
    /// Makes `unrested_` the colliders with objects of their own that this step looks at, once each, in order.
    void FindUnrested();
    /// Its object was moved: the next step looks at whether it rests.
    void Unrest(ColliderState& collider);
    /// Marks which colliders stood still through this step, and whether one of a resting pair did not.
    void MarkStill();
    void GatherContacts();
    /// This step's touching pairs, sorted; with `carry`, all but those of two still colliders.
    void GatherPairs(bool carry);
    void GatherManifold(const btPersistentManifold& manifold, bool trigger);
    void GatherCompoundManifold(const btPersistentManifold& manifold, bool trigger);
    /// Queues what changed since the last step: a pair found afresh enters or stays, one of the last step's not
    /// found again exits, or is carried over when both its colliders stood still.
    void QueueChanges(bool carry);
    /// Takes the resting pairs of which a collider moved (all of them without `carry`) back among the last step's.
    void TakeResting(bool carry);
    /// Adds the pairs carried over this step to the resting ones.
    void AddResting();
    /// The resting pairs that may be heard to go on, in the order of their keys, as `stays_`.
    void FindRestingStays(uint64_t structure);
    /// Whether a component on either side may hear that the pair's contact goes on; `structure` is the scenes'
    /// search version, which components come and go with. A pair that none may hear remembers so, as its
    /// colliders do.
    /// `hearsA` and `hearsB` tell which sides may hear it.
    bool HearsStay(Pair& pair, uint64_t structure, bool& hearsA, bool& hearsB);
    bool Ignores(uint64_t a, uint64_t b) const;
    bool MayIgnore(const ColliderState& collider) const;
    void DropPartner(uint64_t id, uint64_t partner);
    void SweepTriggers();
    /// Sweeps one body's solid colliders from `from` against the triggers it may cross in this step, if it went
    /// far enough.
    void SweepBody(BodyState& body, const btTransform& from);
    /// A collider of a fast body, where its sweep of this step goes and the box that holds every trigger it may
    /// cross on the way.
    struct Sweep {
        ColliderState* collider;
        btConvexShape* shape;
        btTransform from, to;
        btVector3 low, high;
    };
    /// Whether the sweep may cross a trigger it does not touch yet, among the triggers near its body's sweeps.
    bool MaySweepInto(const Sweep& sweep) const;
    /// Where a kinematic body's sweep of this step starts; false when it is not swept (see SweepTriggers).
    /// `known`: the sweeps looked at it at the step before, as they look at every kinematic body at each step.
    bool KinematicSweepStart(BodyState& body, btTransform& from, bool known);
    void AddPair(ColliderState* a, ColliderState* b, bool trigger, const btManifoldPoint* point, bool aIsBody0);
    void DeliverTo(const QueuedContact& entry, bool fromA);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<TriggerOverlaps> triggerOverlaps_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;  ///< The broadphase's; outlives it.
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<BodyState>> bodies_;
    /// The bodies below another body, in the order of `bodies_`, as the scene's structure was last read.
    std::vector<BodyState*> carriedBodies_;
    /// The bodies the last step left awake, in the order of `bodies_`.
    std::vector<BodyState*> awake_;
    /// The bodies the solver moves (neither static nor kinematic), in the order of `bodies_`: only they are shown
    /// between steps. Found again, with the colliders on them (in the order of `colliders_`), when
    /// `movingChanges_`, which grows as bodies and colliders come and go, bodies are reordered or switch between
    /// moved and kinematic, or `owners_` is not what they were found at.
    std::vector<BodyState*> movingBodies_;
    /// The bodies with wheels, in the order of `bodies_`, found with the moving ones.
    std::vector<BodyState*> wheeledBodies_;
    std::vector<ColliderState*> movingColliders_;
    uint64_t movingChanges_ = 1;
    uint64_t listsFound_ = 0;
    uint64_t listsOwners_ = 0;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    /// Ignored pairs of colliders: each collider's instance id with the ids it ignores, both ways round.
    std::unordered_map<uint64_t, std::vector<uint64_t>> ignored_;
    /// The stay layers of components that hear stays only from some (`SetStayLayers`), by instance id.
    std::unordered_map<uint64_t, uint32_t> stayLayers_;
    uint64_t stayLayerChanges_ = 0;
    uint32_t nextOrder_ = 1;
    uint64_t owners_ = 0;  ///< Grows whenever a collider is taken off its body or joins one.
    bool structureDirty_ = true;
    /// What the last reading of poses saw: the counts of pose and layer changes, and whether a move waits since.
    uint64_t syncedPoses_ = ~uint64_t(0);
    uint64_t syncedLayers_ = ~uint64_t(0);
    bool movesPending_ = false;
    /// Some collider or body may wait to be built (`dirty`, `shapesDirty`); found again after each whole sync.
    bool buildPending_ = true;
    double lastStepTime_ = 0;

    /// This step's touching pairs, sorted by key, but those resting: the pairs of two colliders that stood still
    /// since they were carried over, kept aside in `resting_` and not looked at while neither collider moves.
    std::vector<Pair> pairs_;
    std::vector<Pair> previous_;  ///< The last step's.
    std::vector<Pair> merged_;    ///< Scratch of one `QueueChanges`.
    PairIndex pairIndex_;         ///< This step's pairs but those carried over.
    std::vector<ContactPoint> points_;  ///< Contact points of `pairs_`, as seen from a.
    std::vector<ContactPoint> previousPoints_;
    std::vector<Pair> resting_;  ///< Sorted by key; their points are in `restingPoints_`.
    std::vector<ContactPoint> restingPoints_;
    std::vector<Pair> carried_;  ///< Scratch of one `QueueChanges`: the pairs that came to rest, with their points.
    std::vector<ContactPoint> carriedPoints_;
    std::vector<Pair> restingScratch_;
    std::vector<ContactPoint> restingPointsScratch_;
    bool restingMoved_ = false;  ///< A collider of a resting pair did not stand still through this step.
    /// Resting pairs that may be heard, by index, as found at `heardStructure_` and `heardOwners_` while the
    /// resting pairs stood as they were (`heardDirty_`): those found quiet since are left out.
    std::vector<uint32_t> heard_;
    uint64_t heardStructure_ = 0;
    uint64_t heardOwners_ = 0;
    bool heardDirty_ = true;
    struct RestingStay {
        uint32_t index;
        bool hearsA, hearsB;
    };
    std::vector<RestingStay> stays_;  ///< Scratch of one `QueueChanges`.
    /// Grows with every change to the pairs that may touch (layers that collide, ignored pairs); pairs are carried
    /// over only while it stands as the last step left it.
    uint64_t filterVersion_ = 0;
    uint64_t gatheredFilterVersion_ = ~uint64_t(0);
    bool restingPairTested_ = false;
    /// The places in the broadphase's list of the pairs this step tested.
    std::vector<int> testedPairs_;
    /// The objects that did not rest as this step began: only their pairs may need a test (and new ones).
    std::vector<btCollisionObject*> unsettled_;
    /// The bodies that Bullet's passes over the bodies go through at this step: all but those asleep since before
    /// the last step with nothing given since.
    std::vector<btRigidBody*> stepped_;
    /// The bodies the passes after the solver look at, in the order of `bodies_`: all but the static and kinematic
    /// ones that slept through the step as `stepped_` passed them by and were marked still already, which the
    /// solver cannot wake and which stand as they stood. Scratch of a step.
    std::vector<BodyState*> afterSolver_;
    bool wokeInStep_ = false;  ///< The solver woke a body that slept as this step began.
    std::vector<btPersistentManifold*> touched_;  ///< Scratch of one `GatherPairs`: the manifolds it reads.
    btManifoldArray found_;
    uint64_t queueings_ = 0;  ///< Counts the steps' queueings of contacts.
    uint64_t boundsWorkedOut_ = 0;  ///< See `BoundsWorkedOut`.
    std::vector<ContactPoint> queuedPoints_;
    std::vector<QueuedContact> queue_;
    std::vector<Component*> scratchComponents_;
    std::vector<ColliderState*> sweepHits_;  ///< Triggers a fast body crossed; scratch of one sweep.
    std::vector<ColliderState*> triggerObjects_;  ///< The colliders that stand in the world as triggers.
    /// The triggers that ride on bodies, in their order of creation, found again when a body's list of them
    /// changed since (`ridingChanges_` then `ridingFound_`).
    std::vector<ColliderState*> ridingTriggers_;
    uint64_t ridingChanges_ = 1;
    uint64_t ridingFound_ = 0;
    /// Grows whenever a collider or body comes or goes, a collider is attached, detached or changes its body, or a
    /// body is made in Bullet: what a collider's stillness follows but for its object's and its body's.
    uint64_t colliderChanges_ = 0;
    /// The colliders with objects of their own that did not rest as the last step began, and those whose objects
    /// were moved since (perhaps twice, out of order): only they may not rest as the next step begins. Every such
    /// collider is looked at when `colliderChanges_` is not `unrestedAt_`, what the list was found at.
    std::vector<ColliderState*> unrested_;
    uint64_t unrestedAt_ = ~uint64_t(0);
    /// The colliders that did not stand still through the last step, found at `colliderChanges_` = `unstillAt_`.
    std::vector<ColliderState*> unstill_;
    uint64_t unstillAt_ = ~uint64_t(0);
    std::vector<BodyState*> unstillBodies_;       ///< The bodies not still through this step; scratch of a step.
    std::vector<ColliderState*> stillScratch_;    ///< Scratch of one `MarkStill`.
    uint64_t stillMarks_ = 0;                     ///< Counts the calls of `MarkStill`.
    std::vector<Sweep> sweeps_;                   ///< Scratch of one body's sweeps.
    /// The sweeps look at every body while what may sweep changed since the last step's (bodies or colliders came
    /// or went, a body switched between kinematic and moved or its solid colliders ran out or came back, a collider
    /// changed its body), and
    /// otherwise only at the bodies that may have moved: those awake after the solver, those carried along and the
    /// kinematic bodies not settled (`sweepUnsettled_`). A run of such steps starts with a look at every body.
    uint64_t sweepRun_ = 0;
    uint64_t sweptAt_ = 0;  ///< The queueing (plus 1) of the last sweeps that looked at the bodies.
    uint64_t sweptChanges_ = ~uint64_t(0);
    uint64_t sweptOwners_ = ~uint64_t(0);
    uint64_t sweptSolids_ = ~uint64_t(0);
    uint64_t solidsChanges_ = 0;  ///< Counts the times a body's solid colliders ran out or came back.
    std::vector<BodyState*> sweepUnsettled_;
    std::vector<BodyState*> sweepUnsettledScratch_;
    std::vector<const ColliderState*> sweepNear_;  ///< The triggers near one body's sweeps; scratch.
    std::vector<ColliderState*> weighedScratch_;  ///< Scratch of one `RebuildBody`.
    std::vector<btScalar> massesScratch_;
    Collision scratchCollision_;
};

}  // namespace Engine::Physics3D
