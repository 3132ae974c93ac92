/*
 * Handles the controls that lead into the currency store: promoted-app cards, video offers,
 * shortcuts and the ticket icon. They decide little themselves: CoinsStorePanel says whether a
 * video can be shown and carries out the request, and CoinsManager holds the ticket count. The gem
 * classes reuse the coin classes' flow and supply their own check, request or count. Set-up that
 * can be reached from several callbacks is guarded by a flag, so listeners are added once.
 */
#include "game/economy/store/coins_store_buttons.hpp"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/store/store_tab_button.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(ButtonCoinsForCP, Engine::Component,
            FIELDS(appNameUpperCase, appNameTxt, appIcon, rewardText, notifDotContentObjects, normalContentObjects,
                   installedContentObjects, OnNormalContentEvent, OnInstalledContentEvent),
            METHODS(Clicked));
ENGINE_TYPE(ButtonCoinsForRV, Engine::Component, FIELDS(), METHODS(Clicked));
ENGINE_TYPE(ButtonGemsForRV, ButtonCoinsForRV, FIELDS());
ENGINE_TYPE(ButtonOpenCoinsStore, Engine::Component,
            FIELDS(notificationContent, notificationCountText, notifCountOnlyCoins), METHODS(Clicked));
ENGINE_TYPE(ButtonOpenGemsStore, ButtonOpenCoinsStore, FIELDS(notifCountOnlyGems));
ENGINE_TYPE(ButtonOpenTicketsStore, Engine::Component, FIELDS(), METHODS(Clicked));
ENGINE_TYPE(TicketIconContent, Engine::Component, FIELDS(videoContents, ticketContents));

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

namespace {
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}
}  // namespace

// Prefers the tabbed store and falls back to the separate coin panel; with neither in the scene
// the call does nothing.
void OpenCurrencySection(CoinsStoreTypeEnum section) {
    if (auto* tabs = StoreTabs::Instance()) {
        tabs->ShowStoreTab(StoreTabEnum::Currency, section, 0);
    } else if (auto* store = CoinsStorePanel::Instance()) {
        store->ShowStore(false, section);
    }
}

// A promoted app

void ButtonCoinsForCP::OnCreate() {
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &ButtonCoinsForCP::Clicked);
    }
}

void ButtonCoinsForCP::Init(DisplayAppEnumType type) {
    // Stored before the lookup, so a tap still opens this app's promotion when no settings are
    // found. Icon and name then stay as they were.
    appType = type;
    const auto* info = DisplayAppCrossPromoConfig::GetAppSettingsInfo(type);
    if (!info) {
        return;
    }
    if (appIcon) {
        appIcon->sprite = info->AppIcon;
        // An icon without a texture turns the image off, so no blank picture is drawn.
        appIcon->SetEnabled(static_cast<bool>(info->AppIcon.texture));
        iconAnim = appIcon->GetComponent<AnimatedObject>();
        if (iconAnim) {
            iconAnim->SetAnimateWhenDisabled(true);
        }
    }
    std::string name = info->AppName;
    if (appNameUpperCase) {
        for (auto& c : name) {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values. The change works byte by byte, so letters stored in several bytes are not
            // converted.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    for (const auto& text : appNameTxt) {
        if (text) {
            text->SetText(name);
        }
    }
}

void ButtonCoinsForCP::Init(DisplayAppEnumType type, int reward) {
    UpdateRewardValue(reward);
    Init(type);
}

// Set the reward before calling SetButtonInstallState, which reads rewardValue to choose the look
// and does so only when the install state changes.
void ButtonCoinsForCP::UpdateRewardValue(int reward) {
    rewardValue = reward;
    for (const auto& text : rewardText) {
        if (text) {
            text->SetText(Engine::Format("+{0:N0}", reward));
        }
    }
}

// Starts the icon's animation part of the way in, so cards can be out of step. With a duration of
// 2, a percentage of 0.75 starts at 1.5, and 1.25 wraps from 2.5 to 0.5. It needs the animation
// found by Init.
void ButtonCoinsForCP::SetIconAnimDeltaPercentage(bool state, float percentage) {
    if (!iconAnim) {
        return;
    }
    if (state) {
        const float duration = iconAnim->AnimDuration();
        // A zero duration has to be caught, as fmod by 0 gives NaN.
        iconAnim->SetDeltaStartTime(duration > 0 ? std::fmod(duration * percentage, duration) : 0);
        iconAnim->Enable(false, 0);
    } else {
        iconAnim->Disable(false);
        iconAnim->SetStartPosition();
    }
}

// Acts only on a change, so repeated calls don't raise the events again.
void ButtonCoinsForCP::SetButtonInstallState(bool isInstalled) {
    const int state = isInstalled ? 1 : 0;
    if (state == buttonInstalledState) {
        return;
    }
    buttonInstalledState = state;
    SetAllActive(notifDotContentObjects, !isInstalled);
    // With nothing to earn, the card looks installed even if the app isn't: not installed with
    // reward 0 shows the installed content, but the notification dots, which follow the install
    // state alone, stay on.
    const bool installedLook = isInstalled || rewardValue <= 0;
    SetAllActive(normalContentObjects, !installedLook);
    SetAllActive(installedContentObjects, installedLook);
    if (installedLook) {
        OnInstalledContentEvent.Invoke();
    } else {
        OnNormalContentEvent.Invoke();
    }
}

// Compares with the last state set here, not with the object's real one, so other code that
// toggles the object goes unnoticed.
void ButtonCoinsForCP::SetButtonVisibleState(bool isVisible) {
    const int state = isVisible ? 1 : 0;
    if (state == buttonVisibleState) {
        return;
    }
    buttonVisibleState = state;
    object().SetActive(isVisible);
}

void ButtonCoinsForCP::Clicked() {
    if (appType == DisplayAppEnumType::NONE) {
        return;
    }
    if (auto* store = CoinsStorePanel::Instance()) {
        store->OpenCrossPromo(appType);
    }
}

// The video offers

void ButtonCoinsForRV::OnCreate() {
    MarkAvailable();
    Init();
    RefreshButton();
}

// Repeats OnCreate's steps, since the offer may have changed while the object was off; Init
// returns at once the second time.
void ButtonCoinsForRV::OnEnable() {
    MarkAvailable();
    Init();
    RefreshButton();
}

// Marks the offers found under a root directly, without waiting for each one's own OnCreate or
// OnEnable.
void ButtonCoinsForRV::MarkOffersUnder(const Engine::SceneObject& root) {
    std::vector<ButtonCoinsForRV*> offers;
    root.FindAllInChildren(offers, true);
    for (auto* offer : offers) {
        offer->MarkAvailable();
    }
}

void ButtonCoinsForRV::MarkAvailable() {
    IsAvailableOnScene = true;
}
void ButtonGemsForRV::MarkAvailable() {
    IsAvailableOnScene = true;
}

void ButtonCoinsForRV::Init() {
    if (isInited) {
        return;
    }
    isInited = true;
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &ButtonCoinsForRV::Clicked);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &ButtonCoinsForRV::BoardShow);
    }
    StoreTabs::ShowHideEvent.Add(*this, &ButtonCoinsForRV::StoreTabsShowHide);
}

void ButtonCoinsForRV::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
    StoreTabs::ShowHideEvent.RemoveAllOf(*this);
}

bool ButtonCoinsForRV::CanShow() const {
    const auto* store = CoinsStorePanel::Instance();
    return store && store->CanShowRewardVideo();
}
bool ButtonGemsForRV::CanShow() const {
    const auto* store = CoinsStorePanel::Instance();
    return store && store->CanShowRewardVideoGems();
}

// Switches the whole object, not just the button. The listeners added in Init stay until
// OnDestroy, so opening the store asks again and can bring a hidden offer back.
void ButtonCoinsForRV::RefreshButton() {
    object().SetActive(CanShow());
}

void ButtonCoinsForRV::BoardShow(Board board) {
    if (board == Board::coinsStore) {
        RefreshButton();
    }
}

void ButtonCoinsForRV::StoreTabsShowHide(StoreTabEnum tab, bool shown) {
    if (tab == StoreTabEnum::Currency && shown) {
        RefreshButton();
    }
}

void ButtonCoinsForRV::Clicked() {
    // Asked again at the tap because the video may have gone since the last refresh; the button
    // then updates itself and requests nothing.
    if (!CanShow()) {
        RefreshButton();
        return;
    }
    Request();
}

void ButtonCoinsForRV::Request() {
    if (auto* store = CoinsStorePanel::Instance()) {
        // The callback may come after the button is destroyed, so it holds a Ref and checks it
        // instead of capturing `this`.
        const Engine::Ref<ButtonCoinsForRV> self(*this);
        store->TryAddRewardVideoCoins(
            [self] {
                if (auto* live = self.Get()) {
                    live->RefreshButton();
                }
            },
            nullptr);
    }
}

void ButtonGemsForRV::Request() {
    if (auto* store = CoinsStorePanel::Instance()) {
        const Engine::Ref<ButtonCoinsForRV> self(*this);
        store->TryAddRewardVideoGems(
            [self] {
                if (auto* live = self.Get()) {
                    live->RefreshButton();
                }
            },
            nullptr);
    }
}

// Shortcuts

void ButtonOpenCoinsStore::OnCreate() {
    // Without a store there is nothing to open, so the shortcut hides and returns before it adds
    // any listener.
    if (!CoinsStorePanel::IsInstanceExists()) {
        object().SetActive(false);
        return;
    }
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &ButtonOpenCoinsStore::Clicked);
    }
    // Starts the badge from zero counts; real ones arrive with the event.
    NotificationDotChanged({0, 0, 0, 0});
    CoinsStorePanel::NotificationDotChangedEvent.Add(*this, &ButtonOpenCoinsStore::NotificationDotChanged);
}

void ButtonOpenCoinsStore::OnDestroy() {
    CoinsStorePanel::NotificationDotChangedEvent.RemoveAllOf(*this);
}

// Slot 0 is the general count and slot 1 the coins' own. For counts {3, 1, 2, 0} the badge gets 3,
// or 1 with notifCountOnlyCoins set; the gem version takes 2 from slot 2.
int ButtonOpenCoinsStore::CountOf(const std::array<int, 4>& counts) const {
    return notifCountOnlyCoins ? counts[1] : counts[0];
}
int ButtonOpenGemsStore::CountOf(const std::array<int, 4>& counts) const {
    return notifCountOnlyGems ? counts[2] : counts[0];
}

void ButtonOpenCoinsStore::NotificationDotChanged(const std::array<int, 4>& counts) {
    ShowNotificationCount(notificationContent, notificationCountText, CountOf(counts));
}

void ButtonOpenCoinsStore::Clicked() {
    EconomySounds::Play(Clip::buttonDown);
    OpenCurrencySection(Section());
}

void ButtonOpenTicketsStore::OnCreate() {
    if (!CoinsStorePanel::IsInstanceExists()) {
        object().SetActive(false);
        return;
    }
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &ButtonOpenTicketsStore::Clicked);
    }
}

void ButtonOpenTicketsStore::Clicked() {
    EconomySounds::Play(Clip::buttonDown);
    OpenCurrencySection(CoinsStoreTypeEnum::Tickets);
}

// The ticket icon

void TicketIconContent::OnCreate() {
    RefreshContent();
}

void TicketIconContent::OnEnable() {
    RefreshContent();
}

void TicketIconContent::OnDestroy() {
    CoinsManager::TicketsChangedEvent.RemoveAllOf(*this);
}

// Called from RefreshContent, so whichever of OnCreate and OnEnable comes first does the set-up.
// The icon also refreshes when its enclosing panel starts to show; a GuiImageAnim parent is looked
// for only if there is no GuiRectAnim.
void TicketIconContent::Init() {
    if (isInited) {
        return;
    }
    isInited = true;
    CoinsManager::TicketsChangedEvent.Add(*this, &TicketIconContent::TicketsChanged);
    if (auto* panel = FindInParents<GuiRectAnim>(true)) {
        panel->OnShowStartEvent.Handlers().Add(*this, &TicketIconContent::ShowListener);
    } else if (auto* image = FindInParents<GuiImageAnim>(true)) {
        image->OnShowStartEvent.Handlers().Add(*this, &TicketIconContent::ShowListener);
    }
}

// A missing wallet counts as zero tickets. The two conditions are opposites, so either the video
// look or the ticket look is on: 0 gives the video, 1 or more the ticket.
void TicketIconContent::RefreshContent() {
    Init();
    auto* wallet = CoinsManager::Instance();
    const uint32_t tickets = wallet ? wallet->TicketsValue() : 0;
    SetAllActive(videoContents, tickets == 0);
    SetAllActive(ticketContents, tickets > 0);
}
