/*
 * Makes the more-games page an ad kind of its own by tying a failed result, a controller look-up,
 * selectors and type registrations to its result interface. The controller also answers two events
 * of other full-screen ads: the shown event records whether the page was up, and the hidden event
 * reads that record to decide whether to open it again. The order matters, because only the shown
 * event rewrites the record.
 */
#include "framework/crosspromo/providers/more_games_ad_controller.hpp"

#include "framework/ads/selector_registry.hpp"
#include "framework/ads/selectors.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Advertisements {
// Names the concrete class for template code that knows only the interface. The header declares
// this specialization so that its includers use it instead of instantiating the general template.
template <>
std::shared_ptr<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult>
MakeFailedResult<CrossPromo::AdvertisementsProvider::IMoreGamesAdResult>(const std::string& placement) {
    return std::make_shared<CrossPromo::AdvertisementsProvider::MoreGamesResult>(placement);
}
}  // namespace Vantorel::Advertisements

namespace Vantorel::CrossPromo::AdvertisementsProvider {

ICrossPromoMoreGamesController* MoreGamesAdvertisementServiceExtensions::GetCrossPromoMoreGamesController(
    Advertisements::IAdvertisementsService* service) {
    if (!service) {
        return nullptr;
    }
    // A missing controller and one of another class both come out as null, leaving callers one
    // case to check. The contract is a virtual base, from which static_cast cannot go down.
    return dynamic_cast<ICrossPromoMoreGamesController*>(service->GetAdUnitController<IMoreGamesAdResult>());
}

namespace MoreGames {

// Hiding is an optional ability, asked of the current provider at run time. Null means no provider
// or one that cannot hide; CrossPromoMoreGamesProvider is of the second sort.
Advertisements::IHideableAdProvider* MoreGamesController::HideableAdProvider() const {
    return dynamic_cast<Advertisements::IHideableAdProvider*>(currentProvider_.get());
}

void MoreGamesController::OnAdEvent(const Advertisements::Events::FullscreenAdShownEvent&) {
    // Read before Hide, which may move the state away from Showing. It is overwritten at each
    // start, also with false: an ad that starts with no page open clears a true left by an earlier
    // one, and its end then opens nothing.
    wasShown = State() == Advertisements::AdState::Showing;
    if (!wasShown) {
        return;
    }
    if (auto* hideable = HideableAdProvider()) {
        hideable->Hide();
    } else {
        // The page cannot be closed from here: the other ad covers it, and the page opens again after it.
        Log::Info("[MoreGamesController] A full-screen ad starts over the more-games page; it will be shown again.");
    }
}

void MoreGamesController::OnAdEvent(const Advertisements::Events::FullscreenAdHiddenEvent&) {
    if (wasShown) {
        Show(currentPlacement_);
    }
}

}  // namespace MoreGames
}  // namespace Vantorel::CrossPromo::AdvertisementsProvider

namespace {
using namespace Vantorel::Advertisements;
using MoreGamesKind = Vantorel::CrossPromo::AdvertisementsProvider::IMoreGamesAdResult;
using MoreGamesControllerContract = IAdUnitController<MoreGamesKind>;

// The comma expression runs the three registrations during static initialization, so no start-up
// code has to call them. The constant is just a place to hang them on, hence maybe_unused.
[[maybe_unused]] const bool registered =
    (SelectorRegistry::Add<FirstReadySelector, MoreGamesKind>("Vantorel.Advertisements.FirstReadySelector"),
     SelectorRegistry::Add<CrossPromoFirstSelector, MoreGamesKind>("Vantorel.Advertisements.CrossPromoFirstSelector"),
     SelectorRegistry::Add<CrossPromoLastSelector, MoreGamesKind>("Vantorel.Advertisements.CrossPromoLastSelector"),
     true);
}  // namespace

ENGINE_TYPE(Vantorel::CrossPromo::AdvertisementsProvider::IMoreGamesAdResult, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdResult),
            ATTRIBUTES(Vantorel::Advertisements::AdUnitNameAttribute("CrossPromoMoreGames")));
ENGINE_TYPE(Vantorel::CrossPromo::AdvertisementsProvider::MoreGamesResult, Vantorel::Advertisements::AdResultBase,
            INTERFACES(Vantorel::CrossPromo::AdvertisementsProvider::IMoreGamesAdResult));
ENGINE_TYPE(MoreGamesControllerContract, Engine::NoBase,
            NAME("Vantorel.Advertisements.IAdUnitController<IMoreGamesAdResult>"), INTERFACE(),
            INTERFACES(Vantorel::Advertisements::IAdUnitControllerBase));
ENGINE_TYPE(Vantorel::CrossPromo::AdvertisementsProvider::ICrossPromoMoreGamesController, Engine::NoBase, INTERFACE(),
            INTERFACES(MoreGamesControllerContract));
ENGINE_TYPE(Vantorel::CrossPromo::AdvertisementsProvider::MoreGames::MoreGamesController, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::AdvertisementsProvider::ICrossPromoMoreGamesController));
