/*
 * Checks what a hit on the target wall does, which bodies cannot cause one, and how the vehicle is
 * pulled to its spot afterwards. Target() builds the wall inside the scene callback, and the tests
 * reach it later through SceneTarget::Ins(), after frames have run. A hit comes either from a body
 * driven into the wall by its velocity or from ForceHitTarget, which needs no contact.
 */
#include <gtest/gtest.h>

#include "engine/physics3d/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "game/level/scene_target.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

class SceneTargetTest : public LevelTest {
protected:
    /// A solid target wall at z 20 whose pieces lie below it; one drawn as a board has a ring on its face.
    static SceneTarget& Target(bool withRenderer) {
        auto& wall = SceneObject::Create("Target");
        wall.transform().SetPosition({0, 0, 20});
        if (withRenderer) {
            wall.AddComponent<Engine::MeshRenderer>();
            auto& ring = SceneObject::Create("Ring", &wall);
            // The wall is 1 thick, so its near face lies at -0.5; at -0.6 the ring stands just in
            // front of it, on the side the vehicle comes from.
            ring.transform().SetLocalPosition({0, 0, -0.6f});
            ring.AddComponent<Engine::MeshRenderer>();
        }
        wall.AddComponent<Engine::BoxCollider>().size = {6, 4, 1};
        auto& target = wall.AddComponent<SceneTarget>();
        auto& pieces = SceneObject::Create("Pieces", &wall);
        for (int i = 0; i < 3; ++i) {
            Crate("Piece " + std::to_string(i), {static_cast<float>(i) - 1, 0, 20}, &pieces)
                .object()
                .AddComponent<Engine::MeshRenderer>();
        }
        target.shatterParent = &pieces.transform();
        return target;
    }
};

TEST_F(SceneTargetTest, TheVehicleDrivingInWinsOnceAndReleasesThePieces) {
    int wins = 0;
    SceneObject* winner = nullptr;
    StartWithScene("Main", [&] {
        Vehicle({0, 0, 10});
        Target(true);
    });
    RunFrames(1);
    // From z 10 to the wall's face at 19.5 the car has at most 9.5 m to go, under half a second at
    // this speed, so the hit falls well within the second run below.
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 20});
    SceneTarget& target = *SceneTarget::Ins();
    // Fetched before the hit, because the pieces then leave the wall and can no longer be found
    // below it.
    SceneObject& pieces = target.shatterParent->object();
    EXPECT_FALSE(pieces.ActiveSelf()) << "the pieces wait out of sight";
    auto count = [&](SceneObject* object) {
        ++wins;
        winner = object;
    };
    struct Listener : Engine::Tracked {};
    // The event is static while the handler refers to locals of this test, so it is registered
    // under a listener from the same scope.
    Listener listener;
    SceneTarget::sceneWinEventStaticEvent.Add(listener, count);
    RunSeconds(1);
    EXPECT_TRUE(target.hitted);
    EXPECT_TRUE(GameManager::win);
    EXPECT_EQ(wins, 1) << "later contacts of the vehicle are ignored";
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->Name(), "Car");
    EXPECT_FALSE(target.rend->Enabled());
    // The ring drawn on its face goes with the board: left up, it would hang in the air before the vehicle.
    EXPECT_FALSE(target.object().Find("Ring")->GetComponent<Engine::MeshRenderer>()->Enabled());
    // The pieces start out below the target just as the ring does, so hiding the board must take
    // the ring's renderer and spare theirs.
    for (const auto& piece : target.shatterRigids) {
        EXPECT_TRUE(piece->GetComponent<Engine::MeshRenderer>()->IsActiveAndEnabled()) << "the pieces fly in sight";
    }
    EXPECT_TRUE(pieces.ActiveInHierarchy());
    EXPECT_EQ(pieces.Parent(), nullptr);
    EXPECT_FALSE(target.shatterRigids[0]->Kinematic());
}

TEST_F(SceneTargetTest, TheCameraAndBrickLayersNeverHitIt) {
    StartWithScene("Main", [&] {
        Target(true);
        auto& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, 14});
        camera.AddComponent<Engine::SphereCollider>();
        camera.AddComponent<Engine::Body>().useGravity = false;
    });
    RunFrames(1);
    SceneObject& camera = *SceneObject::FindNamed("Camera");
    // Unhindered, the camera would get from z 14 to about 24 in the second below, right through
    // the wall at 20, so a missing hit is not due to a lack of reach.
    camera.GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(1);
    SceneTarget& target = *SceneTarget::Ins();
    EXPECT_FALSE(target.hitted);
    EXPECT_FALSE(GameManager::win);
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*camera.GetComponent<Engine::Collider>(), *target.colls[0]));
}

TEST_F(SceneTargetTest, ATargetWithoutARendererStillPullsTheVehicleOntoItsSpot) {
    // The pull takes the vehicle the roster loaded.
    WriteRoster();
    StartWithScene("Main", [&] {
        AddRoster();
        SceneTarget& target = Target(false);
        auto& spot = SceneObject::Create("Parking");
        spot.transform().SetPosition({-4, 0, 30});
        target.vehicleTargetPos = &spot.transform();
    });
    RunFrames(3);
    ASSERT_NE(LoadedVehicle(), nullptr);
    // Puts the vehicle in front of the wall and off to one side, about 19 m from the parking spot,
    // so the pull has to move it both sideways and forwards.
    LoadedVehicle()->rigid->SetPosition({3, 0, 12});
    RunFrames(1);
    SceneTarget& target = *SceneTarget::Ins();
    // Read before the hit, since the speed grows during the pull and the limits below are
    // multiples of the starting value.
    const float startSpeed = target.vehicleTargetSpeed;
    target.ForceHitTarget();
    EXPECT_TRUE(target.hitted);
    EXPECT_TRUE(target.isVehicleTargetCor) << "the pull runs although the target has no renderer to hide";
    RunSeconds(5);
    EXPECT_FALSE(target.isVehicleTargetCor);
    Engine::Body& body = *SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    const Vec3 at = body.Position();
    // Height is left out of the distance; only the place on the ground counts.
    EXPECT_LE(Engine::Vec3::Distance({at.x, 0, at.z}, {-4, 0, 30}), 0.35f);
    EXPECT_TRUE(body.Kinematic());
    EXPECT_GT(target.vehicleTargetSpeed, startSpeed);
    // The speed may grow to 2.5 times its start; one fixed step is allowed on top, as the last
    // increase can carry it slightly past that limit.
    EXPECT_LE(target.vehicleTargetSpeed, startSpeed * 2.5f + Engine::Time::FixedDelta());
    EXPECT_FALSE(target.object().ActiveSelf()) << "it switches itself off once the pull is over";
}

TEST_F(SceneTargetTest, ClampedVelocityLosesItsRiseAndHalfItsSpeed) {
    StartWithScene("Main", [&] { Target(true).clampRigidVelocity = true; });
    RunFrames(1);
    Engine::Body& body = Crate("Ball", {0, 10, 0});
    RunFrames(1);
    // Set after the frame, so that gravity has not changed it. x and z are halved, 10 to 5 and 20
    // to 10, and y becomes 0 even though the ball is falling at 4.
    body.SetVelocity({10, -4, 20});
    SceneTarget::Ins()->ClearUpVelocity(&body);
    // Compared with no frame in between, because another physics step would give the ball a
    // downward speed again.
    EXPECT_EQ(body.Velocity(), (Vec3{5, 0, 10}));
}

}  // namespace
