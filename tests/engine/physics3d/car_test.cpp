// A real car in a real world: resting on a slope, driving, a curved ramp at speed, landings, a two-wheeler.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"
#include "tests/support/allocation_counter.hpp"

namespace PhysicsTests {
namespace {

using Engine::Freeze;
using Engine::Physics;
using Engine::MeshCollider;
using Engine::Quat;
using Engine::WheelCollider;
using Engine::WheelHit;

constexpr float kCarMass = 1200;
constexpr float kWheelRadius = 0.35f;
/// Root height above flat ground at rest: wheel reach 0.3 + 0.35, less the static sag of 1200 kg on four springs.
constexpr float kRideHeight = 0.65f - kCarMass * 9.81f / 4 / 35000;

struct Car {
    SceneObject* root = nullptr;
    Body* body = nullptr;
    std::vector<WheelCollider*> wheels;  ///< Front left, front right, rear left, rear right.
    ContactLog* log = nullptr;

    void Motor(float torque, bool rearOnly = true) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = (!rearOnly || i >= wheels.size() / 2) ? torque : 0;
        }
    }
    void Brake(float torque) {
        for (auto* w : wheels) {
            w->brakeTorque = torque;
        }
    }
    int Grounded() const {
        int n = 0;
        for (auto* w : wheels) {
            n += w->IsGrounded() ? 1 : 0;
        }
        return n;
    }
};

class CarTest : public PhysicsTest {
protected:
    /// A 1,200 kg car, 4.2 m long, with four wheels; `wheelPositions` gives a two-wheeler.
    Car MakeCar(Vec3 position, Quat rotation = {},
                std::vector<Vec3> wheelPositions = {
                    {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}}) {
        Car car;
        car.root = &SceneObject::Create("Car");
        car.root->transform().SetPose(position, rotation);
        auto& chassis = car.root->AddComponent<BoxCollider>();
        chassis.size = {1.8f, 0.5f, 4.2f};
        chassis.center = {0, 0.1f, 0};
        car.body = &car.root->AddComponent<Body>();
        car.body->mass = kCarMass;
        car.body->detection = Engine::CollisionDetection::Continuous;
        car.body->interpolation = Engine::Interpolation::Interpolate;
        car.log = &car.root->AddComponent<ContactLog>();
        int index = 0;
        for (const Vec3 p : wheelPositions) {
            auto& node = SceneObject::Create("Wheel" + std::to_string(index++), car.root);
            node.transform().SetLocalPosition(p);
            auto& wheel = node.AddComponent<WheelCollider>();
            wheel.radius = kWheelRadius;
            wheel.forceAppPointDistance = 0.3f;  // Grip acts near the centre of mass, as cars are tuned to roll less.
            car.wheels.push_back(&wheel);
        }
        return car;
    }

    /// A static ramp made of 2 m strips, 10 m wide: flat to z = 20, then rising on a circle of radius `radius`
    /// until `length`.
    SceneObject& CurvedRamp(float radius, float length) {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> triangles;
        for (float z = -400; z <= length + 1e-3f; z += 2) {
            const float rise = z > 20 ? (z - 20) * (z - 20) / (2 * radius) : 0;
            vertices.push_back({-5, rise, z});
            vertices.push_back({5, rise, z});
        }
        for (uint32_t i = 0; i + 3 < vertices.size(); i += 2) {
            triangles.insert(triangles.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
        }
        auto& ramp = SceneObject::Create("Ramp");
        ramp.AddComponent<MeshCollider>().SetMesh(vertices, triangles);
        return ramp;
    }

    static float RampHeight(float radius, float z) { return z > 20 ? (z - 20) * (z - 20) / (2 * radius) : 0; }
};

TEST_F(CarTest, RestsOnASlopeWithItsBrakesOnWithoutCreepOrJitter) {
    constexpr float kSlope = 12;  // Degrees, nose down.
    auto& slope = Ground({60, 1, 60});
    slope.transform().SetRotation(Quat::Euler(kSlope, 0, 0));
    const Quat tilt = Quat::Euler(kSlope, 0, 0);
    Car car = MakeCar(tilt * Vec3{0, kRideHeight + 0.05f, 0}, tilt);
    car.Brake(1500);
    RunSteps(100);
    ASSERT_EQ(car.Grounded(), 4);
    const Vec3 settled = car.body->Position();
    float fastest = 0;
    for (int i = 0; i < 250; ++i) {
        RunSteps(1);
        fastest = std::max(fastest, car.body->Velocity().Length());
    }
    EXPECT_LT(Vec3::Distance(car.body->Position(), settled), 0.005f) << "creep over 5 s";
    EXPECT_LT(fastest, 0.01f) << "jitter, m/s";

    // Released, it rolls down the hill.
    car.Brake(0);
    RunSteps(100);
    EXPECT_LT(car.body->Position().y, settled.y - 0.5f);
}

TEST_F(CarTest, AcceleratesAsItsTorqueImplies) {
    Ground();
    Car car = MakeCar({0, kRideHeight, 0});
    RunSteps(50);
    const float torque = 400;
    car.Motor(torque);
    const float startZ = car.body->Position().z;
    RunSteps(100);  // Two seconds.
    // Two driven wheels push ΣT/r; the car and the spin of all four wheels (I/r² = ½·m each) take it up.
    const float wheelMass = car.wheels[0]->wheelMass;
    const float a = 2 * torque / kWheelRadius / (kCarMass + 4 * 0.5f * wheelMass);
    EXPECT_NEAR(car.body->Velocity().z, a * 2, a * 2 * 0.03f);
    EXPECT_NEAR(car.body->Position().z - startZ, 0.5f * a * 4, 0.5f * a * 4 * 0.05f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->object().Name(), "Ground");
    EXPECT_NEAR(hit.force, kCarMass * 9.81f / 4, kCarMass * 9.81f / 4 * 0.25f);
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.05f) << "this torque does not spin the tyres";
    EXPECT_NEAR(car.wheels[3]->Rpm(), car.body->Velocity().z / kWheelRadius * 60 / (2 * Engine::kPi), 2);
    // The visible wheel sits on the ground and turns with the car's travel.
    Vec3 at;
    Quat turn;
    car.wheels[3]->GetWorldPose(at, turn);
    EXPECT_NEAR(at.y, kWheelRadius, 0.02f);
    EXPECT_NEAR(at.z, car.body->Position().z - 1.3f, 0.05f);
    const Vec3 spoke = turn * Vec3::Up();
    RunSteps(1);
    car.wheels[3]->GetWorldPose(at, turn);
    EXPECT_GT(Vec3::Angle(spoke, turn * Vec3::Up()), 1) << "the wheel turned";
}

TEST_F(CarTest, AWheelIsShownAtTheSteerAngleLastWrittenHoweverItWasWritten) {
    // A car not yet stepped: its wheels have not spun, so a wheel's turn is its node's, then the steer, then none.
    Car car = MakeCar({0, 2, 0}, Quat::Euler(10, 35, -5));
    WheelCollider& wheel = *car.wheels[0];
    const auto bits = [](Quat q) {
        return std::vector<uint32_t>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                     std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    struct Case {
        float degrees;
        bool written;  ///< Written to the field, as game code does, or set through the setter.
    };
    // Held, changed each way, back to the first, and changed in its last bit alone.
    const Case cases[] = {{0, true},   {0, true}, {25, true},  {25, false},
                          {-40, false}, {0, true}, {25, false}, {std::nextafter(25.0f, 30.0f), true}};
    for (const Case& c : cases) {
        if (c.written) {
            wheel.steerAngle = c.degrees;
        } else {
            wheel.SetSteerAngle(c.degrees);
        }
        Vec3 at;
        Quat turn;
        wheel.GetWorldPose(at, turn);
        const Quat expected = wheel.transform().Rotation() * Quat::AngleAxis(c.degrees, Vec3::Up()) *
                              Quat::AngleAxis(0, Vec3::Right());
        EXPECT_EQ(bits(turn), bits(expected)) << c.degrees << (c.written ? " written" : " set");
    }
}

TEST_F(CarTest, ACarHeldInItsLaneAcceleratesAsAFreeOne) {
    Ground();
    Car free = MakeCar({-10, kRideHeight, 0});
    Car held = MakeCar({10, kRideHeight, 0});
    // No sideways motion, no yaw and no roll: the tyres' sideways grip has nothing to push and must not use up
    // the grip that drives.
    held.body->freeze = Freeze::PositionX | Freeze::RotationY | Freeze::RotationZ;
    RunSteps(50);
    free.Motor(400);
    held.Motor(400);
    RunSteps(100);
    EXPECT_GT(free.body->Velocity().z, 1);
    EXPECT_NEAR(held.body->Velocity().z, free.body->Velocity().z, free.body->Velocity().z * 0.02f);
}

TEST_F(CarTest, HoldsAStraightLineAndSteers) {
    Ground({400, 1, 400});
    Car car = MakeCar({0, kRideHeight, -150});
    RunSteps(30);
    car.Motor(600);
    RunSteps(300);
    EXPECT_GT(car.body->Velocity().z, 15);
    EXPECT_LT(std::fabs(car.body->Position().x), 0.05f);
    EXPECT_LT(std::fabs(Engine::Math::DeltaAngle(car.body->Rotation().EulerAngles().y, 0)), 0.5f);

    // Front wheels turned right: the car turns right (toward +x), and the tyres slip sideways.
    car.Motor(0);
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 4;
    RunSteps(100);
    EXPECT_GT(car.body->Position().x, 1);
    const float heading = car.body->Rotation().EulerAngles().y;
    EXPECT_GT(heading, 5);
    EXPECT_LT(heading, 180);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(std::fabs(hit.sidewaysSlip), 0.001f);
}

TEST_F(CarTest, SpinningItsDrivenWheelsItKeepsItsSideGripAndItsLine) {
    // Far more torque than the rear tyres can put down: they spin many times faster than the ground goes by. A
    // nudge of yaw must die away; were the spin to use up all of the tyres' grip, nothing would hold the tail.
    Ground({400, 1, 400});
    Car car = MakeCar({0, kRideHeight, -150});
    RunSteps(30);
    car.Motor(4000);
    RunSteps(50);
    car.body->SetAngularVelocity({0, 0.5f, 0});
    float mostYaw = 0;
    for (int i = 0; i < 150; ++i) {
        RunSteps(1);
        mostYaw = std::max(mostYaw, std::fabs(Engine::Math::DeltaAngle(car.body->Rotation().EulerAngles().y, 0)));
    }
    WheelHit hit;
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 1) << "the rear tyres spin";
    EXPECT_LT(mostYaw, 10) << "degrees";
    EXPECT_LT(std::fabs(car.body->AngularVelocity().y), 0.05f) << "rad/s: the nudge died away";
    EXPECT_GT(car.body->Velocity().z, 10) << "and the spinning tyres still drive it";
}

TEST_F(CarTest, HeldThrottleInTheAirSpinsTheWheelsUpToTheirTopSpeedAndNoFurther) {
    constexpr float kTop = 30;  // m/s at the rim.
    const float topRpm = kTop / kWheelRadius * 60 / (2 * Engine::kPi);
    Ground({40, 1, 400});
    Car car = MakeCar({0, kRideHeight, -150});
    for (auto* wheel : car.wheels) {
        wheel->topRimSpeed = kTop;
    }
    RunSteps(30);
    car.Motor(1500);
    RunSteps(100);
    const float groundRpm = car.wheels[3]->Rpm();
    EXPECT_GT(groundRpm, 2 * topRpm) << "on the ground the tyres spin as they did";
    // Lifted clear of the ground and kept there: the spin it left with stays, and the motor adds none.
    car.body->SetUseGravity(false);
    car.body->SetPosition(car.body->Position() + Vec3{0, 30, 0});
    RunSteps(50);
    ASSERT_EQ(car.Grounded(), 0);
    EXPECT_NEAR(car.wheels[3]->Rpm(), groundRpm, 1);
    // Braked to a stop, then driven again: it spins up to its top speed, either way round.
    car.Brake(20000);
    RunSteps(10);
    EXPECT_EQ(car.wheels[3]->Rpm(), 0);
    car.Brake(0);
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        RunSteps(1);
        fastest = std::max(fastest, car.wheels[3]->Rpm());
    }
    EXPECT_NEAR(fastest, topRpm, 0.01f * topRpm);
    EXPECT_NEAR(car.wheels[3]->Rpm(), topRpm, 0.01f * topRpm) << "held there";
    car.Motor(-1500);
    RunSteps(150);
    EXPECT_NEAR(car.wheels[3]->Rpm(), -topRpm, 0.01f * topRpm);
    // Without a top speed the motor alone decides.
    car.wheels[3]->topRimSpeed = 0;
    RunSteps(50);
    EXPECT_LT(car.wheels[3]->Rpm(), -3 * topRpm);
}

TEST_F(CarTest, TakesACurvedMeshRampSmoothlyAtSpeed) {
    constexpr float kRadius = 800;
    constexpr float kLength = 180;
    for (const float speed : {20.0f, 60.0f, 100.0f}) {
        auto& ramp = CurvedRamp(kRadius, kLength);
        auto& rampLog = ramp.AddComponent<ContactLog>();
        // A run-up on the flat, pushed like a boost, so that the wheels spin up with the car.
        Car car = MakeCar({0, kRideHeight, -390});
        RunSteps(20);
        for (int i = 0; i < 1000 && car.body->Velocity().z < speed; ++i) {
            car.body->AddForce({0, 0, 30}, Engine::ForceKind::Acceleration);
            RunSteps(1);
        }
        float worstBump = 0;
        float lowest = 1e9f;
        float previousNormalSpeed = 0;
        bool first = true;
        for (int i = 0; i < 2000 && car.body->Position().z < kLength - 5; ++i) {
            RunSteps(1);
            const Vec3 p = car.body->Position();
            if (p.z < -20) {
                continue;
            }
            // Speed across the surface: a seam would kick it from one step to the next.
            const float slope = p.z > 20 ? (p.z - 20) / kRadius : 0;
            const Vec3 normal = Vec3{0, 1, -slope}.Normalized();
            const float normalSpeed = Vec3::Dot(car.body->Velocity(), normal);
            if (!first) {
                worstBump = std::max(worstBump, std::fabs(normalSpeed - previousNormalSpeed));
            }
            first = false;
            previousNormalSpeed = normalSpeed;
            lowest = std::min(lowest, p.y - RampHeight(kRadius, p.z));
            ASSERT_GE(car.Grounded(), 3) << "left the ramp at z = " << p.z << " at " << speed << " m/s";
        }
        EXPECT_GT(car.body->Position().z, kLength - 5) << speed;
        EXPECT_LT(worstBump, 0.35f) << "m/s change across the surface in one step, at " << speed << " m/s";
        EXPECT_GT(lowest, 0.25f) << "sank toward the surface at " << speed << " m/s";
        EXPECT_EQ(rampLog.Count("enter Car"), 0) << "the chassis touched the ramp at " << speed << " m/s";
        Engine::DestroyNow(*car.root);
        Engine::DestroyNow(ramp);
        RunSteps(1);
    }
}

TEST_F(CarTest, LandingOnItsWheelsIsReportedAsACollision) {
    auto& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    Car car = MakeCar({0, 3, 0});
    RunSteps(10);
    EXPECT_EQ(car.log->enters, 0);
    RunSteps(60);
    // One collision per wheel, each a pair of its own.
    ASSERT_EQ(car.log->Count("enter Ground"), 4);
    EXPECT_EQ(groundLog.Count("enter Wheel0"), 1);
    EXPECT_EQ(groundLog.Count("enter Wheel3"), 1);
    EXPECT_GT(car.log->last.relativeVelocity.Length(), 3) << "it landed at the speed of its fall";
    EXPECT_EQ(groundLog.Count("enter Car"), 0) << "the chassis never touched";
    EXPECT_EQ(car.Grounded(), 4);

    // A wheel switched off in mid-run no longer holds its corner; one taken off the car neither.
    car.wheels[0]->SetEnabled(false);
    car.wheels[1]->object().SetParent(nullptr);
    RunSteps(60);
    EXPECT_FALSE(car.wheels[0]->IsGrounded());
    EXPECT_FALSE(car.wheels[1]->IsGrounded());
    EXPECT_LT(car.body->Rotation().EulerAngles().x, 180) << "the nose dropped";
    EXPECT_GT(car.body->Rotation().EulerAngles().x, 2);
}

// A car made while another drives, and one that lost its wheels and is given them back, land on their wheels and
// are told so by collisions as the first car was.
TEST_F(CarTest, CarsMadeOrGivenWheelsLaterReportTheirLandingsToo) {
    auto& ground = Ground({80, 1, 80});
    auto& groundLog = ground.AddComponent<ContactLog>();
    Car first = MakeCar({0, 3, 0});
    RunSteps(70);
    ASSERT_EQ(first.log->Count("enter Ground"), 4);

    Car later = MakeCar({10, 3, 0});
    Car refitted = MakeCar({-10, 3, 0});
    std::vector<SceneObject*> taken;
    for (WheelCollider* wheel : refitted.wheels) {
        taken.push_back(&wheel->object());
        wheel->object().SetParent(nullptr, true);
    }
    RunSteps(2);
    for (SceneObject* wheel : taken) {
        wheel->SetParent(refitted.root, true);
    }
    RunSteps(70);
    EXPECT_EQ(later.log->Count("enter Ground"), 4);
    EXPECT_EQ(later.Grounded(), 4);
    EXPECT_EQ(refitted.log->Count("enter Ground"), 4);
    EXPECT_EQ(refitted.Grounded(), 4);
    EXPECT_EQ(groundLog.Count("enter Wheel0"), 3) << "one a car";
}

// Each wheel meets what its own layer touches, though all of a body's wheels look through what lies around them
// together: ground that only the rear wheels' layer touches holds the rear of the car up and lets its nose drop.
TEST_F(CarTest, EachWheelMeetsWhatItsOwnLayerTouches) {
    constexpr int kFrontLayer = 8, kRearLayer = 9, kRoadLayer = 10;
    Physics::IgnoreLayerCollision(kFrontLayer, kRoadLayer);
    Physics::IgnoreLayerCollision(kRoadLayer, 0);  // The chassis passes through it too.
    auto& road = Ground({40, 1, 40}, "Road");
    road.SetLayer(kRoadLayer);
    auto& zone = SceneObject::Create("Zone");  // A trigger around the wheels holds none of them up.
    zone.AddComponent<BoxCollider>().size = {10, 4, 10};
    zone.GetComponent<BoxCollider>()->trigger = true;
    Car car = MakeCar({0, kRideHeight, 0});
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        car.wheels[i]->object().SetLayer(i < 2 ? kFrontLayer : kRearLayer);
    }
    RunSteps(30);
    EXPECT_FALSE(car.wheels[0]->IsGrounded());
    EXPECT_FALSE(car.wheels[1]->IsGrounded());
    EXPECT_TRUE(car.wheels[2]->IsGrounded());
    EXPECT_TRUE(car.wheels[3]->IsGrounded());
    WheelHit hit;
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, road.GetComponent<Collider>());
    EXPECT_LT(car.body->Rotation().EulerAngles().x, 180) << "the nose dropped";
    EXPECT_GT(car.body->Rotation().EulerAngles().x, 2);
}

/// What each wheel stands on, by name, "" in the air.
std::vector<std::string> GroundsOf(const Car& car) {
    std::vector<std::string> names;
    for (auto* wheel : car.wheels) {
        WheelHit hit;
        names.push_back(wheel->GetGroundHit(hit) && hit.collider ? hit.collider->object().Name() : "");
    }
    return names;
}

// A body's wheels keep what lies around them in the broadphase's fixed tree from one step to the next: what is
// built under a parked car, moved there or taken away, while it enters the fixed tree and after, is stood on at
// every step, as the wheels of a car that never parked would.
TEST_F(CarTest, AParkedCarStandsOnWhatIsBuiltMovedOrTakenAwayUnderItAtEveryStep) {
    Ground({40, 1, 40});
    Car car = MakeCar({0, kRideHeight, 0});
    car.Brake(2000);
    RunSteps(200);  // Settled, with nothing entering the fixed tree for many steps.
    const std::vector<std::string> onGround(4, "Ground");
    ASSERT_EQ(GroundsOf(car), onGround);

    // A board 6 cm thick under the front wheels, then under the rear ones, then gone.
    auto& board = SceneObject::Create("Board");
    board.transform().SetPosition({0, 0.03f, 1.3f});
    board.AddComponent<BoxCollider>().size = {3, 0.06f, 0.8f};
    const struct {
        const char* what;
        float z;  ///< Where the board lies; 0 when it is gone.
        std::vector<std::string> grounds;
    } stages[] = {
        {"built under the front wheels", 1.3f, {"Board", "Board", "Ground", "Ground"}},
        {"moved under the rear wheels", -1.3f, {"Ground", "Ground", "Board", "Board"}},
        {"taken away", 0, onGround},
    };
    for (const auto& stage : stages) {
        if (stage.z == 0) {
            Engine::DestroyNow(board);
        } else {
            board.transform().SetPosition({0, 0.03f, stage.z});
        }
        for (int step = 0; step < 150; ++step) {
            RunSteps(1);
            ASSERT_EQ(GroundsOf(car), stage.grounds) << stage.what << ", step " << step;
        }
    }
}

// A car driving along a road of short tiles goes on finding the tiles ahead, well beyond what lay around its wheels
// when it set off.
TEST_F(CarTest, ACarDrivingOverShortTilesStandsOnTheTileUnderEachWheel) {
    constexpr float kTile = 2;  // m along the road.
    for (int i = 0; i < 200; ++i) {
        auto& tile = SceneObject::Create("Tile" + std::to_string(i));
        tile.transform().SetPosition({0, -0.5f, -10 + kTile * (float(i) + 0.5f)});
        tile.AddComponent<BoxCollider>().size = {10, 1, kTile};
    }
    Car car = MakeCar({0, kRideHeight, 0});
    RunSteps(20);
    car.Motor(1500);
    int checked = 0;
    for (int step = 0; step < 400 && car.body->Position().z < 350; ++step) {
        RunSteps(1);
        for (size_t i = 0; i < car.wheels.size(); ++i) {
            WheelHit hit;
            ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit)) << "wheel " << i << ", step " << step;
            // A point on a seam may belong to either tile.
            const float along = (hit.point.z + 10) / kTile;
            const int under = int(std::floor(along));
            const std::string name = hit.collider->object().Name();
            if (std::fabs(along - std::round(along)) > 1e-3f) {
                ASSERT_EQ(name, "Tile" + std::to_string(under)) << "wheel " << i << ", step " << step;
                ++checked;
            }
        }
    }
    EXPECT_GT(car.body->Position().z, 60) << "it drove far past where it set off";
    EXPECT_GT(checked, 1000);
}

// The tyres grip the ground as it moves under them: a braked car on a deck that glides sideways and then along is
// carried with it, its wheels on the deck whatever the turn of the car.
TEST_F(CarTest, ABrakedCarOnAGlidingDeckIsCarriedAlongWithIt) {
    const struct {
        const char* what;
        Vec3 velocity;  ///< The deck's, m/s, reached over its first second.
        float yaw;      ///< The car's turn on the deck, degrees.
    } cases[] = {
        {"sideways", {2, 0, 0}, 0},
        {"along", {0, 0, 2}, 0},
        {"turned", {1.5f, 0, 1.5f}, 30},
    };
    for (const auto& c : cases) {
        auto& deck = SceneObject::Create("Deck");
        deck.transform().SetPosition({0, -0.25f, 0});
        deck.AddComponent<BoxCollider>().size = {30, 0.5f, 30};
        Body& body = deck.AddComponent<Body>();
        body.SetKinematic(true);
        Car car = MakeCar({0, kRideHeight, 0}, Quat::Euler(0, c.yaw, 0));
        car.Brake(3000);
        RunSteps(30);
        ASSERT_EQ(car.Grounded(), 4) << c.what;
        for (int step = 1; step <= 150; ++step) {
            const float ramp = std::min(1.0f, static_cast<float>(step) / 50);
            body.MovePosition(deck.transform().Position() + c.velocity * (ramp * Engine::Time::kPhysicsStep));
            RunSteps(1);
        }
        const Vec3 slip = car.body->Velocity() - c.velocity;
        EXPECT_LT(Vec3(slip.x, 0, slip.z).Length(), 0.05f) << c.what << ": the car keeps the deck's speed";
        const Vec3 offset = car.body->Position() - deck.transform().Position();
        EXPECT_LT(Vec3(offset.x, 0, offset.z).Length(), 0.1f) << c.what << ": the car stays where it was parked";
        Engine::DestroyNow(*car.root);
        Engine::DestroyNow(deck);
        RunSteps(1);
    }
}

// The grip asks only for what the body's free axes can give: a car that cannot turn stops a slow sideways slide in
// a step or two, and a car held where it stands keeps its driven wheels from spinning.
TEST_F(CarTest, ACarWithFrozenAxesGripsAsItsFreeAxesAllow) {
    Ground({400, 1, 400});
    const struct {
        const char* what;
        Freeze freeze;
        Vec3 velocity;  ///< Given once settled.
        float torque;   ///< On the rear wheels.
    } cases[] = {
        {"no turn", Freeze::RotationX | Freeze::RotationY | Freeze::RotationZ, {0.3f, 0, 0}, 0},
        {"held in place", Freeze::PositionX | Freeze::PositionZ, {}, 300},
    };
    for (const auto& c : cases) {
        Car car = MakeCar({0, kRideHeight, 0});
        car.body->freeze = c.freeze;
        RunSteps(30);
        car.body->SetVelocity(c.velocity);
        car.Motor(c.torque);
        for (int step = 0; step < 6; ++step) {
            RunSteps(1);
            if (step >= 2) {
                EXPECT_LT(std::fabs(car.body->Velocity().x), 1e-3f) << c.what << ", step " << step;
                EXPECT_LT(std::fabs(car.wheels[3]->Rpm()), 0.5f) << c.what << ", step " << step;
            }
        }
        Engine::DestroyNow(*car.root);
    }
}

TEST_F(CarTest, TwoWheelerWithRollAndYawFrozenDrivesAndJumps) {
    Ground({40, 1, 400});
    auto& kicker = SceneObject::Create("Kicker");
    kicker.transform().SetPose({0, -0.5f, 40}, Quat::Euler(-12, 0, 0));
    kicker.AddComponent<BoxCollider>().size = {6, 2, 8};
    Car bike = MakeCar({0, kRideHeight, 0}, {}, {{0, 0, 1.3f}, {0, 0, -1.3f}});
    bike.body->freeze = Freeze::RotationY | Freeze::RotationZ;  // As the bike variants hold their riders.
    RunSteps(30);
    ASSERT_EQ(bike.Grounded(), 2);
    bike.Motor(1500);
    bool flew = false;
    for (int i = 0; i < 600 && bike.body->Position().z < 100; ++i) {
        RunSteps(1);
        flew = flew || (bike.Grounded() == 0 && bike.body->Position().z > 40);
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(bike.body->Position().z, 100);
    EXPECT_GT(bike.root->transform().Up().y, 0.9f) << "upright after the landing";
    EXPECT_LT(std::fabs(bike.body->Position().x), 0.5f);
}

}  // namespace
}  // namespace PhysicsTests

namespace PhysicsTests {
namespace {

TEST_F(CarTest, ADrivingStepAllocatesNothingOnceWarm) {
    // A turning car with a part on a child object, pushing loose crates: every step has contacts, wheel casts and
    // a pose whose scale wobbles in its last bits, none of which may allocate once the world has its sizes.
    Ground({400, 1, 400});
    Car car = MakeCar({0, kRideHeight, 0});
    Engine::DestroyNow(*car.log);
    auto& bonnet = SceneObject::Create("Bonnet", car.root);
    bonnet.transform().SetLocalPosition({0, 0.45f, 1.4f});
    bonnet.AddComponent<BoxCollider>().size = {1.6f, 0.1f, 1.2f};
    for (int i = 0; i < 6; ++i) {
        BoxBody("Crate" + std::to_string(i), {-1.5f + 0.6f * static_cast<float>(i), 0.25f, 6}, {0.5f, 0.5f, 0.5f}, 20);
    }
    car.Motor(500);
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 6;
    RunSteps(120);
    const auto before = Engine::Testing::Allocations();
    RunSteps(60);
    EXPECT_EQ(Engine::Testing::Allocations() - before, 0);
    EXPECT_GT(car.body->Velocity().Length(), 2) << "still driving";

    // A part that moves on its body, as a bike's frame leans, makes the body anew at every step.
    const auto beforeLean = Engine::Testing::Allocations();
    for (int step = 0; step < 30; ++step) {
        bonnet.transform().SetLocalEulerAngles({0, 0, static_cast<float>(step % 10) - 5});
        RunSteps(1);
    }
    EXPECT_EQ(Engine::Testing::Allocations() - beforeLean, 0);
}

}  // namespace
}  // namespace PhysicsTests
