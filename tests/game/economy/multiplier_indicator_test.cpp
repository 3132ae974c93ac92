// The reward multiplier: which slot the sweep stands on, the remote type and special slot, and the page hooks.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/blender.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/rewards/ui_radar_target.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/back_button_handler.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

// Drives a reward multiplier on the scene's virtual clock: a position sweeps from 0 towards 1 and
// picks a slot, and that slot's multiplier times the base reward becomes the text. The tests build
// an indicator through Indicator(), start it with StartCounter, run frames or seconds, then freeze
// it with StopCounter and compare slot, text and visuals. Several write positionFactor directly
// instead of waiting for the sweep to get there. Remote values are set before Indicator() is
// called, because its first frame has already run when it returns.
// BackButtonHandler::IsWaitingScreen and specialMultiplierAttempt are static, so they carry over
// from one indicator to the next.
class MultiplierTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        QSPluginsBinding::IsReady = true;
    }

    /// An indicator with a text per slot, set up by `configure` before its first frame.
    template <class Configure>
    MultiplierIndicator& Indicator(Configure configure) {
        auto& object = Engine::SceneObject::Create("Indicator");
        // Kept inactive while the component is added and configured, so that activation finds the
        // slot texts and the test's settings already in place.
        object.SetActive(false);
        auto& indicator = object.AddComponent<MultiplierIndicator>();
        for (size_t i = 0; i < indicator.multiplierValues.size(); ++i) {
            indicator.multiplierTexts.emplace_back(&Make<Engine::Text>("Slot", &object));
        }
        // Runs after the texts are filled, so a test can rely on multiplierValues and
        // multiplierTexts having equal lengths, and still before activation.
        configure(indicator);
        object.SetActive(true);
        RunFrames(1);
        return indicator;
    }
    MultiplierIndicator& Indicator() {
        return Indicator([](MultiplierIndicator&) {});
    }
};

// The cases bracket the edges of the top slot: 0.41 is still slot 3 and 0.4125 already slot 4,
// while 0.5 belongs to slot 4 and 0.51 is back on slot 3. The way down then mirrors the way up,
// ending on slot 0 at 1.
TEST_F(MultiplierTest, TheDefaultSweepPassesTheSlotsUpAndDownWithX6JustBeforeTheMiddle) {
    auto& indicator = Indicator();
    struct Case {
        float position;
        int slot;
    };
    for (const auto& c : {Case{0, 0}, Case{0.125f, 1}, Case{0.25f, 2}, Case{0.375f, 3}, Case{0.41f, 3},
                          Case{0.4125f, 4}, Case{0.45f, 4}, Case{0.5f, 4}, Case{0.51f, 3}, Case{0.625f, 2},
                          Case{0.75f, 1}, Case{0.875f, 0}, Case{1, 0}}) {
        EXPECT_EQ(indicator.SlotAt(c.position), c.slot) << c.position;
    }
    indicator.positionFactor = 0.5f;
    EXPECT_FLOAT_EQ(indicator.TotalAnimationSpeed(), 0.33f * 5);  // Fastest where x6 ends.
    EXPECT_EQ(indicator.multiplierTexts[4]->GetText(), "X6");
}

TEST_F(MultiplierTest, TheRemoteTypeSetsTheSpeedOrTurnsTheIndicatorOff) {
    struct Case {
        const char* type;
        float speed;
        bool indicatorShown;
    };
    // Type 0 keeps the speed of the authored type: nothing sweeps.
    for (const auto& c :
         {Case{"1", 0.33f, true}, Case{"2", 0.5f, true}, Case{"3", 0.75f, true}, Case{"0", 0.33f, false}}) {
        SCOPED_TRACE(c.type);
        // Has to precede Indicator(), as the speed and the shown objects are checked straight
        // after the first frame.
        SetRemote("_GAME_END_MULTIPLIER_TYPE", c.type);
        auto& plain = Engine::SceneObject::Create("Plain");
        auto& moving = Engine::SceneObject::Create("Moving");
        auto& indicator = Indicator([&](MultiplierIndicator& i) {
            i.defaultObjects = {plain};
            i.indicatorObjects = {moving};
        });
        EXPECT_FLOAT_EQ(indicator.animSpeed, c.speed);
        EXPECT_EQ(plain.ActiveSelf(), !c.indicatorShown);
        EXPECT_EQ(moving.ActiveSelf(), c.indicatorShown);
        // With type 0 this call leaves the component disabled, and the StopCounter below then
        // raises no waiting screen.
        indicator.StartCounter(100);
        EXPECT_EQ(indicator.Enabled(), c.indicatorShown);
        indicator.StopCounter(true);
        EXPECT_EQ(BackButtonHandler::IsWaitingScreen, c.indicatorShown);
        // The flag is static: left up by one case, it would make the type 0 case, which expects it
        // down, fail.
        BackButtonHandler::IsWaitingScreen = false;
        Engine::DestroyNow(indicator.object());
    }
}

// With an interval of 3, pages 3, 6 and 9 of nine are special. A value of 10 beats the last slot's
// 6 and replaces it, text included; a value of 6 only equals it, so no page is special.
TEST_F(MultiplierTest, EveryThirdIndicatorOffersTheSpecialMultiplierWhenItBeatsTheLastSlot) {
    SetRemote("_GAME_END_SPECIAL_MULTIPLIER_INTERVAL", "3");
    for (const auto& [value, specials] :
         {std::pair{"10", std::string("..S..S..S")}, std::pair{"6", std::string(".........")}}) {
        SCOPED_TRACE(value);
        // SetRemote keeps earlier keys, so the interval of 3 still holds in the second round.
        SetRemote("_GAME_END_SPECIAL_MULTIPLIER_VALUE", value);
        // The count is static and outlives the indicator destroyed after each page, which is how
        // the third page is known as the third. Zeroing it starts each value's nine pages from the
        // same point.
        MultiplierIndicator::specialMultiplierAttempt = 0;
        std::string seen;
        for (int page = 0; page < 9; ++page) {
            auto& badge = Engine::SceneObject::Create("Badge");
            auto& indicator = Indicator([&](MultiplierIndicator& i) { i.enableOnSpecialMultiplier = {badge}; });
            const bool special = indicator.IsSpecialMultiplier();
            seen += special ? 'S' : '.';
            EXPECT_EQ(badge.ActiveSelf(), special);
            EXPECT_EQ(indicator.multiplierValues.back(), special ? 10 : 6);
            EXPECT_EQ(indicator.multiplierTexts.back()->GetText(), special ? "X10" : "X6");
            Engine::DestroyNow(indicator.object());
            Engine::DestroyNow(badge);
        }
        EXPECT_EQ(seen, specials);
    }
}

TEST_F(MultiplierTest, ANeedleLoopsUntilStoppedAndThePagePaysTheRewardTimesTheSlot) {
    auto& needle = Engine::SceneObject::Create("Needle");
    auto& reward = Make<Engine::Text>("Reward");
    std::vector<UIRadarTarget*> targets;
    auto& indicator = Indicator([&](MultiplierIndicator& i) {
        i.indicatorRotateTrans = needle.transform();
        i.rewardValueText = reward;
        for (size_t slot = 0; slot < i.multiplierValues.size(); ++slot) {
            auto& target = Make<UIRadarTarget>("Target");
            target.icon = Make<Engine::Image>("Icon", &target.object());
            targets.push_back(&target);
            i.radarTargets.emplace_back(&target);
        }
    });
    indicator.StartCounter(1500);
    // The sweep starts on slot 0, worth x2: 1500 * 2 = 3000.
    EXPECT_EQ(reward.GetText(), "3,000");

    RunSeconds(1);  // Once round at 0.33 of the speed curve would take longer than a second.
    EXPECT_GT(indicator.positionFactor, 0.25f);
    indicator.positionFactor = 0.125f;
    RunFrames(1);  // The needle shows where the frame began.
    EXPECT_NEAR(needle.transform().LocalEulerAngles().z, indicator.indicatorRotateCurve.Evaluate(0.125f), 0.01f);
    RunSeconds(4);

    indicator.StopCounter(true);
    // Read after the stop, when the slot is settled; the text, multiplier and icon checks below
    // all refer to it.
    const int slot = indicator.CurrentPowerIndex();
    const float stoppedAt = indicator.positionFactor;
    RunSeconds(1);
    EXPECT_EQ(indicator.positionFactor, stoppedAt);
    EXPECT_EQ(reward.GetText(), Engine::Format("{0:N0}", 1500 * indicator.GetCurrentMultiplier()));
    EXPECT_EQ(indicator.GetCurrentMultiplier(), indicator.multiplierValues[slot]);
    // Exactly one target keeps its icon, the one whose index is the stopped slot.
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i]->icon->object().ActiveSelf(), static_cast<int>(i) == slot) << i;
    }
    EXPECT_TRUE(BackButtonHandler::IsWaitingScreen);
}

TEST_F(MultiplierTest, AfterAFailedVideoTheIndicatorMayStayOnItsSlot) {
    auto& blocker = Engine::SceneObject::Create("Blocker");
    auto& indicator = Indicator([&](MultiplierIndicator& i) {
        i.inputBlockers = {blocker};
        i.dontRestartAnimationAfterCancelOrFailRV = true;
    });
    indicator.StartCounter(10);
    RunSeconds(0.5);
    indicator.StopCounter(true);
    EXPECT_TRUE(blocker.ActiveSelf());
    const float stoppedAt = indicator.positionFactor;

    // Passes true instead of a reward: the blocker and the waiting screen are lifted, but with the
    // flag set the position stays where the stop left it.
    indicator.StartCounter(true);
    EXPECT_FALSE(blocker.ActiveSelf());
    EXPECT_FALSE(BackButtonHandler::IsWaitingScreen);
    RunSeconds(0.5);
    EXPECT_EQ(indicator.positionFactor, stoppedAt);

    // Clearing the flag lets the same call move the sweep on. The check for a greater position
    // also relies on about one second of sweeping in total, which is too short to wrap round to 0.
    indicator.dontRestartAnimationAfterCancelOrFailRV = false;
    indicator.StartCounter(true);
    RunSeconds(0.5);
    EXPECT_GT(indicator.positionFactor, stoppedAt);
}

TEST_F(MultiplierTest, AGradualRewardTextGlidesTowardsTheNewProduct) {
    auto& reward = Make<Engine::Text>("Reward");
    auto& indicator = Indicator([&](MultiplierIndicator& i) {
        i.rewardValueText = reward;
        i.graduallyChangeRewardValueText = true;
    });
    indicator.StartCounter(1000);
    // The first value appears at once, without a glide from zero: 1000 * 2.
    EXPECT_EQ(reward.GetText(), "2,000");
    RunSeconds(1.2);  // Now on x4 or x5: the text is on its way there.
    // Takes the value in mid-glide, formatted without grouping, because stoi would stop at the
    // comma of a text such as "2,000" and return 2.
    const int shown = std::stoi(Engine::Format("{0:F0}", indicator.tmpRewardValue));
    EXPECT_GT(shown, 2000);
    EXPECT_LT(shown, 1000 * indicator.GetCurrentMultiplier());

    indicator.StopCounter(true);
    // No frame runs after the stop, so StopCounter itself must jump the text to the full product.
    EXPECT_EQ(reward.GetText(), Engine::Format("{0:N0}", 1000 * indicator.GetCurrentMultiplier()));
}

TEST_F(MultiplierTest, TheMixerWaitsForItsDelayAndTheVideoButtonThenSweepsOnceAndStops) {
    auto& result = Make<ResultScreenManager>("Result");
    auto& button = Make<GuiRectAnim>("VideoButton");
    // The sweep waits for this animation's show flag, which the test raises by hand further down.
    result.videoButtonAnim = button;
    auto& mixer = Engine::SceneObject::Create("Mixer");
    auto& reward = Make<Engine::Text>("Reward");
    auto& indicator = Indicator([&](MultiplierIndicator& i) {
        i.indicatorBlenderTrans = mixer.transform();
        i.rewardValueText = reward;
        i.blenderAnimationDelay = 0.5f;
        i.globalAnimSpeed = 3;
    });
    indicator.StartCounter(100);
    EXPECT_EQ(reward.GetText(), "200");
    indicator.positionFactor = 0.45f;  // Over x6, once the delay has run out.
    // At 0.4 of the 0.5 second delay neither the text nor the position follows, so the reward
    // still reads 100 * 2 although the position is over x6.
    RunSeconds(0.4);
    EXPECT_EQ(reward.GetText(), "200");
    EXPECT_FLOAT_EQ(indicator.positionFactor, 0.45f);

    RunSeconds(0.2);  // The delay is over, but the video button is not offered yet.
    // At 0.6 seconds the text catches up with the position, 100 * 6, while the sweep itself is
    // still held.
    EXPECT_EQ(reward.GetText(), "600");
    EXPECT_FLOAT_EQ(indicator.positionFactor, 0.45f);

    button.show = true;
    RunSeconds(10);
    // The last step may carry the position past 1, so the test accepts any end from 1 up and then
    // checks that it stays there.
    EXPECT_GE(indicator.positionFactor, 1);
    EXPECT_TRUE(indicator.blenderStoped);
    const float ended = indicator.positionFactor;
    RunSeconds(1);
    EXPECT_EQ(indicator.positionFactor, ended);  // A mixer sweeps once.
}

TEST_F(MultiplierTest, ASliderComesToRestOnItsSlotsPlace) {
    auto& slider = Engine::SceneObject::Create("Slider");
    auto& indicator = Indicator([&](MultiplierIndicator& i) {
        i.indicatorMoveTrans = slider.transform();
        // One resting x per slot, 100 apart, so coming to rest on a neighbouring slot's place
        // would show. Slot 3, for example, rests at 100.
        i.indicatorMoveFinallyPos = {-200, -100, 0, 100, 200};
        i.indicatorMoveFinallyOnlyCenter = true;
    });
    indicator.StartCounter(5);
    RunSeconds(0.7);
    indicator.StopCounter(false);
    const int slot = indicator.CurrentPowerIndex();
    // Leaves time after the stop for the slider to settle before its place is compared.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(slider.transform().LocalPosition().x, indicator.indicatorMoveFinallyPos[slot]);
}

TEST_F(MultiplierTest, LightsFadeBelowTheHeadOfTheColumn) {
    auto& column = Engine::SceneObject::Create("Column");
    std::vector<Engine::Image*> lights;
    for (int i = 0; i < 8; ++i) {
        lights.push_back(&Make<Engine::Image>("Light", &column));
    }
    auto& indicator = Indicator([&](MultiplierIndicator& i) { i.indicatorImagesParent = column.transform(); });
    indicator.StartCounter(1);
    indicator.positionFactor = 0.5f;  // The alpha curve's top: the top light is the head.
    RunFrames(1);
    // Each light below the head loses a third of 0.65: 1, then about 0.783, 0.567 and 0.35 three
    // lights down.
    EXPECT_FLOAT_EQ(lights[7]->color.a, 1);
    EXPECT_NEAR(lights[6]->color.a, 1 - 0.65f / 3, 1e-5f);
    EXPECT_NEAR(lights[5]->color.a, 1 - 2 * 0.65f / 3, 1e-5f);
    EXPECT_NEAR(lights[4]->color.a, 0.35f, 1e-5f);
}

TEST(MultiplierSlots, AMixerBacklightIndexIsClampedToItsList) {
    Blender blender;
    // An empty list has no index to clamp to, so the result is the zero vector; this is checked
    // before the list is filled.
    EXPECT_EQ(blender.GetPosition(3), Engine::Vec3{});
    blender.backlightPositions2 = {{1, 0, 0}, {2, 0, 0}};
    // Below the range the first entry is used, and above it the last: -1 gives x = 1 and 9 gives x
    // = 2.
    EXPECT_EQ(blender.GetPosition(-1).x, 1);
    EXPECT_EQ(blender.GetPosition(9).x, 2);
}

}  // namespace
}  // namespace EconomyTests
