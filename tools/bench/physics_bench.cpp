// A car-sized box driven through a wall of 200 boxes, stepped through our layer with contacts delivered, and the
// same world in bare Bullet, in one run; resting kinematic props; clip sampling.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tools/bench/bench_physics.hpp"
#include "tools/bench/bench_report.hpp"

namespace Bench {
namespace {

using Clock = std::chrono::steady_clock;
using Engine::Vec3;

constexpr int kWallWide = 20;
constexpr int kWallHigh = 10;  ///< 200 boxes.
constexpr int kSteps = 150;
const Vec3 kCarSize{2, 1.4f, 4.5f};
constexpr float kCarMass = 1200;
constexpr float kCarSpeed = 20;  ///< m/s.

/// Counts what a box hears, so that delivery has a receiver.
class Hits : public Engine::Component {
public:
    int count = 0;

protected:
    void OnCollisionEnter(const Engine::Collision&) override { ++count; }
    void OnCollisionStay(const Engine::Collision&) override { ++count; }
};

// Starts the frame loop only on the first call, with an empty scene, and installs the virtual
// clock before that start. Later calls reuse what is running. The cast is to a reference, so it
// throws std::bad_cast if some other time source is in place.
Engine::VirtualClock& RunningClock() {
    if (!Engine::Frame::Running()) {
        Engine::Time::Install(std::make_unique<Engine::VirtualClock>());
        Engine::Scenes::Register("PhysicsBench", [](Engine::Scene&) {});
        Engine::Frame::Start("PhysicsBench");
    }
    return dynamic_cast<Engine::VirtualClock&>(Engine::Time::Source());
}

/// One frame of one physics step; its real time in milliseconds.
double Step(Engine::VirtualClock& clock) {
    // Time moves before the stopwatch starts, so the result covers the whole engine frame and not
    // physics alone.
    clock.Advance(Engine::Time::kPhysicsStep);
    const auto start = Clock::now();
    Engine::Frame::Run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Rows of 20, filled from the ground up and centred on x = 0: box 0 sits at (-9.5, 0.5), box 19 at
// (9.5, 0.5), box 20 starts the next row at (-9.5, 1.5). Centres are one apart, so unit boxes
// touch without overlapping.
Vec3 WallBox(int i) {
    return {float(i % kWallWide) - kWallWide / 2.0f + 0.5f, 0.5f + float(i / kWallWide), 10};
}

// Returns the milliseconds of all kSteps frames together; building and clearing up stay outside
// the total. Keep sizes, positions and speeds in step with BarePile, or the ratio between the two
// stops meaning anything.
double OurPile(Engine::VirtualClock& clock) {
    std::vector<Engine::SceneObject*> made;
    auto& ground = Engine::SceneObject::Create("Ground");
    // One unit thick and centred half a unit down, so its top is at y = 0, where the lowest boxes
    // and the car (1.4 high, centred at 0.7) rest.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().size = {100, 1, 100};
    made.push_back(&ground);
    for (int i = 0; i < kWallWide * kWallHigh; ++i) {
        auto& box = Engine::SceneObject::Create("Box");
        box.transform().SetPosition(WallBox(i));
        box.AddComponent<Engine::BoxCollider>();
        box.AddComponent<Engine::Body>();
        box.AddComponent<Hits>();
        made.push_back(&box);
    }
    auto& car = Engine::SceneObject::Create("Car");
    car.transform().SetPosition({0, 0.7f, -10});
    car.AddComponent<Engine::BoxCollider>().size = kCarSize;
    auto& body = car.AddComponent<Engine::Body>();
    body.mass = kCarMass;
    car.AddComponent<Hits>();
    made.push_back(&car);
    // The first frame with the new objects is left out of the total, as BarePile leaves out its
    // first step.
    Step(clock);
    body.SetVelocity({0, 0, kCarSpeed});
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
        total += Step(clock);
    }
    for (auto* object : made) {
        Engine::DestroyNow(*object);
    }
    // Runs a frame without the pile, so that the next measurement doesn't begin with the end of
    // this one.
    Step(clock);
    return total;
}

// Declaration order matters: the world keeps pointers to the dispatcher, broadphase, solver and
// configuration, so they come first and are destroyed after it.
double BarePile() {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});
    world.getSolverInfo().m_numIterations = 10;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](Vec3 size, Vec3 at, float mass) -> btRigidBody& {
        // Bullet takes half extents, so the car's 2 x 1.4 x 4.5 becomes 1 x 0.7 x 2.25.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        // Zero mass makes a body static in Bullet; its inertia stays zero, as for the ground.
        if (mass > 0) {
            shapes.back()->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        // With no motion state, the body takes its place from this transform, which therefore has
        // to be set before the body is built.
        info.m_startWorldTransform.setOrigin({at.x, at.y, at.z});
        info.m_friction = 0.6f;
        // Bullet keeps (1 - damping) to the power of the elapsed seconds, so this leaves
        // exp(-0.05), about 0.951, of the spin after one second.
        info.m_angularDamping = 1 - std::exp(-0.05f);  // The same as our default angular drag.
        info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        // The reference stays good while the vector grows, because only the owning pointers move,
        // not the bodies.
        return *bodies.back();
    };
    add({100, 1, 100}, {0, -0.5f, 0}, 0);
    for (int i = 0; i < kWallWide * kWallHigh; ++i) {
        add(Vec3::One(), WallBox(i), 1);
    }
    btRigidBody& car = add(kCarSize, {0, 0.7f, -10}, kCarMass);
    // Zero substeps makes Bullet take exactly one step of the given length, with no leftover time
    // carried over or interpolated.
    world.stepSimulation(Engine::Time::kPhysicsStep, 0, Engine::Time::kPhysicsStep);
    car.setLinearVelocity({0, 0, kCarSpeed});
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
        world.stepSimulation(Engine::Time::kPhysicsStep, 0, Engine::Time::kPhysicsStep);
    }
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Bodies are destroyed before the world, being declared after it, so they must leave it first.
    for (auto& b : bodies) {
        world.removeRigidBody(b.get());
    }
    return total;
}

// The median keeps a few slow frames from shifting the figure. For 200 steps it is element 100 in
// sorted order, the upper of the two middle ones; `steps` must be above zero.
double MedianStep(Engine::VirtualClock& clock, int steps) {
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        times.push_back(Step(clock));
    }
    std::nth_element(times.begin(), times.begin() + steps / 2, times.end());
    return times[steps / 2];
}

// The cost of the props is the median step with them minus the median without, so noise can push a
// very small cost below zero.
void KinematicProps(Engine::VirtualClock& clock) {
    // One falling body keeps the physics stepping in both runs.
    auto& ball = Engine::SceneObject::Create("Ball");
    ball.AddComponent<Engine::SphereCollider>();
    ball.AddComponent<Engine::Body>().useGravity = false;
    for (int i = 0; i < 20; ++i) {
        Step(clock);
    }
    const double bare = MedianStep(clock, 200);
    std::vector<Engine::SceneObject*> props;
    for (int i = 0; i < 1000; ++i) {
        auto& prop = Engine::SceneObject::Create("Prop");
        // A grid of 40 columns and 25 rows, 3 apart: prop 0 is at (10, 0, 0), prop 999 at (127, 0,
        // 72).
        prop.transform().SetPosition({float(i % 40) * 3 + 10, 0, float(i / 40) * 3});
        prop.AddComponent<Engine::BoxCollider>();
        prop.AddComponent<Engine::Body>().kinematic = true;
        props.push_back(&prop);
    }
    // Frames in which the props are still new are kept out of the median.
    for (int i = 0; i < 20; ++i) {
        Step(clock);
    }
    const double withProps = MedianStep(clock, 200);
    Print("kinematic_props_1000_resting_step_added", withProps - bare, "ms");
    for (auto* prop : props) {
        Engine::DestroyNow(*prop);
    }
    Engine::DestroyNow(ball);
    Step(clock);
}

void ClipSampling() {
    Engine::AnimationClip clip;
    for (const char* property : {"localPosition.x", "localPosition.y", "localEulerAngles.y", "localScale.x"}) {
        clip.AddCurve("", "Transform", property, Engine::Curve::EaseInOut(0, 0, 2, 10));
    }
    auto& target = Engine::SceneObject::Create("Sampled");
    // One sample before the clock starts, so that any first-time work isn't counted.
    clip.SampleAnimation(target, 0);
    const auto start = Clock::now();
    for (int i = 0; i < 20000; ++i) {
        // Sweeps from 0 to 1.999 ten times over; i = 2500 samples at 0.5.
        clip.SampleAnimation(target, float(i % 2000) / 1000);
    }
    Print("animation_20000_samples", std::chrono::duration<double, std::milli>(Clock::now() - start).count(), "ms");
    Engine::DestroyNow(target);
}

}  // namespace

void BenchPhysics() {
    Engine::VirtualClock& clock = RunningClock();
    Step(clock);
    // Warm both once, then measure both in the same run.
    OurPile(clock);
    BarePile();
    const double ours = OurPile(clock);
    const double bare = BarePile();
    Print("pile_step_ours", ours / kSteps, "ms");
    Print("pile_step_bare", bare / kSteps, "ms");
    // Above 1 means our layer costs more: 300 ms against 200 ms prints 1.5. Our side includes the
    // rest of the frame and contact delivery.
    Print("pile_vs_bare_physics", ours / bare, "ratio");
    KinematicProps(clock);
    ClipSampling();
}

}  // namespace Bench
