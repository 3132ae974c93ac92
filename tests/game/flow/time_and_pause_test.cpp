/*
 * Checks the time texts and whole-second clock, the spacing and consent of vibration pulses, the
 * vibration toggle, and the flag that joins pause and focus. The pulses depend on the static
 * vibrationEnabled, which VibrationController fills from the store and changes with the switch.
 * Spacing is counted in game time, so the tests move it with RunSeconds and the time scale. The
 * device's list of vibrations grows through a whole test, so the expected counts are running
 * totals.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/time_utils.hpp"
#include "game/flow/vibration.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Utils::TimeUtils;

class TimeAndPauseTest : public Engine::Testing::EngineTest {};

// Hours appear only from 3600 seconds on and are not wrapped into days: 3725 is 1 hour, 2 minutes
// and 5 seconds, and 360000 gives 100 hours. Negative times read as zero.
TEST_F(TimeAndPauseTest, ClockTexts) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},       {59, "00:59"},         {3599, "59:59"}, {3600, "01:00:00"},
        {3725, "01:02:05"}, {360000, "100:00:00"}, {-5, "00:00"},   {-7200, "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::GetTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(TimeAndPauseTest, NowInWholeSecondsRoundsHalfToEven) {
    // A tie goes to the even neighbour, so 1000.5 gives 1000 but 1001.5 gives 1002. The last entry
    // is beyond the range of an int and is held at its maximum.
    for (const auto& [utc, expected] : {std::pair{1000.5, 1000}, {1001.5, 1002}, {1000.49, 1000}, {3e9, INT32_MAX}}) {
        Engine::Time::Install(std::make_unique<Engine::VirtualClock>(utc));
        EXPECT_EQ(TimeUtils::GetNowSeconds(), expected) << utc;
    }
}

TEST_F(TimeAndPauseTest, PulsesAreSpacedInGameTimeAndNeedThePlayersConsent) {
    StartWithScene("Main");
    RunFrames(1);
    // Forcing a pulse skips the spacing but not the player's consent, so even this one is dropped.
    Vibration::PlayHeavyVibe(true);
    EXPECT_TRUE(Engine::Device::Vibrations().empty()) << "off until the toggle has read the setting";

    VibrationController::vibrationEnabled = true;
    Vibration::PlayLightVibe();
    RunSeconds(0.1);
    Vibration::PlayLightVibe();
    EXPECT_EQ(Engine::Device::Vibrations().size(), 1u) << "0.1 s after the first";
    Vibration::PlayMediumVibe(true);
    EXPECT_EQ(Engine::Device::Vibrations().size(), 2u) << "forced";
    // This brings the time to 0.2 s after the first pulse but only 0.1 s after the forced one, and
    // the forced one is what counts.
    RunSeconds(0.1);
    Vibration::PlayLightVibe();
    EXPECT_EQ(Engine::Device::Vibrations().size(), 2u) << "the forced one restarted the spacing";

    // At scale 0 a whole second adds nothing to the spacing. The 0.2 s run afterwards bring it to
    // about 0.3 s since the forced pulse, which is enough for the next.
    Engine::Time::SetScale(0);
    RunSeconds(1);
    Vibration::PlayLightVibe();
    EXPECT_EQ(Engine::Device::Vibrations().size(), 2u) << "game time stands still";
    Engine::Time::SetScale(1);
    RunSeconds(0.2);
    Vibration::PlayHeavyVibe();
    ASSERT_EQ(Engine::Device::Vibrations().size(), 3u);
    EXPECT_EQ(Engine::Device::Vibrations().back(), Engine::HapticStrength::Heavy);
}

TEST_F(TimeAndPauseTest, TheToggleReadsStoresAndShowsTheSetting) {
    // The setting is stored before the scene starts, so that the toggle finds it when it first
    // reads.
    Engine::Store::SetInt("vibrationEnabled", 0);
    VibrationController* toggle = nullptr;
    Engine::SceneObject *on = nullptr, *off = nullptr;
    StartWithScene("Main", [&] {
        on = &Engine::SceneObject::Create("On");
        off = &Engine::SceneObject::Create("Off");
        toggle = &Engine::SceneObject::Create("Toggle").AddComponent<VibrationController>();
        toggle->vibrationOnObjs = {on};
        toggle->vibrationOffObjs = {off};
    });
    RunFrames(1);
    EXPECT_FALSE(VibrationController::vibrationEnabled);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());

    toggle->ChangeVibrationEnabled();
    EXPECT_TRUE(VibrationController::vibrationEnabled);
    EXPECT_EQ(Engine::Store::GetInt("vibrationEnabled"), 1);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(Engine::Device::Vibrations().size(), 1u) << "switching on is felt";

    // The wait rules out the spacing as the reason for silence: no pulse comes here because
    // switching off gives none.
    RunSeconds(1);
    toggle->ChangeVibrationEnabled();
    EXPECT_EQ(Engine::Store::GetInt("vibrationEnabled", 1), 0);
    EXPECT_EQ(Engine::Device::Vibrations().size(), 1u);
}

TEST_F(TimeAndPauseTest, PauseAndFocusMakeOneFlag) {
    StartWithScene("Main", [] { Engine::SceneObject::Create("Pause").AddComponent<Utils::ApplicationPauseHelper>(); });
    RunFrames(1);
    std::vector<bool> raised;
    // The listener is added after the first frame, so the list holds only what the changes below
    // raise.
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add([&](bool paused) { raised.push_back(paused); });

    // Pause and loss of focus arrive together but raise a single event, and so does their joint
    // end, hence two entries for four calls.
    Engine::Frame::SetPaused(true);
    Engine::Frame::SetFocused(false);
    RunFrames(1);
    EXPECT_TRUE(Utils::ApplicationPauseHelper::IsApplicationPaused);
    Engine::Frame::SetFocused(true);
    Engine::Frame::SetPaused(false);
    RunFrames(1);
    EXPECT_FALSE(Utils::ApplicationPauseHelper::IsApplicationPaused);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

}  // namespace
