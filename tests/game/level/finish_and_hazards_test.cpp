/*
 * Drives a vehicle or a loose body into finish, shredder, water, spikes, shield and lane zones,
 * then reads what the zones did to it and to the run. A test usually builds its objects in the
 * StartWithScene callback, runs one frame, sets a speed and lets simulated time pass, so its run
 * times and zone positions belong together: change one and the other must follow. Results are read
 * from static flags such as FinishTarget::IsDone, which are shared between zones and outlast a
 * single object. The first test therefore checks that destroying a zone lowers its flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/time.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/shredder_target.hpp"
#include "game/level/spikes_trigger.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

class FinishAndHazardsTest : public LevelTest {};

TEST_F(FinishAndHazardsTest, RunEndersClearTheirFlagsWhenTheirLevelGoes) {
    // One kind of zone. The make function must name its object "Zone", because the loop finds it
    // by that name to destroy it.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> raise;
        std::function<bool()> raised;
    };
    // Where a kind has two flags, they are joined with "or", so a single one left up is enough to
    // fail the case.
    const Case cases[] = {
        {"finish target", [] { Zone<FinishTarget>("Zone", {0, 0, 50}, {4, 4, 4}); },
         [] { FinishTarget::IsDone = FinishTarget::IsShredding = true; },
         [] { return FinishTarget::IsDone || FinishTarget::IsShredding; }},
        {"shredder", [] { Zone<ShredderTarget>("Zone", {0, 0, 50}, {4, 4, 4}); },
         [] { ShredderTarget::IsDone = ShredderTarget::IsShredding = true; },
         [] { return ShredderTarget::IsDone || ShredderTarget::IsShredding; }},
        {"reset zone", [] { Zone<TriggerReset>("Zone", {0, 0, 50}, {4, 4, 4}); }, [] { TriggerReset::isReseted = true; },
         [] { return TriggerReset::isReseted; }},
        {"spikes", [] { Zone<SpikesTrigger>("Zone", {0, 0, 50}, {4, 4, 4}); }, [] { SpikesTrigger::IsOnSpikes = true; },
         [] { return SpikesTrigger::IsOnSpikes; }},
        {"finish zone", [] { Zone<FinishTrigger>("Zone", {0, 0, 50}, {4, 4, 4}); }, [] { FinishTrigger::IsDone = true; },
         [] { return FinishTrigger::IsDone; }},
    };
    StartWithScene("Main");
    for (const Case& c : cases) {
        c.make();
        // The zone gets its first frame before the flag goes up, so its start-up work cannot be
        // what lowers the flag. Only the destruction below is left to do that.
        RunFrames(1);
        c.raise();
        Engine::Destroy(*SceneObject::FindNamed("Zone"));
        RunFrames(1);
        EXPECT_FALSE(c.raised()) << c.what << " left its flag up for the next level";
    }
}

// At 15 m/s for 0.8 s the car covers about 12 m, enough to enter the zone centred at z 10.
TEST_F(FinishAndHazardsTest, APlainFinishTargetEndsTheRunOnceAndPushesTheCratesAway) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        auto& target = Zone<FinishTarget>("Finish", {0, 0, 10}, {6, 4, 2});
        auto& pieces = SceneObject::Create("Pieces");
        // The piece starts kinematic, so finding it non-kinematic later shows that the finish
        // released it.
        Crate("Piece", {0, 0, 12}, &pieces).kinematic = true;
        target.shatterParent = &pieces.transform();
        Zone<FinishTarget>("Second Finish", {0, 0, 20}, {6, 4, 2}).onlyKill = true;
        // Without gravity this crate would stay at rest, so a speed above 0.1 at the end means a
        // push and not a fall.
        Crate("Bystander", {3, 0, 14}).useGravity = false;
    });
    RunFrames(1);
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 15});
    RunSeconds(0.8);
    EXPECT_TRUE(FinishTarget::IsDone);
    auto& first = *SceneObject::FindNamed("Finish")->GetComponent<FinishTarget>();
    auto& second = *SceneObject::FindNamed("Second Finish")->GetComponent<FinishTarget>();
    EXPECT_FALSE(first.canAddPoints);
    EXPECT_TRUE(second.canAddPoints) << "once a finish target ended the run, the others ignore the vehicle";
    EXPECT_FALSE(first.shatterRigids[0]->Kinematic());
    const Vec3 pushed = SceneObject::FindNamed("Bystander")->GetComponent<Engine::Body>()->Velocity();
    EXPECT_GT(pushed.Length(), 0.1f);
}

// The object with the marker component has no body of its own; only its child ball has one. The
// marker's rigid therefore stays null, and the ball meeting the finish zone must neither end the
// run nor let an exception escape.
TEST_F(FinishAndHazardsTest, AMarkerWithoutABodyBreaksNothing) {
    StartWithScene("Main", [] {
        Zone<FinishTarget>("Finish", {0, 0, 10}, {6, 4, 2});
        auto& thrown = SceneObject::Create("Thrown");
        thrown.transform().SetPosition({0, 0, 6});
        thrown.AddComponent<AffectOnKinematicRigids>();
        auto& ball = SceneObject::Create("Ball", &thrown);
        ball.AddComponent<Engine::SphereCollider>();
        ball.AddComponent<Engine::Body>().useGravity = false;
    });
    RunFrames(1);
    auto& thrown = *SceneObject::FindNamed("Thrown");
    EXPECT_FALSE(thrown.GetComponent<AffectOnKinematicRigids>()->rigid);
    SceneObject::FindNamed("Ball")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(1);
    EXPECT_FALSE(FinishTarget::IsDone);
    EXPECT_EQ(Engine::UncaughtCount(), 0);
}

// The vehicle takes the first place in the count. Of the 25 crates then put into the zone twenty
// are accepted, which makes 21 and leaves five out.
TEST_F(FinishAndHazardsTest, AShredderSwallowsTheVehicleThenAtMostTwentyMore) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        auto& shredder = Zone<FinishTarget>("Shredder", {0, 0, 8}, {8, 8, 6});
        shredder.itsShredder = true;
        auto& mouth = SceneObject::Create("Mouth");
        mouth.transform().SetPosition({0, -2, 10});
        shredder.shredderEndPosition = &mouth.transform();
    });
    RunFrames(1);
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(0.6);
    auto& shredder = *SceneObject::FindNamed("Shredder")->GetComponent<FinishTarget>();
    // An assertion rather than an expectation: if the car never got in, the counts below would
    // mean nothing.
    ASSERT_TRUE(shredder.isShreddingEnabled);
    EXPECT_TRUE(FinishTarget::IsDone);
    EXPECT_TRUE(FinishTarget::IsShredding);
    for (int i = 0; i < 25; ++i) {
        // Without gravity the crates stay at the zone's centre until they are counted.
        Crate("Debris " + std::to_string(i), {0, 0, 8}).useGravity = false;
    }
    RunFrames(2);
    EXPECT_EQ(shredder.currentShreddingCount, 21) << "holder 0 and twenty more";
    RunSeconds(30);
    EXPECT_FALSE(FinishTarget::IsShredding) << "the vehicle reached the mouth";
}

// The same water zone is met twice: first by a car with its rider still a child of it, then by a
// separate object carrying a RagdollController. Only the second may raise the reset.
TEST_F(FinishAndHazardsTest, WaterResetsForTheRiderNotForTheVehicleThatStillCarriesIt) {
    StartWithScene("Main", [] {
        RearWheelDrive& vehicle = Vehicle({0, 0, 0});
        auto& rider = SceneObject::Create("Rider", &vehicle.object());
        vehicle.ragdollController = &rider.AddComponent<RagdollController>();
        Zone<TriggerReset>("Water", {0, 0, 6}, {8, 4, 4});
    });
    RunFrames(1);
    // Cleared by hand so that a true value at the end can only come from this run.
    GameManager::triggerResetInvoked = false;
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(1);
    EXPECT_FALSE(TriggerReset::isReseted) << "the seated rider must fall in";
    // Created at the centre of the water and without gravity, so it overlaps the zone from the
    // start and needs no speed.
    auto& thrown = SceneObject::Create("Thrown Rider");
    thrown.transform().SetPosition({0, 0, 6});
    thrown.AddComponent<Engine::SphereCollider>();
    thrown.AddComponent<Engine::Body>().useGravity = false;
    thrown.AddComponent<RagdollController>();
    RunFrames(2);
    EXPECT_TRUE(TriggerReset::isReseted);
    EXPECT_TRUE(GameManager::triggerResetInvoked);
}

// The drawn-ramp bonus level: the car breaks through the mission's target and rolls on into the sea at the far end
// of the island. The reset there once reloaded the scene under the result page, and the reward was lost.
TEST_F(FinishAndHazardsTest, ASeaResetLeavesAWonBonusMissionsResultAlone) {
    // The run that is not won proves that the car does reach the zone. Without it the won run
    // would also pass if the car never touched the water.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "not won");
        GameManager::liveOps = true;
        StartWithScene("Main", [won] {
            Vehicle({0, 0, 0});
            SceneObject::Create("LiveOps").AddComponent<LiveOpsManager>().win = won;
            Zone<TriggerReset>("Far End", {0, 0, 6}, {8, 4, 4});
        });
        // The first turn leaves this flag raised, so it has to be lowered before the second turn,
        // which expects it to stay down.
        TriggerReset::isReseted = false;
        Launch({0, 0, 10});
        RunSeconds(1);
        EXPECT_EQ(TriggerReset::isReseted, !won);
        // The mode flag is static and would otherwise carry over into later tests.
        GameManager::liveOps = false;
    }
}

// The flag goes up on contact and is down again once the vehicle is frozen, so it is read twice:
// after twelve frames, while the car is being braked, and after two more seconds. By then the body
// is kinematic, at rest and a child of the spikes object.
TEST_F(FinishAndHazardsTest, SpikesBrakeTheVehicleToAStandAndHoldIt) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<SpikesTrigger>("Spikes", {0, 0, 10}, {8, 4, 12});
    });
    RunFrames(1);
    auto& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    body.SetVelocity({0, 0, 30});
    RunFrames(12);
    EXPECT_TRUE(SpikesTrigger::IsOnSpikes) << "a vehicle without a damage controller is caught too";
    RunSeconds(2);
    EXPECT_TRUE(body.Kinematic());
    EXPECT_EQ(body.Velocity(), Vec3{});
    EXPECT_EQ(body.object().Parent(), SceneObject::FindNamed("Spikes"));
    EXPECT_FALSE(SpikesTrigger::IsOnSpikes) << "the end of the run follows the freeze";
    EXPECT_EQ(Engine::UncaughtCount(), 0);
}

TEST_F(FinishAndHazardsTest, AKinematicVehiclePassesSpikesUnharmed) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}).rigid->kinematic = true;
        Zone<SpikesTrigger>("Spikes", {0, 0, 10}, {8, 4, 12});
    });
    RunFrames(1);
    auto& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    // Sixty steps of 0.5 m take the car from z 0 to z 30, while the spikes span z 4 to 16. The
    // steps are much shorter than the zone, so the car cannot jump over it unnoticed.
    for (int i = 0; i < 60; ++i) {
        body.MovePosition(body.Position() + Vec3{0, 0, 0.5f});
        RunFrames(1);
    }
    EXPECT_FALSE(SpikesTrigger::IsOnSpikes);
    EXPECT_EQ(body.object().Parent(), nullptr);
}

// At 10 m/s the car is near z 10 after 1 s, inside the first zone, and near z 17 after 1.7 s,
// outside it. It is near z 32 after 3.2 s, at the second zone, and near z 42 at the end, beyond
// both.
TEST_F(FinishAndHazardsTest, TheFinishZoneIsDoneWhileTheVehicleIsInside) {
    int exits = 0;
    StartWithScene("Main", [&] {
        Vehicle({0, 0, 0});
        auto& zone = Zone<FinishTrigger>("Finish", {0, 0, 10}, {8, 4, 4});
        struct Counter : Engine::Tracked {};
        // The handler is registered against this object, which is static so that it outlives the
        // callback. A local one would be gone before the first frame runs.
        static Counter counter;
        // Added before the first frame, so the exit event raised at the zone's start is counted
        // too. That one plus the real exit makes two.
        zone.OnFinishExitEvent.Handlers().Add(counter, [&exits] { ++exits; });
        Zone<FinishTrigger>("Sticky Finish", {0, 0, 30}, {8, 4, 4}).ignoreExitTrigger = true;
    });
    RunFrames(1);
    EXPECT_EQ(exits, 1) << "a new zone starts by raising its exit event";
    EXPECT_EQ(FinishTrigger::FinishWorldPos(), (Vec3{0, 0, 30})) << "the zone created last";
    Engine::Body& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    body.SetVelocity({0, 0, 10});
    RunSeconds(1);
    EXPECT_TRUE(FinishTrigger::IsDone);
    RunSeconds(0.7);
    EXPECT_FALSE(FinishTrigger::IsDone) << "leaving the zone ends the done state";
    EXPECT_EQ(exits, 2);
    RunSeconds(1.5);
    EXPECT_TRUE(FinishTrigger::IsDone);
    RunSeconds(1);
    EXPECT_TRUE(FinishTrigger::IsDone) << "the sticky zone keeps it after the vehicle left";
}

TEST_F(FinishAndHazardsTest, AFinishLaneStraightensAVehicleWithoutADamageController) {
    StartWithScene("Main", [] {
        // The car starts 3 m beside the lane's centre line and is later turned by 30 and 10
        // degrees, so both position and heading have something to correct.
        Vehicle({3, 0, 0});
        Zone<FinishCarStabiliser>("Lane", {0, 0, 10}, {20, 4, 40});
    });
    RunFrames(1);
    Engine::Body& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    body.SetVelocity({0, 0, 5});
    body.SetRotation(Engine::Quat::Euler({0, 30, 10}));
    RunSeconds(2);
    EXPECT_TRUE(SceneObject::FindNamed("Lane")->GetComponent<FinishCarStabiliser>()->stabilize);
    EXPECT_NEAR(body.Position().x, 0, 0.05f) << "pulled onto the lane's centre line";
    const Vec3 angles = body.Rotation().EulerAngles();
    // Euler angles may come back just below 360, so the angle is shifted into the range around
    // zero first: 359 becomes 539, then 179, then -1, which is within the tolerance of 1.
    EXPECT_NEAR(std::fmod(angles.y + 180, 360) - 180, 0, 1);
    EXPECT_EQ(Engine::UncaughtCount(), 0);
}

// The shields span z 5 to 15 and z 11 to 21. At 1.2 s the car is near z 12, in both, and the count
// is 2; at 1.8 s it is near z 18 and the count is 1. At 2.8 s it has left both and reached the
// destroy zone at z 28. A plain flag could not tell the first exit from the last.
TEST_F(FinishAndHazardsTest, OverlappingShieldsProtectUntilTheLastIsLeftAndADestroyZoneFiresOnce) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<UndestroyTrigger>("Shield A", {0, 0, 10}, {8, 4, 10});
        Zone<UndestroyTrigger>("Shield B", {0, 0, 16}, {8, 4, 10});
        Zone<DestroyTrigger>("Destroy", {0, 0, 28}, {8, 4, 2});
    });
    RunFrames(1);
    auto& vehicle = *SceneObject::FindNamed("Car")->GetComponent<RearWheelDrive>();
    vehicle.rigid->SetVelocity({0, 0, 10});
    RunSeconds(1.2);
    EXPECT_EQ(vehicle.undestroyableSemafor, 2);
    RunSeconds(0.6);
    EXPECT_EQ(vehicle.undestroyableSemafor, 1) << "still inside the second shield";
    RunSeconds(1);
    EXPECT_EQ(vehicle.undestroyableSemafor, 0);
    EXPECT_TRUE(SceneObject::FindNamed("Destroy")->GetComponent<DestroyTrigger>()->wasTriggered);
}

}  // namespace
