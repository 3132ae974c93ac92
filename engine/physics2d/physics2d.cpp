/*
 * Connects the 2D physics components to a Box2D world held by a single `World` object. Components
 * enter and leave it in their enable and disable hooks, which give them a state object through
 * `state_`; setters mostly change the component or mark its state. `Sync` then carries those
 * differences into Box2D in a fixed order: bodies, poses, shapes, settings, joints. `Step` syncs,
 * applies the stored forces, runs the solver, queues contact events and writes poses back to the
 * transforms, and `Deliver` later calls the component hooks from that queue. The setters, queries
 * and casts at the end share the same `World`, and many call `Sync` first so that they work on
 * current data.
 */
#include "engine/physics2d/physics2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <unordered_set>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_ENUM(Engine::ForceKind2D, Force, Impulse);
ENGINE_TYPE(Engine::PhysicsMaterial2D, Engine::NoBase, FIELDS(friction, bounciness));
ENGINE_TYPE(Engine::WheelMotor2D, Engine::NoBase, FIELDS(speed, maxTorque));
ENGINE_TYPE(Engine::Body2D, Engine::Component,
            FIELDS(mass, gravityScale, drag, angularDrag, kinematic, simulated, freezeRotation, continuous));
ENGINE_TYPE(Engine::Collider2D, Engine::Component, FIELDS(trigger, offset, material));
ENGINE_TYPE(Engine::BoxCollider2D, Engine::Collider2D, FIELDS(size));
ENGINE_TYPE(Engine::CircleCollider2D, Engine::Collider2D, FIELDS(radius));
ENGINE_TYPE(Engine::CapsuleCollider2D, Engine::Collider2D, FIELDS(size, vertical));
ENGINE_TYPE(Engine::PolygonCollider2D, Engine::Collider2D, FIELDS(points));
ENGINE_TYPE(Engine::EdgeCollider2D, Engine::Collider2D, FIELDS(points));
ENGINE_TYPE(Engine::Joint2D, Engine::Component,
            FIELDS(connectedBody, anchor, connectedAnchor, connectedAnchorFromPose, breakForce, breakTorque,
                   enableCollision));
ENGINE_TYPE(Engine::WheelJoint2D, Engine::Joint2D,
            FIELDS(useMotor, motor, suspensionFrequency, suspensionDamping, suspensionAngle));
ENGINE_TYPE(Engine::HingeJoint2D, Engine::Joint2D);
ENGINE_TYPE(Engine::FixedJoint2D, Engine::Joint2D);
ENGINE_TYPE(Engine::ConstantForce2D, Engine::Component, FIELDS(force, relativeForce, torque));

namespace Engine::Physics2DDetail {
namespace {

constexpr float kMinimumSize = 1e-3f;  ///< Metres: a zero scale shrinks a shape to this.
constexpr float kUnlimited = 1e5f;     ///< Metres: how far an unlimited ray reaches.

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The smaller order goes in the high half, so both fixture orders of a contact give the same key:
// orders 7 and 3 give 0x0000000300000007. `DetachFixture` takes the halves apart again.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}
// Two 64-bit ids do not fit side by side in 64 bits, so they are mixed into one. The result does
// not depend on the argument order, but the ids cannot be read back from it.
uint64_t IdPair(uint64_t a, uint64_t b) {
    return std::min(a, b) * 0x9E3779B97F4A7C15ull ^ std::max(a, b);
}

/// The z angle of a rotation, degrees in (-180, 180].
float AngleOf(const Transform& t) {
    float z = t.EulerAngles().z;
    // 270 becomes -90, while 180 stays 180.
    return z > 180 ? z - 360 : z;
}

/// Area of the convex hull of the points (twice over is fine for a threshold); 0 for fewer than three.
float HullArea(std::vector<b2Vec2> p) {
    if (p.size() < 3) {
        return 0;
    }
    // The hull walk needs the points from left to right, with ties broken by y.
    std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<b2Vec2> hull;
    // The first pass builds the lower side of the hull; the points are then reversed and the
    // second pass builds the upper side.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (const b2Vec2& q : p) {
            // A point that makes no left turn is dropped, so collinear points vanish as well. The
            // `start + 2` limit keeps the second pass from eating into the side already built.
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), q) <= 0) {
                hull.pop_back();
            }
            hull.push_back(q);
        }
        // The last point of a pass is the first of the other, so it is left out here to appear
        // once.
        hull.pop_back();
        std::reverse(p.begin(), p.end());
    }
    // Cross products of neighbouring corners add up to twice the area. Points on one line leave a
    // hull of two corners whose terms cancel to 0.
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) * 0.5f;
}

}  // namespace

struct BodyState;

// What the world knows of one enabled collider. `World::colliders_` owns it through a pointer, so
// its address stays fixed while the fixture's user data and the body's list point at it.
struct ColliderState {
    Collider2D* owner = nullptr;
    // Drawn from the counter that bodies use too. It forms the contact pair keys, decides which
    // side of an event is `a`, and settles ties in `OverlapPoint`.
    uint32_t order = 0;
    // The nearest enabled body at or above the collider's object, as `Resolve` last found it; null
    // makes the collider static scenery.
    BodyState* body = nullptr;
    b2Body* own = nullptr;  ///< A static body of its own, when it has no body.
    b2Fixture* fixture = nullptr;
    // The transform version last taken over; a different one tells `Sync` that the collider has
    // moved.
    uint64_t seenVersion = 0;
    // A copy of the object's layer for the contact filter and the queries, refreshed by `Attach`
    // and `Sync`.
    int layer = 0;
    // The fixture has to be built again at the next `Sync`.
    bool dirty = true;
    int8_t hearsStay = -1;      ///< Whether a component there listens for stays; -1 until looked up.
    size_t seenComponents = 0;  ///< Components there when it was looked up.
    // The body at the time of the stay lookup, kept for comparison.
    const BodyState* seenBody = nullptr;
};

// What the world knows of one enabled body, owned by `World::bodies_`. The last group of fields
// mirrors what Box2D was last told, so that `ApplySettings` can write differences alone.
struct BodyState {
    Body2D* owner = nullptr;
    uint32_t order = 0;
    b2Body* body = nullptr;
    // Colliders that have a fixture on this body: `Attach` adds them and `DetachFixture` takes
    // them out.
    std::vector<ColliderState*> colliders;
    uint64_t seenVersion = 0;
    // Summed up between steps; the next `Step` hands the sums to Box2D and clears them.
    b2Vec2 force{0, 0}, impulse{0, 0};
    float torque = 0, angularImpulse = 0;
    bool shapesDirty = true;
    bool reportedBadPose = false;
    // As last applied.
    float mass = -1, gravityScale = -1, drag = -1, angularDrag = -1;
    // The flags are held as integers so that -1 can mean "not applied yet", which equals neither
    // false nor true and makes the first `ApplySettings` write them.
    int kinematic = -1, simulated = -1, freeze = -1, continuous = -1;
};

// Links a joint component to its Box2D joint, along with the two body states it was built between,
// so that a changed partner is noticed.
struct JointState {
    Joint2D* owner = nullptr;
    b2Joint* joint = nullptr;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    bool dirty = true;
};

// A snapshot of a contact, taken while Box2D still holds it. The hooks run later, when the contact
// may be gone, so velocities, normal and points are copied here.
struct Event2D {
    enum class Kind : uint8_t { Enter, Stay, Exit } kind = Kind::Enter;
    bool trigger = false;
    // References rather than plain pointers, since a collider may be destroyed between the step
    // and the delivery; `DeliverTo` skips the event then.
    Ref<Collider2D> a, b;
    Body2D* bodyA = nullptr;
    Body2D* bodyB = nullptr;
    Vec2 velocityA, velocityB;
    Vec2 normal;  ///< From a toward b.
    std::array<Vec2, b2_maxManifoldPoints> points{};
    int pointCount = 0;
};

// Owns the Box2D world and the states of the enabled components. It is also that world's contact
// listener and contact filter, so the callbacks land here in the middle of `b2World::Step`.
class World : public b2ContactListener, public b2ContactFilter {
public:
    static World& Get() {
        static World* world = new World();  // Never destroyed: components may outlive static destruction.
        return *world;
    }

    Vec2 gravity{0, -9.81f};
    // Bit b of row a is set when layers a and b collide. `IgnoreLayerCollision` writes both
    // halves, so one lookup in either row is enough.
    uint32_t layerMatrix[32];
    // Keys from `IdPair` for the collider pairs that must not collide.
    std::unordered_set<uint64_t> ignored;

    World() {
        for (auto& row : layerMatrix) {
            row = 0xffffffffu;
        }
    }

    // Created at first use and again after `DropIfEmpty` has let it go. Gravity set while there
    // was no world is taken up here.
    b2World& Box() {
        if (!world_) {
            world_ = std::make_unique<b2World>(ToB2(gravity));
            world_->SetContactListener(this);
            world_->SetContactFilter(this);
        }
        return *world_;
    }

    // Membership.
    void Add(Body2D& body) {
        if (body.state_) {
            return;
        }
        auto s = std::make_unique<BodyState>();
        s->owner = &body;
        s->order = next_++;
        body.state_ = s.get();
        bodies_.push_back(std::move(s));
        structureDirty_ = true;
    }
    // The order matters: fixtures, then joints, then the body. Box2D's `DestroyBody` frees
    // whatever is still attached to the body, which would leave the collider and joint states with
    // dangling pointers.
    void Remove(Body2D& body) {
        BodyState* s = body.state_;
        if (!s) {
            return;
        }
        // Detaching takes each collider out of the body's list: walk a copy, or every other one keeps a fixture
        // that dies with the body.
        const std::vector<ColliderState*> colliders = s->colliders;
        for (ColliderState* c : colliders) {
            DetachFixture(*c);
            c->body = nullptr;
            // A collider that outlives its body gets a new fixture at the next `Sync`, on a body
            // further up or on a static one of its own.
            c->dirty = true;
        }
        for (auto& j : joints_) {
            if (j->a == s || j->b == s) {
                DropJoint(*j);
            }
        }
        if (s->body && world_) {
            world_->DestroyBody(s->body);
        }
        body.state_ = nullptr;
        std::erase_if(bodies_, [&](const auto& b) { return b.get() == s; });
        // Makes the next `Sync` look up the bodies of the colliders again.
        structureDirty_ = true;
        DropIfEmpty();
    }
    void Add(Collider2D& collider) {
        if (collider.state_) {
            return;
        }
        auto s = std::make_unique<ColliderState>();
        s->owner = &collider;
        s->order = next_++;
        collider.state_ = s.get();
        colliders_.push_back(std::move(s));
        structureDirty_ = true;
    }
    void Remove(Collider2D& collider) {
        ColliderState* s = collider.state_;
        if (!s) {
            return;
        }
        // The fixture must go before the state does, because its user data points at the state.
        DetachFixture(*s);
        collider.state_ = nullptr;
        std::erase_if(colliders_, [&](const auto& c) { return c.get() == s; });
        DropIfEmpty();
    }
    void Changed(Collider2D& collider) {
        if (collider.state_) {
            collider.state_->dirty = true;
        }
    }
    // Nothing is marked as changed in structure here: `Sync` runs `BuildJoint` over the joints
    // every time, and a state without a joint gets one once both bodies exist.
    void Add(Joint2D& joint) {
        if (joint.state_) {
            return;
        }
        auto s = std::make_unique<JointState>();
        s->owner = &joint;
        joint.state_ = s.get();
        joints_.push_back(std::move(s));
    }
    void Remove(Joint2D& joint) {
        JointState* s = joint.state_;
        if (!s) {
            return;
        }
        DropJoint(*s);
        joint.state_ = nullptr;
        std::erase_if(joints_, [&](const auto& j) { return j.get() == s; });
        DropIfEmpty();
    }
    void Changed(Joint2D& joint) {
        if (joint.state_) {
            joint.state_->dirty = true;
        }
    }

    void Sync();
    void Step(float dt);
    void Deliver();
    void Refilter(ColliderState& c) {
        // A collider whose shape could not be built has no fixture.
        if (c.fixture) {
            c.fixture->Refilter();
        }
    }
    // Null for a fixture without user data; those made by `Attach` carry their state. The cast is
    // needed because `GetUserData` is not const.
    ColliderState* StateOf(const b2Fixture* f) const {
        return reinterpret_cast<ColliderState*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    bool Collide(const ColliderState* a, const ColliderState* b) const {
        // Shapes on one body do not collide with each other. Two static colliders both have a null
        // body, which must not count as a shared one, hence the test of `a->body` first.
        if (!a || !b || a == b || (a->body && a->body == b->body)) {
            return false;
        }
        if (!(layerMatrix[a->layer & 31] & (1u << (b->layer & 31)))) {
            return false;
        }
        // With nothing ignored, the set is not searched and no key is built.
        return ignored.empty() || !ignored.count(IdPair(a->owner->InstanceId(), b->owner->InstanceId()));
    }
    void SetGravity(Vec2 g) {
        // Stored even without a world, because `Box` reads it when it creates one.
        gravity = g;
        if (world_) {
            world_->SetGravity(ToB2(g));
        }
    }
    void RefilterAll() {
        for (auto& c : colliders_) {
            Refilter(*c);
        }
    }

    // b2ContactFilter
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The base class applies Box2D's own category and group filter; layers and ignored pairs
        // come on top.
        if (!b2ContactFilter::ShouldCollide(a, b)) {
            return false;
        }
        return Collide(StateOf(a), StateOf(b));
    }
    // b2ContactListener
    void BeginContact(b2Contact* contact) override { Touch(contact, true); }
    // Box2D also calls this when a touching contact is destroyed, not just when the shapes part.
    void EndContact(b2Contact* contact) override { Touch(contact, false); }

private:
    void Touch(b2Contact* contact, bool begin);
    void QueueStays();
    static bool HearsStay(ColliderState& c);
    Event2D Describe(b2Contact* contact, ColliderState* a, ColliderState* b, Event2D::Kind kind) const;
    void DetachFixture(ColliderState& c);
    void Attach(ColliderState& c);
    void Resolve(ColliderState& c);
    void BuildBody(BodyState& b);
    void ApplySettings(BodyState& b);
    void BuildJoint(JointState& j);
    // Leaves the state registered but without a joint, so it can be called on a state that has
    // none. The caller that builds right afterwards has to clear `dirty` again.
    void DropJoint(JointState& j) {
        if (j.joint && world_) {
            world_->DestroyJoint(j.joint);
        }
        j.joint = nullptr;
        j.a = j.b = nullptr;
        j.dirty = true;
    }
    // Once the last component has left, the Box2D world is released. The counter may start again
    // at 1 because no state holds an order any more and the keys made of them are cleared too.
    // Gravity, the layer matrix and the ignored pairs stay.
    void DropIfEmpty() {
        if (bodies_.empty() && colliders_.empty() && joints_.empty()) {
            world_.reset();
            touching_.clear();
            events_.clear();
            begun_.clear();
            next_ = 1;
        }
    }
    b2Transform PoseIn(const BodyState* body, const Transform& t, Vec2 local) const;
    void DeliverTo(const Event2D& e, bool fromA);
    // Hands out an empty list that still has the room of an earlier delivery, or a new one when
    // none is spare. Each taken list goes back through `GiveBack`.
    std::vector<Component*> TakeList() {
        std::vector<Component*> list;
        if (!spareLists_.empty()) {
            list = std::move(spareLists_.back());
            spareLists_.pop_back();
        }
        return list;
    }
    void GiveBack(std::vector<Component*> list) {
        list.clear();
        spareLists_.push_back(std::move(list));
    }

    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    /// Touching contacts per collider pair, in the order of their keys: a sorted list, whose room contacts that
    /// begin and end at every step use again.
    std::vector<std::pair<uint64_t, int>> touching_;
    std::vector<Event2D> events_;
    std::vector<uint64_t> begun_;  ///< Pairs that began touching in this step, or were told to stay in it.
    // Joints that broke in a step and wait for `Deliver`; references, because they may be
    // destroyed before that.
    std::vector<Ref<Joint2D>> broken_;
    uint32_t next_ = 1;
    bool structureDirty_ = true;
    bool inStep_ = false;
    // Filled anew for each side of a collision, which lets its contact list keep its room.
    Collision2D scratch_;
    std::vector<Event2D> delivering_;  ///< The events being delivered, whose room the next step's take over.
    std::vector<std::vector<Component*>> spareLists_;
};

b2Transform World::PoseIn(const BodyState* body, const Transform& t, Vec2 local) const {
    // The collider's frame in its body's frame (or the world when static): position and angle.
    const Vec3 p = t.TransformPoint(Vec3(local, 0));
    // Box2D works in radians, the transforms in degrees.
    const float angle = AngleOf(t) * kDegToRad;
    b2Transform world(b2Vec2(p.x, p.y), b2Rot(angle));
    if (!body) {
        return world;
    }
    const Transform& bt = body->owner->transform();
    const Vec3 bp = bt.Position();
    const b2Transform bodyPose(b2Vec2(bp.x, bp.y), b2Rot(AngleOf(bt) * kDegToRad));
    // Multiplies by the inverse of the body's pose. With the body at (2, 0) turned by 90 degrees
    // and the collider at (2, 3), the offset (0, 3) becomes (3, 0) in the body's frame. Scale
    // plays no part here; `Attach` applies it to the shape.
    return b2MulT(bodyPose, world);
}

// Takes the collider out of Box2D and out of its body's list, but leaves `c.body` as it is; the
// callers decide what it becomes. Calling it on a collider without a fixture is harmless.
void World::DetachFixture(ColliderState& c) {
    const bool wasInStep = inStep_;
    inStep_ = false;  // Removing a fixture ends its contacts silently: disabling sends no exit.
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
    }
    // The static body exists for this one collider, so it goes with it.
    if (c.own && world_) {
        world_->DestroyBody(c.own);
        c.own = nullptr;
    }
    if (c.body) {
        std::erase(c.body->colliders, &c);
        c.body->shapesDirty = true;
    }
    inStep_ = wasInStep;
    // The low and high halves are those packed by `PairKey`. Any count left for this collider must
    // go, or a rebuilt fixture would start from a stale count and its first touch would send no
    // enter.
    std::erase_if(touching_, [&c](const std::pair<uint64_t, int>& pair) {
        const uint32_t lo = uint32_t(pair.first >> 32), hi = uint32_t(pair.first);
        return lo == c.order || hi == c.order;
    });
}

// Climbs from the collider's own object and stops at the first body that is enabled; a disabled
// one has no state and is passed over.
void World::Resolve(ColliderState& c) {
    Body2D* found = nullptr;
    for (SceneObject* o = &c.owner->object(); o; o = o->Parent()) {
        if (Body2D* b = o->GetComponent<Body2D>(); b && b->state_) {
            found = b;
            break;
        }
    }
    BodyState* body = found ? found->state_ : nullptr;
    if (body != c.body) {
        // Must come before `c.body` changes, since it removes the collider from the old body's
        // list.
        DetachFixture(c);
        c.body = body;
        c.dirty = true;
    }
}

// Builds the fixture from the component's present values. It starts by removing the old one, so it
// serves for the first build and for later ones alike.
void World::Attach(ColliderState& c) {
    DetachFixture(c);
    // Cleared before the early returns below, so that a collider whose shape cannot be built is
    // not tried again at each `Sync`, but when something about it changes.
    c.dirty = false;
    Collider2D& owner = *c.owner;
    const Transform& t = owner.transform();
    c.seenVersion = t.Version();
    c.layer = owner.object().Layer();
    b2Body* target = nullptr;
    b2Transform local;
    if (c.body) {
        if (!c.body->body) {
            BuildBody(*c.body);
        }
        target = c.body->body;
        // The pose of the collider within its body, which is how a child object's shape becomes
        // part of the parent's body.
        local = PoseIn(c.body, t, Vec2::Zero());
    } else {
        b2BodyDef def;
        const b2Transform pose = PoseIn(nullptr, t, Vec2::Zero());
        // Without a finite pose there is nowhere to put the body, so the collider stays without a
        // fixture.
        if (!std::isfinite(pose.p.x) || !std::isfinite(pose.p.y)) {
            return;
        }
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        c.own = Box().CreateBody(&def);
        target = c.own;
        // The static body itself carries the pose, so the shape sits at its origin.
        local.SetIdentity();
    }
    Vec3 s3 = t.LossyScale();
    // The sign is dropped, so a mirrored object keeps a shape of positive size, and a scale of 0
    // gives a sliver instead of a degenerate shape.
    Vec2 s{std::max(std::fabs(s3.x), kMinimumSize), std::max(std::fabs(s3.y), kMinimumSize)};
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
        s = Vec2::One();
    }
    // Scales first, then moves into the body's frame. With scale (2, 1) and the collider 1 above
    // its body, the point (1, 0) lands at (2, 1).
    auto place = [&](Vec2 p) { return b2Mul(local, b2Vec2(p.x * s.x, p.y * s.y)); };
    const Vec2 o = owner.offset;

    b2PolygonShape polygon;
    b2CircleShape circle;
    b2ChainShape chain;
    b2Shape* shape = nullptr;
    if (auto* box = dynamic_cast<BoxCollider2D*>(&owner)) {
        // Box2D wants half extents: a size of 3 with scale 2 gives 3.
        const float hx = std::max(std::fabs(box->size.x * s.x) * 0.5f, kMinimumSize);
        const float hy = std::max(std::fabs(box->size.y * s.y) * 0.5f, kMinimumSize);
        polygon.SetAsBox(hx, hy, place(o), local.q.GetAngle());
        shape = &polygon;
    } else if (auto* ball = dynamic_cast<CircleCollider2D*>(&owner)) {
        circle.m_p = place(o);
        // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 under scale
        // (2, 1) gives 1.
        circle.m_radius = std::max(std::fabs(ball->radius) * std::max(s.x, s.y), kMinimumSize);
        shape = &circle;
    } else if (auto* capsule = dynamic_cast<CapsuleCollider2D*>(&owner)) {
        // A rounded box: Box2D keeps polygons convex, so the capsule is its hull with rounded ends.
        const float w = std::max(std::fabs(capsule->size.x * s.x), kMinimumSize);
        const float h = std::max(std::fabs(capsule->size.y * s.y), kMinimumSize);
        const float r = (capsule->vertical ? w : h) * 0.5f;
        const float half = std::max((capsule->vertical ? h : w) * 0.5f - r, 0.0f);
        b2Vec2 points[8];
        for (int i = 0; i < 8; ++i) {
            // The points start at 22.5 degrees and go on in steps of 45, so none lies on an axis.
            // That gives each a clear side to be pushed to, four to either end. In the 1 by 2 case
            // the topmost points lie at 0.5 * sin(67.5°) + 0.5, about 0.96.
            const float a = kPi * 2 * float(i) / 8 + kPi / 8;
            Vec2 p{std::cos(a) * r, std::sin(a) * r};
            if (capsule->vertical) {
                p.y += p.y > 0 ? half : -half;
            } else {
                p.x += p.x > 0 ? half : -half;
            }
            points[i] = b2Mul(local, b2Vec2(p.x + o.x * s.x, p.y + o.y * s.y));
        }
        polygon.Set(points, 8);
        shape = &polygon;
    } else if (auto* poly = dynamic_cast<PolygonCollider2D*>(&owner)) {
        std::vector<b2Vec2> points;
        // Box2D's polygons hold at most `b2_maxPolygonVertices` corners; points past that number
        // are not read.
        for (size_t i = 0; i < poly->points.size() && i < b2_maxPolygonVertices; ++i) {
            points.push_back(place(poly->points[i] + o));
        }
        if (HullArea(points) > 1e-6f) {  // Box2D cannot take a degenerate outline.
            // `Set` builds the convex hull of the points, so a dent in the outline is filled in.
            polygon.Set(points.data(), int32(points.size()));
            shape = &polygon;
        }
    } else if (auto* edge = dynamic_cast<EdgeCollider2D*>(&owner)) {
        std::vector<b2Vec2> points;
        for (const Vec2 p : edge->points) {
            const b2Vec2 q = place(p + o);
            // Box2D's chains refuse neighbouring vertices that are closer than its slop, so such
            // points are merged into the one before. The distances are compared squared, which
            // saves a root.
            if (points.empty() || b2DistanceSquared(points.back(), q) > b2_linearSlop * b2_linearSlop) {
                points.push_back(q);
            }
        }
        if (points.size() >= 2) {
            // Box2D's chains collide on one side, smoothly over their joins. Ground lines run left to right with
            // the surface up, so the line is laid right to left, which faces its collision side up.
            if (points.back().x > points.front().x) {
                std::reverse(points.begin(), points.end());
            }
            // The last two arguments are the neighbours beyond the ends; an open line has none, so
            // the end points stand in for them.
            chain.CreateChain(points.data(), int32(points.size()), points.front(), points.back());
            shape = &chain;
        }
    }
    if (!shape) {
        return;  // Nothing to collide with: tolerated.
    }
    b2FixtureDef def;
    def.shape = shape;
    // The density just sets how the mass is shared among the shapes; `ApplySettings` scales the
    // total to the body's `mass`.
    def.density = 1;
    def.friction = owner.material.friction;
    def.restitution = owner.material.bounciness;
    def.isSensor = owner.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Box2D clones the shape, so the local shapes above may go out of scope.
    c.fixture = target->CreateFixture(&def);
    if (c.body) {
        c.body->colliders.push_back(&c);
        c.body->mass = -1;  // The mass is set again over the new shape.
    }
}

// Starts out as dynamic with default settings. The state's -1 values make the following
// `ApplySettings` turn it into what the component asks for, kinematic included.
void World::BuildBody(BodyState& b) {
    const Transform& t = b.owner->transform();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const Vec3 p = t.Position();
    def.position = b2Vec2(p.x, p.y);
    def.angle = AngleOf(t) * kDegToRad;
    // Box2D cannot work with such a pose, so the body starts at the origin without rotation.
    if (!std::isfinite(def.position.x) || !std::isfinite(def.position.y) || !std::isfinite(def.angle)) {
        def.position.SetZero();
        def.angle = 0;
    }
    b.body = Box().CreateBody(&def);
    // The pose has just been taken over, so `Sync` need not apply it again.
    b.seenVersion = t.Version();
}

// Compares the component's public fields with what was last applied, so fields written directly
// take effect at the next `Sync`. Values that did not change are not sent again, because several
// Box2D setters do real work, such as rebuilding mass data or contacts.
void World::ApplySettings(BodyState& s) {
    Body2D& b = *s.owner;
    b2Body& body = *s.body;
    if (s.kinematic != int(b.kinematic)) {
        body.SetType(b.kinematic ? b2_kinematicBody : b2_dynamicBody);
        s.kinematic = b.kinematic;
        // `SetType` computes the mass again from the shapes, so the wanted mass must follow.
        s.mass = -1;
    }
    // Box2D gives a kinematic body no mass. Switching back to dynamic passes through the branch
    // above, which makes this one run.
    if (s.mass != b.mass && !b.kinematic) {
        // Yields the mass that the shapes have at density 1; its ratio to the wanted mass gives
        // the scale.
        body.ResetMassData();
        b2MassData data;
        body.GetMassData(&data);
        const float mass = std::max(b.mass, 1e-6f);
        const float scale = data.mass > 0 ? mass / data.mass : 1;
        // Box2D states inertia about the body's origin. The share due to the centre's offset is
        // removed, the rest scaled, and the share put back with the new mass. A centred box of 2
        // by 1 has mass 2 and inertia 0.83; for mass 10 the scale is 5 and the inertia 4.17. A
        // body without shape mass gets a tenth of its mass as inertia.
        data.I = data.mass > 0 ? (data.I - data.mass * b2Dot(data.center, data.center)) * scale +
                                     mass * b2Dot(data.center, data.center)
                               : mass * 0.1f;
        data.mass = mass;
        body.SetMassData(&data);
        // The requested value is kept, not the clamped one, or a mass of 0 would look changed each
        // time.
        s.mass = b.mass;
    }
    if (s.gravityScale != b.gravityScale) {
        body.SetGravityScale(b.gravityScale);
        s.gravityScale = b.gravityScale;
    }
    if (s.drag != b.drag || s.angularDrag != b.angularDrag) {
        body.SetLinearDamping(std::max(b.drag, 0.0f));
        body.SetAngularDamping(std::max(b.angularDrag, 0.0f));
        s.drag = b.drag;
        s.angularDrag = b.angularDrag;
    }
    if (s.simulated != int(b.simulated)) {
        body.SetEnabled(b.simulated);
        s.simulated = b.simulated;
    }
    if (s.freeze != int(b.freezeRotation)) {
        body.SetFixedRotation(b.freezeRotation);
        s.freeze = b.freezeRotation;
    }
    if (s.continuous != int(b.continuous)) {
        // Box2D's bullet flag extends continuous collision to other moving bodies; against static
        // ones it works without it.
        body.SetBullet(b.continuous);
        s.continuous = b.continuous;
    }
}

// Runs for each joint at every `Sync` that gets that far, and ends in one of three ways: no joint
// while a body is missing, motor values refreshed on an unchanged joint, or a joint built anew.
void World::BuildJoint(JointState& j) {
    Joint2D& owner = *j.owner;
    Body2D* self = owner.GetComponent<Body2D>();
    BodyState* a = self ? self->state_ : nullptr;
    Body2D* other = owner.connectedBody.Get();
    BodyState* b = other ? other->state_ : nullptr;
    // Both ends need an enabled body: a joint without a connected body is not tied to the world
    // but has no Box2D joint at all.
    if (!a || !a->body || !b || !b->body) {
        if (j.joint) {
            DropJoint(j);
        }
        return;
    }
    if (j.joint && !j.dirty && j.a == a && j.b == b) {
        if (auto* wheel = dynamic_cast<WheelJoint2D*>(&owner)) {
            // Motor values may be written directly; they apply at once.
            auto* joint = static_cast<b2WheelJoint*>(j.joint);
            joint->EnableMotor(wheel->useMotor);
            joint->SetMotorSpeed(wheel->motor.speed * kDegToRad);
            joint->SetMaxMotorTorque(wheel->motor.maxTorque);
        }
        return;
    }
    DropJoint(j);
    // Has to follow `DropJoint`, which sets the flag.
    j.dirty = false;
    j.a = a;
    j.b = b;
    const b2Vec2 worldAnchor = a->body->GetWorldPoint(ToB2(owner.anchor));
    if (owner.connectedAnchorFromPose) {
        // Written back into the component, so its field shows the anchor in use. With this body at
        // the origin, anchor (1, 0), and the other body at (3, 0) without rotation, it becomes
        // (-2, 0).
        owner.connectedAnchor = FromB2(b->body->GetLocalPoint(worldAnchor));
    }
    const b2Vec2 localB = ToB2(owner.connectedAnchor);
    if (auto* wheel = dynamic_cast<WheelJoint2D*>(&owner)) {
        b2WheelJointDef def;
        def.bodyA = a->body;
        def.bodyB = b->body;
        def.localAnchorA = ToB2(owner.anchor);
        def.localAnchorB = localB;
        const float angle = wheel->suspensionAngle * kDegToRad;
        // The suspension's direction in this body's own frame: 90 degrees gives (0, 1), straight
        // up from the body.
        def.localAxisA = b2Vec2(std::cos(angle), std::sin(angle));
        def.enableMotor = wheel->useMotor;
        def.motorSpeed = wheel->motor.speed * kDegToRad;
        def.maxMotorTorque = wheel->motor.maxTorque;
        // Turns a frequency and a damping ratio into spring values using the masses of both
        // bodies, which is why `Sync` applies the body settings before it builds joints.
        b2LinearStiffness(def.stiffness, def.damping, wheel->suspensionFrequency, wheel->suspensionDamping, a->body,
                          b->body);
        def.collideConnected = owner.enableCollision;
        j.joint = Box().CreateJoint(&def);
    } else if (dynamic_cast<HingeJoint2D*>(&owner)) {
        b2RevoluteJointDef def;
        def.bodyA = a->body;
        def.bodyB = b->body;
        def.localAnchorA = ToB2(owner.anchor);
        def.localAnchorB = localB;
        def.referenceAngle = b->body->GetAngle() - a->body->GetAngle();
        def.collideConnected = owner.enableCollision;
        j.joint = Box().CreateJoint(&def);
    } else {
        // Any joint that is neither wheel nor hinge is welded.
        b2WeldJointDef def;
        def.bodyA = a->body;
        def.bodyB = b->body;
        def.localAnchorA = ToB2(owner.anchor);
        def.localAnchorB = localB;
        // The weld holds the angle that the two bodies have to each other at this moment, instead
        // of turning them to match.
        def.referenceAngle = b->body->GetAngle() - a->body->GetAngle();
        def.collideConnected = owner.enableCollision;
        j.joint = Box().CreateJoint(&def);
    }
}

// Brings Box2D up to date with the components and transforms. It may be called at any time between
// steps, and a call with nothing changed leaves the poses and shapes alone.
void World::Sync() {
    if (bodies_.empty() && colliders_.empty()) {
        return;
    }
    Box();
    if (structureDirty_) {
        structureDirty_ = false;
        for (auto& b : bodies_) {
            if (!b->body) {
                BuildBody(*b);
            }
        }
        // A new or removed body can change the owner of colliders anywhere below it, so the lookup
        // goes over the whole list.
        for (auto& c : colliders_) {
            Resolve(*c);
        }
    }
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        Transform& t = b.owner->transform();
        const uint64_t version = t.Version();
        // `Step` records the versions after writing poses back, so a difference here means that
        // something else moved the object, and the body is placed there directly.
        if (version != b.seenVersion) {
            b.seenVersion = version;
            const Vec3 p = t.Position();
            const float angle = AngleOf(t);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
                if (!b.reportedBadPose) {
                    // Reported once, until a finite pose comes in; meanwhile the body stays where
                    // Box2D has it.
                    b.reportedBadPose = true;
                    Console::Error("Physics: refused a pose that is not a finite number ({})", b.owner->Describe());
                }
            } else {
                b.reportedBadPose = false;
                b.body->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
                // `SetTransform` does not wake a sleeping body, which would otherwise hang where
                // it was put.
                b.body->SetAwake(true);
            }
        }
    }
    for (auto& cp : colliders_) {
        ColliderState& c = *cp;
        // A new layer changes the filtering but not the shape, so the fixture can stay.
        if (!c.dirty && c.layer != c.owner->object().Layer()) {
            c.layer = c.owner->object().Layer();
            Refilter(c);
        }
        if (!c.dirty) {
            const Transform& t = c.owner->transform();
            const uint64_t version = t.Version();
            if (version != c.seenVersion) {
                c.seenVersion = version;
                // A move may come with a new place in the hierarchy, so the body is looked up
                // before deciding whether a rebuild is due.
                Resolve(c);
                if (!c.dirty && (!c.body || &c.owner->object() != &c.body->owner->object())) {
                    c.dirty = true;  // Moved against its body, or static scenery that moved: built again.
                }
            }
        }
        if (c.dirty) {
            Attach(c);
        }
    }
    // Comes after the shapes, because `Attach` resets the applied mass and the mass is computed
    // over the fixtures.
    for (auto& b : bodies_) {
        ApplySettings(*b);
    }
    for (auto& j : joints_) {
        BuildJoint(*j);
    }
}

// Counts the contacts between two colliders, because a chain makes one per segment. A box rolling
// over a join takes the count from 1 to 2 and back to 1; an enter is sent on the way from 0 to 1
// and an exit on the way back to 0.
void World::Touch(b2Contact* contact, bool begin) {
    ColliderState* a = StateOf(contact->GetFixtureA());
    ColliderState* b = StateOf(contact->GetFixtureB());
    if (!a || !b) {
        return;
    }
    const uint64_t key = PairKey(a->order, b->order);
    // The list is sorted by key, so the place found serves both for the search and for the
    // insertion.
    auto at = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const std::pair<uint64_t, int>& pair, uint64_t k) { return pair.first < k; });
    if (at == touching_.end() || at->first != key) {
        at = touching_.insert(at, {key, 0});
    }
    int& count = at->second;
    // An end whose pair is not on record takes the new count to -1, which is no change to report,
    // and the entry is erased again below.
    const bool changed = begin ? count++ == 0 : --count == 0;
    if (count <= 0) {
        touching_.erase(at);
    }
    // Outside the solver, contacts end because a fixture or body was removed or rebuilt; the count
    // is kept right, but no hook hears of it.
    if (!changed || !inStep_) {
        return;
    }
    if (begin) {
        begun_.push_back(key);
    }
    events_.push_back(Describe(contact, a, b, begin ? Event2D::Kind::Enter : Event2D::Kind::Exit));
}

// Puts the collider that was registered first on side `a`, whatever order Box2D has them in.
Event2D World::Describe(b2Contact* contact, ColliderState* a, ColliderState* b, Event2D::Kind kind) const {
    if (a->order > b->order) {
        std::swap(a, b);
    }
    Event2D e;
    e.kind = kind;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.a = a->owner;
    e.b = b->owner;
    e.bodyA = a->body ? a->body->owner : nullptr;
    e.bodyB = b->body ? b->body->owner : nullptr;
    const b2Body* ba = a->fixture ? a->fixture->GetBody() : nullptr;
    const b2Body* bb = b->fixture ? b->fixture->GetBody() : nullptr;
    e.velocityA = ba ? FromB2(ba->GetLinearVelocity()) : Vec2::Zero();
    e.velocityB = bb ? FromB2(bb->GetLinearVelocity()) : Vec2::Zero();
    // Triggers have no contact points in Box2D, and an ended contact has none left, so normal and
    // points stay at their defaults for these.
    if (kind != Event2D::Kind::Exit && !e.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Box2D's normal points from its fixture A to its B; ours from a to b.
        const bool same = StateOf(contact->GetFixtureA()) == a;
        e.normal = FromB2(same ? manifold.normal : -manifold.normal);
        e.pointCount = std::min(contact->GetManifold()->pointCount, int(e.points.size()));
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[size_t(i)] = FromB2(manifold.points[i]);
        }
    }
    return e;
}

// Whether a component of the collider's object or of its body's object listens for stays. Looked up again only when
// the number of components there changes.
bool World::HearsStay(ColliderState& c) {
    SceneObject& own = c.owner->object();
    // Null when the body sits on the collider's own object, so that the components there are not
    // counted twice.
    SceneObject* bodyObject = c.body && &c.body->owner->object() != &own ? &c.body->owner->object() : nullptr;
    const size_t components = own.ComponentCount() + (bodyObject ? bodyObject->ComponentCount() : 0);
    if (c.hearsStay < 0 || c.seenComponents != components || c.seenBody != c.body) {
        auto hears = [](SceneObject& object) {
            for (size_t i = 0; i < object.ComponentCount(); ++i) {
                if (dynamic_cast<ContactStay2D*>(&object.ComponentAt(i))) {
                    return true;
                }
            }
            return false;
        };
        c.hearsStay = hears(own) || (bodyObject && hears(*bodyObject)) ? 1 : 0;
        c.seenComponents = components;
        c.seenBody = c.body;
    }
    return c.hearsStay == 1;
}

// A contact or a trigger overlap that goes on past the step it began in is told again each step, to the components
// that listen for it.
void World::QueueStays() {
    // Walks the contacts after the solver has finished, when `begun_` holds the pairs that got an
    // enter in this step.
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) {
            continue;
        }
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ColliderState* a = StateOf(fa);
        ColliderState* b = StateOf(fb);
        // Where nobody listens, no event is built, which spares the many resting contacts of a
        // scene the cost.
        if (!a || !b || (!HearsStay(*a) && !HearsStay(*b))) {
            continue;
        }
        const uint64_t key = PairKey(a->order, b->order);
        if (std::find(begun_.begin(), begun_.end(), key) != begun_.end()) {
            continue;  // Just began, or already told for another of its shapes.
        }
        begun_.push_back(key);
        events_.push_back(Describe(contact, a, b, Event2D::Kind::Stay));
    }
}

// One fixed step. Events are just queued here, since hooks could destroy bodies in the middle of
// the loops.
void World::Step(float dt) {
    if (bodies_.empty() && colliders_.empty()) {
        return;
    }
    Sync();
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (b.body->GetType() == b2_dynamicBody) {
            // The calls below wake the body, so a body with nothing to apply must skip them or it
            // would never fall asleep.
            if (b.force.x != 0 || b.force.y != 0 || b.torque != 0 || b.impulse.x != 0 || b.impulse.y != 0 ||
                b.angularImpulse != 0) {
                b.body->ApplyForceToCenter(b.force, true);
                b.body->ApplyTorque(b.torque, true);
                b.body->ApplyLinearImpulseToCenter(b.impulse, true);
                b.body->ApplyAngularImpulse(b.angularImpulse, true);
            }
        }
        // Also cleared for bodies that are not dynamic, so that forces given to a kinematic body
        // do not pile up and strike when it turns dynamic.
        b.force.SetZero();
        b.impulse.SetZero();
        b.torque = b.angularImpulse = 0;
    }
    begun_.clear();
    // Contact changes during this call alone become events; see `Touch`.
    inStep_ = true;
    // 8 velocity and 3 position iterations of the solver.
    world_->Step(dt, 8, 3);
    inStep_ = false;
    QueueStays();
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        // Sleeping and static bodies were not moved, so their transforms stay untouched.
        if (b.body->GetType() == b2_staticBody || !b.body->IsAwake()) {
            continue;
        }
        Transform& t = b.owner->transform();
        const b2Vec2 p = b.body->GetPosition();
        const Vec3 e = t.EulerAngles();
        // The simulation owns x, y and the z angle; depth and the tilt around x and y are kept
        // from the transform.
        t.SetPose({p.x, p.y, t.Position().z}, Quat::Euler(e.x, e.y, b.body->GetAngle() * kRadToDeg));
    }
    // A separate pass once the poses are written, so that the next `Sync` does not take the step's
    // own writes for moves from outside.
    for (auto& b : bodies_) {
        b->seenVersion = b->owner->transform().Version();
    }
    for (auto& c : colliders_) {
        // A child collider is carried along by its body; without this it would count as moved and
        // be built again at the next step.
        if (c->body) {
            c->seenVersion = c->owner->transform().Version();
        }
    }
    // Joints that carried more than they can break.
    const float inverse = 1.0f / dt;
    for (auto& jp : joints_) {
        JointState& j = *jp;
        Joint2D& owner = *j.owner;
        // With both limits infinite the joint cannot break, so its reactions are not computed.
        if (!j.joint || (!std::isfinite(owner.breakForce) && !std::isfinite(owner.breakTorque))) {
            continue;
        }
        if (j.joint->GetReactionForce(inverse).Length() > owner.breakForce ||
            std::fabs(j.joint->GetReactionTorque(inverse)) > owner.breakTorque) {
            DropJoint(j);
            j.dirty = false;
            // The Box2D joint is gone at once; the event and the destruction of the component wait
            // for `Deliver`.
            broken_.push_back(&owner);
        }
    }
}

// Tells one side of an event; `Deliver` calls it once for each. Colliders that were destroyed or
// disabled since the step are skipped, exits included.
void World::DeliverTo(const Event2D& e, bool fromA) {
    Collider2D* self = fromA ? e.a.Get() : e.b.Get();
    Collider2D* other = fromA ? e.b.Get() : e.a.Get();
    if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) {
        return;
    }
    Collision2D& c = scratch_;
    if (!e.trigger) {
        c.collider = other;
        c.ownCollider = self;
        c.body = fromA ? e.bodyB : e.bodyA;
        if (c.body && !c.body->IsAlive()) {
            c.body = nullptr;
        }
        // The velocity of the told side relative to the other: with `a` at (3, 0) and `b` at (-1,
        // 0), `a` hears (4, 0) and `b` hears (-4, 0).
        c.relativeVelocity = fromA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
        c.contacts.clear();
        for (const Vec2 p : std::span(e.points).first(size_t(e.pointCount))) {
            // Our normal pointed from a to b; seen from a, the push comes from b.
            c.contacts.push_back({p, fromA ? -e.normal : e.normal});
        }
    }
    Body2D* ownBody = fromA ? e.bodyA : e.bodyB;
    // The collider's own object hears the event, and so does its body's object when that is
    // another one.
    SceneObject* targets[2] = {&self->object(), nullptr};
    if (ownBody && ownBody->IsAlive() && &ownBody->object() != targets[0]) {
        targets[1] = &ownBody->object();
    }
    for (SceneObject* target : targets) {
        if (!target || !target->IsAlive()) {
            continue;
        }
        // The hooks may add or remove components: they are called over a copy, in a list kept for the next one
        // (a hook may end another contact, whose delivery takes a list of its own).
        std::vector<Component*> list = TakeList();
        for (size_t i = 0; i < target->ComponentCount(); ++i) {
            Component& component = target->ComponentAt(i);
            if (e.kind != Event2D::Kind::Stay || dynamic_cast<ContactStay2D*>(&component)) {
                list.push_back(&component);
            }
        }
        for (Component* component : list) {
            // Asked again before each call, because an earlier hook may have destroyed the
            // component or the other collider.
            if (!component->IsAlive() || !other->IsAlive()) {
                continue;
            }
            Guard(
                [&] {
                    if (e.trigger) {
                        if (e.kind == Event2D::Kind::Enter) {
                            ComponentAccess::TriggerEnter2D(*component, *other);
                        } else if (e.kind == Event2D::Kind::Stay) {
                            // The cast cannot fail: for stays, the list holds just the components
                            // that passed the same cast above.
                            dynamic_cast<ContactStay2D&>(*component).OnTriggerStay2D(*other);
                        } else {
                            ComponentAccess::TriggerExit2D(*component, *other);
                        }
                    } else if (e.kind == Event2D::Kind::Enter) {
                        ComponentAccess::CollisionEnter2D(*component, c);
                    } else if (e.kind == Event2D::Kind::Stay) {
                        dynamic_cast<ContactStay2D&>(*component).OnCollisionStay2D(c);
                    } else {
                        ComponentAccess::CollisionExit2D(*component, c);
                    }
                },
                [&] { return component->Describe(); });
        }
        GiveBack(std::move(list));
    }
}

void World::Deliver() {
    // The hooks may end contacts, which adds to `events_` meanwhile; its room is the last delivery's.
    std::vector<Event2D> events;
    // The swaps pass two buffers around: the queued events move into the local list, and `events_`
    // gets the empty buffer of the last delivery. Whatever hooks add goes there and is told at the
    // next delivery, so this loop's list does not grow under it.
    events.swap(delivering_);
    events.clear();
    events.swap(events_);
    for (const Event2D& e : events) {
        DeliverTo(e, true);
        DeliverTo(e, false);
    }
    events.clear();
    delivering_.swap(events);
    std::vector<Ref<Joint2D>> broken;
    broken.swap(broken_);
    for (const Ref<Joint2D>& joint : broken) {
        if (Joint2D* j = joint.Get()) {
            // The event comes before the destruction, so that its listeners still find the joint.
            j->broken_.Raise(*j);
            Destroy(*j);
        }
    }
}

// Solving and telling are separate systems, so the hooks run when Box2D is no longer locked in a
// step and may add or remove bodies.
ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::PhysicsSolve, "physics2d", [] { World::Get().Step(Time::kPhysicsStep); });
    Frame::AddSystem(FramePhase::PhysicsContacts, "physics2d contacts", [] { World::Get().Deliver(); });
}

}  // namespace Engine::Physics2DDetail

namespace Engine {

using Physics2DDetail::World;

namespace {
// True means that the value was reported and the caller must drop it, which keeps NaN and infinity
// out of the solver.
bool Refused(const Component& c, Vec2 v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) {
        return false;
    }
    Console::Error("Physics: refused a {} that is not a finite number ({})", what, c.Describe());
    return true;
}
bool Refused(const Component& c, float v, const char* what) {
    if (std::isfinite(v)) {
        return false;
    }
    Console::Error("Physics: refused a {} that is not a finite number ({})", what, c.Describe());
    return true;
}
}  // namespace

Body2D::Body2D() = default;
// `state_` is not copied: the copy gets a state of its own when it is enabled, so no two
// components share one.
Body2D::Body2D(const Body2D& o)
    : Component(o),
      mass(o.mass),
      gravityScale(o.gravityScale),
      drag(o.drag),
      angularDrag(o.angularDrag),
      kinematic(o.kinematic),
      simulated(o.simulated),
      freezeRotation(o.freezeRotation),
      continuous(o.continuous) {}
// Does nothing when `OnDisable` has already taken the body out.
Body2D::~Body2D() {
    World::Get().Remove(*this);
}
void Body2D::OnEnable() {
    World::Get().Add(*this);
}
void Body2D::OnDisable() {
    World::Get().Remove(*this);
}

// Reads Box2D's pose once the body is built, else the transform. A position set through
// `SetPosition` goes to the transform and shows here after the next `Sync`.
Vec2 Body2D::Position() const {
    return state_ && state_->body ? Physics2DDetail::FromB2(state_->body->GetPosition()) : transform().Position().XY();
}
// Box2D does not wrap its angle, so a body that has turned twice reads 720.
float Body2D::Rotation() const {
    return state_ && state_->body ? state_->body->GetAngle() * kRadToDeg : transform().EulerAngles().z;
}
void Body2D::SetPosition(Vec2 position) {
    if (!Refused(*this, position, "position")) {
        transform().SetPosition({position.x, position.y, transform().Position().z});
    }
}
void Body2D::SetRotation(float degrees) {
    if (!Refused(*this, degrees, "rotation")) {
        // Leaves the object without tilt around x and y.
        transform().SetRotation(Quat::Euler(0, 0, degrees));
    }
}
Vec2 Body2D::Velocity() const {
    return state_ && state_->body ? Physics2DDetail::FromB2(state_->body->GetLinearVelocity()) : Vec2::Zero();
}
void Body2D::SetVelocity(Vec2 velocity) {
    if (Refused(*this, velocity, "velocity")) {
        return;
    }
    // A body enabled just before has no Box2D body yet; this builds it, so the velocity is not
    // lost.
    World::Get().Sync();
    if (state_ && state_->body) {
        state_->body->SetLinearVelocity(Physics2DDetail::ToB2(velocity));
        state_->body->SetAwake(true);
    }
}
float Body2D::AngularVelocity() const {
    return state_ && state_->body ? state_->body->GetAngularVelocity() * kRadToDeg : 0;
}
void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused(*this, degreesPerSecond, "angular velocity")) {
        return;
    }
    World::Get().Sync();
    if (state_ && state_->body) {
        state_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
        state_->body->SetAwake(true);
    }
}
void Body2D::SetKinematic(bool isKinematic) {
    kinematic = isKinematic;
    World::Get().Sync();
}
void Body2D::SetSimulated(bool isSimulated) {
    simulated = isSimulated;
    World::Get().Sync();
}
void Body2D::SetMass(float kilograms) {
    // Zero and negative masses are ignored without a message; values that are not finite are
    // reported.
    if (!Refused(*this, kilograms, "mass") && kilograms > 0) {
        mass = kilograms;
        World::Get().Sync();
    }
}
// Stored until the next `Step`, where several calls add up. Nothing is kept for a disabled body.
void Body2D::AddForce(Vec2 force, ForceKind2D kind) {
    if (Refused(*this, force, "force") || !state_) {
        return;
    }
    (kind == ForceKind2D::Force ? state_->force : state_->impulse) += Physics2DDetail::ToB2(force);
}
void Body2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceKind2D kind) {
    if (Refused(*this, force, "force") || Refused(*this, point, "point") || !state_) {
        return;
    }
    // Ensures that the Box2D body exists and has its current pose and mass centre before the arm
    // is measured.
    World::Get().Sync();
    AddForce(force, kind);
    // A force off the centre of mass also turns the body: (0, 5) applied 1 to the right of the
    // centre gives a torque of 5, counter-clockwise. With an impulse it becomes an angular
    // impulse.
    const Vec2 arm = point - Physics2DDetail::FromB2(state_->body->GetWorldCenter());
    AddTorque(arm.x * force.y - arm.y * force.x, kind);
}
void Body2D::AddTorque(float torque, ForceKind2D kind) {
    if (Refused(*this, torque, "torque") || !state_) {
        return;
    }
    (kind == ForceKind2D::Force ? state_->torque : state_->angularImpulse) += torque;
}
bool Body2D::IsTouchingLayers(uint32_t layerMask) const {
    if (!state_ || !state_->body) {
        return false;
    }
    for (b2ContactEdge* e = state_->body->GetContactList(); e; e = e->next) {
        if (!e->contact->IsTouching()) {
            continue;
        }
        // The body may be on either side of the contact, so the fixture that belongs to the other
        // body is picked.
        const b2Fixture* other = e->contact->GetFixtureA()->GetBody() == state_->body ? e->contact->GetFixtureB()
                                                                                      : e->contact->GetFixtureA();
        const auto* c = World::Get().StateOf(other);
        if (c && (layerMask & (1u << (c->layer & 31)))) {
            return true;
        }
    }
    return false;
}

Collider2D::Collider2D() = default;
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), trigger(o.trigger), offset(o.offset), material(o.material) {}
Collider2D::~Collider2D() {
    World::Get().Remove(*this);
}
void Collider2D::OnEnable() {
    World::Get().Add(*this);
}
void Collider2D::OnDisable() {
    World::Get().Remove(*this);
}
// Just marks the shape; several changes before the next `Sync` cost one rebuild.
void Collider2D::ShapeChanged() {
    World::Get().Changed(*this);
}
void Collider2D::SetTrigger(bool isTrigger) {
    trigger = isTrigger;
    ShapeChanged();
}
void Collider2D::SetMaterial(const PhysicsMaterial2D& surface) {
    material = surface;
    // Friction and bounce can be changed on the living fixture, so no rebuild breaks its contacts.
    // Without a fixture, `Attach` takes the values over later.
    if (state_ && state_->fixture) {
        state_->fixture->SetFriction(surface.friction);
        state_->fixture->SetRestitution(surface.bounciness);
    }
}
Body2D* Collider2D::AttachedBody() const {
    // The body is found during `Sync`, so a collider just enabled or moved to another parent gets
    // the right answer.
    World::Get().Sync();
    return state_ && state_->body ? state_->body->owner : nullptr;
}
bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    if (!state_ || !state_->fixture) {
        return false;
    }
    for (b2ContactEdge* e = state_->fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        if (!contact->IsTouching()) {
            continue;
        }
        // The list belongs to the whole body, which may carry other colliders, so contacts without
        // this fixture are passed over.
        const b2Fixture* mine = state_->fixture;
        const b2Fixture* other = nullptr;
        if (contact->GetFixtureA() == mine) {
            other = contact->GetFixtureB();
        } else if (contact->GetFixtureB() == mine) {
            other = contact->GetFixtureA();
        }
        const auto* c = other ? World::Get().StateOf(other) : nullptr;
        if (c && (layerMask & (1u << (c->layer & 31)))) {
            return true;
        }
    }
    return false;
}

void BoxCollider2D::SetSize(Vec2 metres) {
    size = metres;
    ShapeChanged();
}
void CircleCollider2D::SetRadius(float metres) {
    radius = metres;
    ShapeChanged();
}
void PolygonCollider2D::SetPoints(std::vector<Vec2> outline) {
    points = std::move(outline);
    ShapeChanged();
}
void EdgeCollider2D::SetPoints(std::vector<Vec2> line) {
    points = std::move(line);
    ShapeChanged();
}

Joint2D::Joint2D() = default;
// The copy refers to the same connected body as the original, but has no Box2D joint until it is
// enabled and synced.
Joint2D::Joint2D(const Joint2D& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      connectedAnchorFromPose(o.connectedAnchorFromPose),
      breakForce(o.breakForce),
      breakTorque(o.breakTorque),
      enableCollision(o.enableCollision) {}
Joint2D::~Joint2D() {
    World::Get().Remove(*this);
}
void Joint2D::OnEnable() {
    World::Get().Add(*this);
}
void Joint2D::OnDisable() {
    World::Get().Remove(*this);
}
// The joint is dropped and built again at the next `Sync`, with its anchors and settings read
// anew.
void Joint2D::Changed() {
    World::Get().Changed(*this);
}
Vec2 Joint2D::ReactionForce() const {
    return state_ && state_->joint ? Physics2DDetail::FromB2(state_->joint->GetReactionForce(1 / Time::kPhysicsStep))
                                   : Vec2::Zero();
}

void WheelJoint2D::SetMotor(const WheelMotor2D& value) {
    motor = value;
    // Reaches the motor through `BuildJoint`, which updates an unchanged wheel joint in place.
    World::Get().Sync();
}
void WheelJoint2D::SetUseMotor(bool use) {
    useMotor = use;
    World::Get().Sync();
}
float WheelJoint2D::JointSpeed() const {
    // The cast relies on `BuildJoint`, which makes a `b2WheelJoint` for each component of this
    // type.
    const auto* joint = state_ && state_->joint ? static_cast<const b2WheelJoint*>(state_->joint) : nullptr;
    return joint ? joint->GetJointAngularSpeed() * kRadToDeg : 0;
}

// `Step` clears the stored forces, so a lasting force has to be added again before each one.
void ConstantForce2D::OnPhysicsStep() {
    Body2D* body = GetComponent<Body2D>();
    if (!body) {
        return;
    }
    const float angle = body->Rotation() * kDegToRad;
    // Turns the relative force from the body's frame into the world's: (1, 0) on a body at 90
    // degrees pushes along (0, 1).
    const Vec2 turned{relativeForce.x * std::cos(angle) - relativeForce.y * std::sin(angle),
                      relativeForce.x * std::sin(angle) + relativeForce.y * std::cos(angle)};
    body->AddForce(force + turned);
    if (torque != 0) {
        body->AddTorque(torque);
    }
}

Vec2 Physics2D::Gravity() {
    return World::Get().gravity;
}
void Physics2D::SetGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Console::Error("Physics: refused a gravity that is not a finite number");
        return;
    }
    World::Get().SetGravity(gravity);
}
void Physics2D::ResetSettings() {
    SetGravity({0, -9.81f});
    for (int a = 0; a < 32; ++a) {
        // Starts at `a` because each call sets the bits of both rows. Pairs ignored by collider
        // are not reset here.
        for (int b = a; b < 32; ++b) {
            IgnoreLayerCollision(a, b, false);
        }
    }
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Console::Error("Physics: layer {} or {} is not a layer (0 to 31)", a, b);
        return;
    }
    World& w = World::Get();
    // Ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5, which keeps the matrix
    // symmetric.
    if (ignore) {
        w.layerMatrix[a] &= ~(1u << b);
        w.layerMatrix[b] &= ~(1u << a);
    } else {
        w.layerMatrix[a] |= 1u << b;
        w.layerMatrix[b] |= 1u << a;
    }
    // Box2D filters a contact when it is made; this has the existing ones checked again at the
    // next step.
    w.RefilterAll();
}
// Layers outside 0 to 31 give false.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && !(World::Get().layerMatrix[a] & (1u << b));
}
void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    World& w = World::Get();
    // Keyed by instance ids, so the setting holds while the colliders are disabled and enabled
    // again.
    const uint64_t key = Physics2DDetail::IdPair(a.InstanceId(), b.InstanceId());
    if (ignore) {
        w.ignored.insert(key);
    } else {
        w.ignored.erase(key);
    }
    w.RefilterAll();
}

namespace {

/// Every fixture along the ray into `hits`, nearest first; a chain's segments each once.
void CastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool hitTriggers,
             std::vector<RaycastHit2D>& hits) {
    hits.clear();
    const float length = direction.Length();
    // Written as `!(distance >= 0)` so that NaN is turned away together with negative distances.
    if (!Physics2DDetail::Finite(origin) || !Physics2DDetail::Finite(direction) || length <= kNormalizeEpsilon ||
        !(distance >= 0)) {
        return;
    }
    World& w = World::Get();
    w.Sync();
    // Box2D casts between two points, so an infinite ray needs an end.
    const float reach = std::isfinite(distance) ? distance : Physics2DDetail::kUnlimited;
    // With a unit direction the reach is in metres, whatever length the caller's vector has.
    const Vec2 unit = direction / length;
    struct Callback : b2RayCastCallback {
        World* world;
        uint32_t mask;
        bool triggers;
        float reach;
        std::vector<RaycastHit2D>* hits;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            auto* c = world->StateOf(fixture);
            if (!c || (fixture->IsSensor() && !triggers) || !(mask & (1u << (c->layer & 31)))) {
                return -1;  // Filtered out: go on as if it were not there.
            }
            // A fraction of 0.25 on a reach of 20 is a distance of 5.
            hits->push_back({c->owner, Physics2DDetail::FromB2(point), Physics2DDetail::FromB2(normal),
                             fraction * reach, fraction});
            // Keeps the ray at full length, so that farther fixtures are reported too.
            return 1;
        }
    } callback;
    callback.world = &w;
    callback.mask = layerMask;
    callback.triggers = hitTriggers;
    callback.reach = reach;
    callback.hits = &hits;
    w.Box().RayCast(&callback, Physics2DDetail::ToB2(origin), Physics2DDetail::ToB2(origin + unit * reach));
    // Box2D reports fixtures in the order of its tree, not by distance.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                bool hitTriggers) {
    std::vector<RaycastHit2D> hits;
    CastAll(origin, direction, distance, layerMask, hitTriggers, hits);
    // A chain reports each of its segments: keep the nearest per collider.
    std::vector<RaycastHit2D> unique;
    // The hits are sorted, so the first one seen for a collider is its nearest.
    for (const auto& h : hits) {
        if (std::none_of(unique.begin(), unique.end(), [&](const auto& u) { return u.collider == h.collider; })) {
            unique.push_back(h);
        }
    }
    return unique;
}

bool Physics2D::Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance, uint32_t layerMask,
                        bool hitTriggers) {
    // Kept for the next cast on this thread: a car's ground probe casts at every step.
    thread_local std::vector<RaycastHit2D> hits;
    CastAll(origin, direction, distance, layerMask, hitTriggers, hits);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

// Triggers are found as well. Edge colliders are not, since Box2D's chains have no inside for a
// point to lie in.
Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    World& w = World::Get();
    w.Sync();
    struct Query : b2QueryCallback {
        World* world;
        b2Vec2 point;
        uint32_t mask;
        Collider2D* found = nullptr;
        uint32_t order = 0;
        bool ReportFixture(b2Fixture* fixture) override {
            auto* c = world->StateOf(fixture);
            // Where several colliders overlap, the one registered first wins, so the answer does
            // not depend on the order in which the tree is walked.
            if (c && (mask & (1u << (c->layer & 31))) && fixture->TestPoint(point) && (!found || c->order < order)) {
                found = c->owner;
                order = c->order;
            }
            return true;
        }
    } query;
    query.world = &w;
    query.point = Physics2DDetail::ToB2(point);
    query.mask = layerMask;
    b2AABB box;
    // The tree is searched with a tiny box around the point, which gives candidates; `TestPoint`
    // then decides exactly.
    box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
    w.Box().QueryAABB(&query, box);
    return query.found;
}

}  // namespace Engine
