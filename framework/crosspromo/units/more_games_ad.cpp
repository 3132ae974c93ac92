/*
 * Passes the request to open the page to the current MoreGamesController, and logs and raises the
 * ad's events when the Invoke methods are called.
 */
#include "framework/crosspromo/units/more_games_ad.hpp"

#include <stdexcept>

#include "engine/core/type.hpp"
#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

void MoreGames::Show() {
    // This check comes before the controller lookup, so a used-up ad throws even when no
    // controller is current.
    if (isDestroyed) {
        throw std::logic_error("Ad is already destroyed, cannot reuse");
    }
    if (auto* controller = MoreGamesController::Current()) {
        controller->ShowMoreGames();
    }
}

void MoreGames::InvokeShown() {
    Log::InfoFormat("MoreGames invoking shown {0}", uid);
    shown_.Raise();
}

void MoreGames::InvokeShowFailed() {
    Log::InfoFormat("MoreGames invoking show failed {0}", uid);
    showFailed_.Raise();
}

void MoreGames::InvokeHidden() {
    Log::InfoFormat("MoreGames invoking hidden {0}", uid);
    hidden_.Raise();
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::MoreGames, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAd));
