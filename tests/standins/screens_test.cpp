// The stand-ins' screens, driven as a player's finger drives them: through the pointer input and the ordinary hit
// test. The test-ad card runs at time scale 0, as it does over a paused game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/text/bidi.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::EventSystem;
using Engine::SceneObject;
using Engine::TapPoint;
using Engine::Vec2;
using StandIns::MediationStandIn;

// Fixture shared by the card, banner and consent tests. The listener built in SetUp writes what it
// hears into `heard`, `answer` and `answeredAt`, and Run keeps `frame` in step with the frames it
// plays. Tests go through Run or RunReal instead of RunFrames, since frames played past the
// counter would make `answeredAt` wrong.
class ScreensTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Reset();
        // Half the 1080×1920 reference in both directions, so one canvas unit is half a pixel; the
        // banner's expected height rests on this size.
        Engine::Screen::SetSize(540, 960);
        MediationStandIn::Reset();  // Each test starts from the shipped behaviour, with no card, banner or dialog up.
        StandIns::ConsentDialog::Reset();
        listener = std::make_shared<Engine::BridgeProxy>(
            "listener", [this](const std::string& method, std::span<const Engine::Variant> arguments) {
                heard.push_back(method);
                // get_if is tried first because std::get throws when the variant holds another
                // type. With several answers the last one wins, in `answer` and `answeredAt`
                // alike.
                if (method == "ResponseReceived" && !arguments.empty() && std::get_if<std::string>(&arguments[0])) {
                    answer = std::get<std::string>(arguments[0]);
                    answeredAt = frame;
                }
            });
        MediationStandIn::Get().listener_ = listener;
    }

    /// A game scene of its own: a full-screen "Play" button with its own pointer dispatcher, under the screens.
    void StartGame() {
        // CardTest loads "Game" again by name while the card is up and then expects a reachable
        // Play button, so all that the game needs is made inside this builder, which captures
        // nothing.
        StartWithScene("Game", [] {
            auto& root = SceneObject::Create("GameCanvas");
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<Engine::CanvasScaler>();
            auto& play = SceneObject::Create("Play", &root);
            play.AddComponent<Engine::RectTransform>().Stretch();
            play.AddComponent<Engine::Image>();
            play.AddComponent<Engine::Button>();
            auto& events = SceneObject::Create("Events");
            events.AddComponent<EventSystem>();
            events.AddComponent<Engine::StandaloneInputModule>();
        });
        Run(1);
    }

    // The counter goes up before the frame is played, so a callback during the frame sees that
    // frame's own number: from 0, Run(3) plays frames 1, 2 and 3.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            RunFrames(1);
        }
    }
    // Counts 60 frames to the second and rounds to the nearest: 5.1 s gives 306 frames, and the
    // added 0.5 keeps a product such as 305.9999 from losing one in the cast.
    void RunReal(double seconds) { Run(static_cast<int>(seconds * 60 + 0.5)); }

    // Null stands for no match and for several alike. Where a second copy is what must be ruled
    // out, the tests count the matches of FindByNameOrPath instead.
    static SceneObject* Named(const char* name) {
        const auto found = EventSystem::FindByNameOrPath(name);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // An object that does not exist gives Hidden, so this result alone does not tell an absent
    // object from one that is there but cannot be seen; the tests check absence with Named.
    static TapPoint::Result Reach(const char* name) {
        const SceneObject* object = Named(name);
        return object ? EventSystem::FindTapPoint(*object).result : TapPoint::Result::Hidden;
    }

    /// Presses and releases on its centre through the ordinary hit test, as a playthrough taps; checks that the
    /// button answers the press with its shrink.
    void Tap(const char* name) {
        // Held as a Ref because the release may destroy the button. The test of `object` after the
        // release is then false, where a plain pointer would dangle.
        const Engine::Ref<SceneObject> object = Named(name);
        ASSERT_TRUE(object) << name;
        const TapPoint point = EventSystem::FindTapPoint(*object);
        // A failed ASSERT leaves this function, not the test that called it, so the caller carries
        // on as if the tap had been made.
        ASSERT_EQ(point.result, TapPoint::Result::Visible) << name;
        // PressAt takes fractions of the screen while the tap point is in pixels: (270, 480) on
        // the 540×960 screen becomes (0.5, 0.5).
        Engine::Input::PressAt({point.screen.x / Engine::Screen::Width(), point.screen.y / Engine::Screen::Height()});
        Run(1);
        EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 0.95f) << name << " while pressed";
        Engine::Input::Release();
        // The click comes in this frame, so a tap takes two frames in all; the consent test counts
        // on that number.
        Run(1);
        if (object) {  // A button that closes its screen may be gone.
            EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 1.0f) << name << " once released";
        }
    }

    // A missing object and one without a Text both give an empty string, so a wrong path shows up
    // as a failed comparison and not as a crash.
    static std::string TextOf(const char* path) {
        const SceneObject* object = Named(path);
        const auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }

    /// What the listener heard from `from` on, without the impression report.
    std::vector<std::string> HeardSince(size_t from) const {
        std::vector<std::string> events;
        for (size_t i = from; i < heard.size(); ++i) {
            if (heard[i] != "onImpressionDataReady") {
                events.push_back(heard[i]);
            }
        }
        return events;
    }

    std::shared_ptr<Engine::BridgeProxy> listener;
    std::vector<std::string> heard;
    std::string answer;
    // Lies before every counted frame, so a check that the answer came after the tap fails when no
    // answer came.
    int answeredAt = -1;
    int frame = 0;
};

// ---- The test-ad card --------------------------------------------------------------------------------------------

struct CardCase {
    const char* name;
    bool rewarded;
    bool closeVisibleEarly;  ///< Whether the close button can be tapped before the countdown ends.
    double tapAt;            ///< Real seconds after the show.
    // Compared as a whole and in order, so the reward has to be heard before the close.
    std::vector<std::string> afterTap;
    // The value of the log line's "early" field, kept as text because it is spliced into the
    // expected JSON.
    const char* early;
};

class CardTest : public ScreensTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardTest, TheCloseButtonEndsTheShowAsTheStateMachineSays) {
    const CardCase& c = GetParam();
    StartGame();
    Engine::Time::SetScale(0);  // A paused game: the countdown keeps real time.
    auto& mediation = MediationStandIn::Get();
    ASSERT_FALSE(mediation.behaviour.closeAutomatically) << "the shipped card waits for the player";
    mediation.Load(c.rewarded);
    RunReal(1);
    mediation.ShowFullscreen(c.rewarded, "double_coins");
    Run(1);
    // Taken one frame after the show, so that what loading and showing reported stays out of the
    // comparison with `afterTap`.
    const size_t shownAt = heard.size();

    EXPECT_EQ(Reach("TestAdCard"), TapPoint::Result::Visible);
    EXPECT_EQ(Reach("Play"), TapPoint::Result::Covered) << "the card covers the game";
    EXPECT_EQ(TextOf("TestAdCard/Panel/Title"), "Test ad");
    EXPECT_EQ(TextOf("TestAdCard/Panel/Kind"), c.rewarded ? "Rewarded video" : "Interstitial");
    EXPECT_EQ(TextOf("TestAdCard/Panel/Countdown"), c.rewarded ? "Reward in 5 s" : "Ends in 5 s");
    // Compares two booleans, so the interstitial case also fails if its close button can be tapped
    // too soon.
    EXPECT_EQ(Reach("TestAdClose") == TapPoint::Result::Visible, c.closeVisibleEarly);

    // A scene load while it is up leaves it up.
    Engine::Scenes::Load("Game");
    Run(2);
    EXPECT_EQ(Reach("TestAdCard"), TapPoint::Result::Visible);

    // Three frames have gone by since the show, one before the checks and two after the scene
    // load. For a tap at 6 s this runs 357 more, which makes 360, or six seconds; for a tap at 1 s
    // it runs 57.
    RunReal(c.tapAt - 3.0 / 60);
    // The case that taps after one second skips this, as its countdown is still running.
    if (c.tapAt > mediation.behaviour.adSeconds) {
        EXPECT_EQ(Reach("TestAdClose"), TapPoint::Result::Visible) << "the countdown has ended";
        EXPECT_TRUE(MediationStandIn::Card().IsUp()) << "nothing closes it but the button";
    }
    Tap("TestAdClose");
    Run(2);  // The listener hears on the main thread's next turn.

    EXPECT_EQ(HeardSince(shownAt), c.afterTap);
    EXPECT_FALSE(MediationStandIn::Card().IsUp());
    // For the early case the pieces join to {"event":"closed","early":"true"}, which has to be the
    // last line of the log.
    EXPECT_EQ(MediationStandIn::Log().Lines().back(), std::string(R"({"event":"closed","early":")") + c.early + "\"}");
    EXPECT_EQ(Named("TestAdCard"), nullptr);
    EXPECT_EQ(Reach("Play"), TapPoint::Result::Visible) << "the game takes taps again";
}

// The interstitial has no early case, since its close button cannot be tapped before the end. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Shows, CardTest,
    ::testing::Values(
        CardCase{"RewardedToTheEnd", true, true, 6, {"onRewardedVideoAdRewarded", "onRewardedVideoAdClosed"}, "false"},
        CardCase{"RewardedClosedEarly", true, true, 1, {"onRewardedVideoAdClosed"}, "true"},
        CardCase{"Interstitial", false, false, 6, {"onInterstitialAdClosed"}, "false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, ACardThatClosesItselfStillRewardsFirstAndTakesItsScreenAway) {
    StartWithScene("Bare");  // No dispatcher of its own: the card brings one.
    Run(1);
    Engine::Time::SetScale(0);
    auto& mediation = MediationStandIn::Get();
    mediation.behaviour.closeAutomatically = true;
    mediation.Load(true);
    RunReal(1);
    mediation.ShowFullscreen(true, "double_coins");
    Run(1);
    const size_t shownAt = heard.size();
    EXPECT_EQ(Reach("TestAdClose"), TapPoint::Result::Visible);
    // With the frame already run since the show this makes 307 frames, about 5.12 s, just past the
    // five-second countdown; nobody taps.
    RunReal(5.1);
    EXPECT_EQ(HeardSince(shownAt), (std::vector<std::string>{"onRewardedVideoAdRewarded", "onRewardedVideoAdClosed"}));
    EXPECT_EQ(Named("TestAdCard"), nullptr);

    // A second show while one is up fails and leaves the first card alone.
    mediation.Load(false);
    RunReal(1);
    // No frame runs between the two calls, so the second meets the first card still up. Only two
    // frames follow, too few for that card to close itself before it is checked.
    mediation.ShowFullscreen(false, "level_end");
    mediation.ShowFullscreen(false, "level_end");
    Run(2);
    EXPECT_EQ(heard.back(), "onInterstitialAdShowFailed");
    EXPECT_EQ(Reach("TestAdCard"), TapPoint::Result::Visible);
}

TEST_F(ScreensTest, TheCardTakesItsOwnTapsWhileTheGameHasSwitchedItsInputOff) {
    StartGame();
    Engine::Time::SetScale(0);
    int gameClicks = 0;
    // Counts clicks on the button under the card. The handler holds a reference to the local
    // counter, which must outlive every click made in this test.
    Named("Play")->GetComponent<Engine::Button>()->onClick.Handlers().Add([&] { ++gameClicks; });
    auto& mediation = MediationStandIn::Get();
    mediation.Load(true);
    RunReal(1);
    mediation.ShowFullscreen(true, "result_page");
    Run(1);
    const size_t shownAt = heard.size();
    // The game stops listening to the pointer while a video is up, as it does for the phone's own ad screen.
    Named("Events")->GetComponent<Engine::StandaloneInputModule>()->SetEnabled(false);
    RunReal(5.5);

    const SceneObject* close = Named("TestAdClose");
    ASSERT_NE(close, nullptr);
    const TapPoint point = EventSystem::FindTapPoint(*close);
    ASSERT_EQ(point.result, TapPoint::Result::Visible);
    // Worked out by hand instead of calling Tap, because the press and the release have to land in
    // different places.
    const Vec2 at{point.screen.x / Engine::Screen::Width(), point.screen.y / Engine::Screen::Height()};
    // Screen heights count from the bottom, so 0.95 is near the top edge.
    Engine::Input::PressAt({0.5f, 0.95f});  // Down beside the button, up on it: no tap.
    Run(1);
    Engine::Input::MoveTo(at);
    Run(1);
    Engine::Input::Release();
    Run(2);
    EXPECT_TRUE(MediationStandIn::Card().IsUp()) << "a press that began off the button";

    Engine::Input::PressAt(at);
    Run(1);
    Engine::Input::Release();
    Run(2);
    EXPECT_EQ(HeardSince(shownAt), (std::vector<std::string>{"onRewardedVideoAdRewarded", "onRewardedVideoAdClosed"}));
    EXPECT_EQ(Named("TestAdCard"), nullptr);
    EXPECT_EQ(gameClicks, 0) << "the tap was the card's alone";
}

// ---- The banner strip --------------------------------------------------------------------------------------------

TEST_F(ScreensTest, TheBannerSitsOnTheSafeAreasBottomWhileDisplayed) {
    StartGame();
    Engine::Screen::SetSafeArea({0, 60, 540, 840});  // A home bar of 60 pixels below.
    const Engine::BridgeClass agent(MediationStandIn::AgentClass);
    agent.CallStatic("displayBanner");
    Run(2);
    ASSERT_EQ(Reach("TestBanner"), TapPoint::Result::Visible);
    EXPECT_EQ(TextOf("TestBanner/Label"), "Test banner");
    // In screen pixels with y counted from the bottom, so the strip's lower edge is expected at
    // 60, where the safe area begins.
    const Engine::Rect strip = Engine::RectTransform::Of(*Named("TestBanner"))->ScreenRect();
    EXPECT_NEAR(strip.x, 0, 0.5f);
    EXPECT_NEAR(strip.y, 60, 0.5f);
    EXPECT_NEAR(strip.width, 540, 0.5f);
    EXPECT_NEAR(strip.height, 75, 0.5f) << "150 units of the 1080×1920 reference, at half a pixel a unit";

    agent.CallStatic("displayBanner");  // Displayed again: still one strip.
    Run(1);
    // Counted directly, because Named would give null for two strips just as for none.
    EXPECT_EQ(EventSystem::FindByNameOrPath("TestBanner").size(), 1u);

    // Both calls must take the strip away and still let it be displayed again. The display that
    // ends the first round also sets up the second.
    for (const char* gone : {"hideBanner", "destroyBanner"}) {
        agent.CallStatic(gone);
        Run(1);
        EXPECT_EQ(Named("TestBanner"), nullptr) << gone;
        agent.CallStatic("displayBanner");
        Run(1);
        EXPECT_NE(Named("TestBanner"), nullptr) << "after " << gone;
    }
}

// ---- The consent dialog ------------------------------------------------------------------------------------------

TEST_F(ScreensTest, TheScreensSpeakThePhonesLanguage) {
    StartGame();
    // The Arabic texts are expected in visual order, as ToVisual returns them. The Japanese row
    // expects the English texts, which is the fallback for a language without its own.
    const struct {
        const char* language;
        std::string title;
        std::string accept;
        std::string banner;
    } cases[] = {
        {"English", "Your privacy", "Accept", "Test banner"},
        {"Spanish", "Tu privacidad", "Aceptar", "Banner de prueba"},
        {"Russian", "Ваша конфиденциальность", "Принять", "Тестовый баннер"},
        {"Arabic", Engine::Bidi::ToVisual("خصوصيتك"), Engine::Bidi::ToVisual("موافق"),
         Engine::Bidi::ToVisual("شريط إعلاني تجريبي")},
        {"ChineseSimplified", "您的隐私", "接受", "测试横幅"},
        {"Japanese", "Your privacy", "Accept", "Test banner"},
    };
    const Engine::BridgeClass agent(MediationStandIn::AgentClass);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Engine::Device::SetSystemLanguage(c.language);
        StandIns::ConsentDialogScreen::Show([](bool) {});
        agent.CallStatic("displayBanner");
        Run(1);
        EXPECT_EQ(TextOf("ConsentDialog/Panel/Title"), c.title);
        EXPECT_EQ(TextOf("ConsentAccept/Label"), c.accept);
        EXPECT_EQ(TextOf("TestBanner/Label"), c.banner);
        // Both screens go, and a frame passes, before the next language is set, so that each round
        // reads labels made under its own language.
        StandIns::ConsentDialogScreen::Hide();
        agent.CallStatic("destroyBanner");
        Run(1);
    }
    Engine::Device::SetSystemLanguage("");
}

class ConsentTest : public ScreensTest, public ::testing::WithParamInterface<bool> {
protected:
    // Asks through the bridge, first for the plugin's instance and then on it, with the fixture's
    // listener as the receiver of the answer.
    void Ask() {
        const Engine::BridgeClass plugin(StandIns::ConsentDialog::PluginClass);
        const auto instance = plugin.CallStatic<Engine::BridgeObject>("getInstance");
        instance.Call("showFirstLayerIfNeeded", listener, false, int64_t{0}, false);
    }
};

TEST_P(ConsentTest, TheTappedChoiceAnswersOnALaterFrameAndIsRemembered) {
    const bool accept = GetParam();
    StartGame();
    ASSERT_FALSE(StandIns::ConsentDialog::choice) << "the shipped dialog waits for the player";
    Ask();
    Ask();  // A second caller while it is up: one dialog, one answer each.
    Run(3);
    ASSERT_EQ(Reach("ConsentDialog"), TapPoint::Result::Visible);
    EXPECT_EQ(Reach("Play"), TapPoint::Result::Covered);
    EXPECT_EQ(EventSystem::FindByNameOrPath("ConsentDialog").size(), 1u);
    EXPECT_EQ(Reach("ConsentAccept"), TapPoint::Result::Visible);
    EXPECT_EQ(Reach("ConsentDecline"), TapPoint::Result::Visible);
    RunReal(2);
    EXPECT_TRUE(heard.empty()) << "nothing is answered before the player taps";

    // The frame count stands at 124 here (1 + 3 + 120), so the press falls in frame 125 and the
    // click in 126. The answer must come in 127 or 128, the two frames run after the tap.
    const int tappedAt = frame + 2;  // Pressed in one frame, clicked on the release in the next.
    Tap(accept ? "ConsentAccept" : "ConsentDecline");
    Run(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"ResponseReceived", "ResponseReceived"}));
    EXPECT_GT(answeredAt, tappedAt);
    EXPECT_EQ(answer, StandIns::ConsentDialog::AnswerText(accept));
    EXPECT_EQ(Named("ConsentDialog"), nullptr);
    // The choice goes into the store under this key, and the third call below is answered without
    // a dialog.
    EXPECT_EQ(Engine::Store::GetString(StandIns::ConsentDialog::RememberedKey), accept ? "accepted" : "declined");

    // Asked again, it answers from memory without the dialog.
    heard.clear();
    Ask();
    Run(2);
    EXPECT_EQ(heard, std::vector<std::string>{"ResponseReceived"});
    EXPECT_EQ(Named("ConsentDialog"), nullptr);
    EXPECT_EQ(StandIns::ConsentDialog::timesShown, 2) << "the two first calls asked; the third did not";
}

INSTANTIATE_TEST_SUITE_P(Choices, ConsentTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Accept" : "Decline"); });

}  // namespace
