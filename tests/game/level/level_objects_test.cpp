/*
 * Checks the level objects in two ways: static formulas are called directly with tables of worked
 * numbers, and whole behaviours run in a small scene with real physics. A scene test builds its
 * objects in the lambda given to StartWithScene, lets frames pass, then finds the objects again by
 * name and reads their state. ApproachTest, SteeringTest, ObjectSwitchesTest and ObstaclesTest are
 * aliases of the one LevelTest fixture, so they share its set-up and differ just in the name the
 * tests are grouped under. The tests also write process-wide state, such as the GameManager flags
 * and the time scale. Distances, speeds and run times are chosen together, so a change to one of
 * them can move a body in or out of a zone at the moment it is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/level/camera_and_fog_triggers.hpp"
#include "game/level/event_triggers.hpp"
#include "game/level/game_element_helper.hpp"
#include "game/level/ignore_game_over_anim.hpp"
#include "game/level/level_loop.hpp"
#include "game/level/random_choice.hpp"
#include "game/level/roller_trigger.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/shatter_obstacles.hpp"
#include "game/level/slow_motion_triggers.hpp"
#include "game/level/target_placement.hpp"
#include "game/level/velocity_steering.hpp"
#include "game/level/villain_targets.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/collider_2d_trigger_event.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::CarBody;
using LevelTesting::ExpectNear;
using LevelTesting::LevelTest;

using ApproachTest = LevelTest;

TEST_F(ApproachTest, TheVillainsHitClipKeepsAQuarterOfRealTimeAndStandsStillTimeAlone) {
    struct Case {
        float timeScale, speed;
    };
    // The clip speed is 0.25 divided by the time scale, so that the product of the two stays a
    // quarter of real time: 0.25 / 0.2 = 1.25 and 0.25 / 0.05 = 5. A scale of 0 can't be divided
    // by and gives the plain 0.25, which then stands still because time does.
    const Case cases[] = {{1, 0.25f}, {0.2f, 1.25f}, {0.05f, 5}, {0, 0.25f}};  // 0: an ad holds time.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(VillainHit::ClipSpeed(c.timeScale), c.speed) << c.timeScale;
    }
}

// The first half lets the container make its target as the scene starts; the second calls the same
// method by hand after the template file has gone.
TEST_F(ApproachTest, AVillainIsMadeFromItsTemplateAndAMissingOneIsSkipped) {
    std::filesystem::create_directories(root / "Cars" / "Villain targets");
    std::ofstream(root / "Cars" / "Villain targets" / "Villain.yaml")
        << "name: Villain\ncomponents:\n  - BoxCollider: {size: [1, 2, 1]}\n";
    // The template is written to disk before the scene starts, since the container loads it while
    // the first frame runs. Its scale of 2 must reach the made object as a uniform local scale.
    StartWithScene("Main", [] { SceneObject::Create("Villain Spot").AddComponent<VillainContainer>().scale = 2; });
    RunFrames(1);
    auto& container = *SceneObject::FindNamed("Villain Spot")->GetComponent<VillainContainer>();
    ASSERT_TRUE(container.instaniatedTarget);
    ExpectNear(container.instaniatedTarget->transform().LocalScale(), {2, 2, 2}, 1e-6f);
    std::filesystem::remove(root / "Cars" / "Villain targets" / "Villain.yaml");
    // The template was loaded once already, so the cache has to be emptied for the next call to
    // look at the disk and find nothing. That call must also let go of the first target: the
    // reference is expected to be empty, not to keep pointing at the earlier villain.
    Engine::Resources::ClearCache();
    container.InstantiateVillainTarget();
    EXPECT_FALSE(container.instaniatedTarget) << "no template: nothing is made, and nothing throws";
}

TEST_F(ApproachTest, ThePlacementWrapsOrStopsAtTheLastAndAnEmptyListLeavesTheTarget) {
    struct Case {
        int index, count;
        bool useLast;
        int expected;
    };
    // Past the end the index wraps by remainder, 4 % 3 = 1, or with useLast stays on the last
    // entry, 2. An empty list has no index to give and answers -1, which a caller must test for
    // before it indexes.
    const Case cases[] = {{4, 3, false, 1}, {4, 3, true, 2}, {0, 3, false, 0}, {7, 1, false, 0}, {3, 0, false, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TargetController::PlacementIndex(c.index, c.count, c.useLast), c.expected)
            << c.index << "/" << c.count;
    }
    // The controller has a target but no placements, which is the -1 case in a running scene: the
    // target must stay where it was authored.
    StartWithScene("Main", [] {
        auto& target = SceneObject::Create("Target");
        target.transform().SetPosition({1, 2, 3});
        auto& controller = SceneObject::Create("Placements").AddComponent<TargetController>();
        controller.target = &target.transform();
    });
    RunFrames(1);
    ExpectNear(SceneObject::FindNamed("Target")->transform().Position(), {1, 2, 3}, 1e-6f);
}

TEST_F(ApproachTest, TheFinishMarkerShrinksWithTheDistanceLeft) {
    struct Case {
        float distance, expected;
    };
    // The scale runs in a straight line from 2 at the marker to 25 at the starting distance of
    // 100: halfway, 2 + 23 × 0.5 = 13.5. Beyond the starting distance it is held at 25, so 150
    // gives the same as 100.
    const Case cases[] = {{100, 25}, {150, 25}, {50, 13.5f}, {0, 2}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ArrowFinish::ScaleAt(c.distance, 100, 2, 25), c.expected) << c.distance;
    }
    // With a starting distance of 0 the fraction would be 5 / 0, so the smallest scale is returned
    // instead.
    EXPECT_FLOAT_EQ(ArrowFinish::ScaleAt(5, 0, 2, 25), 2) << "a run that starts at the marker";
}

TEST_F(ApproachTest, ThePullAddsItsForceTowardTheCentreEveryFrameUntilTheWin) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 0});
        // The zone reaches from z = 0 to z = 40, so the vehicle overlaps it from the start and its
        // centre lies 20 ahead. In the 42 frames of the test the vehicle covers roughly 13 m,
        // short of the centre, so the pull keeps pointing forward and the speed just grows.
        Zone<TargetTriggerForce>("Magnet", {0, 0, 20}, {10, 10, 40});
    });
    RunFrames(30);
    EXPECT_NEAR(CarBody().Velocity().z, 29, 2) << "about one unit of speed a frame";
    GameManager::win = true;
    // These frames let a push handed to physics before the win take effect first; the speed
    // sampled after them is the one that has to stay constant.
    RunFrames(2);
    const float won = CarBody().Velocity().z;
    RunFrames(10);
    EXPECT_NEAR(CarBody().Velocity().z, won, 1e-3f);
}

// The two hitters differ in their parent: Pelvis sits under an object with a RagdollController,
// Car stands alone. The win event is raised directly with the hitter as its argument, so no
// collision is needed.
TEST_F(ApproachTest, ARidersWinSlowsTimeForOneRealSecondCloseToTheTargetAndAVehiclesWinDoesNot) {
    struct Case {
        const char* hitter;
        bool slows;
    };
    const Case cases[] = {{"Pelvis", true}, {"Car", false}};
    for (const Case& c : cases) {
        StartWithScene(std::string("Main ") + c.hitter, [] {
            SceneObject::Create("Camera").AddComponent<CameraMove>();
            auto& target = SceneObject::Create("Target");
            target.AddComponent<Engine::BoxCollider>().size = {8, 6, 1};
            target.AddComponent<SceneTarget>();
            target.AddComponent<SlowMotionTimerTrigger>();
            auto& rider = SceneObject::Create("Rider");
            rider.AddComponent<RagdollController>();
            SceneObject::Create("Pelvis", &rider);
            SceneObject::Create("Car");
        });
        RunFrames(1);
        auto& camera = *SceneObject::FindFirst<CameraMove>();
        // The camera starts from a known state other than closeToTarget, so that the check below
        // sees a change made by the win.
        camera.SetState(CameraMove::State::flying);
        SceneObject::FindNamed("Target")->GetComponent<SceneTarget>()->sceneWinEvent.Raise(
            SceneObject::FindNamed(c.hitter));
        RunFrames(1);
        EXPECT_FLOAT_EQ(Engine::Time::Scale(), c.slows ? 0.1f : 1) << c.hitter;
        EXPECT_EQ(camera.cameraState == CameraMove::State::closeToTarget, c.slows) << c.hitter;
        // The slow phase is counted in real time: after 0.9 s the scale must still be 0.1, and 0.2
        // s later, at 1.1 s, it must be back at 1. Counted in game time, a second at scale 0.1
        // would last ten real ones and the last check would fail.
        RunSeconds(0.9);
        EXPECT_FLOAT_EQ(Engine::Time::Scale(), c.slows ? 0.1f : 1) << c.hitter << ": physics steps keep it slow";
        RunSeconds(0.2);
        EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1) << c.hitter << ": a second of real time later";
    }
}

// A volume that reacts to every entry: its effect stands at the contact, on the volume's own depth, and a second
// entry half a second into the slow phase starts the phase over.
TEST_F(ApproachTest, AHitVolumeShowsItsEffectAtTheContactAndASecondEntryStartsTheSlowPhaseOver) {
    StartWithScene("Main", [] {
        auto& zone = Zone<HitParticle>("Splash zone", {0, 0, 10}, {6, 4, 4});
        // With once left on, the second crate's entry would not count, and the restart of the slow
        // phase could not be seen.
        zone.once = false;
        zone.activateSlowMotion = true;
        auto& spark = SceneObject::Create("Spark");
        spark.SetActive(false);
        zone.hitParticle = Engine::Ref<SceneObject>(spark);
        for (const char* name : {"First", "Second"}) {
            auto& crate = LevelTest::Crate(name, {0, 0, 100});
            // Without gravity the crates stay parked at z = 100, far outside the zone, until
            // dropIn moves them. They are put on the Car layer so that the zone takes them for a
            // vehicle.
            crate.useGravity = false;
            crate.object().SetLayer(Engine::Layers::NameToLayer("Car"));
        }
    });
    RunFrames(2);
    const auto dropIn = [](const char* name) {
        // The crate lands 0.3 off the zone's centre plane on purpose: the effect must take x and y
        // from the contact but z = 10 from the volume, and a crate at exactly 10 could not tell
        // the two apart.
        SceneObject::FindNamed(name)->GetComponent<Engine::Body>()->SetPosition({1, 0.5f, 10.3f});
    };
    dropIn("First");
    // An entry is noticed by a physics step, not at the moment the body is moved, so the test
    // waits for the time scale to change. The limit of 30 frames makes a zone that never reacts
    // fail at the assertion below instead of looping for ever.
    for (int frame = 0; frame < 30 && Engine::Time::Scale() == 1; ++frame) {
        RunFrames(1);
    }
    ASSERT_FLOAT_EQ(Engine::Time::Scale(), 0.1f);
    SceneObject* shown = SceneObject::FindNamed("Spark");
    ASSERT_NE(shown, nullptr);
    ExpectNear(shown->transform().Position(), {1, 0.5f, 10}, 0.05f, "at the contact, on the volume's depth");
    RunSeconds(0.5);
    dropIn("Second");
    // The second entry comes about 0.5 s into the first phase, so the restarted phase ends at
    // about 1.5 s. At 1.3 s an unrestarted phase would be over, and the further second leads well
    // past the end of either.
    RunSeconds(0.8);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.1f) << "1.3 s after the first entry: the second started it over";
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(ApproachTest, TheZoneSignPlaysOncePerZoneStateAndOnceForwardForAFiredCheck) {
    StartWithScene("Main", [] {
        auto& sign = SceneObject::Create("Sign");
        auto& tween = sign.AddComponent<AnimatedObject>();
        auto& anim = sign.AddComponent<IgnoreGameOverAnim>();
        anim.anims = {&tween};
        anim.animOnEnterIgnoreGameOverVelocity = true;
        anim.animOnTryGameOverVelocity = true;
        SceneObject::Create("2D Car").AddComponent<CarController>();
    });
    RunFrames(1);
    auto& anim = *SceneObject::FindNamed("Sign")->GetComponent<IgnoreGameOverAnim>();
    auto& tween = *SceneObject::FindNamed("Sign")->GetComponent<AnimatedObject>();
    // The events are raised by hand, so their order is the whole scenario: enter a zone, enter
    // another, have the game-over check fire, leave. animState tells whether the sign is out, and
    // the tween's loop flag tells which of the two ways of playing was started last.
    Collider2DTriggerEvent::IgnoreGameOverVelocityEvent.Raise(true);
    EXPECT_TRUE(anim.animState);
    EXPECT_TRUE(tween.loop) << "shown, on repeat, while inside";
    Collider2DTriggerEvent::IgnoreGameOverVelocityEvent.Raise(true);  // A second zone: no second play.
    EXPECT_TRUE(anim.animState);
    CarController::TriggeredGameOverVelocityEvent.Raise();
    EXPECT_TRUE(anim.animState);
    EXPECT_FALSE(tween.loop) << "a single forward pass";
    // This false belongs to the upside-down event. Were the sign to react to it, it would be
    // hidden here, before the velocity event's own false hides it below.
    Collider2DTriggerEvent::IgnoreGameOverUpsideDownEvent.Raise(false);  // Not listened to.
    EXPECT_TRUE(anim.animState);
    Collider2DTriggerEvent::IgnoreGameOverVelocityEvent.Raise(false);
    EXPECT_FALSE(anim.animState);
}

using SteeringTest = LevelTest;

TEST_F(SteeringTest, TheSpeedCapEasesTheChosenAxesAndLeavesTheOthers) {
    // The mask {1, 0, 1} selects x and z, whose joint length is √(144 + 256) = 20. A cap of 10
    // halves both, to 6 and 8, while y keeps its -5. With a share of 0.5 just half the way is
    // taken, to 9 and 12, and a length of 5 is under the cap and left alone.
    ExpectNear(TriggerChangeRigidbody::ClampedVelocity({12, -5, 16}, {1, 0, 1}, 10, 1), {6, -5, 8}, 1e-4f);
    ExpectNear(TriggerChangeRigidbody::ClampedVelocity({12, -5, 16}, {1, 0, 1}, 10, 0.5f), {9, -5, 12}, 1e-4f);
    ExpectNear(TriggerChangeRigidbody::ClampedVelocity({3, 0, 4}, {1, 0, 1}, 10, 1), {3, 0, 4}, 1e-4f);
    // The step is 0.4 along the straight line to the goal, whatever the gap. In the second call
    // the gap is 0.1, less than a step, so the result is the goal itself and not a point beyond
    // it.
    ExpectNear(TriggerChangeRigidbody::MoveTowards({0, 0, 10}, {10, 0, 0}, 0.4f),
               Vec3{0, 0, 10} + (Vec3{10, 0, -10}).Normalized() * 0.4f, 1e-5f);
    ExpectNear(TriggerChangeRigidbody::MoveTowards({0, 0, 10}, {0, 0, 10.1f}, 0.4f), {0, 0, 10.1f}, 1e-6f);
}

// The aim lies 10 to the side and the zone spans z = 0 to 40. At 20 a second the vehicle covers
// about 18 in 0.9 s, so it is still inside and still being steered when its velocity is read.
TEST_F(SteeringTest, AZoneBendsTheVehicleOntoItsAimPointAtItsOwnSpeed) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 20});
        auto& zone = Zone<TriggerChangeRigidbody>("Guide", {0, 0, 20}, {40, 10, 40});
        auto& aim = SceneObject::Create("Aim");
        aim.transform().SetPosition({10, 0, 40});
        zone.useTargetVelocity = true;
        zone.checkRearWheelDrive = true;
        zone.useZDistanceDependence = true;
        zone.targetVelocity = &aim.transform();
    });
    Launch({0, 0, 20});
    RunSeconds(0.9);
    const Vec3 v = CarBody().Velocity();
    EXPECT_TRUE(v.IsFinite());
    // The sideways speed shows that the direction turned; the unchanged length shows that x was
    // gained by turning the velocity, not by adding to it.
    EXPECT_GT(v.x, 1) << "bent toward the aim";
    EXPECT_NEAR(v.Length(), 20, 0.5f) << "at its own speed";
}

TEST_F(SteeringTest, AZoneEnteredAtItsAimPointsDepthGivesANumberNotNaN) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 10}, {0, 0, 5});
        auto& zone = Zone<TriggerChangeRigidbody>("Guide", {0, 0, 10}, {40, 10, 40});
        auto& aim = SceneObject::Create("Aim");
        // The aim has the same z as the vehicle's start, so the distance in depth that this mode
        // works with begins at zero. Dividing by it would give a velocity of infinity or NaN,
        // which the body would then carry into its position.
        aim.transform().SetPosition({10, 0, 10});
        zone.useTargetVelocity = true;
        zone.checkRearWheelDrive = true;
        zone.useZDistanceDependencev2 = true;
        zone.targetVelocity = &aim.transform();
    });
    Launch({0, 0, 5});
    RunSeconds(0.2);
    EXPECT_TRUE(CarBody().Velocity().IsFinite());
    EXPECT_TRUE(CarBody().Position().IsFinite());
}

// A body of two colliders in a zone that steers once per step: each physics step turns it by one step's share, not
// one per collider, and a frame that holds two steps (here at time scale 2) steers in both.
TEST_F(SteeringTest, AOncePerStepZoneSteersInEveryPhysicsStepOnceWhateverTheFrames) {
    StartWithScene("Main", [] {
        auto& body = LevelTest::Crate("Crate", {0, 0, 0});
        body.useGravity = false;
        auto& second = SceneObject::Create("Second", &body.object());
        second.transform().SetLocalPosition({0, 0, 1});
        second.AddComponent<Engine::BoxCollider>();
        auto& zone = Zone<TriggerChangeRigidbody>("Guide", {0, 0, 0}, {200, 200, 200});
        auto& aim = SceneObject::Create("Aim");
        // The aim is far behind, so the direction of the turn hardly changes while the crate
        // drifts a few metres. Each steer then takes the same amount off the forward speed, which
        // lets the number of steers be read from the final velocity.
        aim.transform().SetPosition({0, 0, -1000});
        zone.useTargetVelocity = true;
        zone.useAttachedRigidbody = true;
        zone.checkOnPerFrame = true;
        zone.targetVelocity = &aim.transform();
    });
    RunFrames(1);
    Engine::Body& body = *SceneObject::FindNamed("Crate")->GetComponent<Engine::Body>();
    body.SetVelocity({0, 0, 10});
    Engine::Time::SetScale(2);
    RunFrames(12);  // 0.4 game seconds: 20 steps in 12 frames, each of them a turn of 0.02 s × 20 toward the aim.
    Engine::Time::SetScale(1);
    const float forward = body.Velocity().z;
    // Twenty steps of 0.4 bring the speed from 10 to 2, and the bounds leave room for two or three
    // steps more or less. One steer a frame would make 12 × 0.4 = 4.8 and leave 5.2, over the
    // upper bound; one per collider would take 0.8 a step and end under the lower bound.
    EXPECT_GT(forward, 1.2f) << "steered once per collider, not once per step";
    EXPECT_LT(forward, 3.2f) << "a frame's second step went unsteered";
}

using ObjectSwitchesTest = LevelTest;

TEST_F(ObjectSwitchesTest, AnObjectKeyedByItsPlaceInTheSceneStaysGoneAfterAReloadWhateverWasMadeBefore) {
    // The scene's builder runs again on the reload and reads this value then. Raising it to 7
    // before the load puts seven more objects ahead of the crates, so a key made from creation
    // order would change and Crate A would come back.
    static int extra = 0;
    StartWithScene("Main", [] {
        for (int i = 0; i < extra; ++i) {
            SceneObject::Create("Before " + std::to_string(i));  // Shifts every run-time id.
        }
        auto& level = SceneObject::Create("Level");
        SceneObject::Create("Crate A", &level).AddComponent<GameElementHelper>().useGUIDAsKey = true;
        SceneObject::Create("Crate B", &level).AddComponent<GameElementHelper>().useGUIDAsKey = true;
    });
    RunFrames(1);
    auto* level = SceneObject::FindNamed("Level");
    const int32_t keyA = level->Find("Crate A")->GetComponent<GameElementHelper>()->KeyNumber();
    // The two crates have the same parent and the same settings, so just their names can tell
    // their keys apart. Equal keys would make the loss of one crate remove the other too.
    EXPECT_NE(keyA, level->Find("Crate B")->GetComponent<GameElementHelper>()->KeyNumber());
    // The collision is what writes to the store; the value 5 under the crate's key is read back on
    // the next scene start, which then leaves the crate inactive.
    level->Find("Crate A")->GetComponent<GameElementHelper>()->ObjectCollide();
    EXPECT_EQ(Engine::Store::GetInt(DestroyedObjects::Key(keyA)), 5);
    extra = 7;
    Engine::Scenes::Load("Main");
    RunFrames(2);
    level = SceneObject::FindNamed("Level");
    EXPECT_FALSE(level->Find("Crate A")->ActiveSelf());
    EXPECT_TRUE(level->Find("Crate B")->ActiveSelf());
}

TEST_F(ObjectSwitchesTest, KeysFollowThePathTextOfTheObject) {
    StartWithScene("Main", [] {
        auto& level = SceneObject::Create("Level");
        auto& cart = SceneObject::Create("Cart", &level);
        SceneObject::Create("Wheel", &cart);
        SceneObject::Create("Wheel");
    });
    RunFrames(1);
    // Each ancestor adds its name and a slash, and the object itself adds a slash and its name:
    // "Level/" + "Cart/" + "/Wheel". A root has no ancestors and keeps just the last part,
    // "/Wheel". The text feeds the stored keys, so a change of format would orphan what was saved
    // under the old ones.
    EXPECT_EQ(DestroyedObjects::PathText(*SceneObject::FindNamed("Level")->Find("Cart/Wheel")), "Level/Cart//Wheel");
    // Two objects are called Wheel, so a search by name could return either. Going through the
    // roots picks the one without a parent.
    for (SceneObject* root : Engine::Scenes::Active().Roots()) {
        if (root->Name() == "Wheel") {
            EXPECT_EQ(DestroyedObjects::PathText(*root), "/Wheel");
        }
    }
    EXPECT_EQ(DestroyedObjects::TextHash("Level/Cart//Wheel"), DestroyedObjects::TextHash("Level/Cart//Wheel"));
    EXPECT_NE(DestroyedObjects::TextHash("Level/Cart//Wheel"), DestroyedObjects::TextHash("/Wheel"));
}

TEST_F(ObjectSwitchesTest, TheWeightedChoiceTakesTheCandidatesOfTheDrawOrElseTheFallbacks) {
    struct Case {
        std::vector<float> probabilities;
        float r, pick;
        int expected;
    };
    // An entry is a candidate when its probability is at least r, and pick, from 0 up to 1,
    // selects among the candidates by position: with two of them 0.99 × 2 = 1.98 gives the second.
    // When none qualifies, the same pick is made among the fallbacks; an empty list gives -1.
    const Case cases[] = {
        {{0.2f, 1}, 0.5f, 0.0f, 1},                          // Only the second is a candidate.
        {{0.2f, 1}, 0.1f, 0.0f, 0},                          // Both are; the pick chooses.
        {{0.2f, 1}, 0.1f, 0.99f, 1}, {{0, 0}, 0, 0.99f, 1},  // A draw of exactly 0 makes every entry a candidate.
        {{0, 0}, 0.3f, 0.0f, 0},                             // None and no fallback: every entry falls back.
        {{}, 0.3f, 0.0f, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnableObjectsByProbability::Choose(c.probabilities, c.r, c.pick), c.expected);
    }
}

TEST_F(ObjectSwitchesTest, RandomChildrenStayInTheirRangeAndTheUnusedAreParked) {
    StartWithScene("Main", [] {
        auto& holder = SceneObject::Create("Props");
        for (int i = 0; i < 5; ++i) {
            SceneObject::Create("Prop " + std::to_string(i), &holder);
        }
        auto& chooser = holder.AddComponent<EnableRandomChild>();
        // Together the two settings limit the choice to children 1 and 2. One of them stays and
        // the other leaves the parent, so five children become four and the later ones move down
        // one place, which is why Prop 3 is looked for at index 2. The choice is random, so the
        // checks accept either survivor.
        chooser.bypassFirstChild = true;
        chooser.includeOnlyFirstXChilds = 2;
        chooser.destroyUnusedChilds = true;
    });
    RunFrames(1);
    auto* holder = SceneObject::FindNamed("Props");
    ASSERT_EQ(holder->ChildCount(), 4u) << "one of children 1 and 2 was parked";
    EXPECT_EQ(holder->Child(0).Name(), "Prop 0") << "child 0 is never touched";
    EXPECT_TRUE(holder->Child(0).ActiveSelf());
    EXPECT_TRUE(holder->Child(1).Name() == "Prop 1" || holder->Child(1).Name() == "Prop 2");
    EXPECT_TRUE(holder->Child(1).ActiveSelf());
    EXPECT_EQ(holder->Child(2).Name(), "Prop 3") << "children past the range keep their state";
}

TEST_F(ObjectSwitchesTest, TheSceneryLoopMovesOnePieceAFrameToTheEndAndKeepsItsOrder) {
    StartWithScene("Main", [] {
        auto& parent = SceneObject::Create("Scenery");
        auto& loop = SceneObject::Create("Loop").AddComponent<LevelLoop>();
        loop.parent = &parent.transform();
        loop.flipPosition = 150;
        loop.speed = 60;  // One metre a frame.
        for (int i = 0; i < 3; ++i) {
            auto& piece = SceneObject::Create("Piece " + std::to_string(i), &parent);
            // The pieces start at z = 100, 0 and -100, each with its end 100 behind it, so that
            // each piece begins where the one before it ends. The loop relies on parts and
            // partEnds being filled in this same order, front piece first.
            piece.transform().SetPosition({0, 0, 100.0f - 100.0f * static_cast<float>(i)});
            auto& end = SceneObject::Create("End", &piece);
            end.transform().SetLocalPosition({0, 0, -100});
            loop.parts.emplace_back(&piece.transform());
            loop.partEnds.emplace_back(&end.transform());
        }
    });
    auto& loop = *SceneObject::FindNamed("Loop")->GetComponent<LevelLoop>();
    // A piece is moved to the back once it passes 150: the first after 50 m, the second after 150
    // and the third after 250. The first would be due again at 350, so about 306 m gives exactly
    // three moves and the list is back in its starting order.
    RunSeconds(5.1);  // About 300 m: three moves.
    ASSERT_EQ(loop.parts.size(), 3u);
    EXPECT_EQ(loop.parts[0]->object().Name(), "Piece 0") << "three moves bring the chain round";
    for (size_t i = 0; i + 1 < loop.parts.size(); ++i) {
        // A frame carries the pieces one metre, so a piece can be a little past the flip point
        // when it is moved. Placing it by the end of the last piece, not by a fixed position,
        // keeps the spacing at 100.
        EXPECT_NEAR(loop.parts[i]->Position().z - loop.parts[i + 1]->Position().z, 100, 1.5f) << "no gaps";
    }
}

TEST_F(ObjectSwitchesTest, TheLinearStopHandsHalfTheSpeedToTheTrainAfterOneAndAHalfSeconds) {
    StartWithScene("Main", [] {
        auto& loop = SceneObject::Create("Loop").AddComponent<LevelLoop>();
        loop.stopOnGameplay = true;
        loop.animationOnHit_v2 = true;
    });
    // The stop is timed from the start of gameplay, so the flag is set after the scene has begun
    // and the 1.5 s are counted from here. Both speeds are then read at the handover, where they
    // have to agree at about 50.
    GameManager::inGameplay = true;
    RunSeconds(1.5);
    auto& loop = *SceneObject::FindNamed("Loop")->GetComponent<LevelLoop>();
    EXPECT_NEAR(loop.speed, 50, 1.5f);
    EXPECT_NEAR(loop.speedTrain, 50, 1.5f);
    GameManager::inGameplay = false;
}

TEST_F(ObjectSwitchesTest, TheFogKeepsItsEndHalfTheTargetSpanBeyondItsStart) {
    Engine::Vec2 fog{50, 200};
    for (int step = 0; step < 200; ++step) {
        fog = TriggerFog::FogStep(fog, {30, 100}, 4, 0.02f);
        // x is the fog's start and y its end. The target span is 100 - 30 = 70, so the end must
        // stay at least 35 beyond the start at each step on the way, not just at the finish; with
        // the start at 50 it may not fall under 85.
        ASSERT_GE(fog.y, fog.x + 35 - 1e-4f) << step;
    }
    EXPECT_NEAR(fog.x, 30, 0.01f);
    EXPECT_NEAR(fog.y, 100, 0.01f);
}

// A vehicle of two colliders drives through two camera zones. The first turns the camera on the first collider's
// entry and gives it back only when the second has left; in the second something else changes the camera meanwhile,
// and leaving then restores neither the rotation nor the speed.
TEST_F(ObjectSwitchesTest, ACameraZoneHoldsItsViewUntilTheLastColliderLeftAndKeepsWhatOthersChanged) {
    CameraMove* camera = nullptr;
    // The lambda captures by reference because the test keeps the camera's address for the checks
    // that follow.
    StartWithScene("Main", [&] {
        camera = &SceneObject::Create("Camera").AddComponent<CameraMove>();
        auto& vehicle = Vehicle({0, 0, 0}, {0, 0, 15});
        auto& tail = SceneObject::Create("Tail", &vehicle.object());
        tail.transform().SetLocalPosition({0, 0, -4});
        tail.AddComponent<Engine::BoxCollider>();
        for (const auto& [name, z] : {std::pair{"View A", 10.0f}, std::pair{"View B", 90.0f}}) {
            auto& zone = Zone<CameraRotationTrigger>(name, {0, 0, z}, {6, 4, 4});
            zone.flyingAndLandingTargetRotationEuler = {-30, 10, 0};
        }
    });
    const Vec3 authored = camera->flyingAndLandingTargetRotationEuler;
    const float authoredSpeed = camera->speed;
    auto& first = *SceneObject::FindNamed("View A")->GetComponent<CameraRotationTrigger>();
    const auto driveTo = [&](float z) {
        // The drive is measured by position, so the checks don't depend on the exact number of
        // frames. The limit of 300 frames is five seconds, or 75 m at this speed, and ends the
        // loop if the vehicle gets stuck.
        for (int frame = 0; frame < 300 && CarBody().Position().z < z; ++frame) {
            RunFrames(1);
        }
    };
    Launch({0, 0, 15});
    // The first zone spans z = 8 to 12. At 13 the body's box covers 11 to 15 and the tail's centre
    // is at 9, so both count. At 15.5 the box begins at 13.5 and is out, but the tail is at 11.5,
    // still in. At 18 the tail is at 14 and the count returns to 0.
    driveTo(13);  // Both colliders inside.
    EXPECT_EQ(first.triggerCount, 2);
    ExpectNear(camera->flyingAndLandingTargetRotationEuler, {-30, 10, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->speed, 6);
    driveTo(15.5f);  // The body has left, the tail is still inside.
    EXPECT_EQ(first.triggerCount, 1);
    ExpectNear(camera->flyingAndLandingTargetRotationEuler, {-30, 10, 0}, 1e-5f);
    driveTo(18);
    EXPECT_EQ(first.triggerCount, 0);
    ExpectNear(camera->flyingAndLandingTargetRotationEuler, authored, 1e-5f);
    // The rotation comes back at once but the speed is eased, so it needs time before it is
    // compared. Three seconds bring the vehicle to about z = 63, still short of the second zone,
    // which begins at 88.
    RunSeconds(3);
    EXPECT_FLOAT_EQ(camera->speed, authoredSpeed) << "eased back to the speed it had";

    driveTo(91);
    // The vehicle is now inside the second zone, and these writes stand for another object taking
    // over the camera. On leaving, the zone must notice that the values are no longer the ones it
    // set and keep its hands off both.
    camera->flyingAndLandingTargetRotationEuler = {1, 2, 3};
    camera->speed = 9;
    driveTo(98);
    ExpectNear(camera->flyingAndLandingTargetRotationEuler, {1, 2, 3}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->speed, 9);
}

using ObstaclesTest = LevelTest;

TEST_F(ObstaclesTest, LinkedObstaclesBreakTogetherAndAChildlessOneKeepsItsCollider) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 15});
        auto& first = Zone<LevelShatterObstacle>("Gate", {0, 0, 8}, {4, 3, 1});
        for (int i = 0; i < 3; ++i) {
            Crate("Shard " + std::to_string(i), {static_cast<float>(i) - 1, 0, 8}, &first.object()).kinematic = true;
        }
        // The post stands 10 to the side, out of the vehicle's reach, so its link from the gate is
        // the one thing that can trigger it.
        auto& second = Zone<LevelShatterObstacle>("Post", {10, 0, 30}, {1, 3, 1});
        second.object().AddComponent<Engine::Body>().kinematic = true;
        first.relatedShatterObjects = {&second};
    });
    Launch({0, 0, 15});
    RunSeconds(0.7);
    auto& gate = *SceneObject::FindNamed("Gate")->GetComponent<LevelShatterObstacle>();
    auto& post = *SceneObject::FindNamed("Post")->GetComponent<LevelShatterObstacle>();
    EXPECT_TRUE(gate.IsTriggered());
    EXPECT_TRUE(post.IsTriggered()) << "broken with the first";
    // The gate breaks into its child shards, so its own collider is switched off and the shards
    // are released to physics. The post has no children to take its place: it keeps its collider
    // and its own body is released instead.
    EXPECT_FALSE(SceneObject::FindNamed("Gate")->GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(SceneObject::FindNamed("Post")->GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(SceneObject::FindNamed("Post")->GetComponent<Engine::Body>()->Kinematic());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(SceneObject::FindNamed("Shard " + std::to_string(i))->GetComponent<Engine::Body>()->Kinematic());
    }
}

// A crate lying in the zone does not set it off; the vehicle does, and the crate is pushed for one second of physics
// steps, then drifts. The scene hears of it only in the games that listen.
TEST_F(ObstaclesTest, AnExplosionGoesOffForTheVehicleAlonePushesForOneSecondAndTellsOnlyItsGames) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 15});
        Zone<Explosion>("Blast", {0, 0, 10}, {6, 4, 2});
        // The crate lies 2 to the side, while the vehicle's box reaches 1 from the middle. The
        // vehicle should pass without touching it, so the speed measured below comes from the
        // explosion.
        LevelTest::Crate("Crate", {2, 0, 10}).useGravity = false;
    });
    auto& blast = *SceneObject::FindNamed("Blast")->GetComponent<Explosion>();
    Engine::Body& crate = *SceneObject::FindNamed("Crate")->GetComponent<Engine::Body>();
    RunFrames(3);
    EXPECT_FALSE(blast.explode) << "a body off the vehicle layer";
    Launch({0, 0, 15});
    int frames = 0;
    while (!blast.explode && frames++ < 120) {
        RunFrames(1);
    }
    ASSERT_TRUE(blast.explode);
    RunSeconds(0.5);
    const float early = crate.Velocity().Length();
    RunSeconds(0.7);
    const float spent = crate.Velocity().Length();
    RunSeconds(0.5);
    EXPECT_GT(early, 0.01f);
    // A steady push lasting one second gives about twice the speed it had given after half a
    // second; a factor of 1.5 proves it went on and leaves room for the uneven start. The last
    // sample, 1.7 s after the blast, must equal the one at 1.2 s.
    EXPECT_GT(spent, early * 1.5f) << "still pushed after half a second";
    EXPECT_NEAR(crate.Velocity().Length(), spent, 1e-4f) << "no push after one second";

    struct Case {
        const char* game;
        bool told;
    };
    const Case cases[] = {{"Hestrel", true}, {"Krosswen", true}, {"Gravold", true}, {"Sorvane", false},
                          {"Ellandor", false}};
    Engine::Tracked listener;
    int heard = 0;
    blast.OnExplosionEvent.Handlers().Add(listener, [&] { ++heard; });
    for (const Case& c : cases) {
        SetVariant(c.game);
        // Explode is called again on a blast that has already gone off, and the event has to be
        // raised each time in the games that listen. Comparing with the count before the call
        // keeps the cases independent of each other.
        const int before = heard;
        blast.Explode();
        EXPECT_EQ(heard - before, c.told ? 1 : 0) << c.game;
    }
}

TEST_F(ObstaclesTest, AVehicleWithoutADamageControllerStillFlattensACrateTowardItsLowerPart) {
    StartWithScene("Main", [] {
        RearWheelDrive& vehicle = Vehicle({0, 0.5f, 0}, {0, 0, 0});
        vehicle.afterJump = true;
        auto& roller = SceneObject::Create("Roller", &vehicle.object());
        // The roller's centre ends up at y = 0 and its box reaches 0.5 ahead of the vehicle's
        // front, so it meets the crate before the vehicle's own box does. The gap is 2.5, covered
        // in about 0.42 s at 6 a second, inside the half second that is run.
        roller.transform().SetLocalPosition({0, -0.5f, 2});
        auto& box = roller.AddComponent<Engine::BoxCollider>();
        box.size = {3, 1, 1};
        box.trigger = true;
        roller.AddComponent<RollerTrigger>();
        Engine::Body& crate = Crate("Crate", {0, 1, 6});
        crate.object().GetComponent<Engine::BoxCollider>()->size = {2, 2, 2};
        crate.useGravity = false;
    });
    RunFrames(1);
    CarBody().SetVelocity({0, 0, 6});
    RunSeconds(0.5);
    auto* crate = SceneObject::FindNamed("Crate");
    EXPECT_NE(crate->GetComponent<RolledObjectHelper>(), nullptr);
    EXPECT_TRUE(crate->GetComponent<Engine::Body>()->Kinematic()) << "frozen where it was flattened";
    EXPECT_NEAR(crate->transform().LossyScale().y, 0.15f, 1e-4f);
    const Engine::Bounds squashed = crate->GetComponent<Engine::BoxCollider>()->WorldBounds();
    // The crate stood from y = 0 to 2 and is scaled to 0.15, which leaves a height of 0.3. The
    // height that stays put is 0.5, halfway between its bottom and its centre: the bottom moves to
    // 0.5 - 0.5 × 0.15 = 0.425. Scaling about the centre would have put it at 0.85.
    EXPECT_NEAR(squashed.Min().y, 0.425f, 1e-3f) << "squashed toward its lower part";
    EXPECT_NEAR(squashed.Size().y, 0.3f, 1e-3f);
}

TEST_F(ObstaclesTest, AVehicleEnteringWithTwoCollidersRaisesTheEnterEventOnce) {
    StartWithScene("Main", [] {
        RearWheelDrive& vehicle = Vehicle({0, 0, 0}, {0, 0, 10});
        auto& bumper = SceneObject::Create("Bumper", &vehicle.object());
        bumper.SetLayer(Engine::Layers::NameToLayer("Car"));
        // The bumper sits ahead of the vehicle's own box, so the two colliders reach the gate one
        // after the other and not in the same step.
        bumper.transform().SetLocalPosition({0, 0, 2.5f});
        bumper.AddComponent<Engine::BoxCollider>();
        Zone<ColliderTriggerEvent>("Gate", {0, 0, 8}, {4, 4, 2});
    });
    Launch({0, 0, 10});
    int entries = 0;
    // The handler is added after Launch but before the vehicle arrives, so it hears the first
    // entry. After one second the vehicle is at about z = 10: the bumper is through and the main
    // box, from 8 to 12, is still in the gate, so both have entered and the count must still be
    // one.
    SceneObject::FindNamed("Gate")->GetComponent<ColliderTriggerEvent>()->EnterEvent.Handlers().Add(
        [&entries](Engine::Collider*) { ++entries; });
    RunSeconds(1);
    EXPECT_EQ(entries, 1);
}

}  // namespace
