#include "engine/physics3d/collider.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/queries.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_ENUM(Engine::MaterialCombine, Average, Minimum, Multiply, Maximum);
ENGINE_TYPE(Engine::PhysicsMaterial, Engine::NoBase,
            FIELDS(dynamicFriction, staticFriction, bounciness, frictionCombine, bounceCombine));
ENGINE_TYPE(Engine::Collider, Engine::Component, FIELDS(trigger, center, material));
ENGINE_TYPE(Engine::BoxCollider, Engine::Collider, FIELDS(size));
ENGINE_TYPE(Engine::SphereCollider, Engine::Collider, FIELDS(radius));
ENGINE_TYPE(Engine::CapsuleCollider, Engine::Collider, FIELDS(radius, height, direction));
ENGINE_TYPE(Engine::MeshCollider, Engine::Collider, FIELDS(convex, vertices, triangles));

namespace Engine {

using Physics3D::FromBt;
using Physics3D::ToBt;
using Physics3D::World;

namespace {

/// Where a collider's shape stands: at its own collision object's pose, else where its body's object stands, and
/// only where it has neither by its transform and centre.
btTransform ShapePose(const Physics3D::ColliderState& state, const Transform& transform, Vec3 center) {
    if (state.object) {
        return state.object->getWorldTransform();
    }
    if (state.body && state.body->rigid) {
        return state.body->ObjectPose() * state.localToBody;
    }
    return btTransform(ToBt(transform.Rotation().Normalized()), ToBt(transform.TransformPoint(center)));
}

}  // namespace

Collider::Collider() = default;
Collider::Collider(const Collider& other)
    : Component(other), trigger(other.trigger), center(other.center), material(other.material) {}
Collider::~Collider() {
    World::Get().RemoveCollider(*this);
    World::Get().ForgetIgnored(*this);
}

void Collider::OnDestroy() {
    World::Get().ForgetIgnored(*this);
}

void Collider::OnEnable() {
    World::Get().AddCollider(*this);
}
void Collider::OnDisable() {
    World::Get().RemoveCollider(*this);
}
void Collider::ShapeChanged() {
    World::Get().ColliderChanged(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (trigger != isTrigger) {
        trigger = isTrigger;
        ShapeChanged();
    }
}

void Collider::SetMaterial(const PhysicsMaterial& surface) {
    material = surface;
    if (state_) {
        state_->material = surface;
    }
}

Body* Collider::AttachedBody() const {
    if (state_) {
        World::Get().Sync();
        return state_ && state_->body ? state_->body->owner : nullptr;
    }
    return FindInParents<Body>();
}

Bounds Collider::WorldBounds() const {
    World& world = World::Get();
    world.SyncShapes();
    if (!state_ || !state_->shape) {
        return {transform().TransformPoint(center), Vec3::Zero()};
    }
    // A floating prop asks its own bounds at every step, and a zone's at each of its stays: its transform's pose
    // is not worked out where the world has it, and what stands as it stood is not worked out again. The pose
    // Bullet holds for its object or its body's, to the bit, with the body's centre of mass frame, gives the shape's
    // pose, as long as its shape and its frame in the body stay (the world lets the bounds go when either is set).
    Physics3D::ColliderState& s = *state_;
    const btCollisionObject* held = s.object ? s.object.get() : s.body ? s.body->rigid.get() : nullptr;
    const uint64_t mass = s.body ? s.body->massVersion : 0;
    if (held && s.boundsKnown && s.boundsBody == s.body && s.boundsMass == mass &&
        Physics3D::SameBits(held->getWorldTransform(), s.boundsFrom)) {
        return s.bounds;
    }
    const btTransform pose = ShapePose(s, transform(), center);
    btVector3 mn, mx;
    s.shape->getAabb(pose, mn, mx);
    const Bounds bounds = Bounds::FromMinMax(FromBt(mn), FromBt(mx));
    world.CountBoundsWorkedOut();
    s.boundsKnown = held != nullptr;
    if (held) {
        s.boundsBody = s.body;
        s.boundsMass = mass;
        s.boundsFrom = held->getWorldTransform();
        s.bounds = bounds;
    }
    return bounds;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    World::Get().Sync();
    if (!state_ || !state_->shape || !point.IsFinite()) {
        return point;
    }
    auto* convex = dynamic_cast<btConvexShape*>(state_->shape.get());
    if (!convex) {
        return WorldBounds().ClosestPoint(point);
    }
    const btTransform pose = ShapePose(*state_, transform(), center);
    btSphereShape probe(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(convex, &probe, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB = btTransform(btQuaternion::getIdentity(), ToBt(point));
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 0) {
        return point;  // Inside.
    }
    // The collector holds the point on the probe and the normal toward the shape.
    return FromBt(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    World& world = World::Get();
    world.Sync();
    if (!state_ || !state_->attached || !ray.origin.IsFinite() || !ray.direction.IsFinite()) {
        return false;
    }
    const float length = ray.direction.Length();
    if (length <= kNormalizeEpsilon) {
        return false;
    }
    const float reach = std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : 1e5f;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = from + ToBt(ray.direction / length) * reach;
    std::vector<Physics3D::QueryHit> hits;
    Physics3D::CastRayAll(world, from, to, {}, hits);
    for (const auto& h : hits) {
        if (h.collider == state_) {
            hit.collider = const_cast<Collider*>(this);
            hit.point = FromBt(h.point);
            hit.normal = FromBt(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
            hit.distance = h.fraction * reach;
            return true;
        }
    }
    return false;
}

void BoxCollider::SetSize(Vec3 metres) {
    if (metres.IsFinite()) {
        size = metres;
        ShapeChanged();
    }
}

void SphereCollider::SetRadius(float metres) {
    if (std::isfinite(metres)) {
        radius = metres;
        ShapeChanged();
    }
}

void CapsuleCollider::SetRadius(float metres) {
    if (std::isfinite(metres)) {
        radius = metres;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float metres) {
    if (std::isfinite(metres)) {
        height = metres;
        ShapeChanged();
    }
}

void MeshCollider::SetMesh(std::vector<Vec3> meshVertices, std::vector<uint32_t> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool isConvex) {
    convex = isConvex;
    ShapeChanged();
}

}  // namespace Engine
