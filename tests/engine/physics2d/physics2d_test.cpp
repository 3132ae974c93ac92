// The side-view physics: a car on a hill that loses a wheel, contacts, triggers, rays and the shapes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/support/engine_test.hpp"

namespace Physics2DTests {
namespace {

using namespace Engine;
using ::testing::Contains;
using ::testing::Not;

// Writes down what its object is told, in order, as an event name followed by the other object's
// name. Only an enter updates the stored collision, so it still describes the last landing after
// an exit.
class Log2D : public Component {
public:
    std::vector<std::string> events;
    Collision2D last;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("enter " + c.collider->object().Name());
        last = c;
    }
    void OnCollisionExit2D(const Collision2D& c) override { events.push_back("exit " + c.collider->object().Name()); }
    void OnTriggerEnter2D(Collider2D& c) override { events.push_back("trigger enter " + c.object().Name()); }
    void OnTriggerExit2D(Collider2D& c) override { events.push_back("trigger exit " + c.object().Name()); }
};

class Physics2DTest : public Testing::EngineTest {
protected:
    // The base fixture comes first, and one frame is run in the scene before a test adds objects.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Side");
        RunFrames(1);
    }
    // Each frame advances the clock by one physics step, so step counts read as time: 50 steps are
    // one second.
    void RunSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            clock->Advance(Time::kPhysicsStep);
            Frame::Run();
        }
    }
    /// Flat from x = -50 to 20, then a hill of `degrees` up to x = 60, then flat again.
    SceneObject& Track(float degrees = 0) {
        auto& track = SceneObject::Create("Ground");
        // The hill rises over 40 m of ground, so 15 degrees puts its top at about 10.7 m.
        const float top = 40 * std::tan(degrees * kDegToRad);
        track.AddComponent<EdgeCollider2D>().points = {{-50, 0}, {20, 0}, {60, top}, {200, top}};
        return track;
    }
    // The position is the box's centre, so a unit box at rest on flat ground stands at y = 0.5.
    // The scene holds the object; the reference is only for the test's use.
    SceneObject& Box(const std::string& name, Vec2 at, Vec2 size = Vec2::One(), float mass = 1) {
        auto& box = SceneObject::Create(name);
        box.transform().SetPosition(Vec3(at, 0));
        box.AddComponent<BoxCollider2D>().size = size;
        box.AddComponent<Body2D>().mass = mass;
        return box;
    }

    // Plain pointers into scene objects. A joint that breaks leaves the chassis, so its pointer
    // must not be used after that.
    struct Car {
        Body2D* chassis;
        Body2D* front;
        Body2D* back;
        WheelJoint2D* frontJoint;
        WheelJoint2D* backJoint;
    };
    // The wheels sit 1.2 m to either side and 0.6 m below the chassis centre. With a radius of
    // 0.4, a car made at y = 1.2 starts with its wheels 0.2 m above flat ground.
    Car MakeCar(Vec2 at) {
        auto& chassis = Box("Chassis", at, {3, 0.6f}, 150);
        auto wheel = [&](const char* name, float x) -> Body2D& {
            auto& w = SceneObject::Create(name);
            w.transform().SetPosition(Vec3(at + Vec2{x, -0.6f}, 0));
            w.AddComponent<CircleCollider2D>().radius = 0.4f;
            w.GetComponent<CircleCollider2D>()->material.friction = 1;
            auto& body = w.AddComponent<Body2D>();
            body.mass = 15;
            return body;
        };
        Body2D& front = wheel("Front", 1.2f);
        Body2D& back = wheel("Back", -1.2f);
        // Both joints live on the chassis, and each anchor equals its wheel's offset from it, so
        // the car starts with its joints unstretched. The front joint is added first, which the
        // breaking test relies on.
        auto joint = [&](Body2D& w, float x) -> WheelJoint2D& {
            auto& j = chassis.AddComponent<WheelJoint2D>();
            j.connectedBody = &w;
            j.anchor = {x, -0.6f};
            return j;
        };
        WheelJoint2D& frontJoint = joint(front, 1.2f);
        WheelJoint2D& backJoint = joint(back, -1.2f);
        return {chassis.GetComponent<Body2D>(), &front, &back, &frontJoint, &backJoint};
    }
};

TEST_F(Physics2DTest, CarClimbsAHillDrivenByANegativeMotorSpeed) {
    Track(15);
    Car car = MakeCar({0, 1.2f});
    // Lets the car drop onto its wheels and settle before the motors start.
    RunSteps(30);
    car.backJoint->useMotor = true;
    car.backJoint->motor = {-1080, 3000};  // Clockwise: toward +x.
    car.frontJoint->useMotor = true;
    car.frontJoint->motor = {-1080, 3000};
    RunSteps(600);
    // The slope ends at x = 60, so 65 lies on the flat top. Getting there in 12 s takes about 5.4
    // m/s on average.
    EXPECT_GT(car.chassis->Position().x, 65) << "over the top";
    EXPECT_GT(car.chassis->Position().y, 40 * std::tan(15 * kDegToRad));
    EXPECT_LT(car.backJoint->JointSpeed(), -500);

    // Reversed, it rolls back toward -x.
    car.backJoint->motor = car.frontJoint->motor = {1080, 3000};
    RunSteps(200);
    EXPECT_LT(car.chassis->Velocity().x, -1);
}

TEST_F(Physics2DTest, WheelHoldsItsLoadAndBreaksOffAtTheBreakForce) {
    Track();
    Car car = MakeCar({0, 1.2f});
    car.frontJoint->breakForce = 2000;  // N; the car's weight puts about 750 N on it.
    int broken = 0;
    // The listener checks that the joint still knows its object when it is told, and counts the
    // calls so that a second report would show.
    car.frontJoint->Broken().Add([&](Joint2D& joint) {
        EXPECT_EQ(&joint.object(), &car.chassis->object());
        ++broken;
    });
    RunSteps(100);
    EXPECT_EQ(broken, 0) << "it holds the car at rest";
    // Half the chassis weight, 150 * 9.81 / 2 = 736 N. The wheels' own weight goes straight to the
    // ground and does not pass through the joint.
    EXPECT_NEAR(car.frontJoint->ReactionForce().Length(), 150 * 9.81f / 2, 200);

    // Dropped from 6 m, the landing tears the front wheel off.
    car.chassis->SetPosition({0, 7});
    car.front->SetPosition({1.2f, 6.4f});
    car.back->SetPosition({-1.2f, 6.4f});
    // Starts the drop from rest. The wheels' undersides are 6 m up, so they land after about 1.1 s
    // at nearly 11 m/s, well within the 100 steps.
    for (Body2D* b : {car.chassis, car.front, car.back}) {
        b->SetVelocity({0, 0});
    }
    RunSteps(100);
    EXPECT_EQ(broken, 1);
    // The front joint was added first, so finding the back one shows that the front one has been
    // removed.
    EXPECT_EQ(car.chassis->object().GetComponent<WheelJoint2D>(), car.backJoint) << "the broken joint is gone";
    car.front->SetVelocity({8, 0});
    RunSteps(50);
    // Held by its joint, the wheel would stay about 1.3 m from the chassis centre.
    EXPECT_GT(Vec2::Distance(car.front->Position(), car.chassis->Position()), 3);
}

TEST_F(Physics2DTest, ContactsAndTriggersReachBothSidesAlsoWhenSwitchedOff) {
    auto& ground = Track();
    auto& groundLog = ground.AddComponent<Log2D>();
    auto& box = Box("Box", {0, 2});
    auto& log = box.AddComponent<Log2D>();
    // A disabled component must still hear contacts and triggers, which the expectations on this
    // log show.
    log.SetEnabled(false);
    // The gate spans y = 3.5 to 4.5, above where the box starts, so the box first meets it when
    // thrown back up.
    auto& gate = SceneObject::Create("Gate");
    gate.transform().SetPosition({0, 4, 0});
    auto& gateCollider = gate.AddComponent<BoxCollider2D>();
    gateCollider.size = {2, 1};
    gateCollider.trigger = true;
    RunSteps(60);
    EXPECT_THAT(log.events, Contains("enter Ground"));
    EXPECT_THAT(groundLog.events, Contains("enter Box"));
    // Stops the test here if there are no contacts, since the next line reads the first one.
    ASSERT_FALSE(log.last.contacts.empty());
    // Seen from the box, the normal points up, out of the ground and toward the box that is being
    // told.
    EXPECT_NEAR(log.last.contacts[0].normal.y, 1, 1e-3f);
    // The box falls 1.5 m before touching and arrives at about 5.4 m/s; downward is negative.
    EXPECT_LT(log.last.relativeVelocity.y, -3);

    // At 15 m/s the box rises about 5.2 m in the first 20 steps, off the ground and through the
    // gate.
    box.GetComponent<Body2D>()->SetVelocity({0, 15});
    RunSteps(20);
    EXPECT_THAT(log.events, Contains("exit Ground"));
    EXPECT_THAT(log.events, Contains("trigger enter Gate"));
    RunSteps(20);
    EXPECT_THAT(log.events, Contains("trigger exit Gate"));
}

/// Hears a contact go on, step after step.
class Stay2D : public Component, public ContactStay2D {
public:
    std::vector<std::string> events;
    int stays = 0;
    size_t lastPoints = 0;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override { events.push_back("enter " + c.collider->object().Name()); }
    void OnCollisionStay2D(const Collision2D& c) override {
        // Only the first stay of a run is written down, so the list stays short enough to compare
        // whole; the counter below still takes each one.
        if (events.empty() || events.back() != "stay " + c.collider->object().Name()) {
            events.push_back("stay " + c.collider->object().Name());
        }
        ++stays;
        lastPoints = c.contacts.size();
    }
    void OnCollisionExit2D(const Collision2D& c) override { events.push_back("exit " + c.collider->object().Name()); }
    // Counted apart from the contact stays, because the box is inside the trigger and on the
    // ground at the same time.
    void OnTriggerStay2D(Collider2D&) override { ++zoneStays; }

public:
    int zoneStays = 0;
};

TEST_F(Physics2DTest, AContactThatGoesOnIsToldEachStepAfterItsStart) {
    Track();
    auto& zone = SceneObject::Create("Zone");
    // The zone covers y = 0 to 1 and the box starts at 0.6, so the two overlap before the box
    // reaches the ground.
    zone.transform().SetPosition({0, 0.5f, 0});
    auto& zoneCollider = zone.AddComponent<BoxCollider2D>();
    zoneCollider.size = {4, 1};
    zoneCollider.trigger = true;
    auto& box = Box("Box", {0, 0.6f});
    auto& stay = box.AddComponent<Stay2D>();
    stay.SetEnabled(false);  // Contacts reach a switched-off component too.
    // Log2D does not derive from ContactStay2D; it stands on the same object to show that lasting
    // contacts are not repeated to it as enters.
    auto& deaf = box.AddComponent<Log2D>();
    // Goes one step at a time to stop right at the first contact, before a stay can follow. The
    // limit of 60 ends the loop if no contact comes, and the assertion below then fails.
    for (int i = 0; i < 60 && stay.events.empty(); ++i) {
        RunSteps(1);
    }
    ASSERT_EQ(stay.events, (std::vector<std::string>{"enter Ground"})) << "the step it begins is an enter, not a stay";
    RunSteps(100);  // Long enough for the box to fall asleep on the ground.
    EXPECT_EQ(stay.stays, 100) << "one a step, asleep too";
    EXPECT_GT(stay.lastPoints, 0u) << "with the points of contact";
    EXPECT_EQ(std::count(deaf.events.begin(), deaf.events.end(), "enter Ground"), 1) << "a stay is never a new enter";
    // At least 100 rather than exactly, since the overlap with the zone may have begun some steps
    // before the ground contact.
    EXPECT_GE(stay.zoneStays, 100) << "and a trigger it stays inside";

    box.GetComponent<Body2D>()->SetVelocity({0, 15});
    RunSteps(20);
    EXPECT_EQ(stay.events, (std::vector<std::string>{"enter Ground", "stay Ground", "exit Ground"}));
}

TEST_F(Physics2DTest, LayersAndIgnoredPairsLetThingsPass) {
    auto& ground = Track();
    auto& ghost = Box("Ghost", {0, 1});
    ghost.SetLayer(9);
    // The ground is on layer 0 and the ghost on 9, so this lets through whatever is on layer 9,
    // including the solid box once it is moved there.
    Physics2D::IgnoreLayerCollision(0, 9);
    auto& ignored = Box("Ignored", {3, 1});
    // Excludes just this pair of colliders; the box's layer still collides with the ground's.
    Physics2D::IgnoreCollision(*ignored.GetComponent<Collider2D>(), *ground.GetComponent<Collider2D>());
    auto& solid = Box("Solid", {6, 1});
    // In 1.2 s a box that meets nothing falls about 7 m, far past the limit of -2, while the solid
    // one stops at half its height.
    RunSteps(60);
    EXPECT_LT(ghost.transform().Position().y, -2);
    EXPECT_LT(ignored.transform().Position().y, -2);
    EXPECT_NEAR(solid.transform().Position().y, 0.5f, 0.05f);
    EXPECT_TRUE(solid.GetComponent<Body2D>()->IsTouchingLayers(1u << 0));
    // The change must also end a contact that already exists and get the resting box moving. From
    // 0.5 it then falls about 3.1 m in 40 steps, to roughly -2.6.
    solid.SetLayer(9);  // Moved to the ignored layer while it rests.
    RunSteps(40);
    EXPECT_LT(solid.transform().Position().y, -2);
}

TEST_F(Physics2DTest, RaysFindTheNearestAndHonourMasksAndTriggers) {
    Track();
    auto& wall = SceneObject::Create("Wall");
    wall.transform().SetPosition({5, 1, 0});
    wall.AddComponent<BoxCollider2D>();
    wall.SetLayer(4);
    auto& sensor = SceneObject::Create("Sensor");
    sensor.transform().SetPosition({2, 1, 0});
    sensor.AddComponent<CircleCollider2D>().trigger = true;
    RaycastHit2D hit;
    // Triggers count unless the last argument says otherwise, so the nearer sensor hides the wall.
    ASSERT_TRUE(Physics2D::Raycast({0, 1}, {1, 0}, hit));
    EXPECT_EQ(hit.collider->object().Name(), "Sensor");
    ASSERT_TRUE(Physics2D::Raycast({0, 1}, {1, 0}, hit, INFINITY, 0xffffffffu, false));
    EXPECT_EQ(hit.collider->object().Name(), "Wall");
    // The wall is centred at x = 5 and 1 m wide, so the ray from x = 0 meets its near face at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // The mask admits only layer 0. The wall is on layer 4, and the ground runs parallel to the
    // ray 1 m below it, so nothing is left to hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0}, hit, INFINITY, 1u << 0, false));
    // A ray without a direction finds nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 0}, hit));
    ASSERT_TRUE(Physics2D::Raycast({10, 5}, {0, -1}, hit));
    EXPECT_EQ(hit.collider->object().Name(), "Ground");
    EXPECT_EQ(Physics2D::RaycastAll({0, 1}, {1, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), wall.GetComponent<Collider2D>());
}

TEST_F(Physics2DTest, ShapesRestOnTheGroundAndConstantForcePushes) {
    Track();
    auto& capsule = SceneObject::Create("Capsule");
    capsule.transform().SetPosition({-10, 2, 0});
    capsule.AddComponent<CapsuleCollider2D>().size = {0.5f, 1.5f};
    // Keeps the tall capsule upright, so that it rests at half its height, 0.75, instead of lying
    // on its side.
    capsule.AddComponent<Body2D>().freezeRotation = true;
    auto& wedge = SceneObject::Create("Wedge");
    wedge.transform().SetPosition({-5, 2, 0});
    // The wedge's base lies on its object's origin, so at rest the object itself stands at y = 0.
    wedge.AddComponent<PolygonCollider2D>().points = {{-1, 0}, {1, 0}, {0, 1}};
    wedge.AddComponent<Body2D>();
    auto& flat = SceneObject::Create("Flat");
    flat.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}, {2, 0}};  // No area: tolerated.
    flat.transform().SetLocalScale({0, 0, 1});
    flat.AddComponent<Body2D>();
    auto& pushed = Box("Pushed", {10, 3});
    auto& body = *pushed.GetComponent<Body2D>();
    // Without gravity the body floats clear of the ground, so no friction spoils the comparison
    // with F/m.
    body.gravityScale = 0;
    body.mass = 2;
    pushed.AddComponent<ConstantForce2D>().force = {4, 0};
    RunSteps(100);
    EXPECT_NEAR(capsule.transform().Position().y, 0.75f, 0.05f);
    EXPECT_NEAR(wedge.transform().Position().y, 0, 0.05f);
    EXPECT_TRUE(flat.transform().Position().IsFinite());
    EXPECT_NEAR(body.Velocity().x, 4.0f / 2 * 2, 0.01f) << "F/m over 2 s";

    const int errors = Console::Count(LogType::Error);
    // Both calls are refused with one error each, and the next step must find the velocity still
    // finite.
    body.SetVelocity({NAN, 0});
    body.AddForce({0, INFINITY});
    EXPECT_EQ(Console::Count(LogType::Error), errors + 2);
    RunSteps(1);
    EXPECT_TRUE(std::isfinite(body.Velocity().x));
}

TEST_F(Physics2DTest, ABodyOfManyShapesLeavesThemWholeWhenItGoes) {
    Track();
    // A car body of several shapes, some of them on children, as the 2D cars are built.
    auto& body = Box("Chassis", {0, 3}, {3, 0.6f}, 40);
    body.AddComponent<CircleCollider2D>().radius = 0.3f;
    for (int i = 0; i < 3; ++i) {
        // The pieces have no body of their own; they are colliders on children of the chassis,
        // placed at x = -1, 0 and 1.
        auto& piece = SceneObject::Create("Piece " + std::to_string(i));
        piece.SetParent(&body);
        piece.transform().SetLocalPosition({-1.0f + static_cast<float>(i), 0.5f, 0});
        piece.AddComponent<BoxCollider2D>().size = {0.4f, 0.2f};
    }
    RunSteps(5);
    // Destroys only the body component. The object, its children and their colliders stay and must
    // go on without it.
    DestroyNow(*body.GetComponent<Body2D>());
    RunSteps(2);
    // Its shapes now stand as scenery: a box dropped on them comes to rest on top.
    auto& dropped = Box("Dropped", {0, 8}, {0.5f, 0.5f}, 1);
    RunSteps(150);
    // The box falls at x = 0 onto the middle piece, whose top is near 3.6, so it rests close to
    // 3.8. If any shape under it had gone with the body, it could end lower.
    EXPECT_GT(dropped.transform().Position().y, 3) << "the chassis shape still holds it up";
    DestroyNow(body);  // Every shape goes with its object, none of them twice.
    RunSteps(5);
    EXPECT_EQ(SceneObject::FindNamed("Piece 0"), nullptr);
}

}  // namespace
}  // namespace Physics2DTests
