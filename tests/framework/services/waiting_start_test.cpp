// A start that waits for the remote configuration: the services start only once the patch is in, and a backend
// that is up already does not leave the start waiting.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "framework/ads/banner_controller.hpp"
#include "framework/services/remote_config/firebase_remote_config.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

class WaitingStartTest : public AdRoadTest {
protected:
    /// The shipped content, with a start that waits for remote values and is begun by hand.
    void SetUp() override {
        AdRoadTest::SetUp();
        const fs::path content = data / "content";
        fs::copy(fs::path(VANTOREL_SOURCE_DIR) / "content" / "common", content, fs::copy_options::recursive);
        std::ifstream in(content / "Core/config.json");
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string config = std::regex_replace(text.str(), std::regex(R"("waitForRemoteConfig":\s*false)"),
                                                R"("waitForRemoteConfig": true)");
        config = std::regex_replace(config, std::regex(R"("initializeCoreAutomatically":\s*true)"),
                                    R"("initializeCoreAutomatically": false)");
        std::ofstream(content / "Core/config.json") << config;
        Engine::Resources::SetRoot(content);
        Engine::Resources::ClearCache();
        StartWithScene("Main");
    }

    int32_t BannerRefresh() {
        auto* banner = dynamic_cast<Vantorel::Advertisements::BannerController*>(Vantorel::Tavisk::BannerController());
        return banner ? banner->RefreshTime() : -1;
    }
};

TEST_F(WaitingStartTest, ServicesStartOnThePatchedConfiguration) {
    ASSERT_FALSE(Core::IsInitialized());
    Core::Initialize();
    EXPECT_FALSE(Core::IsInitialized());  // Waiting for the plug-in and its fetch.
    RunFrames(5);
    ASSERT_TRUE(Core::IsInitialized());
    // The banner controller read its pause when it was made, after the patch.
    EXPECT_EQ(BannerRefresh(), 30000);
}

TEST_F(WaitingStartTest, ABackendThatIsUpAlreadyLetsTheStartGoOn) {
    auto& backend = Vantorel::Firebase::FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
    backend.Initialize();
    RunFrames(2);
    ASSERT_TRUE(backend.IsRemoteConfigInitialized());
    Core::Initialize();
    RunFrames(5);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(BannerRefresh(), 30000);
}

}  // namespace AdRoad
