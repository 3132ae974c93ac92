#pragma once
// The whole road from the shipped configuration: the framework starts on a virtual clock with the desktop
// stand-ins behind every outside service, and the facade records the order of its events.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "framework/ads/level_play_utils.hpp"
#include "framework/core/core.hpp"
#include "framework/services/attribution/apps_flyer_service.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"
#include "tests/support/stand_in_road_test.hpp"

namespace AdRoad {

namespace fs = std::filesystem;

class AdRoadTest : public Engine::Testing::StandInRoadTest {
protected:
    AdRoadTest() : StandInRoadTest("vantorel-ads") {}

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

    std::vector<std::string> seen;
};

}  // namespace AdRoad
