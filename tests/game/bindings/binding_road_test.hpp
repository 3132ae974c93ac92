#pragma once
// The binding on a scene of its own over the real framework and the desktop stand-ins.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/screens/question_popup.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "tests/support/stand_in_road_test.hpp"

namespace BindingTesting {

namespace fs = std::filesystem;
using Bonus = QSPluginsBinding::BonusType;
using StandIns::MediationStandIn;

class BindingRoadTest : public Engine::Testing::StandInRoadTest {
protected:
    BindingRoadTest() : StandInRoadTest("vantorel-binding") {}

    /// The scene: the binding, the wallet, the message box and what `more` adds; then the framework's start and
    /// its consent.
    void Start(std::function<void()> more = {}) {
        StartWithScene("Main", [more] {
            Engine::SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            Engine::SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            Engine::SceneObject::Create("Popup").AddComponent<QuestionPopup>();
            if (more) {
                more();
            }
        });
        QSPluginsBinding::InitializationEvent.Add([this] { ++initializations; });
        RunSeconds(1);
        binding = QSPluginsBinding::Instance();
        ASSERT_NE(binding, nullptr);
    }

    /// Runs until a video for `bonus` could be shown, at most 15 s.
    bool WaitForVideo(Bonus bonus) {
        for (int frame = 0; frame < 15 * 60; ++frame) {
            if (QSPluginsBinding::IsVideoAvailable(bonus)) {
                return true;
            }
            RunFrames(1);
        }
        return false;
    }
    bool WaitForInterstitial() {
        for (int frame = 0; frame < 15 * 60; ++frame) {
            if (binding->IsInterstitialReady()) {
                return true;
            }
            RunFrames(1);
        }
        return false;
    }

    static int Count(const std::string& name) {
        return static_cast<int>(
            std::ranges::count_if(EventManager::sentEvents, [&](const auto& event) { return event.first == name; }));
    }

    QSPluginsBinding* binding = nullptr;
    int initializations = 0;
};

}  // namespace BindingTesting
