/*
 * Gives ad units their names and registers the cross-promotion contracts with the engine. The
 * service looks up two of the registered interfaces: one to check the configured waterfall source,
 * the other to find the impression targets it creates.
 */
#include "framework/crosspromo/cross_promo_contracts.hpp"

#include <stdexcept>

#include "engine/core/type.hpp"

namespace Vantorel::CrossPromo {

// A number cast to AdUnit, such as 6, matches no case and reaches the throw;
// GetAdUnitConfiguration counts on that to refuse bad values while no configuration is loaded.
std::string ToString(AdUnit adUnit) {
    switch (adUnit) {
        case AdUnit::EmbeddedSquare:
            return "EmbeddedSquare";
        case AdUnit::Banner:
            return "Banner";
        case AdUnit::Interstitial:
            return "Interstitial";
        case AdUnit::Rewarded:
            return "Rewarded";
        case AdUnit::MoreGames:
            return "MoreGames";
        case AdUnit::InteractiveIcon:
            return "InteractiveIcon";
    }
    throw std::out_of_range("adUnit");
}

}  // namespace Vantorel::CrossPromo

// Listed in the order of their numbers, 0 to 5. A new unit also needs its place in kAdUnits and in
// ToString.
ENGINE_ENUM(Vantorel::CrossPromo::AdUnit, EmbeddedSquare, Banner, Interstitial, Rewarded, MoreGames, InteractiveIcon);
ENGINE_TYPE(Vantorel::CrossPromo::IAd, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IAdUnitController, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IFullscreenAdController, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IMoreGamesController, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IAdSignature, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IWaterfallsSource, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IMoreGamesWaterfallSource, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IImpressionTarget, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IClickTarget, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::CrossPromo::IAdFilter, Engine::NoBase, INTERFACE());
