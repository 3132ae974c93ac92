// The currency page's row of the maker's other games.

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/coins_store_buttons.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/store/store_tabs.hpp"
#include "game/economy/wallet/reward_coins.hpp"
#include "game/flow/remote_value.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "game/bindings/display_app_controller.hpp"

using Clip = SfxManager::ClipType;

namespace {

// The value under this key is a list of app names separated by semicolons, split and parsed in
// `ReadRemoteCrossPromoOrder`.
constexpr std::string_view kCrossPromoOrderKey = "_GAME_CROSSPROMO_ORDER";
constexpr int kFirstTabbedSibling = 0;      ///< In the tabbed store the row opens the list.
constexpr int kFirstStandaloneSibling = 4;  ///< Alone, it follows the four currency sections.
// Added to the animation phase for each locked button shown. The phase returns to 0 on reaching 1,
// so ten buttons run from 0 to 0.9 and the eleventh starts over.
constexpr float kIconPhaseStep = 0.1f;
constexpr float kRewardSoundDelay = 0.016f;  ///< Game seconds.

/// An app's name as the table spells it, whatever the letter case.
DisplayAppEnumType ParseApp(std::string_view item) {
    for (const auto& entry : Engine::TypeOf<DisplayAppEnumType>().EnumEntries()) {
        // Sizes are compared first because `std::equal` is given only the item's end. It also
        // keeps a name that merely begins with the item from matching.
        if (entry.name.size() == item.size() &&
            std::equal(item.begin(), item.end(), entry.name.begin(), [](char a, char b) {
                // `std::tolower` is undefined for negative values, which a plain `char` can hold,
                // hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return static_cast<DisplayAppEnumType>(entry.value);
        }
    }
    // Throwing rather than returning NONE lets the caller log the misspelt name.
    // `ReadRemoteCrossPromoOrder` catches it per item.
    throw std::invalid_argument("'" + std::string(item) + "' is not an app");
}

bool Holds(const std::vector<DisplayAppEnumType>& list, DisplayAppEnumType app) {
    return std::find(list.begin(), list.end(), app) != list.end();
}

}  // namespace

// The saved flag is keyed by the enum's number, not its name: value 7 is stored under "cscpunl_7".
// Renumbering the enum would attach saved unlocks to other apps.
std::string CoinsStorePanel::UnlockKey(DisplayAppEnumType app) {
    return Engine::Format("cscpunl_{0}", static_cast<int>(app));
}

void CoinsStorePanel::InitCrossPromoButtons() {
    // Unsubscribes first, so a later initialization event does not build the row a second time.
    QSPluginsBinding::InitializationEvent.Remove(*this, &CoinsStorePanel::HandleBindingReady);
    // Without the row, the video reward and the dot must still be brought up to date. On the full
    // path `RefreshCrossPromoButtons` does both at its end.
    if (!crossPromoOriginButton || QSPluginsBinding::isInReview || !DisplayAppController::IsCrossPromoEnabled()) {
        RefreshVideoRewardValue();
        RefreshNotificationDot();
        return;
    }
    if (remoteCrossPromoOrder.empty()) {
        ReadRemoteCrossPromoOrder();
    }
    // A remote order replaces the authored one outright. An empty one, or one with no usable name,
    // leaves the authored order in place.
    if (!remoteCrossPromoOrder.empty()) {
        crossPromoOrder = remoteCrossPromoOrder;
    }
    // Available apps that the order does not name go to its end, so an order of A with A, B and C
    // available becomes A, B, C. Listing an app therefore sets its rank, and leaving it out does
    // not remove it.
    for (const auto* info : DisplayAppCrossPromoConfig::AllAvailableIconInfos()) {
        if (!Holds(crossPromoOrder, info->AppEnumType())) {
            crossPromoOrder.push_back(info->AppEnumType());
        }
    }
    // The pattern button is hidden before filtering, so it does not stay on the page when no app
    // is left to promote.
    crossPromoOriginButton->object().SetActive(false);
    FilterCrossPromoOrder();
    if (!crossPromoOrder.empty()) {
        // The handlers are added ahead of the buttons and only when some app is left; an empty row
        // has nothing to pay for.
        DisplayAppController::AppDisplayedEvent.Add(*this, &CoinsStorePanel::UnlockCrossPromo);
        DisplayAppController::AppFailDisplayedEvent.Add(*this, &CoinsStorePanel::UnlockCrossPromoFail);
        CreateCrossPromoButtons();
    }
    RefreshCrossPromoRewardValue();
    RefreshCrossPromoButtons();
}

void CoinsStorePanel::ReadRemoteCrossPromoOrder() {
    const auto items =
        Utils::RemoteValue::GetSplitParameters(';', kCrossPromoOrderKey, "", EDITOR_remoteCrossPromoOrder);
    for (const auto& item : items) {
        // The `try` sits inside the loop, so a bad name costs that one item and the rest of the
        // list is still read.
        try {
            const auto app = ParseApp(item);
            // A repeated app keeps its first place: A;B;A yields A, B.
            if (app != DisplayAppEnumType::NONE && !Holds(remoteCrossPromoOrder, app)) {
                remoteCrossPromoOrder.push_back(app);
            }
        } catch (const std::exception& error) {
            Engine::Console::Error(std::string("[ZUNTA] [CoinsStorePanel] Cross Promo order: ") + error.what());
        }
    }
}

void CoinsStorePanel::FilterCrossPromoOrder() {
    const auto* own = DisplayAppCrossPromoConfig::CurrentAppSettingsInfo();
    // With no settings for the running game this becomes NONE, which the loop skips in any case,
    // so no other app is dropped by mistake.
    const auto ownApp = own ? own->AppEnumType() : DisplayAppEnumType::NONE;
    auto* roster = NewCarCounterManager::Instance();
    // The survivors are gathered apart, so `crossPromoOrder` is not changed while it is being
    // walked.
    std::vector<DisplayAppEnumType> kept;
    try {
        for (const auto app : crossPromoOrder) {
            if (app == ownApp || app == DisplayAppEnumType::NONE) {
                continue;
            }
            // An app that unlocks a vehicle is promoted by the garage instead.
            if (DisplayAppCrossPromo::IsUrlIconAvailable(app) && !Holds(kept, app) &&
                !(roster && roster->IsCrossPromoOnList(app))) {
                kept.push_back(app);
            }
        }
        crossPromoOrder = kept;
    } catch (const std::exception& error) {
        // A failure part way leaves no order at all rather than an unfiltered one, and the caller
        // then creates no buttons.
        crossPromoOrder.clear();
        Engine::Console::Error(std::string("[ZUNTA] [CoinsStorePanel] Cross Promo available: ") + error.what());
    }
}

// Needs `crossPromoOriginButton` to be set, which `InitCrossPromoButtons` has checked. The pattern
// itself serves the first app and its copies serve the others, so button i belongs to entry i of
// the order.
void CoinsStorePanel::CreateCrossPromoButtons() {
    crossPromoButtons.clear();
    auto* parent = crossPromoOriginButton->object().Parent();
    for (size_t i = 0; i < crossPromoOrder.size(); ++i) {
        if (i == 0) {
            crossPromoButtons.push_back(crossPromoOriginButton);
        } else {
            auto& copy = Engine::SceneObject::Copy(crossPromoOriginButton->object(), parent);
            crossPromoButtons.emplace_back(*copy.GetComponent<ButtonCoinsForCP>());
        }
    }
    // Binding waits for a second loop so that the copies are taken from a pattern not yet bound to
    // the first app.
    for (size_t i = 0; i < crossPromoButtons.size(); ++i) {
        crossPromoButtons[i]->Init(crossPromoOrder[i]);
    }
}

// Sorts the row into paid apps, locked apps on show and locked apps held back. With a limit of 2
// and A paid, B, C and D locked, A stays visible, B and C take indices 0 and 1 in the tabbed store
// (4 and 5 standalone) with phases 0 and 0.1, and D is hidden.
void CoinsStorePanel::RefreshCrossPromoButtons() {
    int position = StoreTabs::IsInstanceExists() ? kFirstTabbedSibling : kFirstStandaloneSibling;
    int shown = 0;
    float phase = 0;
    for (const auto& button : crossPromoButtons) {
        if (!button) {
            continue;
        }
        if (IsCrossPromoUnlocked(button->AppType())) {
            button->SetIconAnimDeltaPercentage(false, 0);
            button->SetButtonInstallState(true);
            button->SetButtonVisibleState(true);
            continue;  // Paid apps stay listed and leave room for the others.
        }
        button->SetButtonInstallState(false);
        if (shown < maxCrossPromoOnScreen && IsCrossPromoInQueue(button->AppType())) {
            button->SetIconAnimDeltaPercentage(true, phase);
            button->object().SetSiblingIndex(static_cast<size_t>(position));
            button->SetButtonVisibleState(true);
            phase += kIconPhaseStep;
            if (phase >= 1) {
                phase = 0;
            }
            ++position;
            ++shown;
        } else {
            button->SetButtonVisibleState(false);
        }
    }
    RefreshVideoRewardValue();
    RefreshNotificationDot();
}

void CoinsStorePanel::OpenCrossPromo(DisplayAppEnumType app) {
    if (app == DisplayAppEnumType::NONE || !IsCrossPromoInQueue(app)) {
        return;
    }
    // Recorded before the page is requested, so that a display event raised during the call
    // already finds it.
    openingAppType = app;
    DisplayAppController::DisplayAppPage(app, "coins_store");
}

void CoinsStorePanel::UnlockCrossPromo(DisplayAppEnumType app) {
    if (app == DisplayAppEnumType::NONE || openingAppType == DisplayAppEnumType::NONE) {
        return;  // The page was opened elsewhere.
    }
    // Cleared at once, so a second display event for the same opening ends at the check above.
    openingAppType = DisplayAppEnumType::NONE;
    if (IsCrossPromoUnlocked(app)) {
        return;
    }
    // The flag is stored before the coins are paid, so a later event for this app returns early
    // and pays nothing. It is stored even when the reward is 0.
    Engine::Store::SetInt(UnlockKey(app), 1);
    if (crossPromoRewardValue > 0) {
        CallLater("pickupCoin", kRewardSoundDelay, [] { EconomySounds::Play(Clip::pickupCoin); });
        RewardCoins::Pay(crossPromoRewardValue);
        ShowRewardNotif(crossPromoRewardValue, true, false, false);
    }
    // Only this app's button changes here. The next locked app is not brought in until
    // `RefreshCrossPromoButtons` runs again.
    for (const auto& button : crossPromoButtons) {
        if (button && button->AppType() == app) {
            button->SetButtonInstallState(true);
            button->SetIconAnimDeltaPercentage(false, 0);
            break;
        }
    }
    RefreshNotificationDot();
}

void CoinsStorePanel::UnlockCrossPromoFail(DisplayAppEnumType) {
    // Forgets the failed opening, so that a page later displayed from elsewhere is not paid as if
    // it came from this row.
    openingAppType = DisplayAppEnumType::NONE;
}

bool CoinsStorePanel::IsCrossPromoUnlocked(DisplayAppEnumType app) const {
    // With an empty order the answer is false even for an app whose flag is saved.
    if (app == DisplayAppEnumType::NONE || crossPromoOrder.empty()) {
        return false;
    }
    return Engine::Store::GetInt(UnlockKey(app), 0) == 1;
}

bool CoinsStorePanel::IsCrossPromoInQueue(DisplayAppEnumType app) const {
    return app != DisplayAppEnumType::NONE && Holds(crossPromoOrder, app);
}

// Follows the promotion order, so the result is the highest-ranked unpaid app. NONE means that the
// order is empty or fully paid.
DisplayAppEnumType CoinsStorePanel::GetFirstLockedCrossPromoType() const {
    for (const auto app : crossPromoOrder) {
        if (!IsCrossPromoUnlocked(app)) {
            return app;
        }
    }
    return DisplayAppEnumType::NONE;
}

// Callers must expect null once no locked app is left.
const DisplayAppCrossPromoInfo* CoinsStorePanel::GetFirstLockedCrossPromoSettingsInfo() const {
    const auto app = GetFirstLockedCrossPromoType();
    return app == DisplayAppEnumType::NONE ? nullptr : DisplayAppCrossPromoConfig::GetAppSettingsInfo(app);
}
