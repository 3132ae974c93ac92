// The hooks of components: their order, what disabling and deactivating take away, and hooks that switch off or
// destroy what they run on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These tests build small scenes, drive them with RunFrames and compare the hooks that ran with
// the expected sequence. Ticker and Recorder components append "<label>.<hook>" to one shared
// Journal, so the order across objects can be checked as well as the order within one. A reaction
// passed to AddTicker or AddRecorder runs inside a named hook, which is how a test switches things
// off in the middle of a frame. The journal keeps growing within a test, so tests clear it where
// only the later entries matter. Component types local to a test count frames or routine steps
// where the journal would not show them.
class LifecycleTest : public Engine::Testing::EngineTest {};

TEST_F(LifecycleTest, SceneHooksRunInOrderAndStartsFollowEveryCreate) {
    StartWithScene("Level", [] {
        auto& first = SceneObject::Create("First");
        AddTicker(first, "A");
        auto& second = SceneObject::Create("Second");
        AddTicker(second, "B");
        AddTicker(SceneObject::Create("Child", &second), "C");
    });
    // OnEnable follows its own component's OnCreate directly, before the next component is
    // created. OnStart is still absent, as it waits for the first frame.
    EXPECT_THAT(Journal(),
                ElementsAre("A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable", "C.OnCreate", "C.OnEnable"));
    Journal().clear();
    RunFrames(1);
    // One frame of 1/60 s holds no full physics step of 0.02 s.
    EXPECT_THAT(Journal(), ElementsAre("A.OnStart", "B.OnStart", "C.OnStart", "A.OnFrame", "B.OnFrame", "C.OnFrame",
                                       "A.OnLateFrame", "B.OnLateFrame", "C.OnLateFrame"));
    Journal().clear();
    RunFrames(1);
    // Two frames make 2/60 s, about 0.033 s, which holds one step of 0.02 s, and it runs ahead of
    // OnFrame. Without `true`, JournalOf would drop that entry.
    EXPECT_THAT(JournalOf("A", true), ElementsAre("OnPhysicsStep", "OnFrame", "OnLateFrame"));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Late");
    AddTicker(object, "L");
    // Outside a scene builder the first two hooks run inside AddTicker itself, with no frame
    // needed.
    EXPECT_THAT(JournalOf("L"), ElementsAre("OnCreate", "OnEnable"));
    RunFrames(1);
    EXPECT_THAT(JournalOf("L"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnLateFrame"));

    // Added to an inactive object: nothing until the object is switched on.
    Journal().clear();
    auto& sleeper = SceneObject::Create("Sleeper");
    sleeper.SetActive(false);
    AddTicker(sleeper, "S");
    RunFrames(1);
    EXPECT_THAT(JournalOf("S"), IsEmpty());
    // The held-back OnCreate and OnEnable run within this call, so the check below needs no frame.
    sleeper.SetActive(true);
    EXPECT_THAT(JournalOf("S"), ElementsAre("OnCreate", "OnEnable"));
}

TEST_F(LifecycleTest, ComponentMadeInAFrameHookStartsNextFrame) {
    StartWithScene("Level", [] {
        AddTicker(SceneObject::Create("Maker"), "M", "OnFrame", [](Recorder& self) {
            // The reaction runs in every OnFrame of M, so the journal is asked first to keep N
            // from being added again in the second frame.
            if (JournalCount("N.OnCreate") == 0) {
                AddTicker(self.object(), "N");
            }
        });
    });
    RunFrames(1);
    // N arrives after this frame's starts are done, so it also misses the frame's OnLateFrame: no
    // per-frame hook may come before OnStart.
    EXPECT_THAT(JournalOf("N"), ElementsAre("OnCreate", "OnEnable"));
    RunFrames(1);
    EXPECT_THAT(JournalOf("N"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnLateFrame"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButLosesOnlyItsFrameHooks) {
    struct Listener : Ticker {
        using Ticker::Ticker;
        int heard = 0;
        int routineSteps = 0;
        void Hear() { ++heard; }
        Engine::Routine Count() {
            for (;;) {
                // The wait comes before the count, so starting the routine counts nothing by
                // itself. Hence five frames are only required to give at least four steps.
                co_await Engine::NextFrame();
                ++routineSteps;
            }
        }
    };
    Engine::Event<> ping;
    Listener* listener = nullptr;
    StartWithScene("Level", [&] {
        auto& object = SceneObject::Create("Holder");
        // The holder stays inactive until its component is disabled, so its first activation
        // already meets a disabled component.
        object.SetActive(false);
        listener = &object.AddComponent<Listener>("D");
        listener->SetEnabled(false);
        object.SetActive(true);
    });
    ping.Add(*listener, &Listener::Hear);
    listener->StartRoutine(listener->Count());
    bool called = false;
    // 0.05 s is three frames of 1/60 s, so the five frames below leave room for the call.
    listener->CallLater("later", 0.05f, [&] { called = true; });
    RunFrames(5);
    ping.Raise();

    // OnCreate depends on the object being active, not on the component being enabled. OnEnable,
    // OnStart and the frame hooks need both.
    EXPECT_THAT(JournalOf("D"), ElementsAre("OnCreate"));
    EXPECT_EQ(listener->heard, 1);
    EXPECT_GE(listener->routineSteps, 4);
    EXPECT_TRUE(called);

    listener->SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(JournalOf("D"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnLateFrame"));
}

TEST_F(LifecycleTest, DeactivationEndsRoutinesButNotDelayedCalls) {
    struct Worker : Engine::Component {
        int steps = 0;
        Engine::Routine Count() {
            for (;;) {
                co_await Engine::NextFrame();
                ++steps;
            }
        }
    };
    StartWithScene("Level");
    // ActiveInHierarchy can be lost through the object's own flag or through a parent's, and both
    // must end the routine.
    for (const bool throughParent : {false, true}) {
        SCOPED_TRACE(throughParent ? "the parent switched off" : "the object switched off");
        auto& parent = SceneObject::Create("Parent");
        auto& object = SceneObject::Create("Worker", &parent);
        auto& worker = object.AddComponent<Worker>();
        const auto routine = worker.StartRoutine(worker.Count());
        bool called = false;
        // The call is due after about six frames. Two run before the deactivation, so it is still
        // pending then, and the ten after it carry the time past 0.1 s. It must come within this
        // pass, since the lambda refers to a local of the loop.
        worker.CallLater("later", 0.1f, [&] { called = true; });
        RunFrames(2);
        (throughParent ? parent : object).SetActive(false);
        const int stepsWhenDeactivated = worker.steps;
        RunFrames(10);
        EXPECT_FALSE(routine.IsRunning());
        EXPECT_EQ(worker.steps, stepsWhenDeactivated);
        EXPECT_TRUE(called);
    }
}

TEST_F(LifecycleTest, ObjectThatHidesItselfInOnCreateStopsItsActivation) {
    StartWithScene("Level", [] {
        auto& object = SceneObject::Create("Shy");
        // Switching off here cuts the activation short: Hider gets no OnEnable, and neither the
        // next component nor the child is created. No OnDisable follows either, as nothing was
        // enabled.
        AddRecorder(object, "Hider", "OnCreate", [](Recorder& self) { self.object().SetActive(false); });
        AddRecorder(object, "Next");
        AddRecorder(SceneObject::Create("Child", &object), "Child");
    });
    EXPECT_THAT(Journal(), ElementsAre("Hider.OnCreate"));
    auto* shy = SceneObject::FindNamed("Shy");
    EXPECT_EQ(shy, nullptr);  // Inactive objects are not found by name.

    Journal().clear();
    RunFrames(1);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(LifecycleTest, AnObjectMaySwitchItselfOffInsideAnyHook) {
    StartWithScene("Level");
    auto& bystander = SceneObject::Create("Bystander");
    AddTicker(bystander, "Z");
    // The names must match what Recorder writes down, argument included, or the reaction would not
    // run. They are std::string so that they can be joined to the object's name.
    for (const std::string hook : {"OnEnable", "OnStart", "OnPhysicsStep", "OnFrame", "OnLateFrame", "OnDisable",
                                   "OnPause(true)", "OnFocus(false)"}) {
        SCOPED_TRACE(hook);
        Journal().clear();
        // The count runs on from earlier passes, so only its difference tells whether a hook of
        // this pass threw.
        const auto uncaught = Engine::UncaughtCount();
        auto& object = SceneObject::Create("Quitter" + hook);
        auto& first = AddTicker(object, "A", hook, [](Recorder& self) { self.object().SetActive(false); });
        AddTicker(object, "B");
        RunFrames(3);  // Holds a physics step.
        if (object.ActiveInHierarchy()) {
            // The hooks that the frame does not reach on its own.
            if (hook == "OnDisable") {
                // Only the component is disabled. Its OnDisable then switches off the whole
                // object, so the deactivation starts inside the hook under test.
                first.SetEnabled(false);
            } else if (hook == "OnPause(true)") {
                // The reaction answers to "OnPause(true)" alone. Pausing is undone at once so that
                // the frames below run as usual.
                Engine::Frame::SetPaused(true);
                Engine::Frame::SetPaused(false);
            } else {
                Engine::Frame::SetFocused(false);
                Engine::Frame::SetFocused(true);
            }
        }
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_FALSE(object.ActiveInHierarchy());
        // Whatever A and B have met by now must be their last entries: three more frames may add
        // nothing for either.
        const auto met = JournalOf("A", true).size() + JournalOf("B", true).size();
        RunFrames(3);
        EXPECT_EQ(JournalOf("A", true).size() + JournalOf("B", true).size(), met);
        // The journal is cleared in each pass, so this is three frames before the check and three
        // after it.
        EXPECT_EQ(JournalCount("Z.OnFrame"), 6);  // The frame goes on for the others.
        for (const char* label : {"A", "B"}) {
            // B may never be enabled when A quits in OnEnable, so the count is zero or one. Each
            // OnEnable must be paired with exactly one OnDisable.
            const auto enables = std::count(Journal().begin(), Journal().end(), std::string(label) + ".OnEnable");
            EXPECT_LE(enables, 1) << label;
            EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string(label) + ".OnDisable"), enables)
                << label;
        }
        EXPECT_EQ(Engine::UncaughtCount(), uncaught);
    }
}

TEST_F(LifecycleTest, SwitchingOffAnotherObjectInsideAHookSkipsItsRemainingHooks) {
    SceneObject* victim = nullptr;
    StartWithScene("Level", [&] {
        // The switcher is created first, so its OnFrame comes before the victim's. `victim` is
        // captured by reference because it is set only on the next line and read when the first
        // frame runs.
        AddTicker(SceneObject::Create("Switcher"), "S", "OnFrame", [&](Recorder&) { victim->SetActive(false); });
        victim = &SceneObject::Create("Victim");
        AddTicker(*victim, "V");
    });
    RunFrames(1);
    // All starts precede the first OnFrame, so V still starts. OnDisable then takes the place of
    // its OnFrame and OnLateFrame in that same frame.
    EXPECT_THAT(JournalOf("V"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnDisable"));
    EXPECT_FALSE(victim->ActiveInHierarchy());
}

TEST_F(LifecycleTest, ReactivationRunsOnEnableAndNeverASecondCreateOrStart) {
    StartWithScene("Level");
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", &parent);
    AddTicker(child, "T");
    RunFrames(1);
    parent.SetActive(false);
    // The parent's switch leaves the child's own flag alone, which is why switching the parent
    // back on is enough to revive it.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    RunFrames(1);
    parent.SetActive(true);
    RunFrames(1);
    EXPECT_THAT(JournalOf("T"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnLateFrame", "OnDisable",
                                            "OnEnable", "OnFrame", "OnLateFrame"));
}

TEST_F(LifecycleTest, HooklessComponentsLeaveTheFrameLists) {
    struct FrameOnly : Engine::Component {
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    StartWithScene("Level");
    auto& world = Engine::SceneWorld::Get();
    auto& object = SceneObject::Create("Many");
    for (int i = 0; i < 100; ++i) {
        // The plain base class overrides no hook, so none of these hundred may remain in a list
        // once the frames have run.
        object.AddComponent<Engine::Component>();
    }
    auto& ticking = object.AddComponent<FrameOnly>();
    RunFrames(3);  // The first physics step comes in the second frame.
    EXPECT_EQ(world.HookCount(Engine::SceneWorld::kPhysicsList), 0u);
    EXPECT_EQ(world.HookCount(Engine::SceneWorld::kFrameList), 1u);
    EXPECT_EQ(world.HookCount(Engine::SceneWorld::kLateList), 0u);

    // Switching off and on again does not put them back.
    object.SetActive(false);
    object.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(world.HookCount(Engine::SceneWorld::kFrameList), 1u);
    // Three frames before the switch and one after: the component that does override OnFrame
    // neither misses a frame nor runs twice in one.
    EXPECT_EQ(ticking.frames, 4);
}

TEST_F(LifecycleTest, AnIdleFrameHookIsPassedOverAndWakesInItsPlace) {
    // The using declarations make the two idle calls public here, so the test can call them from
    // outside the component.
    struct Idler : Engine::Component {
        explicit Idler(std::string label) : label(std::move(label)) {}
        std::string label;
        using Component::FrameHookIdle;
        using Component::SetFrameHookIdle;
        void OnFrame() override { Journal().push_back(label); }
        void OnLateFrame() override { Journal().push_back(label + " late"); }
    };
    StartWithScene("Level");
    auto& object = SceneObject::Create("Idlers");
    object.AddComponent<Idler>("A");
    auto& b = object.AddComponent<Idler>("B");
    object.AddComponent<Idler>("C");
    RunFrames(1);
    Journal().clear();

    b.SetFrameHookIdle(true);
    RunFrames(1);
    EXPECT_THAT(Journal(), ElementsAre("A", "C", "A late", "B late", "C late")) << "only the frame hook sits out";

    // D joins while B is idle. If waking put B at the end of the list, it would run after D; the
    // expected order A, B, C, D shows that it kept its place.
    object.AddComponent<Idler>("D");
    RunFrames(1);
    b.SetFrameHookIdle(false);
    Journal().clear();
    RunFrames(1);
    EXPECT_THAT(Journal(), ElementsAre("A", "B", "C", "D", "A late", "B late", "C late", "D late"));

    // Switched off and on while idle, it stays idle; a copy is not.
    b.SetFrameHookIdle(true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_TRUE(b.FrameHookIdle());
    const SceneObject& copy = SceneObject::Copy(object);
    int copied = 0;
    for (size_t i = 0; i < copy.ComponentCount(); ++i) {
        // The object may hold components of other types, so only Idlers are checked. Counting them
        // keeps the loop from passing without having looked at any.
        if (const auto* idler = dynamic_cast<const Idler*>(&copy.ComponentAt(i))) {
            EXPECT_FALSE(idler->FrameHookIdle()) << idler->label;
            ++copied;
        }
    }
    EXPECT_EQ(copied, 4);
}

TEST_F(LifecycleTest, ApplicationStateReachesCreatedComponentsOfActiveObjects) {
    StartWithScene("Level");
    auto& disabled = AddRecorder(SceneObject::Create("Off"), "Off");
    // The object was active when the recorder was added, so OnCreate has already run. That, not
    // being enabled, is what lets the application hooks reach it.
    disabled.SetEnabled(false);
    auto& sleeping = SceneObject::Create("Asleep");
    sleeping.SetActive(false);
    // Added while its object is inactive, this one is never created here, so it hears of no pause,
    // focus or quit.
    AddRecorder(sleeping, "Asleep");
    Journal().clear();

    Engine::Frame::SetPaused(true);
    Engine::Frame::SetPaused(true);  // No change, nothing told.
    Engine::Frame::SetFocused(false);
    Engine::Frame::Quit();
    // A single OnPause(true) shows that the repeated call told nothing. No frame runs in this
    // test, so the hooks come from within the calls themselves.
    EXPECT_THAT(JournalOf("Off"), ElementsAre("OnPause(true)", "OnFocus(false)", "OnQuit"));
    EXPECT_THAT(JournalOf("Asleep"), IsEmpty());
    EXPECT_FALSE(Engine::Frame::Running());
}

}  // namespace
}  // namespace SceneTests
