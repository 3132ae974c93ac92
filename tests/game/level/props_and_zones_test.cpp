/*
 * Checks breakable props and trigger zones by building small scenes in code, running frames and
 * reading component state back. A scene is laid out inside the lambda handed to StartWithScene,
 * and every test then looks its objects up again by name once frames have run. Prop tests drive a
 * vehicle into a crate or call EnableRigid directly, while zone tests watch a body's drag,
 * velocity or frozen axes. Static state matters too: GameManager::wasInGameplay decides whether
 * props may break, and all props share KinematicRigid::nextSoundTime.
 */
#include <gtest/gtest.h>

#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/drag_zones.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

class PropsTest : public LevelTest {
protected:
    /// A breakable crate standing on the road at z.
    static KinematicRigid& Prop(const std::string& name, float z, PointsRange points = {0, 0}) {
        Engine::Body& body = Crate(name, {0, 0, z});
        auto& prop = body.object().AddComponent<KinematicRigid>();
        prop.pointsToAdd = points;
        return prop;
    }
};

TEST_F(PropsTest, TheVehicleSmashesAPropLooseAndItTakesTheRelatedOnesAlong) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        KinematicRigid& first = Prop("Crate", 8);
        // Stacked stands at z 30, while a car doing 15 units a second covers about 15 in the one
        // second run, so only the link from the first crate can free it.
        first.relatedKinematics = {&Prop("Stacked", 30)};
        first.addAffectOnKinematicRigidOnCollision = true;
    });
    RunFrames(1);
    auto& crate = *SceneObject::FindNamed("Crate")->GetComponent<KinematicRigid>();
    auto& stacked = *SceneObject::FindNamed("Stacked")->GetComponent<KinematicRigid>();
    EXPECT_TRUE(crate.rigid->Kinematic());
    EXPECT_TRUE(crate.coll->IsTrigger());
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 15});
    RunSeconds(1);
    EXPECT_FALSE(crate.rigid->Kinematic());
    EXPECT_FALSE(crate.coll->IsTrigger());
    EXPECT_FALSE(crate.Enabled()) << "a broken prop never reacts again";
    EXPECT_FALSE(stacked.rigid->Kinematic()) << "related props break with it";
    EXPECT_NE(crate.GetComponent<AffectOnKinematicRigids>(), nullptr) << "it carries the smash on";
}

TEST_F(PropsTest, BeforeTheFirstRunPropsStandStill) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Prop("Crate", 8);
    });
    // Cleared before the first frame, so the prop never sees a run under way. Car speed and crate
    // distance match the smash test, which leaves this flag to explain why the crate holds.
    GameManager::wasInGameplay = false;
    RunFrames(1);
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 15});
    RunSeconds(1);
    auto& crate = *SceneObject::FindNamed("Crate")->GetComponent<KinematicRigid>();
    EXPECT_TRUE(crate.rigid->Kinematic());
    crate.EnableRigid();
    EXPECT_TRUE(crate.rigid->Kinematic()) << "break requests wait for the run too";
}

TEST_F(PropsTest, PointsAreAwardedOnceAndOnlyForAPositiveRange) {
    StartWithScene("Main", [] {
        Prop("Paying", 8, {100, 100});
        // A lower bound of 0 is enough to make a prop pay nothing, even with 500 as the upper one:
        // it gets no tag and AddPoints leaves pointsAdded false.
        Prop("Free", 12, {0, 500});
        Prop("Jump Prop", 16);
    });
    RunFrames(1);
    auto& paying = *SceneObject::FindNamed("Paying")->GetComponent<KinematicRigid>();
    auto& free = *SceneObject::FindNamed("Free")->GetComponent<KinematicRigid>();
    // The tag is there before any AddPoints call, so it marks a prop that can pay, not one that
    // has paid.
    EXPECT_TRUE(paying.object().CompareTag(KinematicRigid::hitPointAddedTag));
    EXPECT_FALSE(free.object().CompareTag(KinematicRigid::hitPointAddedTag));
    paying.AddPoints({0, 0, 0});
    free.AddPoints({0, 0, 0});
    EXPECT_TRUE(paying.pointsAdded);
    EXPECT_FALSE(free.pointsAdded);
    auto& jump = *SceneObject::FindNamed("Jump Prop")->GetComponent<KinematicRigid>();
    jump.SetAsSpecialForJumpTrigger();
    EXPECT_FALSE(jump.ignoreCollisionsWithCar);
    jump.EnableRigid({0, 0, 16});
    EXPECT_FALSE(jump.rigid->Kinematic()) << "the jump trigger's own call still breaks it";
}

TEST_F(PropsTest, TenPropsBrokenAtOnceCrackOnceWithinTheSoundGap) {
    StartWithScene("Main", [] {
        for (int i = 0; i < 10; ++i) {
            Prop("Crate " + std::to_string(i), 10.0f + static_cast<float>(i) * 2);
        }
    });
    RunSeconds(1);
    // Still 0 after a second because nothing has broken yet; game time is already past it, so the
    // first break finds the gap open.
    const float before = KinematicRigid::nextSoundTime;
    EXPECT_EQ(before, 0);
    // No frame runs inside the loop, so game time stands still and one expected value serves all
    // ten. Were each break to add its gap to the last, the second would already read 1.32 past
    // now.
    for (int i = 0; i < 10; ++i) {
        SceneObject::FindNamed("Crate " + std::to_string(i))->GetComponent<KinematicRigid>()->EnableRigid({});
        EXPECT_NEAR(KinematicRigid::nextSoundTime, static_cast<float>(Engine::Time::GameTime()) + 0.66f, 1e-3f)
            << "only the first of them took the gap";
    }
}

TEST_F(PropsTest, ABrokenPropPlaysOneOfItsClipPlayers) {
    StartWithScene("Main", [] {
        SceneObject::Create("Sound").AddComponent<SfxManager>();
        KinematicRigid& crate = Prop("Crate", 8);
        auto& player = crate.object().AddComponent<AudioClipPlayer>();
        player.audioClips = {AudioEntity{}};
        crate.playSound = false;  // Its own players only: the crack would take the shared gap first.
        crate.playAudioClip = true;
        crate.audioClips = {&player};
    });
    RunSeconds(1);
    auto& crate = *SceneObject::FindNamed("Crate")->GetComponent<KinematicRigid>();
    auto& player = *crate.GetComponent<AudioClipPlayer>();
    EXPECT_FALSE(player.playOnStart) << "the prop's players wait for the break";
    // -1 means no clip has been picked yet; without this check the later 0 would not prove that
    // the break caused it.
    ASSERT_EQ(player.lastAudio, -1);
    crate.EnableRigid({});
    EXPECT_EQ(player.lastAudio, 0) << "the break asked the player for a sound";
}

TEST_F(PropsTest, AnUnlikelyPropStaysArmedForTheNextTouch) {
    StartWithScene("Main", [] { Prop("Crate", 8).useProbabilityEnableRigid = true; });
    RunFrames(1);
    auto& crate = *SceneObject::FindNamed("Crate")->GetComponent<KinematicRigid>();
    // Minus one here and one below pin the outcome at both ends, so the test does not hinge on a
    // random roll.
    crate.probabilityEnableRigid = -1;
    crate.EnableRigid({});
    EXPECT_TRUE(crate.rigid->Kinematic());
    EXPECT_TRUE(crate.Enabled());
    crate.probabilityEnableRigid = 1;
    crate.EnableRigid({});
    EXPECT_FALSE(crate.rigid->Kinematic());
}

class ZonesTest : public LevelTest {};

TEST_F(ZonesTest, TheLandingBrakeThickensTheAirOnTheGroundAndThinsItInFlight) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        auto& brake = Zone<AddDragTrigger>("Brake", {0, 0, 0}, {20, 10, 20});
        // Drag moves 2 per second toward 1, so half a second on the ground is enough to go from 0
        // to 1.
        brake.towardSpeed = 2;
        brake.targetDrag = 1;
        brake.velocityToBreaking = 0;
    });
    RunFrames(2);
    auto& vehicle = *SceneObject::FindNamed("Car")->GetComponent<RearWheelDrive>();
    // The test sets the vehicle's ground and flight state itself, starting on the ground: the vehicle's own step,
    // which reads them off its wheels (it has none, so it would always be in the air), stays off.
    vehicle.SetEnabled(false);
    vehicle.allWheelsInAir = false;
    Engine::Body& body = *vehicle.rigid;
    RunSeconds(0.5);
    EXPECT_EQ(body.Drag(), 0) << "nothing happens before the jump";
    vehicle.afterJump = true;
    RunSeconds(0.5);
    EXPECT_NEAR(body.Drag(), 1, 0.05f);
    vehicle.allWheelsInAir = true;
    // In the air drag falls at the same rate: 0.25 s times 2 takes 0.5 off, from 1 down to 0.5.
    RunSeconds(0.25);
    EXPECT_NEAR(body.Drag(), 0.5f, 0.05f);
    EXPECT_FALSE(vehicle.braking);
    vehicle.allWheelsInAir = false;
    auto& brake = *SceneObject::FindNamed("Brake")->GetComponent<AddDragTrigger>();
    // With the threshold at 0 the standing car did not count as slow; at 50 it is well below, so
    // one frame sets the flag.
    brake.velocityToBreaking = 50;
    RunFrames(1);
    EXPECT_TRUE(vehicle.braking) << "a slow vehicle starts its braking";
}

TEST_F(ZonesTest, ClampedSpeedKeepsItsDirection) {
    StartWithScene("Main", [] {
        Engine::Body& body = Crate("Ball", {0, 50, 0});
        body.useGravity = false;
        body.object().AddComponent<ClampVelocity>().maxMagnitude = 30;
    });
    RunFrames(1);
    Engine::Body& body = *SceneObject::FindNamed("Ball")->GetComponent<Engine::Body>();
    // The length is 50, so the clamp to 30 scales both parts by 0.6, to 24 and 18. Clamping each
    // axis alone would give 30 and 30 and turn the direction.
    body.SetVelocity({0, 40, 30});
    RunFrames(1);
    const Vec3 v = body.Velocity();
    EXPECT_NEAR(v.y, 24, 0.01f);
    EXPECT_NEAR(v.z, 18, 0.01f);
}

TEST_F(ZonesTest, ARotationFreezeHoldsFromTheFirstEntryToTheLastExit) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<FreezeRotationTrigger>("Freeze", {0, 0, 10}, {8, 8, 4}).freezeX = true;
    });
    RunFrames(1);
    Engine::Body& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    body.SetVelocity({0, 0, 10});
    // At 10 units a second the car is near z 10 after one second, the middle of the zone, and near
    // z 20 after two, beyond it.
    RunSeconds(1);
    EXPECT_TRUE(Engine::HasAny(body.Frozen(), Engine::Freeze::RotationX));
    RunSeconds(1);
    EXPECT_EQ(body.Frozen(), Engine::Freeze::None) << "its own flags come back";
}

}  // namespace
