// The collision relay of a body and the spin damping of its hit parts.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/body/rigid_event_sender.hpp"
#include "game/vehicles/body/slow_rigidbody_rotate.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

class HitPartsTest : public FlowTesting::FlowTest {
protected:
    /// A box body dropped from `height` above the ground, with a relay of its collisions.
    static RigidEventSender& DropBox(const char* name, float x, float height) {
        auto& box = SceneObject::Create(name);
        // A unit box has its centre 0.5 above its underside, and the ground's top is at 0, so
        // `height` is the gap the box falls through.
        box.transform().SetPosition({x, 0.5f + height, 0});
        box.AddComponent<Engine::BoxCollider>();
        box.AddComponent<Engine::Body>();
        return box.AddComponent<RigidEventSender>();
    }
};

TEST_F(HitPartsTest, ALandingIsRelayedColliderByColliderOnlyWhileSendingIsAllowed) {
    Engine::BoxCollider* ground = nullptr;
    RigidEventSender* muted = nullptr;
    RigidEventSender* heard = nullptr;
    StartWithScene("Ground", [&] {
        auto& floor = SceneObject::Create("Ground");
        floor.transform().SetPosition({0, -0.5f, 0});
        ground = &floor.AddComponent<Engine::BoxCollider>();
        ground->size = {40, 1, 40};
        muted = &DropBox("Muted", -5, 0.05f);
        heard = &DropBox("Heard", 5, 2.5f);
    });
    std::vector<Engine::Collider*> mutedHits;
    std::vector<Engine::Collider*> heardHits;
    muted->OnCollisionEnterEvent.Add([&](Engine::Collider* c) { mutedHits.push_back(c); });
    heard->OnCollisionEnterEvent.Add([&](Engine::Collider* c) { heardHits.push_back(c); });

    // The flag is static and mutes every relay at once, so the two boxes are told apart by when
    // they land.
    RigidEventSender::AllowSendEvents = false;  // As from a vehicle's set-up: the first box lands unheard.
    // 25 frames are about 0.42 s. That is ample for a drop of 0.05 m, while a drop of 2.5 m takes
    // about 0.7 s.
    RunFrames(25);
    ASSERT_GT(heard->transform().Position().y, 1) << "the second box is still falling";
    // The muted box already rests on the ground, so it begins no new contact now and its list
    // stays empty. The flag also has to be true again for whatever runs next.
    RigidEventSender::AllowSendEvents = true;
    RunFrames(60);

    EXPECT_TRUE(mutedHits.empty());
    auto* own = heard->GetComponent<Engine::Collider>();
    // One landing makes two calls, one for each collider of the contact, so a listener has to sort
    // out which of them is its own.
    ASSERT_EQ(heardHits.size(), 2u);
    EXPECT_EQ(heardHits[0], ground) << "the other collider first";
    EXPECT_EQ(heardHits[1], own);
}

TEST_F(HitPartsTest, HitsWithinOneAndAHalfSecondsKeepOneSlowingGoing) {
    Engine::Body* body = nullptr;
    SlowRigidbodyRotate* front = nullptr;
    SlowRigidbodyRotate* rear = nullptr;
    StartWithScene("Car", [&] {
        auto& root = SceneObject::Create("Car");
        body = &root.AddComponent<Engine::Body>();
        body->kinematic = true;
        body->SetAngularDrag(0.5f);
        // Both parts hang under one body and share its relay, so the second must use the relay
        // that the first one added.
        for (auto** part : {&front, &rear}) {
            auto& node = SceneObject::Create("Part", &root);
            node.AddComponent<Engine::BoxCollider>();
            *part = &node.AddComponent<SlowRigidbodyRotate>();
        }
    });
    auto* sender = body->GetComponent<RigidEventSender>();
    ASSERT_NE(sender, nullptr) << "the first part gives the body its relay";
    // Stands in for a real collision: a part recognises a hit by its own collider among those
    // relayed.
    const auto hit = [&](SlowRigidbodyRotate* part) { sender->OnCollisionEnterEvent.Raise(part->collider.Get()); };

    sender->OnCollisionEnterEvent.Raise(nullptr);
    EXPECT_FALSE(SlowRigidbodyRotate::IsRigidSlowed) << "a hit on no part of its own";
    hit(front);
    RunFrames(1);
    EXPECT_TRUE(SlowRigidbodyRotate::IsRigidSlowed);
    // The drag is multiplied by ten while slowed: 0.5 becomes 5. A second multiplication would
    // make it 50.
    EXPECT_FLOAT_EQ(body->AngularDrag(), 5);
    RunFrames(60);
    hit(rear);
    // This is 136 frames after the first hit, about 2.3 s and past its 1.5 s, yet just 1.25 s
    // after the second.
    RunFrames(75);
    EXPECT_TRUE(SlowRigidbodyRotate::IsRigidSlowed) << "the second hit moved the end on";
    EXPECT_FLOAT_EQ(body->AngularDrag(), 5) << "one slowing: the drag was not multiplied twice";
    // Now 95 frames, about 1.58 s, have passed since the second hit, so the slowing is over and
    // the body's own drag must be back.
    RunFrames(20);
    EXPECT_FALSE(SlowRigidbodyRotate::IsRigidSlowed);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);
}

}  // namespace
