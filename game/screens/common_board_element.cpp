/*
 * Shows or hides a panel's animation according to the current board, with attempt and upgrade
 * rules that can keep it down. SetUpOnce runs from OnStart or from an earlier Show or Hide,
 * subscribes to the board event and applies the current board at once. Board and fortune wheel
 * events then lead to HandleBoardShow, which decides afresh, while an upgrade event drops the
 * handlers and hides the panel.
 */
#include "game/screens/common_board_element.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"

using Board = BoardManager::Board;

ENGINE_TYPE(CommonBoardElement, Engine::Component,
            FIELDS(ignoreAtteptsInEditor, useEndAttempts, showOnlyOnThisAttempts, showFromGameAttempts,
                   showWhenNoUpgrades, hideWhenFortuneWheel, hideWithControlls, hideWithAnyUpgrade, showOnBoards,
                   ignoreBoardWaitForPM),
            METHODS(Show, Hide));

namespace {

/// The upgrade rule: hidden once anything was bought, while the cheapest upgrade is out of reach, or on the
/// first attempt of a level when the upgrades are held back then.
template <class Upgrades>
bool HideForUpgrades(const Upgrades& upgrades, uint32_t balance) {
    // Having exactly the price is enough: a balance of 100 against a price of 100 does not hide,
    // 99 does. Both sides are widened to 64 bits so that a signed price cannot be turned unsigned
    // by the comparison.
    return upgrades.AnyUpgradesWasClicked() ||
           static_cast<int64_t>(balance) < static_cast<int64_t>(upgrades.GetCurrentMinUpgradePrice()) ||
           (upgrades.hideUpgradesButtonsOnEveryNewLevel && GameManager::AttemptsPerLevel() == 0);
}

}  // namespace

void CommonBoardElement::OnStart() {
    SetUpOnce();
}

void CommonBoardElement::SetUpOnce() {
    if (started) {
        return;
    }
    // Set before the calls below because HandleBoardShow leads to Show or Hide, which enter this
    // method again; the flag ends that recursion.
    started = true;
    myAnim = GetComponent<GuiRectAnim>();
    auto* boards = BoardManager::Instance();
    if (boards) {
        boards->OnBoardShow.Add(*this, &CommonBoardElement::HandleBoardShow);
        HandleBoardShow(boards->CurrentBoard());
    }
    // Decided once, at set-up. When a rule hides the panel, the board handler comes off and the
    // wheel and upgrade events are not added, so no later event shows it; a direct Show() still
    // can.
    if (ShoudHideAnimForAttempts()) {
        if (boards) {
            boards->OnBoardShow.Remove(*this, &CommonBoardElement::HandleBoardShow);
        }
        Hide();
        return;
    }
    if (hideWhenFortuneWheel) {
        FortuneWheelPopup::ShowEvent.Add(*this, &CommonBoardElement::FortuneWheelPopupShow);
        FortuneWheelPopup::HideEvent.Add(*this, &CommonBoardElement::FortuneWheelPopupHide);
    }
    if (hideWithAnyUpgrade) {
        Car2DParameters::BoostUpgradeEvent.Add(*this, &CommonBoardElement::AnyUpgradeEvent);
        Car2DParameters::CoinsBonusUpgradeEvent.Add(*this, &CommonBoardElement::AnyUpgradeEvent);
        Car2DParameters::EngineUpgradeEvent.Add(*this, &CommonBoardElement::AnyUpgradeEvent);
    }
}

void CommonBoardElement::HandleBoardShow(Board board) {
    if (board == Board::waitForPM && ignoreBoardWaitForPM) {
        return;
    }
    const bool wheelHides = hideWhenFortuneWheel && FortuneWheelPopup::IsShowed;
    const bool listed = std::find(showOnBoards.begin(), showOnBoards.end(), board) != showOnBoards.end();
    if (!wheelHides && DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) && listed) {
        Show();
    } else {
        Hide();
    }
}

void CommonBoardElement::Show() {
    SetUpOnce();
    if (myAnim) {
        myAnim->Show();
    }
}

void CommonBoardElement::Hide() {
    SetUpOnce();
    if (myAnim) {
        myAnim->Hide();
    }
}

bool CommonBoardElement::ShoudHideAnimForAttempts() const {
    if (showFromGameAttempts > 0) {
        const int n = useEndAttempts ? GameManager::AttemptsEndCounter() : GameManager::AttemptsCounter();
        // With showFromGameAttempts at 3, counts 0 to 2 hide and 3 onwards show; with
        // showOnlyOnThisAttempts, 4 hides again. A positive value settles the matter here, so the
        // upgrade rule below is not consulted.
        return showOnlyOnThisAttempts ? n != showFromGameAttempts : n < showFromGameAttempts;
    }
    if (!showWhenNoUpgrades) {
        return false;
    }
    auto* wallet = CoinsManager::Instance();
    // Without a wallet the balance counts as 0, so a price above 0 hides the panel.
    const uint32_t balance = wallet ? wallet->CoinsValue() : 0;
    if (const auto* upgrades2D = Car2DParameters::Instance()) {
        return HideForUpgrades(*upgrades2D, balance);
    }
    if (const auto* upgrades = CarParameterManager::Instance()) {
        return HideForUpgrades(*upgrades, balance);
    }
    return false;
}

// Serves the popup's opening and closing alike: HandleBoardShow reads IsShowed itself, so both
// only need to put the current board through it again.
void CommonBoardElement::FortuneWheelPopupShow() {
    if (auto* boards = BoardManager::Instance()) {
        HandleBoardShow(boards->CurrentBoard());
    }
}

void CommonBoardElement::FortuneWheelPopupHide() {
    FortuneWheelPopupShow();
}

void CommonBoardElement::AnyUpgradeEvent(int /*upgradeLevel*/) {
    // With the handlers gone, later board or wheel events cannot bring the panel back; started
    // stays true, so SetUpOnce does not subscribe again.
    RemoveHandlers();
    Hide();
}

void CommonBoardElement::RemoveHandlers() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
    FortuneWheelPopup::ShowEvent.RemoveAllOf(*this);
    FortuneWheelPopup::HideEvent.RemoveAllOf(*this);
    Car2DParameters::BoostUpgradeEvent.RemoveAllOf(*this);
    Car2DParameters::CoinsBonusUpgradeEvent.RemoveAllOf(*this);
    Car2DParameters::EngineUpgradeEvent.RemoveAllOf(*this);
}

void CommonBoardElement::OnDestroy() {
    RemoveHandlers();
}
