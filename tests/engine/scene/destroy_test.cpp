// Destruction, handles that outlive their targets, and exceptions that leave hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::Ref;
using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Destroys objects and components at once, at the frame's end or after a delay, and checks what
// handles, searches, events and the journal show at each point. Destroy merely files a request:
// the target stays readable and findable until the frame ends, when its hooks run and its handles
// turn absent. DestroyNow does the same work within the call, even from inside a hook of the
// target. The tests read handles for absence and the journal for hook order. One further test lets
// a hook throw and checks that the frame carries on.
class DestroyTest : public Engine::Testing::EngineTest {};

TEST_F(DestroyTest, DeferredDestroyWaitsForTheFramesEnd) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Doomed");
    auto& child = SceneObject::Create("Child", &object);
    // The request comes from the child's hook but names the root, so the ticker goes down with its
    // parent and not by a request of its own.
    AddTicker(child, "C", "OnFrame", [](Recorder& self) { Engine::Destroy(self.object().Root()); });
    Ref<SceneObject> objectRef(object);
    Ref<Ticker> tickerRef(child.GetComponent<Ticker>());

    RunFrames(1);
    // Asked for in the frame hook: the late hook of the same frame still ran, then the object went.
    EXPECT_THAT(JournalOf("C"),
                ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnLateFrame", "OnDisable", "OnDestroy"));
    EXPECT_TRUE(objectRef.IsAbsent());
    EXPECT_TRUE(tickerRef.IsAbsent());
    // Reading through an absent handle throws, where asking IsAbsent gives a plain answer. The
    // cast discards the name.
    EXPECT_THROW(static_cast<void>(objectRef->Name()), Engine::MissingObject);
    EXPECT_EQ(SceneObject::FindNamed("Doomed"), nullptr);
    RunFrames(1);
    // A second frame must not carry out the same request again.
    EXPECT_EQ(JournalCount("C.OnDestroy"), 1);
}

TEST_F(DestroyTest, DestroyRequestIsVisibleAndTheObjectStaysReadableUntilTheEnd) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Doomed");
    Ref<SceneObject> ref(object);
    Engine::Destroy(object);
    Engine::Destroy(object);  // Twice is once.
    EXPECT_TRUE(object.IsDestroyRequested());
    EXPECT_FALSE(ref.IsAbsent());
    EXPECT_EQ(SceneObject::FindNamed("Doomed"), &object);
    RunFrames(1);
    EXPECT_TRUE(ref.IsAbsent());
}

TEST_F(DestroyTest, DestroyNowInsideOwnHookEndsItAtOnceAndSkipsTheRest) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Brief");
    AddTicker(object, "First", "OnFrame", [](Recorder& self) {
        // Taken before the destruction, since it is the handle and not the reference that can tell
        // afterwards whether the target is gone.
        Ref<Recorder> me(self);
        Engine::DestroyNow(self.object());
        // Absent at once, yet the memory under this very call is still there.
        Journal().push_back(me.IsAbsent() ? "absent" : "present");
        Journal().push_back(self.label);
    });
    // Added after First, so its frame hook would come later in the same frame. Its journal has
    // OnStart but no OnFrame: the destruction by First cut it off.
    AddTicker(object, "Second");
    Ref<SceneObject> ref(object);

    RunFrames(1);
    EXPECT_THAT(JournalOf("First"),
                ElementsAre("OnCreate", "OnEnable", "OnStart", "OnFrame", "OnDisable", "OnDestroy"));
    EXPECT_THAT(JournalOf("Second"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnDisable", "OnDestroy"));
    EXPECT_NE(JournalIndex("absent"), -1);
    EXPECT_NE(JournalIndex("First"), -1);
    EXPECT_TRUE(ref.IsAbsent());
    EXPECT_EQ(Engine::Scenes::Active().RootCount(), 0u);
}

TEST_F(DestroyTest, DestroyingOneComponentLeavesTheObjectAndItsOthers) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Holder");
    auto& gone = AddTicker(object, "Gone");
    AddTicker(object, "Stays");
    Ref<Ticker> goneRef(gone);
    RunFrames(1);
    Engine::Destroy(gone);
    // Until the frame ends, a lookup still returns the component whose destruction was requested.
    // After it, the same lookup moves on to the next ticker.
    EXPECT_EQ(object.GetComponent<Ticker>(), &gone);
    RunFrames(1);
    EXPECT_TRUE(goneRef.IsAbsent());
    EXPECT_EQ(object.GetComponent<Ticker>()->label, "Stays");
    EXPECT_EQ(object.ComponentCount(), 2u);  // The transform and "Stays".
    EXPECT_EQ(JournalCount("Stays.OnFrame"), 2);

    Engine::DestroyNow(object.transform());  // Refused: a transform goes with its object.
    EXPECT_TRUE(object.transform().IsAlive());
}

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Timed");
    Ref<SceneObject> ref(object);
    Engine::Destroy(object, 0.5f);
    // Leaves 0.05 s of the delay. The two seconds at scale 0 add nothing to game time, and the
    // last 0.1 s brings the total to about 0.55, past the 0.5 asked for.
    RunSeconds(0.45);
    EXPECT_FALSE(ref.IsAbsent());
    Engine::Time::SetScale(0);
    RunSeconds(2);
    EXPECT_FALSE(ref.IsAbsent());
    Engine::Time::SetScale(1);
    RunSeconds(0.1);
    EXPECT_TRUE(ref.IsAbsent());
}

TEST_F(DestroyTest, ComponentOfADestroyedObjectReadsAbsentEverywhere) {
    StartWithScene("Level");
    auto& object = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", &object);
    Ref<Ticker> ticker(AddTicker(child, "T"));
    Ref<SceneObject> childRef(child);
    Engine::DestroyNow(object);
    EXPECT_TRUE(ticker.IsAbsent());
    EXPECT_TRUE(childRef.IsAbsent());
    // A cast of an absent handle gives null, while the arrow operator on the next line throws.
    EXPECT_EQ(ticker.As<Recorder>(), nullptr);
    EXPECT_THROW(static_cast<void>(ticker->label), Engine::MissingObject);
    RunFrames(2);
    EXPECT_EQ(JournalCount("T.OnFrame"), 0);
}

TEST_F(DestroyTest, ExceptionInAHookIsReportedCountedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    auto& log = Engine::Console::MessageLogged();
    // Keeps messages of the Exception type alone, so other log output cannot upset the count of
    // three.
    const auto subscription = log.Add([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Exception) {
            errors.push_back(message);
        }
    });
    StartWithScene("Level", [] {
        auto& root = SceneObject::Create("Root");
        // Placed below Root so that the report has a path to show: the test expects Root/Faulty
        // and not the bare name.
        AddTicker(SceneObject::Create("Faulty", &root), "Faulty", "OnFrame",
                  [](Recorder&) { throw std::runtime_error("wheel fell off"); });
        AddTicker(SceneObject::Create("Fine"), "Fine");
    });
    // The counter may already hold earlier exceptions, so the test compares the difference over
    // its own three frames.
    const uint64_t before = Engine::UncaughtCount();
    RunFrames(3);
    EXPECT_EQ(Engine::UncaughtCount() - before, 3u);
    EXPECT_EQ(JournalCount("Fine.OnFrame"), 3);
    // A throw ends that one call. The component stays enabled: its late hook runs in the same
    // frame, and its frame hook throws again in the next.
    EXPECT_EQ(JournalCount("Faulty.OnLateFrame"), 3);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("OnFrame of Ticker on Root/Faulty"));
    EXPECT_THAT(errors[0], HasSubstr("wheel fell off"));
    // The handler writes into the local errors vector, so it has to leave the log before that
    // vector does.
    log.Remove(subscription);
}

TEST_F(DestroyTest, HandlerOfADestroyedComponentIsDropped) {
    struct Listener : Engine::Component {
        int heard = 0;
        void Hear() { ++heard; }
    };
    Engine::Event<> ping;
    StartWithScene("Level");
    auto& object = SceneObject::Create("Ear");
    auto& listener = object.AddComponent<Listener>();
    // Passing the component along with the method ties the handler to its lifetime, so no Remove
    // is needed here.
    ping.Add(listener, &Listener::Hear);
    ping.Raise();
    EXPECT_EQ(listener.heard, 1);
    Engine::DestroyNow(object);
    // The handler is already out of the count before the next raise.
    EXPECT_EQ(ping.Count(), 0u);
    ping.Raise();  // Must not reach the destroyed listener.
    RunFrames(1);
}

}  // namespace
}  // namespace SceneTests
