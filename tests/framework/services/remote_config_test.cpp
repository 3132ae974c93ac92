// The remote-configuration backend over the desktop plug-in: one native fetch for all callers, the whole set each
// time, and values in force that no failed or empty fetch takes away.

#include <gtest/gtest.h>

#include <fstream>

#include "framework/services/remote_config/firebase_remote_config.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

using StandIns::RemoteConfigStandIn;
using Vantorel::Firebase::RemoteValues;

class RemoteConfigTest : public AdRoadTest {
protected:
    void SetUp() override {
        AdRoadTest::SetUp();
        Start();
        ASSERT_TRUE(backend.IsRemoteConfigInitialized());
    }
    /// "ok", "failed" or "pending" after a few frames.
    std::string Fetch() {
        std::string outcome = "pending";
        backend.FetchRemoteConfig([&](const RemoteValues&) { outcome = "ok"; }, [&] { outcome = "failed"; });
        RunFrames(3);
        return outcome;
    }
    void WriteDataValues(const std::string& json) { std::ofstream(data / RemoteConfigStandIn::DataFile) << json; }

    /// The one backend that the start-up handler, the service and the facade share.
    Vantorel::Firebase::IFirebaseRemoteConfig& backend =
        Vantorel::Firebase::FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
};

TEST_F(RemoteConfigTest, CallersShareOneFetchOfTheWholeSet) {
    const int before = RemoteConfigStandIn::fetches;
    int succeeded = 0;
    backend.FetchRemoteConfig([&](const RemoteValues& values) { succeeded += values.count("_GAME_VERSION_ON_STORE"); },
                              nullptr);
    backend.FetchRemoteConfig([&](const RemoteValues& values) { succeeded += values.count("_GAME_VERSION_ON_STORE"); },
                              nullptr);
    EXPECT_TRUE(backend.IsFetching());
    RunFrames(3);
    EXPECT_EQ(RemoteConfigStandIn::fetches - before, 1);
    EXPECT_EQ(succeeded, 2);
    EXPECT_FALSE(backend.IsFetching());
    EXPECT_EQ(Fetch(), "ok");  // A later ask fetches again.
    EXPECT_EQ(RemoteConfigStandIn::fetches - before, 2);
}

TEST_F(RemoteConfigTest, AFailedOrEmptyFetchKeepsTheValuesInForce) {
    WriteDataValues(R"({"_GAME_VERSION_ON_STORE":"2.0.0","CPRewardedInterval":"3"})");
    ASSERT_EQ(Fetch(), "ok");  // The data folder's file wins over the content's.
    ASSERT_EQ(backend.RemoteConfig().at("_GAME_VERSION_ON_STORE"), "2.0.0");
    const RemoteValues inForce = backend.RemoteConfig();

    WriteDataValues("{}");
    EXPECT_EQ(Fetch(), "failed");
    EXPECT_EQ(backend.RemoteConfig(), inForce);

    RemoteConfigStandIn::fetch = StandIns::Answer::Fail;
    EXPECT_EQ(Fetch(), "failed");
    EXPECT_EQ(backend.RemoteConfig(), inForce);

    RemoteConfigStandIn::fetch = StandIns::Answer::Normal;
    WriteDataValues(R"({"_GAME_VERSION_ON_STORE":"2.1.0"})");
    EXPECT_EQ(Fetch(), "ok");  // Each fetch delivers the whole set, which replaces the one before.
    EXPECT_EQ(backend.RemoteConfig().size(), 1u);
}

TEST_F(RemoteConfigTest, ALiveUpdateChangesAndRemovesKeys) {
    ASSERT_EQ(Fetch(), "ok");
    std::vector<std::string> changed;
    backend.RemoteConfigUpdated().Add(
        [&](const RemoteValues&, const std::vector<std::string>& keys) { changed = keys; });
    RemoteConfigStandIn::PushUpdate({{"CPRewardedInterval", "5"}}, {"AF_TRACKING_IMPRESSION"});
    RunFrames(2);
    EXPECT_EQ(changed, (std::vector<std::string>{"CPRewardedInterval"}));
    EXPECT_EQ(backend.RemoteConfig().at("CPRewardedInterval"), "5");
    EXPECT_FALSE(backend.RemoteConfig().contains("AF_TRACKING_IMPRESSION"));
}

}  // namespace AdRoad
