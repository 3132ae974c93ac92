// Contacts and triggers: what is delivered, to whom, when, and what stops it.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include <stdexcept>

#include "engine/core/errors.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/stay_layers.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::CollisionDetection;
using Engine::Physics;
using ::testing::Contains;
using ::testing::Not;

class ContactTest : public PhysicsTest {
protected:
    /// A trigger box of 4 m at the origin, and what it hears.
    std::pair<BoxCollider&, ContactLog&> Gate() {
        auto& gate = SceneObject::Create("Gate");
        auto& collider = gate.AddComponent<BoxCollider>();
        collider.size = {4, 4, 4};
        collider.trigger = true;
        return {collider, gate.AddComponent<ContactLog>()};
    }
    /// A static box across the gate's side.
    BoxCollider& Wall(int layer = 0) {
        auto& wall = SceneObject::Create("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition({1.5f, 0, 0});
        return wall.AddComponent<BoxCollider>();
    }
};

TEST_F(ContactTest, FallingBoxEntersStaysAndExitsOnBothSides) {
    auto& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& box = BoxBody("Box", {0, 2, 0});
    auto& boxLog = box.AddComponent<ContactLog>();
    RunSteps(40);

    ASSERT_EQ(boxLog.enters, 1);
    EXPECT_EQ(boxLog.events.front(), "enter Ground");
    EXPECT_EQ(groundLog.events.front(), "enter Box");
    EXPECT_GT(boxLog.Count("stay Ground"), 10);
    EXPECT_EQ(boxLog.last.body, nullptr) << "the ground has no body";
    // Seen from the box: the ground pushes up, it hit at about the speed of a 1.5 m fall.
    ASSERT_FALSE(boxLog.last.contacts.empty());
    for (const auto& point : boxLog.last.contacts) {
        EXPECT_NEAR(point.normal.y, 1, 1e-3f);
        EXPECT_NEAR(point.point.y, 0, 0.05f);
        EXPECT_EQ(point.thisCollider, box.GetComponent<Collider>());
    }
    EXPECT_NEAR(boxLog.last.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.4f);
    EXPECT_GT(boxLog.last.impulse.y, 0);
    EXPECT_LT(groundLog.last.impulse.y, 0);

    box.GetComponent<Body>()->SetVelocity({0, 8, 0});
    RunSteps(5);
    EXPECT_EQ(boxLog.events.back(), "exit Ground");
    EXPECT_EQ(groundLog.events.back(), "exit Box");
}

TEST_F(ContactTest, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
    Ground();
    auto& car = SceneObject::Create("Car");
    car.transform().SetPosition({0, 1, 0});
    auto& carLog = car.AddComponent<ContactLog>();
    car.AddComponent<Body>();
    auto& bumper = SceneObject::Create("Bumper", &car);
    bumper.AddComponent<BoxCollider>().size = {2, 0.5f, 1};
    auto& bumperLog = bumper.AddComponent<ContactLog>();
    RunSteps(40);
    EXPECT_EQ(carLog.enters, 1);
    EXPECT_EQ(bumperLog.enters, 1);
}

// A body of several colliders, between one zone made before it and one after (so that it stands on either side of
// the pairs): each zone is told the collider inside it, and each collider hears its own zone alone.
TEST_F(ContactTest, EachZoneIsToldTheColliderOfABodyThatLiesInsideIt) {
    auto zone = [](const std::string& name, float z) -> ContactLog& {
        auto& object = SceneObject::Create(name);
        object.transform().SetPosition({0, 5, z});
        auto& collider = object.AddComponent<BoxCollider>();
        collider.size = {3, 3, 2};
        collider.trigger = true;
        return object.AddComponent<ContactLog>();
    };
    auto& rearZone = zone("Rear Zone", -2);
    auto& cart = SceneObject::Create("Cart");
    cart.transform().SetPosition({0, 5, 0});
    cart.AddComponent<Body>().kinematic = true;
    auto& cartLog = cart.AddComponent<ContactLog>();
    auto part = [&cart](const std::string& name, float z) -> ContactLog& {
        auto& object = SceneObject::Create(name, &cart);
        object.transform().SetLocalPosition({0, 0, z});
        object.AddComponent<BoxCollider>();
        return object.AddComponent<ContactLog>();
    };
    auto& front = part("Front", 2);
    auto& rear = part("Rear", -2);
    auto& frontZone = zone("Front Zone", 2);
    RunSteps(3);
    EXPECT_EQ(frontZone.events, (std::vector<std::string>{"trigger enter Front", "trigger stay Front", "trigger stay Front"}));
    EXPECT_EQ(rearZone.events, (std::vector<std::string>{"trigger enter Rear", "trigger stay Rear", "trigger stay Rear"}));
    EXPECT_EQ(front.Count("trigger enter Front Zone"), 1);
    EXPECT_EQ(front.Count("trigger enter Rear Zone"), 0);
    EXPECT_EQ(rear.Count("trigger enter Rear Zone"), 1);
    EXPECT_EQ(rear.Count("trigger enter Front Zone"), 0);
    EXPECT_EQ(cartLog.Count("trigger enter Front Zone"), 1);
    EXPECT_EQ(cartLog.Count("trigger enter Rear Zone"), 1);
}

TEST_F(ContactTest, HandlersOnDisabledComponentsStillHear) {
    Ground();
    auto& box = BoxBody("Box", {0, 1, 0});
    auto& log = box.AddComponent<ContactLog>();
    log.SetEnabled(false);
    RunSteps(30);
    EXPECT_EQ(log.enters, 1);
}

TEST_F(ContactTest, TriggersReportStaticKinematicAndTriggerPartners) {
    auto [gateCollider, gateLog] = Gate();
    Wall();
    auto& platform = BoxBody("Platform", {-1.5f, 0, 0});
    platform.GetComponent<Body>()->kinematic = true;
    auto& sensor = SceneObject::Create("Sensor");
    sensor.transform().SetPosition({0, 1.5f, 0});
    auto& sensorCollider = sensor.AddComponent<Engine::SphereCollider>();
    sensorCollider.trigger = true;
    RunSteps(3);
    EXPECT_THAT(gateLog.events, Contains("trigger enter Wall"));
    EXPECT_THAT(gateLog.events, Contains("trigger enter Platform"));
    EXPECT_THAT(gateLog.events, Contains("trigger enter Sensor"));
    EXPECT_THAT(gateLog.events, Contains("trigger stay Wall"));
    EXPECT_THAT(gateLog.events, Not(Contains("enter Wall"))) << "a trigger never collides";

    // Switched to solid at run time, the gate stops a falling box; switched back, it lets the next one through.
    gateLog.events.clear();
    gateCollider.SetTrigger(false);
    auto& box = BoxBody("Box", {0, 4, 0});
    RunSteps(40);
    EXPECT_GT(box.transform().Position().y, 2.0f);
    gateCollider.SetTrigger(true);
    RunSteps(80);
    EXPECT_LT(box.transform().Position().y, -3.0f);
    EXPECT_THAT(gateLog.events, Contains("trigger enter Box"));
    EXPECT_THAT(gateLog.events, Contains("trigger exit Box"));
}

// Pairs of which neither side moves are not tested again; they must still touch as they did, and answer the
// first move or resize of either side, also one that leaves their bounds overlapping.
TEST_F(ContactTest, RestingTriggerPairsTouchUntilEitherSideChanges) {
    auto [gateCollider, gateLog] = Gate();
    Wall();
    // A prop: a trigger on a kinematic body that falls asleep where it stands.
    auto& prop = BoxBody("Prop", {-1.5f, 0, 0});
    prop.GetComponent<Body>()->kinematic = true;
    prop.GetComponent<Collider>()->trigger = true;
    // A ball of radius 0.5 by the gate's top edge: 0.42 m from it, so touching.
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({2.3f, 2.3f, 0});
    ball.AddComponent<Engine::SphereCollider>();
    RunSteps(30);
    for (const char* name : {"Wall", "Prop", "Ball"}) {
        EXPECT_EQ(gateLog.Count(std::string("trigger enter ") + name), 1) << name;
        EXPECT_EQ(gateLog.Count(std::string("trigger stay ") + name), 29) << name;
    }

    // 0.57 m from the edge: apart, though their bounds still overlap.
    gateLog.events.clear();
    ball.transform().SetPosition({2.4f, 2.4f, 0});
    RunSteps(2);
    EXPECT_THAT(gateLog.events, Contains("trigger exit Ball"));
    EXPECT_THAT(gateLog.events, Contains("trigger stay Prop"));
    gateLog.events.clear();
    ball.transform().SetPosition({2.3f, 2.3f, 0});
    RunSteps(2);
    EXPECT_THAT(gateLog.events, Contains("trigger enter Ball"));

    gateLog.events.clear();
    gateCollider.SetSize({1, 1, 1});
    RunSteps(2);
    EXPECT_THAT(gateLog.events, Contains("trigger exit Prop"));
    EXPECT_THAT(gateLog.events, Contains("trigger exit Ball"));
    gateLog.events.clear();
    prop.transform().SetPosition({0, 0, 0});
    RunSteps(2);
    EXPECT_THAT(gateLog.events, Contains("trigger enter Prop"));
}

/// The trigger manifold of the two objects' colliders, if they have one.
btPersistentManifold* ManifoldOf(const SceneObject& x, const SceneObject& y) {
    btDispatcher& dispatcher = *Engine::Physics3D::World::Get().Dynamics()->getDispatcher();
    const auto owner = [](const btCollisionObject* object) -> const SceneObject* {
        const auto* info = static_cast<const Engine::Physics3D::ObjectInfo*>(object->getUserPointer());
        if (!info) {
            return nullptr;
        }
        if (info->body) {
            return &info->body->owner->object();
        }
        return info->collider ? &info->collider->owner->object() : nullptr;
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const SceneObject* a = owner(m->getBody0());
        const SceneObject* b = owner(m->getBody1());
        if ((a == &x && b == &y) || (a == &y && b == &x)) {
            return m;
        }
    }
    return nullptr;
}

// An awake body that stands exactly where it stood (afloat, as much lifted as it weighs) is not tested again against
// what stands as it did; the first move of either side, one that leaves their bounds overlapping, is heard at once.
TEST_F(ContactTest, AnAwakeBodyStandingStillTouchesAsItDidUntilEitherSideMoves) {
    auto [zoneCollider, zoneLog] = Gate();  // 4 m, its faces at x = -2 and 2.
    auto float_ = [this](const std::string& name, Vec3 position) -> SceneObject& {
        auto& object = BoxBody(name, position);
        auto& body = *object.GetComponent<Body>();
        body.useGravity = false;
        body.sleepSpeed = 0;  // Never sleeps.
        return object;
    };
    // Across the zone's face, and a solid body 5 cm beyond it: their bounds meet, their boxes do not.
    SceneObject& floe = float_("Floe", {2.3f, 0, 0});
    auto& floeLog = floe.AddComponent<ContactLog>();
    SceneObject& buoy = float_("Buoy", {3.35f, 0, 0});
    RunSteps(5);
    ASSERT_EQ(zoneLog.events, (std::vector<std::string>{"trigger enter Floe", "trigger stay Floe", "trigger stay Floe",
                                                        "trigger stay Floe", "trigger stay Floe"}));
    ASSERT_FALSE(floe.GetComponent<Body>()->IsSleeping());
    ASSERT_EQ(floe.transform().Position(), Vec3(2.3f, 0, 0));

    // The test is not made again: its point stands as the last one wrote it, and the stays go on.
    btPersistentManifold* manifold = ManifoldOf(floe, zoneCollider.object());
    ASSERT_NE(manifold, nullptr);
    ASSERT_EQ(manifold->getNumContacts(), 1);
    manifold->getContactPoint(0).m_appliedImpulseLateral1 = 12345;  // Never solved: a trigger's point.
    RunSteps(2);
    EXPECT_EQ(manifold->getContactPoint(0).m_appliedImpulseLateral1, 12345);
    EXPECT_EQ(zoneLog.Count("trigger stay Floe"), 6);

    struct Move {
        const char* name;
        SceneObject* object;
        Vec3 to;
        std::vector<std::string> zoneHears, floeHears;
    };
    const Move moves[] = {
        // Its face 5 cm short of the floe.
        {"the zone steps back", &zoneCollider.object(), {-0.25f, 0, 0}, {"trigger exit Floe"}, {"trigger exit Gate"}},
        {"the zone comes back", &zoneCollider.object(), {0, 0, 0}, {"trigger enter Floe"}, {"trigger enter Gate"}},
        // 5 cm past the zone's side.
        {"the floe drifts out", &floe, {2.3f, 0, 2.55f}, {"trigger exit Floe"}, {"trigger exit Gate"}},
        // 5 cm into the floe.
        {"the buoy follows", &buoy, {3.25f, 0, 2.55f}, {}, {"enter Buoy"}},
    };
    for (const Move& move : moves) {
        zoneLog.events.clear();
        floeLog.events.clear();
        move.object->transform().SetPosition(move.to);
        RunSteps(1);
        EXPECT_EQ(zoneLog.events, move.zoneHears) << move.name;
        EXPECT_EQ(floeLog.events, move.floeHears) << move.name;
    }
}

/// Writes down every collision enter and stay it hears: with whom, how many points, and the impulse.
class TouchLog : public Engine::Component {
public:
    struct Touch {
        std::string event;
        size_t points = 0;
        Vec3 impulse;
    };
    std::vector<Touch> touches;

protected:
    void OnCollisionEnter(const Collision& c) override {
        touches.push_back({"enter " + c.collider->object().Name(), c.contacts.size(), c.impulse});
    }
    void OnCollisionStay(const Collision& c) override {
        touches.push_back({"stay " + c.collider->object().Name(), c.contacts.size(), c.impulse});
    }
};

const btRigidBody& RigidOf(const SceneObject& object) {
    const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* info = static_cast<const Engine::Physics3D::ObjectInfo*>(objects[i]->getUserPointer());
        if (info && info->body && &info->body->owner->object() == &object) {
            return *btRigidBody::upcast(objects[i]);
        }
    }
    throw std::runtime_error("no rigid body");
}

bool Asleep(const SceneObject& object) {
    const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* info = static_cast<const Engine::Physics3D::ObjectInfo*>(objects[i]->getUserPointer());
        if (info && info->body && &info->body->owner->object() == &object) {
            return !objects[i]->isActive();
        }
    }
    return false;
}

// The pairs of two colliders that stood still through a step are not read again: they must report what a fresh
// reading would, points and impulses included, also in the step that wakes one of them.
TEST_F(ContactTest, StillPairsReportAsTheyTouchedUntilAHitWakesThem) {
    Ground();
    auto& box = BoxBody("Box", {0, 0.5f, 0});
    auto& log = box.AddComponent<TouchLog>();
    RunSteps(150);
    ASSERT_TRUE(Asleep(box));
    log.touches.clear();
    RunSteps(5);
    ASSERT_EQ(log.touches.size(), 5u);
    for (const auto& touch : log.touches) {
        EXPECT_EQ(touch.event, "stay Ground");
        EXPECT_EQ(touch.points, 4u);
        EXPECT_EQ(touch.impulse, log.touches.front().impulse);
    }
    const float resting = log.touches.front().impulse.y;
    EXPECT_GT(resting, 0);

    // A heavy ball that comes down on it wakes it within the step it lands in, whose solver pressed it on the
    // ground. It appears touching, so that nothing wakes the box a step early.
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({0, 1.29f, 0});
    ball.AddComponent<Engine::SphereCollider>().radius = 0.3f;
    ball.AddComponent<Body>().mass = 20;
    ball.GetComponent<Body>()->SetVelocity({0, -5, 0});
    log.touches.clear();
    RunSteps(1);
    ASSERT_TRUE(
        std::any_of(log.touches.begin(), log.touches.end(), [](const auto& t) { return t.event == "enter Ball"; }));
    const auto ground =
        std::find_if(log.touches.begin(), log.touches.end(), [](const auto& t) { return t.event == "stay Ground"; });
    ASSERT_NE(ground, log.touches.end());
    EXPECT_GT(ground->impulse.y, resting * 2) << "the ground's push answers the ball's blow in the same step";
}

// A body asleep on what it rests on, woken by a push, by a velocity set on it or by the solver as the box under it
// is pushed away, leaves what it rested on: the pairs stood still while it slept, and end once it moves.
TEST_F(ContactTest, ASleepingBodyWokenAnyWayLeavesWhatItRestedOn) {
    Ground();
    auto& pushed = BoxBody("Pushed", {0, 0.5f, 0});
    auto& sped = BoxBody("Sped", {10, 0.5f, 0});
    auto& lower = BoxBody("Lower", {20, 0.5f, 0});
    auto& upper = BoxBody("Upper", {20, 1.5f, 0});
    struct Case {
        SceneObject& box;
        const char* leaves;
        int within;  ///< Steps after the wake.
    };
    const Case cases[] = {{pushed, "exit Ground", 2}, {sped, "exit Ground", 2}, {upper, "exit Lower", 40}};
    for (const Case& c : cases) {
        c.box.AddComponent<ContactLog>();
    }
    RunSteps(150);
    for (const Case& c : cases) {
        ASSERT_TRUE(Asleep(c.box)) << c.box.Name();
        ASSERT_EQ(c.box.GetComponent<ContactLog>()->Count(c.leaves), 0) << c.box.Name();
    }
    ASSERT_TRUE(Asleep(lower));

    pushed.GetComponent<Body>()->AddForce({0, 6, 0}, Engine::ForceKind::Impulse);
    sped.GetComponent<Body>()->SetVelocity({0, 6, 0});
    lower.GetComponent<Body>()->AddForce({8, 0, 0}, Engine::ForceKind::VelocityChange);
    int steps = 0;
    for (const Case& c : cases) {
        RunSteps(c.within - steps);
        steps = c.within;
        EXPECT_GE(c.box.GetComponent<ContactLog>()->Count(c.leaves), 1) << c.box.Name();
    }
    EXPECT_GE(upper.GetComponent<ContactLog>()->Count("enter Ground"), 1) << "it fell off the box it rested on";
}

// A wall's standing bricks are kinematic and asleep, beside loose ones asleep on the ground. Each way a sleeping
// brick starts to move or goes must be seen as it happens: one hit by a box thrown from against it, one moved by a
// script into a zone, one turned loose in the air, one taken away from a zone. The passes after the solver leave
// out the sleeping kinematic bricks, which the solver cannot wake.
TEST_F(ContactTest, SleepingBricksHitMovedTurnedLooseOrTakenAwayAreSeenAsTheyChange) {
    Ground();
    auto [zone, zoneLog] = Gate();
    zone.object().transform().SetPosition({0, 20, 0});
    const auto brick = [&](const char* name, Vec3 position, bool kinematic) -> SceneObject& {
        auto& object = BoxBody(name, position);
        object.GetComponent<Body>()->kinematic = kinematic;
        object.AddComponent<ContactLog>();
        return object;
    };
    std::vector<SceneObject*> wall;
    for (int i = 0; i < 12; ++i) {
        wall.push_back(&brick("Standing", {float(i) - 6, 0.5f, -5}, true));
    }
    auto& hit = brick("Hit", {-10, 0.5f, 5}, false);
    auto& moved = brick("Moved", {-6, 0.5f, 5}, true);
    auto& loose = brick("Loose", {-2, 3, 5}, true);
    auto& taken = brick("Taken", {0, 20, 0}, true);
    RunSteps(150);
    for (const SceneObject* object : {&hit, &moved, &loose, &taken, wall.front(), wall.back()}) {
        ASSERT_TRUE(Asleep(*object)) << object->Name();
    }
    ASSERT_EQ(zoneLog.Count("trigger stay Taken"), 149);
    zoneLog.events.clear();

    auto& thrown = BoxBody("Thrown", {-10.98f, 0.5f, 5}, Vec3::One(), 5);
    thrown.GetComponent<Body>()->SetVelocity({12, 0, 0});
    moved.transform().SetPosition({0, 20, 0.5f});
    loose.GetComponent<Body>()->kinematic = false;
    DestroyNow(taken);
    const Vec3 hitFrom = hit.transform().Position();
    for (int step = 0; step < 60; ++step) {
        RunSteps(1);
        // Shown where the physics library has it at every step, the step that wakes it included.
        const btVector3 at = RigidOf(hit).getWorldTransform().getOrigin();
        ASSERT_NEAR((hit.transform().Position() - Vec3{at.x(), at.y(), at.z()}).Length(), 0, 1e-5f) << step;
    }

    EXPECT_GT(hit.transform().Position().x, hitFrom.x + 0.2f) << "the hit brick is shown where it was knocked";
    EXPECT_GE(hit.GetComponent<ContactLog>()->Count("enter Thrown"), 1);
    EXPECT_FALSE(Asleep(hit));
    EXPECT_EQ(zoneLog.Count("trigger enter Moved"), 1);
    EXPECT_EQ(zoneLog.Count("trigger stay Taken"), 0) << "the brick taken away is heard no more";
    EXPECT_GE(zoneLog.Count("trigger stay Moved"), 50);
    EXPECT_NEAR(loose.transform().Position().y, 0.5f, 0.05f) << "the brick turned loose fell to the ground";
    EXPECT_EQ(loose.GetComponent<ContactLog>()->Count("enter Ground"), 1);
    for (const SceneObject* object : wall) {
        EXPECT_TRUE(Asleep(*object)) << "a standing brick stays as it stood";
        EXPECT_EQ(object->GetComponent<ContactLog>()->events.size(), 0u);
    }
}

// What may touch changes without either side moving: the pair ends, and comes back when allowed again.
TEST_F(ContactTest, StillPairsEndWhenIgnoredAndComeBackWhenAllowed) {
    struct Case {
        const char* name;
        void (*ignore)(Collider& gate, Collider& wall, bool ignore);
    };
    const Case cases[] = {
        {"pair", [](Collider& gate, Collider& wall, bool ignore) { Physics::IgnoreCollision(gate, wall, ignore); }},
        {"layers", [](Collider&, Collider&, bool ignore) { Physics::IgnoreLayerCollision(0, 9, ignore); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [gateCollider, gateLog] = Gate();
        BoxCollider& wallCollider = Wall(9);
        RunSteps(5);
        EXPECT_EQ(gateLog.Count("trigger stay Wall"), 4);

        gateLog.events.clear();
        c.ignore(gateCollider, wallCollider, true);
        RunSteps(3);
        EXPECT_THAT(gateLog.events, testing::ElementsAre("trigger exit Wall"));
        gateLog.events.clear();
        c.ignore(gateCollider, wallCollider, false);
        RunSteps(3);
        EXPECT_THAT(gateLog.events,
                    testing::ElementsAre("trigger enter Wall", "trigger stay Wall", "trigger stay Wall"));
        DestroyNow(gateCollider.object());
        DestroyNow(wallCollider.object());
    }
}

TEST_F(ContactTest, ContactsNoOneHeardGoOnForListenersAddedLaterOnEitherSideOrOnTheBodysObject) {
    auto& ground = Ground();
    auto& box = BoxBody("Box", {0, 1, 0});
    auto& car = SceneObject::Create("Car");
    car.transform().SetPosition({3, 1, 0});
    car.AddComponent<Body>();
    auto& bumper = SceneObject::Create("Bumper", &car);
    bumper.AddComponent<BoxCollider>();
    RunSteps(60);  // At rest, heard by no one.

    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& boxLog = box.AddComponent<ContactLog>();
    auto& carLog = car.AddComponent<ContactLog>();
    RunSteps(3);
    EXPECT_EQ(groundLog.Count("stay Box"), 3);
    EXPECT_EQ(groundLog.Count("stay Bumper"), 3);
    EXPECT_EQ(boxLog.Count("stay Ground"), 3);
    EXPECT_EQ(carLog.Count("stay Ground"), 3);
    EXPECT_EQ(groundLog.enters + boxLog.enters + carLog.enters, 0);

    // A trigger that no one hears, in a kerb that no one hears either, joins a body whose object listens.
    auto& kerb = SceneObject::Create("Kerb");
    kerb.transform().SetPosition({-3, 10, 0});
    kerb.AddComponent<BoxCollider>();
    auto& cart = SceneObject::Create("Cart");
    cart.transform().SetPosition({-3, 10.5f, 0});
    auto& cartBody = cart.AddComponent<Body>();
    cartBody.kinematic = true;
    cartBody.SetEnabled(false);
    auto& cartLog = cart.AddComponent<ContactLog>();
    auto& plank = SceneObject::Create("Plank", &cart);
    plank.AddComponent<BoxCollider>().trigger = true;
    RunSteps(30);
    EXPECT_EQ(cartLog.events.size(), 0u);
    cartBody.SetEnabled(true);
    RunSteps(3);
    EXPECT_EQ(cartLog.Count("trigger stay Kerb"), 3);
}

// A zone that hears what rests in it hears each of them at every step, while the props it holds hear nothing;
// a listener that its handler puts on a prop in the middle of a step's delivery hears that step's stay.
TEST_F(ContactTest, AZoneHearsEveryPropRestingInItAndAListenerAddedMidDeliveryHearsItsStay) {
    struct Zone : Engine::Component {
        std::vector<std::string> heard;
        Engine::Ref<SceneObject> giveEarTo;  ///< Gets a ContactLog when the zone first hears "Crate 0".
    protected:
        void OnTriggerStay(Collider& other) override {
            heard.push_back(other.object().Name());
            if (giveEarTo && other.object().Name() == "Crate 0") {
                giveEarTo->AddComponent<ContactLog>();
                giveEarTo = nullptr;
            }
        }
    };
    auto& zoneObject = SceneObject::Create("Zone");
    auto& zoneCollider = zoneObject.AddComponent<BoxCollider>();
    zoneCollider.size = {10, 4, 4};
    zoneCollider.trigger = true;
    auto& zone = zoneObject.AddComponent<Zone>();
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 3; ++i) {
        crates.push_back(&BoxBody("Crate " + std::to_string(i), {-3.0f + 3.0f * i, 0, 0}));
        crates.back()->GetComponent<Body>()->kinematic = true;
        crates.back()->GetComponent<Collider>()->trigger = true;
    }
    RunSteps(30);  // The crates sleep where they stand.
    zone.heard.clear();
    RunSteps(3);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Crate 0", "Crate 1", "Crate 2", "Crate 0", "Crate 1", "Crate 2",
                                                    "Crate 0", "Crate 1", "Crate 2"}));

    // Crate 2's side of its pair with the zone was found deaf when the step's contacts were queued.
    zone.giveEarTo = crates[2];
    RunSteps(1);
    const auto* log = crates[2]->GetComponent<ContactLog>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->events, (std::vector<std::string>{"trigger stay Zone"}));
    RunSteps(2);
    EXPECT_EQ(log->Count("trigger stay Zone"), 3);
    EXPECT_EQ(crates[1]->GetComponent<ContactLog>(), nullptr);
}

// A zone that acts only on partners of one layer is told the stays of those alone, by the layer each partner stands
// on now: a prop moved onto the layer is heard from the next step, one moved off it no longer, also once the pairs
// that no one heard are passed over, and enters are told of every layer. Another listener on the zone's object
// still hears them all.
TEST_F(ContactTest, AZoneThatHearsOneLayerIsToldTheStaysOfItsPartnersOnThatLayerAsTheyChange) {
    constexpr int kCars = 9;
    struct Zone : Engine::Component {
        std::vector<std::string> heard;
    protected:
        void OnTriggerStay(Collider& other) override { heard.push_back(other.object().Name()); }
    };
    auto& zoneObject = SceneObject::Create("Zone");
    auto& zoneCollider = zoneObject.AddComponent<BoxCollider>();
    zoneCollider.size = {10, 4, 4};
    zoneCollider.trigger = true;
    auto& zone = zoneObject.AddComponent<Zone>();
    Engine::HearStaysOnlyFrom(zone, 1u << kCars);
    auto& log = zoneObject.AddComponent<ContactLog>();
    std::vector<SceneObject*> props;
    for (int i = 0; i < 3; ++i) {
        props.push_back(&BoxBody("Prop " + std::to_string(i), {-3.0f + 3.0f * i, 0, 0}));
        props.back()->GetComponent<Body>()->kinematic = true;
    }
    props[1]->SetLayer(kCars);
    RunSteps(30);  // The props sleep where they stand.
    EXPECT_EQ(log.Count("trigger enter Prop 0"), 1);
    EXPECT_EQ(log.Count("trigger enter Prop 1"), 1);
    zone.heard.clear();
    log.events.clear();
    RunSteps(2);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Prop 1", "Prop 1"}));
    EXPECT_EQ(log.Count("trigger stay Prop 0"), 2);
    EXPECT_EQ(log.Count("trigger stay Prop 2"), 2);

    props[2]->SetLayer(kCars);
    props[1]->SetLayer(0);
    zone.heard.clear();
    RunSteps(2);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Prop 2", "Prop 2"}));

    // Alone on its object, the filtered listener leaves the other props' pairs unheard, until one of them moves onto
    // its layer or it takes its filter off.
    Engine::Destroy(log);
    RunSteps(2);
    zone.heard.clear();
    RunSteps(1);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Prop 2"}));
    props[0]->SetLayer(kCars);
    zone.heard.clear();
    RunSteps(1);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Prop 0", "Prop 2"}));
    Engine::HearStaysOnlyFrom(zone, Engine::kAllLayers);
    zone.heard.clear();
    RunSteps(1);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"Prop 0", "Prop 1", "Prop 2"}));
}

// Pairs that came to rest are kept aside until a collider of theirs moves, changes or goes.
TEST_F(ContactTest, RestingPairsLeaveWhenAColliderGoesOrMovesAndComeBackWhenItReturns) {
    auto [gateCollider, gateLog] = Gate();
    auto& wall = Wall();
    auto& prop = BoxBody("Prop", {-1.5f, 0, 0});
    prop.GetComponent<Body>()->kinematic = true;
    auto& propCollider = *prop.GetComponent<Collider>();
    propCollider.trigger = true;
    RunSteps(30);
    gateLog.events.clear();

    propCollider.SetEnabled(false);
    RunSteps(3);
    EXPECT_EQ(gateLog.Count("trigger stay Prop") + gateLog.Count("trigger exit Prop"), 0) << "gone, without an exit";
    EXPECT_EQ(gateLog.Count("trigger stay Wall"), 3);
    propCollider.SetEnabled(true);
    RunSteps(3);
    EXPECT_EQ(gateLog.Count("trigger enter Prop"), 1);
    EXPECT_EQ(gateLog.Count("trigger stay Prop"), 2);

    gateLog.events.clear();
    wall.object().transform().SetPosition({10, 0, 0});
    RunSteps(2);
    EXPECT_EQ(gateLog.events,
              (std::vector<std::string>{"trigger exit Wall", "trigger stay Prop", "trigger stay Prop"}));
    gateLog.events.clear();
    // A trigger riding on a body follows it after the solver, so the step that moves the body still finds it in.
    prop.transform().SetPosition({10, 0, 0});
    RunSteps(2);
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"trigger stay Prop", "trigger exit Prop"}));
}

/// The broadphase's pairs, in the list's order.
std::vector<std::pair<const btBroadphaseProxy*, const btBroadphaseProxy*>> PairList() {
    const btBroadphasePairArray& pairs = Engine::Physics3D::World::Get()
                                             .Dynamics()
                                             ->getBroadphase()
                                             ->getOverlappingPairCache()
                                             ->getOverlappingPairArray();
    std::vector<std::pair<const btBroadphaseProxy*, const btBroadphaseProxy*>> list;
    for (int i = 0; i < pairs.size(); ++i) {
        list.emplace_back(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
    }
    return list;
}

const btBroadphaseProxy* ProxyOf(const SceneObject& object) {
    const auto& objects = Engine::Physics3D::World::Get().Dynamics()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* info = static_cast<const Engine::Physics3D::ObjectInfo*>(objects[i]->getUserPointer());
        const Engine::Component* owner = !info            ? nullptr
                                         : info->collider ? static_cast<const Engine::Component*>(info->collider->owner)
                                         : info->body     ? info->body->owner
                                                          : nullptr;
        if (owner && &owner->object() == &object) {
            return objects[i]->getBroadphaseHandle();
        }
    }
    return nullptr;
}

// A collider that goes takes its pairs out of the broadphase's list as Bullet's own walk of the whole list does
// (each met from the list's start, the last pair taking the emptied place), found from its partners instead: the
// list is left in the same order, on which the next steps' order of pairs, contacts and solving depends. A zone
// over a pile (pairs at every place, its last ones at the list's end), a brick among the others and the ground.
TEST_F(ContactTest, AColliderThatGoesLeavesTheOtherPairsInTheOrderBulletsOwnWalkLeavesThem) {
    auto& ground = Ground();
    std::vector<SceneObject*> bricks;
    for (int i = 0; i < 24; ++i) {
        bricks.push_back(&BoxBody("Brick" + std::to_string(i), {float(i % 6) * 1.05f - 3, 0.5f + float(i / 6), 0}));
    }
    auto& zone = SceneObject::Create("Zone");
    zone.transform().SetPosition({0, 2, 0});
    auto& zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider.size = {8, 6, 4};
    zoneCollider.trigger = true;
    RunSteps(3);
    for (SceneObject* going : {bricks[14], &zone, bricks[3], &ground}) {
        const btBroadphaseProxy* proxy = ProxyOf(*going);
        ASSERT_NE(proxy, nullptr) << going->Name();
        auto expected = PairList();
        int removed = 0;
        for (size_t i = 0; i < expected.size();) {
            if (expected[i].first == proxy || expected[i].second == proxy) {
                expected[i] = expected.back();
                expected.pop_back();
                ++removed;
            } else {
                ++i;
            }
        }
        EXPECT_GT(removed, 1) << going->Name();
        Engine::DestroyNow(*going);
        EXPECT_EQ(PairList(), expected) << going->Name() << " gone";
        RunSteps(1);
    }
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsLetThingsPass) {
    auto& ground = Ground();
    auto& ghost = BoxBody("Ghost", {0, 1, 0});
    ghost.SetLayer(8);
    Physics::IgnoreLayerCollision(0, 8);
    auto& ignored = BoxBody("Ignored", {3, 1, 0});
    Physics::IgnoreCollision(*ignored.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    auto& solid = BoxBody("Solid", {6, 1, 0});
    auto& log = ground.AddComponent<ContactLog>();
    RunSteps(40);
    EXPECT_LT(ghost.transform().Position().y, -2);
    EXPECT_LT(ignored.transform().Position().y, -2);
    EXPECT_NEAR(solid.transform().Position().y, 0.5f, 0.05f);
    EXPECT_THAT(log.events, Not(Contains("enter Ghost")));
    EXPECT_THAT(log.events, Not(Contains("enter Ignored")));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));

    // Moved to the ignored layer while it rests, the solid box drops through too.
    solid.SetLayer(8);
    RunSteps(40);
    EXPECT_LT(solid.transform().Position().y, -2);
}

// Ignored pairs go with their colliders: a level that ignores pairs and is reloaded run after run would otherwise
// keep every pair it ever ignored.
TEST_F(ContactTest, AnIgnoredPairGoesWithEitherOfItsColliders) {
    auto& ground = Ground();
    auto& first = BoxBody("First", {0, 1, 0});
    auto& second = BoxBody("Second", {3, 1, 0});
    auto& ground2 = BoxBody("Other", {6, 1, 0});
    Physics::IgnoreCollision(*first.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    Physics::IgnoreCollision(*second.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    Physics::IgnoreCollision(*second.GetComponent<Collider>(), *ground2.GetComponent<Collider>());
    auto& world = Engine::Physics3D::World::Get();
    EXPECT_EQ(world.IgnoredPairCount(), 3u);
    DestroyNow(second);
    EXPECT_EQ(world.IgnoredPairCount(), 1u);
    EXPECT_TRUE(world.IsIgnored(*first.GetComponent<Collider>(), *ground.GetComponent<Collider>()))
        << "the pair of two colliders still there stays ignored";
    first.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(world.IgnoredPairCount(), 1u) << "switched off and on is not gone";
    DestroyNow(ground);
    EXPECT_EQ(world.IgnoredPairCount(), 0u);
}

TEST_F(ContactTest, DisablingInAHandlerDropsWhatIsQueuedAndSendsNoExit) {
    struct Disabler : Engine::Component {
        Engine::Ref<Collider> target;
        int calls = 0;
        void OnCollisionEnter(const Collision&) override {
            ++calls;
            target->SetEnabled(false);
        }
    };
    // The ground is older, so it hears the pair first and switches the box's collider off.
    auto& ground = Ground();
    auto& disabler = ground.AddComponent<Disabler>();
    auto& box = BoxBody("Box", {0, 1, 0});
    auto& boxLog = box.AddComponent<ContactLog>();
    disabler.target = box.GetComponent<Collider>();
    RunSteps(60);
    EXPECT_EQ(disabler.calls, 1);
    EXPECT_EQ(boxLog.enters, 0) << "the box's side of the pair is dropped";
    EXPECT_THAT(boxLog.events, Not(Contains("exit Ground")));
    EXPECT_LT(box.transform().Position().y, -2) << "without its collider the box falls through";
}

TEST_F(ContactTest, HandlersMayDestroyAndCreateAndAThrowEndsOnlyItsOwnCall) {
    struct Smasher : Engine::Component {
        void OnCollisionEnter(const Collision& c) override {
            if (c.collider->object().Name() == "Glass") {
                Engine::DestroyNow(c.collider->object());
                auto& shard = SceneObject::Create("Shard");
                shard.transform().SetPosition({0, 3, 0});
                shard.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
                shard.AddComponent<Body>();
            } else if (c.collider->object().Name() == "Ground") {
                throw std::runtime_error("a bad landing");
            }
        }
    };
    Ground();
    BoxBody("Glass", {0, 0.5f, 0});
    auto& hammer = BoxBody("Hammer", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 5);
    hammer.AddComponent<Smasher>();
    auto& hammerLog = hammer.AddComponent<ContactLog>();
    const auto uncaught = Engine::UncaughtCount();
    RunSteps(80);
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
    EXPECT_THAT(hammerLog.events, Contains("enter Ground")) << "the next handler of the same landing still ran";
    EXPECT_THAT(hammerLog.events, Not(Contains("enter Glass"))) << "the glass was gone before its turn";
    ASSERT_NE(SceneObject::FindNamed("Shard"), nullptr);
    EXPECT_THAT(hammerLog.events, Contains("enter Shard"));
    EXPECT_NEAR(SceneObject::FindNamed("Shard")->transform().Position().y, 0.6f, 0.03f) << "it rests on the hammer";
}

TEST_F(ContactTest, ContinuousBodyDoesNotPassAThinWallAt100MetresASecond) {
    for (const auto detection : {CollisionDetection::Continuous}) {
        auto& wall = SceneObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 10});
        wall.AddComponent<BoxCollider>().size = {10, 10, 0.2f};
        auto& bullet = BoxBody("Bullet", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
        auto& body = *bullet.GetComponent<Body>();
        body.useGravity = false;
        body.detection = detection;
        auto& log = bullet.AddComponent<ContactLog>();
        RunSteps(1);
        body.SetVelocity({0, 0, 100});
        RunSteps(20);
        EXPECT_LT(bullet.transform().Position().z, 10);
        EXPECT_EQ(log.Count("enter Wall"), 1);
    }
}

// A kinematic part that carries only a trigger (a wheel before it comes off) touches nothing with its body, and
// skipping its pairs must not lose them: once its collider turns solid it meets what it overlaps, also where it was
// carried to while it had no shape (its body's bounds stay behind meanwhile), and rays find it there.
TEST_F(ContactTest, ABodyThatOnlyCarriedATriggerTouchesOnceItsColliderTurnsSolid) {
    Ground();
    BoxBody("Crate", {0, 0.5f, 0});
    auto& wheel = SceneObject::Create("Wheel");
    wheel.transform().SetPosition({8, 1.3f, 0});
    auto& sphere = wheel.AddComponent<Engine::SphereCollider>();
    sphere.trigger = true;
    auto& body = wheel.AddComponent<Body>();
    body.kinematic = true;
    auto& log = wheel.AddComponent<ContactLog>();
    RunSteps(5);
    for (int i = 1; i <= 4; ++i) {
        wheel.transform().SetPosition({8 - 2.0f * float(i), 1.3f, 0});
        RunSteps(1);
    }
    RunSteps(5);
    EXPECT_EQ(log.Count("trigger enter Crate"), 1);
    EXPECT_EQ(log.enters, 0);

    sphere.SetTrigger(false);
    RunSteps(3);
    EXPECT_EQ(log.Count("enter Crate"), 1);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object().Name(), "Wheel");
    body.kinematic = false;
    RunSteps(60);
    EXPECT_GT(wheel.transform().Position().y, 1.3f) << "it rests on the crate";
    EXPECT_LT(wheel.transform().Position().y, 1.6f);
}

/// A cart floating in the air with a gate `gateZ` ahead of it, holding what it carries itself or on a kinematic
/// arm of its own.
struct CartRig {
    const char* name;
    bool onArm;
    SceneObject* holder = nullptr;
    ContactLog* gate = nullptr;
    Body* cart = nullptr;
};

/// Two carts 20 m apart, the second with an arm.
std::array<CartRig, 2> CartRigs(float gateZ) {
    std::array<CartRig, 2> rigs = {CartRig{"sensor on the cart", false}, CartRig{"sensor on a carried arm", true}};
    float x = 0;
    for (CartRig& rig : rigs) {
        auto& cart = SceneObject::Create(rig.name);
        cart.transform().SetPosition({x, 5, 0});
        cart.AddComponent<BoxCollider>();
        rig.cart = &cart.AddComponent<Body>();
        rig.cart->useGravity = false;
        rig.holder = &cart;
        if (rig.onArm) {
            rig.holder = &SceneObject::Create("Arm", &cart);
            rig.holder->AddComponent<Body>().kinematic = true;
        }
        auto& gate = SceneObject::Create("Gate");
        gate.transform().SetPosition({x, 5, gateZ});
        auto& gateCollider = gate.AddComponent<BoxCollider>();
        gateCollider.size = {0.6f, 0.6f, 0.6f};
        gateCollider.trigger = true;
        rig.gate = &gate.AddComponent<ContactLog>();
        x += 20;
    }
    return rigs;
}

/// A small trigger 2 m ahead of `holder`'s centre.
void AddSensor(SceneObject& holder) {
    auto& sensor = SceneObject::Create("Sensor", &holder);
    sensor.transform().SetLocalPosition({0, 0, 2});
    auto& sensorCollider = sensor.AddComponent<BoxCollider>();
    sensorCollider.size = {0.2f, 0.2f, 0.2f};
    sensorCollider.trigger = true;
}

TEST_F(ContactTest, TriggersRidingOnABodyFollowItFromTheStepItWakes) {
    // Two resting carts, pushed alike towards a gate each: one carries its sensor itself, the other on a kinematic
    // arm that slept while the cart rested. Both sensors reach their gates in the same step.
    std::array<CartRig, 2> rigs = CartRigs(2.45f);
    for (CartRig& rig : rigs) {
        AddSensor(*rig.holder);
    }
    RunSteps(200);
    for (const CartRig& rig : rigs) {
        ASSERT_TRUE(rig.cart->IsSleeping()) << rig.name;
        ASSERT_TRUE(rig.gate->events.empty()) << rig.name;
        rig.cart->AddForce({0, 0, 5}, Engine::ForceKind::VelocityChange);
    }
    int entered[2] = {-1, -1};
    for (int step = 0; step < 10; ++step) {
        RunSteps(1);
        for (int i = 0; i < 2; ++i) {
            if (entered[i] < 0 && rigs[i].gate->Count("trigger enter Sensor") > 0) {
                entered[i] = step;
            }
        }
    }
    EXPECT_GE(entered[0], 0);
    EXPECT_EQ(entered[1], entered[0]);
}

TEST_F(ContactTest, TriggersAddedToAMovingBodyRideAlongFromTheStepTheyAreAdded) {
    // Two carts gliding towards a gate each; a sensor is added to each on the way, on the cart itself or on a
    // kinematic arm it carries. Each sensor enters its gate at the step its cart brings it there.
    std::array<CartRig, 2> rigs = CartRigs(6);
    RunSteps(5);
    for (CartRig& rig : rigs) {
        rig.cart->AddForce({0, 0, 5}, Engine::ForceKind::VelocityChange);
    }
    RunSteps(10);
    for (CartRig& rig : rigs) {
        AddSensor(*rig.holder);
    }
    for (int step = 0; step < 60; ++step) {
        RunSteps(1);
        for (const CartRig& rig : rigs) {
            // The sensor's front reaches the gate's back face 3.6 m ahead of where the sensor starts, at 5 m/s.
            const float front = rig.cart->Position().z + 2 + 0.1f;
            if (front > 6 - 0.3f + 1e-3f) {
                ASSERT_EQ(rig.gate->Count("trigger enter Sensor"), 1) << rig.name << ", step " << step;
            } else if (front < 6 - 0.3f - 1e-3f) {
                ASSERT_EQ(rig.gate->Count("trigger enter Sensor"), 0) << rig.name << ", step " << step;
            }
        }
    }
    for (const CartRig& rig : rigs) {
        EXPECT_GT(rig.cart->Position().z, 5) << rig.name << " passed its gate";
    }
}

TEST_F(ContactTest, FastBodyDoesNotMissAThinTrigger) {
    auto& gate = SceneObject::Create("Gate");
    gate.transform().SetPosition({0, 0, 30});
    auto& gateCollider = gate.AddComponent<BoxCollider>();
    gateCollider.size = {6, 6, 1};
    gateCollider.trigger = true;
    auto& gateLog = gate.AddComponent<ContactLog>();
    auto& car = BoxBody("Car", {0, 0, 0}, {2, 1.4f, 4.5f}, 1200);
    car.GetComponent<Body>()->useGravity = false;
    auto& carLog = car.AddComponent<ContactLog>();
    RunSteps(1);
    car.GetComponent<Body>()->SetVelocity({0, 0, 100});
    RunSteps(30);
    EXPECT_EQ(gateLog.Count("trigger enter Car"), 1);
    EXPECT_EQ(carLog.Count("trigger enter Gate"), 1);
    EXPECT_EQ(carLog.Count("trigger exit Gate"), 1);
}

// A fast body crosses thin triggers within one step at odd angles: every trigger its shape passes through is
// entered once, also where only a corner of a turned body or a part off its centre reaches it, or where it lies
// inside the body's bounds already without touching it; one its shape passes by, or on a layer it ignores, is
// not. Each body goes 8 m a step, farther than itself, so that no step ends in a trigger it crosses.
TEST_F(ContactTest, FastBodiesEnterEveryThinTriggerTheirShapeCrossesAndNoOther) {
    struct Zone {
        const char* name;
        Vec3 position, size, degrees;
        int enters;
        int layer = 0;
    };
    struct Case {
        const char* what;
        Vec3 size, degrees, velocity;
        std::vector<Zone> zones;
        Vec3 spin{};
        Vec3 partOffset{};  ///< Where a second box of the body's size stands on it, when not at its centre.
        bool kinematic = false;
    };
    const Case cases[] = {
        {"turned 30°, along a slant through gates turned and tilted",
         {1, 1, 3},
         {0, 30, 0},
         {120, 0, 400},
         {{"Gate", {10.8f, 0, 36}, {8, 6, 0.2f}, {20, 55, 0}, 1},
          {"Far", {16.7f, 0, 44}, {3, 6, 0.2f}, {}, 0},
          {"Askew", {18, 0, 60}, {0.2f, 4, 9}, {10, 0, 35}, 1}}},
        {"turned 45°, its corner through the edge of a gate beside its way",
         {2, 1, 4},
         {0, 45, 0},
         {0, 0, 400},
         {{"Grazed", {3.0f, 0, 36}, {2.4f, 4, 0.2f}, {}, 1}, {"Missed", {-3.52f, 0, 44}, {2.4f, 4, 0.2f}, {}, 0}}},
        {"turned 45°, a cube within its bounds but off its shape, passed through as it goes",
         {2, 1, 2},
         {0, 45, 0},
         {0, 0, 400},
         {{"Cube", {1.0f, 0, 1.0f}, {0.3f, 0.3f, 0.3f}, {}, 1},
          {"Behind", {1.0f, 0, -1.0f}, {0.3f, 0.3f, 0.3f}, {}, 0}}},
        {"inside a large zone already, through a gate in it and one on an ignored layer",
         {1, 1, 2},
         {0, 0, 0},
         {0, 0, 400},
         {{"Zone", {0, 0, 30}, {20, 20, 80}, {}, 1},
          {"Gate", {0, 0, 28}, {6, 6, 0.2f}, {0, 0, 30}, 1},
          {"Ghost", {0, 0, 52}, {6, 6, 0.2f}, {}, 0, 8}}},
        {"a part set 3 m to the side of its centre through a gate its centre passes by",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 400},
         {{"Side", {3, 0, 28}, {1.4f, 4, 0.2f}, {0, 40, 0}, 1}, {"Left", {-2, 0, 52}, {1.4f, 4, 0.2f}, {}, 0}},
         {},
         {3, 0, 0}},
        {"a long bar turning 0.8 rad a step, its end through a gate beyond its bounds at both ends of the step",
         {7, 0.4f, 0.4f},
         {0, -26.26f, 0},
         {0, 0, 400},
         {{"Swept", {3.7f, 0, 36}, {0.6f, 4, 0.2f}, {}, 1}},
         {0, 40, 0}},
        {"kinematic at a steady 400 m/s, turned 45°, its corner through a gate beside its way",
         {2, 1, 4},
         {0, 45, 0},
         {0, 0, 400},
         {{"Grazed", {3.0f, 0, 36}, {2.4f, 4, 0.2f}, {}, 1}},
         {},
         {},
         true},
    };
    Physics::IgnoreLayerCollision(0, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        std::vector<ContactLog*> logs;
        for (const Zone& z : c.zones) {
            auto& zone = SceneObject::Create(z.name);
            zone.SetLayer(z.layer);
            zone.transform().SetPosition(z.position);
            zone.transform().SetEulerAngles(z.degrees);
            auto& collider = zone.AddComponent<BoxCollider>();
            collider.size = z.size;
            collider.trigger = true;
            logs.push_back(&zone.AddComponent<ContactLog>());
            made.push_back(&zone);
        }
        auto& racer = BoxBody("Racer", {0, 0, 0}, c.size);
        racer.transform().SetEulerAngles(c.degrees);
        made.push_back(&racer);
        if (c.partOffset != Vec3()) {
            auto& part = SceneObject::Create("Part", &racer);
            part.transform().SetLocalPosition(c.partOffset);
            part.AddComponent<BoxCollider>().size = c.size;
        }
        auto& body = *racer.GetComponent<Body>();
        body.useGravity = false;
        body.kinematic = c.kinematic;
        RunSteps(1);
        if (c.kinematic) {
            for (int step = 1; step <= 20; ++step) {
                racer.transform().SetPosition(c.velocity * (float(step) * Engine::Time::kPhysicsStep));
                RunSteps(1);
            }
        } else {
            body.SetMaxAngularSpeed(50);
            body.SetAngularDrag(0);
            body.SetVelocity(c.velocity);
            body.SetAngularVelocity(c.spin);
            RunSteps(20);
        }
        // Told of the racer's own box or of its part.
        const auto count = [](const ContactLog& log, const std::string& what) {
            return log.Count(what + " Racer") + log.Count(what + " Part");
        };
        for (size_t i = 0; i < c.zones.size(); ++i) {
            EXPECT_EQ(count(*logs[i], "trigger enter"), c.zones[i].enters) << c.zones[i].name;
            EXPECT_EQ(count(*logs[i], "trigger exit"), c.zones[i].enters) << c.zones[i].name;
        }
        for (SceneObject* object : made) {
            Engine::Destroy(*object);
        }
        RunSteps(1);
    }
}

// A kinematic racer put forward by its route every frame, at 4 m a frame, crosses a 1 m finish gate between two
// steps; a kinematic body put somewhere else at once (a teleport) meets only what it lands in, not what lies
// between. Frames are of 1/60 s, so some steps span two frames.
TEST_F(ContactTest, AKinematicBodyMovedAlongItsWayMeetsAThinTriggerButATeleportedOneDoesNot) {
    struct Case {
        const char* what;
        std::vector<float> z;  ///< The body's position along its way, one a frame.
        int gateEnters;
    };
    std::vector<float> steady;
    for (float z = 0; z <= 60; z += 4) {
        steady.push_back(z);
    }
    const Case cases[] = {
        {"at a steady 240 m/s through the gate", steady, 1},
        {"from rest, put past the gate", {0, 0, 0, 0, 60, 60, 60}, 0},
        {"at 60 m/s, put past the gate", {0, 1, 2, 3, 4, 5, 6, 55, 56, 57, 58}, 0},
        {"at 240 m/s beyond the gate, put back to the start", {36, 40, 44, 48, 52, 0, 0, 0}, 0},
        {"from rest beyond the gate, put back before it, then 8 m on at once", {100, 100, 100, 26, 34, 34, 34}, 0},
        {"at 60 m/s, put before the gate, then on at 240 m/s through it", {0, 1, 2, 3, 20, 24, 28, 32, 36, 40}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& gate = SceneObject::Create("Gate");
        gate.transform().SetPosition({0, 0, 30});
        auto& gateCollider = gate.AddComponent<BoxCollider>();
        gateCollider.size = {14, 6, 1};
        gateCollider.trigger = true;
        auto& gateLog = gate.AddComponent<ContactLog>();
        auto& racer = BoxBody("Racer", {0, 0, c.z.front()}, {1.6f, 1.2f, 2.4f});
        racer.GetComponent<Body>()->kinematic = true;
        auto& racerLog = racer.AddComponent<ContactLog>();
        for (const float z : c.z) {
            racer.transform().SetPosition({0, 0, z});
            RunFrames(1);
        }
        RunFrames(3);
        EXPECT_EQ(gateLog.Count("trigger enter Racer"), c.gateEnters);
        EXPECT_EQ(racerLog.Count("trigger enter Gate"), c.gateEnters);
        EXPECT_EQ(racerLog.Count("trigger exit Gate"), c.gateEnters);
        Engine::Destroy(gate);
        Engine::Destroy(racer);
        RunFrames(1);
    }
}

// A kinematic body keeps a pace only from its third step of moving: the first two go as a teleport would. One that
// rested asleep for a while starts at 8 m a step through a row of thin gates, one in each step's way, alone or as a
// body is made beside it: it meets the gates of its third step on, as one looked at at every step would.
TEST_F(ContactTest, AKinematicBodyThatRestedKeepsItsPaceFromItsThirdStepOfMoving) {
    struct Case {
        const char* what;
        int restSteps;
        bool bodyMadeAsItStarts;
    };
    const Case cases[] = {
        {"after a step at rest", 1, false},
        {"after resting asleep", 12, false},
        {"after resting asleep, as a body is made beside it", 12, true},
    };
    constexpr int kGates = 6;
    constexpr float kStride = 8;  ///< Metres a step, farther than the body is long.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        std::vector<ContactLog*> logs;
        for (int k = 1; k <= kGates; ++k) {
            auto& gate = SceneObject::Create("Gate");
            gate.transform().SetPosition({0, 0, kStride * float(k) - kStride / 2});
            auto& collider = gate.AddComponent<BoxCollider>();
            collider.size = {14, 6, 0.2f};
            collider.trigger = true;
            logs.push_back(&gate.AddComponent<ContactLog>());
            made.push_back(&gate);
        }
        auto& racer = BoxBody("Racer", {0, 0, 0}, {1.6f, 1.2f, 2.4f});
        racer.GetComponent<Body>()->kinematic = true;
        made.push_back(&racer);
        RunSteps(c.restSteps);
        if (c.bodyMadeAsItStarts) {
            made.push_back(&BoxBody("Bystander", {20, 0, 0}));
        }
        for (int k = 1; k <= kGates; ++k) {
            racer.transform().SetPosition({0, 0, kStride * float(k)});
            RunSteps(1);
        }
        for (int k = 1; k <= kGates; ++k) {
            EXPECT_EQ(logs[k - 1]->Count("trigger enter Racer"), k >= 3 ? 1 : 0) << "the gate of step " << k;
        }
        for (SceneObject* object : made) {
            Engine::Destroy(*object);
        }
        RunSteps(1);
    }
}

// Past the pools made with the world, Bullet takes each pair's records from the heap: more touching pairs than the
// pools hold rest and report as the first ones do, and those from the heap go back to it as their objects go.
TEST_F(ContactTest, PairsPastThePoolsRestReportAndEndAsTheFirstOnesDo) {
    Ground({400, 1, 400});
    constexpr int kSide = 24;  // 576 boxes, each resting on the ground and apart from its neighbours.
    static_assert(kSide * kSide > 2 * Engine::Physics3D::World::kPooledPairs);
    std::vector<SceneObject*> boxes;
    std::vector<ContactLog*> logs;
    for (int x = 0; x < kSide; ++x) {
        for (int z = 0; z < kSide; ++z) {
            auto& box = BoxBody("Box", {x * 3.0f - 36, 1, z * 3.0f - 36});
            boxes.push_back(&box);
            logs.push_back(&box.AddComponent<ContactLog>());
        }
    }
    RunSteps(60);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logs[i]->enters, 1);
        EXPECT_EQ(logs[i]->events.back(), "stay Ground");
        EXPECT_NEAR(boxes[i]->transform().Position().y, 0.5f, 0.05f);
    }

    // The pairs made first (pooled) and last (from the heap) go, and new ones are made in their places.
    for (size_t i = 0; i < boxes.size(); i += 2) {
        Engine::DestroyNow(*boxes[i]);
    }
    RunSteps(2);
    std::vector<ContactLog*> newLogs;
    for (int i = 0; i < kSide * kSide / 2; ++i) {
        auto& box = BoxBody("Box", {(i / (kSide / 2)) * 3.0f - 36, 1, (i % (kSide / 2)) * 6.0f - 36});
        newLogs.push_back(&box.AddComponent<ContactLog>());
    }
    RunSteps(60);
    for (size_t i = 1; i < logs.size(); i += 2) {
        EXPECT_EQ(logs[i]->events.back(), "stay Ground") << i;
    }
    for (size_t i = 0; i < newLogs.size(); ++i) {
        EXPECT_EQ(newLogs[i]->enters, 1) << i;
        EXPECT_EQ(newLogs[i]->events.back(), "stay Ground") << i;
    }
}

}  // namespace
}  // namespace PhysicsTests
