// Busy mode: without a state machine or window service entering and leaving end within the call; with them, the
// service waits for the state machine, switches into the activity state, shows and hides the activity window,
// and copes with exits that come while it is still entering.

#include "framework/core/activity_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/resources.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::ActivityTests {

/// What the fakes were asked to do, in order.
std::vector<std::string>& Calls() {
    // One function-local list serves the whole process: the fakes append to it, and Start()
    // empties it once the framework is up, so a case sees just what it caused itself.
    static std::vector<std::string> calls;
    return calls;
}

// A state with nothing but a key and an exit event. It never raises the event itself;
// FakeStateService::Switch() does so when the state stops being the active one.
class FakeState : public States::IState {
public:
    explicit FakeState(std::string key) : key(std::move(key)) {}
    const std::string& StateKey() const override { return key; }
    Engine::Event<>& Exited() override { return exited; }
    std::string key;
    Engine::Event<> exited;
};

/// A state machine the test drives: it switches only when told to.
class FakeStateService : public AsyncCoreService, public States::IStateService {
public:
    bool startedUp = false, shuttingDown = false, inTransition = false;
    std::map<std::string, std::unique_ptr<FakeState>> states;
    FakeState* active = nullptr;

    void StartUp() override {}
    void ShutDown(std::function<void()> finished) override { finished(); }
    void ProcessBackRequest() override {}
    bool IsStartedUp() const override { return startedUp; }
    bool IsShuttingDown() const override { return shuttingDown; }
    bool IsInTransition() const override { return inTransition; }
    Engine::Event<States::IState*, States::IState*>& ActiveStateChanged() override { return activeStateChanged; }
    Engine::Event<>& StartUpSucceeded() override { return startUpSucceeded; }
    Engine::Event<>& StartUpFailed() override { return startUpFailed; }
    void EnterState(std::string_view stateKey, bool) override { Calls().push_back("enter " + std::string(stateKey)); }
    // Leaving ends within the call: "game" becomes the active state first, with its events, and
    // the callback runs last. Whoever waits for the callback therefore finds the machine already
    // switched.
    void ExitState(States::IState& state, bool, std::function<void()> exited) override {
        Calls().push_back("exit " + state.StateKey());
        Switch("game");
        exited();
    }

    // The flag is set before the event is raised, so a listener that asks IsStartedUp() from its
    // handler already gets true.
    void FinishStartUp() {
        startedUp = true;
        startUpSucceeded.Raise();
    }
    // Makes the state on its first use and keeps it in the map, so pointers handed out through the
    // events stay valid after the switch. The very first switch has no previous state: no exit is
    // raised and listeners get a null pointer for it. Nothing is added to Calls(), so the lists
    // the tests compare hold requests made of the fakes, not switches the test made itself.
    void Switch(const std::string& key) {
        auto& next = states[key];
        if (!next) {
            next = std::make_unique<FakeState>(key);
        }
        // The active pointer changes before either event is raised; a listener of the old state's
        // exit already finds the new state in place.
        auto* previous = std::exchange(active, next.get());
        if (previous) {
            previous->exited.Raise();
        }
        activeStateChanged.Raise(previous, active);
    }

protected:
    void OnInitialize(std::function<void(bool)> finished) override { finished(true); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }

private:
    Engine::Event<States::IState*, States::IState*> activeStateChanged;
    Engine::Event<> startUpSucceeded, startUpFailed;
};

/// An activity window whose show and hide end when the test says so.
class FakeWindow : public UI::IWindow {
public:
    std::function<void()> shown, canceled, hidden;
    void Show() override {}
    void Hide() override {}
    bool IsVisible() const override { return false; }
    bool IsShowing() const override { return false; }
    bool IsRegisteredInShowQueue() const override { return false; }
    bool IsHidden() const override { return true; }
    bool IsHiding() const override { return false; }
    bool IsRegisteredInHideQueue() const override { return false; }
    // Both callbacks are only stored. The test later calls shown or canceled to play the end of
    // the animation; calling one before Show() has filled it would throw std::bad_function_call.
    // They are kept after use, which lets a test send a second, late answer.
    void Show(bool, std::function<void()> onShown, std::function<void()> onCanceled) override {
        Calls().push_back("show");
        shown = std::move(onShown);
        canceled = std::move(onCanceled);
    }
    void Hide(bool, std::function<void()> onHidden) override {
        Calls().push_back("hide");
        hidden = std::move(onHidden);
    }
};

class FakeUIService : public AsyncCoreService, public UI::IUIService {
public:
    FakeWindow window;
    UI::IWindow* GetCurrentFocusedWindow() override { return nullptr; }
    void HideCurrentFocusedWindow() override {}
    UI::IWindow* GetWindow(std::string_view) override { return nullptr; }
    // The one lookup that yields a window. The other two answer null, so whatever reaches the fake
    // window came through here.
    UI::IWindow* GetActivityWindow() override { return &window; }

protected:
    void OnInitialize(std::function<void(bool)> finished) override { finished(true); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }
};

}  // namespace Vantorel::ActivityTests

// Registers the fakes under the names that StartWithStatesAndUI() writes into its configuration,
// with dots where C++ has "::". The required services are given as an empty list, so the fakes ask
// for no others to be started first.
ENGINE_TYPE(Vantorel::ActivityTests::FakeStateService, Vantorel::AsyncCoreService,
            INTERFACES(Vantorel::States::IStateService), ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(Vantorel::ActivityTests::FakeUIService, Vantorel::AsyncCoreService, INTERFACES(Vantorel::UI::IUIService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));

namespace Vantorel::ActivityTests {
namespace {

using Heard = std::vector<std::string>;

class ActivityServiceTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(root); }

    // Takes the inside of a JSON object, name and value pairs without the outer braces. The
    // configuration has to be on disk and the resource root set before the framework is reset and
    // started, or it would start from the previous case's settings. The assertions leave this
    // function, not the test that called it.
    void Start(const std::string& servicesConfig) {
        std::filesystem::create_directories(root / "Core");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"remoteConfigHandlerTypeName":"","servicesConfig":{)" << servicesConfig << "}}}";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Core::ResetForTesting();  // Each case starts the framework afresh from its own configuration.
        ASSERT_TRUE(Core::IsInitialized());
        activity = Core::Activity();
        ASSERT_NE(activity, nullptr);
        Calls().clear();
    }
    // The comma at the end of the first literal joins the two pairs. "game" is made active at
    // once, which gives the service a state to come from; startedUp stays false until a test
    // changes it.
    void StartWithStatesAndUI() {
        Start(R"("stateServiceType":"Vantorel.ActivityTests.FakeStateService",)"
              R"("uiModuleType":"Vantorel.ActivityTests.FakeUIService")");
        states = Core::GetService<FakeStateService>();
        ui = Core::GetService<FakeUIService>();
        ASSERT_TRUE(states && ui);
        states->Switch("game");
    }
    // Builds a callback that records its name with the result: "enter" becomes "enter+" on success
    // and "enter-" on failure. It captures the fixture, so it must not be called after the test
    // has ended.
    std::function<void(bool)> Note(std::string what) {
        return [this, what](bool ok) { heard.push_back(what + (ok ? "+" : "-")); };
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantorel-activity-" + std::to_string(getpid()));
    IActivityService* activity = nullptr;
    FakeStateService* states = nullptr;
    FakeUIService* ui = nullptr;
    Heard heard;
};

// Entries are counted: after two, the first exit still leaves the service entered and the second
// ends it. A third has nothing to match, so its callback hears false.
TEST_F(ActivityServiceTest, WithoutStatesOrWindowsNestsAndRefusesAnUnbalancedExit) {
    Start("");
    activity->Enter(true, Note("enter"));
    activity->Enter(true, Note("again"));
    EXPECT_TRUE(activity->IsEntered());
    activity->Exit(true, Note("exit"));
    EXPECT_TRUE(activity->IsEntered());
    activity->Exit(true, Note("last"));
    EXPECT_FALSE(activity->IsEntered());
    activity->Exit(true, Note("extra"));
    EXPECT_EQ(heard, (Heard{"enter+", "again+", "exit+", "last+", "extra-"}));
    // The callback-only forms, as the service and as its contract.
    heard.clear();
    activity->Enter(Note("short"));
    EXPECT_TRUE(activity->IsEntered());
    // The cast is to a reference, so a service of another type would throw here rather than go on
    // with a null pointer.
    dynamic_cast<ActivityService&>(*activity).Exit([this](bool ok) { heard.push_back(ok ? "left+" : "left-"); });
    EXPECT_FALSE(activity->IsEntered());
    EXPECT_EQ(heard, (Heard{"short+", "left+"}));
    // The older type name still makes the service.
    EXPECT_NE(
        dynamic_cast<ActivityService*>(Utility::ReflectionUtility::CreateInstance("Vantorel.ActivityModule").get()),
        nullptr);
}

// Follows one entry step by step: start-up finished, switch requested, state active, window shown,
// callbacks heard. Each step is released by the test, so a service that ran ahead would show up in
// Calls() or heard too early.
TEST_F(ActivityServiceTest, WaitsForTheStateMachineThenShowsAndHidesTheWindowOnce) {
    StartWithStatesAndUI();
    states->startedUp = false;
    activity->Enter(true, Note("enter"));
    activity->Enter(true, Note("nested"));  // Still entering: heard with the first.
    EXPECT_TRUE(Calls().empty());
    states->FinishStartUp();
    EXPECT_EQ(Calls(), (Heard{"enter activity"}));
    // EnterState() in the fake only notes the request; the test has to complete the switch itself
    // before the window can be asked for.
    states->Switch("activity");
    EXPECT_EQ(Calls().back(), "show");
    EXPECT_TRUE(heard.empty());
    ui->window.shown();
    EXPECT_EQ(heard, (Heard{"enter+", "nested+"}));

    activity->Exit(true, Note("inner"));
    EXPECT_EQ(Calls().back(), "show");  // The inner exit only counts down.
    activity->Exit(true, Note("outer"));
    EXPECT_EQ(Calls().back(), "hide");
    // The end of hiding triggers ExitState(), whose callback in turn reports the outer exit. The
    // order is hide first, then leave the state.
    ui->window.hidden();
    EXPECT_EQ(Calls(), (Heard{"enter activity", "show", "hide", "exit activity"}));
    EXPECT_EQ(heard, (Heard{"enter+", "nested+", "inner+", "outer+"}));
    EXPECT_FALSE(activity->IsEntered());
}

// Covers an exit in three phases of entering. While the service still waits, the entry is dropped
// on the spot and the state machine is never asked. Once the switch has been requested it cannot
// be taken back, so both callbacks wait until the state has been reached and left again.
TEST_F(ActivityServiceTest, AnExitWhileEnteringCancelsTheEntry) {
    StartWithStatesAndUI();
    states->startedUp = false;  // Waiting for the start-up: nothing was asked of the state machine yet.
    activity->Enter(true, Note("enter"));
    activity->Exit(true, Note("exit"));
    EXPECT_EQ(heard, (Heard{"enter-", "exit+"}));
    states->FinishStartUp();
    EXPECT_TRUE(Calls().empty());

    heard.clear();
    // startedUp is still true from FinishStartUp() above, so the running transition is the one
    // thing the service waits for here.
    states->inTransition = true;  // Waiting for a running switch to end.
    activity->Enter(true, Note("enter"));
    activity->Exit(true, Note("exit"));
    EXPECT_EQ(heard, (Heard{"enter-", "exit+"}));
    states->inTransition = false;
    states->Switch("menu");
    EXPECT_TRUE(Calls().empty());

    heard.clear();  // Switching into the activity state: left as soon as it is there.
    activity->Enter(true, Note("enter"));
    activity->Exit(true, Note("exit"));
    EXPECT_TRUE(heard.empty());
    // The window was not shown, yet it is asked to hide: the way out is the same as after a full
    // entry. Both callbacks are held back until that has ended.
    states->Switch("activity");
    EXPECT_EQ(Calls(), (Heard{"enter activity", "hide"}));
    ui->window.hidden();
    EXPECT_EQ(Calls().back(), "exit activity");
    EXPECT_EQ(heard, (Heard{"enter-", "exit+"}));
}

TEST_F(ActivityServiceTest, ACancelledShowFailsTheEntry) {
    StartWithStatesAndUI();
    states->startedUp = true;
    activity->Enter(false, Note("enter"));
    states->Switch("activity");
    ui->window.canceled();
    EXPECT_EQ(heard, (Heard{"enter-"}));
    // The fake still holds the shown callback, so it can be called after the cancel. A second
    // "enter" entry would mean that one request was answered twice.
    ui->window.shown();  // A late answer changes nothing.
    EXPECT_EQ(heard, (Heard{"enter-"}));
}

TEST_F(ActivityServiceTest, TheActivityStateIsResumedAfterOthersLeaveIt) {
    StartWithStatesAndUI();
    states->startedUp = true;
    // Nobody has called Enter() yet, so reaching the activity state must not make the service show
    // its window. The switch back to "game" then makes the entry below start from another state.
    states->Switch("activity");  // Not entered through the service: left alone.
    EXPECT_TRUE(Calls().empty());
    states->Switch("game");

    activity->Enter(true, Note("enter"));
    states->Switch("activity");
    ui->window.shown();
    // The service is still entered, so it asks for its state again. The callback of the original
    // entry is not repeated: heard ends with a single "enter+".
    states->Switch("shop");  // Someone else left the activity state.
    EXPECT_EQ(Calls(), (Heard{"enter activity", "show", "enter activity"}));
    states->Switch("activity");
    activity->Exit(true, Note("exit"));
    ui->window.hidden();
    EXPECT_EQ(Calls().back(), "exit activity");
    EXPECT_EQ(heard, (Heard{"enter+", "exit+"}));
}

}  // namespace
}  // namespace Vantorel::ActivityTests
