#pragma once
// Bullet's tree broadphase with the search for new pairs made, at the step, only from the leaves whose volumes
// changed since the last one. Bullet's own search at the step walks the whole tree of moving objects against the
// tree of fixed ones and against itself, and so finds again every pair of objects that moved inside their fat
// volumes: most of a level's moving objects, at every step.
//
// The cache, the filter and the clean-up see what Bullet's own search gives them: the same pairs, added in the
// order that search finds them, and the count of the overlaps it finds, which sets how many pairs the clean-up
// looks at. That count is kept from a graph of the leaves whose volumes meet, which only the changed leaves
// alter. A pair that the filter turned down, while both its volumes still meet, is put to the filter again at
// each step while either side is in the moving tree, as that search would.
//
// Only the clean-up (of pairs whose volumes no longer meet) and a proxy's removal take pairs out of the cache;
// a pair taken out otherwise while its volumes still meet would not be found again while they meet: a pair of
// leaves that meet is taken to be in the cache exactly when it is not put to the filter again, and the cache is
// looked in only for a pair whose leaves have just come to meet.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace Engine::Physics3D {

class Broadphase : public btDbvtBroadphase {
public:
    explicit Broadphase(btHashedOverlappingPairCache* cache);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    /// What the last step's search did: the leaves in the moving tree, those searched from, the overlaps a search
    /// of the whole trees would have found and the pairs that entered the cache.
    struct Counts {
        int moving = 0;
        int searched = 0;
        int overlaps = 0;
        int added = 0;
    };
    const Counts& LastCounts() const { return counts_; }

    /// Grows whenever the tree of fixed leaves may have changed (a leaf in or out, a volume or the tree's shape):
    /// what was gathered from it while this stands is what a walk of it would gather again.
    uint64_t FixedVersion() const { return fixedVersion_; }

private:
    struct Leaf;
    struct Edge {
        Leaf* other;
        uint32_t twin;  ///< Its place in the other leaf's edges.
        bool again;     ///< The pair is not in the cache: put it to the filter again at each step.
        bool found;     ///< Found again by this step's search.
    };
    struct Visit {
        const btDbvtNode* node;
        uint64_t searching;  ///< The leaves of the batch searched from whose volumes meet the node's parent's.
    };
    struct Candidate {
        Leaf* a;  ///< The side with the lower id, as Bullet orders a pair's proxies.
        Leaf* b;
        uint32_t key;  ///< Where its place in the search's order starts in `keys_`.
        uint32_t length;
    };

    static bool IsFixed(const Leaf* leaf);
    void Collide(btDispatcher* dispatcher);
    void Mark(Leaf* leaf);
    /// Searches both trees from up to 64 changed leaves at once, from `changed_[first]` on.
    void Search(size_t first, size_t count);
    void Found(Leaf* from, Leaf* other);
    /// Whether the pair of `a` and `b` must be put to the filter again at the next step.
    bool Offer(Leaf* a, Leaf* b);
    /// The same for a pair known not to be in the cache.
    bool Ask(Leaf* a, Leaf* b);
    void OfferAgain();
    void AddEdge(Leaf* a, Leaf* b, bool again);
    void RemoveEdge(Leaf* leaf, size_t index);
    void SetAgain(Leaf* leaf, size_t index, bool again);
    void KeyOf(Candidate& candidate);
    void CleanUp(btDispatcher* dispatcher);

    btHashedOverlappingPairCache* cache_;
    std::vector<Leaf*> changed_;  ///< The leaves to search from at the next step.
    std::vector<Leaf*> moved_;    ///< The leaves that moved to the fixed tree at this step.
    std::vector<Candidate> candidates_;
    std::vector<Visit> stack_;
    std::vector<uint8_t> keys_;
    std::vector<uint8_t> pathA_, pathB_;
    int64_t edges_ = 0;       ///< Pairs of leaves whose volumes meet.
    int64_t fixedEdges_ = 0;  ///< Those of two leaves in the fixed tree.
    int64_t again_ = 0;       ///< Those put to the filter again.
    Counts counts_;
    uint64_t fixedVersion_ = 1;
};

}  // namespace Engine::Physics3D
