#pragma once
// The buttons of the store's currency page, and the shortcuts to it from other screens.

#include <array>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/economy/store/store_tabs.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;

/// One of the maker's other games on the currency page: visit its store page once for coins.
class ButtonCoinsForCP : public Engine::Component {
public:
    bool appNameUpperCase = false;
    std::vector<Engine::Ref<Engine::Text>> appNameTxt;
    Engine::Ref<Engine::Image> appIcon;
    std::vector<Engine::Ref<Engine::Text>> rewardText;
    std::vector<Engine::Ref<Engine::SceneObject>> notifDotContentObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> normalContentObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> installedContentObjects;
    Engine::AuthoredEvent<> OnNormalContentEvent;
    Engine::AuthoredEvent<> OnInstalledContentEvent;

    DisplayAppEnumType AppType() const { return appType; }
    bool ButtonInstalledState() const { return buttonInstalledState == 1; }
    bool ButtonVisibleState() const { return buttonVisibleState == 1; }
    int RewardValue() const { return rewardValue; }

    void Init(DisplayAppEnumType type);
    void Init(DisplayAppEnumType type, int reward);
    void UpdateRewardValue(int reward);
    /// Pulses the icon from `percentage` of its tween, so that neighbours pulse out of step.
    void SetIconAnimDeltaPercentage(bool state, float percentage);
    void SetButtonInstallState(bool isInstalled);
    void SetButtonVisibleState(bool isVisible);
    void Clicked();

protected:
    void OnCreate() override;

private:
    DisplayAppEnumType appType = DisplayAppEnumType::NONE;
    int rewardValue = -1;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<AnimatedObject> iconAnim;
    int buttonInstalledState = -1;
    int buttonVisibleState = -1;
};

/// The free coins (or gems) for a rewarded video; shown while the offer stands.
class ButtonCoinsForRV : public Engine::Component {
public:
    /// Such a button was made in this process.
    static inline bool IsAvailableOnScene = false;

    /// Marks the offers under `root`, hidden ones too: a tab that hides its panel as the store is made keeps its
    /// offers from coming to life until it is first shown, yet they are on offer from the start.
    static void MarkOffersUnder(const Engine::SceneObject& root);

    void RefreshButton();
    void Clicked();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    virtual bool CanShow() const;
    virtual void Request();
    virtual void MarkAvailable();

private:
    void Init();
    void BoardShow(BoardManager::Board board);
    void StoreTabsShowHide(StoreTabEnum tab, bool shown);

    bool isInited = false;
    Engine::Ref<Engine::Button> button;
};

class ButtonGemsForRV : public ButtonCoinsForRV {
public:
    static inline bool IsAvailableOnScene = false;

protected:
    bool CanShow() const override;
    void Request() override;
    void MarkAvailable() override;
};

/// A shortcut to the coins section, with a dot for what the page offers.
class ButtonOpenCoinsStore : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> notificationContent;
    Engine::Ref<Engine::Text> notificationCountText;
    bool notifCountOnlyCoins = false;

    void Clicked();
    void NotificationDotChanged(const std::array<int, 4>& counts);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    virtual CoinsStoreTypeEnum Section() const { return CoinsStoreTypeEnum::Coins; }
    /// The count this button shows out of the page's counts.
    virtual int CountOf(const std::array<int, 4>& counts) const;

private:
    Engine::Ref<Engine::Button> button;
};

/// A shortcut to the gems section; by default its dot counts only the gems offer.
class ButtonOpenGemsStore : public ButtonOpenCoinsStore {
public:
    bool notifCountOnlyGems = true;

protected:
    CoinsStoreTypeEnum Section() const override { return CoinsStoreTypeEnum::Gems; }
    int CountOf(const std::array<int, 4>& counts) const override;
};

/// A shortcut to the tickets section.
class ButtonOpenTicketsStore : public Engine::Component {
public:
    void Clicked();

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Button> button;
};

/// Swaps a video icon for a ticket icon on a reward button while the player owns tickets: a ticket pays instead
/// of a video.
class TicketIconContent : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> videoContents;
    std::vector<Engine::Ref<Engine::SceneObject>> ticketContents;

    void Init();
    void RefreshContent();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void TicketsChanged(uint32_t, uint32_t) { RefreshContent(); }
    void ShowListener() { RefreshContent(); }

    bool isInited = false;
};

/// Opens the currency page on a section, through the tabs when the scene has them.
void OpenCurrencySection(CoinsStoreTypeEnum section);
