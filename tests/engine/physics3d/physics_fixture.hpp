#pragma once
// A running scene with helpers that build the usual things of a physics test: ground, boxes, balls, and a
// component that writes down the contacts it hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/support/engine_test.hpp"

namespace PhysicsTests {

using Engine::Body;
using Engine::BoxCollider;
using Engine::Collider;
using Engine::Collision;
using Engine::SceneObject;
using Engine::Vec3;

/// Writes "enter Ground", "stay Ground", "trigger exit Gate" ... and keeps the last collision.
class ContactLog : public Engine::Component {
public:
    std::vector<std::string> events;
    Collision last;
    int enters = 0;

    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }

protected:
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter " + c.collider->object().Name());
        last = c;
        ++enters;
    }
    void OnCollisionStay(const Collision& c) override { events.push_back("stay " + c.collider->object().Name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("exit " + c.collider->object().Name()); }
    void OnTriggerEnter(Collider& c) override { events.push_back("trigger enter " + c.object().Name()); }
    void OnTriggerStay(Collider& c) override { events.push_back("trigger stay " + c.object().Name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("trigger exit " + c.object().Name()); }
};

class PhysicsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Physics");
        RunFrames(1);  // The first frame is 1/60 s; from here on each RunSteps(1) holds one step.
    }

    /// A static box whose top face is at y = 0.
    SceneObject& Ground(Vec3 size = {200, 1, 200}, const std::string& name = "Ground") {
        auto& ground = SceneObject::Create(name);
        ground.transform().SetPosition({0, -size.y / 2, 0});
        ground.AddComponent<BoxCollider>().size = size;
        return ground;
    }

    SceneObject& BoxBody(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), float mass = 1) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        object.AddComponent<Body>().mass = mass;
        return object;
    }

    /// Runs frames of 0.02 s each, so that every frame holds exactly one physics step.
    void RunSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            clock->Advance(Engine::Time::kPhysicsStep);
            Engine::Frame::Run();
        }
    }
};

}  // namespace PhysicsTests
