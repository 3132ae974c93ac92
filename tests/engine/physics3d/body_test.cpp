// Bodies against the closed-form answers of mechanics: flight, drag, the four kinds of push, spin and explosions.

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/world.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::Console;
using Engine::ForceKind;
using Engine::Interpolation;
using Engine::Freeze;
using Engine::LogType;
using Engine::Physics;
using Engine::Quat;
using Engine::SphereCollider;

constexpr float kG = 9.81f;

class BodyTest : public PhysicsTest {
protected:
    Body& FreeBall(Vec3 position = {0, 10, 0}, float mass = 2, bool gravity = false) {
        auto& ball = SceneObject::Create("Ball");
        ball.transform().SetPosition(position);
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        auto& body = ball.AddComponent<Body>();
        body.mass = mass;
        body.useGravity = gravity;
        body.angularDrag = 0;
        return body;
    }

    /// The physics library's body of a body.
    static btRigidBody& RigidOf(const Body& body) {
        const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const auto* info = static_cast<const Engine::Physics3D::ObjectInfo*>(objects[i]->getUserPointer());
            if (info && info->body && info->body->owner == &body) {
                return *btRigidBody::upcast(objects[i]);
            }
        }
        throw std::runtime_error("no rigid body");
    }

    /// While it stands, the world solves with Bullet's own solver when `bulletsOwn`, with `modes` added to its
    /// solver's modes; it puts back what it changed. It goes before the world may be let go.
    class SolverAs {
    public:
        explicit SolverAs(bool bulletsOwn, int modes = 0)
            : world_(*Engine::Physics3D::World::Get().Dynamics()),
              own_(world_.getConstraintSolver()),
              modes_(world_.getSolverInfo().m_solverMode) {
            if (bulletsOwn) {
                world_.setConstraintSolver(&plain_);
            }
            world_.getSolverInfo().m_solverMode |= modes;
        }
        ~SolverAs() {
            world_.getSolverInfo().m_solverMode = modes_;
            world_.setConstraintSolver(own_);
        }

    private:
        btSequentialImpulseConstraintSolver plain_;
        btDiscreteDynamicsWorld& world_;
        btConstraintSolver* own_;
        int modes_;
    };

    /// Moves a kinematic body on along x through the next step.
    static void MoveOn(Body& body, float metres) {
        Vec3 at = body.object().transform().Position();
        at.x += metres;
        body.MovePosition(at);
    }

    /// Takes a level's objects out and lets a step pass, so that the next level starts in a world as fresh.
    void DestroyAll(const std::vector<SceneObject*>& made) {
        for (SceneObject* object : made) {
            Engine::DestroyNow(*object);
        }
        RunSteps(1);
    }
};

TEST_F(BodyTest, ThrownBodyLandsWithinOnePercentOfTheBallisticRange) {
    struct Throw {
        float speed, degrees;
    };
    for (const Throw t : {Throw{20, 45}, Throw{35, 30}, Throw{12, 60}}) {
        auto& body = FreeBall({0, 0, 0}, 1, true);
        const float radians = t.degrees * Engine::kDegToRad;
        body.SetVelocity({0, t.speed * std::sin(radians), t.speed * std::cos(radians)});
        // Fly until it comes back down through its launch height; the last step is interpolated.
        Vec3 before = body.Position();
        for (int i = 0; i < 2000 && !(body.Position().y < 0 && before.y >= 0 && i > 1); ++i) {
            before = body.Position();
            RunSteps(1);
        }
        const Vec3 after = body.Position();
        const float landing = before.z + (after.z - before.z) * before.y / (before.y - after.y);
        const float expected = t.speed * t.speed * std::sin(2 * radians) / kG;
        EXPECT_NEAR(landing, expected, expected * 0.01f) << t.speed << " m/s at " << t.degrees << " degrees";
        Engine::DestroyNow(body.object());
    }
}

TEST_F(BodyTest, AKinematicBodyMovedWithoutItsColliderStandsStillOnceItStops) {
    auto& box = SceneObject::Create("Box");
    box.transform().SetPosition({0, 10, 0});
    auto* collider = &box.AddComponent<BoxCollider>();
    auto& body = box.AddComponent<Body>();
    body.SetKinematic(true);
    RunSteps(1);
    collider->SetEnabled(false);
    RunSteps(1);
    body.object().transform().SetPosition({0, 20, 5});
    RunSteps(1);
    body.MovePosition({0, 21, 5});
    RunSteps(3);
    EXPECT_EQ(body.object().transform().Position(), Vec3(0, 21, 5)) << "a kinematic body goes where it is moved, shape or none";
    collider->SetEnabled(true);
    body.SetKinematic(false);
    RunSteps(30);
    // Left where it was moved, it falls from rest: 0.6 s of gravity is 1.8 m, no throw from the last move.
    EXPECT_NEAR(body.object().transform().Position().y, 21 - 0.5f * 9.81f * 0.36f, 0.2f);
}

/// Appends what Bullet's passes and its solver write into each of the world's rigid bodies but `skip`: its pose and
/// predicted pose, velocities, forces, time spent still, sleeping state, count of changes and solver mark.
void RecordBodies(std::vector<float>& trace, const btRigidBody* skip) {
    const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (!body || body == skip) {
            continue;
        }
        float pose[16], predicted[16];
        body->getWorldTransform().getOpenGLMatrix(pose);
        body->getInterpolationWorldTransform().getOpenGLMatrix(predicted);
        trace.insert(trace.end(), std::begin(pose), std::end(pose));
        trace.insert(trace.end(), std::begin(predicted), std::end(predicted));
        for (const btVector3& v : {body->getLinearVelocity(), body->getAngularVelocity(), body->getTotalForce(),
                                   body->getTotalTorque()}) {
            trace.insert(trace.end(), {v.x(), v.y(), v.z()});
        }
        trace.push_back(body->getDeactivationTime());
        trace.push_back(float(body->getActivationState()));
        trace.push_back(float(body->getUpdateRevisionInternal()));
        trace.push_back(float(body->getCompanionId()));
    }
}

/// A body of the test's own, first in the world, asleep far away and out of the broadphase: while it is there, the
/// world's passes over the bodies are Bullet's own.
struct Foreign {
    btSphereShape shape{0.5f};
    btRigidBody body{1, nullptr, &shape, btVector3(0.4f, 0.4f, 0.4f)};
    Foreign() {
        auto& world = *Engine::Physics3D::World::Get().Dynamics();
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1000, 1000, 1000)));
        world.addRigidBody(&body, 0, 0);
        world.getBroadphase()->destroyProxy(body.getBroadphaseHandle(), world.getDispatcher());
        body.setBroadphaseHandle(nullptr);
        body.setActivationState(ISLAND_SLEEPING);
    }
    ~Foreign() { Engine::Physics3D::World::Get().Dynamics()->removeRigidBody(&body); }
};

/// Whether two runs' traces hold the same values to the last bit.
::testing::AssertionResult SameToTheBit(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << a.size() << " values against " << b.size();
    }
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differ += std::memcmp(&a[i], &b[i], sizeof(float)) != 0;
    }
    if (differ != 0) {
        return ::testing::AssertionFailure() << differ << " of " << a.size() << " values differ";
    }
    return ::testing::AssertionSuccess();
}

/// Whether every object that the solver does not move stands in no island after a step, as Bullet leaves them.
::testing::AssertionResult NoFixedObjectInAnIsland() {
    const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i]->isStaticOrKinematicObject() && objects[i]->getIslandTag() != -1) {
            return ::testing::AssertionFailure() << "object " << i << " in island " << objects[i]->getIslandTag();
        }
    }
    return ::testing::AssertionSuccess();
}

/// The step refreshes the bounds of the bodies the solver moves, and builds its islands from them, out of lists of
/// those bodies kept while none comes, goes or switches between kinematic and moving. Each body here lands on the
/// ground where it was let go, however it became one the solver moves; a box dropped onto another shares its
/// island, so that when the box below is pushed away, the one on top, asleep with it, wakes and falls; and a body
/// made kinematic leaves its island.
TEST_F(BodyTest, BodiesThatCameWentOrSwitchedSinceTheLastStepLandAndWakeWhatRestsOnThem) {
    Ground();
    BoxBody("Early", {-6, 0.5f, 0});  // The lists are found with it alone.
    RunSteps(5);
    struct Case {
        const char* name;
        std::function<SceneObject&(float x)> make;
    };
    const Case cases[] = {
        {"made after the lists were found", [&](float x) -> SceneObject& { return BoxBody("Later", {x, 3, 0}); }},
        {"kinematic, then moving",
         [&](float x) -> SceneObject& {
             auto& box = BoxBody("Turned", {x, 3, 0});
             box.GetComponent<Body>()->SetKinematic(true);
             RunSteps(5);
             box.GetComponent<Body>()->SetKinematic(false);
             return box;
         }},
        {"moving, kinematic for a while, then moving again",
         [&](float x) -> SceneObject& {
             auto& box = BoxBody("Paused", {x, 3, 0});
             RunSteps(3);
             box.GetComponent<Body>()->SetKinematic(true);
             RunSteps(5);
             EXPECT_TRUE(NoFixedObjectInAnIsland());
             box.GetComponent<Body>()->SetKinematic(false);
             return box;
         }},
        {"left when one made before it went",
         [&](float x) -> SceneObject& {
             auto& gone = BoxBody("Gone", {x + 2, 3, 0});
             auto& box = BoxBody("Left", {x, 3, 0});
             RunSteps(3);
             Engine::DestroyNow(gone);  // The world's objects are reordered.
             return box;
         }},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x += 6;
        // A box below, asleep by the time the case's box lands on it.
        auto& below = BoxBody("Below", {x, 0.5f, 0});
        RunSteps(120);
        ASSERT_TRUE(below.GetComponent<Body>()->IsSleeping());
        auto& box = c.make(x);
        RunSteps(200);
        EXPECT_NEAR(box.transform().Position().y, 1.5f, 0.05f) << "lands on the box below";
        ASSERT_TRUE(box.GetComponent<Body>()->IsSleeping());
        below.GetComponent<Body>()->SetVelocity({0, 0, 8});  // Out from under it.
        RunSteps(100);
        EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.05f) << "wakes and falls to the ground";
        EXPECT_TRUE(NoFixedObjectInAnIsland());
    }
}

// The islands are shown only the manifolds that can take part in them: those of the objects awake as Bullet's
// islands pass over the manifolds, and of the partners of awake kinematic bodies, which that pass wakes as it goes
// (a partner's manifolds after the one with the kinematic body count then). While a manifold with a side that is
// no object of the world's stands (a query's), every manifold is shown, as Bullet's own pass goes. A level of
// rams driving into sleeping boxes beside crates, a stack woken from above and a crate taken away (which reorders
// the manifolds) runs the same way to the last bit both ways.
TEST_F(BodyTest, TheIslandsTakeWhatBulletsPassOverEveryManifoldTakes) {
    // A manifold of two objects of the test's own, made before any of the level's: the islands are then shown
    // every manifold, and the level's keep their order among themselves.
    struct Foreign {
        btSphereShape shape{0.5f};
        btCollisionObject a, b;
        btPersistentManifold* manifold = nullptr;
        Foreign() {
            a.setCollisionShape(&shape);
            b.setCollisionShape(&shape);
            manifold = Engine::Physics3D::World::Get().Dynamics()->getDispatcher()->getNewManifold(&a, &b);
        }
        ~Foreign() { Engine::Physics3D::World::Get().Dynamics()->getDispatcher()->releaseManifold(manifold); }
    };
    const auto run = [&](bool everyManifold) {
        std::vector<float> trace;
        std::vector<SceneObject*> made;
        const auto box = [&](const char* name, Vec3 at, bool kinematic = false) -> SceneObject& {
            auto& object = BoxBody(name, at);
            object.GetComponent<Body>()->SetKinematic(kinematic);
            made.push_back(&object);
            return object;
        };
        std::unique_ptr<Foreign> foreign;
        if (everyManifold) {
            foreign = std::make_unique<Foreign>();
        }
        made.push_back(&Ground());
        struct Ram {
            float z, speed;  ///< Its row, and how fast it drives along it, metres a second.
            SceneObject* object;
        };
        std::vector<Ram> rams = {{8, 0.5f, nullptr}, {16, 2, nullptr}, {24, -1, nullptr}};
        std::vector<SceneObject*> bodies;
        for (Ram& ram : rams) {
            ram.object = &box("Ram", {-1.004f, 0.5f, ram.z}, true);
            RunSteps(3);
            bodies.push_back(&box("Box", {0, 0.5f, ram.z}));
            RunSteps(3);
            bodies.push_back(&box("Crate", {1.002f, 0.5f, ram.z}));
            bodies.push_back(&box("Rider", {0, 1.6f, ram.z}));
        }
        bodies.push_back(&box("Low", {-8, 0.5f, 0}));
        bodies.push_back(&box("High", {-8, 1.5f, 0}));
        RunSteps(150);
        EXPECT_TRUE(bodies[0]->GetComponent<Body>()->IsSleeping());
        bodies.push_back(&box("Falling", {-8, 4, 0}));
        // The first row's crate goes: its manifolds go, and the last ones take their places.
        std::erase(made, bodies[1]);
        Engine::DestroyNow(*bodies[1]);
        bodies.erase(bodies.begin() + 1);
        for (int step = 0; step < 60; ++step) {
            for (const Ram& ram : rams) {
                Vec3 at = ram.object->transform().Position();
                at.x += ram.speed * 0.02f;
                ram.object->GetComponent<Body>()->MovePosition(at);
            }
            RunSteps(1);
            for (const SceneObject* body : bodies) {
                const Vec3 p = body->transform().Position();
                const Vec3 v = body->GetComponent<Body>()->Velocity();
                trace.insert(trace.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
            }
        }
        foreign.reset();
        DestroyAll(made);
        return trace;
    };
    const std::vector<float> every = run(true);
    EXPECT_TRUE(SameToTheBit(every, run(false)));
}

// A fast body's predictive contact with what it heads for stays in the dispatcher until the next step lets it go;
// either side taken out between the two steps must leave nothing that reads it then (a freed object's lists).
TEST_F(BodyTest, AnObjectTakenOutWhileAFastBodyHeadsForItLeavesTheNextStepSound) {
    for (const bool takeTheWall : {true, false}) {
        SCOPED_TRACE(takeTheWall ? "the wall goes" : "the fast body goes");
        auto& wall = SceneObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 10});
        wall.AddComponent<Engine::BoxCollider>().size = {10, 10, 0.2f};
        auto& shot = BoxBody("Shot", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
        auto& body = *shot.GetComponent<Body>();
        body.useGravity = false;
        body.detection = Engine::CollisionDetection::Continuous;
        RunSteps(1);
        body.SetVelocity({0, 0, 100});
        btDispatcher& dispatcher = *Engine::Physics3D::World::Get().Dynamics()->getDispatcher();
        int steps = 0;
        while (dispatcher.getNumManifolds() == 0 && steps < 10) {
            RunSteps(1);
            ++steps;
        }
        ASSERT_GT(dispatcher.getNumManifolds(), 0) << "the shot never neared the wall";
        Engine::DestroyNow(takeTheWall ? wall : shot);
        // The two boxes of a second pair wake and meet after it, through the islands.
        auto& low = BoxBody("Low", {20, 0.5f, 0});
        auto& high = BoxBody("High", {20, 3, 0});
        Ground({10, 1, 10}, "Floor").transform().SetPosition({20, -0.5f, 0});
        RunSteps(60);
        EXPECT_EQ(dispatcher.getNumManifolds(), 2) << "the floor and the low box, the two boxes";
        EXPECT_NEAR(high.transform().Position().y, 1.5f, 0.05f) << "it rests on the low box";
        for (SceneObject* object : {&low, &high, SceneObject::FindNamed("Floor"),
                                    takeTheWall ? &shot : &wall}) {
            Engine::DestroyNow(*object);
        }
        RunSteps(2);
    }
}

// Bullet's passes over every body for gravity, damping with the prediction of each pose and the clearing of forces
// go only through the bodies that did not sleep since before the last step, found again at every step. A level of
// boxes falling asleep, then woken by a box dropped onto them, by a velocity and by a push, one taken away while
// asleep (which reorders the world's bodies), one made kinematic and moving again, and one made after the others
// slept, with a fast box swept ahead of at each step as it heads for a wall, leaves every value of every body those
// passes and the solver write (poses, predicted poses, velocities, forces, the time spent still, the sleeping
// state) the same to the last bit as Bullet's own passes, which run while the world holds a body of the test's own.
TEST_F(BodyTest, BulletsPassesOverTheBodiesLeaveEveryBodyAsTheyWouldOverAll) {
    const auto run = [&](bool ownBody) {
        std::vector<float> trace;
        std::unique_ptr<Foreign> foreign;
        if (ownBody) {
            foreign = std::make_unique<Foreign>();
        }
        const btRigidBody* skip = foreign ? &foreign->body : nullptr;
        std::vector<SceneObject*> made = {&Ground()};
        const auto box = [&](const char* name, Vec3 at) -> Body& {
            made.push_back(&BoxBody(name, at));
            return *made.back()->GetComponent<Body>();
        };
        Body& low = box("Low", {0, 0.5f, 0});
        box("High", {0, 1.6f, 0.1f});
        Body& side = box("Side", {4, 0.7f, 0});
        Body& pushed = box("Pushed", {8, 0.5f, 0});
        Body& gone = box("Gone", {12, 0.5f, 0});
        Body& turned = box("Turned", {16, 0.9f, 0});
        made.back()->transform().SetRotation(Quat::Euler(0, 30, 10));
        const auto steps = [&](int count) {
            for (int i = 0; i < count; ++i) {
                RunSteps(1);
                RecordBodies(trace, skip);
            }
        };
        // A fast box that continuous detection follows, sent at a wall: it is swept ahead at each step.
        made.push_back(&Ground({0.2f, 4, 4}, "Wall"));
        made.back()->transform().SetPosition({-20, 2, 0});
        Body& shot = box("Shot", {-10, 1, 0});
        shot.detection = Engine::CollisionDetection::Continuous;
        shot.useGravity = false;
        steps(1);
        shot.SetVelocity({-150, 0, 0});
        steps(160);  // Each comes to rest and falls asleep.
        EXPECT_TRUE(low.IsSleeping() && side.IsSleeping() && turned.IsSleeping());
        box("Falling", {0, 4, 0});  // Wakes the stack as it lands.
        steps(5);
        side.SetVelocity({0, 0, 2});
        pushed.AddForce({0, 0, 3}, ForceKind::Impulse);
        steps(5);
        std::erase(made, &gone.object());
        Engine::DestroyNow(gone.object());
        steps(5);
        turned.SetKinematic(true);
        steps(10);
        turned.SetKinematic(false);
        steps(160);  // All asleep again, some put to sleep by the solver.
        EXPECT_TRUE(low.IsSleeping() && side.IsSleeping() && pushed.IsSleeping());
        box("Late", {0, 8, 0});  // Lands on the stack asleep.
        steps(80);
        foreign.reset();
        DestroyAll(made);
        return trace;
    };
    const std::vector<float> every = run(true);
    EXPECT_TRUE(SameToTheBit(every, run(false)));
}

// Bullet's memory blocks of a contact manifold's size or more, held while a test sets the counting hooks.
std::unordered_set<void*> bigBlocks;
void* CountedAlloc(size_t size) {
    void* block = std::malloc(size);
    if (size >= sizeof(btPersistentManifold)) {
        bigBlocks.insert(block);
    }
    return block;
}
void CountedFree(void* block) {
    bigBlocks.erase(block);
    std::free(block);
}

// A scene of more touching pairs than the dispatcher's pool holds, left in the step where continuous detection has
// swept its fast boxes ahead into the ground: the world goes with its last body, and the sweeps' manifolds taken
// from the heap past the pool went with it to no one.
TEST_F(BodyTest, AWorldGoneWithSweepsAheadPastThePoolLeavesNoneBehind) {
    bigBlocks.clear();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    std::vector<SceneObject*> made = {&Ground({400, 1, 400})};
    const int count = Engine::Physics3D::World::kPooledPairs + 40;
    for (int i = 0; i < count; ++i) {
        made.push_back(&BoxBody("Fast" + std::to_string(i), {float(i % 20) * 3 - 30, 1.2f, float(i / 20) * 3 - 30}));
        Body& body = *made.back()->GetComponent<Body>();
        body.detection = Engine::CollisionDetection::Continuous;
        body.useGravity = false;
    }
    RunSteps(1);
    for (SceneObject* object : made) {
        if (Body* body = object->GetComponent<Body>(); body && made.front() != object) {
            body->SetVelocity({0, -120, 0});  // Two metres a step: each sweep meets the ground ahead.
        }
    }
    RunSteps(1);
    EXPECT_GT(Engine::Physics3D::World::Get().Dynamics()->getDispatcher()->getNumManifolds(),
              Engine::Physics3D::World::kPooledPairs);
    for (SceneObject* object : made) {
        Engine::DestroyNow(*object);
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(bigBlocks.size(), 0u) << "manifolds of the world's kept after it went";
}

// Bullet's pass that updates the sleeping states passes by the static and kinematic bodies asleep. A row of kinematic
// bricks left standing until they fall asleep, one of them moved on at every step and one moved once after they
// slept, boxes resting on the ground and on a brick until the solver puts them to sleep (their velocities set to
// zero only then), one woken by a push and one made kinematic while asleep: every body's values, its time spent
// still, sleeping state and count of changes among them, are the same to the last bit at every step as with
// Bullet's own pass over every body.
TEST_F(BodyTest, TheSleepingStatesOfEveryBodyAreUpdatedAsBulletsOwnPassUpdatesThem) {
    const auto run = [&](bool ownBody) {
        std::vector<float> trace;
        std::unique_ptr<Foreign> foreign;
        if (ownBody) {
            foreign = std::make_unique<Foreign>();
        }
        const btRigidBody* skip = foreign ? &foreign->body : nullptr;
        std::vector<SceneObject*> made = {&Ground()};
        const auto box = [&](const char* name, Vec3 at) -> Body& {
            made.push_back(&BoxBody(name, at));
            return *made.back()->GetComponent<Body>();
        };
        std::vector<Body*> bricks;
        for (int i = 0; i < 6; ++i) {
            bricks.push_back(&box("Brick", {float(i) * 3, 0.5f, 6}));
            bricks.back()->SetKinematic(true);
        }
        Body& mover = *bricks[1];
        const auto kinematicAsleep = [] {
            const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
            int count = 0;
            for (int i = 0; i < objects.size(); ++i) {
                count += objects[i]->isKinematicObject() && objects[i]->getActivationState() == ISLAND_SLEEPING;
            }
            return count;
        };
        box("OnBrick", {0, 1.5f, 6});
        Body& resting = box("Resting", {0, 0.5f, 0});
        Body& pushed = box("Pushed", {4, 0.5f, 0});
        Body& turned = box("Turned", {8, 0.5f, 0});
        const auto steps = [&](int count) {
            for (int i = 0; i < count; ++i) {
                MoveOn(mover, 0.01f);
                RunSteps(1);
                RecordBodies(trace, skip);
            }
        };
        steps(200);  // The standing bricks and the boxes fall asleep; the brick moved on does not.
        EXPECT_TRUE(resting.IsSleeping() && pushed.IsSleeping());
        EXPECT_EQ(kinematicAsleep(), 5) << "the standing bricks sleep, the one moved on does not";
        bricks[4]->MovePosition({12, 0.7f, 6});
        pushed.AddForce({0, 0, 3}, ForceKind::Impulse);
        steps(10);
        turned.SetKinematic(true);
        steps(200);
        EXPECT_TRUE(pushed.IsSleeping());
        EXPECT_EQ(kinematicAsleep(), 6) << "the bricks and the box made kinematic";
        foreign.reset();
        DestroyAll(made);
        return trace;
    };
    const std::vector<float> bullets = run(true);
    EXPECT_TRUE(SameToTheBit(bullets, run(false)));
}

// A body's shown rotation is the one its pose's turn gives at every step, whichever of the turn's numbers changed:
// boxes spinning about each axis (two rows of the turn change, one stays), one resting, one turned by the game
// between steps, and each also shown ahead of its step: the rotation of each body's object, to the bit, is the
// physics library's rotation of its pose then (as it is shown ahead, that rotation set and read back).
TEST_F(BodyTest, EachBodyIsShownAtTheRotationOfItsPoseWhicheverPartOfItsTurnChanged) {
    std::vector<SceneObject*> made = {&Ground()};
    std::vector<std::pair<Body*, bool>> bodies;
    for (const Interpolation mode : {Interpolation::None, Interpolation::Extrapolate}) {
        const float z = mode == Interpolation::None ? 0.0f : 10.0f;
        for (const Vec3 spin : {Vec3(2, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 2), Vec3::Zero()}) {
            made.push_back(&BoxBody("Box", {spin.x * 3 + spin.y * 6 + spin.z * 9, spin == Vec3::Zero() ? 0.5f : 3, z}));
            Body& body = *made.back()->GetComponent<Body>();
            body.useGravity = spin == Vec3::Zero();
            body.angularDrag = 0;
            body.SetInterpolation(mode);
            body.SetAngularVelocity(spin);
            bodies.emplace_back(&body, mode == Interpolation::Extrapolate);
        }
    }
    const auto bits = [](Quat q) { return std::vector<float>{q.x, q.y, q.z, q.w}; };
    for (int step = 0; step < 60; ++step) {
        if (step == 30) {
            bodies[0].first->object().transform().SetRotation(Quat::Euler(0, 40, 0));
            bodies[4].first->object().transform().SetRotation(Quat::Euler(0, 40, 0));
        }
        RunSteps(1);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const auto [body, ahead] = bodies[i];
            Quat expected = body->Rotation();
            if (ahead) {
                btTransform shown;
                shown.setRotation(Engine::Physics3D::ToBt(expected));
                expected = Engine::Physics3D::FromBt(shown.getRotation());
            }
            EXPECT_TRUE(SameToTheBit(bits(body->object().transform().Rotation()), bits(expected.Normalized())))
                << "step " << step << ", body " << i;
        }
    }
    DestroyAll(made);
}

// The solver sets up and writes back on their own the bodies of a group that no joint holds and that have no point
// in any manifold. Floating boxes held up by a lift, one of them spinning (so that its gyroscopic change counts),
// two side by side whose bounds meet with no point between them, one hovering a centimetre over the ground and one
// beside a kinematic box driving past it (manifolds with no point, but with a fixed side), a jointed pair, a
// resting box and one dropped onto a floe later, which then swims off with a changed lift: every body's pose,
// velocities, count of changes, solver mark and sleeping state at every step are the same to the last bit as
// with Bullet's own solver.
TEST_F(BodyTest, BodiesTouchingNothingLeaveTheSolverAsBulletsOwnLeavesThem) {
    const auto run = [&](bool bulletsSolver) {
        std::vector<float> trace;
        std::optional<SolverAs> solver(std::in_place, bulletsSolver);
        std::vector<SceneObject*> made = {&Ground()};
        const auto box = [&](const char* name, Vec3 at, Vec3 size = Vec3::One()) -> Body& {
            made.push_back(&BoxBody(name, at, size));
            return *made.back()->GetComponent<Body>();
        };
        Body& spinner = box("Spinner", {0, 3, -6}, {2, 0.5f, 1});
        Body& floe = box("Floe", {0, 3, 0}, {2, 0.5f, 1});
        Body& beside = box("Beside", {0, 3, 1.01f}, {2, 0.5f, 1});
        Body& hover = box("Hover", {6, 0.51f, 0});
        box("Resting", {10, 0.5f, 0});
        Body& passed = box("Passed", {14, 2, 0});
        Body& ram = box("Ram", {12.99f, 2, -4});
        ram.SetKinematic(true);
        Body& first = box("First", {20, 4, 0});
        Body& second = box("Second", {21, 4, 0});
        second.object().AddComponent<Engine::FixedJoint>().connectedBody = &first;
        std::vector<Body*> floating = {&spinner, &floe, &beside, &hover, &passed, &first, &second};
        Vec3 lift = {0, kG, 0};
        const auto steps = [&](int count) {
            for (int i = 0; i < count; ++i) {
                for (Body* body : floating) {
                    body->AddForce(lift * body->mass);
                }
                Vec3 at = ram.object().transform().Position();
                at.z += 0.05f;
                ram.MovePosition(at);
                RunSteps(1);
                RecordBodies(trace, nullptr);
            }
        };
        spinner.AddTorque({0.3f, 1.1f, -0.4f}, ForceKind::Impulse);
        first.AddTorque({0, 0.5f, 0.2f}, ForceKind::Impulse);
        steps(60);
        EXPECT_GT(spinner.AngularVelocity().Length(), 0.1f) << "it spins";
        EXPECT_NEAR(hover.object().transform().Position().y, 0.51f, 1e-3f) << "it hovers, touching nothing";
        box("Dropped", {0, 5, 0}, {0.5f, 0.5f, 0.5f});  // Lands on the floe.
        steps(60);
        lift = {0.5f, kG, 0};  // They drift off along their lift.
        steps(60);
        EXPECT_GT(beside.object().transform().Position().x, 0.1f) << "it drifts";
        solver.reset();
        DestroyAll(made);
        return trace;
    };
    const std::vector<float> bullets = run(true);
    EXPECT_TRUE(SameToTheBit(bullets, run(false)));
}

// The solver's sweeps resolve the rows with the physics library's own arithmetic. A chain of limbs on cone joints
// dropped onto the ground, a door on a hinge to the world swung against its limits, a fixed pair tumbling down, a
// sign on a hinge under a kinematic frame driven along, a stack of boxes and a heavy ball that rolls against a
// rolling friction held to its cap: every body's values and every joint's impulse at every step are the same to the
// last bit as with Bullet's own solver, with its solver's modes as the world sets them and with those that change
// its sweeps.
TEST_F(BodyTest, JointsAndContactsAreSolvedAsBulletsOwnSolverSolvesThem) {
    const auto run = [&](bool bulletsSolver, int mode) {
        std::vector<float> trace;
        std::optional<SolverAs> solver(std::in_place, bulletsSolver, mode);
        const btDiscreteDynamicsWorld& world = *Engine::Physics3D::World::Get().Dynamics();
        std::vector<SceneObject*> made = {&Ground()};
        const auto box = [&](const char* name, Vec3 at, Vec3 size = Vec3::One(), float mass = 1) -> Body& {
            made.push_back(&BoxBody(name, at, size, mass));
            return *made.back()->GetComponent<Body>();
        };
        Body* limb = nullptr;
        for (int i = 0; i < 4; ++i) {
            Body& next = box("Limb", {float(i) * 0.6f, 3, 0}, {0.5f, 0.2f, 0.2f}, 2.0f - float(i) * 0.4f);
            if (limb) {
                auto& joint = next.object().AddComponent<Engine::CharacterJoint>();
                joint.anchor = {-0.3f, 0, 0};
                joint.connectedBody = limb;
            }
            limb = &next;
        }
        Body& door = box("Door", {10.5f, 1.5f, 0}, {1, 2, 0.1f}, 20);
        auto& hinge = door.object().AddComponent<Engine::HingeJoint>();
        hinge.anchor = {-0.5f, 0, 0};
        hinge.axis = {0, 1, 0};
        hinge.useLimits = true;
        hinge.minAngle = -30;
        hinge.maxAngle = 30;
        Body& first = box("First", {20, 4, 0});
        box("Second", {21.5f, 4, 0}).object().AddComponent<Engine::FixedJoint>().connectedBody = &first;
        Body& frame = box("Frame", {30, 5, 0});
        frame.SetKinematic(true);
        box("Sign", {30, 3.5f, 0}, {1, 1, 0.1f}).object().AddComponent<Engine::HingeJoint>().connectedBody = &frame;
        for (int i = 0; i < 3; ++i) {
            box("Stacked", {40, 0.5f + float(i), 0}, Vec3::One(), 3);
        }
        auto& ball = SceneObject::Create("Ball");
        ball.transform().SetPosition({50, 0.5f, 0});
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        made.push_back(&ball);
        Body& rolled = ball.AddComponent<Body>();
        rolled.mass = 12;  // Heavy enough that its rolling friction is held to its cap.
        const auto steps = [&](int count) {
            for (int i = 0; i < count; ++i) {
                MoveOn(frame, 0.03f);
                RunSteps(1);
                RecordBodies(trace, nullptr);
                for (int j = 0; j < world.getNumConstraints(); ++j) {
                    trace.push_back(world.getConstraint(j)->getAppliedImpulse());
                }
            }
        };
        steps(1);
        RigidOf(rolled).setRollingFriction(0.05f);
        rolled.SetVelocity({0, 0, 4});
        door.AddForceAtPosition({0, 0, 300}, {11, 1.5f, 0}, ForceKind::Impulse);
        first.AddTorque({0, 2, 1}, ForceKind::Impulse);
        steps(120);
        EXPECT_GT(rolled.Velocity().z, 0.5f) << "it rolls on, its rolling friction solved at every step";
        solver.reset();
        DestroyAll(made);
        return trace;
    };
    for (const int mode : {0, int(SOLVER_USE_2_FRICTION_DIRECTIONS),
                           int(SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS), int(SOLVER_RANDMIZE_ORDER)}) {
        const std::vector<float> bullets = run(true, mode);
        EXPECT_TRUE(SameToTheBit(bullets, run(false, mode))) << "solver mode " << mode;
    }
}

// The game writes a body's authored values directly: each, written alone on a body asleep whose values were
// found applied at every step before, reaches the physics library at the next step, and so does writing it back.
TEST_F(BodyTest, EachAuthoredValueWrittenDirectlyIsAppliedAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Body&)> write;
        std::function<float(const btRigidBody&)> read;
    };
    const Case cases[] = {
        {"mass", [](Body& b) { b.mass = 4; }, [](const btRigidBody& r) { return r.getInvMass(); }},
        {"drag", [](Body& b) { b.drag = 3; }, [](const btRigidBody& r) { return r.getLinearDamping(); }},
        {"angular drag", [](Body& b) { b.angularDrag = 3; },
         [](const btRigidBody& r) { return r.getAngularDamping(); }},
        {"gravity", [](Body& b) { b.useGravity = false; }, [](const btRigidBody& r) { return r.getGravity().y(); }},
        {"kinematic", [](Body& b) { b.kinematic = true; },
         [](const btRigidBody& r) { return float(r.isKinematicObject()); }},
        {"freeze", [](Body& b) { b.freeze = Freeze::PositionY; },
         [](const btRigidBody& r) { return r.getLinearFactor().y(); }},
        {"sleep speed", [](Body& b) { b.sleepSpeed = 0.5f; },
         [](const btRigidBody& r) { return r.getLinearSleepingThreshold(); }},
        {"detection", [](Body& b) { b.detection = Engine::CollisionDetection::Continuous; },
         [](const btRigidBody& r) { return r.getCcdMotionThreshold(); }},
    };
    Ground();
    std::vector<Body*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        bodies.push_back(BoxBody(cases[i].name, {float(i) * 3, 0.5f, 0}).GetComponent<Body>());
    }
    RunSteps(150);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Body& body = *bodies[i];
        ASSERT_TRUE(body.IsSleeping());
        const struct {
            float mass, drag, angularDrag, sleepSpeed;
            bool useGravity, kinematic;
            Freeze freeze;
            Engine::CollisionDetection detection;
        } before{body.mass,       body.drag,      body.angularDrag, body.sleepSpeed,
                 body.useGravity, body.kinematic, body.freeze,      body.detection};
        const float was = cases[i].read(RigidOf(body));
        cases[i].write(body);
        RunSteps(1);
        const float now = cases[i].read(RigidOf(body));
        EXPECT_NE(now, was);
        RunSteps(3);
        EXPECT_EQ(cases[i].read(RigidOf(body)), now);
        // Back to what it was, and to the new value again, each seen at the next step.
        body.mass = before.mass, body.drag = before.drag, body.angularDrag = before.angularDrag;
        body.useGravity = before.useGravity, body.kinematic = before.kinematic, body.freeze = before.freeze;
        body.sleepSpeed = before.sleepSpeed, body.detection = before.detection;
        RunSteps(1);
        EXPECT_EQ(cases[i].read(RigidOf(body)), was);
        cases[i].write(body);
        RunSteps(1);
        EXPECT_EQ(cases[i].read(RigidOf(body)), now);
    }
}

TEST_F(BodyTest, DragIsARatePerSecond) {
    for (const float drag : {0.5f, 2.0f, 10.0f}) {
        auto& body = FreeBall();
        body.drag = drag;
        body.SetVelocity({10, 0, 0});
        RunSteps(50);  // One second.
        EXPECT_NEAR(body.Velocity().x, 10 * std::exp(-drag), 10 * std::exp(-drag) * 0.01f + 1e-4f) << drag;
        Engine::DestroyNow(body.object());
    }
}

TEST_F(BodyTest, EachKindOfPushMatchesItsFormula) {
    struct Case {
        ForceKind kind;
        float expected;  // Δv in m/s after one step, for a push of 10 on 2 kg.
    };
    for (const Case c : {Case{ForceKind::Force, 10.0f / 2 * 0.02f}, Case{ForceKind::Acceleration, 10 * 0.02f},
                         Case{ForceKind::Impulse, 10.0f / 2}, Case{ForceKind::VelocityChange, 10}}) {
        auto& body = FreeBall();
        RunSteps(1);
        // Two pushes in one frame add up before the step.
        body.AddForce({4, 0, 0}, c.kind);
        body.AddForce({6, 0, 0}, c.kind);
        EXPECT_FLOAT_EQ(body.Velocity().x, 0) << "pushes wait for the step";
        RunSteps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << int(c.kind);
        Engine::DestroyNow(body.object());
    }
}

TEST_F(BodyTest, PushesInLocalAxesAtAPointAndAsTorque) {
    auto& body = FreeBall({0, 10, 0}, 2);
    body.transform().SetRotation(Quat::Euler(0, 90, 0));  // Local forward is world right.
    RunSteps(1);
    body.AddRelativeForce({0, 0, 10}, ForceKind::Impulse);
    RunSteps(1);
    EXPECT_NEAR(body.Velocity().x, 5, 1e-3f);
    EXPECT_NEAR(body.Velocity().z, 0, 1e-3f);

    // An impulse at the top of a ball both moves and spins it: Δω = r × J / I, I = 2/5·m·r².
    auto& spun = FreeBall({10, 10, 0}, 2);
    RunSteps(1);
    spun.AddForceAtPosition({0, 0, 1}, {10, 10.5f, 0}, ForceKind::Impulse);
    RunSteps(1);
    const float inertia = 0.4f * 2 * 0.25f;
    EXPECT_NEAR(spun.Velocity().z, 0.5f, 1e-3f);
    EXPECT_NEAR(spun.AngularVelocity().x, 0.5f / inertia, 1e-2f);

    auto& turned = FreeBall({20, 10, 0}, 2);
    RunSteps(1);
    turned.AddTorque({0, 0.1f, 0});
    RunSteps(1);
    EXPECT_NEAR(turned.AngularVelocity().y, 0.1f / inertia * 0.02f, 1e-4f);
}

TEST_F(BodyTest, ExplosionFallsOffLinearlyToItsRadius) {
    auto& near = FreeBall({2, 10, 0}, 1);
    auto& far = FreeBall({0, 10, 8}, 1);
    auto& outside = FreeBall({-20, 10, 0}, 1);
    RunSteps(1);
    for (Body* body : {&near, &far, &outside}) {
        body->AddExplosionForce(100, {0, 10, 0}, 10, 0, ForceKind::Impulse);
    }
    RunSteps(1);
    EXPECT_NEAR(near.Velocity().x, 100 * (1 - 2.0f / 10), 1e-2f);
    EXPECT_NEAR(far.Velocity().z, 100 * (1 - 8.0f / 10), 1e-2f);
    EXPECT_EQ(outside.Velocity(), Vec3::Zero());
}

TEST_F(BodyTest, ConstantForceKeepsPushingEveryStep) {
    auto& body = FreeBall();
    body.object().AddComponent<Engine::ConstantForce>().force = {0, 0, 4};
    RunSteps(50);
    EXPECT_NEAR(body.Velocity().z, 4.0f / 2 * 1.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesAndTheSpinLimitHold) {
    auto& body = FreeBall();
    body.SetFrozen(Freeze::PositionX | Freeze::RotationY);
    body.maxAngularSpeed = 3;
    body.SetVelocity({5, 0, 5});
    body.SetAngularVelocity({0, 20, 20});
    RunSteps(5);
    EXPECT_NEAR(body.Position().x, 0, 1e-5f);
    EXPECT_GT(body.Position().z, 0.3f);
    EXPECT_NEAR(body.AngularVelocity().y, 0, 1e-5f);
    EXPECT_LE(body.AngularVelocity().Length(), 3.0f + 1e-4f);
}

TEST_F(BodyTest, AVelocitySetRightAfterTurningDynamicHolds) {
    auto& body = FreeBall({0, 10, 0}, 1, true);
    body.SetKinematic(true);
    RunSteps(10);
    EXPECT_NEAR(body.Position().y, 10, 1e-5f) << "kinematic bodies do not fall";
    body.SetKinematic(false);
    body.SetVelocity({0, 0, 7});
    RunSteps(1);
    EXPECT_NEAR(body.Velocity().z, 7, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, -kG * 0.02f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Ground();
    auto& pusher = BoxBody("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 10);
    pusher.GetComponent<Body>()->kinematic = true;
    auto& crate = BoxBody("Crate", {0, 0.5f, 0});
    RunSteps(20);
    for (int i = 0; i < 50; ++i) {
        pusher.GetComponent<Body>()->MovePosition({-2 + 0.05f * float(i + 1), 0.5f, 0});
        RunSteps(1);
    }
    EXPECT_NEAR(pusher.transform().Position().x, 0.5f, 1e-4f);
    EXPECT_GT(crate.transform().Position().x, 1.4f) << "the crate was pushed ahead";
}

// Bullet derives a kinematic body's velocity, which pushes what it meets, from how far it moved in the step. Each
// kind of kinematic body shows the speed of its moves: made kinematic at the start, switched later, or made after
// the world had stepped, among static colliders and with another body taken out (which reorders Bullet's list of
// objects); a ball dropped after them lands on the ground.
TEST_F(BodyTest, KinematicBodiesShowTheSpeedOfTheirMovesWheneverTheyBecameKinematic) {
    Ground();
    for (int i = 0; i < 4; ++i) {
        Ground({1, 1, 1}, "Post").transform().SetPosition({float(10 + i), 5, 0});
    }
    const auto kinematicBox = [&](const std::string& name, float x, bool kinematic) -> Body& {
        Body& body = *BoxBody(name, {x, 3, 0}).GetComponent<Body>();
        body.useGravity = false;
        body.kinematic = kinematic;
        return body;
    };
    Body& made = kinematicBox("Made", 0, true);
    Body& switched = kinematicBox("Switched", 3, false);
    SceneObject& gone = BoxBody("Gone", {20, 3, 0});
    RunSteps(3);
    switched.SetKinematic(true);
    Engine::DestroyNow(gone);
    RunSteps(1);
    Body& late = kinematicBox("Late", 6, true);
    auto& ball = FreeBall({-6, 2, 0}, 1, true);
    RunSteps(1);

    constexpr float kPace = 0.04f;  // m a step along z: 2 m/s.
    struct Case {
        const char* name;
        Body* body;
    };
    const Case cases[] = {{"made kinematic", &made}, {"switched to kinematic", &switched}, {"made later", &late}};
    for (int step = 1; step <= 5; ++step) {
        for (const Case& c : cases) {
            c.body->MovePosition(c.body->Position() + Vec3(0, 0, kPace));
        }
        RunSteps(1);
        for (const Case& c : cases) {
            EXPECT_NEAR(c.body->Velocity().z, kPace / Engine::Time::kPhysicsStep, 1e-3f) << c.name << ", step " << step;
            EXPECT_NEAR(c.body->Velocity().x, 0, 1e-4f) << c.name;
        }
    }
    RunSteps(100);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f) << "the ball made later lies on the ground";
}

TEST_F(BodyTest, BodiesRideUnderMovingParents) {
    auto& carrier = SceneObject::Create("Carrier");
    carrier.AddComponent<Body>().kinematic = true;
    auto& rider = SceneObject::Create("Rider", &carrier);
    rider.transform().SetLocalPosition({0, 2, 0});
    rider.AddComponent<BoxCollider>();
    auto& riderBody = rider.AddComponent<Body>();
    riderBody.kinematic = true;
    RunSteps(2);
    for (int i = 0; i < 10; ++i) {
        carrier.transform().SetPosition({float(i + 1), 0, 0});
        RunSteps(1);
    }
    EXPECT_NEAR(riderBody.Position().x, 10, 1e-4f);
    EXPECT_NEAR(riderBody.Position().y, 2, 1e-4f);

    // A kinematic part on a fast car is where the car puts it in the same step, not a step behind.
    auto& car = BoxBody("Car", {50, 0, 0}, {2, 1, 4}, 1000);
    auto& carBody = *car.GetComponent<Body>();
    carBody.useGravity = false;
    auto& part = SceneObject::Create("Part", &car);
    part.transform().SetLocalPosition({0, 0, 3.5f});
    part.AddComponent<BoxCollider>();
    auto& partBody = part.AddComponent<Body>();
    partBody.kinematic = true;
    RunSteps(1);
    carBody.SetVelocity({0, 0, 50});
    for (int i = 0; i < 5; ++i) {
        RunSteps(1);
        EXPECT_NEAR(partBody.Position().z, carBody.Position().z + 3.5f, 1e-3f);
    }

    // A falling child under a falling parent: each falls on its own, the child is not dragged twice.
    auto& parent = BoxBody("Parent", {20, 50, 0});
    auto& child = BoxBody("Child", {20, 60, 0});
    child.transform().SetParent(&parent.transform());
    RunSteps(50);
    const float fallen = 0.5f * kG * 1.0f;
    EXPECT_NEAR(parent.transform().Position().y, 50 - fallen, 0.15f);
    EXPECT_NEAR(child.transform().Position().y, 60 - fallen, 0.15f);
}

// The world moves a carried part to where its car puts it; it must never write the part's pose back, which would
// wear its place on the car away a little at every step.
TEST_F(BodyTest, AKinematicPartKeepsItsPlaceOnAFastSpinningCar) {
    auto& car = BoxBody("Car", {0, 0, 900}, {2, 1, 4}, 1000);
    auto& carBody = *car.GetComponent<Body>();
    carBody.useGravity = false;
    carBody.interpolation = Engine::Interpolation::Interpolate;
    auto& part = SceneObject::Create("Door", &car);
    const Vec3 place{0.95f, 0.3f, -0.7f};
    part.transform().SetLocalPosition(place);
    auto& trigger = part.AddComponent<BoxCollider>();
    trigger.size = {0.05f, 0.5f, 1.1f};
    trigger.trigger = true;
    part.AddComponent<Body>().kinematic = true;
    RunSteps(1);
    carBody.SetVelocity({3, 1, 60});
    carBody.SetAngularVelocity({0.7f, 2.1f, 0.4f});
    RunFrames(600);
    const Vec3 local = part.transform().LocalPosition();
    EXPECT_EQ(local.x, place.x);
    EXPECT_EQ(local.y, place.y);
    EXPECT_EQ(local.z, place.z);
}

// A kinematic part is shown where it stands after each step: where its car puts it when the solver moved the car,
// and where the game put it before the step when nothing moved it along, its carrier standing or asleep.
TEST_F(BodyTest, AnAwakeKinematicPartIsShownWhereItStandsAfterEachStep) {
    struct Case {
        const char* name;
        bool carMoves;   // Else the car is kinematic and stands.
        bool ballMoves;  // Another body the solver moves meanwhile.
    };
    for (const Case k : {Case{"moved along by its car", true, false}, Case{"moved on a standing car", false, false},
                         Case{"moved on a standing car while a ball flies", false, true}}) {
        SCOPED_TRACE(k.name);
        auto& car = BoxBody("Car", {0, 3, 0}, {2, 1, 4}, 1000);
        auto& carBody = *car.GetComponent<Body>();
        carBody.useGravity = false;
        carBody.kinematic = !k.carMoves;
        auto& part = SceneObject::Create("Arm", &car);
        part.transform().SetLocalPosition({0.6f, 0.8f, -1.1f});
        part.transform().SetLocalRotation(Engine::Quat::Euler(0, 35, 10));
        auto& box = part.AddComponent<BoxCollider>();
        box.size = {0.2f, 0.2f, 1.5f};
        box.center = {0.1f, 0, 0.4f};  // Its centre of mass off its object's origin.
        auto& arm = part.AddComponent<Body>();
        arm.kinematic = true;
        Body& ball = FreeBall({10, 3, 0});
        ball.SetVelocity({0, 0, k.ballMoves ? 2.0f : 0.0f});
        if (!k.ballMoves) {
            ball.kinematic = true;
        }
        RunSteps(2);
        if (k.carMoves) {
            carBody.SetVelocity({0.5f, 0, 6});
            carBody.SetAngularVelocity({0, 1.3f, 0.2f});
        }
        for (int i = 0; i < 12; ++i) {
            if (!k.carMoves) {
                part.transform().SetLocalPosition({0.6f, 0.8f + 0.05f * float(i), -1.1f});
            }
            RunSteps(1);
            const Vec3 shown = arm.Position();
            const Vec3 stands = part.transform().Position();
            if (k.carMoves) {
                // Given by the car's move: the part's pose itself.
                EXPECT_EQ(shown.x, stands.x) << "step " << i;
                EXPECT_EQ(shown.y, stands.y) << "step " << i;
                EXPECT_EQ(shown.z, stands.z) << "step " << i;
            } else {
                EXPECT_LT(Vec3::Distance(shown, stands), 1e-5f) << "step " << i;
            }
        }
        DestroyAll({&car, &ball.object()});
    }
}

// A pose that is not a finite number is refused wherever the world reads one, with one error, and nothing it
// reports takes it: a part carried by a moving car, a static collider and a collider on a part of a body.
TEST_F(BodyTest, APoseThatIsNotFiniteIsRefusedOnEveryWayItIsRead) {
    enum class Way { CarriedPart, Static, PartOfABody };
    for (const Way way : {Way::CarriedPart, Way::Static, Way::PartOfABody}) {
        SCOPED_TRACE(int(way));
        auto& car = BoxBody("Car", {0, 3, 0}, {2, 1, 4}, 1000);
        auto& carBody = *car.GetComponent<Body>();
        carBody.useGravity = false;
        carBody.kinematic = way == Way::Static;
        auto& part = SceneObject::Create("Part", way == Way::Static ? nullptr : &car);
        part.transform().SetLocalPosition(way == Way::Static ? Vec3{0, -5, 0} : Vec3{0, 1, 0});
        part.AddComponent<BoxCollider>().size = {4, 0.5f, 4};
        Body* partBody = nullptr;
        if (way == Way::CarriedPart) {
            partBody = &part.AddComponent<Body>();
            partBody->kinematic = true;
        }
        RunSteps(2);
        carBody.SetVelocity(way == Way::Static ? Vec3::Zero() : Vec3{0, 0, 3});
        RunSteps(1);
        const Vec3 before = part.transform().Position();
        const int errors = Console::Count(LogType::Error);
        part.transform().SetLocalPosition({0, NAN, 0});
        RunSteps(4);
        EXPECT_EQ(Console::Count(LogType::Error), errors + 1);
        EXPECT_TRUE(carBody.Position().IsFinite());
        if (partBody) {
            EXPECT_TRUE(partBody->Position().IsFinite());
        }
        // What the world holds of the part stands where it stood, under the car's way.
        Engine::RaycastHit hit;
        const Vec3 above{before.x, before.y + 2, before.z};
        ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, 4)) << "the part is no longer where it stood";
        EXPECT_EQ(hit.collider, part.GetComponent<Collider>());
        EXPECT_NEAR(hit.point.y, before.y + 0.25f, 0.05f);
        DestroyAll({&car, &part});
    }
}

TEST_F(BodyTest, BodyFollowsItsChildCollidersAtRunTime) {
    Ground();
    auto& cart = SceneObject::Create("Cart");
    cart.transform().SetPosition({0, 0.5f, 0});
    auto& body = cart.AddComponent<Body>();
    auto& base = SceneObject::Create("Base", &cart);
    base.AddComponent<BoxCollider>().size = {2, 1, 2};
    RunSteps(30);
    EXPECT_NEAR(body.Position().y, 0.5f, 0.02f);

    // The collider moved up inside the body: the body settles lower by as much.
    base.transform().SetLocalPosition({0, 1, 0});
    RunSteps(60);
    EXPECT_NEAR(body.Position().y, -0.5f, 0.03f);

    // A collider added at run time joins the body: it moves with it and shifts its centre of mass.
    const float centre = body.CenterOfMass().y;
    auto& roof = SceneObject::Create("Roof", &cart);
    roof.transform().SetLocalPosition({0, 3, 0});
    roof.AddComponent<BoxCollider>().size = {2, 1, 2};
    RunSteps(30);
    EXPECT_GT(body.CenterOfMass().y, centre + 0.5f);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, roof.GetComponent<Collider>());
    EXPECT_EQ(hit.body(), &body);
    EXPECT_NEAR(body.Position().y, -0.5f, 0.03f);

    // Without colliders it falls through.
    base.GetComponent<BoxCollider>()->SetEnabled(false);
    roof.SetActive(false);
    RunSteps(60);
    EXPECT_LT(body.Position().y, -3);
}

TEST_F(BodyTest, NonFiniteInputIsRefusedWithOneErrorEach) {
    auto& body = FreeBall();
    body.SetVelocity({1, 0, 0});
    RunSteps(1);
    const int before = Console::Count(LogType::Error);
    body.SetVelocity({NAN, 0, 0});
    body.AddForce({INFINITY, 0, 0});
    body.AddTorque({0, NAN, 0}, ForceKind::Impulse);
    body.MovePosition({0, NAN, 0});
    EXPECT_EQ(Console::Count(LogType::Error), before + 4);
    body.transform().SetPosition({NAN, 0, 0});
    RunSteps(3);
    EXPECT_EQ(Console::Count(LogType::Error), before + 5) << "a bad pose is reported once";
    EXPECT_TRUE(body.Velocity().IsFinite());
    EXPECT_NEAR(body.Velocity().x, 1, 1e-4f);
    EXPECT_TRUE(body.Position().IsFinite());
    EXPECT_TRUE(body.AngularVelocity().IsFinite());
}

TEST_F(BodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
    auto& object = SceneObject::Create("Dumbbell");
    for (const float x : {-1.0f, 1.0f, 1.5f}) {
        auto& weight = SceneObject::Create("Weight", &object);
        weight.transform().SetLocalPosition({x, 0, 0});
        weight.AddComponent<SphereCollider>().radius = 0.25f;
    }
    auto& body = object.AddComponent<Body>();
    body.useGravity = false;
    RunSteps(1);
    EXPECT_NEAR(body.CenterOfMass().x, 0.5f, 1e-3f);
    body.SetCenterOfMass({0, -1, 0});
    EXPECT_NEAR(body.CenterOfMass().y, -1, 1e-5f);
    EXPECT_NEAR(body.WorldCenterOfMass().y, -1, 1e-5f);
    // A push through the centre of mass does not turn the body.
    body.AddForceAtPosition({0, 0, 1}, body.WorldCenterOfMass(), ForceKind::Impulse);
    RunSteps(1);
    EXPECT_LT(body.AngularVelocity().Length(), 1e-4f);
    body.ResetCenterOfMass();
    EXPECT_NEAR(body.CenterOfMass().x, 0.5f, 1e-3f);
}

// The object's pose is read back from the body's through its centre of mass: a centre moved or given back leaves
// a floating body's object where it stands, turned as it was.
TEST_F(BodyTest, AnObjectStaysWhereItIsAsItsCentreOfMassMoves) {
    auto& object = BoxBody("Float", {2, 5, -1}, {1, 2, 3});
    object.transform().SetRotation(Engine::Quat::Euler(10, 30, 0));
    auto& body = *object.GetComponent<Body>();
    body.useGravity = false;
    RunSteps(2);
    const Vec3 position = object.transform().Position();
    const Engine::Quat rotation = object.transform().Rotation();
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "given back" : "moved");
        if (reset) {
            body.ResetCenterOfMass();
        } else {
            body.SetCenterOfMass({0.5f, -1, 0.75f});
        }
        RunSteps(3);
        EXPECT_LT(Vec3::Distance(object.transform().Position(), position), 1e-4f);
        EXPECT_LT(Engine::Quat::Angle(object.transform().Rotation(), rotation), 0.01f);
    }
}

TEST_F(BodyTest, APartTurnedIntoATriggerStillWeighsButNoLongerTouches) {
    auto& object = SceneObject::Create("Van");
    object.transform().SetPosition({0, 5, 0});
    auto& hull = SceneObject::Create("Hull", &object);
    hull.transform().SetLocalPosition({0, 1, 0});
    hull.AddComponent<BoxCollider>().size = {2, 1, 4};
    auto& body = object.AddComponent<Body>();
    body.useGravity = false;
    RunSteps(1);
    const Engine::Vec3 centre = body.CenterOfMass();
    const Engine::Vec3 inertia = body.InertiaTensor();
    EXPECT_NEAR(centre.y, 1, 1e-3f);

    hull.GetComponent<BoxCollider>()->SetTrigger(true);
    RunSteps(1);
    EXPECT_NEAR(body.CenterOfMass().y, centre.y, 1e-3f);
    EXPECT_NEAR(body.InertiaTensor().x, inertia.x, inertia.x * 1e-3f) << "it turns as hard as before";
    Engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, INFINITY, Engine::kAllLayers, false))
        << "nothing solid is left";
}

TEST_F(BodyTest, ABodyRemovedFromUnderItsPartsLeavesEachOfThemStatic) {
    auto& object = SceneObject::Create("Wreck");
    object.transform().SetPosition({0, 5, 0});
    for (int i = 0; i < 6; ++i) {
        auto& part = SceneObject::Create("Part", &object);
        part.transform().SetLocalPosition({float(i) * 1.5f, 0, 0});
        auto& box = part.AddComponent<BoxCollider>();
        box.trigger = i % 2 == 1;  // Solid parts and triggers both leave the body's lists.
    }
    auto& body = object.AddComponent<Body>();
    body.useGravity = false;
    RunSteps(2);
    Engine::DestroyNow(body);
    object.transform().SetPosition({0, 8, 0});
    RunSteps(2);
    Engine::DestroyNow(object);  // Each part detaches once more: none may still refer to the body that went.
    RunSteps(1);
    Engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, INFINITY, Engine::kAllLayers, true));
}

TEST_F(BodyTest, ABodyTakenFromUnderPartsWithoutAShapeLeavesThemNoBodyToReferTo) {
    // Parts that build no shape (a mesh with no vertices, one whose triangles all name missing vertices) ride on
    // the body's object all the same; the body going, by destruction or by being switched off, must leave none of
    // them pointing at it, and each builds a static shape of its own once it gets a mesh.
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        auto& object = SceneObject::Create("Wreck");
        object.transform().SetPosition({0, 5, 0});
        auto& solid = SceneObject::Create("Solid", &object);
        solid.AddComponent<BoxCollider>();
        auto& empty = SceneObject::Create("Empty", &object);
        empty.transform().SetLocalPosition({3, 0, 0});
        auto& emptyMesh = empty.AddComponent<Engine::MeshCollider>();
        auto& broken = SceneObject::Create("Broken", &object);
        broken.transform().SetLocalPosition({-3, 0, 0});
        auto& brokenMesh = broken.AddComponent<Engine::MeshCollider>();
        brokenMesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
        auto& body = object.AddComponent<Body>();
        body.kinematic = true;  // A moving body would take the broken mesh's two points as a hull.
        RunSteps(2);
        ASSERT_EQ(emptyMesh.AttachedBody(), &body);
        ASSERT_EQ(brokenMesh.AttachedBody(), &body);

        if (destroy) {
            Engine::DestroyNow(body);
        } else {
            body.SetEnabled(false);
        }
        RunSteps(2);
        EXPECT_EQ(emptyMesh.AttachedBody(), nullptr);
        EXPECT_EQ(brokenMesh.AttachedBody(), nullptr);

        const std::vector<Vec3> square{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        emptyMesh.SetMesh(square, {0, 2, 1, 0, 3, 2});
        brokenMesh.SetMesh(square, {0, 2, 1, 0, 3, 2});
        RunSteps(2);
        Engine::RaycastHit hit;
        for (const float x : {3.0f, -3.0f}) {
            ASSERT_TRUE(Physics::Raycast({x, 20, 0}, {0, -1, 0}, hit, INFINITY, Engine::kAllLayers, false)) << x;
            EXPECT_NEAR(hit.point.y, 5, 1e-3f) << x;
            EXPECT_EQ(hit.body(), nullptr) << "a static piece now, at x = " << x;
        }
        Engine::DestroyNow(object);
        RunSteps(1);
    }
}

TEST_F(BodyTest, ZeroScaleAndEmptyMeshAreTolerated) {
    auto& flat = BoxBody("Flat", {0, 5, 0});
    flat.transform().SetLocalScale({0, 0, 0});
    auto& empty = SceneObject::Create("Empty");
    empty.AddComponent<Engine::MeshCollider>();
    empty.AddComponent<Body>();
    RunSteps(20);
    EXPECT_TRUE(flat.transform().Position().IsFinite());
    EXPECT_TRUE(empty.transform().Position().IsFinite());
    EXPECT_LT(empty.transform().Position().y, -0.5f) << "it still falls";
}

}  // namespace
}  // namespace PhysicsTests
