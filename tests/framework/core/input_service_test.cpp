// The one application-wide UI event system, and the waits for a window to be shown or hidden.

#include "framework/core/input_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/resources.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/core/core.hpp"
#include "framework/core/window_waits.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::Input {
namespace {

// Starts the framework with a scene to follow its UI event system up to the stop of the service,
// and polls two window waits against a window whose state is set by hand. The first test needs
// this fixture, because the event system comes from a running framework; the second runs without
// it and hands its own window to the waits. Engine frames run only in the first test, so the waits
// are asked by calling KeepWaiting() directly.
class InputServiceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content/common");
    }
};

TEST_F(InputServiceTest, OneEventSystemLivesFromTheStartToTheStop) {
    StartWithScene("Main");
    ASSERT_TRUE(Core::IsInitialized());
    auto* dispatcher = Core::Input()->UiInputDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->object().Name(), "Event System");
    EXPECT_NE(dispatcher->GetComponent<Engine::StandaloneInputModule>(), nullptr);
    // Held as a Ref because a raw pointer would dangle after the stop, while the Ref can still be
    // asked whether its object lives.
    const Engine::Ref<Engine::EventSystem> kept = dispatcher;

    Engine::Scenes::Load("Main");  // Survives a scene load.
    RunFrames(2);
    EXPECT_TRUE(kept.Get());

    auto* service = Core::GetService<InputService>();
    ASSERT_NE(service, nullptr);
    service->Deinitialize();
    RunFrames(1);
    EXPECT_FALSE(kept.Get());
    service->Deinitialize();  // A second stop has nothing left to destroy.
    EXPECT_EQ(service->UiInputDispatcher(), nullptr);
}

/// A window whose state the test sets.
class Window : public UI::IWindow {
public:
    bool visible = false, showing = false, showQueued = false, hidden = false, hiding = false, hideQueued = false;
    int shows = 0, hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
    bool IsVisible() const override { return visible; }
    bool IsShowing() const override { return showing; }
    bool IsRegisteredInShowQueue() const override { return showQueued; }
    bool IsHidden() const override { return hidden; }
    bool IsHiding() const override { return hiding; }
    bool IsRegisteredInHideQueue() const override { return hideQueued; }
    // Both forms raise the same counter and drop their callbacks, so the test does not depend on
    // which form a wait calls.
    void Show(bool, std::function<void()>, std::function<void()>) override { ++shows; }
    void Hide(bool, std::function<void()>) override { ++hides; }
};

TEST(WindowWaits, WaitWhileTheWindowIsOnItsWay) {
    Engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "vantorel-no-ui");
    EXPECT_FALSE(WaitForWindowShow("settings").KeepWaiting());  // No UI service: done at once.
    EXPECT_FALSE(WaitForWindowHide("settings").KeepWaiting());

    Window window;
    // Making the wait is what asks the window to show: the counter is 1 before KeepWaiting() is
    // first called on it.
    const WaitForWindowShow show(&window);
    const WaitForWindowHide hide(&window);
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.hides, 1);
    EXPECT_FALSE(show.KeepWaiting());  // Neither on its way nor queued.
    window.showQueued = true;
    EXPECT_TRUE(show.KeepWaiting());
    window.showQueued = false;
    window.showing = true;
    EXPECT_TRUE(show.KeepWaiting());
    // showing is still true, so visible outranks it and ends the wait.
    window.visible = true;
    EXPECT_FALSE(show.KeepWaiting());
    EXPECT_FALSE(show.Wait().predicate());

    window.hideQueued = true;
    EXPECT_TRUE(hide.KeepWaiting());
    // hideQueued stays set; hidden alone ends this wait.
    window.hidden = true;
    EXPECT_FALSE(hide.KeepWaiting());
}

}  // namespace
}  // namespace Vantorel::Input
