#pragma once
// The tabbed store screen: vehicles, characters, outfits and currencies.

#include <cstdint>
#include <vector>

#include "engine/core/event.hpp"
#include "game/economy/store/coins_store_type.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class SceneObject;
}
class StoreTabButton;

/// The store's tabs; the value is also the index into `StoreTabs::storeTabs`.
enum class StoreTabEnum : int32_t { None = -1, Vehicle = 0, Character = 1, Outfit = 2, Currency = 3 };

/// Opens and closes the store, remembers the tab and currency section the player saw last, switches tabs (at once
/// when the store opens, animated inside it) and adds up the new things of every tab into one dot on the menu.
class StoreTabs : public SceneSingleton<StoreTabs> {
public:
    /// (tab, true) when a tab becomes the selected one, (selected tab, false) when the store closes.
    static inline Engine::Event<StoreTabEnum, bool> ShowHideEvent;
    /// The total count of new or available things over all tabs.
    static inline Engine::Event<int> NotificationDotChangedEvent;

    SfxManager::ClipType switchTabSound = SfxManager::ClipType::pointsHide;
    Engine::Ref<Engine::SceneObject> inputBlockForDelay;  ///< Up only while a delayed switch is pending.
    std::vector<Engine::Ref<StoreTabButton>> storeTabs;   ///< At the index of their tab.

    SfxManager::ClipType SwitchTabSound() const { return switchTabSound; }
    bool IsShowed() const { return isShowed; }
    StoreTabEnum SelectedTabType() const { return selectedTabType; }
    CoinsStoreTypeEnum SelectedCoinsType() const { return selectedCoinsType; }
    BoardManager::Board BoardToBack() const { return boardToBack; }

    /// Opens the store when needed and selects `storeTab` (`None` is the vehicles), scrolling the currency list to
    /// `coinsStoreType`; a `delay` (game seconds) holds the switch back and blocks input meanwhile.
    void ShowStoreTab(StoreTabEnum storeTab, CoinsStoreTypeEnum coinsStoreType, float delay);
    /// Reopens the remembered tab and section.
    void ShowStoreTab(float delay);
    void ShowStoreTab() { ShowStoreTab(0.0f); }
    /// The remembered tab, or `defaultStoreTab` at the top of its list before any tab was chosen.
    void ShowStoreTabWithDefault(StoreTabEnum defaultStoreTab);
    /// Marks the store closed without changing boards; false when it was not open.
    bool CloseStoreTab(bool withSound);
    /// The store's close button: closes and goes back.
    void HideStoreTab();
    void RefreshNotificationDot();
    void DisableDelayBlockInput();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BoardShow(BoardManager::Board board);
    void BoardHide(BoardManager::Board) {}
    void CoinsChanged(uint32_t, uint32_t) { RefreshNotificationDot(); }
    void GemsChanged(uint32_t, uint32_t) { RefreshNotificationDot(); }
    StoreTabButton* TabAt(StoreTabEnum tab) const;
    void RefreshSelectedTab();
    Engine::Routine StartUp();

    bool isShowed = false;
    BoardManager::Board boardToBack = BoardManager::Board::none;
    StoreTabEnum selectedTabType = StoreTabEnum::None;
    CoinsStoreTypeEnum selectedCoinsType = CoinsStoreTypeEnum::None;
};
