#pragma once
// The shipped rider in a small real world: flat ground, and a sled (a 300 kg box on ice) that carries the rider
// the way a vehicle does. The build's game is chosen per test through a variant folder that sees the shipped
// content.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace RiderTests {

using Engine::SceneObject;
using Engine::Vec3;
using MultiProject::MultiProjectTypeEnum;

class RiderTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Marvesh);
    }

    void TearDown() override {
        GameManager::inGameplay = false;
        GameManager::win = false;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        EngineTest::TearDown();
    }

    /// Makes the build one of the games; the shipped content stays visible beside the game's settings.
    void UseVariant(MultiProjectTypeEnum type) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        GameTesting::UseGameOverSharedContent(root_, type, std::filesystem::path(VANTOREL_CONTENT_ROOT) / "common");
    }

    /// The ground, the sled at `speed` m/s along +z with the rider seated on it, one frame in. `dress` gets the
    /// rider before it comes alive.
    void BuildWorld(float speed = 0, const std::function<void(SceneObject&)>& dress = {}) {
        StartWithScene("Rider", [this, &dress] {
            auto& ground = SceneObject::Create("Ground");
            ground.transform().SetPosition({0, -0.5f, 100});
            ground.AddComponent<Engine::BoxCollider>().size = {40, 1, 400};
            auto& sled = SceneObject::Create("Sled");
            sled.transform().SetPosition({0, 0.4f, 0});
            auto& box = sled.AddComponent<Engine::BoxCollider>();
            box.size = {1.4f, 0.8f, 2.4f};
            box.material = Engine::PhysicsMaterial{0, 0, 0};
            auto& body = sled.AddComponent<Engine::Body>();
            body.mass = 300;
            sled.SetActive(!dress);
            auto& rider = Engine::Resources::LoadTemplate("Characters/Rider")->Instantiate(&sled);
            rider.transform().SetLocalPosition({0, 1.0f, -0.2f});  // Feet on the deck.
            if (dress) {
                dress(rider);
                sled.SetActive(true);
            }
            controller = rider.GetComponent<RagdollController>();
            controller->vehicleRigid = &body;
            sledBody = &body;
        });
        RunFrames(1);
        sledBody->SetVelocity({0, 0, speed});
    }

    /// The largest gap between the two ends of any of the ragdoll's joints after the last physics step, metres.
    float WidestJoint() const {
        float widest = 0;
        for (auto& body : controller->ragdollChildsRigids) {
            if (auto* joint = body->GetComponent<Engine::CharacterJoint>()) {
                const Vec3 end = body->Position() + body->Rotation() * joint->anchor;
                widest = std::max(widest, Vec3::Distance(end, joint->ConnectedWorldAnchor()));
            }
        }
        return widest;
    }

    /// The lowest point of any ragdoll collider, metres.
    float LowestPoint() const {
        float lowest = 1e9f;
        for (auto& body : controller->ragdollChildsRigids) {
            const Engine::Bounds bounds = body->WorldBounds();
            lowest = std::min(lowest, bounds.center.y - bounds.extents.y);
        }
        return lowest;
    }

    RagdollController* controller = nullptr;
    Engine::Body* sledBody = nullptr;

private:
    std::filesystem::path root_ = std::filesystem::temp_directory_path() / ("rider_test_" + std::to_string(getpid()));
};

}  // namespace RiderTests
