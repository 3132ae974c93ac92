// Loading and unloading scenes at the frame's end, kept objects, and the events around them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::LoadMode;
using Engine::Scene;
using Engine::SceneObject;
using Engine::Scenes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (Scene* scene : Scenes::Loaded()) {
        names.push_back(scene->Name());
    }
    return names;
}

/// Each scene holds one root named after it, with a recorder labelled the same.
void RegisterScenes(std::initializer_list<std::string> names) {
    for (const auto& name : names) {
        Scenes::Register(name, [name](Scene&) { AddRecorder(SceneObject::Create(name), name); });
    }
}

class SceneTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes({"Menu", "Level1", "Level2", "Hud"});
        loadsBefore = Scenes::LoadCount();  // The process counts the loads of every test before this one too.
        StartWithScene("Main");
    }

    int loadsBefore = 0;
};

TEST_F(SceneTest, LoadWaitsForTheFramesEndAndHasRootsOneFrameLater) {
    const auto load = Scenes::Load("Level1");
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(Scenes::Find("Level1"), nullptr);
    EXPECT_TRUE(Scenes::HasPending());
    RunFrames(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Failed());
    ASSERT_NE(Scenes::Find("Level1"), nullptr);
    EXPECT_EQ(Scenes::Find("Level1")->RootCount(), 1u);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1"));
    EXPECT_EQ(&Scenes::Active(), Scenes::Find("Level1"));
}

TEST_F(SceneTest, LoadsRunInTheOrderAskedIncludingThoseAskedWhileLoading) {
    std::vector<std::string> events;
    const auto loaded = Scenes::SceneLoaded().Add([&](Scene& scene, LoadMode) {
        events.push_back("loaded " + scene.Name());
        if (scene.Name() == "Level1") {
            Scenes::Load("Hud", LoadMode::Additive);
        }
    });
    const auto unloaded =
        Scenes::SceneUnloaded().Add([&](Scene& scene) { events.push_back("unloaded " + scene.Name()); });
    Scenes::Load("Menu");
    Scenes::Load("Level1");
    Scenes::Load("Level2", LoadMode::Additive);
    RunFrames(1);
    EXPECT_THAT(events, ElementsAre("unloaded Main", "loaded Menu", "unloaded Menu", "loaded Level1", "loaded Level2",
                                    "loaded Hud"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1", "Level2", "Hud"));
    EXPECT_EQ(Scenes::Active().Name(), "Level1");
    EXPECT_EQ(JournalCount("Menu.OnDestroy"), 1);
    Scenes::SceneLoaded().Remove(loaded);
    Scenes::SceneUnloaded().Remove(unloaded);
}

TEST_F(SceneTest, UnloadRunsBeforeALaterLoadOfTheSameName) {
    Scenes::Load("Level1", LoadMode::Additive);
    RunFrames(1);
    const Engine::Ref<SceneObject> first(SceneObject::FindNamed("Level1"));
    Scenes::Unload("Level1");
    Scenes::Load("Level1", LoadMode::Additive);
    RunFrames(1);
    EXPECT_THAT(LoadedNames(), ElementsAre("Main", "Level1"));
    EXPECT_THAT(JournalOf("Level1"),
                ElementsAre("OnCreate", "OnEnable", "OnStart", "OnDisable", "OnDestroy", "OnCreate", "OnEnable"));
    EXPECT_TRUE(first.IsAbsent());
    EXPECT_NE(SceneObject::FindNamed("Level1"), nullptr);
}

/// A recorder that also writes down when its memory goes.
class FreedNote : public Recorder {
public:
    using Recorder::Recorder;
    ~FreedNote() override { Journal().push_back(label + ".freed"); }
};

TEST_F(SceneTest, WhatALoadReplacesIsFreedAsTheNextFrameBeginsAndNothingFindsItMeanwhile) {
    Scenes::Register("Freed", [](Scene&) {
        auto& root = SceneObject::Create("Freed");
        root.AddComponent<FreedNote>("Freed");
        SceneObject::Create("Child", &root).AddComponent<FreedNote>("FreedChild");
    });
    Scenes::Load("Freed");
    RunFrames(2);
    const Engine::Ref<SceneObject> before(SceneObject::FindNamed("Freed"));
    ASSERT_FALSE(before.IsAbsent());

    // The load's frame ends the scene before, hooks and all, and leaves only its memory to the next frame.
    Scenes::Load("Level1");
    RunFrames(1);
    EXPECT_EQ(JournalCount("Freed.OnDestroy"), 1);
    EXPECT_EQ(JournalCount("FreedChild.OnDestroy"), 1);
    EXPECT_EQ(JournalCount("Freed.freed"), 0);
    EXPECT_EQ(JournalCount("FreedChild.freed"), 0);
    EXPECT_TRUE(before.IsAbsent());
    EXPECT_EQ(SceneObject::FindNamed("Freed"), nullptr);
    EXPECT_EQ(SceneObject::FindNamed("Freed/Child"), nullptr);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1"));

    // Freed as the next frame begins, before the new scene starts, which meets what a fresh load meets.
    RunFrames(1);
    EXPECT_EQ(JournalCount("Freed.freed"), 1);
    EXPECT_EQ(JournalCount("FreedChild.freed"), 1);
    ASSERT_GE(JournalIndex("Level1.OnStart"), 0);
    EXPECT_LT(JournalIndex("Freed.freed"), JournalIndex("Level1.OnStart"));
    EXPECT_LT(JournalIndex("FreedChild.freed"), JournalIndex("Level1.OnStart"));
    EXPECT_THAT(JournalOf("Level1"), ElementsAre("OnCreate", "OnEnable", "OnStart"));

    // A frame without a load frees what it destroyed at its own end, as ever; so does one with an additive load.
    auto& gone = SceneObject::Create("Gone");
    gone.AddComponent<FreedNote>("Gone");
    Engine::Destroy(gone);
    Scenes::Load("Hud", LoadMode::Additive);
    RunFrames(1);
    EXPECT_EQ(JournalCount("Gone.freed"), 1);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1", "Hud"));
}

TEST_F(SceneTest, ALevelThatAReloadedMenuAsksForIsBuiltOnceTheScenesBeforeAreFreedAndMeetsWhatAFreshOneMeets) {
    // As a game's menu asks for its level as it is created: the level's load runs later in the same frame.
    Scenes::Register("Shell", [](Scene&) {
        SceneObject::Create("Shell").AddComponent<FreedNote>(
            "Shell", "OnCreate", [](Recorder&) { Scenes::Load("Stage", LoadMode::Additive); });
    });
    Scenes::Register("Stage", [](Scene&) {
        Journal().push_back("Stage.built");
        auto& root = SceneObject::Create("Stage");
        root.AddComponent<FreedNote>("Stage");
        SceneObject::Create("Prop", &root).AddComponent<FreedNote>("Prop");
    });
    Scenes::Load("Shell");
    RunFrames(2);
    const std::vector<std::string> fresh = Journal();
    EXPECT_THAT(fresh, ::testing::IsSupersetOf({"Stage.built", "Stage.OnStart", "Prop.OnStart"}));
    const Engine::Ref<SceneObject> before(SceneObject::FindNamed("Stage/Prop"));
    ASSERT_FALSE(before.IsAbsent());

    // The reload's frame: the menu is built beside the scenes before, which then end; once the new menu asks for
    // its level, what the two before held is freed, and only then is the level built.
    Journal().clear();
    Scenes::Load("Shell");
    RunFrames(1);
    EXPECT_THAT(Journal(), ElementsAre("Shell.OnDisable", "Shell.OnDestroy", "Stage.OnDisable", "Prop.OnDisable",
                                       "Stage.OnDestroy", "Prop.OnDestroy", "Shell.OnCreate", "Shell.OnEnable",
                                       "Shell.freed", "Stage.freed", "Prop.freed", "Stage.built", "Stage.OnCreate",
                                       "Stage.OnEnable", "Prop.OnCreate", "Prop.OnEnable"));
    EXPECT_TRUE(before.IsAbsent());
    EXPECT_THAT(LoadedNames(), ElementsAre("Shell", "Stage"));
    ASSERT_NE(SceneObject::FindNamed("Stage/Prop"), nullptr);
    EXPECT_NE(SceneObject::FindNamed("Stage/Prop"), before.Get());

    // The frame after starts them as the fresh load's did, and frees nothing more.
    RunFrames(1);
    EXPECT_THAT(JournalOf("Stage"), ElementsAre("OnDisable", "OnDestroy", "freed", "built", "OnCreate", "OnEnable",
                                                "OnStart"));
    EXPECT_EQ(JournalCount("Shell.freed"), 1);
    EXPECT_EQ(JournalCount("Stage.freed"), 1);
    // From its build on, the level meets what the fresh one met, in the same order.
    const auto levelFromItsBuild = [](const std::vector<std::string>& journal) {
        std::vector<std::string> entries;
        const auto built = std::find(journal.begin(), journal.end(), "Stage.built");
        for (auto it = built; it != journal.end(); ++it) {
            if (it->starts_with("Stage.") || it->starts_with("Prop.")) {
                entries.push_back(*it);
            }
        }
        return entries;
    };
    EXPECT_EQ(levelFromItsBuild(Journal()), levelFromItsBuild(fresh));
    EXPECT_THAT(levelFromItsBuild(fresh), ElementsAre("Stage.built", "Stage.OnCreate", "Stage.OnEnable", "Prop.OnCreate",
                                                      "Prop.OnEnable", "Stage.OnStart", "Prop.OnStart"));
}

TEST_F(SceneTest, UnloadingWhatIsGoneOrUnknownIsHarmless) {
    Scenes::Unload("Level2");
    Scenes::Unload("Nowhere");
    RunFrames(1);
    EXPECT_THAT(LoadedNames(), ElementsAre("Main"));

    const auto load = Scenes::Load("Nowhere");
    RunFrames(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Failed());
    EXPECT_THAT(LoadedNames(), ElementsAre("Main"));  // A failed single load replaces nothing.
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoads) {
    auto& keeper = SceneObject::Create("Keeper");
    AddRecorder(keeper, "Keeper");
    auto& child = SceneObject::Create("Child", &keeper);
    child.KeepAcrossLoads();  // Keeps its root, and so the whole object.
    Scenes::Load("Level1");
    RunFrames(1);
    Scenes::Load("Level2");
    RunFrames(1);
    EXPECT_EQ(SceneObject::FindNamed("Keeper"), &keeper);
    EXPECT_EQ(SceneObject::FindNamed("Keeper/Child"), &child);
    EXPECT_EQ(&keeper.scene(), &Scenes::Kept());
    EXPECT_EQ(&child.scene(), &Scenes::Kept());
    EXPECT_EQ(JournalCount("Keeper.OnDestroy"), 0);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level2"));
}

TEST_F(SceneTest, ObjectKeptByASceneBuilderIsCreatedWithTheScene) {
    Scenes::Register("WithManager", [](Scene&) {
        auto& manager = SceneObject::Create("Manager");
        AddRecorder(manager, "Manager");
        manager.KeepAcrossLoads();
    });
    Scenes::Load("WithManager");
    RunFrames(1);
    Scenes::Load("Level1");
    RunFrames(2);
    EXPECT_THAT(JournalOf("Manager"), ElementsAre("OnCreate", "OnEnable", "OnStart"));
    EXPECT_NE(SceneObject::FindNamed("Manager"), nullptr);
}

TEST_F(SceneTest, BuildersObjectsAreCreatedOnlyOnceTheSceneIsBuilt) {
    std::vector<std::string> seen;
    Scenes::Register("Pair", [&](Scene&) {
        auto& a = SceneObject::Create("A");
        AddRecorder(a, "A", "OnCreate", [&](Recorder&) {
            // Every object of the scene exists when the first OnCreate runs.
            seen.push_back(SceneObject::FindNamed("B") != nullptr ? "B found" : "B missing");
        });
        AddRecorder(SceneObject::Create("B"), "B");
        EXPECT_EQ(JournalCount("A.OnCreate"), 0);
    });
    Scenes::Load("Pair", LoadMode::Additive);
    RunFrames(1);
    EXPECT_THAT(seen, ElementsAre("B found"));
    ASSERT_NE(Scenes::Find("Pair"), nullptr);
    EXPECT_EQ(&SceneObject::FindNamed("A")->scene(), Scenes::Find("Pair"));
}

TEST_F(SceneTest, ContentSourceBuildsScenesRegisteredOnesHide) {
    int builds = 0;
    Scenes::SetSource([](std::string_view name) { return name == "FromContent" || name == "Menu"; },
                      [&](std::string_view name, Scene&) {
                          ++builds;
                          SceneObject::Create("content " + std::string(name));
                      });
    EXPECT_TRUE(Scenes::Exists("FromContent"));
    EXPECT_TRUE(Scenes::Exists("Menu"));
    EXPECT_FALSE(Scenes::Exists("Elsewhere"));
    EXPECT_EQ(builds, 0);  // Asking builds nothing.
    Scenes::Load("FromContent");
    Scenes::Load("Menu", LoadMode::Additive);
    RunFrames(1);
    EXPECT_NE(SceneObject::FindNamed("content FromContent"), nullptr);
    EXPECT_EQ(SceneObject::FindNamed("content Menu"), nullptr);
    EXPECT_NE(SceneObject::FindNamed("Menu"), nullptr);
    EXPECT_EQ(Scenes::LoadCount() - loadsBefore, 3);  // Main, FromContent, Menu.
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, AFailedBuildAndAnUnknownNameAreReportedOnceEach) {
    Scenes::Register("Broken", [](Scene&) {
        SceneObject::Create("Half");
        SceneObject::Create("Keeper").KeepAcrossLoads();
        throw std::runtime_error("missing piece");
    });
    const auto kept = Scenes::Kept().RootCount();
    const auto errors = Engine::Console::Count(Engine::LogType::Error);
    const auto uncaught = Engine::UncaughtCount();

    const auto broken = Scenes::Load("Broken");
    RunFrames(1);
    EXPECT_TRUE(broken.Failed());
    EXPECT_EQ(Engine::UncaughtCount() - uncaught, 1u);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors);  // Not also "no scene named".
    EXPECT_EQ(SceneObject::FindNamed("Half"), nullptr);
    EXPECT_EQ(Scenes::Find("Broken"), nullptr);
    EXPECT_NE(Scenes::Find("Main"), nullptr);  // A failed single load unloads nothing.

    const auto unknown = Scenes::Load("Nowhere");
    RunFrames(1);
    EXPECT_TRUE(unknown.Failed());
    EXPECT_EQ(Engine::UncaughtCount() - uncaught, 1u);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);

    // What the failed build kept does not wake with a later scene.
    Scenes::Load("Level1");
    RunFrames(1);
    EXPECT_EQ(SceneObject::FindNamed("Keeper"), nullptr);
    EXPECT_EQ(Scenes::Kept().RootCount(), kept);
}

TEST_F(SceneTest, HandlerThatUnsubscribesAnotherDuringARaise) {
    std::vector<std::string> heard;
    auto& event = Scenes::SceneLoaded();
    Engine::SubscriptionId second = 0;
    const auto first = event.Add([&](Scene&, LoadMode) {
        heard.push_back("first");
        event.Remove(second);
    });
    second = event.Add([&](Scene&, LoadMode) { heard.push_back("second"); });
    Scenes::Load("Level1");
    RunFrames(1);
    Scenes::Load("Level2");
    RunFrames(1);
    // The raise that removed it still reached it; the next one did not.
    EXPECT_THAT(heard, ElementsAre("first", "second", "first"));
    event.Remove(first);
}

}  // namespace
}  // namespace SceneTests
