/*
 * Loads small registered scenes on top of "Main" through SceneLoader and counts how often each
 * callback runs. A load is only requested by the call; the scene is built at the end of that
 * frame, and the callback follows in a later one, so the tests run frames before they look. The
 * later tests unload, swap and reload scenes, and check which loader object Instance returns after
 * each change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/scene_loader.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Scenes;
using GameCore::Utils::SceneLoader;

class SceneLoaderTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Scenes::Register("Level 1", [](Engine::Scene&) {
            SceneObject::Create("Road 1");
            SceneObject::Create("Target 1");
        });
        Scenes::Register("Level 2", [](Engine::Scene&) { SceneObject::Create("Road 2"); });
        // It can be loaded but has no root objects, which the loader treats as a failure.
        Scenes::Register("Bare", [](Engine::Scene&) {});
        StartWithScene("Main", [] { SceneObject::Create("Manager"); });
        RunFrames(1);
    }

    /// Loads `name` and counts frames until a callback ran.
    void Load(const std::string& name, bool async) {
        auto success = [this](const std::vector<SceneObject*>& roots) {
            for (auto* root : roots) {
                // The names are copied, so comparing them later doesn't depend on the objects
                // still being there.
                rootNames.push_back(root->Name());
            }
            ++successes;
        };
        auto fail = [this] { ++failures; };
        if (async) {
            SceneLoader::Instance().LoadSceneAsync(name, success, fail, true);
        } else {
            SceneLoader::Instance().LoadScene(name, success, fail, true);
        }
    }

    std::vector<std::string> rootNames;
    int successes = 0;
    int failures = 0;
};

TEST_F(SceneLoaderTest, ALevelArrivesWithItsRootsOneFrameAfterItWasBuilt) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "non-blocking" : "blocking");
        rootNames.clear();
        successes = 0;
        // The first pass has nothing to unload; the second removes the level left by the first, so
        // that it loads into the same state.
        Scenes::Unload("Level 1");
        RunFrames(1);

        Load("Level 1", async);
        // The name is known as soon as the load is asked for, well before the success callback.
        EXPECT_EQ(SceneLoader::Instance().LoadedScene(), "Level 1");
        RunFrames(1);
        EXPECT_EQ(successes, 0) << "the scene is built at the end of the asking frame";
        RunFrames(2);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(rootNames, (std::vector<std::string>{"Road 1", "Target 1"}));
        EXPECT_NE(Scenes::Find("Main"), nullptr) << "added to the main scene";
        // Further frames would reveal a callback that is repeated.
        RunFrames(5);
        EXPECT_EQ(successes, 1) << "reported once";
    }
    EXPECT_FALSE(SceneLoader::Instance().Enabled()) << "the watch switches itself off";
}

TEST_F(SceneLoaderTest, AScenelessNameOrOneWithoutRootsFails) {
    // "Nowhere" was never registered, while "Bare" loads without roots. Both end in one failure
    // and leave no name behind.
    for (const char* name : {"Nowhere", "Bare"}) {
        SCOPED_TRACE(name);
        failures = 0;
        Load(name, false);
        RunFrames(3);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(SceneLoader::Instance().LoadedScene(), "");
    }
    const auto loaded = Scenes::Loaded().size();
    // With no current level, unloading must leave the other scenes, "Main" among them, alone.
    SceneLoader::Instance().UnloadCurrentScene();
    RunFrames(1);
    EXPECT_EQ(Scenes::Loaded().size(), loaded) << "nothing to unload after a failure";
}

TEST_F(SceneLoaderTest, TheLevelFlowSwapsOneLevelForTheNext) {
    Load("Level 1", false);
    RunFrames(3);
    // The next level is asked for in the same frame as the unloading, with no frame in between.
    // The old one must go and the new one must stay.
    SceneLoader::Instance().UnloadCurrentScene();
    Load("Level 2", false);
    RunFrames(3);
    EXPECT_EQ(Scenes::Find("Level 1"), nullptr);
    ASSERT_NE(Scenes::Find("Level 2"), nullptr);
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(SceneObject::FindNamed("Road 1"), nullptr);
    EXPECT_NE(SceneObject::FindNamed("Road 2"), nullptr);
}

TEST_F(SceneLoaderTest, AMadeLoaderOutlivesReloadsAndAFoundOneDiesWithItsScene) {
    // There is no loader in the scene, so Instance makes one on an object of its own.
    SceneLoader& made = SceneLoader::Instance();
    EXPECT_EQ(made.object().Name(), "SceneLoader");
    SceneLoader::ReloadApplication();
    RunFrames(2);
    // The same address shows that the made loader came through the reload, while "Manager" was
    // built anew.
    EXPECT_EQ(&SceneLoader::Instance(), &made);
    EXPECT_NE(SceneObject::FindNamed("Manager"), nullptr) << "the active scene came back";

    // Removed so that the next lookup finds the loader placed in "Menu". `made` refers to nothing
    // from here on and can't be used again.
    Engine::DestroyNow(made.object());
    Scenes::Register("Menu", [](Engine::Scene&) { SceneObject::Create("Menu loader").AddComponent<SceneLoader>(); });
    Scenes::Load("Menu");
    RunFrames(2);
    EXPECT_EQ(SceneLoader::Instance().object().Name(), "Menu loader");
    // Loading "Main" replaces "Menu" along with its loader, so Instance has to make a new one and
    // not return the dead one.
    Scenes::Load("Main");
    RunFrames(2);
    EXPECT_EQ(SceneLoader::Instance().object().Name(), "SceneLoader") << "a new one once the found one died";
}

TEST_F(SceneLoaderTest, ReloadingReplacesEveryObjectOfTheActiveScene) {
    // The id is taken as a value, because the object itself is gone after the reload.
    const auto before = SceneObject::FindNamed("Manager")->InstanceId();
    Load("Level 1", false);
    RunFrames(3);
    SceneLoader::ReloadApplication();
    RunFrames(2);
    // The level that was added to the active scene isn't brought back with it.
    EXPECT_EQ(Scenes::Find("Level 1"), nullptr);
    SceneObject* after = SceneObject::FindNamed("Manager");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->InstanceId(), before);
}

}  // namespace
