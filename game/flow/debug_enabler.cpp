/*
 * Keeps a debug panel hidden until a remote parameter allows it, and ties its toggles to the debug
 * switches. OnStart hides the panel, copies each switch's value into its toggle and listens for
 * changes; Refresh then reads the remote parameter, at once when the plugins are ready or else on
 * their initialization event. OnDestroy takes off both kinds of handler.
 */
#include "game/flow/debug_enabler.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/remote_value.hpp"

namespace {
constexpr int kDebugCoins = 10000;
// The panel's button calls the form without an amount.
constexpr void (DebugEnabler::*kAddDebugCoins)() = &DebugEnabler::AddCoins;
}  // namespace

ENGINE_TYPE(DebugEnabler, Engine::Component, FIELDS(debugPanel, debugToggles), Method<kAddDebugCoins>("AddCoins"));

void DebugEnabler::OnStart() {
    if (debugPanel) {
        debugPanel->SetActive(false);
    }
    DebugController::Init();
    // Toggles pair with switches by position, so reordering the list rebinds them. The loop ends
    // at the shorter of the list and the three subscription slots: a fourth toggle would get
    // neither a value nor a handler.
    for (size_t i = 0; i < debugToggles.size() && i < toggleSubscriptions_.size(); ++i) {
        Engine::Toggle* toggle = debugToggles[i].Get();
        if (!toggle) {
            continue;
        }
        const auto type = static_cast<DebugValueType>(i);
        // Set before the handler is added, so that showing the current value does not write it
        // back through SetDebugValue.
        toggle->SetIsOn(DebugController::GetDebugValue(type));
        toggleSubscriptions_[i] =
            toggle->onValueChanged.Handlers().Add([type](bool value) { DebugController::SetDebugValue(type, value); });
    }
    if (QSPluginsBinding::IsReady) {
        Refresh();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &DebugEnabler::Refresh);
    }
}

void DebugEnabler::Refresh() {
    // One reading is enough, so the handler takes itself off and a later raise of the event does
    // not run it again.
    QSPluginsBinding::InitializationEvent.Remove(*this, &DebugEnabler::Refresh);
    const bool enabled = Utils::RemoteValue::GetParameter("_GAME_DEBUG", false);
    if (debugPanel) {
        debugPanel->SetActive(enabled);
    }
    DebugController::ChangeDebugState(enabled);
}

void DebugEnabler::OnDestroy() {
    for (size_t i = 0; i < debugToggles.size() && i < toggleSubscriptions_.size(); ++i) {
        // An id of 0, the array's starting value, marks a slot that never got a handler.
        if (Engine::Toggle* toggle = debugToggles[i].Get(); toggle && toggleSubscriptions_[i] != 0) {
            toggle->onValueChanged.Handlers().Remove(toggleSubscriptions_[i]);
        }
    }
    QSPluginsBinding::InitializationEvent.Remove(*this, &DebugEnabler::Refresh);
}

void DebugEnabler::AddCoins() {
    AddCoins(kDebugCoins);
}

void DebugEnabler::AddCoins(int amount) {
    if (amount < 0) {
        return;
    }
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(amount, true, true);
    }
}
