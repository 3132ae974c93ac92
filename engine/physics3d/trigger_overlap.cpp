#include "engine/physics3d/trigger_overlap.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>

namespace Engine::Physics3D {
namespace {

/// Triggers are the objects that touch without pushing.
bool IsTrigger(const btCollisionObjectWrapper& wrapper) {
    return !wrapper.getCollisionObject()->hasContactResponse();
}

/// Bullet's box is a smaller box rounded by its margin: its edges and corners lie a little inside the full box.
btVector3 InnerHalfExtents(const btCollisionShape& box) {
    return static_cast<const btBoxShape&>(box).getHalfExtentsWithoutMargin();
}
float Margin(const btCollisionShape& box) {
    return box.getMargin();
}

ShapeDistance BallToBox(const btVector3& center, float radius, const btCollisionShape& box, const btTransform& pose) {
    const btVector3 half = InnerHalfExtents(box);
    radius += Margin(box);
    const btVector3 local = pose.invXform(center);
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    ShapeDistance result;
    const btVector3 outside = local - nearest;
    if (outside.length2() > 1e-12f) {
        const float gap = outside.length();
        result.distance = gap - radius;
        result.normalOnB = pose.getBasis() * (outside / gap);
        result.pointOnB = pose * nearest + result.normalOnB * Margin(box);
        return result;
    }
    // The centre is inside: out through the nearest face.
    int axis = 0;
    float depth = half[0] - std::fabs(local[0]);
    for (int i = 1; i < 3; ++i) {
        const float d = half[i] - std::fabs(local[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    btVector3 direction(0, 0, 0);
    direction[axis] = local[axis] < 0 ? -1.0f : 1.0f;
    nearest[axis] = direction[axis] * (half[axis] + Margin(box));
    result.distance = -depth - radius;
    result.normalOnB = pose.getBasis() * direction;
    result.pointOnB = pose * nearest;
    return result;
}

constexpr float kRoundingRoom = 1e-3f;  ///< Metres kept clear of an answer's edge, for the rounding of the axes.

/// The largest gap between the two boxes' shadows on any of their fifteen separating axes, less their margins; the
/// first gap beyond `apart` is taken as it stands, since the boxes are at least that far apart. `partingAxis`, when
/// given, is tried first (see DistanceBetween).
ShapeDistance BoxToBox(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                       const btTransform& poseB, float apart, int* partingAxis) {
    const btVector3 halfA = InnerHalfExtents(a);
    const btVector3 halfB = InnerHalfExtents(b);
    const float marginA = Margin(a);
    const float margins = marginA + Margin(b);
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    const btVector3 columnsA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    const btVector3 columnsB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    ShapeDistance result;
    result.distance = -1e30f;
    float reachA = 0;
    // Whether the boxes stand farther apart along the axis than `apart`.
    const auto consider = [&](btVector3 axis) __attribute__((always_inline)) {
        const float length = axis.length();
        if (length < 1e-6f) {
            return false;  // Parallel edges: their faces' axes cover them.
        }
        axis /= length;
        const float extentA = halfA[0] * std::fabs(columnsA[0].dot(axis)) +
                              halfA[1] * std::fabs(columnsA[1].dot(axis)) +
                              halfA[2] * std::fabs(columnsA[2].dot(axis));
        const float extentB = halfB[0] * std::fabs(columnsB[0].dot(axis)) +
                              halfB[1] * std::fabs(columnsB[1].dot(axis)) +
                              halfB[2] * std::fabs(columnsB[2].dot(axis));
        const float along = between.dot(axis);
        const float gap = std::fabs(along) - extentA - extentB - margins;
        if (gap > result.distance) {
            result.distance = gap;
            result.normalOnB = along < 0 ? -axis : axis;
            reachA = extentA + marginA;
        }
        return gap > apart;
    };
    // Axis 0-2: a's faces; 3-5: b's; 6-14: a's edge i crossed with b's edge j, at 6 + 3i + j.
    const auto axis = [&](int index) __attribute__((always_inline)) {
        if (index < 3) {
            return columnsA[index];
        }
        if (index < 6) {
            return columnsB[index - 3];
        }
        return columnsA[(index - 6) / 3].cross(columnsB[(index - 6) % 3]);
    };
    const auto done = [&] {
        result.pointOnB = poseA.getOrigin() - result.normalOnB * (reachA + result.distance);
        return result;
    };
    if (partingAxis && *partingAxis >= 0) {
        if (consider(axis(*partingAxis))) {
            return done();
        }
        result.distance = -1e30f;  // Searched afresh, as if never tried.
    }
    const auto parts = [&](int index) __attribute__((always_inline)) {
        if (!consider(axis(index))) {
            return false;
        }
        if (partingAxis) {
            *partingAxis = index;
        }
        return true;
    };
    if (partingAxis) {
        *partingAxis = -1;
    }
    // Asked only whether they come within `apart`: a box whose centre lies inside the other overlaps it, by no
    // more than the outer box's nearest face to that centre and the inner box's reach in any direction show. That
    // answers at once, without an axis (a car's part or a loose brick deep in a level's zone, step after step).
    const auto centreInside = [&](const btVector3& centre, const btTransform& outerPose, const btVector3& outerHalf,
                                  const btVector3* outerColumns, const btVector3& innerHalf, bool outerIsB) {
        const btVector3 local = outerPose.invXform(centre);
        if (!(std::fabs(local[0]) <= outerHalf[0] && std::fabs(local[1]) <= outerHalf[1] &&
              std::fabs(local[2]) <= outerHalf[2])) {
            return false;
        }
        int nearest = 0;
        float gap = std::fabs(local[0]) - outerHalf[0];
        for (int i = 1; i < 3; ++i) {
            const float g = std::fabs(local[i]) - outerHalf[i];
            if (g > gap) {
                gap = g;
                nearest = i;
            }
        }
        const float reach = innerHalf.length();
        result.distance = gap - reach - margins;
        const btVector3 outward = local[nearest] < 0 ? -outerColumns[nearest] : outerColumns[nearest];
        result.normalOnB = outerIsB ? outward : -outward;
        reachA = outerIsB ? reach + marginA : outerHalf[nearest] + marginA;
        return true;
    };
    if (std::isfinite(apart) && (centreInside(poseA.getOrigin(), poseB, halfB, columnsB, halfA, true) ||
                                 centreInside(poseB.getOrigin(), poseA, halfA, columnsA, halfB, false))) {
        return done();
    }
    // Two boxes whose inner balls overlap overlap too, by at most as much as their outer balls do: a loose brick
    // in among the standing ones' triggers. The margin for rounding keeps the axes' answer on the same side.
    if (std::isfinite(apart)) {
        const float inner = std::min({halfA[0], halfA[1], halfA[2]}) + std::min({halfB[0], halfB[1], halfB[2]}) +
                            margins - kRoundingRoom;
        const float centres2 = between.length2();
        if (inner > 0 && centres2 < inner * inner) {
            const btVector3 outward = centres2 > 1e-12f ? between / std::sqrt(centres2) : columnsB[0];
            result.distance = std::sqrt(centres2) - halfA.length() - halfB.length() - margins;
            result.normalOnB = outward;
            reachA = halfA.length() + marginA;
            return done();
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (parts(i) || parts(3 + i)) {
            return done();
        }
    }
    for (int i = 6; i < 15; ++i) {
        if (parts(i)) {
            return done();
        }
    }
    return done();
}

/// Whether shapes of these types, or-ed together, are all balls and boxes (a box's type is 0).
constexpr bool IsBallOrBox(int types) {
    static_assert(BOX_SHAPE_PROXYTYPE == 0 && (SPHERE_SHAPE_PROXYTYPE & (SPHERE_SHAPE_PROXYTYPE - 1)) == 0);
    return (types & ~SPHERE_SHAPE_PROXYTYPE) == 0;
}

/// Whether a shape's own centre lies in its core, the shape without its margin (a hull's points may lie anywhere).
bool CoreHoldsCentre(const btCollisionShape& shape) {
    return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE || shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ||
           shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

/// Whether `point` lies in a box's core, the box within its rounding.
bool InBoxCore(const btVector3& point, const btCollisionShape& box, const btTransform& pose) {
    const btVector3 local = pose.invXform(point).absolute();
    const btVector3 half = InnerHalfExtents(box);
    return local.x() <= half.x() && local.y() <= half.y() && local.z() <= half.z();
}

/// The shapes' cores overlap: as deep as their margins, the least two shapes whose cores meet overlap.
ShapeDistance CoresOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                           const btTransform& poseB) {
    ShapeDistance result;
    result.distance = -(a.getMargin() + b.getMargin());
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    if (between.length2() > 1e-12f) {
        result.normalOnB = between.normalized();
    }
    result.pointOnB = poseB.getOrigin();
    return result;
}

/// A ball round a shape, in the world: a capsule's own, another shape's from its bounds.
void BallAround(const btCollisionShape& shape, const btTransform& pose, btVector3& centre, float& radius) {
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        centre = pose.getOrigin();
        radius = capsule.getHalfHeight() + capsule.getRadius();
        return;
    }
    shape.getBoundingSphere(centre, radius);
    centre = pose * centre;
}

/// How far apart two shapes are at least, by a ball round one of them and the other where it is a box, or by
/// balls round both; nothing where that is less than `apart`.
std::optional<ShapeDistance> FartherThan(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                         const btTransform& poseB, float apart) {
    btVector3 centre, otherCentre;
    float radius = 0, otherRadius = 0;
    ShapeDistance around;
    if (b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        BallAround(a, poseA, centre, radius);
        around = BallToBox(centre, radius, b, poseB);
    } else if (a.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        BallAround(b, poseB, centre, radius);
        around = BallToBox(centre, radius, a, poseA);
        around.normalOnB = -around.normalOnB;
        around.pointOnB = centre + around.normalOnB * radius;
    } else {
        BallAround(a, poseA, otherCentre, otherRadius);
        BallAround(b, poseB, centre, radius);
        const btVector3 between = otherCentre - centre;
        around.distance = between.length() - otherRadius - radius;
        around.normalOnB = between.normalized();
        around.pointOnB = centre + around.normalOnB * radius;
    }
    if (around.distance < apart) {
        return std::nullopt;
    }
    return around;
}

/// Any other pair of convex shapes (a capsule, a hull): how far apart their cores are, by Bullet's GJK alone, less
/// their margins, as Bullet's general test finds them where they are apart. Where the cores overlap they are
/// reported as deep as their margins: how deep they really overlap is left unlooked for, since Bullet's search for
/// it (EPA: a floating tyre deep in a mud pit's zone) costs many times the rest of a trigger's step. Two shapes
/// farther apart than `apart` by a ball round one of them (round both, where neither is a box) are reported as
/// that far.
ShapeDistance ConvexToConvex(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                             const btTransform& poseB, float apart) {
    if (std::isfinite(apart)) {
        if (const auto far = FartherThan(a, poseA, b, poseB, apart)) {
            return *far;
        }
    }
    if ((b.getShapeType() == BOX_SHAPE_PROXYTYPE && CoreHoldsCentre(a) && InBoxCore(poseA.getOrigin(), b, poseB)) ||
        (a.getShapeType() == BOX_SHAPE_PROXYTYPE && CoreHoldsCentre(b) && InBoxCore(poseB.getOrigin(), a, poseA))) {
        return CoresOverlap(a, poseA, b, poseB);
    }
    btGjkEpaSolver2::sResults found;
    if (!btGjkEpaSolver2::Distance(static_cast<const btConvexShape*>(&a), poseA, static_cast<const btConvexShape*>(&b),
                                   poseB, poseB.getOrigin() - poseA.getOrigin(), found)) {
        return CoresOverlap(a, poseA, b, poseB);  // Inside each other, or touching too closely to tell.
    }
    const btVector3 between = found.witnesses[0] - found.witnesses[1];
    const float gap = between.length();
    if (gap <= 1e-6f) {
        return CoresOverlap(a, poseA, b, poseB);
    }
    ShapeDistance result;
    result.normalOnB = between / gap;
    result.distance = gap - a.getMargin() - b.getMargin();
    result.pointOnB = found.witnesses[1] + result.normalOnB * b.getMargin();
    return result;
}

/// Whether a trigger pair of convex shapes touches, found afresh at every step: one point at most, as near as
/// the two shapes are.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                            const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b) {}

    ~TriggerOverlapAlgorithm() override {
        if (manifold_) {
            m_dispatcher->releaseManifold(manifold_);
        }
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        }
        result->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const float threshold = manifold_->getContactBreakingThreshold();
        // The axis that parted the pair at the last step most likely parts it still.
        const ShapeDistance near = DistanceBetween(*a->getCollisionShape(), a->getWorldTransform(),
                                                   *b->getCollisionShape(), b->getWorldTransform(), threshold,
                                                   partingAxis_);
        if (near.distance >= threshold) {
            return;
        }
        // Written straight into the manifold: a trigger's point is never solved, so it needs none of the surface,
        // friction directions and callbacks that the general way works out for a point. It keeps the shapes'
        // child indices, which tell which collider of a compound body it lies on, in the manifold's order.
        const bool aFirst = manifold_->getBody0() == a->getCollisionObject();
        const btCollisionObjectWrapper* first = aFirst ? a : b;
        const btCollisionObjectWrapper* second = aFirst ? b : a;
        const btVector3 onA = near.pointOnB + near.normalOnB * near.distance;
        btManifoldPoint point(first->getWorldTransform().invXform(aFirst ? onA : near.pointOnB),
                              second->getWorldTransform().invXform(aFirst ? near.pointOnB : onA),
                              aFirst ? near.normalOnB : -near.normalOnB, near.distance);
        point.m_positionWorldOnA = aFirst ? onA : near.pointOnB;
        point.m_positionWorldOnB = aFirst ? near.pointOnB : onA;
        point.m_partId0 = first->m_partId;
        point.m_partId1 = second->m_partId;
        point.m_index0 = first->m_index;
        point.m_index1 = second->m_index;
        manifold_->addManifoldPoint(point);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) {
            manifolds.push_back(manifold_);
        }
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    int partingAxis_ = -1;
};

}  // namespace

ShapeDistance DistanceBetween(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                              const btTransform& poseB, float apart, int& partingAxis) {
    const int typeA = a.getShapeType();
    const int typeB = b.getShapeType();
    if (!IsBallOrBox(typeA | typeB)) {
        return ConvexToConvex(a, poseA, b, poseB, apart);
    }
    const bool ballA = typeA == SPHERE_SHAPE_PROXYTYPE;
    const bool ballB = typeB == SPHERE_SHAPE_PROXYTYPE;
    const auto radius = [](const btCollisionShape& ball) { return static_cast<const btSphereShape&>(ball).getRadius(); };
    if (ballA && ballB) {
        const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
        const float gap = between.length();
        ShapeDistance result;
        result.normalOnB = gap > 1e-6f ? between / gap : btVector3(0, 1, 0);
        result.distance = gap - radius(a) - radius(b);
        result.pointOnB = poseB.getOrigin() + result.normalOnB * radius(b);
        return result;
    }
    if (ballA) {
        return BallToBox(poseA.getOrigin(), radius(a), b, poseB);
    }
    if (ballB) {
        ShapeDistance fromBox = BallToBox(poseB.getOrigin(), radius(b), a, poseA);
        ShapeDistance result;
        result.distance = fromBox.distance;
        result.normalOnB = -fromBox.normalOnB;
        result.pointOnB = poseB.getOrigin() + result.normalOnB * radius(b);
        return result;
    }
    return BoxToBox(a, poseA, b, poseB, apart, &partingAxis);
}

ShapeDistance DistanceBetween(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                              const btTransform& poseB, float apart) {
    int none = -1;
    return DistanceBetween(a, poseA, b, poseB, apart, none);
}

btCollisionAlgorithm* TriggerOverlaps::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                           const btCollisionObjectWrapper* a,
                                                                           const btCollisionObjectWrapper* b) {
    if (!IsTrigger(*a) && !IsTrigger(*b)) {
        return solid->CreateCollisionAlgorithm(info, a, b);
    }
    // Bullet's pool hands out blocks of one size whatever is asked; a larger algorithm takes its own memory, which
    // the dispatcher frees as it frees any block not from its pool.
    void* memory = pooled ? info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))
                          : btAlignedAlloc(sizeof(TriggerOverlapAlgorithm), 16);
    return new (memory) TriggerOverlapAlgorithm(info, a, b);
}

TriggerOverlaps::TriggerOverlaps(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration) {
    // The convex shapes colliders are built as. Two balls keep Bullet's own test, as exact and as quick.
    constexpr int kShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                               CONVEX_HULL_SHAPE_PROXYTYPE};
    auto func = funcs_.begin();
    for (const int a : kShapes) {
        for (const int b : kShapes) {
            if (a == SPHERE_SHAPE_PROXYTYPE && b == SPHERE_SHAPE_PROXYTYPE) {
                continue;
            }
            func->solid = configuration.getCollisionAlgorithmCreateFunc(a, b);
            func->pooled =
                configuration.getCollisionAlgorithmPool()->getElementSize() >= int(sizeof(TriggerOverlapAlgorithm));
            dispatcher.registerCollisionCreateFunc(a, b, &*func);
            ++func;
        }
    }
}

}  // namespace Engine::Physics3D
