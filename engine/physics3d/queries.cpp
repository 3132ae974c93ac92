#include "engine/physics3d/queries.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics3d/broadphase.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine::Physics3D {
namespace {

bool Accepts(const World& world, const QueryFilter& filter, const ColliderState* c) {
    if (!c || !c->attached) {
        return false;
    }
    if (c->trigger && !filter.hitTriggers) {
        return false;
    }
    if (filter.withoutBody && c->body) {
        return false;
    }
    if (!(filter.layerMask & (1u << (c->layer & 31)))) {
        return false;
    }
    return !filter.self || world.ShouldCollide(filter.self, c);
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

/// Whether anything of the object may pass the filter, asked before Bullet tests the ray against its shape: the
/// body the filter's own collider belongs to, and triggers and single colliders that the filter refuses, are
/// never tested at all.
bool MayAccept(const World& world, const QueryFilter& filter, const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) {
        return false;
    }
    if (info->kind == ObjectKind::Body) {
        return !filter.withoutBody && !(filter.self && filter.self->body && info->body == filter.self->body);
    }
    return Accepts(world, filter, info->collider);
}

/// Fills `hit` from one of Bullet's ray results, if the filter takes its collider.
bool RayHit(World& world, const QueryFilter& filter, const btCollisionWorld::LocalRayResult& result,
            bool normalInWorldSpace, const btVector3& from, const btVector3& to, QueryHit& hit) {
    const btCollisionObject* object = result.m_collisionObject;
    const bool compound = object->getCollisionShape()->isCompound();
    ColliderState* c = world.ColliderAt(object, compound ? ChildIndex(result.m_localShapeInfo) : -1);
    if (!Accepts(world, filter, c)) {
        return false;
    }
    hit.collider = c;
    hit.fraction = result.m_hitFraction;
    hit.point = from.lerp(to, result.m_hitFraction);
    hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return true;
}

/// Where the segment from `from` to `to` (in the box's frame) enters a box of half extents `half`, with the
/// outward normal of the face it enters by. A segment that starts inside meets nothing, as with any other shape.
bool RayIntoBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::fabs(from[i]) > half[i]) {
                return false;
            }
            continue;
        }
        const btScalar inverse = 1 / d[i];
        btScalar near = (-half[i] - from[i]) * inverse;
        btScalar far = (half[i] - from[i]) * inverse;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > 1) {
        return false;
    }
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

/// Where the segment enters a ball of `radius` about the origin of its frame, and the outward normal there.
bool RayIntoBall(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    const btScalar a = d.length2();
    const btScalar c = from.length2() - radius * radius;
    if (a == 0 || c < 0) {
        return false;
    }
    const btScalar b = from.dot(d);
    const btScalar discriminant = b * b - a * c;
    if (b >= 0 || discriminant < 0) {
        return false;
    }
    const btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) {
        return false;
    }
    fraction = t;
    normal = (from + d * t).normalized();
    return true;
}

/// Reports a hit on the child `child` of a compound to the callback it is asked for, as Bullet's own walk over a
/// compound does: the hit carries the child's index unless a deeper shape gave one.
struct ChildHitAdder : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback* user;
    int child;

    ChildHitAdder(int i, btCollisionWorld::RayResultCallback* callback) : user(callback), child(i) {
        m_closestHitFraction = user->m_closestHitFraction;
        m_flags = user->m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return user->needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        if (!result.m_localShapeInfo) {
            result.m_localShapeInfo = &info;
        }
        const btScalar answer = user->addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = user->m_closestHitFraction;
        return answer;
    }
};

/// The segment against one shape of an object placed at `pose`, its hit (nearer than the callback's nearest so far)
/// told to `callback`. Boxes and balls, the ground and most parts of a level, are met exactly in their own frame;
/// a compound is walked child by child in the order of its tree; any other shape goes through Bullet's own test.
void RayAgainstShape(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                     const btCollisionShape* shape, const btTransform& pose, int child,
                     btCollisionWorld::RayResultCallback& callback) {
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 from = pose.invXform(fromPose.getOrigin());
        const btVector3 to = pose.invXform(toPose.getOrigin());
        btScalar fraction = 1;
        btVector3 normal;
        const bool met =
            type == BOX_SHAPE_PROXYTYPE
                ? RayIntoBox(from, to, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction,
                             normal)
                : RayIntoBall(from, to, static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal);
        if (!met || !(fraction < callback.m_closestHitFraction)) {
            return;
        }
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btVector3 worldNormal = pose.getBasis() * normal;
        btCollisionWorld::LocalRayResult result(object, child >= 0 ? &info : nullptr, worldNormal, fraction);
        callback.addSingleResult(result, true);
        return;
    }
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        struct Children : btDbvt::ICollide {
            const btTransform *fromPose, *toPose, *pose;
            const btCollisionObject* object;
            const btCompoundShape* compound;
            btCollisionWorld::RayResultCallback* callback;
            using btDbvt::ICollide::Process;
            void Child(int i) {
                ChildHitAdder adder(i, callback);
                RayAgainstShape(*fromPose, *toPose, object, compound->getChildShape(i),
                                *pose * compound->getChildTransform(i), i, adder);
            }
            void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }
        } children;
        children.fromPose = &fromPose;
        children.toPose = &toPose;
        children.pose = &pose;
        children.object = object;
        children.compound = compound;
        children.callback = &callback;
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            btDbvt::rayTest(tree->m_root, pose.invXform(fromPose.getOrigin()), pose.invXform(toPose.getOrigin()),
                            children);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                children.Child(i);
            }
        }
        return;
    }
    const btCollisionObjectWrapper wrapped(nullptr, shape, object, pose, -1, child);
    btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &wrapped, callback);
}

/// The support of a box, its margin added to its half extents once, as the box's own support adds them each time.
struct BoxSupport {
    btVector3 half;
    explicit BoxSupport(const btBoxShape& box) {
        half = box.getHalfExtentsWithoutMargin();
        half += btVector3(box.getMargin(), box.getMargin(), box.getMargin());
    }
    btVector3 operator()(const btVector3& d) const {
        return btVector3(btFsels(d.x(), half.x(), -half.x()), btFsels(d.y(), half.y(), -half.y()),
                         btFsels(d.z(), half.z(), -half.z()));
    }
    /// Whether the box in the frame `basis` may be cast at as if unturned: the basis is the identity (its zeros of
    /// either sign) and no half extent is zero, so that each corner's axes, turned, are the corner's own to the bit.
    bool Straight(const btMatrix3x3& basis) const {
        const auto row = [&](int i, float x, float y, float z) {
            return basis[i].x() == x && basis[i].y() == y && basis[i].z() == z;
        };
        return row(0, 1, 0, 0) && row(1, 0, 1, 0) && row(2, 0, 0, 1) && half.x() != 0 && half.y() != 0 &&
               half.z() != 0;
    }
};

/// The support of any other convex shape, asked of the shape.
struct ShapeSupport {
    const btConvexShape* shape;
    btVector3 operator()(const btVector3& d) const { return shape->localGetSupportingVertex(d); }
};

/// The simplex of the iterative cast: the points of the difference of the two shapes it has kept (`w`), each with
/// the point of the cast point (`p`) and of the shape (`q`) it was made of, and the point of their hull nearest the
/// origin. It keeps, drops and weighs its points as Bullet's Voronoi simplex solver does, operation for operation,
/// so that the nearest point is Bullet's to the bit.
class CastSimplex {
public:
    /// Whether `x` is (within a hundredth of a millimetre squared) one of the points kept, or the last one added.
    bool Holds(const btVector3& x) const {
        for (int i = 0; i < count_; ++i) {
            if (w_[i].distance2(x) <= btScalar(VORONOI_DEFAULT_EQUAL_VERTEX_THRESHOLD)) {
                return true;
            }
        }
        // The points made here have a fourth axis of 0, so that the first three tell them apart.
        return x.x() == last_.x() && x.y() == last_.y() && x.z() == last_.z();
    }
    void Add(const btVector3& x, const btVector3& p, const btVector3& q) {
        last_ = x;
        changed_ = true;
        w_[count_] = x;
        p_[count_] = p;
        q_[count_] = q;
        ++count_;
    }
    /// The point of the simplex nearest the origin, as the difference of its two sides' points; false where the
    /// simplex has none (a degenerate one, or weights out of range).
    bool Nearest(btVector3& v) {
        if (changed_) {
            changed_ = false;
            Update();
        }
        v = v_;
        return valid_;
    }

private:
    /// Which points the nearest point is made of, and their weights.
    struct Weights {
        bool used[4] = {false, false, false, false};
        btScalar of[4] = {0, 0, 0, 0};
        btVector3 point;
        void Set(btScalar a, btScalar b, btScalar c, btScalar d = 0) {
            of[0] = a;
            of[1] = b;
            of[2] = c;
            of[3] = d;
        }
        /// The corner `i` alone.
        void Corner(const btVector3& at, int i) {
            point = at;
            used[i] = true;
            Set(i == 0, i == 1, i == 2);
        }
        /// The point `t` of the way from corner `i` to corner `j`.
        void Edge(const btVector3& at, int i, int j, btScalar t) {
            point = at;
            used[i] = used[j] = true;
            btScalar weights[3] = {0, 0, 0};
            weights[i] = 1 - t;
            weights[j] = t;
            Set(weights[0], weights[1], weights[2]);
        }
        bool Valid() const {
            return of[0] >= btScalar(0) && of[1] >= btScalar(0) && of[2] >= btScalar(0) && of[3] >= btScalar(0);
        }
    };

    void Remove(int i) {
        --count_;
        w_[i] = w_[count_];
        p_[i] = p_[count_];
        q_[i] = q_[count_];
    }
    /// Drops the points the nearest point is not made of, the last first, each replaced by the last one kept.
    void Reduce(const Weights& weights) {
        for (int i = 3; i >= 0; --i) {
            if (count_ >= i + 1 && !weights.used[i]) {
                Remove(i);
            }
        }
    }

    /// The point of the triangle `abc` nearest the origin, by the regions of its corners, edges and face.
    static void NearestOnTriangle(const btVector3& a, const btVector3& b, const btVector3& c, Weights& out) {
        const btVector3 origin(0, 0, 0);
        out.used[0] = out.used[1] = out.used[2] = out.used[3] = false;
        const btVector3 ab = b - a;
        const btVector3 ac = c - a;
        const btVector3 ap = origin - a;
        const btScalar d1 = ab.dot(ap);
        const btScalar d2 = ac.dot(ap);
        if (d1 <= btScalar(0) && d2 <= btScalar(0)) {
            return out.Corner(a, 0);
        }
        const btVector3 bp = origin - b;
        const btScalar d3 = ab.dot(bp);
        const btScalar d4 = ac.dot(bp);
        if (d3 >= btScalar(0) && d4 <= d3) {
            return out.Corner(b, 1);
        }
        const btScalar vc = d1 * d4 - d3 * d2;
        if (vc <= btScalar(0) && d1 >= btScalar(0) && d3 <= btScalar(0)) {
            const btScalar t = d1 / (d1 - d3);
            return out.Edge(a + t * ab, 0, 1, t);
        }
        const btVector3 cp = origin - c;
        const btScalar d5 = ab.dot(cp);
        const btScalar d6 = ac.dot(cp);
        if (d6 >= btScalar(0) && d5 <= d6) {
            return out.Corner(c, 2);
        }
        const btScalar vb = d5 * d2 - d1 * d6;
        if (vb <= btScalar(0) && d2 >= btScalar(0) && d6 <= btScalar(0)) {
            const btScalar t = d2 / (d2 - d6);
            return out.Edge(a + t * ac, 0, 2, t);
        }
        const btScalar va = d3 * d6 - d5 * d4;
        if (va <= btScalar(0) && (d4 - d3) >= btScalar(0) && (d5 - d6) >= btScalar(0)) {
            const btScalar t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
            return out.Edge(b + t * (c - b), 1, 2, t);
        }
        const btScalar denominator = btScalar(1.0) / (va + vb + vc);
        const btScalar v = vb * denominator;
        const btScalar w = vc * denominator;
        out.point = a + ab * v + ac * w;
        out.used[0] = out.used[1] = out.used[2] = true;
        out.Set(1 - v - w, v, w);
    }

    /// Whether the origin and `d` lie on opposite sides of the plane through `abc`: 1 or 0, or -1 where `d` lies
    /// too near the plane to tell.
    static int Opposite(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
        const btVector3 normal = (b - a).cross(c - a);
        const btScalar originSide = (btVector3(0, 0, 0) - a).dot(normal);
        const btScalar dSide = (d - a).dot(normal);
        if (dSide * dSide < (btScalar(1e-4) * btScalar(1e-4))) {
            return -1;
        }
        return originSide * dSide < btScalar(0.) ? 1 : 0;
    }

    /// The point of the tetrahedron `abcd` nearest the origin: false if the origin is inside (or the tetrahedron
    /// flat, `degenerate`).
    static bool NearestOnTetrahedron(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d,
                                     Weights& out, bool& degenerate) {
        out.point = btVector3(0, 0, 0);
        out.used[0] = out.used[1] = out.used[2] = out.used[3] = true;
        const int outsideAbc = Opposite(a, b, c, d);
        const int outsideAcd = Opposite(a, c, d, b);
        const int outsideAdb = Opposite(a, d, b, c);
        const int outsideBdc = Opposite(b, d, c, a);
        if (outsideAbc < 0 || outsideAcd < 0 || outsideAdb < 0 || outsideBdc < 0) {
            degenerate = true;
            return false;
        }
        if (!outsideAbc && !outsideAcd && !outsideAdb && !outsideBdc) {
            return false;
        }
        // Each face the origin lies beyond, in this order; a nearer one replaces the one before. `to` gives the
        // tetrahedron's corner that each of the face's three corners is.
        btScalar best = FLT_MAX;
        Weights face;
        const auto consider = [&](int outside, const btVector3& x, const btVector3& y, const btVector3& z,
                                  std::array<int, 3> to) {
            if (!outside) {
                return;
            }
            NearestOnTriangle(x, y, z, face);
            const btVector3 q = face.point;
            const btScalar distance = (q - btVector3(0, 0, 0)).dot(q - btVector3(0, 0, 0));
            if (distance < best) {
                best = distance;
                out.point = q;
                btScalar of[4] = {0, 0, 0, 0};
                bool used[4] = {false, false, false, false};
                for (int i = 0; i < 3; ++i) {
                    of[to[i]] = face.of[i];
                    used[to[i]] = face.used[i];
                }
                out.Set(of[0], of[1], of[2], of[3]);
                std::copy(used, used + 4, out.used);
            }
        };
        consider(outsideAbc, a, b, c, {0, 1, 2});
        consider(outsideAcd, a, c, d, {0, 2, 3});
        consider(outsideAdb, a, d, b, {0, 3, 1});
        consider(outsideBdc, b, d, c, {1, 3, 2});
        return true;
    }

    void Update() {
        Weights weights;
        switch (count_) {
            case 1:
                v_ = p_[0] - q_[0];
                valid_ = true;
                return;
            case 2: {
                const btVector3& from = w_[0];
                const btVector3 along = w_[1] - from;
                btScalar t = along.dot(btVector3(0, 0, 0) - from);
                if (t > 0) {
                    const btScalar length2 = along.dot(along);
                    if (t < length2) {
                        t /= length2;
                        weights.used[0] = weights.used[1] = true;
                    } else {
                        t = 1;
                        weights.used[1] = true;
                    }
                } else {
                    t = 0;
                    weights.used[0] = true;
                }
                weights.Set(1 - t, t, 0);
                const btVector3 p = p_[0] + t * (p_[1] - p_[0]);
                const btVector3 q = q_[0] + t * (q_[1] - q_[0]);
                v_ = p - q;
                break;
            }
            case 3: {
                NearestOnTriangle(w_[0], w_[1], w_[2], weights);
                const btScalar* of = weights.of;
                const btVector3 p = p_[0] * of[0] + p_[1] * of[1] + p_[2] * of[2];
                const btVector3 q = q_[0] * of[0] + q_[1] * of[1] + q_[2] * of[2];
                v_ = p - q;
                break;
            }
            case 4: {
                bool degenerate = false;
                if (!NearestOnTetrahedron(w_[0], w_[1], w_[2], w_[3], weights, degenerate)) {
                    // The origin inside: the shapes touch. A flat one leaves the nearest point as it was.
                    valid_ = !degenerate;
                    if (valid_) {
                        v_ = btVector3(0, 0, 0);
                    }
                    return;
                }
                const btScalar* of = weights.of;
                const btVector3 p = p_[0] * of[0] + p_[1] * of[1] + p_[2] * of[2] + p_[3] * of[3];
                const btVector3 q = q_[0] * of[0] + q_[1] * of[1] + q_[2] * of[2] + q_[3] * of[3];
                v_ = p - q;
                break;
            }
            default:
                valid_ = false;
                return;
        }
        Reduce(weights);
        valid_ = weights.Valid();
    }

    int count_ = 0;
    bool changed_ = true;
    bool valid_ = false;
    btVector3 w_[5], p_[5], q_[5];
    btVector3 v_{0, 0, 0};
    btVector3 last_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
};

/// Bullet's iterative cast of a point from `fromPose` to `toPose` at a convex shape standing still at `pose`, with
/// the support `support` of the shape in its own frame: each round moves the point up to the plane that the
/// support in the direction of the nearest point of the simplex gives, until that point comes within a centimetre.
/// Every operation that reaches the fraction and the normal is Bullet's, in its order; what does not (the cast
/// point's support, which is its origin whatever the direction, and the points of impact) is left out; a cast
/// stops once it has come as far as `nearest`, since it only goes on, and after a round that changed nothing, since
/// each round after it would be that one again. True with the fraction and the unit normal if it meets the shape
/// nearer than `nearest`. `Straight` where the shape is a box whose frame turns nothing (`BoxSupport::Straight`).
template <bool Straight, class Support>
bool PointCast(const btTransform& fromPose, const btTransform& toPose, const btTransform& pose, const Support& support,
               btScalar nearest, btScalar& fraction, btVector3& normal) {
    const btVector3 zero(0, 0, 0);
    const btVector3 r = (toPose.getOrigin() - fromPose.getOrigin()) - (pose.getOrigin() - pose.getOrigin());
    const btMatrix3x3& basis = pose.getBasis();
    btScalar lambda = 0;
    btTransform at = fromPose;
    btTransform shapeAt = pose;
    btVector3 pointSide = at(zero);
    btVector3 shapeSide = shapeAt(support(r * basis));
    btVector3 v = pointSide - shapeSide;
    btVector3 n(0, 0, 0);
    btScalar distance2 = v.length2();
    CastSimplex simplex;
    for (int rounds = MAX_CONVEX_CAST_ITERATIONS; distance2 > MAX_CONVEX_CAST_EPSILON && rounds--;) {
        if constexpr (Straight) {
            // A straight box's frame turns nothing: `v` turned into it has the signs of its own axes, all that the
            // support looks at, and a corner of no zero axis turned back is the corner itself. `v` is finite here
            // while its length is, and only a finite one turns exactly so.
            shapeSide = distance2 <= BT_LARGE_FLOAT ? support(v) + shapeAt.getOrigin() : shapeAt(support(v * basis));
        } else {
            shapeSide = shapeAt(support(v * basis));
        }
        const btVector3 w = pointSide - shapeSide;
        const btScalar vw = v.dot(w);
        bool moved = false;
        if (vw > btScalar(0)) {
            const btScalar vr = v.dot(r);
            if (vr >= -(SIMD_EPSILON * SIMD_EPSILON)) {
                return false;
            }
            lambda = lambda - vw / vr;
            if (lambda >= nearest) {
                return false;  // Never nearer from here on: the cast only moves on.
            }
            at.getOrigin().setInterpolate3(fromPose.getOrigin(), toPose.getOrigin(), lambda);
            shapeAt.getOrigin().setInterpolate3(pose.getOrigin(), pose.getOrigin(), lambda);
            n = v;
            moved = true;
        }
        // The points of this round, from where the cast stood as it began.
        if (!simplex.Holds(w)) {
            simplex.Add(w, pointSide, shapeSide);
        } else if (!moved) {
            // Nothing changed: every round left would be this one again, with the same nearest point.
            break;
        }
        if (moved) {
            pointSide = at(zero);
        }
        distance2 = simplex.Nearest(v) ? v.length2() : btScalar(0);
    }
    if (!(n.length2() >= SIMD_EPSILON * SIMD_EPSILON)) {
        return false;  // No normal: one of no length is never reported.
    }
    btVector3 unit = n.normalized();
    if (unit.dot(r) >= -btScalar(0) || !(unit.length2() > btScalar(0.0001)) || !(lambda < nearest)) {
        return false;
    }
    normal = fromPose.getBasis() * unit;
    normal.normalize();
    fraction = lambda;
    return true;
}

}  // namespace

bool CastPointAtConvex(const btVector3& from, const btVector3& to, const btConvexShape& shape, const btTransform& pose,
                       btScalar nearest, btScalar& fraction, btVector3& normal) {
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const BoxSupport box(static_cast<const btBoxShape&>(shape));
        return box.Straight(pose.getBasis())
                   ? PointCast<true>(fromPose, toPose, pose, box, nearest, fraction, normal)
                   : PointCast<false>(fromPose, toPose, pose, box, nearest, fraction, normal);
    }
    return PointCast<false>(fromPose, toPose, pose, ShapeSupport{&shape}, nearest, fraction, normal);
}

namespace {

/// Bullet's own iterative ray test of one convex shape placed at `pose`, as its world's ray test makes it, its hit
/// (nearer than the callback's nearest so far) told to `callback`.
void IterativeRayAgainstConvex(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                               const btConvexShape& shape, const btTransform& pose,
                               btCollisionWorld::RayResultCallback& callback) {
    btScalar fraction = 1;
    btVector3 normal;
    if (CastPointAtConvex(fromPose.getOrigin(), toPose.getOrigin(), shape, pose, callback.m_closestHitFraction,
                          fraction, normal)) {
        btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
        callback.addSingleResult(hit, true);
    }
}

/// Bullet's walk of the broadphase for a ray, in its order, each object it meets tested as above, or with
/// Bullet's own test of each shape when not `exact`.
struct RayWalk : btBroadphaseRayCallback {
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback* callback;
    bool exact;

    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& c, bool exactShapes)
        : callback(&c), exact(exactShapes) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (callback->m_closestHitFraction == 0) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback->needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        if (exact) {
            RayAgainstShape(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(), -1,
                            *callback);
        } else if (object->getCollisionShape()->isConvex()) {
            IterativeRayAgainstConvex(fromPose, toPose, object,
                                      *static_cast<const btConvexShape*>(object->getCollisionShape()),
                                      object->getWorldTransform(), *callback);
        } else {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), *callback);
        }
        return true;
    }
};

void RayTest(World& world, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
    RayWalk walk(from, to, callback, true);
    world.Dynamics()->getBroadphase()->rayTest(from, to, walk);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    World* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* hits;
    btVector3 from, to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(*world, *filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        QueryHit hit;
        if (RayHit(*world, *filter, result, normalInWorldSpace, from, to, hit)) {
            hits->push_back(hit);
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;  // Keep the whole segment: every hit is wanted.
    }
};

/// The nearest hit that passes the filter. Bullet skips what lies beyond the nearest so far, and a hit as near as
/// an earlier one is not reported, so the first of equally near hits stands.
struct NearestRayCollector : btCollisionWorld::RayResultCallback {
    World* world;
    const QueryFilter* filter;
    QueryHit* hit;
    btVector3 from, to;

    NearestRayCollector(World& w, const QueryFilter& f, QueryHit& nearest, const btVector3& start,
                        const btVector3& end)
        : world(&w), filter(&f), hit(&nearest), from(start), to(end) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(*world, *filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction < m_closestHitFraction &&
            RayHit(*world, *filter, result, normalInWorldSpace, from, to, *hit)) {
            m_collisionObject = result.m_collisionObject;
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    World* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        const bool compound = object->getCollisionShape()->isCompound();
        ColliderState* c = world->ColliderAt(object, compound ? ChildIndex(result.m_localShapeInfo) : -1);
        if (!Accepts(*world, *filter, c)) {
            return m_closestHitFraction;
        }
        QueryHit hit;
        hit.collider = c;
        hit.fraction = result.m_hitFraction;
        hit.point = result.m_hitPointLocal;
        hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits->push_back(hit);
        return m_closestHitFraction;
    }
};

}  // namespace

void CastRayAll(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                std::vector<QueryHit>& hits) {
    RayCollector collector;
    collector.world = &world;
    collector.filter = &filter;
    collector.hits = &hits;
    collector.from = from;
    collector.to = to;
    // Bullet reports each child of a compound and each object once; keep the nearest per collider.
    const size_t start = hits.size();
    RayTest(world, from, to, collector);
    std::sort(hits.begin() + long(start), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    // Compacted in place, nearest first, so that a wheel's cast every step allocates nothing.
    size_t kept = start;
    for (size_t i = start; i < hits.size(); ++i) {
        const auto same = [&](const QueryHit& u) { return u.collider == hits[i].collider; };
        if (std::none_of(hits.begin() + long(start), hits.begin() + long(kept), same)) {
            hits[kept++] = hits[i];
        }
    }
    hits.resize(kept);
}

bool CastRay(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter, QueryHit& hit) {
    NearestRayCollector collector(world, filter, hit, from, to);
    RayTest(world, from, to, collector);
    return collector.hasHit();
}

namespace {

/// Appends the leaves of `tree` whose bounds meet `box`, depth first with the second child on top, as the ray's
/// walk goes: the leaves come in the order it meets them.
void WalkLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& leaves) {
    // Room for the depth of a large tree from the first step on.
    thread_local std::vector<const btDbvtNode*> stack;
    stack.reserve(128);
    if (!tree.m_root) {
        return;
    }
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, box)) {
            continue;
        }
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            leaves.push_back(node);
        }
    }
}

}  // namespace

void GatherLeaves(World& world, const btVector3& lowest, const btVector3& highest,
                  std::vector<const btDbvtNode*>& leaves, KeptLeaves* kept) {
    // Room for what a car meets in a busy level: a car that drives into more leaves than the last step's
    // allocates nothing.
    leaves.clear();
    leaves.reserve(64);
    const auto& broadphase = static_cast<const Broadphase&>(*world.Dynamics()->getBroadphase());
    const btDbvtVolume box = btDbvtVolume::FromMM(lowest, highest);
    WalkLeaves(broadphase.m_sets[0], box, leaves);
    const btDbvt& fixed = broadphase.m_sets[1];
    if (!kept) {
        WalkLeaves(fixed, box, leaves);
        return;
    }
    // The fixed tree's leaves that meet the box are those of the kept ones that do, in the same order, while the
    // tree stands as it was and the box lies inside the one they were gathered for: a walk keeps a leaf exactly
    // when its bounds meet the box, and meets the leaves in the tree's own order whatever the box.
    if (kept->broadphase != &broadphase || kept->fixedVersion != broadphase.FixedVersion() ||
        !kept->box.Contain(box)) {
        kept->broadphase = &broadphase;
        kept->fixedVersion = broadphase.FixedVersion();
        const btVector3 margin(kKeptLeavesMargin, kKeptLeavesMargin, kKeptLeavesMargin);
        kept->box = btDbvtVolume::FromMM(lowest - margin, highest + margin);
        kept->leaves.clear();
        kept->leaves.reserve(64);
        WalkLeaves(fixed, kept->box, kept->leaves);
    }
    for (const btDbvtNode* leaf : kept->leaves) {
        if (Intersect(leaf->volume, box)) {
            leaves.push_back(leaf);
        }
    }
}

void DropLeavesNoneMayHit(const World& world, const QueryFilter& filter, std::vector<const btDbvtNode*>& leaves) {
    QueryFilter anyCaster = filter;
    anyCaster.self = nullptr;
    std::erase_if(leaves, [&](const btDbvtNode* leaf) {
        const auto* object = static_cast<const btCollisionObject*>(
            static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        // A body is refused by the caster's body alone; a single collider by the caster's layer and pairs too.
        const bool body = info && info->kind == ObjectKind::Body;
        return !MayAccept(world, body ? filter : anyCaster, object);
    });
}

bool CastRayAmong(World& world, const std::vector<const btDbvtNode*>& leaves, const btVector3& from,
                  const btVector3& to, const QueryFilter& filter, QueryHit& hit) {
    NearestRayCollector collector(world, filter, hit, from, to);
    RayWalk walk(from, to, collector, false);
    btVector3 bounds[2];
    for (const btDbvtNode* leaf : leaves) {
        // The test the walk makes of each leaf's bounds.
        bounds[0] = leaf->volume.Mins();
        bounds[1] = leaf->volume.Maxs();
        btScalar nearest = 1;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, nearest, 0, walk.m_lambda_max) &&
            !walk.process(static_cast<const btBroadphaseProxy*>(leaf->data))) {
            break;
        }
    }
    return collector.hasHit();
}

void SweepSphereAll(World& world, float radius, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                    std::vector<QueryHit>& hits) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector collector;
    collector.world = &world;
    collector.filter = &filter;
    collector.hits = &hits;
    const size_t start = hits.size();
    world.Dynamics()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), collector);
    std::sort(hits.begin() + long(start), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
}

}  // namespace Engine::Physics3D
