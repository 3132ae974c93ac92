#include "engine/physics3d/broadphase.hpp"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Engine::Physics3D {

struct Broadphase::Leaf : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    std::vector<Edge> edges;  ///< The leaves whose volumes meet this one's, each pair on both sides.
    int again = 0;            ///< How many of `edges` are put to the filter again.
    uint32_t order = 0;       ///< Its place among the changed leaves at this step.
    bool changed = false;     ///< Its volume changed since the last step, it is new or it left the fixed tree.
};

namespace {

template <class T>
void ListAppend(T* item, T*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) {
        list->links[0] = item;
    }
    list = item;
}

template <class T>
void ListRemove(T* item, T*& list) {
    if (item->links[0]) {
        item->links[0]->links[1] = item->links[1];
    } else {
        list = item->links[1];
    }
    if (item->links[1]) {
        item->links[1]->links[0] = item->links[0];
    }
}

/// The children taken from the root down to `node`: 0 for the first, 1 for the second.
void PathOf(const btDbvtNode* node, std::vector<uint8_t>& path) {
    path.clear();
    for (; node->parent; node = node->parent) {
        path.push_back(node->parent->childs[1] == node ? 1 : 0);
    }
    std::reverse(path.begin(), path.end());
}

/// A volume as the walk tests it: Bullet's test of two volumes, in one pass over the three axes where the
/// processor compares four lanes at once. Each comparison is Bullet's, ordered, so that a NaN meets nothing.
struct Lanes {
#if defined(__SSE__)
    explicit Lanes(const btDbvtVolume& volume)
        : mins(_mm_loadu_ps(volume.Mins().m_floats)), maxs(_mm_loadu_ps(volume.Maxs().m_floats)) {}
    bool Meets(const btDbvtVolume& other) const {
        const __m128 below = _mm_cmple_ps(mins, _mm_loadu_ps(other.Maxs().m_floats));
        const __m128 above = _mm_cmple_ps(_mm_loadu_ps(other.Mins().m_floats), maxs);
        return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
    }
    __m128 mins, maxs;
#else
    explicit Lanes(const btDbvtVolume& volume) : volume(volume) {}
    bool Meets(const btDbvtVolume& other) const { return Intersect(volume, other); }
    const btDbvtVolume& volume;
#endif
};

}  // namespace

Broadphase::Broadphase(btHashedOverlappingPairCache* cache) : btDbvtBroadphase(cache), cache_(cache) {
    // The search is made at the step, once for all the leaves that changed since the last one.
    m_deferedcollide = true;
    changed_.reserve(256);
    moved_.reserve(256);
    candidates_.reserve(64);
    stack_.reserve(128);
    keys_.reserve(1024);
}

bool Broadphase::IsFixed(const Leaf* leaf) {
    return leaf->stage == STAGECOUNT;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    // As Bullet's own, with room for the leaf's edges: a new proxy enters the moving tree and is searched from at
    // the next step.
    Leaf* leaf = new (btAlignedAlloc(sizeof(Leaf), 16))
        Leaf(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    leaf->stage = m_stageCurrent;
    leaf->m_uniqueId = ++m_gid;
    leaf->leaf = m_sets[0].insert(volume, leaf);
    ListAppend<btDbvtProxy>(leaf, m_stageRoots[m_stageCurrent]);
    Mark(leaf);
    return leaf;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* leaf = static_cast<Leaf*>(proxy);
    fixedVersion_ += IsFixed(leaf) ? 1 : 0;
    while (!leaf->edges.empty()) {
        RemoveEdge(leaf, leaf->edges.size() - 1);
    }
    if (leaf->changed) {
        std::erase(changed_, leaf);
    }
    // Bullet's own frees the proxy without running its destructor: nothing of the leaf's own may be left then.
    std::vector<Edge>().swap(leaf->edges);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* leaf = static_cast<Leaf*>(proxy);
    if (IsFixed(leaf)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        ++fixedVersion_;  // It left the fixed tree for the moving one.
        for (const Edge& edge : leaf->edges) {
            fixedEdges_ -= IsFixed(edge.other) ? 1 : 0;
        }
        Mark(leaf);
        return;
    }
    // A moving leaf is updated as Bullet's own updates it. Inside its fat volume it stays where it is in the tree:
    // Bullet's own counts the update, keeps the bounds and puts the proxy in the current stage, after working out
    // a velocity for a move it then does not make; most updates of a moving leaf end so. Out of it, the leaf is
    // taken out and put back in the tree with its bounds, grown by the margin and by the prediction of its move
    // when they still meet its volume; the same is done here without the calls on the way and the second look at
    // whether the volume holds the bounds.
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    ++m_updates_call;
    const bool inside = leaf->leaf->volume.Contain(volume);
    if (!inside) {
        if (Intersect(leaf->leaf->volume, volume)) {
            const btVector3 delta = aabbMin - leaf->m_aabbMin;
            btVector3 velocity(((leaf->m_aabbMax - leaf->m_aabbMin) / 2) * m_prediction);
            for (int axis = 0; axis < 3; ++axis) {
                if (delta[axis] < 0) {
                    velocity[axis] = -velocity[axis];
                }
            }
            volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
            volume.SignedExpand(velocity);
        }
        const btDbvtVolume before = leaf->leaf->volume;
        m_sets[0].update(leaf->leaf, volume);
        ++m_updates_done;
        m_needcleanup = true;
        if (NotEqual(before, leaf->leaf->volume)) {
            Mark(leaf);
        }
    }
    ListRemove<btDbvtProxy>(leaf, m_stageRoots[leaf->stage]);
    leaf->m_aabbMin = aabbMin;
    leaf->m_aabbMax = aabbMax;
    leaf->stage = m_stageCurrent;
    ListAppend<btDbvtProxy>(leaf, m_stageRoots[m_stageCurrent]);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Collide(dispatcher);
    performDeferredRemoval(dispatcher);
}

void Broadphase::Mark(Leaf* leaf) {
    if (!leaf->changed) {
        leaf->changed = true;
        changed_.push_back(leaf);
    }
}

void Broadphase::AddEdge(Leaf* a, Leaf* b, bool again) {
    a->edges.push_back({b, uint32_t(b->edges.size()), again, true});
    b->edges.push_back({a, uint32_t(a->edges.size() - 1), again, true});
    if (again) {
        ++a->again;
        ++b->again;
        ++again_;
    }
    ++edges_;
    fixedEdges_ += IsFixed(a) && IsFixed(b) ? 1 : 0;
}

void Broadphase::RemoveEdge(Leaf* leaf, size_t index) {
    const Edge edge = leaf->edges[index];
    // Each side's last edge takes the place of the one taken out, and its twin is told.
    const auto drop = [](Leaf* side, size_t place) {
        std::vector<Edge>& edges = side->edges;
        if (place + 1 != edges.size()) {
            edges[place] = edges.back();
            edges[place].other->edges[edges[place].twin].twin = uint32_t(place);
        }
        edges.pop_back();
    };
    drop(leaf, index);
    drop(edge.other, edge.twin);
    if (edge.again) {
        --leaf->again;
        --edge.other->again;
        --again_;
    }
    --edges_;
    fixedEdges_ -= IsFixed(leaf) && IsFixed(edge.other) ? 1 : 0;
}

void Broadphase::SetAgain(Leaf* leaf, size_t index, bool again) {
    Edge& edge = leaf->edges[index];
    if (edge.again == again) {
        return;
    }
    edge.again = again;
    edge.other->edges[edge.twin].again = again;
    const int change = again ? 1 : -1;
    leaf->again += change;
    edge.other->again += change;
    again_ += change;
}

bool Broadphase::Offer(Leaf* a, Leaf* b) {
    return !cache_->findPair(a, b) && Ask(a, b);
}

bool Broadphase::Ask(Leaf* a, Leaf* b) {
    if (a->m_uniqueId > b->m_uniqueId) {
        std::swap(a, b);
    }
    if (!cache_->needsBroadphaseCollision(a, b)) {
        return true;
    }
    candidates_.push_back({a, b, 0, 0});
    return false;
}

void Broadphase::Search(size_t first, size_t count) {
    // The leaves are searched from together: a node far from all of them is passed by with one test against the
    // volume that holds them all, and the walk of the trees is shared.
    Leaf* const* from = &changed_[first];
    btDbvtVolume all = from[0]->leaf->volume;
    // A node whose volume holds all of theirs meets each of them: their tests are left out there, which is
    // sound only while every one of their volumes is a box (no corner above the other on an axis, no NaN).
    bool boxes = true;
    for (size_t i = 0; i < count; ++i) {
        const btDbvtVolume& volume = from[i]->leaf->volume;
        boxes = boxes && volume.Mins().x() <= volume.Maxs().x() && volume.Mins().y() <= volume.Maxs().y() &&
                volume.Mins().z() <= volume.Maxs().z();
        if (i > 0) {
            Merge(all, volume, all);
        }
    }
    const uint64_t every = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    for (const btDbvt& set : m_sets) {
        if (!set.m_root) {
            continue;
        }
        stack_.clear();
        stack_.push_back({set.m_root, every});
        while (!stack_.empty()) {
            const Visit visit = stack_.back();
            stack_.pop_back();
            const btDbvtVolume& volume = visit.node->volume;
            const Lanes lanes(volume);
            if (!lanes.Meets(all)) {
                continue;
            }
            uint64_t meets = 0;
            if (boxes && volume.Contain(all)) {
                meets = visit.searching;
            }
            for (uint64_t left = meets ? 0 : visit.searching; left; left &= left - 1) {
                const int i = std::countr_zero(left);
                meets |= uint64_t(lanes.Meets(from[i]->leaf->volume)) << i;
            }
            if (!meets) {
                continue;
            }
            if (visit.node->isinternal()) {
                stack_.push_back({visit.node->childs[0], meets});
                stack_.push_back({visit.node->childs[1], meets});
                continue;
            }
            auto* other = static_cast<Leaf*>(visit.node->data);
            for (; meets; meets &= meets - 1) {
                Found(from[std::countr_zero(meets)], other);
            }
        }
    }
}

void Broadphase::Found(Leaf* from, Leaf* other) {
    if (other == from || (other->changed && other->order < from->order)) {
        return;  // Itself, or a pair found from the other side.
    }
    // A pair with an edge is in the cache exactly when it is not put to the filter again: the cache is not looked
    // in for it. A pair it keeps stays kept whatever the filter says, and one it does not keep is asked after.
    for (size_t i = 0; i < from->edges.size(); ++i) {
        Edge& edge = from->edges[i];
        if (edge.other == other) {
            edge.found = true;
            other->edges[edge.twin].found = true;
            if (edge.again) {
                SetAgain(from, i, Ask(from, other));
            }
            return;
        }
    }
    AddEdge(from, other, Offer(from, other));
}

void Broadphase::OfferAgain() {
    // Every pair of leaves that meet with a side in the moving tree is offered by a search of the whole trees.
    for (int stage = 0; stage < STAGECOUNT && again_ > 0; ++stage) {
        for (btDbvtProxy* proxy = m_stageRoots[stage]; proxy; proxy = proxy->links[1]) {
            auto* leaf = static_cast<Leaf*>(proxy);
            if (leaf->again == 0 || leaf->changed) {
                continue;
            }
            for (size_t i = 0; i < leaf->edges.size(); ++i) {
                const Edge& edge = leaf->edges[i];
                if (!edge.again || edge.other->changed ||
                    (!IsFixed(edge.other) && edge.other->m_uniqueId < leaf->m_uniqueId)) {
                    continue;  // Offered from the other side, or by its search.
                }
                if (!Ask(leaf, edge.other)) {
                    SetAgain(leaf, i, false);
                }
            }
        }
    }
}

/// The place of a pair in the order of Bullet's search: the moving tree against the fixed one first, then
/// against itself. Each walk takes the last pair of nodes it put on its stack first; of two pairs of leaves, the
/// one whose pair of nodes is taken first where their ways part comes first. The key holds, level by level, the
/// place at which the walk put its way's pair of nodes on the stack; the greater key comes first.
void Broadphase::KeyOf(Candidate& candidate) {
    Leaf* a = candidate.a;
    Leaf* b = candidate.b;
    const bool against = IsFixed(a) != IsFixed(b);
    if (IsFixed(a)) {
        std::swap(a, b);  // The walk of the moving tree against the fixed one takes the moving side first.
    }
    PathOf(a->leaf, pathA_);
    PathOf(b->leaf, pathB_);
    const std::vector<uint8_t>* first = &pathA_;
    const std::vector<uint8_t>* second = &pathB_;
    candidate.key = uint32_t(keys_.size());
    size_t i = 0;
    size_t j = 0;
    if (against) {
        keys_.push_back(1);
    } else {
        keys_.push_back(0);
        // Down from the root while both leaves are below one node: that node's first child with itself was put
        // on the stack first, its second with itself next, and the two children against each other last.
        while (pathA_[i] == pathB_[i]) {
            keys_.push_back(pathA_[i]);
            ++i;
        }
        keys_.push_back(2);
        if (pathA_[i] == 1) {
            std::swap(first, second);
        }
        ++i;
        j = i;
    }
    // Two nodes against each other: their children's four pairs were put on the stack with the first node's child
    // changing fastest; a leaf against a node, the node's two children in turn.
    const std::vector<uint8_t>& p = *first;
    const std::vector<uint8_t>& q = *second;
    while (i < p.size() || j < q.size()) {
        if (i < p.size() && j < q.size()) {
            keys_.push_back(uint8_t(p[i++] + 2 * q[j++]));
        } else if (i < p.size()) {
            keys_.push_back(p[i++]);
        } else {
            keys_.push_back(q[j++]);
        }
    }
    candidate.length = uint32_t(keys_.size() - candidate.key);
}

void Broadphase::Collide(btDispatcher* dispatcher) {
    // As Bullet's own step of the broadphase: the trees made better a little, the leaves that stood still since
    // the last step taken into the fixed tree, the search, the clean-up.
    m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
    if (m_fixedleft) {
        ++fixedVersion_;  // Leaves are taken out and put back in again.
        const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
        m_sets[1].optimizeIncremental(count);
        m_fixedleft = btMax<int>(0, m_fixedleft - count);
    }
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    moved_.clear();
    if (btDbvtProxy* current = m_stageRoots[m_stageCurrent]) {
        ++fixedVersion_;
        do {
            btDbvtProxy* next = current->links[1];
            ListRemove(current, m_stageRoots[current->stage]);
            ListAppend(current, m_stageRoots[STAGECOUNT]);
            m_sets[0].remove(current->leaf);
            // The fixed tree holds the exact bounds, inside the fat volume: the leaf can only part from others.
            const btDbvtVolume volume = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
            current->leaf = m_sets[1].insert(volume, current);
            auto* leaf = static_cast<Leaf*>(current);
            for (const Edge& edge : leaf->edges) {
                fixedEdges_ += IsFixed(edge.other) ? 1 : 0;
            }
            current->stage = STAGECOUNT;
            moved_.push_back(leaf);
            current = next;
        } while (current);
        m_fixedleft = m_sets[1].m_leaves;
        m_needcleanup = true;
    }
    for (Leaf* leaf : moved_) {
        for (size_t i = leaf->edges.size(); i-- > 0;) {
            if (!Intersect(leaf->leaf->volume, leaf->edges[i].other->leaf->volume)) {
                RemoveEdge(leaf, i);
            }
        }
    }

    // The changed leaves' edges stand until their searches have found them again (most are), and what the search
    // of the whole trees would offer the cache is offered in its order.
    for (Leaf* leaf : changed_) {
        for (Edge& edge : leaf->edges) {
            edge.found = false;
            edge.other->edges[edge.twin].found = false;
        }
    }
    candidates_.clear();
    for (size_t i = 0; i < changed_.size(); ++i) {
        changed_[i]->order = uint32_t(i);
    }
    for (size_t first = 0; first < changed_.size(); first += 64) {
        Search(first, std::min<size_t>(64, changed_.size() - first));
    }
    for (Leaf* leaf : changed_) {
        for (size_t i = leaf->edges.size(); i-- > 0;) {
            if (!leaf->edges[i].found) {
                RemoveEdge(leaf, i);
            }
        }
    }
    OfferAgain();
    if (candidates_.size() > 1) {
        keys_.clear();
        for (Candidate& candidate : candidates_) {
            KeyOf(candidate);
        }
        std::sort(candidates_.begin(), candidates_.end(), [&](const Candidate& x, const Candidate& y) {
            return std::lexicographical_compare(keys_.begin() + y.key, keys_.begin() + y.key + y.length,
                                                keys_.begin() + x.key, keys_.begin() + x.key + x.length);
        });
    }
    for (const Candidate& candidate : candidates_) {
        m_paircache->addOverlappingPair(candidate.a, candidate.b);
    }
    const int64_t overlaps = edges_ - fixedEdges_;
    m_newpairs += int(overlaps);
    counts_ = {m_sets[0].m_leaves, int(changed_.size()), int(overlaps), int(candidates_.size())};
    for (Leaf* leaf : changed_) {
        leaf->changed = false;
    }
    changed_.clear();

    CleanUp(dispatcher);
    ++m_pid;
    m_newpairs = 1;
    m_needcleanup = false;
    m_updates_ratio = m_updates_call > 0 ? m_updates_done / btScalar(m_updates_call) : 0;
    m_updates_done /= 2;
    m_updates_call /= 2;
}

void Broadphase::CleanUp(btDispatcher* dispatcher) {
    // As Bullet's own: a share of the pairs, at least as many as the search found, looked at in turn from where
    // the last step left off, and those whose volumes no longer meet taken out.
    if (!m_needcleanup) {
        return;
    }
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    if (pairs.size() == 0) {
        return;
    }
    int count = btMin(pairs.size(), btMax<int>(m_newpairs, (pairs.size() * m_cupdates) / 100));
    for (int i = 0; i < count; ++i) {
        btBroadphasePair& pair = pairs[(m_cid + i) % pairs.size()];
        auto* a = static_cast<btDbvtProxy*>(pair.m_pProxy0);
        auto* b = static_cast<btDbvtProxy*>(pair.m_pProxy1);
        if (!Intersect(a->leaf->volume, b->leaf->volume)) {
            if (a->m_uniqueId > b->m_uniqueId) {
                std::swap(a, b);
            }
            m_paircache->removeOverlappingPair(a, b, dispatcher);
            --count;
            --i;
        }
    }
    m_cid = pairs.size() > 0 ? (m_cid + count) % pairs.size() : 0;
}

}  // namespace Engine::Physics3D
