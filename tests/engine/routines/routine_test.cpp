/*
 * Pins down when a component's routines run, wait, stop and fail, and when its delayed calls fire.
 * The probe's coroutines and a component of frame hooks append strings to one global log. A test
 * starts routines, advances frames and compares the log with an exact list, so the order of
 * entries is the evidence for the order of scheduling. Guards inside the coroutines add an entry
 * when a coroutine ends or is destroyed while it waits. Draining the log between steps matters,
 * since leftover entries would show up in the next comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Routine;

// Global, so a guard can still log while the component that started its routine is being
// destroyed.
std::vector<std::string> events;

/// Says when the frame passes each of its hooks, to place routines between them.
class HookLog : public Engine::Component {
protected:
    void OnPhysicsStep() override { events.push_back("step hook"); }
    void OnFrame() override { events.push_back("frame hook"); }
    void OnLateFrame() override { events.push_back("late hook"); }
};

/// Logs on destruction, to show that a routine's frame is gone.
struct FrameGone {
    std::string what;
    // Runs when the body ends and also when a suspended frame is destroyed. A body that never
    // began has built no guard and logs nothing. Guards are built in place, because a copy would
    // log a second time.
    ~FrameGone() { events.push_back(what + " gone"); }
};

// Supplies one small coroutine per kind of wait or ending. Those whose clean-up matters hold a
// guard; the others leave no entry when they are stopped.
class Probe : public Engine::Component {
public:
    int frames = 0;
    bool flag = false;
    // Read when WaitForOther begins, so it must be assigned before that routine is started.
    Engine::RoutineHandle other;

    // Logs before waiting, so a count of 2 takes the start and two frames: entry 0 in the start,
    // entry 1 in the first frame, then done and gone in the second. The tag is taken by value
    // because the coroutine keeps its own copy; a reference could dangle after the first wait.
    Routine Steps(std::string tag, int count) {
        FrameGone guard{tag};
        for (int i = 0; i < count; ++i) {
            events.push_back(tag + " " + std::to_string(i));
            co_await Engine::NextFrame();
        }
        events.push_back(tag + " done");
    }
    // Waits before it logs, so starting it adds nothing to the log. The loop has no exit, so its
    // guard speaks only when something stops the routine.
    Routine Forever(std::string tag) {
        FrameGone guard{tag};
        for (;;) {
            co_await Engine::NextFrame();
            events.push_back(tag);
        }
    }
    Routine EachFrame() {
        for (;;) {
            co_await Engine::NextFrame();
            events.push_back("next frame");
        }
    }
    Routine EachEnd() {
        for (;;) {
            co_await Engine::EndOfFrame();
            events.push_back("end of frame");
        }
    }
    Routine EachStep() {
        for (;;) {
            co_await Engine::NextPhysicsStep();
            events.push_back("after step");
        }
    }
    Routine GameWait(double seconds) {
        co_await Engine::GameSeconds(seconds);
        events.push_back("game");
    }
    Routine RealWait(double seconds) {
        co_await Engine::RealSeconds(seconds);
        events.push_back("real");
    }
    Routine WaitUntil() {
        // The lambda reads the flag through this on each check, so a test can change it while the
        // routine waits.
        co_await Engine::Until([this] { return flag; });
        events.push_back("until");
    }
    Routine WaitWhile() {
        co_await Engine::While([this] { return flag; });
        events.push_back("while");
    }
    Routine Child(std::string tag) {
        FrameGone guard{"child"};
        events.push_back("child " + tag);
        co_await Engine::NextFrame();
        events.push_back("child after frame");
    }
    // Throws only after a wait, so the exception arises in a later frame and has to travel from a
    // resumed child into the parent that awaits it.
    Routine FailingChild() {
        events.push_back("failing child");
        co_await Engine::NextFrame();
        throw std::runtime_error("child broke");
    }
    // Takes two frames: the first ends the first child and enters the failing one, the second
    // brings that child's exception to the catch below.
    Routine Parent() {
        FrameGone guard{"parent"};
        events.push_back("parent");
        co_await Child("one");
        events.push_back("parent after child");
        try {
            co_await FailingChild();
        } catch (const std::runtime_error& error) {
            events.push_back(std::string("parent caught ") + error.what());
        }
    }
    Routine WaitForOther() {
        co_await Engine::Wait{other};
        events.push_back("other finished");
    }
    Routine Throws() {
        co_await Engine::NextFrame();
        throw std::runtime_error("routine broke");
    }
    // The argument must equal the name given to StartRoutine, since that name is how the routine
    // finds itself to stop.
    Routine StopsItself(std::string name) {
        FrameGone guard{"self"};
        events.push_back("before stop");
        // The coroutine is executing here, so its frame cannot be freed yet. The stop takes hold
        // at the next wait, and the line after this one still runs.
        StopRoutine(name);
        events.push_back("after stop, until the next wait");
        co_await Engine::NextFrame();
        events.push_back("never");
    }
    // Waits once first, which gives the test time to start a sibling that the stop will also hit.
    Routine StopsAllAfterFrame() {
        FrameGone guard{"self"};
        co_await Engine::NextFrame();
        StopAllRoutines();
        co_await Engine::NextFrame();
        events.push_back("never");
    }
    // Stops the routine from inside the check that decides whether to resume it. The predicate
    // then returns true, so the test shows that the stop wins over a condition that holds.
    Routine StopsInItsPredicate() {
        FrameGone guard{"predicate"};
        co_await Engine::Until([this] {
            StopAllRoutines();
            return true;
        });
        events.push_back("never");
    }
    enum class Ending { DestroyNow, DestroyAtEndOfFrame, Deactivate };
    // After the switch the body touches only the global log and no member of the probe, whose
    // object may already be gone. Keep it so when adding lines there.
    Routine EndsItsObject(Ending how) {
        FrameGone guard{"ender"};
        co_await Engine::NextFrame();
        switch (how) {
            case Ending::DestroyNow:
                Engine::DestroyNow(object());
                break;
            case Ending::DestroyAtEndOfFrame:
                Engine::Destroy(object());
                break;
            case Ending::Deactivate:
                object().SetActive(false);
                break;
        }
        events.push_back("asked");
        co_await Engine::NextFrame();
        events.push_back("never");
    }
};

class RoutineTest : public Engine::Testing::EngineTest {
protected:
    // The log is cleared after the base set-up and before the scene exists, so entries left by an
    // earlier test's routines cannot reach this one.
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
        StartWithScene("Routines", [this] {
            holder = &Engine::SceneObject::Create("Holder");
            probe = &holder->AddComponent<Probe>();
        });
    }

    /// The events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Both pointers are borrowed from the scene and set by the callback in SetUp. A test that
    // destroys the holder must not use either of them afterwards.
    Engine::SceneObject* holder = nullptr;
    Probe* probe = nullptr;
};

using Events = std::vector<std::string>;

// The first entry appears with no frame run, so StartRoutine itself executes the body up to its
// first wait.
TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartThenOneStepAFrame) {
    const auto handle = probe->StartRoutine(probe->Steps("walk", 2));
    EXPECT_EQ(Take(), Events({"walk 0"}));
    EXPECT_TRUE(handle.IsRunning());
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"walk 1"}));
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"walk done", "walk gone"}));
    EXPECT_FALSE(handle.IsRunning());
}

// The end-of-frame routine is started before the next-frame one, yet must log after it. The order
// therefore comes from the kind of wait and not from the order of starting.
TEST_F(RoutineTest, FrameWaitsResumeBetweenTheFramesHooksInOrder) {
    holder->AddComponent<HookLog>();
    probe->StartRoutine(probe->EachStep());
    probe->StartRoutine(probe->EachEnd());
    probe->StartRoutine(probe->EachFrame());
    // Frames of 1/60 s hold a 0.02 s physics step in five frames out of six.
    int withStep = 0;
    for (int i = 0; i < 6; ++i) {
        Take();
        RunFrames(1);
        const auto frame = Take();
        // A physics step comes first in its frame, so the first entry tells the two kinds of frame
        // apart. The frame hook logs in both kinds, so the list is not empty here.
        if (frame.front() != "step hook") {
            EXPECT_EQ(frame, Events({"frame hook", "next frame", "late hook", "end of frame"}));
            continue;
        }
        ++withStep;
        EXPECT_EQ(frame, Events({"step hook", "after step", "frame hook", "next frame", "late hook", "end of frame"}));
    }
    // Without this the test would pass even if no physics step had run and the longer list had
    // never been compared.
    EXPECT_GT(withStep, 0);
}

// The flag is set before the start, so the predicate would hold at once. The log must still be
// empty until a frame has run, and then follows the order of starting.
TEST_F(RoutineTest, ZeroSecondsAndPredicatesThatHoldStillCostAFrame) {
    probe->flag = true;
    probe->StartRoutine(probe->GameWait(0));
    probe->StartRoutine(probe->RealWait(0));
    probe->StartRoutine(probe->WaitUntil());
    EXPECT_TRUE(Take().empty());
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"game", "real", "until"}));
}

// The checks stand at 0.45 s and 0.55 s around a wait of 0.5 s, three frames to either side. The
// 2.55 s spent at scale zero must add nothing to the game wait, which needs its full 0.5 s once
// the scale is back at 1.
TEST_F(RoutineTest, TimeScaleZeroHoldsGameSecondsButNotRealSeconds) {
    Engine::Time::SetScale(0);
    probe->StartRoutine(probe->GameWait(0.5));
    probe->StartRoutine(probe->RealWait(0.5));
    RunSeconds(0.45);
    EXPECT_TRUE(Take().empty());
    RunSeconds(0.1);
    EXPECT_EQ(Take(), Events({"real"}));
    RunSeconds(2);
    EXPECT_TRUE(Take().empty());
    Engine::Time::SetScale(1);
    RunSeconds(0.45);
    EXPECT_TRUE(Take().empty());
    RunSeconds(0.1);
    EXPECT_EQ(Take(), Events({"game"}));
}

TEST_F(RoutineTest, UntilAndWhileWaitForTheirPredicate) {
    probe->StartRoutine(probe->WaitUntil());
    RunFrames(3);
    EXPECT_TRUE(Take().empty());
    probe->flag = true;
    // Started while the flag is true, so the frame that releases the first routine must keep this
    // one waiting.
    probe->StartRoutine(probe->WaitWhile());
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"until"}));
    RunFrames(3);
    EXPECT_TRUE(Take().empty());
    probe->flag = false;
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"while"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndCarryTheirErrorsToTheParent) {
    const auto uncaught = Engine::UncaughtCount();
    const auto handle = probe->StartRoutine(probe->Parent());
    EXPECT_EQ(Take(), Events({"parent", "child one"}));
    RunFrames(1);
    // One frame carries the parent across both children: the first ends and is freed, the parent
    // goes on, and the second runs to its own wait without costing another frame.
    EXPECT_EQ(Take(), Events({"child after frame", "child gone", "parent after child", "failing child"}));
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"parent caught child broke", "parent gone"}));
    EXPECT_FALSE(handle.IsRunning());
    // The parent caught the exception, so it must not also be counted as uncaught.
    EXPECT_EQ(Engine::UncaughtCount(), uncaught);
}

TEST_F(RoutineTest, StoppingAParentFreesTheChildItWaitsIn) {
    const auto handle = probe->StartRoutine(probe->Parent());
    Take();
    handle.Stop();
    // The child is freed before the parent's guard, and both go inside Stop, with no frame run in
    // between.
    EXPECT_EQ(Take(), Events({"child gone", "parent gone"}));
    RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, WaitResumesWhenTheOtherRoutineEnds) {
    probe->other = probe->StartRoutine(probe->Steps("other", 2));
    probe->StartRoutine(probe->WaitForOther());
    Take();
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"other 1"}));
    // The other routine ends in this frame, but the one waiting for it resumes only in the next.
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"other done", "other gone"}));
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"other finished"}));

    // A routine that is not running is no reason to wait.
    probe->StartRoutine(probe->WaitForOther());
    EXPECT_EQ(Take(), Events({"other finished"}));
}

// Names need not be unique: stopping by name ends both routines called blink, in the order they
// were started. The unnamed one is reached by its handle.
TEST_F(RoutineTest, StopsByHandleByNameAndAll) {
    const auto first = probe->StartRoutine(probe->Forever("a"), "blink");
    const auto second = probe->StartRoutine(probe->Forever("b"), "blink");
    const auto third = probe->StartRoutine(probe->Forever("c"), "walk");
    const auto fourth = probe->StartRoutine(probe->Forever("d"));
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"a", "b", "c", "d"}));

    probe->StopRoutine("blink");
    EXPECT_EQ(Take(), Events({"a gone", "b gone"}));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    probe->StopRoutine("nothing by this name");
    probe->StopRoutine(first);  // Already stopped: harmless.
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"c", "d"}));

    probe->StopRoutine(fourth);
    EXPECT_EQ(Take(), Events({"d gone"}));
    EXPECT_TRUE(third.IsRunning());
    probe->StopAllRoutines();
    EXPECT_EQ(Take(), Events({"c gone"}));
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, AnotherComponentCannotStopItByHandle) {
    const auto handle = probe->StartRoutine(probe->Forever("mine"));
    // Same type and same object, so only the component instance differs from the one that started
    // the routine.
    auto& stranger = holder->AddComponent<Probe>();
    stranger.StopRoutine(handle);
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();  // The handle itself may.
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineStopsItselfAtItsNextWait) {
    const auto handle = probe->StartRoutine(probe->StopsItself("self"), "self");
    // The routine meets its first wait inside StartRoutine, so it is already freed when the handle
    // comes back.
    EXPECT_EQ(Take(), Events({"before stop", "after stop, until the next wait", "self gone"}));
    EXPECT_FALSE(handle.IsRunning());

    probe->StartRoutine(probe->StopsAllAfterFrame());
    probe->StartRoutine(probe->Forever("sibling"));
    // The caller was started first and resumes first, so the sibling is stopped before it can log
    // its own tag.
    RunFrames(2);
    // The sibling is not running, so it goes at once; the caller goes when it reaches its wait.
    EXPECT_EQ(Take(), Events({"sibling gone", "self gone"}));

    const auto inPredicate = probe->StartRoutine(probe->StopsInItsPredicate());
    RunFrames(1);
    EXPECT_EQ(Take(), Events({"predicate gone"}));
    EXPECT_FALSE(inPredicate.IsRunning());
}

TEST_F(RoutineTest, ARoutineMayDestroyOrDeactivateItsOwnObject) {
    using Ending = Probe::Ending;
    for (const auto how : {Ending::DestroyNow, Ending::DestroyAtEndOfFrame, Ending::Deactivate}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto& object = Engine::SceneObject::Create("Doomed");
        auto& doomed = object.AddComponent<Probe>();
        doomed.StartRoutine(doomed.EndsItsObject(how));
        doomed.StartRoutine(doomed.Forever("neighbour"));
        Take();
        RunFrames(1);
        const auto frame = Take();
        // Entries are counted and not compared as a list, because the order, and whether the
        // neighbour logs once more, may depend on how the object ended.
        for (const char* event : {"asked", "ender gone", "neighbour gone"}) {
            EXPECT_EQ(std::count(frame.begin(), frame.end(), event), 1) << event;
        }
        RunFrames(2);
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutineAndNamesItsComponent) {
    std::vector<std::string> errors;
    Engine::Console::MessageLogged().Add([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception) {
            errors.push_back(message);
        }
    });
    // Taken as a baseline because the count is not reset here; only the difference belongs to this
    // test.
    const auto uncaught = Engine::UncaughtCount();
    const auto failing = probe->StartRoutine(probe->Throws());
    probe->StartRoutine(probe->Forever("survivor"));
    RunFrames(2);
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(Take(), Events({"survivor", "survivor"}));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("Holder"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("routine broke"), std::string::npos) << errors.front();
}

TEST_F(RoutineTest, OnAnInactiveObjectItDoesNotStartAndWarns) {
    holder->SetActive(false);
    const auto warnings = Engine::Console::Count(Engine::LogType::Warning);
    // Calling Steps only creates the coroutine. Its body waits for StartRoutine to run it, which
    // is why a refused start leaves no entry, not even one from the guard.
    const auto handle = probe->StartRoutine(probe->Steps("idle", 1));
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Take().empty());  // Not a line of it ran; the leak check sees that its frame went.
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButNotDelayedCallsAndDisablingEndsNeither) {
    int calls = 0;
    probe->StartRoutine(probe->Forever("tick"));
    probe->CallRepeating("count", 0, 0.1f, [&] { ++calls; });

    probe->SetEnabled(false);
    RunSeconds(0.5);
    // Half a second is 30 frames of 1/60 s; 29 leaves one frame for rounding. The log is read in
    // place here and drained further down.
    EXPECT_GE(std::count(events.begin(), events.end(), "tick"), 29);
    EXPECT_GE(calls, 4);
    Take();

    holder->SetActive(false);
    EXPECT_EQ(Take(), Events({"tick gone"}));
    const int before = calls;
    RunSeconds(0.5);
    // The calls go on although the object is inactive, while the routine was freed inside
    // SetActive.
    EXPECT_GE(calls, before + 4);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(probe->IsCallPending("count"));
}

TEST_F(RoutineTest, DelayedCallsWaitGameSecondsAndGoByName) {
    std::vector<std::string> calls;
    probe->CallLater("soon", 0.5f, [&] { calls.push_back("soon"); });
    probe->CallLater("now", 0, [&] { calls.push_back("now"); });
    probe->CallLater("dropped", 0.2f, [&] { calls.push_back("dropped"); });
    // A second call under the same name, so that one CancelCalls has to remove both.
    probe->CallLater("dropped", 0.3f, [&] { calls.push_back("dropped"); });
    EXPECT_TRUE(calls.empty());  // Even 0 s waits for the frame.
    probe->CancelCalls("dropped");
    EXPECT_FALSE(probe->IsCallPending("dropped"));
    EXPECT_TRUE(probe->IsCallPending("soon"));

    RunFrames(1);
    EXPECT_EQ(calls, Events({"now"}));
    Engine::Time::SetScale(0);
    RunSeconds(1);
    EXPECT_EQ(calls, Events({"now"}));
    Engine::Time::SetScale(1);
    // The frame before the pause already counted 1/60 s, so this reaches about 0.467 s of the 0.5
    // s, and the next 0.1 s passes it.
    RunSeconds(0.45);
    EXPECT_EQ(calls, Events({"now"}));
    RunSeconds(0.1);
    EXPECT_EQ(calls, Events({"now", "soon"}));
    EXPECT_FALSE(probe->IsCallPending("soon"));
}

// Ticks fall at 0.25, 0.75 and 1.25 s, and the third cancels the call from inside its own
// callback. Run on to 3.8 s without that, there would be eight.
TEST_F(RoutineTest, RepeatingCallsKeepTimeAndMayCancelThemselves) {
    int ticks = 0;
    probe->CallRepeating("tick", 0.25f, 0.5f, [&] {
        if (++ticks == 3) {
            probe->CancelCalls("tick");
        }
    });
    RunSeconds(0.2);
    EXPECT_EQ(ticks, 0);
    RunSeconds(0.1);
    EXPECT_EQ(ticks, 1);
    RunSeconds(0.5);
    EXPECT_EQ(ticks, 2);
    RunSeconds(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(probe->IsCallPending("tick"));
}

TEST_F(RoutineTest, DestructionEndsDelayedCallsAndACallMayDestroyItsObject) {
    int calls = 0;
    auto& doomed = Engine::SceneObject::Create("Doomed").AddComponent<Probe>();
    doomed.CallLater("late", 1, [&] { ++calls; });
    doomed.CallRepeating("self", 0.1f, 0.1f, [&] {
        ++calls;
        Engine::DestroyNow(doomed.object());
    });
    probe->CallLater("other", 0.5f, [&] { calls += 10; });
    RunSeconds(2);
    // The self-destroying call adds 1 at its first tick and takes its later repeats and the 1 s
    // call with it; the call on the other object adds 10.
    EXPECT_EQ(calls, 11);

    probe->CallLater("gone with it", 0.1f, [&] { ++calls; });
    // The last call is still 0.1 s, or six frames, away when its object is destroyed, so the sum
    // must stay at 11.
    Engine::Destroy(*holder);
    RunSeconds(1);
    EXPECT_EQ(calls, 11);
}

TEST_F(RoutineTest, AnErrorInADelayedCallIsReportedAndARepeatingOneGoesOn) {
    const auto uncaught = Engine::UncaughtCount();
    int ticks = 0;
    probe->CallRepeating("flaky", 0, 0.1f, [&] {
        ++ticks;
        throw std::runtime_error("call broke");
    });
    RunSeconds(0.35);
    EXPECT_GE(ticks, 3);
    // Compared with the ticks that really ran, so one report per throw is required whether three
    // or four fit into 0.35 s.
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + ticks);
    EXPECT_TRUE(probe->IsCallPending("flaky"));
}

}  // namespace
