/*
 * Checks the DebugController switches, the events that announce them and the components that
 * follow them. The fixture records each announcement in order, so a test can compare the whole
 * sequence and also prove silence. SetDebugValue and ChangeDebugState announce only a real change,
 * while Init announces the current state of everything. A DebugValueChecker depends on that: it
 * takes its first state from Init and later ones from the change event.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "game/flow/debug_controller.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class DebugSwitchesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handlers are added after the base set-up and before the test body, so the lists hold
        // only what the test itself causes.
        DebugController::DebugValueChangedEvent.Add(
            [this](DebugValueType type, bool value) { changes.emplace_back(type, value); });
        DebugController::DebugStateChangedEvent.Add([this](bool state) { states.push_back(state); });
    }

    std::vector<std::pair<DebugValueType, bool>> changes;
    std::vector<bool> states;
};

TEST_F(DebugSwitchesTest, OnlyRealChangesAreAnnounced) {
    EXPECT_FALSE(DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD));
    EXPECT_TRUE(DebugController::GetDebugValue(DebugValueType::HUD_ENABLED));
    // LENGTH marks the end of the switches and is not one itself. Reading it gives false instead
    // of reaching past the values.
    EXPECT_FALSE(DebugController::GetDebugValue(DebugValueType::LENGTH));
    // Each of these four calls must stay silent: the HUD is already on, LENGTH and -1 lie outside
    // the switches at either end, and the debug state is already off.
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
    DebugController::SetDebugValue(DebugValueType::LENGTH, true);
    DebugController::SetDebugValue(static_cast<DebugValueType>(-1), true);
    DebugController::ChangeDebugState(false);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(states.empty());

    DebugController::SetDebugValue(DebugValueType::TELEPORT_ENABLED, true);
    DebugController::ChangeDebugState(true);
    // Comparing the whole list also proves that the refused calls above left nothing behind.
    EXPECT_EQ(changes, (std::vector<std::pair<DebugValueType, bool>>{{DebugValueType::TELEPORT_ENABLED, true}}));
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_TRUE(DebugController::IsDebugEnabled());
}

TEST_F(DebugSwitchesTest, InitTellsEverythingEvenWhenNothingChanged) {
    DebugController::Init();
    // The state is announced although it is still false, so a listener that joined before Init
    // learns its starting point without asking.
    EXPECT_EQ(states, std::vector<bool>{false});
    // The switches come in the order of their values, and LENGTH is not among them.
    EXPECT_EQ(changes, (std::vector<std::pair<DebugValueType, bool>>{{DebugValueType::MARKETING_BUILD, false},
                                                                     {DebugValueType::HUD_ENABLED, true},
                                                                     {DebugValueType::TELEPORT_ENABLED, false}}));
}

TEST_F(DebugSwitchesTest, CheckersFollowTheirOwnSwitch) {
    SceneObject *hud = nullptr, *teleport = nullptr;
    Orvant::Debug::DebugValueChecker* hudChecker = nullptr;
    StartWithScene("Main", [&] {
        hud = &SceneObject::Create("HUD");
        teleport = &SceneObject::Create("Teleport");
        hudChecker = &SceneObject::Create("HUD checker").AddComponent<Orvant::Debug::DebugValueChecker>();
        // Its debugValue is left alone, and the checks below show that the default is HUD_ENABLED.
        hudChecker->objects = {hud};
        auto& teleportChecker =
            SceneObject::Create("Teleport checker").AddComponent<Orvant::Debug::DebugValueChecker>();
        teleportChecker.debugValue = DebugValueType::TELEPORT_ENABLED;
        teleportChecker.objects = {teleport};
    });
    // The checkers need a frame to start listening. Without it they would miss the announcements
    // of Init.
    RunFrames(1);
    int enables = 0, disables = 0;
    // Counted only from here on, so the 1 expected after Init comes from Init alone.
    hudChecker->EnableEvent.Handlers().Add([&] { ++enables; });
    hudChecker->DisableEvent.Handlers().Add([&] { ++disables; });

    DebugController::Init();
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(teleport->ActiveSelf()) << "the first state comes from Init";
    EXPECT_EQ(enables, 1);
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, false);
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_EQ(disables, 1);
    // The teleport object was already inactive. This shows that the HUD's change did not switch it
    // on.
    EXPECT_FALSE(teleport->ActiveSelf());

    // The HUD object is not destroyed with its checker. It stays inactive from the step before, so
    // a handler left behind would show by activating it.
    Engine::DestroyNow(hudChecker->object());
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
    EXPECT_FALSE(hud->ActiveSelf()) << "a destroyed checker no longer listens";
}

}  // namespace
