// The cross-promotion web views on the desktop: pages drawn to known pixels, pictures fetched from a server on
// loopback, and the views driven through the bridge as the units drive them and through the pointer as a finger
// does, with the events they send back.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scheduler.hpp"
#include "engine/input/input.hpp"
#include "engine/net/http.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "standins/webview/html_view.hpp"
#include "standins/webview/page_json.hpp"
#include "standins/webview/store_stand_in.hpp"
#include "standins/webview/web_view_stand_in.hpp"
#include "tests/support/engine_test.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::Color32;
using Engine::EventSystem;
using Engine::SceneObject;
using StandIns::HtmlView;
using StandIns::PageTarget;
using StandIns::WebViewKind;
using StandIns::WebViewStandIn;

// The same colour as the #203040 body in the test pages: 0x20, 0x30 and 0x40 are 32, 48 and 64.
const Color32 kPageBlue{32, 48, 64, 255};

/// A box, a picture beside the page and a link with a rounded border, on a dark body.
constexpr const char* kPage = R"(<html><body style="margin:0; background-color:#203040">
<div style="width:100px; height:50px; margin:10px; background-color:#ff0000"></div>
<img src="$picture$" style="display:block; width:40px; height:40px; margin-left:10px">
<a id="play" href="https://play.example/details?id=com.velmora.corvanth" style="display:block; width:200px;
   height:60px; margin:10px; background-color:#00ff00; border:4px solid #000000; border-radius:12px"></a>
<div data-close style="width:30px; height:30px; background-color:#ffffff"></div>
</body></html>)";

// As large as the picture's 40×40 box in the page above, so at scale 1 it is drawn without
// stretching.
constexpr const char* kBluePicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#0000ff"/></svg>)";

// Makes the missing folders and replaces an earlier file of that name. The stream is a temporary
// that closes at the end of its statement, so the text is on disk when this returns and a view can
// read it at once.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Compares channel by channel and leaves alpha out. The limit is inclusive: with the default of 8,
// a red of 40 still matches 32 and 41 does not. The slack absorbs small differences from drawing
// and scaling.
bool Near(Color32 a, Color32 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// A pixel of a picture drawn by the view, counted from the top left as the page counts.
Color32 At(const Engine::Texture2D& picture, int x, int y) {
    // GetPixel counts rows from the bottom, so the row is turned over: in a picture 640 high, y =
    // 90 on the page is row 549.
    return picture.GetPixel(x, picture.Height() - 1 - y);
}

// Fixture for pages shown through the bridge. SetUp writes one creative to a folder of its own, a
// test shows it and taps it, and the listener from Listen collects the events in `heard`. Events
// arrive as frames run, so a test runs a few after each action before it compares.
class WebViewTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Reset();
        // The page's layout numbers can therefore be used as screen positions, with y turned over,
        // since the screen counts from the bottom.
        Engine::Screen::SetSize(360, 640);  // One pixel a page pixel.
        WebViewStandIn::Reset();
        StandIns::StoreStandIn::Reset();
        // The process id keeps test processes that run side by side out of each other's files.
        folder = fs::temp_directory_path() / ("web-view-test-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind; a folder that does
        // not exist is no error here.
        fs::remove_all(folder);
        Write(folder / "creative" / "picture.svg", kBluePicture);
        Write(folder / "creative" / "index.html", kPage);
        // The scene is empty, so whatever a test finds by name was made by a view or by the test
        // itself.
        StartWithScene("Game", [] {});
        RunFrames(1);
    }
    void TearDown() override {
        // The views are dropped while their files still exist, and the base fixture goes last, the
        // reverse of the order in SetUp.
        WebViewStandIn::Reset();
        fs::remove_all(folder);
        EngineTest::TearDown();
    }

    // Registers a new listener for one view class. The tests mostly drop the returned pointer and
    // still hear the events, so the registration itself has to keep the proxy alive. The callback
    // writes into the fixture.
    std::shared_ptr<Engine::BridgeProxy> Listen(const char* viewClass) {
        auto listener = std::make_shared<Engine::BridgeProxy>(
            Engine::WebViews::kListenerInterface,
            [this](const std::string& method, std::span<const Engine::Variant> arguments) {
                // ASSERT may be used here because the callback returns void. A call of the wrong
                // shape fails the test and leaves before the arguments are read.
                ASSERT_EQ(method, Engine::WebViews::kListenerMethod);
                ASSERT_EQ(arguments.size(), 3u);
                // Once false it stays false, so a single event from another thread is enough to
                // fail the check at the end of a test.
                mainThread = mainThread && Engine::Scheduler::IsMainThread();
                heard.push_back({std::get<std::string>(arguments[0]), std::get<std::string>(arguments[1]),
                                 std::get<std::string>(arguments[2])});
            });
        Engine::BridgeClass(viewClass).CallStatic("SetAdEventListener", listener);
        return listener;
    }

    // Gives null for several matches as well as for none, so a name has to be unique on screen to
    // be tapped.
    static SceneObject* Named(const char* name) {
        const auto found = EventSystem::FindByNameOrPath(name);
        return found.size() == 1 ? found.front() : nullptr;
    }

    /// Presses and releases on its centre through the ordinary hit test.
    void Tap(const char* name) {
        const SceneObject* object = Named(name);
        // Must come before FindTapPoint, which takes a reference. Both ASSERTs leave Tap alone, so
        // after a failure the calling test goes on.
        ASSERT_NE(object, nullptr) << name;
        const Engine::TapPoint point = EventSystem::FindTapPoint(*object);
        ASSERT_EQ(point.result, Engine::TapPoint::Result::Visible) << name;
        Engine::Input::PressAt({point.screen.x / Engine::Screen::Width(), point.screen.y / Engine::Screen::Height()});
        RunFrames(1);
        Engine::Input::Release();
        // The second frame gives the event that the tap caused time to reach the listener.
        RunFrames(2);
    }

    /// The page's picture as the view shows it.
    const Engine::Texture2D* Picture(const char* viewName) {
        // The result is null if the view is not up, has no RawImage or shows another kind of
        // texture. The view owns the picture, so a test asks again once the page may have been
        // redrawn, as the network test does.
        const SceneObject* view = Named(viewName);
        const auto* image = view ? view->GetComponent<Engine::RawImage>() : nullptr;
        return image ? dynamic_cast<const Engine::Texture2D*>(image->texture) : nullptr;
    }

    struct Heard {
        std::string adId, eventId, data;
        // Lets a whole list of events be compared with one EXPECT_EQ, which checks their order and
        // number too.
        bool operator==(const Heard&) const = default;
    };
    fs::path folder;
    std::vector<Heard> heard;
    // Stays true when nothing was heard at all, so it proves something only beside a check of
    // `heard`.
    bool mainThread = true;
};

// A JSON object from the text to replace to what takes its place. The value is relative, so the
// page finds the file written beside it.
const std::string kSubstitutions = R"({"$picture$": "picture.svg"})";

// The positions follow from the page's styles. The margins between blocks collapse to 10, so the
// box takes rows 10 to 60, the picture 70 to 110 and the link starts at 120. At scale 2 every
// position doubles: (60, 35) is read at (120, 70).
TEST_F(WebViewTest, PageDrawsItsBoxesPictureAndRoundedBorderToKnownPixels) {
    HtmlView page;
    // Load takes text whose substitutions are already made, the folder that relative addresses
    // start from, and the size to lay the page out in.
    ASSERT_TRUE(page.Load(HtmlView::Substitute(kPage, kSubstitutions), folder / "creative", 360, 640));
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Engine::Texture2D picture;
        page.Draw(picture, scale, 0);
        ASSERT_EQ(picture.Width(), static_cast<int>(360 * scale));
        const auto at = [&](int x, int y) {
            return At(picture, static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_TRUE(Near(at(5, 5), kPageBlue));           // The body, outside every box.
        EXPECT_TRUE(Near(at(60, 35), {255, 0, 0, 255}));  // The box, 10..110 × 10..60.
        EXPECT_TRUE(Near(at(112, 35), kPageBlue));
        EXPECT_TRUE(Near(at(30, 90), {0, 0, 255, 255}));  // The picture, 10..50 × 70..110.
        EXPECT_TRUE(Near(at(55, 90), kPageBlue));
        EXPECT_TRUE(Near(at(11, 155), {0, 0, 0, 255}));     // The link's left border, 10..14.
        EXPECT_TRUE(Near(at(110, 155), {0, 255, 0, 255}));  // Its inside.
        // This is the very corner of the link's box, which a border radius of 12 cuts away.
        EXPECT_TRUE(Near(at(10, 120), kPageBlue));          // Its rounded corner leaves the body showing.
        EXPECT_TRUE(Near(at(300, 630), kPageBlue));         // The body's colour goes on below the page's end.
    }
    // The plain box and the picture are no targets. The link and the element marked as close are,
    // in the order in which the page has them.
    ASSERT_EQ(page.Targets().size(), 2u);
    EXPECT_EQ(page.Targets()[0].kind, PageTarget::Kind::Link);
    EXPECT_EQ(page.Targets()[0].name, "play");
    // The border counts as part of the target: 200 + 2 × 4 = 208 wide and 60 + 2 × 4 = 68 high.
    EXPECT_EQ(page.Targets()[0].box, (Engine::Rect{10, 120, 208, 68}));
    EXPECT_EQ(page.Targets()[1].kind, PageTarget::Kind::Close);
    const PageTarget* hit = page.TargetAt({100, 150});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->address, "https://play.example/details?id=com.velmora.corvanth");
    // The link ends at 218, so 300 on the same row lies beside it.
    EXPECT_EQ(page.TargetAt({300, 150}), nullptr);
}

TEST_F(WebViewTest, InlineLinkAroundAPictureIsTappedAnywhereOnThePicture) {
    HtmlView page;
    ASSERT_TRUE(page.Load(R"(<html><body style="margin:0"><p style="margin:0">Look: <a href="https://a.example/">)"
                          R"(<img src="picture.svg" style="width:120px;height:80px"></a></p></body></html>)",
                          folder / "creative", 360, 640));
    ASSERT_EQ(page.Targets().size(), 1u);
    const Engine::Rect box = page.Targets()[0].box;
    // Lower bounds only, since the line that holds the picture may make the box larger than
    // 120×80.
    EXPECT_GE(box.width, 120);
    EXPECT_GE(box.height, 80);
    // A point near the picture's lower right corner, which a box of just the text line's height
    // could miss.
    const PageTarget* hit = page.TargetAt({box.x + 100, box.y + 70});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->address, "https://a.example/");
}

TEST_F(WebViewTest, ShownThenTapOnTheLinkClicksItsAddressThenCloseHides) {
    Engine::BridgeClass view(Engine::WebViews::kInterstitialClass);
    // The units show first and register their listener after: "shown" still reaches it.
    view.CallStatic("ShowInterstitial", std::string("ad-1"), (folder / "creative" / "index.html").string(),
                    kSubstitutions);
    // No frame runs between the show and this call, which is what lets a listener registered
    // second still hear of the show.
    Listen(Engine::WebViews::kInterstitialClass);
    RunFrames(3);
    ASSERT_EQ(heard, (std::vector<Heard>{{"ad-1", "shown", "true"}}));
    const Engine::Texture2D* picture = Picture(WebViewStandIn::InterstitialName);
    ASSERT_NE(picture, nullptr);
    // The middle of the picture, so the substitution has reached the file and the view shows the
    // drawn page.
    EXPECT_TRUE(Near(At(*picture, 30, 90), {0, 0, 255, 255}));

    // Two taps must give two clicks, so a click neither closes the view nor uses up the link.
    Tap("play");
    Tap("play");
    Tap(WebViewStandIn::CloseName);
    const std::string address = "https://play.example/details?id=com.velmora.corvanth";
    EXPECT_EQ(heard, (std::vector<Heard>{{"ad-1", "shown", "true"},
                                         {"ad-1", "click", address},
                                         {"ad-1", "click", address},
                                         {"ad-1", "hidden", ""}}));
    EXPECT_TRUE(mainThread);
    EXPECT_FALSE(WebViewStandIn::IsShown(WebViewKind::Interstitial));
    // The tappable objects made for the page's links have to go with the view.
    EXPECT_EQ(Named("play"), nullptr);
}

TEST_F(WebViewTest, ViewTakesTapsWhileTheGameHasSwitchedItsUiInputOff) {
    // The game switches its own dispatcher's input off while an ad shows; the view lies over the app as the
    // phone's own and still hears the finger.
    auto& events = SceneObject::Create("GameEvents");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::StandaloneInputModule>().SetEnabled(false);
    RunFrames(1);
    // Makes sure the dispatcher in charge is deaf; without this the taps below could get through
    // the game's input and prove nothing.
    ASSERT_FALSE(EventSystem::Current()->Listening());
    Listen(Engine::WebViews::kInterstitialClass);
    Engine::BridgeClass(Engine::WebViews::kInterstitialClass)
        .CallStatic("ShowInterstitial", std::string("ad-3"), (folder / "creative" / "index.html").string(),
                    kSubstitutions);
    RunFrames(2);
    Tap("play");
    Tap(WebViewStandIn::CloseName);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1], (Heard{"ad-3", "click", "https://play.example/details?id=com.velmora.corvanth"}));
    EXPECT_EQ(heard[2], (Heard{"ad-3", "hidden", ""}));
}

TEST_F(WebViewTest, ElementMarkedCloseClosesTheView) {
    Listen(Engine::WebViews::kRewardedClass);
    Engine::BridgeClass(Engine::WebViews::kRewardedClass)
        .CallStatic("ShowRewarded", std::string("ad-2"), (folder / "creative" / "index.html").string(), kSubstitutions);
    RunFrames(2);
    // The element has no id in the page, so it is found under this name; the link, which has one,
    // goes by "play".
    Tap("PageClose");
    ASSERT_EQ(heard.size(), 2u);
    // The data of a rewarded view's "hidden" event says whether the reward was earned; an
    // interstitial leaves it empty.
    EXPECT_EQ(heard[1], (Heard{"ad-2", "hidden", "false"}));  // Closed early: no reward.
}

TEST_F(WebViewTest, RewardedPageEarnsByStayingUpOrByPlayingItsVideoOut) {
    Listen(Engine::WebViews::kRewardedClass);
    Engine::BridgeClass rewarded(Engine::WebViews::kRewardedClass);
    const auto show = [&](const char* id, const fs::path& page, const std::string& contents) {
        rewarded.CallStatic("ShowRewarded", std::string(id), page.string(), contents);
    };
    show("still", folder / "creative" / "index.html", kSubstitutions);
    // A page without a video earns by time alone, so a tenth of a second past the limit is enough.
    RunSeconds(WebViewStandIn::RewardSeconds + 0.1);
    WebViewStandIn::Close(WebViewKind::Rewarded);
    // Lets the "hidden" event out before the next show begins, so that the five results stay in
    // order.
    RunFrames(2);

    // A video page: the reward comes with the video's end (a one-second clip), not with the time.
    Write(
        folder / "video" / "index.html",
        R"(<html><body style="margin:0"><video id="main_video" src="$asset_path_0$" style="width:200px;height:200px"></video>)"
        R"(<script>document.getElementById('main_video').pause();</script></body></html>)");
    const std::string clip = "file://" + (fs::path(TEST_CLIPS) / "short.mp4").string();
    // JsonQuote puts the path in quotes and escapes it, so an unusual character in it cannot break
    // the JSON around it.
    const std::string contents = "{\"$asset_path_0$\":" + StandIns::JsonQuote(clip) + "}";
    show("early", folder / "video" / "index.html", contents);
    // Half of the one-second clip: the view closes before the video's end, so no reward is due.
    RunSeconds(0.5);
    WebViewStandIn::Close(WebViewKind::Rewarded);
    RunFrames(2);
    // The page's own script pauses the video, yet 1.2 s must still be enough to play the
    // one-second clip to its end and earn the reward.
    show("watched", folder / "video" / "index.html", contents);
    RunSeconds(1.2);
    ASSERT_NE(Named("main_video"), nullptr);
    WebViewStandIn::Close(WebViewKind::Rewarded);
    RunFrames(2);

    // A looping video never ends: its first lap earns the reward.
    Write(folder / "loop" / "index.html",
          R"(<html><body><video src="$asset_path_0$" autoplay muted loop style="width:100px;height:100px"></video>)"
          R"(</body></html>)");
    show("loop-early", folder / "loop" / "index.html", contents);
    RunSeconds(0.5);
    WebViewStandIn::Close(WebViewKind::Rewarded);
    RunFrames(2);
    show("loop-watched", folder / "loop" / "index.html", contents);
    RunSeconds(1.2);
    WebViewStandIn::Close(WebViewKind::Rewarded);
    RunFrames(2);

    // The "shown" events are left out, so each of the five shows comes down to one line that says
    // whether it earned.
    std::vector<Heard> hidden;
    for (const auto& event : heard) {
        if (event.eventId == "hidden") {
            hidden.push_back(event);
        }
    }
    EXPECT_EQ(hidden, (std::vector<Heard>{{"still", "hidden", "true"},
                                          {"early", "hidden", "false"},
                                          {"watched", "hidden", "true"},
                                          {"loop-early", "hidden", "false"},
                                          {"loop-watched", "hidden", "true"}}));
}

TEST_F(WebViewTest, BannerReportsOverrideAndUnloadForTheBannerItReplacedOrReleased) {
    Write(folder / "banner" / "index.html",
          R"(<html><body style="margin:0;background-color:#ff8800"><a href="https://b.example/go" )"
          R"(style="display:block;height:40px">Play</a></body></html>)");
    Listen(Engine::WebViews::kBannerClass);
    Engine::BridgeClass banner(Engine::WebViews::kBannerClass);
    // Called before the first show, as the units do it.
    banner.CallStatic("Initialize");
    const std::string page = (folder / "banner" / "index.html").string();
    banner.CallStatic("ShowBanner", std::string("b-1"), page, std::string("{}"));
    RunFrames(2);
    const SceneObject* strip = Named(WebViewStandIn::BannerName);
    ASSERT_NE(strip, nullptr);
    // Screen y counts from the bottom, so a tap point below 80 of 640 puts the strip at the lower
    // edge.
    EXPECT_LT(EventSystem::FindTapPoint(*strip).screen.y, 80);  // At the bottom of the screen.
    // Shown over the first banner without hiding it: b-1 must report "override" before b-2 reports
    // "shown".
    banner.CallStatic("ShowBanner", std::string("b-2"), page, std::string("{}"));
    RunFrames(2);
    // A link without an id is found by a numbered name, and this is the first on the page.
    Tap("PageLink1");
    banner.CallStatic("HideBanner");
    RunFrames(1);
    EXPECT_FALSE(WebViewStandIn::IsShown(WebViewKind::Banner));
    // Hiding did not release the banner, so this call still has one to report as unloaded. The
    // second call adds no event, which the exact list below checks.
    banner.CallStatic("UnloadBanner");
    banner.CallStatic("UnloadBanner");  // Nothing left to release.
    RunFrames(2);
    EXPECT_EQ(heard, (std::vector<Heard>{{"b-1", "shown", "true"},
                                         {"b-1", "override", ""},
                                         {"b-2", "shown", "true"},
                                         {"b-2", "click", "https://b.example/go"},
                                         {"b-2", "hidden", ""},
                                         {"b-2", "unloaded", ""}}));
}

TEST_F(WebViewTest, MoreGamesPageReportsGamesInViewAndTheChosenGame) {
    // Six games of 200 pixels make 1200, nearly twice the view's 640. At first the games in view
    // are 1 to 4, the fourth with just its upper 40 pixels, and it counts all the same.
    std::string list = R"(<html><body style="margin:0">)";
    for (int i = 1; i <= 6; ++i) {
        list += "<div data-platform-id=\"com.velmora.game" + std::to_string(i) +
                "\" style=\"height:200px;margin:0;background-color:#" + (i % 2 ? "88aaff" : "ffaa88") + "\">Game " +
                std::to_string(i) + "</div>";
    }
    Write(folder / "more" / "index.html", list + "<p>$whitelist_0$</p></body></html>");
    Listen(Engine::WebViews::kMoreGamesClass);
    Engine::BridgeClass(Engine::WebViews::kMoreGamesClass)
        .CallStatic("ShowMoreGames", std::string("mg"), (folder / "more" / "index.html").string(),
                    std::string(R"({"$whitelist_0$":"com.velmora.game2"})"));
    RunFrames(2);
    // A game is found by its platform id behind "Game_".
    Tap("Game_com.velmora.game2");
    // Scroll a finger's drag up the page: the games further down come into view.
    Engine::Input::PressAt({0.5f, 0.2f});
    RunFrames(1);
    // Ten steps of 0.06 move the finger by 0.6 of the screen, or 384 page pixels. The view's lower
    // edge goes from 640 to 1024, past 1000, where the sixth game starts. Each step gets its own
    // frame so that it is seen as a drag.
    for (int i = 1; i <= 10; ++i) {
        Engine::Input::MoveTo({0.5f, 0.2f + 0.06f * i});
        RunFrames(1);
    }
    Engine::Input::Release();
    RunFrames(2);
    // The drag may report more than once, so only a minimum is asked for; it also guards the four
    // indexes below.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0], (Heard{"mg", "shown", "true"}));
    EXPECT_EQ(heard[1], (Heard{"mg", "impression",
                               R"({"type":"impression","platformIds":["com.velmora.game1","com.velmora.game2",)"
                               R"("com.velmora.game3","com.velmora.game4"]})"}));
    // The tap comes after the first impression and before the drag, which fixes its place in the
    // list. The page stays up after the click, as the drag that follows needs it.
    EXPECT_EQ(heard[2], (Heard{"mg", "click", R"({"type":"click","platformId":"com.velmora.game2"})"}));
    EXPECT_EQ(heard[3].eventId, "impression");
    // Looks for the sixth game alone, because the rest of the list depends on where the scrolling
    // stops.
    EXPECT_NE(heard[3].data.find("com.velmora.game6"), std::string::npos) << heard[3].data;
}

/// The game's side of the back key: the presses its boards hear.
class BackKeyLog : public Engine::Component {
public:
    int presses = 0;

protected:
    // GetKeyDown is asked once a frame, so a press counts once however long the key is held. A
    // press that the page above has taken must not show up here at all.
    void OnFrame() override { presses += Engine::Input::GetKeyDown(Engine::KeyCode::Escape) ? 1 : 0; }
};

TEST_F(WebViewTest, BackKeyClosesTheMoreGamesPageAndTheGameUnderItDoesNotHearThatPress) {
    // Lives in the game's scene under the page. The reference stays good because the scene is not
    // loaded again during the test.
    const auto& boards = SceneObject::Create("Boards").AddComponent<BackKeyLog>();
    Write(folder / "more" / "index.html",
          R"(<html><body><div data-platform-id="com.velmora.game1">Game 1</div></body></html>)");
    Listen(Engine::WebViews::kMoreGamesClass);
    Engine::BridgeClass(Engine::WebViews::kMoreGamesClass)
        .CallStatic("ShowMoreGames", std::string("mg"), (folder / "more" / "index.html").string(), std::string("{}"));
    RunFrames(2);
    ASSERT_TRUE(WebViewStandIn::IsShown(WebViewKind::MoreGames));

    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(3);
    EXPECT_FALSE(WebViewStandIn::IsShown(WebViewKind::MoreGames));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), (Heard{"mg", "hidden", ""}));
    // Checked after the page has gone, so it also shows that the press was not handed on to the
    // game late.
    EXPECT_EQ(boards.presses, 0);

    // With the page gone the key is the game's again.
    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(3);
    EXPECT_EQ(boards.presses, 1);
}

TEST_F(WebViewTest, PageThatCannotBeReadReportsAFailedShowAndShowsNothing) {
    Listen(Engine::WebViews::kInterstitialClass);
    Engine::BridgeClass(Engine::WebViews::kInterstitialClass)
        .CallStatic("ShowInterstitial", std::string("gone"), (folder / "missing.html").string(), std::string("{}"));
    RunFrames(2);
    // The one event is "shown" with "false". There is no "hidden" after it, since nothing had come
    // up.
    EXPECT_EQ(heard, (std::vector<Heard>{{"gone", "shown", "false"}}));
    EXPECT_FALSE(WebViewStandIn::IsShown(WebViewKind::Interstitial));
}

TEST_F(WebViewTest, PagesReadOnlyFilesBesideThemOrGivenAsLocalAddresses) {
    // None of these files is created, so the answer has to come from the text of the path alone
    // and not from a look at the disk.
    const fs::path here = "/pages/creative";
    struct Case {
        const char* reference;
        fs::path file;
    };
    // An empty path stands for a refusal. The second row drops the "./", the third turns %20 into
    // a space, and "images/../../secret.png" goes down one folder and up two, which ends outside
    // the page's own.
    const Case cases[] = {
        {"picture.png", here / "picture.png"},
        {"images/./a.svg", here / "images/a.svg"},
        {"file:///data/cache/clip%20one.mp4", "/data/cache/clip one.mp4"},
        {"../secret.png", {}},
        {"images/../../secret.png", {}},
        {"/etc/passwd", {}},
        {"https://tracker.example/pixel.png", {}},
        {"data:image/png;base64,AAAA", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlView::PageFile(here, c.reference), c.file) << c.reference;
    }
}

TEST_F(WebViewTest, SubstitutionsReplaceEveryKeyAndOddTextChangesNothing) {
    // Both places are replaced, not just the first.
    EXPECT_EQ(HtmlView::Substitute("a $x$ b $x$ c", R"({"$x$":"1"})"), "a 1 b 1 c");
    // A key may be any text, here a piece of script, and needs no dollar signs.
    EXPECT_EQ(HtmlView::Substitute("play(); pause();", R"({"pause();":"\n"})"), "play(); \n");
    EXPECT_EQ(HtmlView::Substitute("say $q$", R"({"$q$":"\"hi\" \u00e9"})"), "say \"hi\" \xc3\xa9");
    EXPECT_EQ(HtmlView::Substitute("keep $x$", "not json"), "keep $x$");
    // The value 5 is no string, so the text keeps its $x$; $y$ does not occur in it.
    EXPECT_EQ(HtmlView::Substitute("keep $x$", R"({"$x$": 5, "$y$": "2"})"), "keep $x$");
}

TEST_F(WebViewTest, StoreOpenerRecordsWhatItWouldOpen) {
    Engine::BridgeClass store(Engine::WebViews::kStoreClass);
    store.CallStatic("Open", std::string("com.android.vending"),
                     std::string("https://play.example/store/apps/details?id=com.velmora.feldrin"));
    // Starts an app without a store, so the record has an empty store field and the app's id as
    // its address.
    store.CallStatic("OpenAppDirectly", std::string("com.velmora.cadriel"));
    using StandIns::StoreRequest;
    EXPECT_EQ(StandIns::StoreStandIn::Requests(),
              (std::vector<StoreRequest>{{StoreRequest::Kind::StorePage, "com.android.vending",
                                          "https://play.example/store/apps/details?id=com.velmora.feldrin"},
                                         {StoreRequest::Kind::LaunchApp, "", "com.velmora.cadriel"}}));
}

/// Pictures on 127.0.0.1 and a free port, with the paths asked for.
class PictureServer {
public:
    // The order matters: the handler is set first, the port is bound before the thread starts so
    // that Url can use it, and the loop at the end waits until the server answers.
    PictureServer() {
        server_.Get(R"(/pictures/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Requests are handled on the server's threads while the test reads the list on
                // its own. The inner block gives the lock back before the sleep below.
                std::lock_guard lock(mutex_);
                asked_.push_back(req.path);
            }
            const std::string name = req.matches[1];
            // Holds the answer back for 300 ms, long enough for a test to drop or replace the page
            // that asked. After that the file is served as usual.
            if (name == "slow.png") {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            if (const auto found = files_.find(name); found != files_.end()) {
                res.set_content(found->second, "image/png");
            } else if (name == "to-file.png") {
                // Sends the client from the web to a local file; reached when no file was set
                // under this name.
                res.set_redirect("file:///etc/hostname");
            } else {
                res.status = 404;
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PictureServer() {
        // Has to come before the join, which would otherwise wait for a loop that does not end.
        // Destroying a thread that was not joined would end the whole program.
        server_.stop();
        thread_.join();
    }
    /// Serves `bytes` at /pictures/NAME; set before the first request.
    void Serve(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
    std::string Url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/pictures/" + name;
    }
    // Hands out a copy made under the lock, so the caller can read it while more requests come in.
    std::vector<std::string> Asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    httplib::Server server_;
    std::map<std::string, std::string> files_;
    // Mutable because Asked is const and still has to lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    int port_ = 0;
    std::thread thread_;
};

// The encoder gives bytes and the server wants a string, so they are copied over one by one; zero
// bytes in between are kept.
std::string Png(int width, int height, Color32 fill) {
    const auto bytes = Engine::Texture2D(width, height, fill).EncodeToPng();
    return {bytes.begin(), bytes.end()};
}

/// Lets the network's answers in: waits (in wall time) for the exchanges under way, then runs the frame that
/// hands their answers to the page.
void AwaitPictures() {
    ASSERT_TRUE(Engine::Net::NetWorkers::AwaitIdle(std::chrono::seconds(20)));
}

class NetworkPictureTest : public WebViewTest {
protected:
    // Waits first and runs frames second: the answers come in on other threads, but reach the page
    // in a frame. Waiting for the workers is why a test needs no guess at how long a request
    // takes.
    void Settle() {
        AwaitPictures();
        RunFrames(2);
    }
    // Destroyed after TearDown, so the views are already gone when the server stops.
    PictureServer server;
};

TEST_F(NetworkPictureTest, PictureFromTheNetworkIsDrawnWhenItArrivesAndMovesWhatFollowsIt) {
    // The picture has no size in the page: until it comes its box is empty, and the link under it moves down by
    // its height once it is there.
    server.Serve("orange.png", Png(60, 30, {255, 128, 0, 255}));
    Write(folder / "icons" / "index.html",
          R"(<html><body style="margin:0;background-color:#203040"><div style="padding:10px 0 0 10px">)"
          R"(<img src=")" + server.Url("orange.png") + R"(" style="display:block"></div>)"
          R"(<a id="play" href="https://play.example/details?id=com.velmora.corvanth" style="display:block;)"
          R"(width:100px;height:40px;background-color:#00ff00"></a></body></html>)");
    Listen(Engine::WebViews::kInterstitialClass);
    Engine::BridgeClass(Engine::WebViews::kInterstitialClass)
        .CallStatic("ShowInterstitial", std::string("net"), (folder / "icons" / "index.html").string(),
                    std::string("{}"));
    // The page is drawn in the show call, before any answer can come in.
    const Engine::Texture2D* picture = Picture(WebViewStandIn::InterstitialName);
    ASSERT_NE(picture, nullptr);
    // With the picture still empty the link takes rows 10 to 50, right under the padding, so row
    // 15 is green.
    EXPECT_TRUE(Near(At(*picture, 50, 15), {0, 255, 0, 255})) << "the link, where the picture will be";

    Settle();
    // Asked for again because the arrival makes the view draw the page anew.
    picture = Picture(WebViewStandIn::InterstitialName);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Near(At(*picture, 12, 12), {255, 128, 0, 255}));  // The picture, 10..70 × 10..40.
    EXPECT_TRUE(Near(At(*picture, 68, 38), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(At(*picture, 75, 20), kPageBlue));
    EXPECT_TRUE(Near(At(*picture, 50, 60), {0, 255, 0, 255}));  // The link, now 40..80.
    // Laying the page out a second time must not fetch the picture a second time.
    EXPECT_EQ(server.Asked(), (std::vector<std::string>{"/pictures/orange.png"}));

    // The link's tappable box followed it: its centre was 30 from the top.
    ASSERT_NE(Named("play"), nullptr);
    // The link now takes rows 40 to 80, so its centre is 60 from the top, or 580 from the bottom,
    // as the screen counts.
    EXPECT_NEAR(EventSystem::FindTapPoint(*Named("play")).screen.y, 640 - 60, 1.5);
    Tap("play");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (Heard{"net", "click", "https://play.example/details?id=com.velmora.corvanth"}));
}

TEST_F(NetworkPictureTest, OnlyWebAddressesAreFetchedAndWhatIsNoPictureOrTooLargeIsLeftOut) {
    // Noise does not compress: a real picture a little larger than a page may fetch.
    std::mt19937 noise(7);
    // With three random bytes to a pixel this holds 1100 × 1100 × 3 = 3,630,000 bytes of noise.
    // The fixed seed makes the same picture in every run.
    Engine::Texture2D large(1100, 1100);
    for (auto& pixel : large.MutablePixels()) {
        pixel = {static_cast<uint8_t>(noise()), static_cast<uint8_t>(noise()), static_cast<uint8_t>(noise()), 255};
    }
    const auto largeBytes = large.EncodeToPng();
    // Guards the test itself: if the limit were raised above this size, the picture would be
    // allowed and the case would no longer test anything.
    ASSERT_GT(largeBytes.size(), HtmlView::kMaxNetworkPictureBytes);
    server.Serve("large.png", {largeBytes.begin(), largeBytes.end()});
    server.Serve("good.png", Png(4, 4, {255, 0, 0, 255}));
    // The right first eight bytes for a PNG and then nine of plain text, so it fails in decoding
    // and not by its signature. The length is given outright.
    server.Serve("garbage.png", std::string("\x89PNG\r\n\x1a\n<garbled>", 17));
    struct Case {
        std::string src;
        bool drawn;
    };
    const Case cases[] = {
        {server.Url("good.png"), true},
        {"HTTP://127.0.0.1:" + server.Url("good.png").substr(17), true},  // Schemes are told apart in any case.
        {server.Url("garbage.png"), false},
        {server.Url("large.png"), false},
        {server.Url("missing.png"), false},
        {server.Url("to-file.png"), false},  // A redirect off the web is not followed.
        {"ftp://127.0.0.1/pictures/good.png", false},
        {"picture.svg", true},  // Beside the page, as before.
    };
    std::string page = R"(<html><body style="margin:0;background-color:#203040">)";
    for (const auto& c : cases) {
        // Each picture takes 20 rows and a margin of 10, so picture i starts at row 30 × i. The
        // body's colour shows wherever one is left out.
        page += R"(<img src=")" + c.src + R"(" style="display:block;width:20px;height:20px;margin-bottom:10px">)";
    }
    HtmlView view;
    int arrivals = 0;
    // Set before Load, so that no arrival can be missed.
    view.SetPictureArrived([&] { ++arrivals; });
    ASSERT_TRUE(view.Load(page + "</body></html>", folder / "creative", 360, 640));
    // The six http addresses. The ftp address is not asked for, and the picture beside the page
    // needs no request.
    EXPECT_EQ(view.PicturesUnderWay(), 6);
    Settle();
    EXPECT_EQ(view.PicturesUnderWay(), 0);
    // The two spellings of good.png. The four other answers bring no picture and so must not call
    // back.
    EXPECT_EQ(arrivals, 2);
    Engine::Texture2D drawn;
    view.Draw(drawn, 1, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].src);
        // Reads the middle of each box, row 30 × i + 10. Any colour other than the body's counts
        // as drawn.
        EXPECT_EQ(!Near(At(drawn, 10, static_cast<int>(i) * 30 + 10), kPageBlue), cases[i].drawn);
    }
    const auto asked = server.Asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/pictures/good.png"), 2);  // Once per address as written.
    EXPECT_EQ(asked.size(), 6u);  // No request for the ftp address.
}

TEST_F(NetworkPictureTest, AnswerForAPageThatIsGoneOrWasReplacedChangesNothing) {
    server.Serve("slow.png", Png(20, 20, {255, 0, 0, 255}));
    const std::string withPicture = R"(<html><body style="margin:0;background-color:#203040"><img src=")" +
                                    server.Url("slow.png") + R"(" style="display:block;width:20px;height:20px">)"
                                    R"(</body></html>)";
    {
        // Goes out of scope while its request is still on the way, so the late answer finds no
        // page to go to.
        HtmlView gone;
        ASSERT_TRUE(gone.Load(withPicture, folder, 360, 640));
    }
    HtmlView replaced;
    int arrivals = 0;
    replaced.SetPictureArrived([&] { ++arrivals; });
    ASSERT_TRUE(replaced.Load(withPicture, folder, 360, 640));
    // Loading a second page over the first must cut off the first one's picture: its answer may
    // neither call back nor count as under way.
    ASSERT_TRUE(replaced.Load(R"(<html><body style="margin:0;background-color:#203040"><p>Text</p></body></html>)",
                              folder, 360, 640));
    // The view itself closed while its picture was on the way.
    Write(folder / "slow" / "index.html", withPicture);
    Engine::BridgeClass(Engine::WebViews::kInterstitialClass)
        .CallStatic("ShowInterstitial", std::string("closed"), (folder / "slow" / "index.html").string(),
                    std::string("{}"));
    RunFrames(1);
    WebViewStandIn::Close(WebViewKind::Interstitial);
    Settle();
    // Shows that all three pages really asked; without it the checks below would also pass if
    // nothing had been fetched.
    EXPECT_EQ(server.Asked().size(), 3u);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(replaced.PicturesUnderWay(), 0);
    Engine::Texture2D drawn;
    replaced.Draw(drawn, 1, 0);
    // The red picture would cover this point, had the late answer been drawn.
    EXPECT_TRUE(Near(At(drawn, 10, 10), kPageBlue));
}

/// The same views on a real picture: the page and, in its video's box, the video's own pictures.
class DrawnWebViewTest : public WebViewTest {
protected:
    void SetUp() override {
        WebViewTest::SetUp();
        // SDL reads this when its video part starts, so it has to be set before Graphics opens.
        // The offscreen driver needs no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // As large as the screen set by the base fixture, so page positions can be used as pixels.
        // If this fails, the test's body is not run.
        ASSERT_TRUE(Engine::Graphics::Open({.width = 360, .height = 640})) << Engine::Graphics::Error();
        Engine::Frame::SetDrawing(true);
    }

    // The frame is one run of rows from the top, so (120, 120) at a width of 360 is entry 43320.
    // `at` throws when the frame is smaller than expected, instead of reading past its end.
    Color32 Pixel(int x, int yFromTop) {
        int width = 0;
        int height = 0;
        const auto pixels = Engine::Graphics::ReadFrame(width, height);
        return pixels.at(static_cast<size_t>(yFromTop) * width + x);
    }
};

TEST_F(DrawnWebViewTest, VideoPlaysInItsBoxOverThePage) {
    Write(folder / "video" / "index.html",
          R"(<html><body style="margin:0;background-color:#203040"><video id="main_video" src="$asset_path_0$" )"
          R"(style="display:block;margin:20px;width:200px;height:200px"></video><div style="height:1000px"></div>)"
          R"(</body></html>)");
    const std::string clip = "file://" + (fs::path(TEST_CLIPS) / "short.mp4").string();
    Listen(Engine::WebViews::kInterstitialClass);
    Engine::BridgeClass(Engine::WebViews::kInterstitialClass)
        .CallStatic("ShowInterstitial", std::string("v"), (folder / "video" / "index.html").string(),
                    "{\"$asset_path_0$\":" + StandIns::JsonQuote(clip) + "}");
    RunFrames(10);
    // The centre of the box, which spans 20 to 220 both ways. The tolerance is wider than
    // elsewhere because a compressed video does not keep exact colours.
    EXPECT_TRUE(Near(Pixel(120, 120), {255, 255, 0, 255}, 24)) << "inside the video's box";
    EXPECT_TRUE(Near(Pixel(300, 400), kPageBlue)) << "the page around it";
    EXPECT_TRUE(Near(Pixel(10, 10), kPageBlue)) << "the page's margin";

    // A drag up the page scrolls it, and the video goes along with its box: 20..220 becomes -108..92.
    Engine::Input::PressAt({0.5f, 0.3f});
    RunFrames(1);
    // Eight steps of 0.025 make 0.2 of the screen's height, 128 pixels, which takes the box from
    // 20 to -108 and from 220 to 92. The 1000-pixel block below the video leaves the page enough
    // room to scroll that far.
    for (int i = 1; i <= 8; ++i) {
        Engine::Input::MoveTo({0.5f, 0.3f + 0.025f * i});
        RunFrames(1);
    }
    Engine::Input::Release();
    RunFrames(3);
    EXPECT_TRUE(Near(Pixel(120, 50), {255, 255, 0, 255}, 24)) << "the video, scrolled up";
    // Row 150 was inside the box before the drag and is below it now, so a video that stayed in
    // place would show here.
    EXPECT_TRUE(Near(Pixel(120, 150), kPageBlue)) << "where the video was";
}

}  // namespace
