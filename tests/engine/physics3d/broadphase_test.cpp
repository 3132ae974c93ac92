// The broadphase that searches only from the leaves whose volumes changed gives the pair cache what Bullet's search
// of the whole trees gives it: the same pairs in the same order at every step, and the same pairs taken out by the
// clean-up, whose share of pairs looked at follows the count of overlaps the search found.

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics3d/broadphase.hpp"

namespace PhysicsTests {
namespace {

using Engine::Physics3D::Broadphase;
using Ids = std::pair<int, int>;

int IdOf(const btBroadphaseProxy* proxy) {
    return int(reinterpret_cast<intptr_t>(proxy->m_clientObject));
}

int IdOrNone(const btDbvtProxy* proxy) {
    return proxy ? IdOf(proxy) : 0;
}

Ids Ordered(int a, int b) {
    return {std::min(a, b), std::max(a, b)};
}

/// Turns down the pairs named in `refused`.
struct Refusals : btOverlapFilterCallback {
    const std::set<Ids>* refused = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return !refused->contains(Ordered(IdOf(a), IdOf(b)));
    }
};

struct Box {
    btVector3 min, max;
};

/// Counts the looks for a pair in the cache.
struct CountedCache : btHashedOverlappingPairCache {
    int lookups = 0;
    btBroadphasePair* findPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        ++lookups;
        return btHashedOverlappingPairCache::findPair(a, b);
    }
};

/// One scene in two broadphases, ours and Bullet's own searching the whole trees at the step, compared at every
/// step.
class Twin {
public:
    Twin() {
        bullet_.m_deferedcollide = true;
        for (btHashedOverlappingPairCache* cache : {static_cast<btHashedOverlappingPairCache*>(&ownCache_), &bulletCache_}) {
            Refusals& filter = cache == &ownCache_ ? ownFilter_ : bulletFilter_;
            filter.refused = &refused;
            cache->setOverlapFilterCallback(&filter);
        }
    }
    ~Twin() {
        for (int id = 1; id <= Count(); ++id) {
            Remove(id);
        }
    }

    int Add(const Box& box) {
        const int id = int(own_.size()) + 1;
        void* client = reinterpret_cast<void*>(intptr_t(id));
        own_.push_back(broadphase_.createProxy(box.min, box.max, 0, client, 1, -1, nullptr));
        bullets_.push_back(bullet_.createProxy(box.min, box.max, 0, client, 1, -1, nullptr));
        boxes_.push_back(box);
        return id;
    }
    void Move(int id, const Box& box) {
        broadphase_.setAabb(own_[id - 1], box.min, box.max, nullptr);
        bullet_.setAabb(bullets_[id - 1], box.min, box.max, nullptr);
        boxes_[id - 1] = box;
    }
    void Shift(int id, const btVector3& by) { Move(id, {boxes_[id - 1].min + by, boxes_[id - 1].max + by}); }
    void Remove(int id) {
        if (own_[id - 1]) {
            broadphase_.destroyProxy(own_[id - 1], nullptr);
            bullet_.destroyProxy(bullets_[id - 1], nullptr);
            own_[id - 1] = bullets_[id - 1] = nullptr;
        }
    }
    bool Present(int id) const { return own_[id - 1] != nullptr; }
    const Box& BoxOf(int id) const { return boxes_[id - 1]; }
    int Count() const { return int(own_.size()); }

    /// One step of both; false, with the difference reported, when they part.
    bool Step(const std::string& when) {
        broadphase_.calculateOverlappingPairs(nullptr);
        bullet_.calculateOverlappingPairs(nullptr);
        const std::vector<Ids> own = Pairs(ownCache_);
        const std::vector<Ids> bullet = Pairs(bulletCache_);
        EXPECT_EQ(own, bullet) << when;
        EXPECT_EQ(broadphase_.m_cid, bullet_.m_cid) << when << ": the clean-up looked at another share of pairs";
        return own == bullet && broadphase_.m_cid == bullet_.m_cid && SameLeaves(when);
    }
    /// Whether every proxy stands as Bullet's own left it: its bounds, its fat volume, its stage (which sets when it
    /// joins the fixed tree) and its place in that stage's list, with the count of updates made.
    bool SameLeaves(const std::string& when) const {
        bool same = broadphase_.m_updates_call == bullet_.m_updates_call &&
                    broadphase_.m_updates_done == bullet_.m_updates_done;
        EXPECT_TRUE(same) << when << ": another count of updates";
        for (size_t i = 0; i < own_.size(); ++i) {
            if (!own_[i]) {
                continue;
            }
            const auto* a = static_cast<const btDbvtProxy*>(own_[i]);
            const auto* b = static_cast<const btDbvtProxy*>(bullets_[i]);
            const bool leaf = a->m_aabbMin == b->m_aabbMin && a->m_aabbMax == b->m_aabbMax && a->stage == b->stage &&
                              a->leaf->volume.Mins() == b->leaf->volume.Mins() &&
                              a->leaf->volume.Maxs() == b->leaf->volume.Maxs() &&
                              IdOrNone(a->links[0]) == IdOrNone(b->links[0]) &&
                              IdOrNone(a->links[1]) == IdOrNone(b->links[1]);
            EXPECT_TRUE(leaf) << when << ": proxy " << i + 1 << " stands elsewhere";
            same &= leaf;
        }
        return same;
    }
    bool Paired(int a, int b) const {
        const std::vector<Ids> pairs = Pairs(ownCache_);
        return std::find(pairs.begin(), pairs.end(), Ordered(a, b)) != pairs.end();
    }
    const Broadphase& Own() const { return broadphase_; }
    /// How far ahead of a leaf's move its fat volume is grown, in both.
    void Predict(float prediction) {
        broadphase_.setVelocityPrediction(prediction);
        bullet_.setVelocityPrediction(prediction);
    }
    int PairCount() const { return ownCache_.getNumOverlappingPairs(); }
    int Lookups() const { return ownCache_.lookups; }
    /// The pairs of proxies whose volumes meet now.
    std::set<Ids> Meeting() const {
        std::set<Ids> meeting;
        for (size_t i = 0; i < own_.size(); ++i) {
            for (size_t j = i + 1; j < own_.size(); ++j) {
                if (own_[i] && own_[j] &&
                    Intersect(static_cast<const btDbvtProxy*>(own_[i])->leaf->volume,
                              static_cast<const btDbvtProxy*>(own_[j])->leaf->volume)) {
                    meeting.insert({int(i) + 1, int(j) + 1});
                }
            }
        }
        return meeting;
    }

    std::set<Ids> refused;

private:
    static std::vector<Ids> Pairs(const btHashedOverlappingPairCache& cache) {
        std::vector<Ids> pairs;
        const btBroadphasePairArray& array = cache.getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            pairs.push_back({IdOf(array[i].m_pProxy0), IdOf(array[i].m_pProxy1)});
        }
        return pairs;
    }

    CountedCache ownCache_;
    btHashedOverlappingPairCache bulletCache_;
    Refusals ownFilter_, bulletFilter_;
    Broadphase broadphase_{&ownCache_};
    btDbvtBroadphase bullet_{&bulletCache_};
    std::vector<btBroadphaseProxy*> own_, bullets_;
    std::vector<Box> boxes_;
};

/// A seeded run of draws, each below the bound it is asked for.
std::function<int(int)> Draws(uint32_t seed) {
    return [seed](int below) mutable {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(below));
    };
}

Box Cube(float x, float y, float z, float size = 1) {
    return {{x, y, z}, {x + size, y + size, z + size}};
}

TEST(BroadphaseTest, EachWayALeafMeetsOrPartsGivesThePairsOfBulletsWholeSearch) {
    struct Case {
        const char* name;
        /// Sets the scene up, runs it and says whether the pair of the first two boxes stands at the end.
        std::function<void(Twin&)> run;
        bool paired;
    };
    const auto steps = [](Twin& twin, int count, const char* name) {
        for (int i = 0; i < count; ++i) {
            if (!twin.Step(std::string(name) + ", step " + std::to_string(i))) {
                return;
            }
        }
    };
    const std::vector<Case> cases = {
        {"a box that grows into another",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0));
             t.Add(Cube(3, 0, 0));
             steps(t, 3, "apart");
             t.Move(1, {{0, 0, 0}, {3.5f, 1, 1}});
             steps(t, 3, "grown");
         },
         true},
        {"a box teleported onto another",
         [&](Twin& t) {
             t.Add(Cube(40, 0, 0));
             t.Add(Cube(0, 0, 0));
             steps(t, 3, "apart");
             t.Move(1, Cube(0.5f, 0, 0));
             steps(t, 2, "teleported");
         },
         true},
        {"a box woken from the fixed tree with its bounds as they were, after the filter let its pair in",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0));
             t.Add(Cube(0.5f, 0, 0));
             t.refused = {{1, 2}};
             steps(t, 4, "refused, both fixed");
             t.refused.clear();
             steps(t, 2, "let in, both fixed");
             EXPECT_FALSE(t.Paired(1, 2)) << "neither side is searched while both stand in the fixed tree";
             t.Move(2, t.BoxOf(2));
             steps(t, 2, "woken");
         },
         true},
        {"a box moving inside its volume, after the filter let its pair in",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0));
             t.Add(Cube(0.5f, 0, 0));
             t.refused = {{1, 2}};
             for (int i = 0; i < 6; ++i) {
                 t.Shift(1, {i % 2 ? 0.01f : -0.01f, 0, 0});
                 steps(t, 1, "refused, moving");
                 if (i == 3) {
                     t.refused.clear();
                 }
             }
         },
         true},
        {"a box that moves away",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0));
             t.Add(Cube(0.5f, 0, 0));
             steps(t, 3, "meeting");
             for (int i = 0; i < 6; ++i) {
                 t.Shift(2, {1, 0, 0});
                 steps(t, 1, "moving away");
             }
             steps(t, 4, "apart");
         },
         false},
        {"a box taken out",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0));
             t.Add(Cube(0.5f, 0, 0));
             t.Add(Cube(-0.5f, 0, 0));
             steps(t, 3, "meeting");
             t.Remove(2);
             t.Shift(3, {0.1f, 0, 0});
             steps(t, 3, "taken out");
         },
         false},
        {"boxes dropped among fixed and moving ones, many pairs at one step",
         [&](Twin& t) {
             t.Add(Cube(0, 0, 0, 2));
             t.Add(Cube(1, 0, 0));
             for (int i = 0; i < 12; ++i) {
                 t.Add(Cube(float(i % 4) * 0.6f, float(i / 4) * 0.6f, 0));
             }
             steps(t, 3, "settled");
             for (int step = 0; step < 4; ++step) {
                 for (int id = 3; id <= t.Count(); id += 3) {
                     t.Shift(id, {0, 0, 0.01f});
                 }
                 t.Add(Cube(0.2f * float(step), 0.5f, 0.2f));
                 t.Move(2, Cube(0.4f * float(step), 0.4f, 0));
                 steps(t, 1, "dropped");
             }
         },
         true},
        {"an upturned box (its corners swapped) changing beside another inside a box that holds both, by a heap",
         [&](Twin& t) {
             t.Add(Cube(0.5f, 0.5f, 0.5f, 5));
             t.Add(Cube(1, 1, 1));
             t.Add({{6, 6, 6}, {5, 5, 5}});
             for (int i = 0; i < 8; ++i) {
                 t.Add(Cube(50 + 0.1f * float(i), 0, 0));  // Their pairs, which stand, set the clean-up's share.
             }
             steps(t, 3, "placed");
             for (int step = 0; step < 4; ++step) {
                 const float x = step % 2 ? 0 : 0.1f;
                 t.Move(2, Cube(1 + 20 * x, 1, 1));
                 t.Move(3, {{6 + x, 6, 6}, {5 + x, 5, 5}});
                 steps(t, 1, "changing");
             }
         },
         true},
    };
    for (const Case& c : cases) {
        Twin twin;
        c.run(twin);
        EXPECT_EQ(twin.Paired(1, 2), c.paired) << c.name;
    }
}

/// Boxes moving about a crowded yard for hundreds of steps, nudged inside their volumes, sent through others,
/// teleported, left standing, taken out and added, with the filter turning pairs down and letting them in.
TEST(BroadphaseTest, ACrowdedYardRunsAsWithBulletsWholeSearchAtEveryStep) {
    Twin twin;
    const auto next = Draws(12345u);
    const auto anywhere = [&] { return Cube(float(next(100)) * 0.1f, 0, float(next(100)) * 0.1f, 0.5f + float(next(10)) * 0.1f); };
    for (int i = 0; i < 100; ++i) {  // More than one batch of leaves to search from at a step.
        twin.Add(anywhere());
    }
    int added = 0;
    int led = 0;  // Steps at which the count of overlaps set how many pairs the clean-up looked at.
    for (int step = 0; step < 400; ++step) {
        for (int id = 1; id <= twin.Count(); ++id) {
            if (!twin.Present(id)) {
                continue;
            }
            switch (next(40)) {
                case 0:
                    twin.Move(id, anywhere());
                    break;
                case 1:
                case 2:
                    twin.Shift(id, {float(next(5) - 2) * 0.3f, 0, float(next(5) - 2) * 0.3f});
                    break;
                case 3:
                    twin.Remove(id);
                    twin.Add(anywhere());
                    break;
                default:
                    if (id % 3 == 0) {
                        twin.Shift(id, {step % 2 ? 0.005f : -0.005f, 0, 0});  // Inside its volume.
                    }
            }
        }
        if (next(10) == 0) {
            const int a = 1 + next(twin.Count());
            const int b = 1 + next(twin.Count());
            if (!twin.refused.erase(Ordered(a, b)) && a != b) {
                twin.refused.insert(Ordered(a, b));
            }
        }
        if (!twin.Step("step " + std::to_string(step))) {
            return;
        }
        added += twin.Own().LastCounts().added;
        led += twin.Own().LastCounts().overlaps + 1 > twin.PairCount() / 10 ? 1 : 0;
    }
    EXPECT_GT(added, 1000) << "the yard's boxes met each other";
    EXPECT_GT(led, 300);
}

/// Boxes that touch exactly or all but touch, on each axis, with whatever the fourth lanes of their corners hold:
/// they meet exactly as Bullet's test of two volumes says, whose every comparison counts a touch, and which looks at
/// three axes alone.
TEST(BroadphaseTest, BoxesThatTouchOrAlmostTouchMeetAsBulletsTestOfTwoVolumesSays) {
    const auto past = [](float x) { return std::nextafter(x, 10.0f); };
    const auto lanes = [](Box box, float min, float max) {
        box.min.setW(min);
        box.max.setW(max);
        return box;
    };
    struct Case {
        const char* name;
        Box other;  ///< Beside the unit cube at the origin.
        bool paired;
    };
    const std::vector<Case> cases = {
        {"face to face on x", Cube(1, 0, 0), true},
        {"face to face on y", Cube(0, 1, 0), true},
        {"face to face on z", Cube(0, 0, 1), true},
        {"face to face on -x", Cube(-1, 0, 0), true},
        {"corner to corner", Cube(1, 1, 1), true},
        {"a float apart on x", Cube(past(1), 0, 0), false},
        {"a float apart on y", Cube(0, past(1), 0), false},
        {"a float apart on z", Cube(0, 0, past(1)), false},
        {"a float apart on z, touching on x and y", Cube(1, 1, past(1)), false},
        {"overlapping, the fourth lanes upturned", lanes(Cube(0.5f, 0.5f, 0.5f, 0.5f), 1, -1), true},
        {"touching, the fourth lanes beyond the cube's", lanes(Cube(0, 1, 0), 5, 5), true},
    };
    for (const Case& c : cases) {
        Twin twin;
        twin.Add(Cube(0, 0, 0));
        twin.Step(c.name);  // The cube stands alone in the moving tree, then alone in the fixed one.
        twin.Step(c.name);
        twin.Add(c.other);  // New, with its exact bounds: searched from at the next step.
        twin.Add(c.other);  // Its twin, searched from with it.
        for (int step = 0; step < 3; ++step) {
            twin.Step(std::string(c.name) + ", step " + std::to_string(step));
        }
        EXPECT_EQ(twin.Paired(1, 2), c.paired) << c.name;
        EXPECT_EQ(twin.Paired(1, 3), c.paired) << c.name;
        EXPECT_TRUE(twin.Paired(2, 3)) << c.name;
    }
}

/// Boxes leaving their fat volumes each way along each axis, by steps short of their size and by jumps, with the
/// volumes grown ahead of their moves or not: every leaf's bounds, fat volume and stage and every pair stand as
/// Bullet's own broadphase leaves them at every step.
TEST(BroadphaseTest, ALeafLeavingItsVolumeEachWayIsPutBackAsBulletsOwnPutsIt) {
    for (const float prediction : {0.0f, 0.5f}) {
        Twin twin;
        twin.Predict(prediction);
        const std::vector<btVector3> ways = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (size_t i = 0; i < ways.size(); ++i) {
            twin.Add(Cube(0.4f * float(i), 0, 0));
        }
        twin.Add(Cube(0, 0, 0, 3));  // Met by most of them as they go.
        const std::string name = "prediction " + std::to_string(prediction);
        bool same = twin.Step(name);
        for (int step = 0; same && step < 24; ++step) {
            for (size_t i = 0; i < ways.size(); ++i) {
                const float by = step % 8 == 7 ? 4.0f : 0.2f;  // A jump leaves the volume behind.
                twin.Shift(int(i) + 1, ways[i] * (step % 16 < 8 ? by : -by));
            }
            same = twin.Step(name + ", step " + std::to_string(step));
        }
        EXPECT_TRUE(same) << name;
    }
}

/// A convoy of boxes that leave their volumes at every step, meeting each other all the way and the fixed boxes
/// beside the road one after another, with the filter turning some of their pairs down and letting them in while
/// they drive, and one box nudged inside its volume. The cache is looked in only for the pairs whose volumes have
/// just come to meet: a pair that met at the step before is in it exactly when the filter did not turn it down.
TEST(BroadphaseTest, TheCacheIsLookedInOnlyForPairsThatHaveJustComeToMeet) {
    Twin twin;
    for (int i = 0; i < 6; ++i) {
        twin.Add(Cube(0.8f * float(i), 0, 0));  // The convoy, each meeting the next.
    }
    for (int i = 0; i < 10; ++i) {
        twin.Add(Cube(3 * float(i), 0, 0.9f));  // Beside the road, each met by the convoy for a few steps.
    }
    const int nudged = twin.Add(Cube(2, 0, -0.7f));
    twin.refused = {{1, 2}, {3, 4}, {2, 3}};
    int newlyMet = 0;
    std::set<Ids> before = twin.Meeting();
    bool ran = twin.Step("placed");
    for (int step = 0; ran && step < 60; ++step) {
        for (int id = 1; id <= 6; ++id) {
            twin.Shift(id, {0.3f, 0, 0});
        }
        twin.Shift(nudged, {step % 2 ? 0.01f : -0.01f, 0, 0});
        if (step == 10) {
            twin.refused.erase({1, 2});  // Let in while both drive: it must enter the cache.
        }
        if (step == 20) {
            twin.refused.insert({4, 5});  // Turned down while kept: it stays.
        }
        const std::set<Ids> now = twin.Meeting();
        int met = 0;
        for (const Ids& pair : now) {
            met += before.contains(pair) ? 0 : 1;
        }
        const int lookups = twin.Lookups();
        ran = twin.Step("step " + std::to_string(step));
        EXPECT_EQ(twin.Lookups() - lookups, met) << "step " << step;
        before = twin.Meeting();
        newlyMet += met;
    }
    EXPECT_TRUE(twin.Paired(1, 2));
    EXPECT_TRUE(twin.Paired(4, 5));
    EXPECT_FALSE(twin.Paired(3, 4));
    EXPECT_GT(newlyMet, 10) << "the convoy met the boxes beside the road";
}

/// The fixed tree as it stands: each node, depth first, with its children or its proxy and its volume.
std::vector<uintptr_t> FixedTree(const Broadphase& broadphase) {
    std::vector<uintptr_t> shape;
    std::vector<const btDbvtNode*> stack;
    if (broadphase.m_sets[1].m_root) {
        stack.push_back(broadphase.m_sets[1].m_root);
    }
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        shape.push_back(reinterpret_cast<uintptr_t>(node));
        for (const btVector3& corner : {node->volume.Mins(), node->volume.Maxs()}) {
            for (int i = 0; i < 3; ++i) {
                shape.push_back(std::bit_cast<uint32_t>(corner[i]));
            }
        }
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            shape.push_back(reinterpret_cast<uintptr_t>(node->data));
        }
    }
    return shape;
}

// What the wheels keep of the fixed tree holds while its version stands: the version grows at any change to the
// tree (leaves coming in from the moving tree, moved or taken out of it, and the tree made better after leaves came
// in), and stands while the tree does.
TEST(BroadphaseTest, TheFixedTreesVersionGrowsWhenTheTreeChangesAndStandsWhileItDoesNot) {
    Twin twin;
    const auto next = Draws(777u);
    for (int i = 0; i < 60; ++i) {
        twin.Add(Cube(float(i % 10) * 1.5f, 0, float(i / 10) * 1.5f));
    }
    std::vector<uintptr_t> shape = FixedTree(twin.Own());
    uint64_t version = twin.Own().FixedVersion();
    int changes = 0, quiet = 0;
    // Whether the tree changed since it was last looked at, which the version must tell.
    const auto look = [&](const std::string& when) {
        const std::vector<uintptr_t> now = FixedTree(twin.Own());
        const bool changed = now != shape;
        if (changed) {
            EXPECT_NE(twin.Own().FixedVersion(), version) << when << ": the tree changed under the same version";
            ++changes;
        } else if (twin.Own().FixedVersion() == version) {
            ++quiet;
        }
        shape = now;
        version = twin.Own().FixedVersion();
    };
    for (int step = 0; step < 600; ++step) {
        // Now and then, in bursts with quiet stretches between: a box moved (out of the fixed tree, back in two
        // steps later), nudged inside its fat volume, taken away or put back.
        const bool busy = (step / 100) % 2 == 0 && step % 7 == 0;
        for (int id = 1; busy && id <= twin.Count(); ++id) {
            const std::string when = "step " + std::to_string(step) + ", box " + std::to_string(id);
            switch (next(12)) {
                case 0:
                    if (twin.Present(id)) {
                        twin.Shift(id, {0, float(next(3)) * 0.4f - 0.4f, 0});
                        look(when + " moved");
                    }
                    break;
                case 1:
                    if (twin.Present(id)) {
                        twin.Remove(id);
                        look(when + " taken away");
                    }
                    break;
                case 2:
                    twin.Add(Cube(float(next(15)), 0, float(next(10))));
                    look(when + " added");
                    break;
                default:
                    break;
            }
        }
        if (!twin.Step("step " + std::to_string(step))) {
            return;
        }
        look("step " + std::to_string(step));
    }
    EXPECT_GT(changes, 100);
    EXPECT_GT(quiet, 150) << "the version stands through the quiet stretches";
}

}  // namespace
}  // namespace PhysicsTests
