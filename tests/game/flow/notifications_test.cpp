/*
 * Starts "Main" with a notification binding, plays the player leaving through pause events, and
 * reads back the channels and reminders the device then holds. The registration mode reaches the
 * binding as a remote value, which the tests deliver before the scene starts. Once registered,
 * leaving schedules the reminders that suit the game and its state, and returning withdraws them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/date_time.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/bindings/local_notification_binding.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/spin_the_train.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::Device;
using Engine::SceneObject;
using Utils::Localizations::LocalizeKeys;

class NotificationsTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Set by hand, because StartMain puts no QSPluginsBinding into the scene.
        QSPluginsBinding::IsReady = true;
    }

    void SetMode(const std::string& mode) {
        // A successful fetch replaces the whole map, so after this call the mode is the one remote
        // value there is.
        Utils::RemoteValue::RemoteConfigFetchedSuccess({{LocalNotificationBinding::kRegisterKey, mode}});
    }

    /// "Main" with the binding and, when asked, a roster whose next vehicle unlocks in `unlockSeconds`.
    void StartMain(int unlockSeconds = 0) {
        StartWithScene("Main", [unlockSeconds] {
            SceneObject::Create("Notifications").AddComponent<LocalNotificationBinding>();
            if (unlockSeconds > 0) {
                // Two ordinary vehicles, the second counting down to its unlock.
                auto& roster = SceneObject::Create("Roster").AddComponent<NewCarCounterManager>();
                roster.carParameters.resize(2);
                roster.carParameters[0].name = "First";
                roster.carParameters[1].name = "Second";
                // The countdown starts at the present second, so with 3600 the unlock falls at now
                // + 3600, the time the reminder is later compared with.
                roster._timeIntervalForNewCar = unlockSeconds;
                roster.SetNewCarTimeStart(GameManager::GetNowSeconds());
            }
        });
        RunFrames(2);
    }

    // Without the return the game stays paused and the reminders can still be read, since coming
    // back empties the list.
    static void LeaveAndReturn(bool returnToo) {
        Utils::ApplicationPauseHelper::ApplicationPausedEvent.Raise(true);
        if (returnToo) {
            Utils::ApplicationPauseHelper::ApplicationPausedEvent.Raise(false);
        }
    }

    static double Now() { return Engine::DateTime::UtcNow().ToUnixSeconds(); }
};

TEST_F(NotificationsTest, AnAutoModeInAnyCaseRegistersAtOnce) {
    SetMode("auto");
    StartMain();
    EXPECT_TRUE(LocalNotificationBinding::IsPushRegistered());
    ASSERT_EQ(Device::NotificationChannels().size(), 1u);
    EXPECT_EQ(Device::NotificationChannels()[0].id, "AndroidChannelID");
}

TEST_F(NotificationsTest, TheManualModeWaitsForTheSecondStartAndTheRemindersLastUntilTheReturn) {
    // No mode is delivered here, so the binding runs on its default, which registers at the second
    // start.
    SetGame("Marvesh");
    StartMain(3600);
    LeaveAndReturn(false);
    EXPECT_FALSE(LocalNotificationBinding::IsPushRegistered());
    EXPECT_TRUE(Device::ScheduledNotifications().empty()) << "nothing before registration";

    // The same scene started again counts as the second start; the registration must come from
    // this, as the first pause scheduled nothing.
    StartMain(3600);
    EXPECT_TRUE(LocalNotificationBinding::IsPushRegistered());
    const double now = Now();
    LeaveAndReturn(false);
    // A copy, so the later checks don't depend on the device's own list changing.
    const auto scheduled = Device::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, LocalizeKeys::FreeCoins_Default);
    // The fire time is compared within 5 seconds, because `now` was read just before the pause.
    // The list isn't in order of firing: the coins at now + 86400 come before the vehicle at now +
    // 3600.
    EXPECT_NEAR(scheduled[0].fireTime, now + 24 * 3600, 5);
    EXPECT_EQ(scheduled[1].title, LocalizeKeys::CarUnlocked_Default);
    EXPECT_NEAR(scheduled[1].fireTime, now + 3600, 5);
    EXPECT_EQ(scheduled[1].channelId, "AndroidChannelID");
    EXPECT_EQ(scheduled[1].smallIcon, "android_icon_small");

    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Raise(false);
    EXPECT_TRUE(Device::ScheduledNotifications().empty()) << "withdrawn on return";
}

TEST_F(NotificationsTest, ADeliveryGameWhoseWheelIsUnusedRemindsAtOnce) {
    SetGame("Amberlo");
    SetMode("AUTO");
    StartMain();
    // A fresh wheel counts as unused today, so its reminder is due at once. No roster was asked
    // for, which leaves the wheel's reminder alone in the list.
    auto& wheel = SceneObject::Create("Wheel").AddComponent<SpinTheTrain>();
    const double now = Now();
    LeaveAndReturn(false);
    auto scheduled = Device::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, LocalizeKeys::FortuneWheelUnlocked_Default);
    EXPECT_NEAR(scheduled[0].fireTime, now, 5);

    wheel.SetUsedToday();
    // The game leaves again without a return in between, and the size of 1 below shows that the
    // new reminder took the place of the old one instead of joining it.
    LeaveAndReturn(false);
    scheduled = Device::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_GT(scheduled[0].fireTime, now) << "tomorrow morning";
    // The exact hour isn't pinned: anything after `now` and within 172800 seconds passes.
    EXPECT_LT(scheduled[0].fireTime, now + 2 * 24 * 3600);
}

TEST_F(NotificationsTest, AnUnknownModeNeverRegisters) {
    SetMode("LATER");
    StartMain();
    StartMain();
    // Neither two starts nor a direct request may register under a mode that is neither automatic
    // nor manual.
    LocalNotificationBinding::TryRegisterPush();
    EXPECT_FALSE(LocalNotificationBinding::IsPushRegistered());
}

}  // namespace
