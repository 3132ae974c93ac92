#pragma once
// The whole road from the shipped configuration: the framework starts on a virtual clock with the desktop
// stand-ins behind every outside service, and the facade records the order of its events.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "framework/ads/level_play_utils.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/services/attribution/apps_flyer_service.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/support/engine_test.hpp"

namespace AdRoad {

namespace fs = std::filesystem;

class AdRoadTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = fs::temp_directory_path() / ("vantorel-ads-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        StandIns::Settings::DataFolder() = data;
        Vantorel::Utility::AppEnvironment::SetPersistentDataPath(data.string());
        Engine::Resources::SetRoot(fs::path(VANTOREL_SOURCE_DIR) / "content" / "common");
        Engine::Resources::ClearCache();
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
        // Nobody taps here: the cards close themselves and the consent dialog takes its choice at once.
        StandIns::MediationStandIn::Behaviour().closeAutomatically = true;
        StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Accept;
    }
    void TearDown() override {
        fs::remove_all(data);
        EngineTest::TearDown();
    }

    /// Starts the framework and the facade, and lets the consent questions be answered.
    void Start() {
        StartWithScene("Main");
        ASSERT_TRUE(Core::IsInitialized());
        Vantorel::Tavisk::StartTavisk();
        Record();
        RunSeconds(1);
    }

    void Record() {
        using T = Vantorel::Tavisk;
        const std::pair<Engine::Event<>*, const char*> events[] = {
            {&T::VideoDisplayEvent(), "VideoDisplay"},
            {&T::VideoClickEvent(), "VideoClick"},
            {&T::VideoSuccessEvent(), "VideoSuccess"},
            {&T::VideoCancelEvent(), "VideoCancel"},
            {&T::VideoFailEvent(), "VideoFail"},
            {&T::InterstitialDisplayEvent(), "InterstitialDisplay"},
            {&T::InterstitialClickEvent(), "InterstitialClick"},
            {&T::InterstitialCloseEvent(), "InterstitialClose"},
            {&T::InterstitialFailEvent(), "InterstitialFail"},
            {&T::BannerDisplayEvent(), "BannerDisplay"},
            {&T::InitializationStartEvent(), "InitializationStart"},
        };
        for (const auto& [event, name] : events) {
            std::string label = name;
            event->Add([this, label] { seen.push_back(label); });
        }
    }

    /// Runs until the rewarded controller is ready or `seconds` have passed.
    bool WaitForRewarded(double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (Vantorel::Tavisk::IsRewardedReady("test")) {
                return true;
            }
            RunFrames(1);
        }
        return false;
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(seen.begin(), seen.end(), name)); }

    fs::path data;
    std::vector<std::string> seen;
};

}  // namespace AdRoad
