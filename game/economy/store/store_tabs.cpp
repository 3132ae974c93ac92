/*
 * Runs the store as a single board with tabs. Every way of opening it, by a direct call or by a
 * board event through BoardShow, ends in the three-argument ShowStoreTab, which opens the board
 * when needed, switches tabs and refreshes the selected panel. The flag isShowed is shared by
 * opening, closing and BoardShow, and it is changed before any board is shown, so that the store's
 * own board changes are not taken for new requests. Closing keeps the selected tab and section,
 * which is how the next opening finds them again. A separate path adds up the panels' counts for
 * the menu's dot.
 */
#include "game/economy/store/store_tabs.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_manager.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/characters_panel.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/store/outfit_items_panel.hpp"
#include "game/economy/store/store_tab_button.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_ENUM(StoreTabEnum, None, Vehicle, Character, Outfit, Currency);
ENGINE_ENUM(CoinsStoreTypeEnum, None, Coins, Gems, Tickets, CrossPromo);
ENGINE_TYPE(StoreTabs, Engine::Component, FIELDS(switchTabSound, inputBlockForDelay, storeTabs),
            METHODS(HideStoreTab, RefreshNotificationDot, DisableDelayBlockInput));

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

namespace {
// The comparison is strict: a delay of 0 or 0.01 raises no input blocker, while 0.5 raises it for
// half a second.
constexpr float kImmediateSeconds = 0.01f;  ///< A delay this short switches at once.
// Key of the pending unblock call. CallLater and CancelCalls must be given the same name, or an
// earlier call could lift the blocker of a later switch.
constexpr const char* kDelayCall = "DisableDelayBlockInput";
}  // namespace

void StoreTabs::OnCreate() {
    SceneSingleton::OnCreate();
    if (inputBlockForDelay) {
        inputBlockForDelay->SetActive(false);
    }
    // Tabs are initialised before the board events are hooked, because BoardShow can show a tab at
    // once and a tab collects its panel's animations in Init.
    for (const auto& tab : storeTabs) {
        if (tab) {
            tab->Init();
        }
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &StoreTabs::BoardShow);
        boards->OnBoardHide.Add(*this, &StoreTabs::BoardHide);
    }
}

void StoreTabs::OnStart() {
    StartRoutine(StartUp());
}

// Hooks the currency events after the first frame, then refreshes the dot. If the plugins are not
// ready yet, the dot is first filled with what is known now and counted again once they are; if
// they are ready, only the later refresh runs.
Engine::Routine StoreTabs::StartUp() {
    co_await Engine::EndOfFrame{};
    CoinsManager::CoinsChangedEvent.Add(*this, &StoreTabs::CoinsChanged);
    CoinsManager::GemsChangedEvent.Add(*this, &StoreTabs::GemsChanged);
    // The currency page lies under the tabs, which stay hidden until the store opens.
    if (auto* page = CoinsStorePanel::Instance()) {
        page->StartOffers();
    }
    if (!QSPluginsBinding::IsReady) {
        RefreshNotificationDot();
    }
    while (!QSPluginsBinding::IsReady) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};
    RefreshNotificationDot();
}

// The currency events are static and outlive this component, so its handlers must be taken off
// here; the board manager may already be gone.
void StoreTabs::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
    CoinsManager::CoinsChangedEvent.RemoveAllOf(*this);
    CoinsManager::GemsChangedEvent.RemoveAllOf(*this);
}

// Turns a tab into its button by using the enum value as an index: Outfit is 2 and so reads the
// third entry. The result is also null when the entry itself is empty, so callers must test it.
StoreTabButton* StoreTabs::TabAt(StoreTabEnum tab) const {
    const auto index = static_cast<size_t>(tab);
    if (tab == StoreTabEnum::None || index >= storeTabs.size()) {
        return nullptr;  // A tab without a button switches nothing.
    }
    return storeTabs[index].Get();
}

void StoreTabs::ShowStoreTab(StoreTabEnum storeTab, CoinsStoreTypeEnum coinsStoreType, float delay) {
    if (storeTab == StoreTabEnum::None) {
        storeTab = StoreTabEnum::Vehicle;
    }
    const bool wasOpen = isShowed;
    if (!wasOpen) {
        // Set before ShowBoard, so that BoardShow finds the store open when the coinsStore board
        // appears and does not open it a second time.
        isShowed = true;
        auto* boards = BoardManager::Instance();
        // Must be read before the store's board is shown, otherwise the board to go back to would
        // be the store itself.
        boardToBack = boards ? boards->CurrentBoard() : Board::none;
        if (boards) {
            boards->ShowBoard(Board::coinsStore);
        }
        RefreshNotificationDot();
    }
    if (delay > kImmediateSeconds) {
        if (inputBlockForDelay) {
            inputBlockForDelay->SetActive(true);
        }
        // A second delayed switch replaces the first one's unblock call, so the blocker stays up
        // for the whole of the newer delay.
        CancelCalls(kDelayCall);
        CallLater(kDelayCall, delay, [this] { DisableDelayBlockInput(); });
    }
    // Closing does not hide the selected tab, so reopening on the same tab skips the switch and
    // its event and only refreshes the content below. When the store has just been opened, the
    // tabs swap without animation.
    if (storeTab != selectedTabType) {
        if (auto* previous = TabAt(selectedTabType)) {
            previous->Hide(delay, !wasOpen);
        }
        selectedTabType = storeTab;
        if (auto* next = TabAt(storeTab)) {
            next->Show(delay, !wasOpen);
        }
        ShowHideEvent.Raise(storeTab, true);
    }
    // Stored before the refresh, which passes it on to the currency panel.
    selectedCoinsType = coinsStoreType;
    RefreshSelectedTab();
}

void StoreTabs::RefreshSelectedTab() {
    switch (selectedTabType) {
        case StoreTabEnum::Vehicle:
            if (auto* panel = UI::CarSelect::CarSelectPanel::Instance()) {
                panel->RefreshButtons();
            }
            break;
        case StoreTabEnum::Character:
            if (auto* panel = CharactersPanel::Instance()) {
                panel->RefreshButtons();
            }
            break;
        case StoreTabEnum::Outfit:
            if (auto* panel = OutfitItemsPanel::Instance()) {
                panel->RefreshButtons();
            }
            break;
        case StoreTabEnum::Currency:
            if (auto* panel = CoinsStorePanel::Instance()) {
                panel->RefreshStore(selectedCoinsType);
            }
            for (const auto& tab : storeTabs) {
                if (tab && tab->storeTabType == StoreTabEnum::Currency) {
                    tab->RefreshNotification();
                }
            }
            break;
        case StoreTabEnum::None:
            break;
    }
}

void StoreTabs::ShowStoreTab(float delay) {
    if (selectedTabType == StoreTabEnum::None) {
        ShowStoreTab(StoreTabEnum::Vehicle, CoinsStoreTypeEnum::None, delay);
    } else {
        ShowStoreTab(selectedTabType, selectedCoinsType, delay);
    }
}

void StoreTabs::ShowStoreTabWithDefault(StoreTabEnum defaultStoreTab) {
    if (selectedTabType == StoreTabEnum::None) {
        // No section has been remembered at this point, so the section with value 0 is passed
        // along with the default tab.
        ShowStoreTab(defaultStoreTab, CoinsStoreTypeEnum{0}, 0);
    } else {
        ShowStoreTab(0.0f);
    }
}

bool StoreTabs::CloseStoreTab(bool withSound) {
    if (!isShowed) {
        return false;
    }
    // Cleared before the event is raised and before HideStoreTab changes boards, so a playMenu
    // board shown next does not close the store again.
    isShowed = false;
    // A store closed inside its delay must not leave the screen blocked: nothing would lift the blocker.
    CancelCalls(kDelayCall);
    DisableDelayBlockInput();
    if (withSound) {
        EconomySounds::Play(Clip::buttonDown);
    }
    RefreshNotificationDot();
    ShowHideEvent.Raise(selectedTabType, false);
    return true;
}

void StoreTabs::HideStoreTab() {
    if (!CloseStoreTab(true)) {
        return;
    }
    auto* boards = BoardManager::Instance();
    if (!boards) {
        return;
    }
    // Going back to carSelect or coinsStore would make BoardShow open the store again, and none is
    // no board to return to; these three cases lead to the play menu instead.
    if (boardToBack == Board::none || boardToBack == Board::carSelect || boardToBack == Board::coinsStore) {
        boards->ShowBoard(GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu);
    } else {
        boards->ShowBoard(boardToBack);
    }
}

void StoreTabs::DisableDelayBlockInput() {
    if (inputBlockForDelay) {
        inputBlockForDelay->SetActive(false);
    }
}

// Lets other code open the store just by showing a board: carSelect defaults to the vehicles and
// coinsStore to the currencies, though a remembered tab wins over both. While the store is open,
// the play menu closes it without a sound.
void StoreTabs::BoardShow(Board board) {
    if (isShowed) {
        if (board == Board::playMenu) {
            CloseStoreTab(false);
        } else if (board == Board::carSelect) {
            // Asked for again while open (the menu's store button is still sliding away): the vehicle screen
            // itself is empty, so bring the store's own board back rather than leave the player before nothing.
            if (auto* boards = BoardManager::Instance()) {
                boards->ShowBoard(Board::coinsStore);
            }
            ShowStoreTabWithDefault(StoreTabEnum::Vehicle);
        }
        return;
    }
    if (board == Board::carSelect) {
        ShowStoreTabWithDefault(StoreTabEnum::Vehicle);
    } else if (board == Board::coinsStore) {
        ShowStoreTabWithDefault(StoreTabEnum::Currency);
    }
}

void StoreTabs::RefreshNotificationDot() {
    for (const auto& tab : storeTabs) {
        if (tab) {
            tab->RefreshNotification();
        }
    }
    // A panel that does not exist adds nothing. With 2 characters, 1 outfit, no currency offer and
    // 3 vehicles available, listeners receive 6. The event is raised even when the total has not
    // changed.
    int total = 0;
    if (CharacterManager::IsInstanceNotNull()) {
        if (auto* panel = CharactersPanel::Instance()) {
            total += panel->GetAvailableCount();
        }
    }
    if (OutfitItemsPanel::IsInstanceNotNull()) {
        total += OutfitItemsPanel::Instance()->GetAvailableCount();
    }
    if (auto* coins = CoinsStorePanel::Instance()) {
        total += coins->GetAvailableCount();
    }
    if (auto* cars = UI::CarSelect::CarSelectPanel::Instance()) {
        total += cars->GetAvailableCount();
    }
    NotificationDotChangedEvent.Raise(total);
}
