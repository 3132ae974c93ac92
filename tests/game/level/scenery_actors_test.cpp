/*
 * Builds small scenes of props, vehicles and aircraft through the LevelTest fixture and checks how
 * they react to hits, to a run starting and to time passing. Components are added inside the
 * StartWithScene callback, while the raw pointers kept outside it let the test look at them after
 * frames have run. Time moves only through RunFrames and RunSeconds, so the order of those calls
 * and of the events between them decides what the checks see. Several tests call a trigger hook
 * directly or raise OnGameplayStart by hand, which fixes the moment of the event without waiting
 * for a real overlap or a played run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/ambient_loops.hpp"
#include "game/level/animation_players.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/rotate.hpp"
#include "game/level/scene_creatures.hpp"
#include "game/level/scene_vehicles.hpp"
#include "game/level/trailer.hpp"
#include "game/modes/bullet.hpp"
#include "game/presentation/camera_move.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

using SceneryActorsTest = LevelTest;

// Two trailers differ in detachTrailerOnHit, and the crate listed by the first shows whether
// unhitching spreads to its related props. The first trailer is detached twice: after the second
// call both counters must still be 1, although the joint is already gone by then.
TEST_F(SceneryActorsTest, ATrailerUnhitchesOnceAndOnlyWhenAllowed) {
    TrailerPhysics* trailer = nullptr;
    TrailerPhysics* chained = nullptr;
    KinematicRigid* crate = nullptr;
    StartWithScene("Main", [&] {
        auto& towed = SceneObject::Create("Trailer");
        towed.AddComponent<Engine::Body>().useGravity = false;
        trailer = &towed.AddComponent<TrailerPhysics>();
        trailer->joint = towed.AddComponent<Engine::FixedJoint>();
        auto& prop = SceneObject::Create("Crate");
        // The crate stands 30 units away from the trailer and falls under no gravity, so its
        // EnterEvent comes from the unhitching and not from a contact.
        prop.transform().SetPosition({0, 0, 30});
        prop.AddComponent<Engine::BoxCollider>();
        prop.AddComponent<Engine::Body>().useGravity = false;
        crate = &prop.AddComponent<KinematicRigid>();
        // No run is started in this test, so the crate has to respond outside gameplay too.
        crate->activeOnlyInGameplay = false;
        trailer->relatedKinematics.emplace_back(*crate);

        auto& kept = SceneObject::Create("Kept");
        kept.AddComponent<Engine::Body>().useGravity = false;
        chained = &kept.AddComponent<TrailerPhysics>();
        chained->joint = kept.AddComponent<Engine::FixedJoint>();
        chained->detachTrailerOnHit = false;
    });
    int detached = 0;
    trailer->OnTrailerDetached.Handlers().Add([&] { ++detached; });
    int breaks = 0;
    crate->EnterEvent.Handlers().Add([&] { ++breaks; });
    RunFrames(1);
    trailer->DetachTrailer();
    // The joint is looked up a frame after the call, so the checks hold whether the component goes
    // at once or at the end of the frame.
    RunFrames(1);
    EXPECT_EQ(trailer->joint.Get(), nullptr);
    EXPECT_EQ(trailer->object().GetComponent<Engine::FixedJoint>(), nullptr);
    trailer->DetachTrailer();
    EXPECT_EQ(detached, 1) << "unhitching happens once";
    EXPECT_EQ(breaks, 1);
    chained->DetachTrailer();
    RunFrames(1);
    EXPECT_NE(chained->joint.Get(), nullptr) << "a trailer that may not come off keeps its joint";
}

// The lists form loops: a names b, b names c and a, and c names a. A knock on a travels to b and c
// and comes back to a twice, so it has to stop at a rotator that is already loose, or the calls
// would not return.
TEST_F(SceneryActorsTest, RotatorsThatListEachOtherAreKnockedLooseTogetherWithoutEndlessRecursion) {
    Rotate* a = nullptr;
    Rotate* b = nullptr;
    Rotate* c = nullptr;
    StartWithScene("Main", [&] {
        a = &SceneObject::Create("A").AddComponent<Rotate>();
        b = &SceneObject::Create("B").AddComponent<Rotate>();
        c = &SceneObject::Create("C").AddComponent<Rotate>();
        for (auto* r : {a, b, c}) {
            r->rotateSpeed = {0, 90, 0};
            r->disableOnCollision = true;
        }
        a->disableWithCollision = {b};
        b->disableWithCollision = {c, a};
        c->disableWithCollision = {a};
        // Only b gets a delay. All three count as loose inside the DoCollision call, but b stays
        // enabled until half a second has passed, which the 0.6 s run further down covers.
        b->disableDelay = 0.5f;
    });
    RunFrames(1);
    a->DoCollision();
    for (auto* r : {a, b, c}) {
        EXPECT_TRUE(r->IsKnockedLoose()) << r->object().Name();
        EXPECT_FALSE(r->disableOnCollision) << "no second knock by a collision";
    }
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(b->Enabled()) << "its switch-off waits for its delay";
    RunSeconds(0.6);
    EXPECT_FALSE(b->Enabled());
}

/// A prop that loops random clips (`AnimationPlayer` of the scenery) on its own object.
struct LoopingProp {
    // The unqualified AnimationPlayer is the scenery component under test. The Engine one below
    // holds the clips that it plays.
    AnimationPlayer* prop = nullptr;
    Engine::AnimationPlayer* clips = nullptr;
    Engine::Body* body = nullptr;
    Engine::Collider* collider = nullptr;
};

TEST_F(SceneryActorsTest, APropKnockedOverDuringItsStartDelayStaysDown) {
    Engine::AnimationClip sway;
    sway.length = 1;
    LoopingProp p;
    Engine::Collider* hitter = nullptr;
    StartWithScene("Main", [&] {
        auto& object = SceneObject::Create("Windmill");
        p.clips = &object.AddComponent<Engine::AnimationPlayer>();
        // With automatic play off, a clip found running at the end could only have been started by
        // the prop.
        p.clips->playAutomatically = false;
        p.clips->AddClip(sway, "Anim");
        p.clips->AddClip(sway, "Sway");
        p.body = &object.AddComponent<Engine::Body>();
        p.body->useGravity = false;
        p.collider = &object.AddComponent<Engine::BoxCollider>();
        p.prop = &object.AddComponent<AnimationPlayer>();
        // Equal ends leave nothing to chance: the start delay is 1 s. The hit comes two frames in,
        // well inside it, and the 2 s run afterwards passes its end.
        p.prop->delatAtStart = {1, 1};
        p.prop->doLoop = true;
        p.prop->animationsNames = {"Sway"};
        auto& ball = SceneObject::Create("Rider part");
        ball.transform().SetPosition({0, 50, 0});
        hitter = &ball.AddComponent<Engine::SphereCollider>();
        ball.AddComponent<AffectOnKinematicRigids>();
    });
    RunFrames(2);
    // The scene sets neither flag itself. Both are checked before the hit, so that the reversed
    // values after it show a real change to a moving body with a solid collider.
    EXPECT_TRUE(p.body->Kinematic());
    EXPECT_TRUE(p.collider->IsTrigger());
    Engine::ComponentAccess::TriggerEnter(*p.prop, *hitter);
    EXPECT_FALSE(p.body->Kinematic());
    EXPECT_FALSE(p.collider->IsTrigger());
    RunSeconds(2);
    EXPECT_FALSE(p.clips->IsPlaying()) << "the end of the delay starts nothing";
    EXPECT_FALSE(p.prop->Enabled()) << "nor the loop";
}

// The dragon passes through three stages here: disabled without a rider, flying once the run is
// on, and breathing fire on the first touch of the vehicle's collider.
TEST_F(SceneryActorsTest, TheDragonWaitsForTheRiderThenBreathesFireOnceForTheSeatedVehicle) {
    WriteRoster();
    CastleDragon* dragon = nullptr;
    Engine::AnimationClip clip;
    clip.length = 1;
    StartWithScene("Main", [&] {
        AddRoster();
        SceneObject::Create("Camera").AddComponent<CameraMove>();
        auto& castle = SceneObject::Create("Dragon");
        auto& anim = castle.AddComponent<Engine::AnimationPlayer>();
        anim.playAutomatically = false;
        anim.AddClip(clip, "HangUpInTheAir[loop]");
        anim.AddClip(clip, "HangUpInTheAir[fire_breathing_loop]");
        dragon = &castle.AddComponent<CastleDragon>();
        dragon->gameplayTargetPos = {0, 0, 30};
    });
    RunSeconds(0.5);
    auto* vehicle = LoadedVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FALSE(dragon->Enabled()) << "the vehicle is loaded, but it has no rider yet";
    auto& riderObject = SceneObject::Create("Rider");
    auto& rider = riderObject.AddComponent<RagdollController>();
    auto& pelvis = SceneObject::Create("Pelvis", &riderObject);
    pelvis.transform().SetPosition({0, 5, 0});
    rider.ragdollMainRigid = pelvis.AddComponent<Engine::Body>();
    vehicle->ragdollController = rider;
    // Nothing tells the dragon about the rider that was just assigned, so it has to notice it by
    // itself within this time.
    RunSeconds(0.3);
    EXPECT_TRUE(dragon->Enabled());

    // Flight counts from here: 2 s at 3 units a second give z = 6. Had the dragon already flown
    // while it waited for the rider, it could be as far as 6.9, outside the margin of 0.3.
    GameManager::inGameplay = true;
    RunSeconds(2);
    EXPECT_NEAR(dragon->transform().Position().z, 6, 0.3) << "3 m a second toward its spot";
    auto* carCollider = vehicle->object().GetComponent<Engine::Collider>();
    Engine::ComponentAccess::TriggerEnter(*dragon, *carCollider);
    auto* anim = dragon->GetComponent<Engine::AnimationPlayer>();
    EXPECT_TRUE(anim->IsPlaying("HangUpInTheAir[fire_breathing_loop]"));
    // The clip from the first touch is stopped first. Otherwise it could still be playing and
    // would look like a second breath.
    anim->Stop();
    Engine::ComponentAccess::TriggerEnter(*dragon, *carCollider);
    EXPECT_FALSE(anim->IsPlaying()) << "it breathes fire once";
}

TEST_F(SceneryActorsTest, TheGunFiresAfterTheJumpAtTheVehiclesSpeedPlusItsPower) {
    MachineGun* gun = nullptr;
    RearWheelDrive* vehicle = nullptr;
    StartWithScene("Main", [&] {
        vehicle = &Vehicle({0, 0, 0});
        auto& mount = SceneObject::Create("Gun", &vehicle->object());
        gun = &mount.AddComponent<MachineGun>();
        gun->myVehicle = *vehicle;
        auto& round = SceneObject::Create("Bullet", &mount);
        round.AddComponent<Engine::SphereCollider>().radius = 0.05f;
        auto& body = round.AddComponent<Engine::Body>();
        body.useGravity = false;
        body.kinematic = true;
        // A single round is handed over, yet the gun is expected to hold 500 after the launch,
        // with the spare ones inactive.
        gun->firstBullet = round.AddComponent<Bullet>();
    });
    Launch({0, 0, 20});
    ASSERT_EQ(gun->ammo.size(), 500u);
    EXPECT_FALSE(gun->ammo[1]->object().ActiveSelf());
    RunSeconds(2.2);
    EXPECT_EQ(gun->Fired(), 0) << "no shot before the jump";
    vehicle->Jump();
    RunSeconds(1.05);
    ASSERT_GE(gun->Fired(), 1);
    const auto speed = gun->ammo[0]->GetComponent<Engine::Body>()->Velocity();
    // The two speeds are added as lengths and the sum is sent backwards. Adding them as vectors
    // would give 50 - 20 = 30, as the vehicle moves along +z and the shot along -z.
    EXPECT_NEAR(speed.Length(), 70, 1) << "50 m/s of power on 20 m/s of the vehicle";
    EXPECT_LT(speed.z, 0) << "backwards along the gun's forward axis";
    // Counting from here makes the result independent of how many shots the first 1.05 s held.
    // With shots on the half seconds after the jump, the window holds those at 1.5, 2, 2.5 and 3
    // s.
    const int before = gun->Fired();
    RunSeconds(2);
    EXPECT_EQ(gun->Fired() - before, 4) << "one shot each half second";
}

TEST_F(SceneryActorsTest, TheScriptedAircraftTurnsAndSpeedsUpFromTheRunStartAndPullsUpLater) {
    Airplane* plane = nullptr;
    StartWithScene("Main", [&] {
        // The run start is raised through GameManager::Instance(), so a manager has to be in the
        // scene with the aircraft.
        SceneObject::Create("GameManager").AddComponent<GameManager>();
        auto& craft = SceneObject::Create("Aircraft");
        craft.transform().SetPosition({0, 200, 0});
        craft.AddComponent<Engine::Body>().useGravity = false;
        plane = &craft.AddComponent<Airplane>();
        plane->fixedVelocity = 30;
        plane->flyUpDelay = 5;
    });
    RunFrames(2);
    EXPECT_FALSE(plane->Enabled()) << "parked until the run";
    GameManager::Instance()->OnGameplayStart.Raise();
    RunSeconds(2);
    EXPECT_NEAR(plane->currentFixedVelocity, 8, 0.3) << "4 m/s a second";
    const auto* body = plane->GetComponent<Engine::Body>();
    EXPECT_NEAR(Engine::Quat::Angle(body->Rotation(), Engine::Quat::Identity()), 8, 0.5) << "4 degrees a second";
    RunSeconds(6);
    // At 4 a second the speed reaches 30 after 7.5 s. This is 8 s into the run, when an uncapped
    // speed would be 32, so the exact match shows the cap.
    EXPECT_FLOAT_EQ(plane->currentFixedVelocity, 30);
    // The aircraft starts at the identity rotation, 150 degrees from this target. An angle below
    // 130 means it has come more than 20 degrees closer.
    const auto towardPullUp = Engine::Quat::Angle(body->Rotation(), Engine::Quat::Euler(-150, 0, 0));
    EXPECT_LT(towardPullUp, 150 - 20) << "turning toward the pull-up since 5 s";
}

// One run start drives both parts: the plane has to stay hidden in run 4, while the lane starts
// after a wait that is predicted from the random seed.
TEST_F(SceneryActorsTest, PlanesFlyOnlyInEveryThirdRunAndLanesStartInWaves) {
    Engine::AnimationClip pass;
    pass.length = 12;
    PlaneAnim* plane = nullptr;
    LaneAnim* lane = nullptr;
    StartWithScene("Main", [&] {
        SceneObject::Create("GameManager").AddComponent<GameManager>();
        auto& sky = SceneObject::Create("Plane");
        sky.AddComponent<Engine::AnimationPlayer>().AddClip(pass, "Anim");
        sky.GetComponent<Engine::AnimationPlayer>()->clip = pass;
        sky.GetComponent<Engine::AnimationPlayer>()->playAutomatically = false;
        SceneObject::Create("Hull", &sky).AddComponent<Engine::MeshRenderer>();
        plane = &sky.AddComponent<PlaneAnim>();
        auto& lanes = SceneObject::Create("Lanes");
        auto& car = SceneObject::Create("Lane car", &lanes);
        car.AddComponent<Engine::Body>().useGravity = false;
        auto& clips = car.AddComponent<Engine::AnimationPlayer>();
        clips.playAutomatically = false;
        clips.clip = pass;
        clips.AddClip(pass, "Anim");
        lane = &car.AddComponent<LaneAnim>();
        lane->waveID = 6;
        lanes.AddComponent<LanesAnim>();
    });
    GameManager::SetAttemptsCounter(4);
    RunFrames(1);
    // The lane draws its own 1 to 3 s first, then the share of its wave.
    Engine::Random::Seed(36);
    // The two draws stand in separate statements because C++ may evaluate the operands of one sum
    // in either order, which could swap them.
    const float ownWait = Engine::Random::Range(1.0f, 3.0f);
    const float expectedStart = ownWait + Engine::Random::Range(0.5f, 2.0f) * 6;
    // Seeding again rewinds the generator, so the lane gets the same two numbers that were drawn
    // above. This holds as long as nothing else draws before it once the run starts.
    Engine::Random::Seed(36);
    GameManager::Instance()->OnGameplayStart.Raise();
    auto* hull = plane->object().Find("Hull")->GetComponent<Engine::MeshRenderer>();
    auto* laneClip = lane->GetComponent<Engine::AnimationPlayer>();
    double startedAt = -1;
    float startedFrom = -1;
    // The longest wait is 3 + 2 * 6 = 15 s, and the limit leaves a step beyond that. The start is
    // noticed at the end of a 0.1 s step, hence the margin of 0.11 below. If the clip does not
    // start, startedAt stays at -1 and fails the lower bound.
    for (double t = 0; t < 15.2 && startedAt < 0; t += 0.1) {
        RunSeconds(0.1);
        if (laneClip->IsPlaying()) {
            startedAt = t + 0.1;
            startedFrom = laneClip->State("Anim")->Time();
        }
    }
    EXPECT_GE(startedAt, 4) << "a lane of wave 6 waits 1 to 3 s plus 3 to 12 s";
    EXPECT_LE(startedAt, 15.1);
    EXPECT_NEAR(startedAt, expectedStart, 0.11) << "drawn in that order";
    EXPECT_NEAR(startedFrom, 6, 0.2) << "and its first play starts half way into the clip";
    EXPECT_EQ(lane->GetComponent<Engine::Body>()->Mass(), 500);
    EXPECT_FALSE(hull->Enabled()) << "no flight in the fourth run";
}

}  // namespace
