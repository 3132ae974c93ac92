#include "engine/physics3d/world.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/broadphase.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/physics3d/stay_layers.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/layer_changes.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/pose_changes.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"
#include "engine/scene/transform.hpp"

namespace Engine::Physics3D {
namespace {

constexpr float kMinimumSize = 1e-3f;  ///< Metres: a zero scale shrinks a shape to this, never to nothing.
constexpr int kJointIterations = 40;
constexpr float kContactDistance = 0.005f;  ///< Metres: points closer than this count as touching.
/// Metres: how far past its bounds a sweep looks for triggers it may cross, far beyond the rounding of the
/// broadphase's own test of the line against them.
constexpr float kSweepBoundsMargin = 0.05f;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool IsFinite(const btVector3& o, const btQuaternion& q) {
    return IsFinite(o) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

bool IsFinite(const btTransform& t) {
    return IsFinite(t.getOrigin(), t.getRotation());
}

/// The rotation of a basis, the one found at the body's last write-back when the basis holds the same bits.
btQuaternion RotationOf(const btMatrix3x3& basis, const BodyState& body) {
    if (SameBits(basis, body.writtenBasis)) {
        return body.writtenRotation;
    }
    btQuaternion q;
    basis.getRotation(q);
    return q;
}

float Combine(float a, float b, MaterialCombine rule) {
    switch (rule) {
        case MaterialCombine::Average:
            return (a + b) * 0.5f;
        case MaterialCombine::Minimum:
            return std::min(a, b);
        case MaterialCombine::Multiply:
            return a * b;
        case MaterialCombine::Maximum:
            return std::max(a, b);
    }
    return a;
}

ColliderState* StateOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderState*>(shape->getUserPointer()) : nullptr;
}

/// Surfaces: each point takes the combined friction and bounce of the two colliders' materials.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                    const btCollisionObjectWrapper* b, int, int) {
    const ColliderState* ca = StateOfShape(a->getCollisionShape());
    const ColliderState* cb = StateOfShape(b->getCollisionShape());
    const PhysicsMaterial ma = ca ? ca->material : PhysicsMaterial{};
    const PhysicsMaterial mb = cb ? cb->material : PhysicsMaterial{};
    point.m_combinedFriction =
        PhysicsMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
    point.m_combinedRestitution =
        PhysicsMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderState* ca = StateOfShape(a);
    const ColliderState* cb = StateOfShape(b);
    if (!ca || !cb) {
        return true;  // A compound against a triangle of a mesh: the mesh's owner was checked already.
    }
    return World::Get().ShouldCollide(ca, cb);
}

/// Whether the object stands as it stood at the last step: a sleeping body, or a static or trigger object that
/// nothing moved, reshaped or resurfaced since. A body's is whether it slept as the step began, which the pairs'
/// tests ask before the solver wakes anything.
bool IsResting(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return info && info->resting;
}

/// Whether the object stood still through the step: resting when it began, and a body still asleep after the
/// solver. Bullet left the manifolds of two still objects as the last step left them.
bool IsStill(const btCollisionObject* object, const ObjectInfo& info) {
    return info.resting && (info.kind != ObjectKind::Body || !object->isActive());
}

bool IsStill(const ColliderState& c) {
    if (c.dirty || !c.attached || c.wheel) {
        return false;
    }
    if (c.object) {
        return c.info.still;
    }
    return c.body && c.body->rigid && c.body->info.still;
}

/// A body with no solid collider of its own (a kinematic part that only carries a trigger) touches nothing.
bool IsShapeless(const btCollisionObject* object) {
    return object->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
}

/// Brings a moved object's bounds up to date in the broadphase. A body without a shape touches nothing and no
/// query hits it, so its bounds stay where its last change of shape left them: the car's parts that only carry
/// triggers no longer join the moving objects that each step pairs against the level and each wheel's cast passes.
void MoveBounds(btCollisionWorld& world, btCollisionObject& object) {
    if (object.getBroadphaseHandle() && !IsShapeless(&object)) {
        world.updateSingleAabb(&object);
    }
}

/// Bullet tests every pair that touches a trigger at every step, since a trigger never sleeps. A pair that has
/// been tested before and of which neither side moved since touches as it did, so its last manifold stands: the
/// props resting in a level's triggers and on its ground cost nothing.
/// A pair not tested before: a manifold of two resting objects that it begins is new, so none is carried over.
/// Out of line, so that the usual pair costs no more than a jump.
[[gnu::noinline]] void TestNewPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm && IsResting(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
        IsResting(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
        World::Get().RestingPairTested();
    }
}

/// The dispatches of the world's steps, counted from 2 at the first, so that a body never noted (at 0) is not taken
/// for one noted at the last.
uint64_t stepDispatch = 1;

/// Whether the step's dispatch finds the object as its last one tested it: a body standing exactly where it stood
/// then, or a static or trigger object that nothing changed since the last step.
bool StandsAsTested(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) {
        return false;
    }
    return info->kind == ObjectKind::Body ? info->unmovedAt == stepDispatch : info->resting;
}

/// Whether a pair's test keeps nothing that changes with the steps: a trigger's test of convex shapes (see
/// `TriggerOverlaps`), whose point is written afresh each time, or two convex shapes with no point, which the same
/// poses leave with none. A point kept between steps ages, and a compound's parts may change without a count of
/// changes.
bool KeepsNothing(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b,
                  btManifoldArray& scratch) {
    const int typeA = a->getCollisionShape()->getShapeType();
    const int typeB = b->getCollisionShape()->getShapeType();
    if (!btBroadphaseProxy::isConvex(typeA) || !btBroadphaseProxy::isConvex(typeB)) {
        return false;
    }
    const auto overlapShape = [](int type) {
        return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
               type == CONVEX_HULL_SHAPE_PROXYTYPE;
    };
    if ((!a->hasContactResponse() || !b->hasContactResponse()) && overlapShape(typeA) && overlapShape(typeB) &&
        !(typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)) {
        return true;
    }
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    for (int i = 0; i < scratch.size(); ++i) {
        if (scratch[i]->getNumContacts() > 0) {
            return false;
        }
    }
    return true;
}

/// Tests a pair unless it stands as it was tested last; whether it was tested. With `scratch` given (by a step's
/// dispatch that found some body unmoved), a pair that keeps nothing of its own and whose two sides stand as its last
/// test found them counts as tested, its manifold as that test left it.
[[gnu::always_inline]] inline bool TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                            const btDispatcherInfo& info, btManifoldArray* scratch) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && IsResting(a) && IsResting(b)) {
        return false;
    }
    if (IsShapeless(a) || IsShapeless(b)) {
        return false;  // The pair stays known, so that it is tested as soon as the body has a shape.
    }
    if (!pair.m_algorithm) {
        TestNewPair(pair, dispatcher, info);
        return true;
    }
    // An awake body that stands exactly where its last test found it (a floe afloat, lifted as much as it
    // weighs) meets what stands as it stood as it met it then: the same test would write what its manifold holds.
    if (scratch && StandsAsTested(a) && StandsAsTested(b) && KeepsNothing(pair, a, b, *scratch)) {
        return true;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    TestPair(pair, dispatcher, info, nullptr);
}

/// A step's dispatch begins: each body that did not rest as it began is noted where it stands, and found unmoved
/// when it stands exactly where the last step's dispatch tested its pairs. A body given another shape, layer or
/// filter has its pairs' tests dropped, and they begin afresh; Bullet's count of changes to a body grows with every
/// velocity the solver writes, and tells nothing here. Any other dispatch (a query's) tests pairs where their
/// objects stand then, so the next step's finds none unmoved. Whether it found any unmoved.
bool NoteWhereBodiesStand(const std::vector<btCollisionObject*>* unsettled) {
    ++stepDispatch;
    if (!unsettled) {
        ++stepDispatch;
        return false;
    }
    bool any = false;
    for (const btCollisionObject* object : *unsettled) {
        auto* info = static_cast<ObjectInfo*>(object->getUserPointer());
        if (!info || info->kind != ObjectKind::Body) {
            continue;
        }
        const btTransform& pose = object->getWorldTransform();
        if (info->testedAt + 1 == stepDispatch && SameBits(info->testedPose, pose)) {
            info->unmovedAt = stepDispatch;
            any = true;
        }
        info->testedPose = pose;
        info->testedAt = stepDispatch;
    }
    return any;
}

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return World::Get().ShouldCollideObjects(static_cast<const btCollisionObject*>(a->m_clientObject),
                                                 static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

/// The broadphase offers every pair whose bounds meet at every step, and a pair it keeps already stays kept
/// whatever the filter says of it then: such a pair is found and left as it is, without asking the filter. The
/// car's own parts meet each other at every step while it drives.
///
/// It also keeps each object's partners in its pairs with the pair's place in the list, so that a step finds the
/// pairs of the few objects that moved without walking the whole list, and the pairs added or cleaned since the last
/// dispatch. A pair is added at the end of the list, and the last one takes the place of a pair taken out.
class PairCache : public btHashedOverlappingPairCache {
public:
    using ProxyPair = std::pair<btBroadphaseProxy*, btBroadphaseProxy*>;

    PairCache() {
        // Room that a level's steps do not outgrow: a step allocates nothing once warm.
        fresh.reserve(256);
        cleaned.reserve(256);
        places_.reserve(256);
        order_.reserve(256);
        removals_.reserve(256);
    }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        if (btBroadphasePair* kept = findPair(a, b)) {
            return kept;
        }
        btBroadphasePair* added = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (added) {
            ObjectInfo* ia = InfoOf(a);
            ObjectInfo* ib = InfoOf(b);
            const int place = getNumOverlappingPairs() - 1;
            if (ia && ib && added == &getOverlappingPairArray()[place]) {
                Add(ia->partners, {b, place});
                Add(ib->partners, {a, place});
            } else {
                unindexed = true;
            }
            fresh.emplace_back(a, b);
        }
        return added;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        if (const btBroadphasePair* pair = findPair(a, b); pair && !unindexed) {
            btBroadphasePairArray& pairs = getOverlappingPairArray();
            const int place = int(pair - &pairs[0]);
            Forget(InfoOf(a)->partners, b);
            Forget(InfoOf(b)->partners, a);
            const int last = pairs.size() - 1;
            if (place != last) {
                btBroadphaseProxy* p0 = pairs[last].m_pProxy0;
                btBroadphaseProxy* p1 = pairs[last].m_pProxy1;
                Move(InfoOf(p0)->partners, p1, place);
                Move(InfoOf(p1)->partners, p0, place);
            }
        }
        return btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    }

    /// Whether the pair at `place` is the one of these two proxies; the list is never sorted (that is done only
    /// with deferred removals), so it always is while the partners are kept.
    bool At(int place, const btBroadphaseProxy* a, const btBroadphaseProxy* b) const {
        const btBroadphasePairArray& pairs = getOverlappingPairArray();
        if (place < 0 || place >= pairs.size()) {
            return false;
        }
        const btBroadphasePair& pair = pairs[place];
        return (pair.m_pProxy0 == a && pair.m_pProxy1 == b) || (pair.m_pProxy0 == b && pair.m_pProxy1 == a);
    }

    /// Adds the places of `proxy`'s pairs with the partners `wanted` takes to `places`; false, with `places` of no
    /// use, when a kept place no longer holds its pair.
    template <class Wanted>
    bool AddPlaces(btBroadphaseProxy* proxy, Wanted wanted, std::vector<int>& places) const {
        for (const PairPartner& partner : InfoOf(proxy)->partners) {
            if (!wanted(partner.proxy)) {
                continue;
            }
            if (!At(partner.place, proxy, partner.proxy)) {
                return false;
            }
            places.push_back(partner.place);
        }
        return true;
    }

    /// The places gathered in the order of the list, each once.
    static void SortPlaces(std::vector<int>& places) {
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }

    /// Also what cleaning all of a proxy's pairs calls for each.
    void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) override {
        cleaned.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
        btHashedOverlappingPairCache::cleanOverlappingPair(pair, dispatcher);
    }

    /// A proxy's pairs cleaned as it goes, from its partners: Bullet's own walks every pair of the world for each
    /// proxy, so a level unloaded one collider at a time cost the square of its pairs. The same pairs are cleaned
    /// in the same order, that of the list.
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        places_.clear();
        if (unindexed || InfoOf(proxy) == nullptr ||
            !AddPlaces(proxy, [](const btBroadphaseProxy*) { return true; }, places_)) {
            btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
            return;
        }
        SortPlaces(places_);
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        for (const int place : places_) {
            cleanOverlappingPair(pairs[place], dispatcher);
        }
    }

    /// A proxy's pairs removed as it is destroyed, from its partners. Bullet's own walks the list from its start
    /// and removes each pair of the proxy it meets, the last pair taking the emptied place and being looked at
    /// there next; so the pair removed is always the proxy's at the lowest place. The same removals are made here
    /// in that order, worked out from the places, so that the list is left as Bullet's own would leave it.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        const ObjectInfo* info = InfoOf(proxy);
        if (info == nullptr || unindexed) {
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
            return;
        }
        order_.assign(info->partners.begin(), info->partners.end());
        for (const PairPartner& partner : order_) {
            if (!At(partner.place, proxy, partner.proxy)) {
                btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
                return;
            }
        }
        std::sort(order_.begin(), order_.end(),
                  [](const PairPartner& a, const PairPartner& b) { return a.place < b.place; });
        removals_.clear();
        int last = getNumOverlappingPairs() - 1;
        for (size_t head = 0, end = order_.size(); head < end; --last) {
            const PairPartner next = order_[head++];
            removals_.push_back(next.proxy);
            // The last pair takes the emptied place; when it is the proxy's too, it is the next to go.
            if (next.place != last && head < end && order_[end - 1].place == last) {
                --end;
                --head;
                order_[head] = {order_[end].proxy, next.place};
            }
        }
        for (btBroadphaseProxy* partner : removals_) {
            removeOverlappingPair(proxy, partner, dispatcher);
        }
    }

    /// A proxy destroyed with its object: the pairs noted with it since the last dispatch went with it, and by the
    /// next its memory may be another proxy's.
    void ForgetProxy(const btBroadphaseProxy* proxy) {
        const auto with = [&](const ProxyPair& p) { return p.first == proxy || p.second == proxy; };
        std::erase_if(fresh, with);
        std::erase_if(cleaned, with);
    }

    /// The place of a pair in the list, or -1.
    int IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b) {
        const btBroadphasePair* pair = findPair(a, b);
        return pair ? int(pair - &getOverlappingPairArray()[0]) : -1;
    }

    static ObjectInfo* InfoOf(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
    }

    std::vector<ProxyPair> fresh;    ///< Pairs added since the last dispatch.
    std::vector<ProxyPair> cleaned;  ///< Pairs whose tests were dropped since the last dispatch.
    bool unindexed = false;          ///< Some pair has a side with no object of ours: partners are no guide.

private:
    // Scratch for cleaning and removing a proxy's pairs.
    std::vector<int> places_;
    std::vector<PairPartner> order_;
    std::vector<btBroadphaseProxy*> removals_;

    static void Add(std::vector<PairPartner>& partners, PairPartner partner) {
        if (partners.capacity() == 0) {
            partners.reserve(8);
        }
        partners.push_back(partner);
    }
    static void Forget(std::vector<PairPartner>& partners, const btBroadphaseProxy* partner) {
        const auto found = std::find_if(partners.begin(), partners.end(),
                                        [&](const PairPartner& p) { return p.proxy == partner; });
        if (found != partners.end()) {
            *found = partners.back();
            partners.pop_back();
        }
    }
    static void Move(std::vector<PairPartner>& partners, const btBroadphaseProxy* partner, int place) {
        for (PairPartner& p : partners) {
            if (p.proxy == partner) {
                p.place = place;
                return;
            }
        }
    }
};

bool IsTrigger(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return info && info->kind == ObjectKind::Trigger;
}

/// Also filters continuous detection's sweeps, which skip the broadphase's filter.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    /// A pair is tested while either side is awake, and a trigger counts as awake: it reports static and
    /// sleeping partners too. (It sleeps to Bullet, so that the islands' pass over the manifolds passes by its
    /// pairs with what sleeps, as it does those of two static or sleeping objects.)
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive() && !IsTrigger(a) && !IsTrigger(b)) {
            return false;
        }
        return a->checkCollideWith(b) && b->checkCollideWith(a) && World::Get().ShouldCollideObjects(a, b);
    }
    /// The pairs in the order Bullet keeps them, as its own pass goes, but with the near callback called
    /// directly: most pairs of a level rest, and the two calls through pointers on the way cost more than the
    /// callback's look at them.
    /// With `tested` given, the places of the pairs tested are added to it, in order. With `unsettled` given (the
    /// objects that did not rest as the step began), only their pairs and those added or cleaned since the last
    /// dispatch are looked at: a pair of two resting objects with a test kept is passed by in any case, and one
    /// of two resting objects that had none is either new, cleaned or one that nothing could test.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info, btDispatcher*) override {
        auto& pairCache = static_cast<PairCache&>(*cache);
        btBroadphasePairArray& pairs = pairCache.getOverlappingPairArray();
        btManifoldArray* scratch = NoteWhereBodiesStand(unsettled) ? &scratch_ : nullptr;
        bool found = unsettled && !pairCache.unindexed;
        if (found) {
            places_.clear();
            places_.reserve(1024);  // Once: a step allocates nothing once warm.
            for (btCollisionObject* object : *unsettled) {
                btBroadphaseProxy* proxy = object->getBroadphaseHandle();
                if (proxy && !pairCache.AddPlaces(proxy, [](const btBroadphaseProxy*) { return true; }, places_)) {
                    found = false;
                    break;
                }
            }
            pairCache.unindexed |= !found;
        }
        if (found) {
            for (const auto& list : {&pairCache.fresh, &pairCache.cleaned}) {
                for (const auto& [a, b] : *list) {
                    if (const int place = pairCache.IndexOf(a, b); place >= 0) {
                        places_.push_back(place);
                    }
                }
            }
            PairCache::SortPlaces(places_);
            for (const int i : places_) {
                if (TestPair(pairs[i], *this, info, scratch) && tested) {
                    tested->push_back(i);
                }
            }
        } else {
            for (int i = 0; i < pairs.size(); ++i) {
                if (TestPair(pairs[i], *this, info, scratch) && tested) {
                    tested->push_back(i);
                }
            }
        }
        pairCache.fresh.clear();
        pairCache.cleaned.clear();
        dispatched = tested != nullptr;
    }

    std::vector<int>* tested = nullptr;
    const std::vector<btCollisionObject*>* unsettled = nullptr;
    bool dispatched = false;  ///< The pairs were dispatched while `tested` was given.

    /// Each manifold is kept on the lists of both its objects, so that the manifolds of a few objects are found
    /// without walking all of them.
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
        for (const btCollisionObject* object : {a, b}) {
            if (ObjectInfo* info = InfoOf(object)) {
                if (info->manifolds.capacity() == 0) {
                    info->manifolds.reserve(8);
                }
                info->manifolds.push_back(manifold);
            } else {
                ++untracked_;  // A query's own object: the solver's view below is no guide while it stands.
            }
        }
        return manifold;
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        if (Unlist(orphans_, manifold)) {
            // Its objects may be gone: it is on no list.
            untracked_ -= 2;
            btCollisionDispatcher::releaseManifold(manifold);
            return;
        }
        for (const btCollisionObject* object : {manifold->getBody0(), manifold->getBody1()}) {
            if (ObjectInfo* info = InfoOf(object)) {
                Unlist(info->manifolds, manifold);
            } else {
                --untracked_;
            }
        }
        btCollisionDispatcher::releaseManifold(manifold);
    }

    /// An object taken out of the world: its pairs' manifolds went with it, but a predictive contact made for a
    /// fast body at the last step stays until the next step lets it go, when the object may have been freed. Such
    /// a manifold leaves both sides' lists and is released without reading them; while it stands the solver is
    /// shown every manifold, as it is while any manifold has a side that is no object of the world's.
    void Forget(const btCollisionObject* object) {
        ObjectInfo* info = InfoOf(object);
        if (!info) {
            return;
        }
        for (btPersistentManifold* manifold : info->manifolds) {
            ObjectInfo* partner =
                InfoOf(manifold->getBody0() == object ? manifold->getBody1() : manifold->getBody0());
            if (partner) {
                Unlist(partner->manifolds, manifold);
            }
            orphans_.push_back(manifold);
            untracked_ += partner ? 2 : 1;  // A side that is no object of the world's was counted as it came.
        }
        info->manifolds.clear();
    }

    /// While the solver runs, the manifolds it is shown are those its islands can take: Bullet's islands pass
    /// over every manifold and take those with a side awake (a kinematic side waking the other), so the
    /// manifolds of two sleeping objects (a standing wall's bricks on each other and on the ground) are passed
    /// by. The view holds the manifolds of every object that is awake as it is asked for, and of every partner of
    /// an awake kinematic body, in the dispatcher's order: a manifold left out has two sides asleep that nothing
    /// wakes during the pass. It is found again each time it is asked for, as the islands' pass asks after it
    /// has put islands to sleep and woken others. (The solver's world asks once before, for the solver's
    /// preparation, which the sequential solver does not use: that first answer is the whole count.)
    void ShowAwake(const std::vector<std::pair<btCollisionObject*, int>>* unfixed,
                   const std::vector<btCollisionObject*>* kinematic) {
        unfixed_ = unfixed;
        kinematic_ = kinematic;
        asked_ = 0;
    }
    int getNumManifolds() const override {
        if (!unfixed_ || untracked_ != 0 || ++asked_ == 1) {
            return btCollisionDispatcher::getNumManifolds();
        }
        FindAwakeManifolds();
        return int(awakeManifolds_.size());
    }
    btPersistentManifold** getInternalManifoldPointer() override {
        if (!unfixed_ || untracked_ != 0 || asked_ < 2) {
            return btCollisionDispatcher::getInternalManifoldPointer();
        }
        return awakeManifolds_.data();
    }
    btPersistentManifold* getManifoldByIndexInternal(int index) override {
        if (!unfixed_ || untracked_ != 0 || asked_ < 2) {
            return btCollisionDispatcher::getManifoldByIndexInternal(index);
        }
        return awakeManifolds_[index];
    }

private:
    static ObjectInfo* InfoOf(const btCollisionObject* object) {
        return object ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
    }
    /// Takes the manifold off the list (its order does not count); whether it was on it.
    static bool Unlist(std::vector<btPersistentManifold*>& list, const btPersistentManifold* manifold) {
        const auto found = std::find(list.begin(), list.end(), manifold);
        if (found == list.end()) {
            return false;
        }
        *found = list.back();
        list.pop_back();
        return true;
    }
    static bool Awake(const btCollisionObject* object) {
        return object->getActivationState() != ISLAND_SLEEPING;
    }
    void AddManifolds(const btCollisionObject* object) const {
        const ObjectInfo* info = InfoOf(object);
        awakeManifolds_.insert(awakeManifolds_.end(), info->manifolds.begin(), info->manifolds.end());
    }
    void FindAwakeManifolds() const {
        awakeManifolds_.clear();
        awakeManifolds_.reserve(1024);  // Once: a step allocates nothing once warm.
        for (const auto& [object, place] : *unfixed_) {
            if (Awake(object)) {
                AddManifolds(object);
            }
        }
        for (const btCollisionObject* object : *kinematic_) {
            if (!Awake(object)) {
                continue;
            }
            AddManifolds(object);
            for (const btPersistentManifold* manifold : InfoOf(object)->manifolds) {
                AddManifolds(manifold->getBody0() == object ? manifold->getBody1() : manifold->getBody0());
            }
        }
        std::sort(awakeManifolds_.begin(), awakeManifolds_.end(),
                  [](const btPersistentManifold* x, const btPersistentManifold* y) {
                      return x->m_index1a < y->m_index1a;
                  });
        awakeManifolds_.erase(std::unique(awakeManifolds_.begin(), awakeManifolds_.end()), awakeManifolds_.end());
    }

    std::vector<int> places_;
    btManifoldArray scratch_;  ///< A pair's manifolds, looked at as it is passed by or not.
    int untracked_ = 0;  ///< Sides of manifolds that are no object of the world's, or whose object went.
    std::vector<btPersistentManifold*> orphans_;  ///< Manifolds that outlived an object's removal (see `Forget`).
    const std::vector<std::pair<btCollisionObject*, int>>* unfixed_ = nullptr;
    const std::vector<btCollisionObject*>* kinematic_ = nullptr;
    mutable std::vector<btPersistentManifold*> awakeManifolds_;
    mutable int asked_ = 0;  ///< Times the count was asked for since the solver began.
};

/// Bullet refreshes the bounds of every awake object before each step, and triggers never sleep. Only the solver
/// moves a moving body, though: the world itself refreshes the bounds of a static collider, a trigger or a
/// kinematic body whenever it moves one, so the pass leaves those alone.
/// Islands as Bullet finds them, united pair by pair in the order of the broadphase's list, but from the pairs of
/// the bodies that can join an island alone (moving bodies with contact responses): the walk over every pair of
/// the level, the resting props' in its zones among them, is left out.
///
/// The passes before and after uniting the islands write the same values into every static and kinematic object
/// at every step (no island, no solver body, a whole step's fraction), and the solver asks only whether an object
/// has a solver body yet. Once every object has been through both passes with the world's objects as they are,
/// they look only at the bodies the solver moves; an object that comes, goes or switches between kinematic and
/// moving has all of them go through both passes again.
class IslandManager : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        everyObject_ = Unsettled(*world);
        const auto& unfixed = Unfixed(*world);
        int index = 0;
        if (everyObject_) {
            btCollisionObjectArray& objects = world->getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) {
                btCollisionObject* object = objects[i];
                if (!object->isStaticOrKinematicObject()) {
                    object->setIslandTag(index++);
                }
                object->setCompanionId(-1);
                object->setHitFraction(1);
            }
        } else {
            for (const auto& [object, place] : unfixed) {
                object->setIslandTag(index++);
                object->setCompanionId(-1);
                object->setHitFraction(1);
            }
        }
        initUnionFind(index);
        auto& cache = static_cast<PairCache&>(*world->getPairCache());
        if (cache.unindexed) {
            findUnions(dispatcher, world);
            return;
        }
        places_.clear();
        places_.reserve(1024);  // Once: a step allocates nothing once warm.
        for (btCollisionObject* object : Merging(*world)) {
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            const auto merges = [](const btBroadphaseProxy* other) {
                return static_cast<const btCollisionObject*>(other->m_clientObject)->mergesSimulationIslands();
            };
            if (!cache.AddPlaces(proxy, merges, places_)) {
                cache.unindexed = true;
                findUnions(dispatcher, world);
                return;
            }
        }
        PairCache::SortPlaces(places_);
        const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
        for (const int place : places_) {
            const auto* a = static_cast<const btCollisionObject*>(pairs[place].m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pairs[place].m_pProxy1->m_clientObject);
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        if (everyObject_) {
            btSimulationIslandManager::storeIslandActivationState(world);
            Settled(*world);
            return;
        }
        int index = 0;
        for (const auto& [object, place] : Unfixed(*world)) {
            object->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = place;  // Where the island's object stands in the world.
            object->setCompanionId(-1);
            ++index;
        }
    }

private:
    /// The objects in the broadphase that can join an island, in the world's order.
    static const std::vector<btCollisionObject*>& Merging(btCollisionWorld& world);
    /// The objects neither static nor kinematic, with their places in the world's order.
    static const std::vector<std::pair<btCollisionObject*, int>>& Unfixed(btCollisionWorld& world);
    /// Whether every object is to go through the passes; after `Settled`, none is until the objects change.
    static bool Unsettled(btCollisionWorld& world);
    static void Settled(btCollisionWorld& world);

    std::vector<int> places_;
    bool everyObject_ = true;
};

/// Bullet's solver, which is handed the islands' bodies in groups. A body of a group that no joint holds and
/// that has no point in any manifold only takes the forces and torque given to it for the step and the change of
/// its spin's own gyroscopic pull: the solver's sweeps leave it alone. Such bodies are set up and written back by
/// the solver's own functions without the rest of its work, which is left to the rest of the group; the
/// contacts' and joints' rows refer to their bodies by place, so a body left out changes no row's arithmetic. A
/// manifold with no point between two of the group's moving bodies makes no row either and is left out; one with
/// a static or kinematic side is kept, since it sets up that side too. The gyroscopic change of a body that does
/// not spin at all (each of its three rates a zero) is a zero that its velocity's sum leaves as it is, and is
/// not worked out. A floating prop held up by its lift is such a body at every step.
class Solver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* draw, btDispatcher* dispatcher) override {
        // A member of the group is told by its solver mark, which the solver clears before it sets up a body.
        for (int i = 0; i < numBodies; ++i) {
            bodies[i]->setCompanionId(i);
        }
        const auto member = [&](const btCollisionObject* object) {
            const int at = object->getCompanionId();
            return at >= 0 && at < numBodies && bodies[at] == object ? at : -1;
        };
        const auto moving = [](const btCollisionObject* object) {
            const btRigidBody* body = btRigidBody::upcast(object);
            return body && body->getInvMass() != 0;
        };
        busy_.assign(size_t(numBodies), 0);
        kept_.clear();
        for (int i = 0; i < numManifolds; ++i) {
            btPersistentManifold* manifold = manifolds[i];
            const int a = member(manifold->getBody0());
            const int b = member(manifold->getBody1());
            if (manifold->getNumContacts() == 0 && a >= 0 && b >= 0 && moving(bodies[a]) && moving(bodies[b])) {
                continue;
            }
            kept_.push_back(manifold);
            for (const int at : {a, b}) {
                if (at >= 0) {
                    busy_[size_t(at)] = 1;
                }
            }
        }
        for (int i = 0; i < numConstraints; ++i) {
            for (const btCollisionObject* object : {&constraints[i]->getRigidBodyA(), &constraints[i]->getRigidBodyB()}) {
                if (const int at = member(object); at >= 0) {
                    busy_[size_t(at)] = 1;
                }
            }
        }
        spinning_.clear();
        still_.clear();
        rest_.clear();
        for (int i = 0; i < numBodies; ++i) {
            btCollisionObject* object = bodies[i];
            object->setCompanionId(-1);
            if (busy_[size_t(i)] || !moving(object)) {
                rest_.push_back(object);
                continue;
            }
            const btRigidBody& body = *btRigidBody::upcast(object);
            const btVector3& spin = body.getAngularVelocity();
            const bool still = spin.x() == 0 && spin.y() == 0 && spin.z() == 0 &&
                               (body.getFlags() &
                                (BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)) == 0;
            (still ? still_ : spinning_).push_back(object);
        }
        if (spinning_.size() + still_.size() > 0) {
            m_fixedBodyId = -1;
            m_tmpSolverBodyPool.resizeNoInitialize(0);
            if (!spinning_.empty()) {
                convertBodies(spinning_.data(), int(spinning_.size()), info);
            }
            for (btCollisionObject* object : still_) {
                getOrInitSolverBody(*object, info.m_timeStep);
            }
            writeBackBodies(0, m_tmpSolverBodyPool.size(), info);
            m_tmpSolverBodyPool.resizeNoInitialize(0);
        }
        if (rest_.empty() && kept_.empty() && numConstraints == 0) {
            return 0;
        }
        return btSequentialImpulseConstraintSolver::solveGroup(rest_.data(), int(rest_.size()), kept_.data(),
                                                               int(kept_.size()), constraints, numConstraints, info,
                                                               draw, dispatcher);
    }

protected:
    /// One sweep over the group's rows. While the rows are taken in the order they were set up in (no random order)
    /// and each contact's friction after all the contacts, and Bullet resolves a row with its plain functions, the
    /// sweep is Bullet's own with those functions' arithmetic written out in it, operation by operation: the joints'
    /// rows while their count of sweeps lasts, then, within the contacts' count, the joints' obsolete hooks, the
    /// contacts, their friction and their rolling friction. The largest square of a row's change is what it gives
    /// back, as Bullet's sweep does, and ends the sweeps when it is zero.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* draw) override {
        if ((info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0 ||
            m_resolveSingleConstraintRowGeneric != plainGeneric_ ||
            m_resolveSingleConstraintRowLowerLimit != plainLowerLimit_) {
            return btSequentialImpulseConstraintSolver::solveSingleIteration(
                iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
        }
        btScalar residual = 0;
        for (const btSolverConstraint& row : All(m_tmpSolverNonContactConstraintPool)) {
            if (iteration < row.m_overrideNumSolverIterations) {
                Resolve<true>(row, residual);
            }
        }
        if (iteration >= info.m_numIterations) {
            return residual;
        }
        for (int j = 0; j < numConstraints; ++j) {
            if (constraints[j]->isEnabled()) {
                const int a = getOrInitSolverBody(constraints[j]->getRigidBodyA(), info.m_timeStep);
                const int b = getOrInitSolverBody(constraints[j]->getRigidBodyB(), info.m_timeStep);
                constraints[j]->solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b],
                                                        info.m_timeStep);
            }
        }
        const std::span<btSolverConstraint> contacts = All(m_tmpSolverContactConstraintPool);
        for (const btSolverConstraint& row : contacts) {
            Resolve<false>(row, residual);
        }
        for (btSolverConstraint& row : All(m_tmpSolverContactFrictionConstraintPool)) {
            const btScalar total = contacts[size_t(row.m_frictionIndex)].m_appliedImpulse;
            if (total > btScalar(0)) {
                row.m_lowerLimit = -(row.m_friction * total);
                row.m_upperLimit = row.m_friction * total;
                Resolve<true>(row, residual);
            }
        }
        for (btSolverConstraint& row : All(m_tmpSolverContactRollingFrictionConstraintPool)) {
            const btScalar total = contacts[size_t(row.m_frictionIndex)].m_appliedImpulse;
            if (total > btScalar(0)) {
                btScalar magnitude = row.m_friction * total;
                if (magnitude > row.m_friction) {
                    magnitude = row.m_friction;
                }
                row.m_lowerLimit = -magnitude;
                row.m_upperLimit = magnitude;
                Resolve<true>(row, residual);
            }
        }
        return residual;
    }

private:
    template <typename T>
    static std::span<T> All(btAlignedObjectArray<T>& array) {
        return {array.size() > 0 ? &array[0] : nullptr, size_t(array.size())};
    }

    /// Resolves a row and keeps the largest square of the changes of the rows resolved in the sweep.
    template <bool kUpper>
    [[gnu::always_inline]] void Resolve(const btSolverConstraint& row, btScalar& residual) {
        btSolverBody* bodies = &m_tmpSolverBodyPool[0];
        const btScalar change = Resolve<kUpper>(bodies[row.m_solverBodyIdA], bodies[row.m_solverBodyIdB], row);
        residual = btMax(residual, change * change);
    }
    /// Bullet's plain resolution of a row between two solver bodies, the same operations in the same order: the
    /// change of the row's impulse towards its target, held within its limits (the upper one only if `kUpper`),
    /// applied to each body that moves, and given back over the row's diagonal.
    template <bool kUpper>
    [[gnu::always_inline]] static btScalar Resolve(btSolverBody& bodyA, btSolverBody& bodyB,
                                                   const btSolverConstraint& c) {
        const Lanes normalA = LanesOf(c.m_contactNormal1), normalB = LanesOf(c.m_contactNormal2);
        const btScalar applied = c.m_appliedImpulse;
        btScalar deltaImpulse = c.m_rhs - applied * c.m_cfm;
        const btScalar deltaVel1Dotn = Dot(normalA, LanesOf(bodyA.m_deltaLinearVelocity)) +
                                       Dot(LanesOf(c.m_relpos1CrossNormal), LanesOf(bodyA.m_deltaAngularVelocity));
        const btScalar deltaVel2Dotn = Dot(normalB, LanesOf(bodyB.m_deltaLinearVelocity)) +
                                       Dot(LanesOf(c.m_relpos2CrossNormal), LanesOf(bodyB.m_deltaAngularVelocity));
        deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
        deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
        const btScalar sum = applied + deltaImpulse;
        if (sum < c.m_lowerLimit) {
            deltaImpulse = c.m_lowerLimit - applied;
            c.m_appliedImpulse = c.m_lowerLimit;
        } else if (kUpper && sum > c.m_upperLimit) {
            deltaImpulse = c.m_upperLimit - applied;
            c.m_appliedImpulse = c.m_upperLimit;
        } else {
            c.m_appliedImpulse = sum;
        }
        Apply(bodyA, normalA, LanesOf(c.m_angularComponentA), deltaImpulse);
        Apply(bodyB, normalB, LanesOf(c.m_angularComponentB), deltaImpulse);
        return btScalar(deltaImpulse * (1. / c.m_jacDiagABInv));
    }
    /// A vector's three numbers and the fourth beside them, worked out lane by lane with the same operations as
    /// the three. The library's vectors never read the fourth number of these sums (a solver body's changes of
    /// velocity are added to its velocities and read in dot and cross products by their three numbers alone).
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(sizeof(btVector3) == sizeof(Lanes), "the library's vectors hold four floats");
    [[gnu::always_inline]] static Lanes LanesOf(const btVector3& v) {
        Lanes lanes;
        std::memcpy(&lanes, v.m_floats, sizeof(lanes));
        return lanes;
    }
    [[gnu::always_inline]] static void Store(btVector3& v, Lanes lanes) {
        std::memcpy(v.m_floats, &lanes, sizeof(lanes));
    }
    /// The first numbers' product, plus the second's, plus the third's, as the library's dot product sums them.
    [[gnu::always_inline]] static btScalar Dot(Lanes a, Lanes b) {
        const Lanes products = a * b;
        return products[0] + products[1] + products[2];
    }
    /// A row's impulse on a body that moves: its normal times the body's inverse mass, times the impulse, times
    /// the body's linear factor, and the row's angular part times the impulse times the body's angular factor.
    [[gnu::always_inline]] static void Apply(btSolverBody& body, Lanes normal, Lanes angular, btScalar impulse) {
        if (!body.m_originalBody) {
            return;
        }
        const Lanes linear = normal * LanesOf(body.m_invMass) * impulse * LanesOf(body.m_linearFactor);
        const Lanes turn = angular * (impulse * LanesOf(body.m_angularFactor));
        Store(body.m_deltaLinearVelocity, LanesOf(body.m_deltaLinearVelocity) + linear);
        Store(body.m_deltaAngularVelocity, LanesOf(body.m_deltaAngularVelocity) + turn);
    }

    const btSingleConstraintRowSolver plainGeneric_ = getScalarConstraintRowSolverGeneric();
    const btSingleConstraintRowSolver plainLowerLimit_ = getScalarConstraintRowSolverLowerLimit();
    std::vector<uint8_t> busy_;  ///< Whether each of the group's bodies takes part in a row.
    std::vector<btCollisionObject*> spinning_, still_, rest_;
    std::vector<btPersistentManifold*> kept_;
};

/// Bullet's world, whose passes over every object at each step look at lists of the objects they act on, in the
/// world's order: a level's static colliders, triggers and kinematic props are most of its objects.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager();
    }
    /// Bullet's world leaves the last step's sweeps ahead to the dispatcher's pool when it goes; one taken from the
    /// heap past the pool (a scene of many touching pairs) would stay there for good.
    ~DynamicsWorld() override { releasePredictiveContacts(); }

    /// The manifolds of continuous detection's sweeps ahead of this step, which belong to no pair.
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const { return m_predictiveManifolds; }

    void updateAabbs() override {
        for (btCollisionObject* object : Lists().moving) {
            if (object->isActive()) {
                MoveBounds(*this, *object);
            }
        }
    }

    /// Bullet predicts the pose of every awake body here only to sweep ahead of those that continuous detection
    /// follows; the others are only given their whole step's fraction, without a prediction that goes unused.
    void createPredictiveContacts(btScalar timeStep) override {
        if (!stepped_) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            } else {
                m_nonStaticRigidBodies[i]->setHitFraction(1);
            }
        }
    }

    /// What a kinematic body's next velocities are derived from, kept for those awake.
    void saveKinematicState(btScalar timeStep) override {
        for (btCollisionObject* object : Lists().kinematic) {
            if (object->getActivationState() != ISLAND_SLEEPING) {
                static_cast<btRigidBody*>(object)->saveKinematicState(timeStep);
            }
        }
    }

    /// Bullet's passes over every body for gravity, damping with the prediction of each pose and the clearing of
    /// forces go through these bodies when the world names them (`Stepped`): a body left out has slept since
    /// before the last step and nothing has been given to it since, so those passes wrote the same values into it
    /// at the last step that they would write now (no gravity while asleep, its zero velocities damped to zero,
    /// its pose predicted at zero speed from the pose it has kept, no force). Each pass acts on each body alone,
    /// so the order of the bodies changes nothing. The bodies named stand for Bullet's own list only while that
    /// holds the world's bodies alone, all of them.
    void Stepped(const std::vector<btRigidBody*>* bodies, size_t count) {
        stepped_ = bodies && count == size_t(m_nonStaticRigidBodies.size()) && OwnBodies() == count ? bodies : nullptr;
    }

    void applyGravity() override {
        if (!stepped_) {
            btDiscreteDynamicsWorld::applyGravity();
            return;
        }
        for (btRigidBody* body : *stepped_) {
            if (body->isActive()) {
                body->applyGravity();
            }
        }
    }

    void predictUnconstraintMotion(btScalar timeStep) override {
        if (!stepped_) {
            btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
            return;
        }
        for (btRigidBody* body : *stepped_) {
            if (!body->isStaticOrKinematicObject()) {
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    }

    void clearForces() override {
        if (!stepped_) {
            btDiscreteDynamicsWorld::clearForces();
            return;
        }
        for (btRigidBody* body : *stepped_) {
            body->clearForces();
        }
    }

    /// Bullet's pass over every body that updates its sleeping state changes nothing in a static or kinematic
    /// body asleep: its time spent still is not counted while it sleeps, it still wants to sleep and is set asleep
    /// as it is. Such a body is passed by, and a sleeping body the solver moves only has its velocities set to
    /// zero (which counts as a change of it), as Bullet's pass does; every other body goes through that pass as
    /// it is, less its zeroing of a sleeping body's velocities, which no body past the first test reaches. While
    /// the world names no bodies (see `Stepped`), or no body may fall asleep, the pass is Bullet's.
    void updateActivationState(btScalar timeStep) override {
        if (!stepped_ || gDisableDeactivation || gDeactivationTime == btScalar(0)) {
            btDiscreteDynamicsWorld::updateActivationState(timeStep);
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING) {
                if (!body->isStaticOrKinematicObject()) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
                continue;
            }
            body->updateDeactivation(timeStep);
            if (body->wantsSleeping()) {
                if (body->isStaticOrKinematicObject()) {
                    body->setActivationState(ISLAND_SLEEPING);
                } else if (body->getActivationState() == ACTIVE_TAG) {
                    body->setActivationState(WANTS_DEACTIVATION);
                }
            } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
                body->setActivationState(ACTIVE_TAG);
            }
        }
    }

    /// No body has a motion state: the world writes the poses back itself, so Bullet's pass over the awake bodies
    /// to tell their motion states would tell nothing.
    void synchronizeMotionStates() override {}

    /// The islands and the solver are shown the manifolds that can take part in them (see `Dispatcher`).
    void solveConstraints(btContactSolverInfo& info) override {
        auto& dispatcher = static_cast<Dispatcher&>(*m_dispatcher1);
        dispatcher.ShowAwake(&Lists().unfixed, &Lists().kinematic);
        btDiscreteDynamicsWorld::solveConstraints(info);
        dispatcher.ShowAwake(nullptr, nullptr);
    }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        ObjectsChanged();
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        Forget(object, proxy);
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        ObjectsChanged();
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        ObjectsChanged();
    }
    void removeRigidBody(btRigidBody* body) override {
        btBroadphaseProxy* proxy = body->getBroadphaseHandle();
        btDiscreteDynamicsWorld::removeRigidBody(body);
        Forget(body, proxy);
    }
    /// What the pair cache and the dispatcher still hold of an object just taken out (and its destroyed proxy)
    /// is let go, so that nothing reads it after it is freed.
    void Forget(const btCollisionObject* object, const btBroadphaseProxy* proxy) {
        if (proxy) {
            static_cast<PairCache&>(*getPairCache()).ForgetProxy(proxy);
        }
        static_cast<Dispatcher&>(*m_dispatcher1).Forget(object);
        ObjectsChanged();
    }
    /// After an object came or went (a removal reorders the world's objects) or a body's flags changed (made
    /// kinematic or moved again): the lists are found again when next asked for, and every object goes through
    /// the islands' passes at the next step.
    void ObjectsChanged() {
        listsFound_ = false;
        ownBodiesFound_ = false;
        unsettled_ = true;
    }
    bool Unsettled() const { return unsettled_; }
    void Settled() { unsettled_ = false; }

    struct ObjectLists {
        std::vector<btCollisionObject*> moving;     ///< Rigid bodies that the solver moves.
        std::vector<btCollisionObject*> kinematic;  ///< Kinematic rigid bodies.
        std::vector<btCollisionObject*> merging;    ///< Objects in the broadphase that can join an island.
        std::vector<std::pair<btCollisionObject*, int>> unfixed;  ///< Neither static nor kinematic, with places.
    };
    const ObjectLists& Lists() {
        if (!listsFound_) {
            lists_.moving.clear();
            lists_.kinematic.clear();
            lists_.merging.clear();
            lists_.unfixed.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* object = m_collisionObjects[i];
                if (!object->isStaticOrKinematicObject()) {
                    lists_.unfixed.emplace_back(object, i);
                }
                if (btRigidBody::upcast(object) && !object->isStaticOrKinematicObject()) {
                    lists_.moving.push_back(object);
                }
                if (btRigidBody::upcast(object) && object->isKinematicObject()) {
                    lists_.kinematic.push_back(object);
                }
                if (object->getBroadphaseHandle() && object->mergesSimulationIslands()) {
                    lists_.merging.push_back(object);
                }
            }
            listsFound_ = true;
        }
        return lists_;
    }

private:
    /// How many of Bullet's bodies that are not static belong to the world's bodies, counted again as objects
    /// come, go or change.
    size_t OwnBodies() {
        if (!ownBodiesFound_) {
            ownBodies_ = 0;
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                const auto* info = static_cast<const ObjectInfo*>(m_nonStaticRigidBodies[i]->getUserPointer());
                ownBodies_ += info && info->kind == ObjectKind::Body;
            }
            ownBodiesFound_ = true;
        }
        return ownBodies_;
    }

    ObjectLists lists_;
    bool listsFound_ = false;
    bool unsettled_ = true;
    const std::vector<btRigidBody*>* stepped_ = nullptr;
    size_t ownBodies_ = 0;
    bool ownBodiesFound_ = false;
};

const std::vector<btCollisionObject*>& IslandManager::Merging(btCollisionWorld& world) {
    return static_cast<DynamicsWorld&>(world).Lists().merging;
}

const std::vector<std::pair<btCollisionObject*, int>>& IslandManager::Unfixed(btCollisionWorld& world) {
    return static_cast<DynamicsWorld&>(world).Lists().unfixed;
}

bool IslandManager::Unsettled(btCollisionWorld& world) {
    return static_cast<DynamicsWorld&>(world).Unsettled();
}

void IslandManager::Settled(btCollisionWorld& world) {
    static_cast<DynamicsWorld&>(world).Settled();
}

btTransform PoseOf(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}

/// Whether a pose made by `PoseOf` is finite. Its rotation is normalised, and one that is not finite or has no
/// length normalises to none: a rotation of unit length, whose basis and the rotation read back from that basis are
/// finite. Such a pose is finite exactly when its origin is, and its rotation is not read back to tell.
bool IsFiniteMade(const btTransform& pose) {
    return IsFinite(pose.getOrigin());
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

/// Scales read off a turning pose wobble in their last bits; only a real change rebuilds a collider's shape.
bool SameScale(Vec3 a, Vec3 b) {
    constexpr float kTolerance = 1e-5f;  // Relative.
    const auto same = [](float x, float y) { return std::fabs(x - y) <= kTolerance * std::max(1.0f, std::fabs(y)); };
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

/// Whether the transform's scale is found the same as `built` without working it out: every local scale from it
/// up to its root is exactly one and `built` is one within a part in a million. Its rotations are normalised as
/// they are set, so that its lossy scale lies within a part in a million of one for each level of a shallow tree,
/// which `SameScale` finds the same: the parts of a car that turns and the bodies' colliders are not reworked.
bool UnitScaleAsBuilt(const Transform& t, Vec3 built) {
    constexpr float kBuilt = 1e-6f;
    constexpr int kDepth = 6;
    if (std::fabs(built.x - 1) > kBuilt || std::fabs(built.y - 1) > kBuilt || std::fabs(built.z - 1) > kBuilt) {
        return false;
    }
    int depth = 0;
    for (const Transform* p = &t; p; p = p->Parent()) {
        const Vec3 local = p->LocalScale();
        if (++depth > kDepth || local.x != 1 || local.y != 1 || local.z != 1) {
            return false;
        }
    }
    return true;
}

bool IsImmovable(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) {
        return true;
    }
    if (info->kind == ObjectKind::Static) {
        return true;
    }
    return info->kind == ObjectKind::Body && object->isStaticOrKinematicObject();
}

/// Whether the body's authored values are those last applied to Bullet, so that applying them would change
/// nothing: the game writes them directly, and a sync compares them all for every body.
bool SettingsApplied(const BodyState& body) {
    const Body& b = *body.owner;
    return body.appliedMass == std::max(b.mass, 1e-6f) && body.appliedKinematic == b.kinematic &&
           body.appliedGravity == b.useGravity && body.appliedDrag == b.drag &&
           body.appliedAngularDrag == b.angularDrag && body.appliedFreeze == b.freeze &&
           body.appliedSleep == b.sleepSpeed && body.appliedDetection == b.detection;
}

/// The bytes of a body's authored values that `SettingsApplied` compares but the last, from `mass` to
/// `maxAngularSpeed`, which are declared in that order and followed by `sleepSpeed`. Should a value come among
/// them, the span outgrows the bytes kept, and the values are compared one by one at every sync.
std::span<const std::byte> AuthoredBytes(const Body& b) {
    const auto* first = reinterpret_cast<const std::byte*>(&b.mass);
    const auto* last = reinterpret_cast<const std::byte*>(&b.maxAngularSpeed) + sizeof(b.maxAngularSpeed);
    return {first, static_cast<size_t>(last - first)};
}

/// Whether the body's authored values stand, to the bit, as they stood when they were last found applied: a
/// compare of their bytes in place of eight of their values, for the bodies whose values never change.
bool AuthoredUnchanged(const BodyState& body) {
    constexpr size_t kBytes = std::tuple_size_v<decltype(body.authoredBytes)>;
    const Body& b = *body.owner;
    const std::span<const std::byte> bytes = AuthoredBytes(b);
    return body.authoredSeen && bytes.size() == kBytes &&
           std::memcmp(bytes.data(), body.authoredBytes.data(), kBytes) == 0 &&
           std::bit_cast<uint32_t>(b.sleepSpeed) == body.authoredSleep;
}

}  // namespace

World& World::Get() {
    static World* world = new World();  // Never destroyed: components may outlive static destruction.
    return *world;
}

World::World() {
    for (auto& row : layerMatrix) {
        row = kAllLayers;
    }
    gContactAddedCallback = OnContactAdded;
    gCompoundChildShapePairCallback = ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = ChildPairFilter;
}

void World::EnsureWorld() {
    if (dynamics_) {
        return;
    }
    // Bullet's pools start with room for 4096 touching pairs (4 MB), all of it written as the world is made, and a
    // level keeps from a few dozen to a few hundred. Past the pools Bullet takes each pair's memory from the heap and
    // gives it back there, so a bigger scene still works; a pool's size changes nothing of the simulation.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get());
    dispatcher_->setNearCallback(NearCallback);
    triggerOverlaps_ = std::make_unique<TriggerOverlaps>(*dispatcher_, *configuration_);
    auto pairCache = std::make_unique<PairCache>();
    broadphase_ = std::make_unique<Broadphase>(pairCache.get());
    pairCache_ = std::move(pairCache);
    solver_ = std::make_unique<Solver>();
    dynamics_ =
        std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    filter_ = std::make_unique<OverlapFilter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(gravity));
    dynamics_->setForceUpdateAllAabbs(false);
    auto& info = dynamics_->getSolverInfo();
    info.m_restitutionVelocityThreshold = bounceThreshold;
    info.m_numIterations = 10;
}

btDiscreteDynamicsWorld* World::Dynamics() {
    EnsureWorld();
    return dynamics_.get();
}

void World::DropWorldIfEmpty() {
    // A fresh Bullet world for a fresh scene: the same scene then runs the same way twice in one process.
    if (!bodies_.empty() || !colliders_.empty() || !joints_.empty() || !dynamics_) {
        return;
    }
    dynamics_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    pairCache_.reset();
    dispatcher_.reset();
    triggerOverlaps_.reset();
    configuration_.reset();
    pairs_.clear();
    previous_.clear();
    resting_.clear();
    restingPoints_.clear();
    heard_.clear();
    heardDirty_ = true;
    queue_.clear();
    gatheredFilterVersion_ = ~uint64_t(0);
    nextOrder_ = 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Settings

void World::SetGravity(Vec3 g) {
    gravity = g;
    if (dynamics_) {
        dynamics_->setGravity(ToBt(g));
        for (auto& body : bodies_) {
            if (body->rigid) {
                body->rigid->setGravity(body->appliedGravity ? ToBt(g) : btVector3(0, 0, 0));
                body->rigid->activate(true);
            }
        }
    }
}

void World::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Console::Error("Physics: layer {} or {} is not a layer (0 to 31)", a, b);
        return;
    }
    ++filterVersion_;
    if (collide) {
        layerMatrix[a] |= 1u << b;
        layerMatrix[b] |= 1u << a;
    } else {
        layerMatrix[a] &= ~(1u << b);
        layerMatrix[b] &= ~(1u << a);
    }
    if (dynamics_) {
        // Forget every cached pair; the broadphase finds the allowed ones again.
        for (int i = 0; i < dynamics_->getNumCollisionObjects(); ++i) {
            auto* object = dynamics_->getCollisionObjectArray()[i];
            if (object->getBroadphaseHandle()) {
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                            dispatcher_.get());
            }
        }
    }
}

void World::SetIgnored(Collider& a, Collider& b, bool ignore) {
    const uint64_t ids[2] = {a.InstanceId(), b.InstanceId()};
    ++filterVersion_;
    if (ignore && !Ignores(ids[0], ids[1])) {
        ignored_[ids[0]].push_back(ids[1]);
        ignored_[ids[1]].push_back(ids[0]);
    } else if (!ignore) {
        DropPartner(ids[0], ids[1]);
        DropPartner(ids[1], ids[0]);
    }
    for (Collider* c : {&a, &b}) {
        ColliderState* s = c->state_;
        if (!s || !dynamics_) {
            continue;
        }
        btCollisionObject* object = s->object ? s->object.get() : (s->body ? s->body->rigid.get() : nullptr);
        if (object && object->getBroadphaseHandle()) {
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                        dispatcher_.get());
        }
    }
}

void World::ForgetIgnored(const Collider& collider) {
    const auto found = ignored_.find(collider.InstanceId());
    if (found == ignored_.end()) {
        return;
    }
    const std::vector<uint64_t> partners = std::move(found->second);
    ignored_.erase(found);
    for (const uint64_t partner : partners) {
        DropPartner(partner, collider.InstanceId());
    }
}

bool World::Ignores(uint64_t a, uint64_t b) const {
    const auto found = ignored_.find(a);
    return found != ignored_.end() && std::find(found->second.begin(), found->second.end(), b) != found->second.end();
}

void World::DropPartner(uint64_t id, uint64_t partner) {
    ++filterVersion_;
    if (const auto found = ignored_.find(id); found != ignored_.end()) {
        std::erase(found->second, partner);
        if (found->second.empty()) {
            ignored_.erase(found);
        }
    }
}

size_t World::IgnoredPairCount() const {
    size_t partners = 0;
    for (const auto& [id, list] : ignored_) {
        partners += list.size();
    }
    return partners / 2;
}

bool World::IsIgnored(const Collider& a, const Collider& b) const {
    return Ignores(a.InstanceId(), b.InstanceId());
}

bool World::ShouldCollide(const ColliderState* a, const ColliderState* b) const {
    if (a == b) {
        return false;
    }
    if (a->body && a->body == b->body) {
        return false;
    }
    if (!(layerMatrix[a->layer & 31] & (1u << (b->layer & 31)))) {
        return false;
    }
    return ignored_.empty() || !MayIgnore(*a) || !MayIgnore(*b) ||
           !Ignores(a->owner->InstanceId(), b->owner->InstanceId());
}

bool World::MayIgnore(const ColliderState& collider) const {
    if (collider.ignoresVersion != filterVersion_) {
        collider.ignoresVersion = filterVersion_;
        collider.mayIgnore = ignored_.contains(collider.owner->InstanceId());
    }
    return collider.mayIgnore;
}

bool World::ShouldCollideObjects(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* ia = static_cast<const ObjectInfo*>(a->getUserPointer());
    const auto* ib = static_cast<const ObjectInfo*>(b->getUserPointer());
    if (!ia || !ib) {
        return true;  // Query objects.
    }
    const bool triggerA = ia->kind == ObjectKind::Trigger;
    const bool triggerB = ib->kind == ObjectKind::Trigger;
    if (!triggerA && !triggerB && IsImmovable(a) && IsImmovable(b)) {
        return false;
    }
    const BodyState* ba = ia->kind == ObjectKind::Body ? ia->body : (ia->collider ? ia->collider->body : nullptr);
    const BodyState* bb = ib->kind == ObjectKind::Body ? ib->body : (ib->collider ? ib->collider->body : nullptr);
    if (ba && ba == bb) {
        return false;
    }
    // Body objects made of several colliders are filtered child by child.
    const ColliderState* ca = ia->collider;
    const ColliderState* cb = ib->collider;
    if (ia->kind == ObjectKind::Body && ia->body->colliders.size() == 1) {
        ca = ia->body->colliders[0];
    }
    if (ib->kind == ObjectKind::Body && ib->body->colliders.size() == 1) {
        cb = ib->body->colliders[0];
    }
    if (ca && cb) {
        return ShouldCollide(ca, cb);
    }
    return true;
}

void World::SetStayLayers(const Component& component, uint32_t layerMask) {
    const uint64_t id = component.InstanceId();
    const auto found = stayLayers_.find(id);
    const uint32_t before = found == stayLayers_.end() ? kAllLayers : found->second;
    if (before == layerMask) {
        return;
    }
    if (layerMask == kAllLayers) {
        stayLayers_.erase(found);
    } else {
        stayLayers_[id] = layerMask;
    }
    ++stayLayerChanges_;
}

uint32_t World::StayLayers(const Component& component) const {
    if (stayLayers_.empty()) {
        return kAllLayers;
    }
    const auto found = stayLayers_.find(component.InstanceId());
    return found == stayLayers_.end() ? kAllLayers : found->second;
}

uint64_t World::HearingVersion() const {
    // Each count grows by one at a time, far below 2^40 in any run: their weighted sum grows whenever one does.
    return SceneWorld::SearchVersion() + ((LayerChanges() + stayLayerChanges_) << 40);
}

ColliderState* World::ColliderAt(const btCollisionObject* object, int childIndex) const {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) {
        return nullptr;
    }
    if (info->kind != ObjectKind::Body) {
        return info->collider;
    }
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes()) {
            return StateOfShape(compound->getChildShape(childIndex));
        }
        return info->body->colliders.empty() ? nullptr : info->body->colliders[0];
    }
    return StateOfShape(shape);
}

// ---------------------------------------------------------------------------------------------------------------
// Membership

void World::AddBody(Body& body) {
    if (body.state_) {
        return;
    }
    auto state = std::make_unique<BodyState>();
    state->owner = &body;
    state->transform = &body.object().transform();
    state->order = nextOrder_++;
    state->info.kind = ObjectKind::Body;
    state->info.body = state.get();
    body.state_ = state.get();
    bodies_.push_back(std::move(state));
    ++colliderChanges_;
    structureDirty_ = true;
    ++movingChanges_;
}

void World::RemoveBody(Body& body) {
    BodyState* state = body.state_;
    if (!state) {
        return;
    }
    // Detaching takes each collider off the body's lists: walk a copy of both.
    std::vector<ColliderState*> parts = state->colliders;
    parts.insert(parts.end(), state->triggers.begin(), state->triggers.end());
    parts.insert(parts.end(), state->shapeless.begin(), state->shapeless.end());
    for (ColliderState* c : parts) {
        Detach(*c);
        c->body = nullptr;
        c->dirty = true;
        buildPending_ = true;
    }
    for (ColliderState* c : state->wheels) {
        c->body = nullptr;
    }
    ++owners_;
    ++colliderChanges_;
    for (auto& joint : joints_) {
        if (joint->bodyA == state || joint->bodyB == state) {
            if (joint->constraint && dynamics_) {
                dynamics_->removeConstraint(joint->constraint.get());
            }
            joint->constraint.reset();
            joint->bodyA = joint->bodyB = nullptr;
            joint->dirty = true;
        }
    }
    if (state->rigid && dynamics_) {
        dynamics_->removeRigidBody(state->rigid.get());
    }
    body.state_ = nullptr;
    std::erase(carriedBodies_, state);
    std::erase(awake_, state);
    std::erase(movingBodies_, state);
    ++movingChanges_;
    std::erase_if(bodies_, [&](const auto& b) { return b.get() == state; });
    structureDirty_ = true;
    DropWorldIfEmpty();
}

void World::AddCollider(Collider& collider) {
    if (collider.state_) {
        return;
    }
    auto state = std::make_unique<ColliderState>();
    state->owner = &collider;
    state->transform = &collider.object().transform();
    state->wheel = dynamic_cast<WheelCollider*>(&collider);
    state->order = nextOrder_++;
    state->info.kind = ObjectKind::Static;
    state->info.collider = state.get();
    collider.state_ = state.get();
    colliders_.push_back(std::move(state));
    ++colliderChanges_;
    structureDirty_ = true;
    ++movingChanges_;
}

void World::RemoveCollider(Collider& collider) {
    ColliderState* state = collider.state_;
    if (!state) {
        return;
    }
    Detach(*state);
    if (state->body) {
        std::erase(state->body->wheels, state);
    }
    // Disabling sends no exit, and what was queued for it is dropped at delivery.
    std::erase_if(previous_, [&](const Pair& p) { return p.a == state || p.b == state; });
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == state || p.b == state; });
    if (state->restingPairs > 0) {
        std::erase_if(resting_, [&](const Pair& p) {
            if (p.a != state && p.b != state) {
                return false;
            }
            --(p.a == state ? p.b : p.a)->restingPairs;
            return true;
        });
        heardDirty_ = true;
    }
    collider.state_ = nullptr;
    ++colliderChanges_;
    std::erase(movingColliders_, state);
    ++movingChanges_;
    std::erase_if(colliders_, [&](const auto& c) { return c.get() == state; });
    DropWorldIfEmpty();
}

void World::ColliderChanged(Collider& collider) {
    if (collider.state_) {
        collider.state_->dirty = true;
        buildPending_ = true;
    }
}

void World::AddJoint(Joint& joint) {
    if (joint.state_) {
        return;
    }
    auto state = std::make_unique<JointState>();
    state->owner = &joint;
    joint.state_ = state.get();
    joints_.push_back(std::move(state));
}

void World::RemoveJoint(Joint& joint) {
    JointState* state = joint.state_;
    if (!state) {
        return;
    }
    if (state->constraint && dynamics_) {
        dynamics_->removeConstraint(state->constraint.get());
    }
    joint.state_ = nullptr;
    std::erase_if(joints_, [&](const auto& j) { return j.get() == state; });
    DropWorldIfEmpty();
}

void World::JointChanged(Joint& joint) {
    if (joint.state_) {
        joint.state_->dirty = true;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Shapes

void World::BuildShape(ColliderState& c) {
    c.boundsKnown = false;
    c.shape.reset();
    c.mesh.reset();
    Collider& owner = *c.owner;
    if (c.wheel) {
        return;
    }
    Vec3 s = owner.transform().LossyScale();
    if (!s.IsFinite()) {
        s = Vec3::One();
    }
    c.scale = s;
    const Vec3 a{std::max(std::fabs(s.x), kMinimumSize), std::max(std::fabs(s.y), kMinimumSize),
                 std::max(std::fabs(s.z), kMinimumSize)};
    const bool dynamicOwner = c.body && !c.body->owner->kinematic;
    if (auto* box = dynamic_cast<BoxCollider*>(&owner)) {
        const Vec3 half = Vec3::Scale(box->size, a) * 0.5f;
        c.shape = std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(half.x), kMinimumSize),
                                                         std::max(std::fabs(half.y), kMinimumSize),
                                                         std::max(std::fabs(half.z), kMinimumSize)));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&owner)) {
        c.shape = std::make_unique<btSphereShape>(
            std::max(std::fabs(sphere->radius) * std::max({a.x, a.y, a.z}), kMinimumSize));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&owner)) {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        const float r = std::max(std::fabs(capsule->radius) * across, kMinimumSize);
        const float total = std::fabs(capsule->height) * a[axis];
        const float cylinder = std::max(total - 2 * r, 0.0f);
        if (axis == 0) {
            c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        } else if (axis == 1) {
            c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        } else {
            c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&owner)) {
        if (mesh->vertices.empty()) {
            return;  // An empty mesh collides with nothing.
        }
        const bool convex = mesh->convex || dynamicOwner;
        if (!mesh->convex && dynamicOwner && !c.warnedConcave) {
            c.warnedConcave = true;
            Console::Warning("Physics: a concave mesh on a moving body collides as its hull ({})", owner.Describe());
        }
        const Vec3 signedScale{s.x < 0 ? -a.x : a.x, s.y < 0 ? -a.y : a.y, s.z < 0 ? -a.z : a.z};
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& v : mesh->vertices) {
                hull->addPoint(ToBt(Vec3::Scale(v, signedScale)), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            c.shape = std::move(hull);
        } else {
            auto triangles = std::make_unique<btTriangleMesh>();
            const auto& idx = mesh->triangles;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] >= mesh->vertices.size() || idx[i + 1] >= mesh->vertices.size() ||
                    idx[i + 2] >= mesh->vertices.size()) {
                    continue;
                }
                triangles->addTriangle(ToBt(Vec3::Scale(mesh->vertices[idx[i]], signedScale)),
                                       ToBt(Vec3::Scale(mesh->vertices[idx[i + 1]], signedScale)),
                                       ToBt(Vec3::Scale(mesh->vertices[idx[i + 2]], signedScale)));
            }
            if (triangles->getNumTriangles() == 0) {
                return;
            }
            c.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            c.mesh = std::move(triangles);
        }
    }
    if (c.shape) {
        c.shape->setUserPointer(&c);
    }
}

void World::ResolveOwner(ColliderState& c) {
    Collider& owner = *c.owner;
    Body* found = owner.object().GetComponent<Body>();
    if (!found || !found->state_) {
        found = nullptr;
        for (SceneObject* p = owner.object().Parent(); p; p = p->Parent()) {
            if (Body* b = p->GetComponent<Body>(); b && b->state_) {
                found = b;
                break;
            }
        }
    }
    BodyState* body = found ? found->state_ : nullptr;
    if (body != c.body) {
        Detach(c);
        if (c.body && c.wheel) {
            std::erase(c.body->wheels, &c);
            c.wheel->grounded_ = false;
            c.wheel->hit_ = {};
        }
        c.body = body;
        ++owners_;
        ++colliderChanges_;
        c.dirty = true;
        buildPending_ = true;
        if (body && c.wheel) {
            body->wheels.push_back(&c);
        }
    }
}

void World::Detach(ColliderState& c) {
    if (!c.attached) {
        return;
    }
    c.attached = false;
    ++colliderChanges_;
    if (c.object) {
        if (dynamics_) {
            dynamics_->removeCollisionObject(c.object.get());
        }
        if (c.info.kind == ObjectKind::Trigger) {
            std::erase(triggerObjects_, &c);
        }
        c.object.reset();
    }
    if (c.body) {
        if (std::erase(c.body->colliders, &c) > 0 && c.body->colliders.empty()) {
            ++solidsChanges_;
        }
        ridingChanges_ += std::erase(c.body->triggers, &c);
        std::erase(c.body->shapeless, &c);
        c.body->shapesDirty = true;
        buildPending_ = true;
    }
}

void World::Attach(ColliderState& c) {
    Detach(c);
    ++colliderChanges_;
    BuildShape(c);
    c.trigger = c.owner->trigger;
    c.layer = c.owner->object().Layer();
    c.material = c.owner->Material();
    c.seenVersion = c.owner->object().transform().Version();
    c.dirty = false;
    if (c.wheel || !c.shape) {
        c.attached = c.wheel == nullptr;  // A shapeless collider still counts as attached, so it is detached once.
        if (c.attached && c.body) {
            c.body->shapeless.push_back(&c);  // So that the body, going, lets go of it too.
        }
        return;
    }
    const Transform& t = c.owner->object().transform();
    btTransform colliderPose = PoseOf(t.TransformPoint(c.owner->center), t.Rotation());
    if (c.body) {
        const btTransform bodyPose =
            PoseOf(c.body->owner->object().transform().Position(), c.body->owner->object().transform().Rotation());
        c.localToBody = bodyPose.inverse() * colliderPose;
        c.boundsKnown = false;
        if (!IsFinite(c.localToBody)) {
            c.localToBody = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(c.owner->center, c.scale)));
        }
    } else if (!IsFinite(colliderPose)) {
        colliderPose = btTransform::getIdentity();  // Refused at the next pose check; nothing reaches the solver.
    }
    if (c.trigger || !c.body) {
        EnsureWorld();
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(c.body ? c.body->ObjectPose() * c.localToBody : colliderPose);
        c.previousWorld = c.object->getWorldTransform();
        c.info.kind = c.trigger ? ObjectKind::Trigger : ObjectKind::Static;
        c.info.revision = -1;  // A new object has been tested against nothing.
        c.object->setUserPointer(&c.info);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c.trigger) {
            // Static to Bullet as well, so that it takes no part in the islands built and solved each step: a
            // trigger joins none and is never solved, yet it stood as an island of its own, visited at every step.
            // It sleeps as static objects do, and the dispatcher tests its pairs as though it were awake.
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT;
            c.object->setActivationState(ISLAND_SLEEPING);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            c.object->setActivationState(ISLAND_SLEEPING);
        }
        c.object->setCollisionFlags(flags);
        c.object->setFriction(1);
        c.object->setRestitution(0);
        dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (c.trigger) {
            triggerObjects_.push_back(&c);
        }
        if (c.body && c.trigger) {
            c.body->triggers.push_back(&c);
            ++ridingChanges_;
            c.body->shapesDirty = true;
            buildPending_ = true;
        }
    } else {
        if (c.body->colliders.empty()) {
            ++solidsChanges_;
        }
        c.body->colliders.push_back(&c);
        c.body->shapesDirty = true;
        buildPending_ = true;
    }
    c.attached = true;
}

void World::CreateRigid(BodyState& body) {
    EnsureWorld();
    body.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.owner->mass, nullptr, body.empty.get());
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserPointer(&body.info);
    const Transform& t = body.owner->object().transform();
    body.rigid->setWorldTransform(PoseOf(t.Position(), t.Rotation()));
    body.rigid->setInterpolationWorldTransform(body.rigid->getWorldTransform());
    body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    dynamics_->addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++movingChanges_;
    ++colliderChanges_;
    body.current = body.previous = PoseOf(t.Position(), t.Rotation());
    body.seenVersion = t.Version();
}

void World::RebuildBody(BodyState& body) {
    if (!body.rigid) {
        CreateRigid(body);
    }
    body.shapesDirty = false;
    btRigidBody& rigid = *body.rigid;
    const btTransform objectPose = body.ObjectPose();
    // Deterministic child order: creation order of the colliders.
    std::sort(body.colliders.begin(), body.colliders.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });

    const float mass = std::max(body.owner->mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    btTransform com = btTransform::getIdentity();
    btCollisionShape* shape = body.empty.get();
    body.compound.reset();

    // Triggers riding on the body weigh like its solid colliders: a part turned into a trigger keeps the body's
    // balance and its resistance to turning, it only stops touching things.
    // Kept buffers: a part that moves on its body (a bike's frame as it leans) rebuilds the body at every step.
    std::vector<ColliderState*>& weighed = weighedScratch_;
    weighed.assign(body.colliders.begin(), body.colliders.end());
    weighed.insert(weighed.end(), body.triggers.begin(), body.triggers.end());
    std::erase_if(weighed, [](const ColliderState* c) { return !c->shape; });
    std::sort(weighed.begin(), weighed.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
    const bool single =
        weighed.size() == 1 && body.colliders.size() == 1 && !body.customCenter &&
        body.colliders[0]->localToBody.getOrigin().length2() < 1e-12f &&
        body.colliders[0]->localToBody.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f &&
        (dynamic_cast<BoxCollider*>(body.colliders[0]->owner) ||
         dynamic_cast<SphereCollider*>(body.colliders[0]->owner) ||
         dynamic_cast<CapsuleCollider*>(body.colliders[0]->owner));
    if (single) {
        shape = body.colliders[0]->shape.get();
        shape->calculateLocalInertia(mass, inertia);
    } else if (!weighed.empty()) {
        btCompoundShape weighing(true, int(weighed.size()));
        std::vector<btScalar>& masses = massesScratch_;
        masses.clear();
        float volume = 0;
        for (ColliderState* c : weighed) {
            weighing.addChildShape(c->localToBody, c->shape.get());
            btVector3 mn, mx;
            c->shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 size = mx - mn;
            const float v = std::max(size.x() * size.y() * size.z(), 1e-9f);
            masses.push_back(v);
            volume += v;
        }
        for (auto& m : masses) {
            m = m / volume * mass;
        }
        weighing.calculatePrincipalAxisTransform(masses.data(), com, inertia);
        if (body.customCenter) {
            com.setOrigin(ToBt(body.customCenterValue));
        }
        if (!body.colliders.empty()) {
            body.compound = std::make_unique<btCompoundShape>(true, int(body.colliders.size()));
            const btTransform toCom = com.inverse();
            for (ColliderState* c : body.colliders) {
                body.compound->addChildShape(toCom * c->localToBody, c->shape.get());
            }
            body.compound->recalculateLocalAabb();
            shape = body.compound.get();
        }
    } else {
        const float r = 0.5f;
        inertia = btVector3(1, 1, 1) * (0.4f * mass * r * r);
        if (body.customCenter) {
            com.setOrigin(ToBt(body.customCenterValue));
        }
    }
    for (int i = 0; i < 3; ++i) {
        inertia[i] = std::max(inertia[i], mass * 1e-4f);  // Shapes of zero size still turn sanely.
    }
    body.minExtent = 0.5f;
    body.halfExtents = btVector3(0.5f, 0.5f, 0.5f);
    if (shape != body.empty.get()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        body.minExtent = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
        body.halfExtents = half;
    }
    const bool comChanged = !(com == body.centerOfMass);
    body.centerOfMass = com;
    body.centerOfMassInverse = com.inverse();
    if (comChanged) {
        ++body.massVersion;
    }
    if (rigid.getBroadphaseHandle()) {
        dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(),
                                                                                   dispatcher_.get());
    }
    rigid.setCollisionShape(shape);
    rigid.setWorldTransform(objectPose * com);
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.setCenterOfMassTransform(objectPose * com);
    body.inertia = inertia;
    body.inertiaMass = mass;
    body.appliedMass = -1;  // Mass and inertia are applied again below.
    dynamics_->updateSingleAabb(&rigid);
    ApplyBodySettings(body);
    rigid.activate(true);
}

void World::ApplyBodySettings(BodyState& body) {
    body.authoredSeen = false;  // The values applied change: they are compared one by one again.
    if (!body.rigid) {
        return;
    }
    Body& b = *body.owner;
    btRigidBody& rigid = *body.rigid;
    const float mass = std::max(b.mass, 1e-6f);
    if (body.appliedMass != mass || body.appliedKinematic != b.kinematic) {
        btVector3 inertia = body.inertia * (mass / std::max(body.inertiaMass, 1e-6f));
        int flags = rigid.getCollisionFlags();
        flags = b.kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                            : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const bool switched = body.appliedKinematic != b.kinematic;
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(b.kinematic ? 0 : mass, b.kinematic ? btVector3(0, 0, 0) : inertia);
        static_cast<DynamicsWorld&>(*dynamics_).ObjectsChanged();
        ++movingChanges_;
        rigid.updateInertiaTensor();
        if (switched) {
            if (b.kinematic) {
                rigid.setLinearVelocity(btVector3(0, 0, 0));
                rigid.setAngularVelocity(btVector3(0, 0, 0));
            }
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            if (rigid.getBroadphaseHandle()) {
                dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(),
                                                                                           dispatcher_.get());
            }
        }
        body.appliedMass = mass;
        body.appliedKinematic = b.kinematic;
        body.appliedGravity = !b.useGravity;  // Forces the gravity below to be applied again.
        rigid.activate(true);
    }
    if (body.appliedGravity != b.useGravity) {
        int flags = rigid.getFlags();
        flags = b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
        rigid.setFlags(flags);
        rigid.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        body.appliedGravity = b.useGravity;
        rigid.activate(true);
    }
    if (body.appliedDrag != b.drag || body.appliedAngularDrag != b.angularDrag) {
        // Bullet scales velocity by (1 - damping)^dt each step; this damping gives e^(-drag·dt).
        const float linear = 1.0f - std::exp(-std::max(b.drag, 0.0f));
        const float angular = 1.0f - std::exp(-std::max(b.angularDrag, 0.0f));
        rigid.setDamping(linear, angular);
        body.appliedDrag = b.drag;
        body.appliedAngularDrag = b.angularDrag;
    }
    if (body.appliedFreeze != b.freeze) {
        const Freeze f = b.freeze;
        rigid.setLinearFactor(btVector3(HasAny(f, Freeze::PositionX) ? 0 : 1, HasAny(f, Freeze::PositionY) ? 0 : 1,
                                        HasAny(f, Freeze::PositionZ) ? 0 : 1));
        rigid.setAngularFactor(btVector3(HasAny(f, Freeze::RotationX) ? 0 : 1, HasAny(f, Freeze::RotationY) ? 0 : 1,
                                         HasAny(f, Freeze::RotationZ) ? 0 : 1));
        body.appliedFreeze = f;
    }
    if (body.appliedSleep != b.sleepSpeed) {
        rigid.setSleepingThresholds(b.sleepSpeed, b.sleepSpeed);
        body.appliedSleep = b.sleepSpeed;
    }
    if (body.appliedDetection != b.detection) {
        if (b.detection == CollisionDetection::Continuous) {
            rigid.setCcdMotionThreshold(body.minExtent * 0.5f);
            rigid.setCcdSweptSphereRadius(body.minExtent * 0.8f);
        } else {
            rigid.setCcdMotionThreshold(0);
            rigid.setCcdSweptSphereRadius(0);
        }
        body.appliedDetection = b.detection;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sync

void World::Sync() {
    if (bodies_.empty() && colliders_.empty() && joints_.empty()) {
        return;
    }
    EnsureWorld();
    // Poses are read only when some transform moved, an object changed its layer, a move waits or the scene's
    // structure changed: a world asked again and again between steps (a floating prop's bounds at each of its
    // stays) reads nothing twice.
    const bool readPoses =
        structureDirty_ || movesPending_ || PoseChanges() != syncedPoses_ || LayerChanges() != syncedLayers_;
    const bool readStructure = structureDirty_;
    if (structureDirty_) {
        structureDirty_ = false;
        ++movingChanges_;
        // Parents first, so that writing a body's pose never moves one written before it.
        std::sort(bodies_.begin(), bodies_.end(), [](const auto& x, const auto& y) {
            const int dx = Depth(x->owner->object());
            const int dy = Depth(y->owner->object());
            return dx != dy ? dx < dy : x->order < y->order;
        });
        for (auto& body : bodies_) {
            if (!body->rigid) {
                CreateRigid(*body);
                body->shapesDirty = true;
                buildPending_ = true;
            }
            body->parent = body->owner->object().Parent();
            body->carried = false;
            for (SceneObject* p = body->owner->object().Parent(); p && !body->carried; p = p->Parent()) {
                const Body* above = p->GetComponent<Body>();
                body->carried = above && above->state_;
            }
        }
        carriedBodies_.clear();
        for (auto& body : bodies_) {
            if (body->carried) {
                carriedBodies_.push_back(body.get());
            }
        }
        for (auto& c : colliders_) {
            ResolveOwner(*c);
        }
    }
    if (readPoses) {
        movesPending_ = false;
        SyncPoses();
        syncedPoses_ = PoseChanges();
        syncedLayers_ = LayerChanges();
    }
    // A collider waits to be built only when it came since the structure was last read or was marked so, which
    // marks a build as pending: most syncs find none and pass over none.
    bool left = false;
    if (buildPending_ || readStructure) {
        for (auto& c : colliders_) {
            if (c->dirty) {
                Attach(*c);
                left |= c->dirty;
            }
        }
    }
    // Building a body touches no collider's state and no other body's.
    for (auto& body : bodies_) {
        if (body->shapesDirty) {
            RebuildBody(*body);
            left |= body->shapesDirty;
        }
        if (AuthoredUnchanged(*body)) {
            continue;
        }
        if (SettingsApplied(*body)) {
            const std::span<const std::byte> bytes = AuthoredBytes(*body->owner);
            body->authoredSeen = bytes.size() == body->authoredBytes.size();
            if (body->authoredSeen) {
                std::memcpy(body->authoredBytes.data(), bytes.data(), bytes.size());
                body->authoredSleep = std::bit_cast<uint32_t>(body->owner->sleepSpeed);
            }
        } else {
            ApplyBodySettings(*body);
        }
    }
    buildPending_ = left;
    for (auto& joint : joints_) {
        SyncJoint(*joint);
    }
}

void World::SyncShapes() {
    if (!dynamics_ || structureDirty_ || buildPending_) {
        Sync();
        return;
    }
    if (movesPending_ || PoseChanges() != syncedPoses_ || LayerChanges() != syncedLayers_) {
        movesPending_ = false;
        SyncPoses();
        syncedPoses_ = PoseChanges();
        syncedLayers_ = LayerChanges();
    }
    // Reading the poses may have found a collider changed or a body to build again: those are built as a whole
    // sync builds them, in the same order.
    if (buildPending_ || structureDirty_) {
        Sync();
    }
}

void World::SyncBody(BodyState& body) {
    if (structureDirty_ || !body.rigid || body.shapesDirty) {
        Sync();
        return;
    }
    SyncBodyPose(body);
    ApplyBodySettings(body);
}

void World::SyncBodyPose(BodyState& body) {
    Transform& t = *body.transform;
    btRigidBody& rigid = *body.rigid;
    const uint64_t version = t.Version();
    btTransform target;
    bool moved = false;
    const bool byMove = body.hasMove;
    if (body.hasMove) {
        btTransform objectPose = body.ObjectPose();
        if (body.hasMovePosition) {
            objectPose.setOrigin(body.movePosition);
        }
        if (body.hasMoveRotation) {
            objectPose.setRotation(body.moveRotation);
        }
        target = objectPose;
        moved = true;
        body.hasMove = body.hasMovePosition = body.hasMoveRotation = false;
    } else if (version != body.seenVersion) {
        target = PoseOf(t.Position(), t.Rotation());
        moved = true;
    }
    body.seenVersion = version;
    if (!moved) {
        return;
    }
    if (body.parent != body.owner->object().Parent()) {
        structureDirty_ = true;  // Moved in the hierarchy: the order of writing poses is found again.
    }
    if (!(byMove ? IsFinite(target) : IsFiniteMade(target))) {
        if (!body.reportedBadPose) {
            body.reportedBadPose = true;
            Console::Error("Physics: refused a pose that is not a finite number ({})", body.owner->Describe());
        }
        return;
    }
    body.reportedBadPose = false;
    if (byMove) {
        // Moved by MovePosition or MoveRotation: the object goes along.
        t.SetPose(FromBt(target.getOrigin()), FromBt(target.getRotation()));
        body.seenVersion = t.Version();
    }
    const btTransform world = target * body.centerOfMass;
    if (rigid.isKinematicObject()) {
        rigid.setWorldTransform(world);  // Bullet derives the push velocity from the move.
    } else {
        rigid.setWorldTransform(world);
        rigid.setCenterOfMassTransform(world);
        rigid.setInterpolationWorldTransform(world);
        body.previous = body.current = target;
    }
    rigid.activate(true);
    body.stillSteps = 0;
    MoveBounds(*dynamics_, rigid);
}

void World::SyncPoses() {
    for (auto& body : bodies_) {
        // Most bodies stand as the last step left them: they are passed by without a call.
        if (body->rigid && (body->hasMove || body->transform->MovedSince(body->seenVersion))) {
            SyncBodyPose(*body);
        }
    }
    // A collider's layer can differ from its object's only when some object changed its layer since the last
    // reading: a collider attached since took its object's layer then.
    const bool layersChanged = LayerChanges() != syncedLayers_;
    for (auto& cPtr : colliders_) {
        ColliderState& c = *cPtr;
        if (c.dirty) {
            continue;
        }
        if (layersChanged && c.layer != c.owner->object().Layer()) {
            c.dirty = true;  // Moved to another layer: its pairs are found again.
            buildPending_ = true;
            continue;
        }
        Transform& t = *c.transform;
        if (!t.MovedSince(c.seenVersion)) {
            continue;
        }
        c.seenVersion = t.Version();
        // The hierarchy may have changed: a wheel or a part taken off its body, a body added above. Only a change
        // of the scenes' structure moves an object in the tree or adds a body component; a body that comes or goes
        // in the world has every collider's owner found again anyway.
        if (c.resolvedStructure != SceneWorld::StructureVersion()) {
            c.resolvedStructure = SceneWorld::StructureVersion();
            ResolveOwner(c);
        }
        if (c.dirty || c.wheel) {
            continue;
        }
        if (!UnitScaleAsBuilt(t, c.scale)) {
            const Vec3 scale = t.LossyScale();
            if (scale.IsFinite() && !SameScale(scale, c.scale)) {
                c.dirty = true;
                buildPending_ = true;
                continue;
            }
        }
        if (c.body && &c.owner->object() == &c.body->owner->object()) {
            continue;  // On the body's own object: it moves with the body.
        }
        const btTransform pose = PoseOf(t.TransformPoint(c.owner->center), t.Rotation());
        if (!IsFiniteMade(pose)) {
            if (!c.reportedBadPose) {
                c.reportedBadPose = true;
                Console::Error("Physics: refused a pose that is not a finite number ({})", c.owner->Describe());
            }
            continue;
        }
        c.reportedBadPose = false;
        if (c.body) {
            const btTransform bodyPose =
                PoseOf(c.body->transform->Position(), c.body->transform->Rotation());
            const btTransform local = bodyPose.inverse() * pose;
            if ((local.getOrigin() - c.localToBody.getOrigin()).length2() > 1e-10f ||
                local.getRotation().angleShortestPath(c.localToBody.getRotation()) > 1e-5f) {
                c.localToBody = local;
                c.boundsKnown = false;
                if (!c.trigger) {
                    c.body->shapesDirty = true;
                    buildPending_ = true;
                }
            }
        } else if (c.object) {
            c.object->setWorldTransform(pose);
            dynamics_->updateSingleAabb(c.object.get());
            Unrest(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Joints

void World::SyncJoint(JointState& joint) {
    Joint& owner = *joint.owner;
    Body* self = owner.GetComponent<Body>();
    BodyState* a = self ? self->state_ : nullptr;
    Body* other = owner.connectedBody.Get();
    BodyState* b = other ? other->state_ : nullptr;
    // A joint whose other body is gone lets go; it never turns into a pin to the world.
    const bool lostOther = !other && joint.hadConnected;
    if (!a || !a->rigid || (other && (!b || !b->rigid)) || lostOther) {
        if (joint.constraint) {
            dynamics_->removeConstraint(joint.constraint.get());
            joint.constraint.reset();
        }
        joint.bodyA = joint.bodyB = nullptr;
        return;
    }
    const bool rebuild = joint.dirty || !joint.constraint || joint.bodyA != a || joint.bodyB != b ||
                         joint.versionA != a->massVersion || (b && joint.versionB != b->massVersion);
    if (!rebuild || dynamic_cast<SpringJoint*>(&owner)) {
        joint.bodyA = a;
        joint.bodyB = b;
        if (joint.dirty && dynamic_cast<SpringJoint*>(&owner)) {
            joint.dirty = false;
        }
        return;
    }
    if (joint.constraint) {
        dynamics_->removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }
    const bool firstBuild = joint.dirty || joint.bodyA != a || joint.bodyB != b;
    joint.dirty = false;
    joint.bodyA = a;
    joint.bodyB = b;
    joint.hadConnected = b != nullptr;
    joint.versionA = a->massVersion;
    joint.versionB = b ? b->massVersion : 0;

    // The joint frame: origin at the anchor, x along the axis, y along the swing axis.
    btVector3 x = ToBt(owner.axis);
    if (x.length2() < 1e-10f) {
        x = btVector3(1, 0, 0);
    }
    x.normalize();
    btVector3 y(0, 1, 0);
    if (auto* character = dynamic_cast<CharacterJoint*>(&owner)) {
        y = ToBt(character->swingAxis);
    }
    y = y - x * x.dot(y);
    if (y.length2() < 1e-8f) {
        y = btVector3(0, 0, 1).cross(x);
        if (y.length2() < 1e-8f) {
            y = btVector3(0, 1, 0).cross(x);
        }
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const btTransform frameInObjectA(basis, ToBt(owner.anchor));
    const btTransform objectA = a->ObjectPose();
    if (firstBuild) {
        // The other side keeps where the anchor lies now, so the joint starts at rest.
        const btTransform worldFrame = objectA * frameInObjectA;
        joint.frameInB = b ? b->ObjectPose().inverse() * worldFrame : worldFrame;
    }
    const btTransform frameA = a->centerOfMass.inverse() * frameInObjectA;
    const btTransform frameB = b ? b->centerOfMass.inverse() * joint.frameInB : joint.frameInB;
    btRigidBody& ra = *a->rigid;
    btRigidBody& rb = b ? *b->rigid : btTypedConstraint::getFixedBody();

    if (dynamic_cast<FixedJoint*>(&owner)) {
        joint.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
    } else if (auto* hinge = dynamic_cast<HingeJoint*>(&owner)) {
        // Bullet's hinge turns about the frame's z: turn our x onto it.
        const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
        auto h = std::make_unique<btHingeConstraint>(ra, rb, frameA * xToZ.inverse(), frameB * xToZ.inverse());
        if (hinge->useLimits) {
            h->setLimit(hinge->minAngle * kDegToRad, hinge->maxAngle * kDegToRad);
        }
        joint.constraint = std::move(h);
    } else if (auto* character = dynamic_cast<CharacterJoint*>(&owner)) {
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
        const float twistLow = character->twistMin * kDegToRad;
        const float twistHigh = character->twistMax * kDegToRad;
        // Bullet's twist span is symmetric; the span covers both limits.
        const float twistSpan = std::max(std::fabs(twistLow), std::fabs(twistHigh));
        cone->setLimit(std::max(character->swingLimitAcross, 1.0f) * kDegToRad,
                       std::max(character->swingLimit, 1.0f) * kDegToRad, std::max(twistSpan, 0.02f), 0.9f, 0.3f, 1.0f);
        // A limb pulled off by a hard landing comes back within a few steps.
        for (int axis = 0; axis < 3; ++axis) {
            cone->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
        }
        joint.constraint = std::move(cone);
    }
    if (joint.constraint) {
        // Chains of light limbs on heavy bodies converge slowly: joints get more sweeps than contacts.
        joint.constraint->setOverrideNumSolverIterations(kJointIterations);
        dynamics_->addConstraint(joint.constraint.get(), !owner.enableCollision);
        ra.activate(true);
        if (b) {
            rb.activate(true);
        }
    }
}

void World::ProjectJoints() {
    // A limb pulled farther from its joint than the projection distance is put back, in creation order, so that
    // a chain is straightened from its root.
    for (auto& jointPtr : joints_) {
        JointState& joint = *jointPtr;
        auto* character = dynamic_cast<CharacterJoint*>(joint.owner);
        if (!character || !character->projection || !joint.constraint || !joint.bodyA) {
            continue;
        }
        btRigidBody& a = *joint.bodyA->rigid;
        const btVector3 anchorA = joint.bodyA->ObjectPose() * ToBt(character->anchor);
        const btVector3 anchorB =
            joint.bodyB ? (joint.bodyB->ObjectPose() * joint.frameInB).getOrigin() : joint.frameInB.getOrigin();
        const btVector3 error = anchorB - anchorA;
        const float distance = error.length();
        const float allowed = std::max(character->projectionDistance, 0.0f);
        if (distance <= allowed || distance < 1e-6f) {
            continue;
        }
        const btVector3 direction = error / distance;
        btTransform moved = a.getWorldTransform();
        moved.setOrigin(moved.getOrigin() + direction * (distance - allowed));
        a.setWorldTransform(moved);
        a.setCenterOfMassTransform(moved);
        joint.bodyA->movedAsleep = true;
        // Moving apart along the error stops; the rest of the motion stays.
        const btVector3 va = a.getVelocityInLocalPoint(anchorA - a.getCenterOfMassPosition());
        const btVector3 vb =
            joint.bodyB
                ? joint.bodyB->rigid->getVelocityInLocalPoint(anchorB - joint.bodyB->rigid->getCenterOfMassPosition())
                : btVector3(0, 0, 0);
        const float apart = (vb - va).dot(direction);
        if (apart > 0) {
            a.setLinearVelocity(a.getLinearVelocity() + direction * apart);
        }
    }
}

void World::StepSpringJoints() {
    for (auto& jointPtr : joints_) {
        JointState& joint = *jointPtr;
        auto* spring = dynamic_cast<SpringJoint*>(joint.owner);
        if (!spring || !joint.bodyA || !joint.bodyA->rigid || !spring->IsActiveAndEnabled()) {
            continue;
        }
        BodyState& a = *joint.bodyA;
        const btVector3 pa = a.ObjectPose() * ToBt(spring->anchor);
        const btVector3 pb =
            joint.bodyB ? joint.bodyB->ObjectPose() * joint.frameInB.getOrigin() : joint.frameInB.getOrigin();
        btVector3 d = pb - pa;
        const float distance = d.length();
        if (distance < 1e-6f) {
            continue;
        }
        d /= distance;
        float stretch = 0;
        if (distance > spring->maxDistance) {
            stretch = distance - spring->maxDistance;
        } else if (distance < spring->minDistance) {
            stretch = distance - spring->minDistance;
        }
        if (stretch == 0) {
            continue;
        }
        const btVector3 va = a.rigid->getVelocityInLocalPoint(pa - a.rigid->getCenterOfMassPosition());
        const btVector3 vb =
            joint.bodyB
                ? joint.bodyB->rigid->getVelocityInLocalPoint(pb - joint.bodyB->rigid->getCenterOfMassPosition())
                : btVector3(0, 0, 0);
        const float closing = (vb - va).dot(d);
        const btVector3 f = d * (spring->spring * stretch + spring->damper * closing);
        a.force += f;
        a.torque += (pa - a.rigid->getCenterOfMassPosition()).cross(f);
        a.hasPush = true;
        a.rigid->activate(true);
        if (joint.bodyB) {
            joint.bodyB->hasPush = true;
            joint.bodyB->force -= f;
            joint.bodyB->torque -= (pb - joint.bodyB->rigid->getCenterOfMassPosition()).cross(f);
            joint.bodyB->rigid->activate(true);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Step

void World::ApplyPushes(BodyState& body, float dt) {
    btRigidBody& rigid = *body.rigid;
    const bool any = !body.force.isZero() || !body.torque.isZero() || !body.deltaV.isZero() || !body.deltaW.isZero();
    if (any && !rigid.isStaticOrKinematicObject()) {
        rigid.activate(true);
        const btVector3 linear = rigid.getLinearFactor();
        const btVector3 angular = rigid.getAngularFactor();
        // Forces act through the whole step: Δv = F/m·dt. Changes of velocity act at once.
        rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                (body.force * rigid.getInvMass() * dt + body.deltaV) * linear);
        const btVector3 spin = rigid.getInvInertiaTensorWorld() * body.torque * dt + body.deltaW;
        rigid.setAngularVelocity(rigid.getAngularVelocity() + spin * angular);
    }
    body.force.setZero();
    body.torque.setZero();
    body.deltaV.setZero();
    body.deltaW.setZero();
    body.hasPush = false;
}

void World::WriteBack(BodyState& body) {
    btRigidBody& rigid = *body.rigid;
    const float maxSpin = body.owner->maxAngularSpeed;
    const btVector3 w = rigid.getAngularVelocity();
    if (maxSpin >= 0 && w.length2() > maxSpin * maxSpin) {
        rigid.setAngularVelocity(w * (maxSpin / w.length()));
    }
    const btTransform pose = rigid.getWorldTransform() * body.centerOfMassInverse;
    body.previous = body.current;
    body.current = pose;
    // A rotation is the same function of its basis's bits at every step: a body standing still keeps it.
    body.writtenRotation = RotationOf(pose.getBasis(), body);
    body.writtenBasis = pose.getBasis();
    if (!IsFinite(pose.getOrigin(), body.writtenRotation)) {
        return;
    }
    body.transform->SetPose(FromBt(pose.getOrigin()), FromBt(body.writtenRotation));
}

void World::Step(float dt) {
    if (bodies_.empty() && colliders_.empty()) {
        lastStepTime_ = Time::GameTime();
        return;
    }
    Sync();
    StepWheels(dt);
    StepSpringJoints();
    unsettled_.clear();
    stepped_.clear();
    afterSolver_.clear();
    size_t rigidBodies = 0;
    for (auto& body : bodies_) {
        if (!body->rigid) {
            continue;
        }
        ++rigidBodies;
        if (body->hasPush) {
            ApplyPushes(*body, dt);
        } else if (body->info.resting && !body->rigid->isActive() && !body->movedAsleep) {
            // Asleep since before the last step and given nothing since: it stands still, and its velocities are
            // the zeros it was put to sleep with. Most bodies of a level are such. The solver's islands wake a
            // sleeping body that moves, but never a static or kinematic one (the wall's standing bricks): such a
            // body, already marked still, would be found as it is by the passes after the solver.
            if (!body->info.still || !body->rigid->isStaticOrKinematicObject()) {
                afterSolver_.push_back(body.get());
            }
            continue;
        }
        afterSolver_.push_back(body.get());
        body->velocityBefore = body->rigid->getLinearVelocity();
        if (body->rigid->isKinematicObject()) {
            // A kinematic body that has not moved for a step sleeps, so that resting props cost nothing.
            if (++body->stillSteps > 1 && body->rigid->getActivationState() == ACTIVE_TAG) {
                // Asleep, Bullet no longer derives its velocity from its moves: it stands still.
                body->rigid->setLinearVelocity(btVector3(0, 0, 0));
                body->rigid->setAngularVelocity(btVector3(0, 0, 0));
                body->rigid->setActivationState(ISLAND_SLEEPING);
            }
        }
        const btVector3 w = body->rigid->getAngularVelocity();
        const float maxSpin = body->owner->maxAngularSpeed;
        if (maxSpin >= 0 && w.length2() > maxSpin * maxSpin) {
            body->rigid->setAngularVelocity(w * (maxSpin / w.length()));
        }
        body->movedAsleep = false;
        stepped_.push_back(body->rigid.get());
        body->info.resting = !body->rigid->isActive();
        if (!body->info.resting) {
            unsettled_.push_back(body->rigid.get());
        }
    }
    restingPairTested_ = false;
    FindUnrested();
    size_t unrested = 0;
    for (ColliderState* c : unrested_) {
        // A trigger that stood as it was since the last step still has its pose then as where it came from.
        const int revision = c->object->getUpdateRevisionInternal();
        c->info.resting = revision == c->info.revision;
        c->info.still = c->info.resting;  // No solver wakes an object of its own: it stands as it began.
        c->info.revision = revision;
        c->unrested = !c->info.resting;
        if (c->unrested) {
            unrested_[unrested++] = c;
            unsettled_.push_back(c->object.get());
            if (c->trigger) {
                c->previousWorld = c->object->getWorldTransform();
            }
        }
    }
    unrested_.resize(unrested);  // What the next step looks at again, with what is moved meanwhile.
    dynamics_->getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold;
    // The pairs the step tests are noted, so that only their manifolds are read afterwards (GatherPairs).
    auto& dispatcher = static_cast<Dispatcher&>(*dispatcher_);
    testedPairs_.clear();
    dispatcher.tested = &testedPairs_;
    dispatcher.unsettled = &unsettled_;
    dispatcher.dispatched = false;
    auto& world = static_cast<DynamicsWorld&>(*dynamics_);
    world.Stepped(&stepped_, rigidBodies);
    dynamics_->stepSimulation(dt, 0, dt);
    world.Stepped(nullptr, 0);
    dispatcher.tested = nullptr;
    dispatcher.unsettled = nullptr;
    lastStepTime_ = Time::GameTime();
    ProjectJoints();

    // What the solver moved is written back, and the bodies it left awake are found, in one pass over the bodies
    // it may have moved or woken; the passes after it look only at those and at the bodies that others may carry.
    const bool syncedBeforeWriting = PoseChanges() == syncedPoses_;
    bool carriedUnseen = false;
    bool wrote = false;
    bool woke = false;
    awake_.clear();
    unstillBodies_.clear();
    for (BodyState* bodyPtr : afterSolver_) {
        BodyState& body = *bodyPtr;
        if (body.rigid->isActive()) {
            awake_.push_back(&body);
            if (!body.rigid->isStaticOrKinematicObject()) {
                WriteBack(body);
                wrote = true;
            } else if (!body.carried) {
                body.previous = body.current = body.ObjectPose();  // Resting props cost nothing here.
            } else {
                // A part carried by a car that the solver moved is moved along below, which gives its poses: they
                // are read off its Bullet body there only when it is not, as nothing moves that body meanwhile.
                body.posesAfterCarrying = true;
            }
        }
        body.info.still = IsStill(body.rigid.get(), body.info);
        woke |= body.info.resting && !body.info.still;
        if (!body.info.still) {
            unstillBodies_.push_back(&body);
        }
    }
    // Kinematic bodies carried by a body the solver just moved go along now, not a step late: a part riding on
    // a fast car meets what the car meets.
    for (BodyState* body : carriedBodies_) {
        if (!body->rigid) {
            continue;
        }
        bool posesGiven = false;
        if (wrote && body->rigid->isKinematicObject()) {
            const Transform& t = *body->transform;
            const uint64_t version = t.Version();
            if (version != body->seenVersion) {
                const btTransform pose = PoseOf(t.Position(), t.Rotation());
                if (IsFiniteMade(pose)) {
                    body->rigid->setWorldTransform(pose * body->centerOfMass);
                    body->rigid->activate(true);
                    body->stillSteps = 0;
                    body->previous = body->current = pose;
                    posesGiven = true;
                    MoveBounds(*dynamics_, *body->rigid);
                }
                body->seenVersion = version;
            }
        }
        if (body->posesAfterCarrying) {
            body->posesAfterCarrying = false;
            if (!posesGiven) {
                body->previous = body->current = body->ObjectPose();
            }
        }
        body->info.still = IsStill(body->rigid.get(), body->info);
        woke |= body->info.resting && !body->info.still;
        if (!body->info.still) {
            unstillBodies_.push_back(body);
        }
        carriedUnseen |= body->rigid->isStaticOrKinematicObject() &&
                         body->transform->Version() != body->seenVersion;
    }
    wokeInStep_ = woke;
    if (wrote) {
        // Only what the solver moved is marked as seen; a kinematic body that a written parent carried along
        // shows up as moved at the next step and follows. A body that slept through the step and rides on no
        // other was written by no one: it is as it was seen.
        for (BodyState* body : awake_) {
            if (!body->rigid->isStaticOrKinematicObject()) {
                body->seenVersion = body->transform->Version();
            }
        }
        for (BodyState* body : carriedBodies_) {
            if (body->rigid && !body->rigid->isStaticOrKinematicObject()) {
                body->seenVersion = body->transform->Version();
            }
        }
    }
    // Triggers that ride on bodies follow them: a body at rest has not moved since it fell asleep, and a body
    // that is moved wakes up. Only the bodies the solver left awake and those carried along may have moved.
    FollowTriggers();
    // The colliders the solver moved are marked as seen, and what stood still through the step is marked for the
    // gathering and the queueing.
    if (wrote) {
        FindBodyLists();
        for (ColliderState* c : movingColliders_) {
            if (!c->dirty) {
                c->seenVersion = c->transform->Version();
            }
        }
    }
    MarkStill();
    // What the write-back moved now stands where the world has it: the bodies it wrote and those they carry are
    // marked as seen, and the colliders on them lie as they lay on them before. When nothing else moved since the
    // last sync, the questions asked before the next step (a floating prop's bounds at each of its stays) look
    // over none of them again; the next sync still reads every pose that moved.
    if (syncedBeforeWriting && !carriedUnseen) {
        syncedPoses_ = PoseChanges();
    }
    GatherContacts();
}

namespace {

bool Dynamic(const BodyState& body) {
    return body.rigid && !body.rigid->isStaticOrKinematicObject();
}

/// Whether the frames between steps show the body at a blend of its poses.
bool Interpolated(const BodyState& body) {
    return body.owner->interpolation != Interpolation::None && Dynamic(body) && body.rigid->isActive();
}

}  // namespace

void World::FindBodyLists() {
    if (listsFound_ == movingChanges_ && listsOwners_ == owners_) {
        return;
    }
    listsFound_ = movingChanges_;
    listsOwners_ = owners_;
    movingBodies_.clear();
    wheeledBodies_.clear();
    for (auto& body : bodies_) {
        if (Dynamic(*body)) {
            movingBodies_.push_back(body.get());
        }
        if (!body->wheels.empty()) {
            wheeledBodies_.push_back(body.get());
        }
    }
    movingColliders_.clear();
    for (auto& c : colliders_) {
        if (c->body && Dynamic(*c->body)) {
            movingColliders_.push_back(c.get());
        }
    }
}

void World::FollowTriggers() {
    // The triggers are moved in the order of `colliders_`, which is their order of creation, as the broadphase's
    // tree takes them in that order. Only those on a body awake after the step may have moved: the bodies the
    // solver left awake, and the carried ones that were woken as they were moved along after it.
    if (ridingFound_ != ridingChanges_) {
        ridingFound_ = ridingChanges_;
        ridingTriggers_.clear();
        for (const auto& body : bodies_) {
            ridingTriggers_.insert(ridingTriggers_.end(), body->triggers.begin(), body->triggers.end());
        }
        std::sort(ridingTriggers_.begin(), ridingTriggers_.end(),
                  [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
    }
    for (ColliderState* c : ridingTriggers_) {
        if (!c->object || !c->body->rigid || !c->body->rigid->isActive()) {
            continue;
        }
        const btTransform pose = c->body->ObjectPose() * c->localToBody;
        if (!(pose == c->object->getWorldTransform())) {
            c->object->setWorldTransform(pose);
            dynamics_->updateSingleAabb(c->object.get());
            Unrest(*c);
        }
    }
}

void World::Unrest(ColliderState& c) {
    if (!c.unrested) {
        c.unrested = true;
        unrested_.push_back(&c);
    }
}

void World::FindUnrested() {
    if (unrestedAt_ != colliderChanges_) {
        unrestedAt_ = colliderChanges_;
        unrested_.clear();
        for (auto& c : colliders_) {
            c->unrested = c->object != nullptr;
            if (c->unrested) {
                unrested_.push_back(c.get());
            }
        }
        return;
    }
    // In the order of `colliders_`, which is that of creation; those moved since the last step came last.
    const auto byOrder = [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; };
    if (!std::is_sorted(unrested_.begin(), unrested_.end(), byOrder)) {
        std::sort(unrested_.begin(), unrested_.end(), byOrder);
    }
}

void World::MarkStill() {
    bool restingMoved = false;
    ++stillMarks_;
    const auto mark = [&](ColliderState& c) {
        c.still = IsStill(c);
        restingMoved |= !c.still && c.restingPairs > 0;
        if (!c.still) {
            unstill_.push_back(&c);
        }
    };
    if (unstillAt_ != colliderChanges_ || buildPending_) {
        unstillAt_ = colliderChanges_;
        unstill_.clear();
        for (auto& c : colliders_) {
            mark(*c);
        }
        restingMoved_ = restingMoved;
        return;
    }
    // A collider's stillness follows its object's or its body's, and its own state, which changes only as
    // `colliderChanges_` grows: only the colliders that were not still, those on bodies not still now and those
    // whose own objects did not rest as this step began may have changed. The rest stand still, as they did.
    std::vector<ColliderState*>& look = stillScratch_;
    look.swap(unstill_);
    unstill_.clear();
    const auto add = [&](ColliderState* c) {
        if (c->stillMark != stillMarks_) {
            c->stillMark = stillMarks_;
            look.push_back(c);
        }
    };
    for (ColliderState* c : look) {
        c->stillMark = stillMarks_;
    }
    for (const BodyState* body : unstillBodies_) {
        for (ColliderState* c : body->colliders) {
            add(c);
        }
        for (ColliderState* c : body->shapeless) {
            add(c);
        }
    }
    for (ColliderState* c : unrested_) {
        add(c);
    }
    for (ColliderState* c : look) {
        mark(*c);
    }
    restingMoved_ = restingMoved;
}

void World::Interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Only a body the solver moves is shown at a blend of its poses or carried along by one, and only the
    // colliders on such a body move with it: the rest of the level (its kinematic parts and props, and what is
    // static) is not looked at.
    FindBodyLists();
    // What game code wrote since the last sync, a body's pose or a part's under it, is left for the next step to
    // take: such a body is not drawn over, and only what the poses written here moved is marked as seen. Versions
    // are read before any pose is written, since a written pose moves the bodies under it; a body that is neither
    // shown here nor carried by another keeps its version, and 0 says it was not read.
    for (BodyState* body : movingBodies_) {
        const bool moves = Interpolated(*body) || (body->carried && Dynamic(*body));
        body->versionBeforePoses = moves ? body->transform->Version() : 0;
    }
    // A pose that no one read since it last moved is not told again (see Transform::Version): the colliders'
    // versions are read before the writing as well, so that it adds to each what it adds to the body above it.
    for (ColliderState* c : movingColliders_) {
        if (c->body && !c->dirty && c->body->versionBeforePoses != 0) {
            static_cast<void>(c->transform->Version());
        }
    }
    bool wrote = false;
    for (BodyState* bodyPtr : movingBodies_) {
        BodyState& body = *bodyPtr;
        if (!Interpolated(body) || body.versionBeforePoses != body.seenVersion) {
            continue;
        }
        btTransform pose;
        if (body.owner->interpolation == Interpolation::Interpolate) {
            pose.setOrigin(body.previous.getOrigin().lerp(body.current.getOrigin(), alpha));
            pose.setRotation(body.previous.getRotation().slerp(RotationOf(body.current.getBasis(), body), alpha));
        } else {
            const float ahead = alpha * Time::kPhysicsStep;
            pose.setOrigin(body.current.getOrigin() + body.rigid->getLinearVelocity() * ahead);
            pose.setRotation(RotationOf(body.current.getBasis(), body));
        }
        const btQuaternion rotation = pose.getRotation();
        if (!IsFinite(pose.getOrigin(), rotation)) {
            continue;
        }
        body.transform->SetPose(FromBt(pose.getOrigin()), FromBt(rotation).Normalized());
        wrote = true;
    }
    if (!wrote) {
        return;
    }
    // How much the writing added to each moving body's version; every other body's shift stays 0, as each is left
    // at 0 below.
    for (BodyState* body : movingBodies_) {
        if (body->versionBeforePoses == 0) {
            continue;
        }
        const uint64_t version = body->transform->Version();
        body->posesShift = version - body->versionBeforePoses;
        if (body->versionBeforePoses == body->seenVersion) {
            body->seenVersion = version;
        }
    }
    // A collider's version grows with every change to its own pose or an ancestor's. Its body is the nearest above
    // it, so the poses written here added to it what they added to its body's; anything beyond that was written by
    // others.
    for (ColliderState* c : movingColliders_) {
        if (c->body && !c->dirty && c->body->posesShift != 0) {
            const uint64_t version = c->transform->Version();
            if (version - c->body->posesShift == c->seenVersion) {
                c->seenVersion = version;
            }
        }
    }
    for (BodyState* body : movingBodies_) {
        body->posesShift = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Contacts

void World::AddPair(ColliderState* a, ColliderState* b, bool trigger, const btManifoldPoint* point, bool aIsBody0) {
    if (!a || !b || a == b) {
        return;
    }
    const uint64_t key = PairKey(a->order, b->order);
    const bool swap = a->order > b->order;
    if (swap) {
        std::swap(a, b);
        aIsBody0 = !aIsBody0;
    }
    const auto [index, added] = pairIndex_.FindOrAdd(key, pairs_.size());
    if (added) {
        Pair pair;
        pair.key = key;
        pair.a = a;
        pair.b = b;
        pair.trigger = trigger;
        pairs_.push_back(pair);
    }
    if (!point) {
        return;
    }
    Pair& pair = pairs_[index];
    // Points of one pair may come from several manifolds; keep them together by appending in order.
    ContactPoint cp;
    const btVector3 onA = aIsBody0 ? point->getPositionWorldOnA() : point->getPositionWorldOnB();
    const btVector3 onB = aIsBody0 ? point->getPositionWorldOnB() : point->getPositionWorldOnA();
    // Bullet's normal lies on B, pointing toward A (body 0).
    const btVector3 normal = aIsBody0 ? point->m_normalWorldOnB : -point->m_normalWorldOnB;
    cp.point = FromBt((onA + onB) * 0.5f);
    cp.normal = FromBt(normal);
    cp.separation = point->getDistance();
    cp.thisCollider = a->owner;
    cp.otherCollider = b->owner;
    if (pair.pointCount == 0) {
        pair.firstPoint = uint32_t(points_.size());
        points_.push_back(cp);
        pair.pointCount = 1;
    } else if (pair.firstPoint + pair.pointCount == points_.size()) {
        points_.push_back(cp);
        ++pair.pointCount;
    }
    pair.impulseOnA += normal * point->getAppliedImpulse();
}

void World::GatherManifold(const btPersistentManifold& m, bool trigger) {
    // Each side is one collider: the pair is found and filtered once for all of the manifold's points.
    ColliderState* a = ColliderAt(m.getBody0(), -1);
    ColliderState* b = ColliderAt(m.getBody1(), -1);
    if (!a || !b || !ShouldCollide(a, b)) {
        return;
    }
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& point = m.getContactPoint(p);
        if (point.getDistance() > kContactDistance) {
            continue;
        }
        AddPair(a, b, trigger, trigger ? nullptr : &point, true);
        if (trigger) {
            return;  // A trigger pair keeps no points: one touching point is all it needs.
        }
    }
}

void World::GatherCompoundManifold(const btPersistentManifold& m, bool trigger) {
    // The points of a compound's manifold may lie on different children, each its own collider.
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& point = m.getContactPoint(p);
        if (point.getDistance() > kContactDistance) {
            continue;
        }
        ColliderState* a = ColliderAt(m.getBody0(), point.m_index0);
        ColliderState* b = ColliderAt(m.getBody1(), point.m_index1);
        if (!a || !b || !ShouldCollide(a, b)) {
            continue;
        }
        AddPair(a, b, trigger, trigger ? nullptr : &point, true);
    }
}

void World::GatherPairs(bool carry) {
    pairs_.clear();
    pairIndex_.Clear();
    points_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    btPersistentManifold* const* all = dispatcher_->getInternalManifoldPointer();
    // Carrying over, a manifold of two objects that stood still is passed by, and the objects that did not stand
    // still are the ones the step tested, unless the solver woke a body that slept: the manifolds of the pairs
    // tested (and of the sweeps ahead of fast bodies) are read alone then, in the order of the whole list.
    if (carry && !wokeInStep_ && static_cast<const Dispatcher&>(*dispatcher_).dispatched) {
        const btBroadphasePairArray& broadphasePairs = pairCache_->getOverlappingPairArray();
        touched_.clear();
        for (const int index : testedPairs_) {
            if (btCollisionAlgorithm* algorithm = broadphasePairs[index].m_algorithm) {
                found_.resize(0);
                algorithm->getAllContactManifolds(found_);
                for (int k = 0; k < found_.size(); ++k) {
                    touched_.push_back(found_[k]);
                }
            }
        }
        const auto& predictive = static_cast<const DynamicsWorld&>(*dynamics_).PredictiveManifolds();
        for (int k = 0; k < predictive.size(); ++k) {
            touched_.push_back(predictive[k]);
        }
        std::sort(touched_.begin(), touched_.end(), [](const btPersistentManifold* x, const btPersistentManifold* y) {
            return x->m_index1a < y->m_index1a;
        });
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
        all = touched_.data();
        manifolds = int(touched_.size());
    }
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        const int count = m->getNumContacts();
        if (count == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) {
            continue;
        }
        if (carry && i0->still && i1->still) {
            continue;
        }
        const bool trigger = i0->kind == ObjectKind::Trigger || i1->kind == ObjectKind::Trigger;
        if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound()) {
            GatherCompoundManifold(*m, trigger);
        } else {
            GatherManifold(*m, trigger);
        }
    }
    // Wheels on the ground count as touching it.
    FindBodyLists();
    for (BodyState* wheeled : wheeledBodies_) {
        for (ColliderState* w : wheeled->wheels) {
            if (w->wheel->grounded_ && w->wheel->hit_.collider && w->wheel->hit_.collider->state_) {
                ColliderState* ground = w->wheel->hit_.collider->state_;
                const uint64_t key = PairKey(w->order, ground->order);
                if (pairIndex_.FindOrAdd(key, pairs_.size()).second) {
                    Pair pair;
                    pair.key = key;
                    pair.a = w->order < ground->order ? w : ground;
                    pair.b = w->order < ground->order ? ground : w;
                    ContactPoint cp;
                    cp.point = w->wheel->hit_.point;
                    cp.normal = pair.a == w ? w->wheel->hit_.normal : -w->wheel->hit_.normal;
                    cp.thisCollider = pair.a->owner;
                    cp.otherCollider = pair.b->owner;
                    pair.firstPoint = uint32_t(points_.size());
                    pair.pointCount = 1;
                    points_.push_back(cp);
                    pairs_.push_back(pair);
                }
            }
        }
    }
    SweepTriggers();
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void World::GatherContacts() {
    std::swap(previous_, pairs_);
    std::swap(previousPoints_, points_);
    // The manifolds of two still objects are as they were, and so are the pairs read from them at the last step,
    // unless what may touch changed since or the step tested such a pair for the first time: those pairs are
    // carried over instead of read again.
    const bool carry = !restingPairTested_ && filterVersion_ == gatheredFilterVersion_;
    gatheredFilterVersion_ = filterVersion_;
    GatherPairs(carry);
    QueueChanges(carry);
}

void World::QueueChanges(bool carry) {
    ++queueings_;
    queue_.clear();
    queuedPoints_.clear();
    merged_.clear();
    carried_.clear();
    carriedPoints_.clear();
    // Who may hear a stay changes only as components come and go: switching objects on and off, which effects and
    // screens do many times a run, leaves it as it was.
    const uint64_t structure = HearingVersion();
    TakeResting(carry);
    FindRestingStays(structure);
    auto velocityOf = [](const ColliderState* c) {
        return c->body && c->body->rigid ? FromBt(c->body->velocityBefore) : Vec3::Zero();
    };
    auto push = [&](QueuedContact::Kind kind, const Pair& p, const std::vector<ContactPoint>& points, bool hearsA,
                    bool hearsB) {
        QueuedContact entry;
        entry.kind = kind;
        entry.trigger = p.trigger;
        entry.a = p.a->owner;
        entry.b = p.b->owner;
        entry.bodyA = p.a->body ? p.a->body->owner : nullptr;
        entry.bodyB = p.b->body ? p.b->body->owner : nullptr;
        entry.firstPoint = uint32_t(queuedPoints_.size());
        if (!p.trigger) {
            // A trigger's hooks are told only the other collider: its entry goes without what a collision reads.
            entry.velocityA = velocityOf(p.a);
            entry.velocityB = velocityOf(p.b);
            entry.impulseOnA = FromBt(p.impulseOnA);
            entry.pointCount = kind == QueuedContact::Kind::Exit ? 0 : p.pointCount;
        }
        if (kind == QueuedContact::Kind::Stay) {
            entry.quietA = !hearsA;
            entry.quietB = !hearsB;
            entry.quietStructure = structure;
        }
        for (uint32_t i = 0; i < entry.pointCount; ++i) {
            queuedPoints_.push_back(points[p.firstPoint + i]);
        }
        queue_.push_back(std::move(entry));
    };
    // The resting pairs' stays go in among the others, in the order of the keys.
    size_t nextStay = 0;
    auto staysBefore = [&](uint64_t key) {
        for (; nextStay < stays_.size() && resting_[stays_[nextStay].index].key < key; ++nextStay) {
            const RestingStay& stay = stays_[nextStay];
            push(QueuedContact::Kind::Stay, resting_[stay.index], restingPoints_, stay.hearsA, stay.hearsB);
        }
    };
    bool hearsA = true, hearsB = true;
    auto queue = [&](QueuedContact::Kind kind, const Pair& p, const std::vector<ContactPoint>& points) {
        staysBefore(p.key);
        push(kind, p, points, hearsA, hearsB);
    };
    // A pair carried over comes to rest with its points.
    auto carryOver = [&](const Pair& p) -> Pair& {
        Pair& pair = carried_.emplace_back(p);
        if (p.pointCount > 0) {
            pair.firstPoint = uint32_t(carriedPoints_.size());
            const auto first = previousPoints_.begin() + p.firstPoint;
            carriedPoints_.insert(carriedPoints_.end(), first, first + p.pointCount);
        }
        return pair;
    };
    // Compare with the last step: enter, stay, exit. Both lists are sorted, and no pair found afresh can be
    // carried over: one of its sides moved.
    const std::vector<Pair>& fresh = pairs_;
    size_t i = 0, j = 0;
    while (i < fresh.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < fresh.size() && fresh[i].key < previous_[j].key)) {
            merged_.push_back(fresh[i]);
            queue(QueuedContact::Kind::Enter, fresh[i++], points_);
        } else if (i == fresh.size() || previous_[j].key < fresh[i].key) {
            const Pair& last = previous_[j++];
            if (carry && last.a->still && last.b->still) {
                Pair& kept = carryOver(last);
                if (HearsStay(kept, structure, hearsA, hearsB)) {
                    queue(QueuedContact::Kind::Stay, kept, carriedPoints_);
                }
            } else {
                queue(QueuedContact::Kind::Exit, last, previousPoints_);
            }
        } else {
            Pair& kept = merged_.emplace_back(fresh[i]);
            if (fresh[i].trigger != previous_[j].trigger) {
                // Switched between trigger and solid: the old kind ends, the new begins.
                queue(QueuedContact::Kind::Exit, previous_[j], previousPoints_);
                queue(QueuedContact::Kind::Enter, fresh[i], points_);
                ++i;
                ++j;
                continue;
            }
            // Found again: who may hear it is as the last step found, while structure and bodies stand.
            kept.quietStructure = previous_[j].quietStructure;
            kept.quietOwners = previous_[j].quietOwners;
            if (HearsStay(kept, structure, hearsA, hearsB)) {
                queue(QueuedContact::Kind::Stay, fresh[i], points_);
            }
            ++i;
            ++j;
        }
    }
    staysBefore(~uint64_t(0));
    std::swap(pairs_, merged_);
    AddResting();
}

void World::TakeResting(bool carry) {
    if (resting_.empty() || (carry && !restingMoved_)) {
        return;
    }
    // Those taken join the last step's pairs, in order, with their points after the last step's.
    restingScratch_.clear();
    restingPointsScratch_.clear();
    merged_.clear();
    size_t j = 0;
    for (const Pair& p : resting_) {
        const bool take = !carry || !p.a->still || !p.b->still || pairIndex_.Contains(p.key);
        std::vector<ContactPoint>& points = take ? previousPoints_ : restingPointsScratch_;
        Pair moved = p;
        if (p.pointCount > 0) {
            moved.firstPoint = uint32_t(points.size());
            const auto first = restingPoints_.begin() + p.firstPoint;
            points.insert(points.end(), first, first + p.pointCount);
        }
        if (!take) {
            restingScratch_.push_back(moved);
            continue;
        }
        --moved.a->restingPairs;
        --moved.b->restingPairs;
        for (; j < previous_.size() && previous_[j].key < moved.key; ++j) {
            merged_.push_back(previous_[j]);
        }
        merged_.push_back(moved);
    }
    merged_.insert(merged_.end(), previous_.begin() + ptrdiff_t(j), previous_.end());
    std::swap(previous_, merged_);
    merged_.clear();
    std::swap(resting_, restingScratch_);
    std::swap(restingPoints_, restingPointsScratch_);
    heardDirty_ = true;
}

void World::AddResting() {
    if (carried_.empty()) {
        return;
    }
    restingScratch_.clear();
    restingPointsScratch_.clear();
    auto keep = [&](const Pair& p, const std::vector<ContactPoint>& from) {
        Pair& kept = restingScratch_.emplace_back(p);
        if (p.pointCount > 0) {
            kept.firstPoint = uint32_t(restingPointsScratch_.size());
            const auto first = from.begin() + p.firstPoint;
            restingPointsScratch_.insert(restingPointsScratch_.end(), first, first + p.pointCount);
        }
    };
    size_t i = 0;
    for (const Pair& p : carried_) {
        for (; i < resting_.size() && resting_[i].key < p.key; ++i) {
            keep(resting_[i], restingPoints_);
        }
        keep(p, carriedPoints_);
        ++p.a->restingPairs;
        ++p.b->restingPairs;
    }
    for (; i < resting_.size(); ++i) {
        keep(resting_[i], restingPoints_);
    }
    std::swap(resting_, restingScratch_);
    std::swap(restingPoints_, restingPointsScratch_);
    heardDirty_ = true;
}

void World::FindRestingStays(uint64_t structure) {
    stays_.clear();
    if (heardDirty_ || heardStructure_ != structure || heardOwners_ != owners_) {
        heard_.clear();
        for (uint32_t i = 0; i < resting_.size(); ++i) {
            heard_.push_back(i);
        }
        heardDirty_ = false;
        heardStructure_ = structure;
        heardOwners_ = owners_;
    }
    // A pair found quiet stays so while structure and bodies stand: it is left out until they change.
    size_t kept = 0;
    for (const uint32_t index : heard_) {
        bool hearsA = true, hearsB = true;
        if (HearsStay(resting_[index], structure, hearsA, hearsB)) {
            stays_.push_back({index, hearsA, hearsB});
            heard_[kept++] = index;
        }
    }
    heard_.resize(kept);
}

namespace {

/// The partners' layers from which a component of the collider's object, or of its body's object, may hear that a
/// contact goes on; none when no component may hear it at all.
uint32_t FindHearsStay(const World& world, const ColliderState& collider, uint8_t hook) {
    auto hears = [&world, hook](const SceneObject& object) {
        uint32_t layers = 0;
        for (size_t i = 0; i < object.ComponentCount() && layers != kAllLayers; ++i) {
            const Component& component = object.ComponentAt(i);
            if (ComponentAccess::MayHear(component, hook)) {
                layers |= world.StayLayers(component);
            }
        }
        return layers;
    };
    const SceneObject* own = collider.owner ? &collider.owner->object() : nullptr;
    uint32_t layers = own ? hears(*own) : 0;
    const Body* body = collider.body ? collider.body->owner : nullptr;
    if (layers != kAllLayers && body && &body->object() != own) {
        layers |= hears(body->object());
    }
    return layers;
}

/// As FindHearsStay; a collider that none may hear is remembered as such until components come or go, or what
/// they hear changes (`version`, World::HearingVersion) or the collider joins another body. A component that may
/// hear can only turn quiet, never the other way, and only as a stay is delivered: an answer holds for the rest of
/// the queueing of one step (`step`), in which a zone that hears what rests in it is asked once, not once a partner.
uint32_t HearsStay(const World& world, ColliderState& collider, uint8_t hook, uint64_t version, uint64_t step) {
    const Body* body = collider.body ? collider.body->owner : nullptr;
    if (collider.quietVersion != version || collider.quietBody != body) {
        collider.quietVersion = version;
        collider.quietBody = body;
        collider.quiet = 0;
        collider.hears = 0;
    }
    if (collider.quiet & hook) {
        return 0;
    }
    if (collider.hearsStep != step) {
        collider.hearsStep = step;
        collider.hears = 0;
    }
    uint32_t& layers = collider.hearsLayers[hook == kQuietTriggerStay ? 0 : 1];
    if (collider.hears & hook) {
        return layers;
    }
    layers = FindHearsStay(world, collider, hook);
    if (layers != 0) {
        collider.hears |= hook;
        return layers;
    }
    collider.quiet |= hook;
    return 0;
}

uint8_t StayHook(bool trigger) {
    return trigger ? kQuietTriggerStay : kQuietCollisionStay;
}

/// Whether a side that hears stays from `layers` hears them from the collider: by its object's layer now, as the
/// hooks test it.
bool HeardFrom(uint32_t layers, const ColliderState& partner) {
    if (layers == kAllLayers) {
        return true;
    }
    return partner.owner && (layers & (1u << (partner.owner->object().Layer() & 31))) != 0;
}

}  // namespace

bool World::HearsStay(Pair& pair, uint64_t structure, bool& hearsA, bool& hearsB) {
    if (pair.quietStructure == structure && pair.quietOwners == owners_) {
        return false;
    }
    const uint8_t hook = StayHook(pair.trigger);
    hearsA = HeardFrom(Physics3D::HearsStay(*this, *pair.a, hook, structure, queueings_), *pair.b);
    hearsB = HeardFrom(Physics3D::HearsStay(*this, *pair.b, hook, structure, queueings_), *pair.a);
    if (hearsA || hearsB) {
        return true;
    }
    pair.quietStructure = structure;
    pair.quietOwners = owners_;
    return false;
}

namespace {

/// A kinematic body whose step went at most this many times as far as each of its two steps before keeps a steady
/// pace: a step may span two frames of a mover that goes the same way each frame, and a pace may grow.
constexpr float kSteadyPaceGrowth = 3;

}  // namespace

bool World::KinematicSweepStart(BodyState& body, btTransform& from, bool known) {
    // A kinematic body goes wherever its object is put, and a move looks like a teleport. One that keeps a steady
    // pace is swept from where it stood at the last step; one that stood still or jumps is not, so that a body put
    // back at the start of its way does not meet every trigger between there and where it was. The pace is that of
    // both steps before: the step after a jump, which went as far as the jump, is no pace either.
    const float travel = known ? (body.current.getOrigin() - body.steppedFrom.getOrigin()).length() : 0.0f;
    const float pace = known ? std::min(body.steppedTravel, body.steppedTravelBefore) : 0.0f;
    const bool steady = known && travel <= kSteadyPaceGrowth * pace;
    from = body.steppedFrom;
    body.steppedFrom = body.current;
    body.steppedAt = queueings_ + 1;
    body.steppedTravelBefore = known ? body.steppedTravel : 0.0f;
    body.steppedTravel = travel;
    // Where it stands now is where the next start begins, and one that did not move gives no pace: while it stays,
    // every later start finds the same and sweeps nothing, so long as its shape has a size.
    body.sweepSettled = travel == 0 && body.minExtent > 0;
    return steady;
}

namespace {

/// The broadphase's bounds of a trigger's object: what its walk for a sweep tests.
const btDbvtAabbMm& BroadphaseBounds(const ColliderState& trigger) {
    return static_cast<const btDbvtProxy*>(trigger.object->getBroadphaseHandle())->leaf->volume;
}

bool Apart(const btDbvtAabbMm& bounds, const btVector3& low, const btVector3& high) {
    return bounds.Mins().x() > high.x() || bounds.Mins().y() > high.y() || bounds.Mins().z() > high.z() ||
           bounds.Maxs().x() < low.x() || bounds.Maxs().y() < low.y() || bounds.Maxs().z() < low.z();
}

/// Bullet's sweep walks the broadphase for every object whose bounds, grown by the shape's bounds over its turn,
/// the line between the two origins crosses. The same bounds of the shape, grown by a margin past any rounding and
/// over the whole box of that line, hold every object that walk can meet.
void SweepBounds(const btConvexShape& shape, const btTransform& from, const btTransform& to, btVector3& low,
                 btVector3& high) {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    btVector3 shapeMin, shapeMax;
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, shapeMin, shapeMax);
    const btVector3 margin(kSweepBoundsMargin, kSweepBoundsMargin, kSweepBoundsMargin);
    low = from.getOrigin();
    high = low;
    low.setMin(to.getOrigin());
    high.setMax(to.getOrigin());
    low += shapeMin - margin;
    high += shapeMax + margin;
}

}  // namespace

bool World::MaySweepInto(const Sweep& sweep) const {
    // The walk asks each object it meets whether it is wanted; only triggers that do not touch already are. Where
    // none lies within the sweep's bounds, the walk would find nothing, and the step spares it.
    for (const ColliderState* t : sweepNear_) {
        if (!Apart(BroadphaseBounds(*t), sweep.low, sweep.high) &&
            !pairIndex_.Contains(PairKey(sweep.collider->order, t->order)) && ShouldCollide(sweep.collider, t)) {
            return true;
        }
    }
    return false;
}

void World::SweepTriggers() {
    // A body may cross a thin trigger within one step. Sweep the solid colliders of bodies that moved farther than
    // their own half size against the triggers: dynamic bodies along the solver's step, kinematic ones that keep a
    // steady pace along their move since the last step.
    if (triggerObjects_.empty()) {
        return;
    }
    // A kinematic body's start knows the step before (as a look at every body at each step would) when that step's
    // sweeps looked at it, or when it settled in this run of sweeps and that step's sweeps were of the run too.
    const bool consecutive = sweptAt_ == queueings_;
    const bool changed = sweptChanges_ != movingChanges_ || sweptOwners_ != owners_ || sweptSolids_ != solidsChanges_;
    const uint64_t previousRun = sweepRun_;
    const bool everyBody = !consecutive || changed;
    if (everyBody) {
        ++sweepRun_;
        sweptChanges_ = movingChanges_;
        sweptOwners_ = owners_;
        sweptSolids_ = solidsChanges_;
    }
    sweptAt_ = queueings_ + 1;
    // Written into each walk: where nearly every body is looked at (a level of awake floes), a call for each cost
    // more than the shorter walks spared.
    auto look = [&](BodyState& body) __attribute__((always_inline)) {
        if (body.sweptAt == sweptAt_) {
            return;  // Awake and carried alike.
        }
        body.sweptAt = sweptAt_;
        if (!body.rigid || body.colliders.empty()) {
            body.sweepSettled = false;
            return;  // A body of triggers alone has nothing to sweep.
        }
        if (!body.rigid->isKinematicObject()) {
            body.sweepSettled = false;
            if (!body.rigid->isStaticObject() && body.rigid->isActive()) {
                SweepBody(body, body.previous);
            }
            return;
        }
        const bool known =
            body.steppedAt == queueings_ || (consecutive && body.sweepSettled && body.sweepSettledRun == previousRun);
        btTransform from;
        if (KinematicSweepStart(body, from, known)) {
            SweepBody(body, from);
        }
        if (body.sweepSettled) {
            body.sweepSettledRun = sweepRun_;
        } else {
            sweepUnsettledScratch_.push_back(&body);
        }
    };
    sweepUnsettledScratch_.clear();
    if (everyBody) {
        for (auto& bodyPtr : bodies_) {
            look(*bodyPtr);
        }
    } else {
        // A settled kinematic body that moved since was woken (by its move, or by the body carrying it), and is
        // among the awake or the carried.
        for (BodyState* body : awake_) {
            look(*body);
        }
        for (BodyState* body : carriedBodies_) {
            look(*body);
        }
        for (BodyState* body : sweepUnsettled_) {
            look(*body);
        }
    }
    std::swap(sweepUnsettled_, sweepUnsettledScratch_);
}

void World::SweepBody(BodyState& body, const btTransform& from) {
    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        World* world;
        ColliderState* self;
        std::vector<ColliderState*>* hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
            // A pair that touches already needs no sweep to be found.
            return info && info->kind == ObjectKind::Trigger &&
                   !world->pairIndex_.Contains(PairKey(self->order, info->collider->order)) &&
                   world->ShouldCollide(self, info->collider);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
            const auto* info = static_cast<const ObjectInfo*>(result.m_hitCollisionObject->getUserPointer());
            hits->push_back(info->collider);
            return 1;  // Keep going: every trigger along the way.
        }
    };
    std::vector<ColliderState*>& hits = sweepHits_;
    const btVector3 travel = body.current.getOrigin() - from.getOrigin();
    const float length = travel.length();
    float reach = body.minExtent;
    if (body.rigid->isKinematicObject() && length > 0) {
        // Short of half its own size along its way, a kinematic body's poses at two steps leave no gap: a
        // racer at an ordinary pace costs no sweep.
        const btVector3 way = (body.current * body.centerOfMass).getBasis().transpose() * (travel / length);
        reach = std::max(reach, way.absolute().dot(body.halfExtents));
    }
    if (length < reach) {
        return;
    }
    // A fast car crosses a trigger in a few steps of a run, and walked the broadphase for each of its colliders
    // at every step: the triggers near all of a body's sweeps are found in one look over the level's triggers,
    // and a collider's sweep walks the broadphase only where one of them lies within its own bounds.
    sweeps_.clear();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (ColliderState* c : body.colliders) {
        auto* convex = dynamic_cast<btConvexShape*>(c->shape.get());
        if (!convex) {
            continue;
        }
        Sweep& sweep = sweeps_.emplace_back();
        sweep.collider = c;
        sweep.shape = convex;
        sweep.from = from * c->localToBody;
        sweep.to = body.current * c->localToBody;
        SweepBounds(*convex, sweep.from, sweep.to, sweep.low, sweep.high);
        low.setMin(sweep.low);
        high.setMax(sweep.high);
    }
    sweepNear_.clear();
    for (const ColliderState* t : triggerObjects_) {
        if (t->object->getBroadphaseHandle() && !Apart(BroadphaseBounds(*t), low, high)) {
            sweepNear_.push_back(t);
        }
    }
    if (sweepNear_.empty()) {
        return;
    }
    for (const Sweep& sweep : sweeps_) {
        if (!MaySweepInto(sweep)) {
            continue;
        }
        ColliderState* c = sweep.collider;
        hits.clear();
        SweepCallback callback;
        callback.world = this;
        callback.self = c;
        callback.hits = &hits;
        dynamics_->convexSweepTest(sweep.shape, sweep.from, sweep.to, callback);
        for (ColliderState* t : hits) {
            AddPair(c, t, true, nullptr, true);
        }
    }
}

namespace {

/// A stay that no component on a side could hear when it was queued tells none there, while no component came.
bool StillQuiet(const QueuedContact& entry) {
    return entry.quietStructure == World::Get().HearingVersion();
}

}  // namespace

void World::DeliverTo(const QueuedContact& entry, bool fromA) {
    Collider* self = fromA ? entry.a.Get() : entry.b.Get();
    Collider* other = fromA ? entry.b.Get() : entry.a.Get();
    if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) {
        return;  // Disabled or gone since the step: dropped.
    }
    Body* ownBody = fromA ? entry.bodyA : entry.bodyB;
    if (!entry.trigger) {
        Collision& c = scratchCollision_;
        c.collider = other;
        c.body = fromA ? entry.bodyB : entry.bodyA;
        if (c.body && !c.body->IsAlive()) {
            c.body = nullptr;
        }
        c.relativeVelocity = fromA ? entry.velocityA - entry.velocityB : entry.velocityB - entry.velocityA;
        c.impulse = fromA ? entry.impulseOnA : -entry.impulseOnA;
        c.contacts.clear();
        for (uint32_t i = 0; i < entry.pointCount; ++i) {
            ContactPoint p = queuedPoints_[entry.firstPoint + i];
            if (!fromA) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
            c.contacts.push_back(p);
        }
    }
    SceneObject* targets[2] = {&self->object(), nullptr};
    if (ownBody && ownBody->IsAlive() && &ownBody->object() != targets[0]) {
        targets[1] = &ownBody->object();
    }
    const bool stay = entry.kind == QueuedContact::Kind::Stay;
    const uint8_t stayHook = StayHook(entry.trigger);
    for (SceneObject* target : targets) {
        if (!target || !target->IsAlive()) {
            continue;
        }
        // A component that cannot hear a stay now never will (it can only turn quiet), so it is not listed to be
        // asked again below; most of an object's components hear none.
        auto& list = scratchComponents_;
        list.clear();
        for (size_t i = 0; i < target->ComponentCount(); ++i) {
            Component& component = target->ComponentAt(i);
            if (!stay || ComponentAccess::MayHear(component, stayHook)) {
                list.push_back(&component);
            }
        }
        for (Component* component : list) {
            if (!component->IsAlive() || !other->IsAlive()) {
                continue;
            }
            if (stay && (!ComponentAccess::MayHear(*component, stayHook) ||
                         (StayLayers(*component) & (1u << (other->object().Layer() & 31))) == 0)) {
                continue;
            }
            Guard(
                [&] {
                    using Kind = QueuedContact::Kind;
                    if (entry.trigger) {
                        if (entry.kind == Kind::Enter) {
                            ComponentAccess::TriggerEnter(*component, *other);
                        } else if (entry.kind == Kind::Stay) {
                            ComponentAccess::TriggerStay(*component, *other);
                        } else {
                            ComponentAccess::TriggerExit(*component, *other);
                        }
                    } else if (entry.kind == Kind::Enter) {
                        ComponentAccess::CollisionEnter(*component, scratchCollision_);
                    } else if (entry.kind == Kind::Stay) {
                        ComponentAccess::CollisionStay(*component, scratchCollision_);
                    } else {
                        ComponentAccess::CollisionExit(*component, scratchCollision_);
                    }
                },
                [&] { return component->Describe(); });
        }
        list.clear();
    }
}

void World::DeliverContacts() {
    // Handlers may add or remove colliders, which may queue nothing new: the queue is the step's own.
    std::vector<QueuedContact> queue;
    queue.swap(queue_);
    for (const QueuedContact& entry : queue) {
        // A stay that a side could not hear is passed over here, before its handles are read.
        if (!entry.quietA || !StillQuiet(entry)) {
            DeliverTo(entry, true);
        }
        if (!entry.quietB || !StillQuiet(entry)) {
            DeliverTo(entry, false);
        }
    }
    queue.clear();
    if (queue_.empty()) {
        queue_.swap(queue);  // Keep the capacity for the next step.
    }
}

}  // namespace Engine::Physics3D

namespace Engine {
float PhysicsMaterial::Combine(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB) {
    return Physics3D::Combine(a, b, std::max(ruleA, ruleB));
}
}  // namespace Engine

namespace Engine {
void HearStaysOnlyFrom(const Component& component, uint32_t layerMask) {
    Physics3D::World::Get().SetStayLayers(component, layerMask);
}
}  // namespace Engine
