// The phone's web-view events on their way to the units, and the stand-in overlay of the more-games flow.

#include <gtest/gtest.h>

#include <thread>

#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/crosspromo/android_callback_handler.hpp"
#include "framework/crosspromo/full_screen_hide_more_games_mock.hpp"
#include "tests/framework/crosspromo/crosspromo_fixture.hpp"

namespace CrossPromoTests {

struct Received {
    std::string adId, eventId, data;
    std::thread::id thread;
};

TEST_F(CrossPromoTest, WebViewEventsReachTheUnitUnchangedOnTheMainThread) {
    Start();
    std::vector<Received> received;
    const auto handler = std::make_shared<AndroidCallbackHandler>(
        [&](const std::string& adId, const std::string& eventId, const std::string& data) {
            received.push_back({adId, eventId, data, std::this_thread::get_id()});
        });
    EXPECT_EQ(handler->InterfaceName(), "com.velmora.crosspromotion.WebViewAdEventListener");
    const auto main = std::this_thread::get_id();

    // The phone side calls from a thread of its own, through the listener interface and directly.
    std::thread phone([&] {
        handler->Invoke("OnAdEventReceived", {std::string("ad-1"), std::string("click"), std::string()});
        handler->OnAdEventReceived("ad-1", "shown", "true");
        handler->Invoke("OnSomethingElse", {std::string("ad-1")});
    });
    // After the join all three calls have returned, so an empty list means that delivery was put
    // off and is not just late.
    phone.join();
    EXPECT_TRUE(received.empty());  // Nothing runs on the phone's thread.
    RunFrames(2);
    ASSERT_EQ(received.size(), 2u);
    std::vector<std::string> events{received[0].eventId, received[1].eventId};
    // Sorted first, so that the check does not depend on the order in which the two events were
    // delivered.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "shown"}));
    for (const auto& event : received) {
        EXPECT_EQ(event.adId, "ad-1");
        EXPECT_EQ(event.thread, main);
        EXPECT_EQ(event.data, event.eventId == "click" ? "" : "true");
    }
    EXPECT_TRUE(Logged(Engine::LogType::Warning, "[CP] Unknown web view callback OnSomethingElse"));

    // On the main thread a direct call is delivered at once.
    handler->OnAdEventReceived("ad-2", "hidden", "");
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].adId, "ad-2");
}

TEST_F(CrossPromoTest, TheOverlaysButtonClosesItOnceAndItOutlivesSceneLoads) {
    Start();
    // The document is given the address of this layout, so the layout is static and outlives the
    // overlay.
    static const auto layout = Engine::VisualTreeAsset::Parse(R"(
root:
  - VisualElement: {name: Panel}
    children:
      - Label: {name: Title, text: "More games"}
      - Button: {name: Close, text: "Back"}
)",
                                                               "overlay");
    auto& host = Engine::SceneObject::Create("MoreGamesOverlay");
    // Inactive while it is put together, so it goes active only with the layout and the click
    // listener in place.
    host.SetActive(false);
    host.AddComponent<Engine::UIDocument>().SetVisualTree(&layout);
    auto& overlay = host.AddComponent<FullScreenHideMoreGamesMock>();
    int clicks = 0;
    overlay.Clicked.Add([&] { ++clicks; });
    host.SetActive(true);
    RunFrames(2);
    // Unlike the plain reference, this handle can be tested after the object may have been
    // destroyed.
    const Engine::Ref<Engine::SceneObject> kept(host);

    Engine::Scenes::Load("Main");
    RunFrames(3);
    ASSERT_TRUE(kept);

    auto* button = kept->GetComponent<Engine::UIDocument>()->RootVisualElement()->Q<Engine::Elements::Button>();
    ASSERT_NE(button, nullptr);
    button->Click();
    EXPECT_EQ(clicks, 1);
    // The click is counted within Click itself, while the object's removal is given frames to take
    // effect.
    RunFrames(2);
    EXPECT_FALSE(kept);
}

}  // namespace CrossPromoTests
