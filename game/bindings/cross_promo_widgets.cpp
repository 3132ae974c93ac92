/*
 * Turns the state of the build, the ads binding, the run counters and the debug switches into
 * yes-or-no answers, and keeps no state of its own.
 */
#include "game/bindings/cross_promo_widgets.hpp"

#include "engine/device/device.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "game/bindings/binding_variants.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/start_logo_controller.hpp"

namespace CrossPromoWidgets {

bool PassesCommonTest(bool hideInFirstAttemptPerLevel, int disableAtAttemptsEnd) {
    if (MultiProject::MultiProjectTypeConfig::ItsChineseBuild() || QSPluginsBinding::isInReview ||
        !Engine::Device::IsReachable()) {
        return false;
    }
    // The delivery games skip both run-count rules.
    if (!BindingVariants::kDelivery.HasCurrent()) {
        // With disableAtAttemptsEnd at 3, two ended runs refuse and three pass; the limit of -1
        // holds back no count from zero up.
        if (GameManager::AttemptsCounter() <= 0 || GameManager::AttemptsEndCounter() < disableAtAttemptsEnd) {
            return false;
        }
        if (hideInFirstAttemptPerLevel && GameManager::AttemptsPerLevel() <= 0) {
            return false;
        }
    }
    return !DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD) &&
           DebugController::GetDebugValue(DebugValueType::HUD_ENABLED);
}

bool GameStarted() {
    // All three are needed, since each can finish before the others.
    return !StartLogoController::IsShowed && QSPluginsBinding::IsReady && Core::IsInitialized();
}

Vantorel::CrossPromo::CrossPromoService* Service() {
    return Core::GetService<Vantorel::CrossPromo::CrossPromoService>();
}

bool UpgradesHiddenOnNewLevels() {
    const auto* upgrades = CarParameterManager::Instance();
    // Without an upgrade manager the answer is false, so nothing extra is hidden.
    return upgrades && upgrades->hideUpgradesButtonsOnEveryNewLevel;
}

}  // namespace CrossPromoWidgets
