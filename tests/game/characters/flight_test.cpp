// The rider's flight, launch parameters, hits, landing, water and hit sounds.
#include "engine/animation/animation_player.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/characters/rider_test.hpp"

namespace RiderTests {
namespace {

// The variant is chosen after the base SetUp and before a test calls BuildWorld, so the rider is
// built with this variant already in force.
class FlyingRiderTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Sorvane);
    }
};

TEST_F(FlyingRiderTest, SquashKeepsTheModelBetweenThreeQuartersAndFullHeight) {
    BuildWorld();
    ASSERT_NE(controller->constantForce.Get(), nullptr) << "a flying rider is pushed by its own force";
    const Vec3 authored = controller->GetComponent<Engine::BoxCollider>()->size;
    // Only the width is narrowed for falling: an authored x of 1 becomes 0.7, while y and z stay
    // as authored.
    EXPECT_EQ(controller->colliderSizeFalling, (Vec3{0.7f * authored.x, authored.y, authored.z}));
    // Both scales passed in lie outside the permitted range, so each shows one end of the clamp:
    // 0.5 is raised to 0.75, and 1.3 is cut to 1.
    controller->SetAnimTransScale(0.5f);
    EXPECT_FLOAT_EQ(controller->animTrans->LocalScale().y, 0.75f);
    controller->SetAnimTransScale(1.3f);
    EXPECT_FLOAT_EQ(controller->animTrans->LocalScale().y, 1.0f);
}

TEST_F(FlyingRiderTest, FlightLoopFadesInOverHalfASecondOnceStartIsOver) {
    for (const bool waveHands : {false, true}) {
        // The world is built anew for each pass, so the second loop clip is measured from a fresh
        // start and not from whatever the first pass left playing.
        BuildWorld();
        controller->flyWaveHands = waveHands;
        const char* loopName = waveHands ? "FlyWaveHandsLoop" : "FlyingLoop";
        controller->StartDriving();
        auto& loop = *controller->anim->State(loopName);
        int frames = 0;
        // The 120 frames, two seconds at 60 a second, only keep a loop clip that never starts from
        // hanging the test; the assertion below then reports it.
        while (!controller->anim->IsPlaying(loopName) && frames < 120) {
            RunFrames(1);
            ++frames;
        }
        ASSERT_TRUE(controller->anim->IsPlaying(loopName)) << loopName;
        EXPECT_FALSE(controller->anim->IsPlaying("Start")) << loopName;
        EXPECT_GT(frames, 10) << "it waits for \"Start\"";
        // The fade may already be under way on the frame that first sees the loop playing, so the
        // growth is measured from here and not from zero. At 60 frames a second, 15 frames are
        // 0.25 s, and 0.25 / 0.5 gives a gain of 0.5.
        const float before = loop.weight;
        RunFrames(15);
        EXPECT_NEAR(loop.weight - before, 0.5f, 0.01f) << loopName << ": a quarter of a second of a half-second fade";
    }
}

TEST_F(FlyingRiderTest, PressToFlyLetGoToFallDragToRoll) {
    BuildWorld();
    GameManager::inGameplay = true;
    controller->flyingConstantForce = {0, 30, 10};
    controller->fallingConstantForce = {0, -5, 2};
    controller->maxUpVelocity = 100;
    // With both delays at zero, the press and the drag below count as soon as they arrive; a delay
    // left in place could swallow them within the few frames the test allows.
    controller->delayRotationAfterStart = 0;
    controller->delayInputAfterStart = 0;
    controller->bypasFirstFlyingChange = false;
    controller->EnableRagdoll(false);  // The flying rider is the vehicle's body once it is let go.
    // The rider is let go about half a second after EnableRagdoll(false), as the flying release
    // test measures, so 0.6 s puts the press after that moment.
    RunSeconds(0.6);
    auto* box = controller->GetComponent<Engine::BoxCollider>();

    Engine::Input::PointerDown({100, 400});
    RunFrames(2);
    EXPECT_TRUE(controller->bFlying);
    // Force and collider size change together with bFlying. Both are compared here and again after
    // the release, so a switch that updates just one of them is caught.
    EXPECT_EQ(controller->constantForce->force, (Vec3{0, 30, 10}));
    EXPECT_EQ(box->size, controller->colliderSizeFlying);
    // Either clip is accepted, because two frames after the press the rider may still be
    // stretching its arms or may already be in the loop.
    EXPECT_TRUE(controller->anim->IsPlaying("ArmsOut") || controller->anim->IsPlaying("FlyingLoop"));
    // The pointer moves from x 100 to x 600 at an unchanged height, so the roll can come from
    // sideways drag alone.
    Engine::Input::PointerMove({600, 400});
    RunFrames(2);
    EXPECT_FLOAT_EQ(controller->flyingRotationEuler.z, 90) << "500 pixels of drag roll it by the most, 90 degrees";

    Engine::Input::PointerUp();
    RunFrames(2);
    EXPECT_FALSE(controller->bFlying);
    EXPECT_EQ(controller->constantForce->force, (Vec3{0, -5, 2}));
    EXPECT_EQ(box->size, controller->colliderSizeFalling);
}

TEST_F(FlyingRiderTest, HardModePushesSidewaysWithTheRoll) {
    BuildWorld();
    controller->hardMode = true;
    controller->EnableRagdoll(false);
    // The z meant here is the quaternion's component, not an angle: half of 11.478 degrees is
    // 5.739 degrees, whose sine is 0.1.
    controller->transform().SetRotation(Engine::Quat::Euler(0, 0, 11.478f));  // A rotation whose z is 0.1.
    // The falling force has no x part, so it can add nothing to the sideways push compared at the
    // end.
    controller->fallingConstantForce = {0, -5, 0};
    controller->bFlying = true;
    GameManager::inGameplay = true;
    controller->delayRotationAfterStart = 0;
    controller->delayInputAfterStart = 0;
    RunFrames(1);
    // The sine is taken of the quaternion component 0.1 itself, which gives -666 * 0.0998, about
    // -66.5. A positive roll therefore pushes towards negative x.
    EXPECT_NEAR(controller->turnForce.x, -666 * std::sin(0.1f), 0.5f);
    EXPECT_NEAR(controller->constantForce->force.x, controller->turnForce.x, 1e-3f);
}

TEST_F(FlyingRiderTest, PhysicsReleaseGivesTheSquashedModelItsHeightBack) {
    BuildWorld();
    // 0.8 lies inside the permitted range, so the model really is squashed when the ragdoll takes
    // over and the return to full scale can be seen.
    controller->SetAnimTransScale(0.8f);
    controller->EnableRagdoll(true);
    EXPECT_EQ(controller->animTrans->LocalScale(), Vec3::One());
}

TEST_F(FlyingRiderTest, FlyingReleaseLetsTheRiderGoAfterHalfASecond) {
    BuildWorld(8);
    controller->EnableRagdoll(false);
    // Leaving the vehicle happens inside the call itself, with no frame in between; becoming a
    // moving body comes later.
    EXPECT_EQ(controller->object().Parent(), nullptr);
    // The two waits of 0.3 s bracket the half second: at 0.3 s the rider must still be held, and
    // at 0.6 s it must be free.
    RunSeconds(0.3);
    EXPECT_FALSE(controller->animatedRagdollEnabled);
    RunSeconds(0.3);
    EXPECT_TRUE(controller->animatedRagdollEnabled);
    EXPECT_FALSE(controller->rigid->Kinematic());
    // Just after the release the collider is still a trigger, so the rider passes through things,
    // such as the vehicle it has just left, instead of bouncing off them.
    EXPECT_TRUE(controller->collider->IsTrigger());
    // This wait has to cover both the time until the collider is solid again and the fall to the
    // first contact.
    RunSeconds(1.5);
    EXPECT_TRUE(controller->physicRagdollEnabled) << "solid again, its first hit makes it the ragdoll";
}

class LaunchParametersTest : public RiderTest {
protected:
    // Builds a world of the given variant with a level whose launch and flight velocities are
    // known exactly.
    void BuildLevel(MultiProjectTypeEnum type) {
        UseVariant(type);
        BuildWorld();
        auto& level = SceneObject::Create("LevelUpgrades");
        // The object stays inactive while LevelUpgrades is added and filled in, so the component
        // first wakes with these velocities and not with its defaults.
        level.SetActive(false);
        auto& upgrades = level.AddComponent<LevelUpgrades>();
        // Equal minimum and maximum leave a single possible value, so a pick from the range can be
        // compared exactly.
        upgrades.startVelocityMin = upgrades.startVelocityMax = {0, 4, 20};
        upgrades.flyingVelocityMin = upgrades.flyingVelocityMax = {0, 9, 3};
        level.SetActive(true);
        RunFrames(1);
    }
};

TEST_F(LaunchParametersTest, LaunchSpeedFollowsThePowerExceptWhereTheGameIgnoresIt) {
    struct Case {
        MultiProjectTypeEnum type;
        Vec3 expected;
    };
    // At power 0.5 the first variant launches at half of {0, 4, 20}, which is {0, 2, 10}; the
    // second ignores the power and keeps the full velocity.
    for (const Case c :
         {Case{MultiProjectTypeEnum::Talvessa, {0, 2, 10}}, Case{MultiProjectTypeEnum::Pemvaro, {0, 4, 20}}}) {
        BuildLevel(c.type);
        PowerIndicator::power = 0.5f;
        controller->SetBoostParameters();
        EXPECT_EQ(controller->startingVelocity, c.expected) << static_cast<int>(c.type);
        // The flight force is the same in both variants, so the power scales the launch and leaves
        // the flight alone.
        EXPECT_EQ(controller->flyingConstantForce, (Vec3{0, 9, 3}));
        // Ignoring the start velocity overrides both kinds of variant: the next SetBoostParameters
        // gives zero, whatever the power.
        controller->SetIgnoreStartVelocity(true);
        controller->SetBoostParameters();
        EXPECT_EQ(controller->startingVelocity, Vec3{});
    }
    // The power is static and outlives this test, so it is put back to full for the tests that
    // follow.
    PowerIndicator::power = 1;
}

TEST_F(LaunchParametersTest, FirstLevelOfSomeGamesLaunchesAtFullPower) {
    BuildLevel(MultiProjectTypeEnum::Zephon);
    PowerIndicator::power = 0.25f;
    controller->SetBoostParameters();
    // SetBoostParameters raises the shared power itself to 1 instead of merely passing over it.
    // Scaled by 0.25, the launch would have been {0, 1, 5}.
    EXPECT_EQ(PowerIndicator::power, 1.0f);
    EXPECT_EQ(controller->startingVelocity, (Vec3{0, 4, 20}));
}

class DownhillRiderTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Lorquin);
    }
};

TEST_F(DownhillRiderTest, SpeedIsCappedAt55) {
    BuildWorld();
    controller->EnableRagdoll(false);
    // Made dynamic by hand, the body moves at once without waiting out the release delay. With
    // gravity off as well, its speed stays as set unless the cap changes it.
    controller->rigid->SetKinematic(false);
    controller->rigid->SetUseGravity(false);
    controller->rigid->SetVelocity({0, 0, 54.9f});
    RunFrames(1);
    EXPECT_NEAR(controller->rigid->Velocity().z, 54.9f, 0.05f);
    // The length of {0, 48, 64} is 80, so the cap scales it by 55 / 80 to {0, 33, 44}. The ratio
    // of y to z stays 0.75, which clamping the axes one by one would not keep.
    controller->rigid->SetVelocity({0, 48, 64});
    RunFrames(1);
    EXPECT_NEAR(controller->rigid->Velocity().Length(), 55, 0.05f);
    EXPECT_NEAR(controller->rigid->Velocity().y / controller->rigid->Velocity().z, 0.75f, 0.01f) << "same direction";
}

TEST_F(RiderTest, HapticFollowsTheMassOfWhatTheRiderHits) {
    BuildWorld();
    VibrationController::vibrationEnabled = true;
    struct Case {
        float mass;
        Engine::HapticStrength kind;
    };
    // The masses sit on and just above each limit: 20 still counts as light and 100 still as
    // medium, so both limits belong to the weaker side.
    for (const Case c : {Case{20, Engine::HapticStrength::Light}, Case{20.5f, Engine::HapticStrength::Medium},
                         Case{100, Engine::HapticStrength::Medium}, Case{100.5f, Engine::HapticStrength::Heavy}}) {
        auto& thing = SceneObject::Create("Thing");
        auto& body = thing.AddComponent<Engine::Body>();
        body.mass = c.mass;
        // No game time passes between the cases, so the time gate left by one hit could hold back
        // the next unless it is opened again.
        Vibration::allowNextSlightVibeTime = 0;
        controller->DoHitVibration(body);
        // Has to be an assertion that stops the test, since reading the last entry of an empty
        // list is undefined.
        ASSERT_FALSE(Engine::Device::Vibrations().empty());
        EXPECT_EQ(Engine::Device::Vibrations().back(), c.kind) << c.mass;
    }
}

TEST_F(RiderTest, WaterSlowsTheWholeRagdoll) {
    BuildWorld(8);
    controller->EnableRagdoll(true);
    for (auto& body : controller->ragdollChildsRigids) {
        body->SetVelocity({8, 0, 4});
    }
    controller->EnableWaterVelocity();
    // The root is one of the bones and is slowed once like the others.
    for (auto& body : controller->ragdollChildsRigids) {
        // Water leaves a quarter of the speed, so {8, 0, 4} becomes {2, 0, 1}. A bone slowed twice
        // would show {0.5, 0, 0.25}. No frame runs in between, so drag and gravity have not yet
        // touched the values and they can be compared exactly.
        EXPECT_EQ(body->Velocity(), (Vec3{2, 0, 1}));
        EXPECT_EQ(body->Drag(), 2);
        EXPECT_EQ(body->AngularDrag(), 2);
    }
    // The new velocity replaces the old one; added to it, the result would be {2, 12, 1}.
    controller->SetWholeRagdollVelocity({0, 12, 0});
    for (auto& body : controller->ragdollChildsRigids) {
        EXPECT_EQ(body->Velocity(), (Vec3{0, 12, 0}));
    }
}

class LandingRiderTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Nimbrel);
    }
};

TEST_F(LandingRiderTest, WonRunEndsOnItsFeetInsteadOfAsARagdoll) {
    BuildWorld(6);
    auto& level = SceneObject::Create("LevelUpgrades");
    level.AddComponent<LevelUpgrades>();
    GameManager::inGameplay = true;
    GameManager::win = true;
    controller->EnableRagdoll(false);
    // Long enough for the half-second release to be over, so the contact with the wall meets a
    // rider that is already flying.
    RunSeconds(1.2);
    ASSERT_TRUE(controller->animatedRagdollEnabled);
    controller->transform().SetPosition({0, 4, 20});
    auto& wall = SceneObject::Create("Wall");
    // The wall is 0.2 thick, so its near face is at z 20.4, just in front of the rider placed at z
    // 20.
    wall.transform().SetPosition({0, 4, 20.5f});
    wall.AddComponent<Engine::BoxCollider>().size = {4, 4, 0.2f};
    RunFrames(10);
    EXPECT_FALSE(controller->physicRagdollEnabled) << "a won run lands instead";
    // With collider and gravity both off, the wall no longer stops the rider and it no longer
    // falls freely; the landing brings it from height 4 down to about 1.2.
    EXPECT_FALSE(controller->collider->Enabled());
    EXPECT_FALSE(controller->rigid->UseGravity());
    RunSeconds(1.5);
    EXPECT_TRUE(controller->rigid->Kinematic());
    EXPECT_FALSE(controller->anim->object().ActiveSelf());
    EXPECT_NEAR(controller->rigid->Position().y, 1.2f, 0.1f) << "standing on the ground";
}

// Chooses no variant of its own, so these tests run with the one the base fixture sets up, a car
// game.
class HitSoundTest : public RiderTest {};

TEST_F(HitSoundTest, OnlyOneHitOfABurstCountsButEveryContactIsReported) {
    int reported = 0;
    RagdollSoundController::OnRagollHitEvent.Add([&reported](const Engine::Collision&) { ++reported; });
    BuildWorld(0);
    GameManager::inGameplay = true;
    auto* sound = controller->ragdollMainRigid->GetComponent<RagdollSoundController>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->MyRagdollController(), controller);
    EXPECT_FALSE(sound->addHitPoints) << "the car games pay no points for the rider's hits";
    auto& ground = *SceneObject::FindNamed("Ground");
    // The contact is made by hand with nothing but its collider set and is passed straight to
    // PlayHitSound, so the test controls exactly when hits happen.
    Engine::Collision hit;
    hit.collider = ground.GetComponent<Engine::BoxCollider>();
    sound->PlayHitSound(hit);
    const float next = sound->allowNextHitSoundTime;
    EXPECT_GT(next, 0);
    // No time passes between the two calls, so the second falls inside the 0.15 s gate: the event
    // is raised again, but the gate's time does not move.
    sound->PlayHitSound(hit);
    EXPECT_EQ(sound->allowNextHitSoundTime, next) << "0.15 s between counted hits";
    EXPECT_EQ(reported, 2);

    GameManager::inGameplay = false;
    // 0.3 s is well past the gate, so if the time stays unchanged after the next hit, it is
    // because no run is on and not because the gate is closed.
    RunSeconds(0.3);
    sound->PlayHitSound(hit);
    EXPECT_EQ(reported, 3) << "reported outside a run too";
    EXPECT_EQ(sound->allowNextHitSoundTime, next) << "but not counted";

    auto& car = SceneObject::Create("Car");
    // The layer alone marks this object as the vehicle; such a hit is dropped before the event is
    // raised, so the count stays at 3.
    car.SetLayer(RearWheelDrive::CarLayerValue());
    hit.collider = &car.AddComponent<Engine::BoxCollider>();
    sound->PlayHitSound(hit);
    EXPECT_EQ(reported, 3) << "the vehicle's own hits are ignored";
}

TEST_F(HitSoundTest, OneBurstOfSparksAtATimeAndNoneBetweenRagdollParts) {
    BuildWorld(0);
    GameManager::inGameplay = true;
    // Moves game time past zero, so a next particle time of 0 really means that the gate is open.
    RunSeconds(0.2);
    RagdollHitParticlesHelper::nextParticleTime = 0;
    // The second argument is the layer of what was hit. For a ragdoll layer the call returns
    // without moving the gate, so it does not use up the next real burst.
    RagdollHitParticlesHelper::ShowParticles({0, 0, 0}, RearWheelDrive::Ragdoll0LayerValue());
    EXPECT_EQ(RagdollHitParticlesHelper::nextParticleTime, 0.0f);
    RagdollHitParticlesHelper::ShowParticles({0, 0, 0}, 0);
    const float next = RagdollHitParticlesHelper::nextParticleTime;
    EXPECT_NEAR(next, Engine::Time::GameTime() + 0.1, 1e-4);
    // Called at the same game time as the burst before it, this falls inside the 0.1 s gap and
    // must leave the gate where it was.
    RagdollHitParticlesHelper::ShowParticles({0, 0, 0}, 0);
    EXPECT_EQ(RagdollHitParticlesHelper::nextParticleTime, next);
}

class ThrownHitSoundTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Talvessa);
    }
};

// The counterpart of the car game's check in HitSoundTest, where addHitPoints is false. Here the
// variant switches it on, and each node in ragdollChilds must carry AffectOnKinematicRigids.
TEST_F(ThrownHitSoundTest, ThrownGamesPayForTheRagdollsHitsAndMarkEveryBone) {
    BuildWorld(0);
    auto* sound = controller->ragdollMainRigid->GetComponent<RagdollSoundController>();
    EXPECT_TRUE(sound->addHitPoints);
    for (auto& node : controller->ragdollChilds) {
        EXPECT_NE(node->GetComponent<AffectOnKinematicRigids>(), nullptr) << node->object().Name();
    }
}

}  // namespace
}  // namespace RiderTests

namespace RiderTests {
namespace {

class LaunchRoutineTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Talvessa);
    }

    /// Game seconds from the take-off to the throw.
    double SecondsToThrow() {
        const double start = Engine::Time::GameTime();
        controller->HandleJump();
        // A throw that never comes ends the loop after five seconds, so a test with an upper bound
        // fails instead of hanging.
        while (!controller->physicRagdollEnabled && Engine::Time::GameTime() - start < 5) {
            RunFrames(1);
        }
        return Engine::Time::GameTime() - start;
    }
};

TEST_F(LaunchRoutineTest, TapAnimationAndItsKickDelayComeFirst) {
    BuildWorld();
    controller->USEOnTapAnimation = true;
    controller->onTapAnimation = "OnTapAnimation";
    controller->kickDelay = 0.4f;
    const double seconds = SecondsToThrow();
    EXPECT_GE(seconds, 0.4);
    // Time is counted in whole frames, so the bound leaves two and a half of them as slack: 0.4 s
    // is 24 frames, and up to 26 pass.
    EXPECT_LT(seconds, 0.4 + 2.5 / 60);
}

TEST_F(LaunchRoutineTest, IntroSequencePlaysOnceAndIsUsedUp) {
    BuildWorld();
    SceneObject::Create("Intro").AddComponent<AnimationBeginningGame>();
    controller->USE_AnimationSeqOnTap = true;
    // The step holds the wait before, the clip's name and the wait after, so the throw comes no
    // sooner than 0.2 s plus the clip's length plus 0.1 s.
    controller->animationsSeqOnTap = {{0.2f, "Scare", 0.1f}};
    const double seconds = SecondsToThrow();
    EXPECT_GE(seconds, 0.2 + controller->anim->State("Scare")->Length() + 0.1);
    EXPECT_TRUE(controller->animationsSeqOnTap.empty());
}

TEST_F(LaunchRoutineTest, EmptySequenceAddsNoWait) {
    BuildWorld();
    SceneObject::Create("Intro").AddComponent<AnimationBeginningGame>();
    // The flag is on but the list is empty, so the sequence path is taken with nothing to play and
    // the throw must follow within two frames.
    controller->USE_AnimationSeqOnTap = true;
    EXPECT_LT(SecondsToThrow(), 2.5 / 60) << "the end of the frame and no more";
}

}  // namespace
}  // namespace RiderTests
