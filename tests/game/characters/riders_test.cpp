/*
 * Builds small scenes around the simpler riders and scenery ragdolls, and checks when each one
 * changes from a posed, kinematic figure to free bodies. Each scene is set up inside
 * StartWithScene, which hands out pointers to its objects; the test then runs a frame, sets speeds
 * or raises events, and reads the result. Figures are kept inactive while their references are
 * filled in, because the components use them on coming alive. Some triggers are static, such as
 * the bone hit and first collision events, so a test can raise them without a real impact.
 * SimpleRider and Bystander supply the figures that need the most wiring.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_helpers.hpp"
#include "game/characters/ragdoll_simple_controller.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/characters/scene_ragdolls.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/presentation/camera_move.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

// Gives a plain local counter something to subscribe with where no scene object acts as the
// listener.
struct Listener : Engine::Tracked {};

using RidersTest = CharacterTesting::CharactersTest;

/// A bike rider of one box sitting on `car`.
RagdollSimpleController& SimpleRider(RearWheelDrive& car, bool canTriggerWin) {
    auto& rider = SceneObject::Create("Rider", &car.object());
    // Inactive until every reference is set, so the controller comes alive with its body and
    // vehicle known. The vehicle must already have a body, since it is dereferenced below.
    rider.SetActive(false);
    rider.transform().SetLocalPosition({0, 1.5f, 0});
    rider.AddComponent<Engine::BoxCollider>();
    auto& body = rider.AddComponent<Engine::Body>();
    body.mass = 70;
    auto& controller = rider.AddComponent<RagdollSimpleController>();
    controller.mainRigid = Engine::Ref<Engine::Body>(body);
    controller.myVehicleRigid = Engine::Ref<Engine::Body>(*car.object().GetComponent<Engine::Body>());
    controller.canTriggerWin = canTriggerWin;
    rider.SetActive(true);
    return controller;
}

TEST_F(RidersTest, TheBikeRiderComesLooseAtTheFirstTouchAfterTheJumpWithTheVehiclesMotion) {
    RearWheelDrive* car = nullptr;
    RagdollSimpleController* rider = nullptr;
    StartWithScene("Main", [&] {
        car = &Vehicle({0, 0, 0});
        rider = &SimpleRider(*car, true);
    });
    RunFrames(1);
    Engine::Body& body = *rider->mainRigid;
    EXPECT_TRUE(body.Kinematic());
    EXPECT_TRUE(rider->object().GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_NE(rider->object().GetComponent<AffectOnKinematicRigids>(), nullptr) << "it wakes props as the vehicle does";
    // The crate starts 3 m ahead at the rider's height and comes at 15 m/s, so it arrives in about
    // 0.2 s. Without gravity it keeps that height instead of dropping onto the vehicle.
    auto throwCrate = [&](const std::string& name) {
        auto& crate = Crate(name, {0, 1.5f, 3});
        crate.useGravity = false;
        crate.SetVelocity({0, 0, -15});
    };
    throwCrate("Early");
    RunSeconds(0.5);
    EXPECT_TRUE(body.Kinematic()) << "a touch before the jump changes nothing";
    // The flag alone separates the two throws: the same touch was ignored before it was set. It
    // must be set before the second crate is thrown.
    car->afterJump = true;
    car->object().GetComponent<Engine::Body>()->SetVelocity({0, 0, 6});
    // This flag is static and may still be set from an earlier rider, in which case the slowdown
    // would not show as new here.
    RagdollSkeleton::WasSlowMotion = false;
    throwCrate("Late");
    RunSeconds(0.3);
    EXPECT_FALSE(body.Kinematic());
    EXPECT_TRUE(rider->PhysicEnabled());
    EXPECT_EQ(rider->object().Parent(), nullptr) << "it flies on its own";
    EXPECT_FALSE(rider->object().GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_TRUE(RagdollSkeleton::WasSlowMotion) << "the player's rider slows time once";
    EXPECT_LT(Engine::Time::Scale(), 0.5f);
    // The slowdown ends by itself; nothing in the test restores the scale.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(RidersTest, TheFirstBoneHitReleasesEveryCarriedItemOnceAndSkipsDestroyedOnes) {
    Engine::Body* main = nullptr;
    std::vector<Engine::Body*> items;
    StartWithScene("Main", [&] {
        main = &Crate("Pelvis", {0, 5, 0});
        main->useGravity = false;
        auto& holder = SceneObject::Create("Holder");
        for (int i = 0; i < 3; ++i) {
            items.push_back(&Crate("Item " + std::to_string(i), {static_cast<float>(i) * 2, 5, 0}, &holder));
            // Kinematic like a carried item, so the later checks show that the release itself made
            // it dynamic.
            items.back()->SetKinematic(true);
        }
        auto& element = holder.AddComponent<RagdollElement>();
        element.mainRigid = Engine::Ref<Engine::Body>(*main);
        for (auto* item : items) {
            element.detachElements.emplace_back(*item);
        }
    });
    RunFrames(1);
    main->SetVelocity({10, 0, 0});
    // Destroyed after the list was filled, so detachElements still holds an entry for it. The
    // release has to step over that entry and still free the other two.
    Engine::DestroyNow(items[2]->object());
    InjuryScript::OnBoneHit.Raise();
    // Only the two surviving items are read; the third pointer no longer refers to a live body. No
    // frame runs after the event, so the speeds are those given at the release.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)]->object().Parent(), nullptr);
        EXPECT_FALSE(items[static_cast<size_t>(i)]->Kinematic());
        const float speed = items[static_cast<size_t>(i)]->Velocity().x;
        // An item leaves with 70 to 100 percent of the main body's speed, here 7 to 10 m/s, with
        // 0.01 for rounding.
        EXPECT_GE(speed, 6.99f);
        EXPECT_LE(speed, 10.01f);
    }
    // Emptying the list is what makes the release happen once: a second bone hit finds nothing
    // left to free.
    EXPECT_TRUE(SceneObject::FindNamed("Holder")->GetComponent<RagdollElement>()->detachElements.empty());
}

TEST_F(RidersTest, ATwinWithFewerBonesPosesOnlyTheBonesBothList) {
    RagdollHelper* helper = nullptr;
    StartWithScene("Main", [&] {
        auto& ragdoll = SceneObject::Create("Ragdoll");
        auto& hip = SceneObject::Create("Hip", &ragdoll);
        SceneObject::Create("Knee", &hip);
        // This child has no counterpart in the twin and is not counted as a bone. If it were, the
        // lists would be out of step from here on.
        SceneObject::Create("Glow CFXM", &ragdoll);
        // A position far from every twin bone, so any pose written to this bone by mistake would
        // show.
        SceneObject::Create("Foot", &ragdoll).transform().SetPosition({9, 9, 9});
        auto& twin = SceneObject::Create("Twin");
        auto& twinHip = SceneObject::Create("Hip", &twin);
        twinHip.transform().SetPosition({1, 2, 3});
        // Set after the hip, because moving a parent later would carry the knee along. In world
        // space it ends up 1 m below the hip.
        SceneObject::Create("Knee", &twinHip).transform().SetPosition({1, 1, 3});
        helper = &ragdoll.AddComponent<RagdollHelper>();
        helper->rigidTransform = Engine::Ref<Engine::Transform>(ragdoll.transform());
        helper->animTransform = Engine::Ref<Engine::Transform>(twin.transform());
    });
    RunFrames(1);
    helper->SetRigidRagdoll();
    SceneObject& ragdoll = helper->object();
    EXPECT_EQ(ragdoll.Find("Hip")->transform().Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(ragdoll.Find("Hip/Knee")->transform().Position(), (Vec3{1, 1, 3}));
    EXPECT_EQ(ragdoll.Find("Foot")->transform().Position(), (Vec3{9, 9, 9})) << "the twin has no third bone";
}

class SceneRagdollTest : public RidersTest {
protected:
    /// A bystander of one body at z `z`, frozen in its container, with a trigger zone.
    static RagdollObstacle& Bystander(float z) {
        auto& figure = SceneObject::Create("Bystander");
        figure.SetActive(false);
        figure.transform().SetPosition({0, 0, z});
        auto& zone = SceneObject::Create("Zone", &figure);
        auto& box = zone.AddComponent<Engine::BoxCollider>();
        box.trigger = true;
        // The zone reaches 2 m in front of and behind the figure, so a vehicle sets it off before
        // it touches the limb.
        box.size = {4, 4, 4};
        auto& container = SceneObject::Create("Ragdoll", &figure);
        auto& limb = Crate("Limb", {0, 1, z}, &container);
        auto& render = SceneObject::Create("Figure", &figure);
        // The animated figure's own body carries the zone, so the zone's entries reach the figure.
        auto& animated = figure.AddComponent<Engine::Body>();
        animated.SetKinematic(true);
        auto& obstacle = figure.AddComponent<RagdollObstacle>();
        obstacle.ragdollContainer = Engine::Ref<SceneObject>(container);
        obstacle.trigger = Engine::Ref<Engine::BoxCollider>(box);
        obstacle.render = Engine::Ref<SceneObject>(render);
        obstacle.rigid = Engine::Ref<Engine::Body>(animated);
        static_cast<void>(limb);
        obstacle.useAnimation = false;
        figure.SetActive(true);
        return obstacle;
    }
};

// The figure stands at z = 200. With the focus at 0 it is 200 m away and hidden, at 100 it is 100
// m away and shown, and at -500 it is 700 m away but stays shown. The waits of 1.3 s leave time
// for a distance test that need not run on every frame.
TEST_F(SceneRagdollTest, AFarBystanderShowsWhenTheCameraNearsAndStaysShown) {
    CameraMove* camera = nullptr;
    RagdollObstacle* near = nullptr;
    RagdollObstacle* far = nullptr;
    SceneObject* focus = nullptr;
    StartWithScene("Main", [&] {
        camera = &SceneObject::Create("Camera").AddComponent<CameraMove>();
        focus = &SceneObject::Create("Focus");
        camera->target = Engine::Ref<Engine::Transform>(focus->transform());
        near = &Bystander(300);
        near->renderDistance2 = -1;
        far = &Bystander(200);
    });
    RunFrames(2);
    EXPECT_TRUE(near->render->ActiveSelf()) << "-1: always visible";
    EXPECT_FALSE(far->render->ActiveSelf());
    focus->transform().SetPosition({0, 0, 100});
    RunSeconds(1.3);
    EXPECT_TRUE(far->render->ActiveSelf());
    focus->transform().SetPosition({0, 0, -500});
    RunSeconds(1.3);
    EXPECT_TRUE(far->render->ActiveSelf()) << "once visible it stays";
}

TEST_F(SceneRagdollTest, TheVehicleWakesABystanderOnceAndASceneEventChangesNothingAfter) {
    RagdollObstacle* bystander = nullptr;
    StartWithScene("Main", [&] {
        Vehicle({0, 0, 0});
        bystander = &Bystander(10);
        bystander->renderDistance2 = -1;
    });
    Listener listener;
    int wakes = 0;
    RunFrames(1);
    // The zone begins at z = 8, so at 20 m/s the car is inside it after at most 0.4 s of the
    // second that follows.
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 20});
    // Subscribed before the car arrives, so the wake on entry is counted as well as any later one.
    bystander->OnRagdollActivated.Handlers().Add(listener, [&] { ++wakes; });
    Engine::Body& limb = *bystander->object().Find("Ragdoll/Limb")->GetComponent<Engine::Body>();
    EXPECT_TRUE(limb.Kinematic());
    EXPECT_FALSE(limb.GetComponent<Engine::BoxCollider>()->Enabled()) << "asleep: colliders off";
    RunSeconds(1);
    EXPECT_TRUE(bystander->ragdollActivated);
    EXPECT_FALSE(limb.Kinematic());
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(bystander->object().GetComponent<Engine::Body>(), nullptr) << "the animated figure's body goes";
    // Calls the scene event's way in directly. The figure is already awake, so the handler must
    // not run a second time.
    bystander->CallTrigger();
    EXPECT_EQ(wakes, 1);
}

TEST_F(RidersTest, TheRunningStartTriggerIsUsedUpByAnyBodyOnTheVehicleLayer) {
    StartWithScene("Main", [&] {
        Vehicle({0, 0, 0});
        // The zone's near face is at z = 4.5, which the car passes within half a second at 10 m/s.
        // The trigger destroys its own object when used, so looking it up by name then finds
        // nothing.
        Zone<RunningStartEndTrigger>("Run End", {0, 0, 5}, {4, 4, 1});
    });
    RunFrames(1);
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(1);
    EXPECT_EQ(SceneObject::FindNamed("Run End"), nullptr);
}

TEST_F(RidersTest, AReadyRagdollTakesTheStillRidersPlaceAtTheVehiclesFirstHitAfterTheTakeOff) {
    RearWheelDrive* car = nullptr;
    SceneObject* still = nullptr;
    SceneObject* ragdoll = nullptr;
    StartWithScene("Main", [&] {
        car = &Vehicle({0, 0, 0});
        still = &SceneObject::Create("Still Rider", &car->object());
        ragdoll = &SceneObject::Create("Ragdoll Rider", &car->object());
        // Hidden while the pelvis and the references are put in place. Once activated below, the
        // component switches its object off again, which is the state checked after the first
        // frame.
        ragdoll->SetActive(false);
        auto& pelvis = Crate("Pelvis", {0, 1.5f, 0}, ragdoll);
        pelvis.useGravity = false;
        auto& swap = ragdoll->AddComponent<RagdollVerySimpleController>();
        swap.objectsToDisable.emplace_back(*still);
        swap.mainRigid = Engine::Ref<Engine::Body>(pelvis);
        swap.myVehicleRigid = Engine::Ref<Engine::Body>(*car->object().GetComponent<Engine::Body>());
        ragdoll->SetActive(true);
    });
    RunFrames(1);
    EXPECT_FALSE(ragdoll->ActiveSelf()) << "hidden until the hit";
    // Raised by hand with afterJump still false, so this hit must leave the still rider in its
    // place. The same event swaps the two once the flag is set.
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Raise();
    EXPECT_FALSE(ragdoll->ActiveSelf()) << "not before the take-off";
    car->afterJump = true;
    car->object().GetComponent<Engine::Body>()->SetVelocity({0, 2, 8});
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Raise();
    EXPECT_TRUE(ragdoll->ActiveSelf());
    EXPECT_FALSE(still->ActiveSelf());
    EXPECT_EQ(ragdoll->Parent(), &car->object()) << "it stays on the vehicle";
    // Read with no frame in between, so this is the vehicle's velocity as handed over, before
    // gravity or contacts could change it.
    EXPECT_NEAR(ragdoll->Find("Pelvis")->GetComponent<Engine::Body>()->Velocity().z, 8, 1e-3f);
}

// Unlike the bystander, which stays visible once shown, this figure is shown and hidden by
// distance every time, before and after its collapse.
TEST_F(SceneRagdollTest, AnAnimatedFigureHidesWhenTheCameraIsFarAlsoAfterItCollapsed) {
    CameraMove* camera = nullptr;
    SceneObject* focus = nullptr;
    RagdollAnimatedController* dancer = nullptr;
    StartWithScene("Main", [&] {
        camera = &SceneObject::Create("Camera").AddComponent<CameraMove>();
        focus = &SceneObject::Create("Focus");
        camera->target = Engine::Ref<Engine::Transform>(focus->transform());
        auto& figure = SceneObject::Create("Dancer");
        figure.SetActive(false);
        auto& container = SceneObject::Create("Ragdoll", &figure);
        auto& pelvis = Crate("Pelvis", {0, 1, 100}, &container);
        // The pelvis has to stay at z = 100, since distance is measured to it and not to the
        // figure's root at the origin. With the focus at -100 the root is 100 m away, the pelvis
        // 200 m, and the figure is hidden.
        pelvis.useGravity = false;
        dancer = &figure.AddComponent<RagdollAnimatedController>();
        dancer->ragdollContainer = Engine::Ref<SceneObject>(container);
        dancer->ragdollPelvisRigid = Engine::Ref<Engine::Body>(pelvis);
        dancer->useAnimation = false;
        figure.SetActive(true);
    });
    RunFrames(2);
    SceneObject& container = *dancer->ragdollContainer;
    EXPECT_TRUE(container.ActiveSelf()) << "100 m: within sight";
    focus->transform().SetPosition({0, 0, -100});
    RunSeconds(1.3);
    EXPECT_FALSE(container.ActiveSelf());
    // Collapses while hidden, so the next two moves test the distance rule on the collapsed
    // figure: 10 m away it shows, 300 m away it hides.
    dancer->TryActivateRagdoll();
    EXPECT_TRUE(dancer->ragdollActivated);
    focus->transform().SetPosition({0, 0, 90});
    RunSeconds(1.3);
    EXPECT_TRUE(container.ActiveSelf());
    focus->transform().SetPosition({0, 0, -200});
    RunSeconds(1.3);
    EXPECT_FALSE(container.ActiveSelf()) << "tested both ways after collapsing too";
}

}  // namespace
