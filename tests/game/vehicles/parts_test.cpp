// The vehicle's smaller parts: skid marks, suspension, the static read-outs, the track markers and the crawl limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/render/mesh.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/easy_suspension.hpp"
#include "tests/game/vehicles/vehicle_test.hpp"

namespace VehicleTests {
namespace {

class PartsTest : public VehicleTest {
protected:
    // Size and width are set while the object is inactive, so they are in place before the
    // component comes up and sizes its ring.
    Skidmarks& Marks(int maxMarks = 1024, float width = 0.275f) {
        auto& object = SceneObject::Create("Skidmarks");
        object.SetActive(false);
        auto& marks = object.AddComponent<Skidmarks>();
        marks.maxMarks = maxMarks;
        marks.markWidth = width;
        object.SetActive(true);
        return marks;
    }
    // Triangles that are not drawn stay in the index list with their corners collapsed onto one
    // vertex, so the length of the list says nothing. A triangle counts as drawn when its first
    // two indices differ.
    static size_t DrawnTriangles(Skidmarks& marks) {
        size_t drawn = 0;
        const auto triangles = marks.GetMesh()->Triangles();
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            drawn += triangles[t] != triangles[t + 1] ? 1 : 0;
        }
        return drawn;
    }
};

TEST_F(PartsTest, ATrailStartsDrawsNothingTooCloseAndASegmentAtItsSpacing) {
    auto& marks = Marks();
    // The last argument is the index of the trail's previous section, with -1 for none; the return
    // value is the index to pass next time.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, 0.5f, -1), 0) << "a trail's start";
    // The previous index comes back unchanged, so a caller can keep passing on the result without
    // breaking the trail.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.05f}, 0.5f, 0), 0) << "closer than the spacing: nothing added";
    EXPECT_EQ(marks.NumMarks(), 1);
    RunFrames(1);
    EXPECT_EQ(DrawnTriangles(marks), 0u);
    // 0.2 from the last section is far enough for a new one, which joins section 0 into the first
    // segment.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.2f}, 0.5f, 0), 1);
    RunFrames(1);
    EXPECT_EQ(DrawnTriangles(marks), 2u) << "one segment, two triangles";
    const auto& second = marks.Sections()[1];
    // The edges lie half the width to either side of the centre, so they are 0.275 apart.
    EXPECT_NEAR(std::abs(second.posl.x - second.posr.x), 0.275f, 1e-5f);
    EXPECT_NEAR(second.pos.y, -0.02f, 1e-6f) << "lifted along the default normal, which points down";
    EXPECT_EQ(marks.Sections()[0].posl.x, second.posl.x) << "a trail's start takes its edges from the next section";
    // Frames here are not drawn: the mesh catches up with the ring when it is asked for.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.4f}, 0.5f, 1), 2);
    EXPECT_EQ(DrawnTriangles(marks), 4u);
}

TEST_F(PartsTest, OnlySegmentsWithAVisibleEndAreDrawn) {
    // A trail's intensities along its sections, and the segments between them that show anything: a wheel in
    // the air or rolling without a skid leaves sections of intensity 0.
    struct Case {
        std::vector<float> intensities;
        size_t segments;
    };
    // A segment shows when either of its ends has intensity. In the second case the single 0.5 is
    // shared by the two segments beside it. In the last case there are three segments, and the
    // middle one has 0 at both ends and is left out.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},
        {{0, 0, 0.5f, 0, 0}, 2},
        {{0.5f, 0.5f, 0.5f}, 2},
        {{0.01f, 0, 0, 0.01f}, 2},
    };
    for (const Case& c : cases) {
        // Fresh marks for each case, so that no segments of the previous case are counted.
        auto& marks = Marks();
        int last = -1;
        for (size_t i = 0; i < c.intensities.size(); ++i) {
            // The sections are 0.5 apart, beyond the minimum spacing, so each call adds one and
            // its index links the next.
            last = marks.AddSkidMark({0, 0, 0.5f * static_cast<float>(i)}, c.intensities[i], last);
        }
        EXPECT_EQ(DrawnTriangles(marks), 2 * c.segments) << c.intensities.size() << " sections, case "
                                                         << &c - cases;
        const auto colors = marks.GetMesh()->Colors();
        const auto triangles = marks.GetMesh()->Triangles();
        // Drawn triangles are expected at the front of the list, so the walk stops at the first
        // collapsed one.
        for (size_t t = 0; t + 2 < triangles.size() && triangles[t] != triangles[t + 1]; t += 3) {
            // One corner with alpha above 0 is enough, since the colour is blended across the
            // triangle.
            const float alpha = std::max({colors[triangles[t]].a, colors[triangles[t + 1]].a,
                                          colors[triangles[t + 2]].a});
            EXPECT_GT(alpha, 0) << "a drawn triangle shows something, case " << &c - cases;
        }
    }
}

TEST_F(PartsTest, MarksAreRefusedWithoutWidthOrWithNegativeIntensity) {
    // Without width a section has no area, so both a trail's start and a continuation return -1
    // and the mesh stays empty.
    auto& narrow = Marks(1024, 0);
    EXPECT_EQ(narrow.AddSkidMark({0, 0, 0}, 0.5f, -1), -1);
    EXPECT_EQ(narrow.AddSkidMark({0, 0, 1}, 0.5f, 0), -1);
    RunFrames(1);
    EXPECT_EQ(narrow.GetMesh()->VertexCount(), 0u) << "never rebuilt";
    auto& marks = Marks();
    // A negative intensity is refused outright, while one above 1 is accepted and capped.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, -0.1f, -1), -1);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, 3, -1), 0);
    EXPECT_FLOAT_EQ(marks.Sections()[0].intensity, 1) << "intensity is capped at 1";
}

TEST_F(PartsTest, TheRingReusesItsOldestSlotAndDropsSegmentsWhosePredecessorLeftIt) {
    auto& marks = Marks(8);
    int last = -1;
    for (int i = 0; i < 9; ++i) {
        // Nine sections go into eight slots, so the ninth, index 8, lands in slot 8 % 8 = 0 and
        // overwrites the oldest.
        last = marks.AddSkidMark({0, 0, 0.5f * i}, 1, last);
    }
    // The returned index keeps counting past the ring's size; only the slot wraps around. That is
    // how an old predecessor can be told from the new section in its slot. Six segments remain, at
    // two triangles each.
    EXPECT_EQ(last, 8);
    EXPECT_EQ(marks.Sections()[0].lastIndex, 7) << "slot 0 now holds section 8";
    RunFrames(1);
    // A segment is drawn while its predecessor is less than a ring's length behind the newest count (9):
    // predecessors 2..7 qualify, 0 and 1 do not.
    EXPECT_EQ(DrawnTriangles(marks), 12u);
}

TEST_F(PartsTest, SuspensionFollowsEachWheelsShareOfTheMass) {
    Block("Ground", {0, -0.5f, 0}, {30, 1, 30});
    auto& root = SceneObject::Create("Heavy");
    root.transform().SetPosition({0, 0.8f, 0});
    root.AddComponent<Engine::BoxCollider>().size = {1.8f, 0.5f, 4};
    auto& body = root.AddComponent<Engine::Body>();
    body.mass = 4000;
    std::vector<Engine::WheelCollider*> wheels;
    // The wheels sit symmetrically around the centre, so the 4000 is shared evenly at about 1000
    // per wheel.
    for (const Vec3 at : {Vec3{-0.8f, 0, 1.3f}, Vec3{0.8f, 0, 1.3f}, Vec3{-0.8f, 0, -1.3f}, Vec3{0.8f, 0, -1.3f}}) {
        auto& node = SceneObject::Create("Wheel", &root);
        node.transform().SetLocalPosition(at);
        wheels.push_back(&node.AddComponent<Engine::WheelCollider>());
    }
    root.AddComponent<EasySuspension>();
    // The body needs time to settle on its wheels before the sprung masses are steady enough to
    // compare.
    RunFrames(60);
    for (auto* wheel : wheels) {
        const float m = wheel->SprungMass();
        EXPECT_NEAR(m, 1000, 50);
        // For a mass of 1000 the spring is 100000, the damper 2 × 0.8 × √(100000 × 1000) = 16000
        // and the distance 9810 / 50000 = 0.1962. The mass cancels out of the distance, so it is
        // the same for light and heavy cars.
        EXPECT_NEAR(wheel->suspensionSpring.spring, 100 * m, 1) << "(√m × 10)²";
        EXPECT_NEAR(wheel->suspensionSpring.damper, 16 * m, 1) << "2 × 0.8 × √(spring × m)";
        EXPECT_NEAR(wheel->suspensionDistance, m * 9.81f / (0.5f * 100 * m), 1e-4f);
    }
}

TEST_F(PartsTest, WithoutAVehicleTheStaticsGiveTheirNeutralValues) {
    EXPECT_EQ(RearWheelDrive::Velocity().Length(), 0);
    EXPECT_EQ(RearWheelDrive::WorldPos().Length(), 0);
    EXPECT_FLOAT_EQ(RearWheelDrive::BoostStartSoundPitch().x, 0.95f);
    EXPECT_FLOAT_EQ(RearWheelDrive::BoostStartSoundPitch().y, 1.05f);
    EXPECT_FLOAT_EQ(RearWheelDrive::AvailableBoostTimeNormalized(), 1);
    // With no vehicle to act on, these two calls just have to return.
    RearWheelDrive::SetCollisionsIgnore(true, {nullptr});
    RearWheelDrive::SetMaxTorque(10);
    // Without a car the minimum speed counts as reached, so a caller asking this sees no crawling.
    EXPECT_TRUE(RearWheelDrive::IsMinVelocityReached());
}

TEST_F(PartsTest, TheBoostFractionOfACarWithoutBoostTimeIsFull) {
    auto& vehicle = BuildCar();
    // A target of 0 is the case under test: the fraction would be 0 / 0 without a special case.
    // With a target of 2 and 0.5 left it is 0.25.
    ASSERT_EQ(vehicle.targetFlyingBoostTime, 0);
    EXPECT_FLOAT_EQ(RearWheelDrive::AvailableBoostTimeNormalized(), 1) << "not a division by zero";
    EXPECT_FLOAT_EQ(vehicle.boostTimeNormalized(), 1);
    vehicle.targetFlyingBoostTime = 2;
    vehicle.currentFlyingBoostTime = 0.5f;
    EXPECT_FLOAT_EQ(RearWheelDrive::AvailableBoostTimeNormalized(), 0.25f);
}

TEST_F(PartsTest, TiltNormAndInputSwitches) {
    auto& vehicle = BuildCar();
    struct Case {
        float range, tilt, norm;
    };
    // The tilt is mapped from -range..range to 0..1, as (tilt + range) / (2 × range): a tilt of 0
    // in a range of 90 gives 90 / 180 = 0.5. A range of 0 gives 0 instead of dividing by zero.
    for (const Case c : {Case{90, -90, 0}, Case{90, 0, 0.5f}, Case{90, 90, 1}, Case{0, 10, 0}}) {
        vehicle.inputRotationMinMax = c.range;
        vehicle.inputRotationZ = c.tilt;
        EXPECT_FLOAT_EQ(vehicle.targetInputRotationNorm(), c.norm) << c.range << " " << c.tilt;
    }
    // Both switches are on, yet the answer stays false until the game loop flag is set as well.
    vehicle.useRotationOnlyWhenTurn = true;
    vehicle.useInputRotation = true;
    EXPECT_FALSE(vehicle.CanUseRotateOnInput()) << "not before the level list was finished once";
    vehicle.canUseTurnOnInputForGameLoop = true;
    EXPECT_TRUE(vehicle.CanUseRotateOnInput());
}

TEST_F(PartsTest, AdditionalEventsRaiseTheStaticEventOnlyWhenGlobal) {
    RearWheelDrive::AdditionalEvents events;
    int own = 0;
    int global = 0;
    // One handler sits on this instance and the others on the static events shared by all
    // instances, so the two counters show which side was raised.
    events.CarJumpEvent.Handlers().Add([&] { ++own; });
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add([&] { ++global; });
    RearWheelDrive::AdditionalEvents::OnCollisionEvent.Add([&] { ++global; });
    events.OnCollision(false);
    EXPECT_EQ(global, 0);
    // The instance's own handlers run whatever the argument is; the argument decides whether the
    // static event follows.
    events.OnCarJump(false);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(global, 0);
    events.OnCarJump(true);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(global, 1);
}

TEST_F(PartsTest, ASecondJumpMarkerCallRaisesNoSecondEventButStillHardensItsColliders) {
    auto& edge = Gate<JumpTrigger>("Edge", {0, 1, 0});
    edge.disableIsTriggerOnCollider = true;
    int jumps = 0;
    int afters = 0;
    JumpTrigger::OnJumpEvent.Add([&] { ++jumps; });
    JumpTrigger::OnAfterJumpEvent.Add([&] { ++afters; });
    RunFrames(1);
    auto* collider = edge.GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(collider->IsTrigger());
    edge.TriggerNow();
    edge.TriggerAfter();
    // The collider is made a trigger again so that the effect of the second round can be seen;
    // otherwise it would still be solid from the first.
    collider->SetTrigger(true);
    edge.TriggerNow();
    edge.TriggerAfter();
    // Both events stay at one although both methods ran twice.
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(afters, 1);
    EXPECT_FALSE(collider->IsTrigger()) << "the collider step runs again";
}

TEST_F(PartsTest, ACarCrawlingTooLongEndsTheRun) {
    BuildTrack();
    BuildManagers(DefaultUpgrades());
    auto& vehicle = BuildCar();
    auto& limit = vehicle.object().AddComponent<VehicleEndGameConditions>();
    int ended = 0;
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add([&] { ++ended; });
    // No input is pressed, so the car stands still and the crawl time adds up from here.
    StartRun(vehicle);
    RunSeconds(3.9);
    EXPECT_EQ(ended, 0);
    // The timer is close to its limit, so the missing event means that the limit is not reached
    // yet, not that nothing is being timed.
    EXPECT_GT(limit.minVelocityTime, 3.5f);
    RunSeconds(0.3);
    EXPECT_EQ(ended, 1) << "a standing car ends its run after 4 s";
    // The car still stands, and the end must not be reported a second time.
    RunSeconds(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(PartsTest, TheSpeedCapSlowsAFastCarInTheSameFrame) {
    BuildTrack();
    BuildManagers(DefaultUpgrades());
    auto& vehicle = BuildCar();
    vehicle.useSpeedLimitClamp = true;
    StartRun(vehicle);
    // The limit is in km/h and the body's velocity in m/s: 90 / 3.6 = 25, while the car is set to
    // 30, which is 108 km/h. The values are set after StartRun so that starting the run cannot
    // replace them.
    vehicle.speedLimitValue = 90;
    vehicle.rigid->SetVelocity({0, 0, 30});
    RunFrames(1);
    EXPECT_NEAR(vehicle.rigid->Velocity().Length(), 25, 0.6f);
}

TEST_F(PartsTest, HitSoundsKeepTheirGapAndFadeWithTheCamerasDistance) {
    auto& vehicle = BuildCar({0, 0.7f, 0});
    auto& camera = SceneObject::Create("Camera").AddComponent<CameraMove>();
    EXPECT_TRUE(vehicle.PlayHitSound(600));
    EXPECT_FALSE(vehicle.PlayHitSound(600)) << "within 0.15 s";
    // 0.2 s is past the gap of 0.15 s, so the next sound is allowed, even for a hit of strength 0.
    RunSeconds(0.2);
    EXPECT_TRUE(vehicle.PlayHitSound(0));
    struct Case {
        float distance, volume;
    };
    for (const Case c : {Case{5, 1}, Case{10, 0.67f}, Case{20, 0.34f}, Case{40, 0}}) {
        // The camera is placed straight ahead of the car, so the offset along z is the whole
        // distance. The volume is read at once, with no frame between that could move the camera.
        camera.transform().SetPosition(vehicle.transform().Position() + Vec3{0, 0, c.distance});
        EXPECT_NEAR(vehicle.GetHitSoundVolume(), c.volume, 1e-4f) << c.distance;
    }
}

TEST_F(PartsTest, TheFlightDistanceRoundsHalvesToEven) {
    auto& vehicle = BuildCar({0, 0.7f, 0});
    struct Case {
        float metres;
        int shown;
    };
    // 2.5 goes down to 2 and 3.5 up to 4, as halves go to the even neighbour; rounding halves away
    // from zero would give 3 and 4. The -0.5 case has the car behind its starting point and gives
    // 0.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{7.4f, 7}}) {
        // The start of the hop is moved back instead of the car, so the distance covered is
        // exactly the case's metres.
        vehicle.startHopPos = vehicle.rigid->Position() - Vec3{0, 0, c.metres};
        vehicle.CalculateDistance();
        EXPECT_EQ(vehicle.currentDistance, c.shown) << c.metres;
    }
}

}  // namespace
}  // namespace VehicleTests

namespace VehicleTests {
namespace {

class ShippedSkidmarksTest : public Engine::Testing::EngineTest {};

TEST_F(ShippedSkidmarksTest, TheTemplateDrawsMarksFacingUpAboveTheGround) {
    // The root must be set before the scene callback loads the template.
    Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
    Engine::Resources::SetVariant("Marvesh");
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Effects/Skidmarks")->Instantiate(); });
    RunFrames(1);
    auto* marks = Skidmarks::Instance();
    ASSERT_NE(marks, nullptr);
    const int start = marks->AddSkidMark({0, 0, 0}, 1, -1);
    // The second section is 1 from the first, far enough to form a segment, so the mesh has
    // something to draw.
    marks->AddSkidMark({0, 0, 1}, 1, start);
    RunFrames(1);
    // Marks made in code sink below the ground because their default normal points down; the
    // shipped template has to turn the normal up.
    EXPECT_GT(marks->Sections()[1].pos.y, 0) << "lifted above the ground";
    ASSERT_NE(marks->GetMesh(), nullptr);
    EXPECT_GT(marks->GetMesh()->VertexCount(), 0u);
    auto* renderer = marks->object().GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_TRUE(renderer->SharedMaterial()->IsTransparent()) << "the marks fade by their vertex alpha";
}

}  // namespace
}  // namespace VehicleTests
