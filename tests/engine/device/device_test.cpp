/*
 * Exercises the static Device interface: locale parsing, language and region from the environment,
 * default values and their setters, and the record of requests such as vibrations, links and
 * notifications. What Device holds belongs to the whole process, so a test sets the values it
 * cares about and otherwise counts on the starting ones being in place. The environment variables
 * set here are process-wide too, and no test puts them back.
 */
#include "engine/device/device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Engine {
namespace {

TEST(Device, LocaleNamesGiveTheLanguageAndRegion) {
    struct Case {
        const char* locale;
        const char* language;
        const char* region;
    };
    // The rows vary the codeset, modifier, separator and letter case. A script subtag is not a
    // region: zh-Hans-SG gives SG, and zh-Hant gives none. An unknown language still yields its
    // region.
    const Case cases[] = {
        {"en_US.UTF-8", "English", "US"},
        {"es_ES.UTF-8@euro", "Spanish", "ES"},
        {"es_419", "Spanish", "419"},
        {"ru_RU", "Russian", "RU"},
        {"ar_EG.utf8", "Arabic", "EG"},
        {"pt-br", "Portuguese", "BR"},
        {"nb_NO", "Norwegian", "NO"},
        {"zh_CN.UTF-8", "ChineseSimplified", "CN"},
        {"zh-Hans-SG", "ChineseSimplified", "SG"},
        {"zh_TW", "ChineseTraditional", "TW"},
        {"zh-Hant", "ChineseTraditional", ""},
        {"zh", "Chinese", ""},
        {"C.UTF-8", "English", ""},
        {"POSIX", "English", ""},
        {"tlh_XX", "Unknown", "XX"},
        {"", "Unknown", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Device::LanguageOfLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(Device::RegionOfLocale(c.locale), c.region) << c.locale;
    }
}

// LC_ALL is cleared first because it outranks the other two, so a value inherited from the shell
// would decide the result.
TEST(Device, LanguageAndRegionComeFromTheDesktopUntilSet) {
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "German");  // Messages outrank the general language.
    // The region comes from the same variable as the language: AT from LC_MESSAGES, not FR from
    // LANG.
    EXPECT_EQ(Device::Region(), "AT");
    ::setenv("LC_ALL", "ja_JP", 1);
    // The environment is read again on a later call, so the new LC_ALL shows without any reset.
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");

    Device::SetSystemLanguage("Arabic");
    Device::SetRegion("SA");
    EXPECT_EQ(Device::SystemLanguage(), "Arabic");
    EXPECT_EQ(Device::Region(), "SA");
    Device::SetSystemLanguage("");
    // The environment decides again here, and LC_ALL still says ja_JP.
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
}

TEST(Device, DefaultsAreTheSameOnEveryMachineAndSettable) {
    EXPECT_EQ(Device::OperatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(Device::SleepTimeout(), Device::kSleepSystemSetting);
    EXPECT_EQ(Device::Reachability(), Reachability::ViaLocalArea);
    EXPECT_TRUE(Device::IsReachable());

    Device::SetOperatingSystemName("Android OS 9");
    Device::SetApiLevel(28);
    // The text is put together from both settings: the name, then the level 28 as "API-28".
    EXPECT_EQ(Device::OperatingSystem(), "Android OS 9 / API-28");
    Device::SetReachability(Reachability::NotReachable);
    EXPECT_FALSE(Device::IsReachable());
    Device::SetReachability(Reachability::ViaCarrier);
    EXPECT_TRUE(Device::IsReachable());

    Device::SetSafeArea({0, 40, 540, 880});
    // This has to follow SetSafeArea, since the check is that a new size replaces the area set
    // before it.
    Device::SetScreenSize(720, 1280);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 720, 1280}));  // A new screen has no notch until told.
}

TEST(Device, TheFrameRateHookHearsEachRequest) {
    std::vector<int> heard;
    Device::SetTargetFrameRate(30);  // Before the loop is listening: only remembered.
    Device::SetTargetFrameRateHook([&](int rate) { heard.push_back(rate); });
    Device::SetTargetFrameRate(60);
    Device::SetTargetFrameRate(60);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    // The earlier 30 is not replayed to the hook, and the second 60 is passed on although the rate
    // is already 60.
    EXPECT_EQ(heard, (std::vector<int>{60, 60}));
    Device::SetTargetFrameRateHook({});  // The hook outlives the reset between tests; `heard` does not.
}

TEST(Device, RequestsToThePhoneAreRecordedInOrder) {
    Device::Vibrate(HapticStrength::Light);
    Device::Vibrate(HapticStrength::Heavy);
    EXPECT_EQ(Device::Vibrations(), (std::vector{HapticStrength::Light, HapticStrength::Heavy}));

    Device::OpenLink("https://example.invalid/review");
    EXPECT_EQ(Device::OpenedLinks(), std::vector<std::string>{"https://example.invalid/review"});

    Device::RegisterNotificationChannel({.id = "AndroidChannelID", .name = "Game"});
    Device::RegisterNotificationChannel({.id = "AndroidChannelID", .name = "Game", .description = "Studio"});
    // Registering an id again replaces the channel instead of adding one. The assert stops the
    // test before the index below could run past the end.
    ASSERT_EQ(Device::NotificationChannels().size(), 1u);
    EXPECT_EQ(Device::NotificationChannels()[0].description, "Studio");

    const int first = Device::ScheduleNotification({.channelId = "AndroidChannelID", .title = "Free coins"});
    const int second = Device::ScheduleNotification({.channelId = "AndroidChannelID", .title = "Wheel", .fireTime = 5});
    EXPECT_NE(first, second);
    ASSERT_EQ(Device::ScheduledNotifications().size(), 2u);
    EXPECT_EQ(Device::ScheduledNotifications()[1].id, second);
    EXPECT_EQ(Device::ScheduledNotifications()[1].title, "Wheel");

    Device::CancelAllNotifications();
    EXPECT_TRUE(Device::ScheduledNotifications().empty());
    // Cancelling empties the pending list only; the history keeps both notifications.
    EXPECT_EQ(Device::NotificationHistory().size(), 2u);
}

}  // namespace
}  // namespace Engine
