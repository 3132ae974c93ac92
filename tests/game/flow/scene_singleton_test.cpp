/*
 * Checks which Manager the singleton lookup answers with as scenes reload and as objects are
 * created, destroyed or switched on. An active component claims the answer when it is created, and
 * later ones leave that claim alone. Once the claimed object is gone, IsInstanceNotNull reports
 * only the lost claim, while IsInstanceExists and Instance go on to find another active one.
 * Inactive objects are passed over until they are activated.
 */
#include <gtest/gtest.h>

#include "engine/core/type.hpp"
#include "game/flow/scene_singleton.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace FlowTesting {
class Manager : public SceneSingleton<Manager> {};
}  // namespace FlowTesting
ENGINE_TYPE(FlowTesting::Manager, Engine::Component);

namespace {

using Engine::SceneObject;
using FlowTesting::Manager;

class SceneSingletonTest : public FlowTesting::FlowTest {};

TEST_F(SceneSingletonTest, AReloadedSceneAnswersItsOwnObject) {
    int builds = 0;
    StartWithScene("Main", [&] {
        ++builds;
        SceneObject::Create("Manager " + std::to_string(builds)).AddComponent<Manager>();
    });
    RunFrames(1);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->object().Name(), "Manager 1");

    // Loading "Main" again runs the same builder a second time, so the number in the object's name
    // tells the new Manager from the old one.
    Engine::Scenes::Load("Main");
    RunFrames(2);
    ASSERT_EQ(builds, 2);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->object().Name(), "Manager 2");
}

TEST_F(SceneSingletonTest, TheFirstObjectStaysTheAnswer) {
    StartWithScene("Main");
    RunFrames(1);
    EXPECT_FALSE(Manager::IsInstanceNotNull());
    auto& first = SceneObject::Create("First").AddComponent<Manager>();
    auto& second = SceneObject::Create("Second").AddComponent<Manager>();
    EXPECT_TRUE(Manager::IsInstanceNotNull()) << "claimed when created, without a lookup";
    EXPECT_EQ(Manager::Instance(), &first);
    RunFrames(1);
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(second.object().ActiveSelf()) << "the second one is left alone";

    // The order of the next checks matters: IsInstanceNotNull has to come before the two lookups,
    // since these find the second object and would hide that the claim was lost.
    Engine::DestroyNow(first.object());
    EXPECT_FALSE(Manager::IsInstanceNotNull()) << "never searches";
    EXPECT_TRUE(Manager::IsInstanceExists());
    EXPECT_EQ(Manager::Instance(), &second);
}

TEST_F(SceneSingletonTest, AnInactiveObjectIsNotFound) {
    StartWithScene("Main", [] {
        auto& object = SceneObject::Create("Hidden");
        object.SetActive(false);
        object.AddComponent<Manager>();
    });
    RunFrames(1);
    EXPECT_FALSE(Manager::IsInstanceExists());
    EXPECT_EQ(Manager::Instance(), nullptr);

    // Passing true makes the search include inactive objects, without which the hidden one could
    // not be reached. Activating it is enough to claim the answer, as no lookup runs in between.
    SceneObject::FindFirst<Manager>(true)->object().SetActive(true);
    EXPECT_TRUE(Manager::IsInstanceNotNull());
}

TEST_F(SceneSingletonTest, PlainSingletonIsOneObject) {
    struct Counter {
        int value = 0;
    };
    Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(Singleton<Counter>::Instance().value, 3);
}

}  // namespace
