/*
 * Runs the debug panel's enabler in a small scene and checks it from both sides: toggles that
 * mirror and set the DebugController switches, and a remote value that decides whether the panel
 * shows. StartPanel builds the scene and runs one frame. After that the tests act on the toggles,
 * on QSPluginsBinding or on the enabler itself. The readiness flag and the remote values are
 * static, so a test sets them before it starts the scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/debug_enabler.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class DebugPanelTest : public Engine::Testing::EngineTest {
protected:
    void StartPanel() {
        StartWithScene("Main", [this] {
            panel = &SceneObject::Create("Debug panel");
            // The enabler sits on an object of its own, so hiding the panel does not deactivate it
            // and it can still react to the binding's event.
            enabler = &SceneObject::Create("Debug").AddComponent<DebugEnabler>();
            enabler->debugPanel = panel;
            for (int i = 0; i < 3; ++i) {
                toggles[i] = &SceneObject::Create("Toggle", panel).AddComponent<Engine::Toggle>();
                // The position in this list picks the switch: 1 is HUD_ENABLED and 2 is
                // TELEPORT_ENABLED, so the order must not change.
                enabler->debugToggles.emplace_back(toggles[i]);
            }
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
        });
        RunFrames(1);
    }

    SceneObject* panel = nullptr;
    DebugEnabler* enabler = nullptr;
    Engine::Toggle* toggles[3] = {};
    CoinsManager* wallet = nullptr;
};

TEST_F(DebugPanelTest, TheTogglesShowAndFlipTheSwitches) {
    StartPanel();
    // These are the switches' starting values, with only the HUD on. The toggles took them over in
    // the first frame.
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[2]->IsOn());
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(DebugController::GetDebugValue(DebugValueType::TELEPORT_ENABLED));
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(DebugController::GetDebugValue(DebugValueType::HUD_ENABLED));

    // HUD_ENABLED is false here. If the destroyed enabler still listened, the next line would turn
    // it back to true.
    Engine::DestroyNow(enabler->object());
    toggles[1]->SetIsOn(true);
    EXPECT_FALSE(DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) << "no longer listened to";
}

TEST_F(DebugPanelTest, ThePanelShowsOnlyWhenTheRemoteSwitchSaysTrue) {
    const struct {
        const char* remote;  ///< Null: the key is not delivered.
        bool shown;
    } cases[] = {{"true", true}, {"True", true}, {"1", false}, {"false", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "missing");
        // The previous case left the flag true, and the panel would then start as already ready.
        QSPluginsBinding::IsReady = false;
        Utils::RemoteValue::RemoteValues values;
        if (c.remote) {
            values["_GAME_DEBUG"] = c.remote;
        }
        Utils::RemoteValue::RemoteConfigFetchedSuccess(values);
        StartPanel();
        EXPECT_FALSE(panel->ActiveSelf()) << "hidden until the binding is ready";
        EXPECT_FALSE(DebugController::IsDebugEnabled());
        QSPluginsBinding::IsReady = true;
        // Setting the flag alone tells nobody. The enabler looks at the remote value when this
        // event is raised.
        QSPluginsBinding::InitializationEvent.Raise();
        EXPECT_EQ(panel->ActiveSelf(), c.shown);
        EXPECT_EQ(DebugController::IsDebugEnabled(), c.shown);
    }
}

TEST_F(DebugPanelTest, ItsButtonAddsCoinsAndRefusesNegativeAmounts) {
    QSPluginsBinding::IsReady = true;
    StartPanel();
    enabler->AddCoins();
    enabler->AddCoins(-5);
    enabler->AddCoins(7);
    RunFrames(1);
    // The -5 leaves no trace: the sum would be 10002 with it. Apart from the 7, the call without
    // an argument and the starting balance account for 10000.
    EXPECT_EQ(wallet->CoinsValue(), 10007u);
}

}  // namespace
