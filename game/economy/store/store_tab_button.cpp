/*
 * Runs the store's tabs and the menu button that opens the store. A tab's tap asks `StoreTabs` to
 * show its type; `Show` and `Hide` record the wanted state and switch the panel at once or after a
 * delay. `Init` has to come first, as it collects the panel's animations and remembers which tab
 * tweens loop. Both kinds of button display their counts through `ShowNotificationCount`.
 */
#include "game/economy/store/store_tab_button.hpp"

#include <string>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/characters_panel.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/store/outfit_items_panel.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(StoreTabButton, Engine::Component,
            FIELDS(storeTabType, enabledTabObjects, inactiveIconColor, tabImages, tabAnims,
                   panelContaigner, guiAnims, guiImageAnims, notificationContent, notificationCountText),
            METHODS(Clicked, ShowPanel, HidePanel));
ENGINE_TYPE(ButtonOpenStoreTabs, Engine::Component, FIELDS(notificationContent, notificationCountText),
            METHODS(Clicked));

using Clip = SfxManager::ClipType;

namespace {
// Delays up to this length, zero included, switch within the call itself instead of being
// scheduled.
constexpr float kImmediateSeconds = 0.01f;
// These names tie a scheduled call to its cancellation, so `CallLater` and `CancelCalls` must use
// the same ones.
constexpr const char* kShowCall = "ShowPanel";
constexpr const char* kHideCall = "HidePanel";
}  // namespace

void ShowNotificationCount(const Engine::Ref<Engine::SceneObject>& dot, const Engine::Ref<Engine::Text>& label,
                           int count) {
    if (!dot) {
        return;
    }
    // A count of 0 hides the dot and leaves the old text in the label. Otherwise the text is
    // written before the dot appears, so a stale number is not shown.
    if (count == 0) {
        dot->SetActive(false);
        return;
    }
    if (label) {
        label->SetText(std::to_string(count));
    }
    dot->SetActive(true);
}

// A tab

void StoreTabButton::Init() {
    tabAnimsLoop.clear();
    for (const auto& tween : tabAnims) {
        // Loop flags are saved before the first `HidePanel` turns looping off. An empty reference
        // still adds an entry, which keeps the indices equal to those of `tabAnims`.
        tabAnimsLoop.push_back(tween && tween->Loop());
    }
    // Whatever these lists held is replaced by what is found under the panel, so running `Init`
    // again does not double them.
    guiAnims.clear();
    guiImageAnims.clear();
    if (panelContaigner) {
        auto& panel = panelContaigner->object();
        panel.SetActive(true);
        std::vector<GuiRectAnim*> rects;
        panel.FindAllInChildren(rects, true);
        for (auto* rect : rects) {
            guiAnims.emplace_back(*rect);
        }
        std::vector<GuiImageAnim*> images;
        panel.FindAllInChildren(images, true);
        for (auto* image : images) {
            guiImageAnims.emplace_back(*image);
        }
    }
    for (const auto& rect : guiAnims) {
        // Set ahead of the immediate hide, so that this first hide already follows it.
        rect->disableObjectOnHide = true;
        rect->HideImmediately();
    }
    for (const auto& image : guiImageAnims) {
        image->disableObjectOnHide = true;
        image->HideImmediately();
    }
    // `Hide` returns early for a tab already hidden. Claiming to be shown lets it through, and the
    // delay of 0 runs `HidePanel` before `Init` ends.
    tabState = true;
    Hide(0, false);
}

void StoreTabButton::Show(float delay, bool showWithoutAnim) {
    if (tabState) {
        return;
    }
    // `tabState` is the state asked for, not the one on screen: it changes now even if the panel
    // follows later. A repeated request is therefore ignored and does not restart the delay.
    tabState = true;
    switchWithoutAnim = showWithoutAnim;
    SwitchLater(delay, true);
}

void StoreTabButton::Hide(float delay, bool hideWithoutAnim) {
    if (!tabState) {
        return;
    }
    tabState = false;
    // A delayed call reads this flag when it runs. It cannot pick up the flag of a newer request,
    // because that request cancels the waiting call.
    switchWithoutAnim = hideWithoutAnim;
    SwitchLater(delay, false);
}

void StoreTabButton::SwitchLater(float delay, bool show) {
    // Both calls are cancelled so that the latest request wins. After `Show(0.5)` and then
    // `Hide(0.2)`, just the hide is left; otherwise the panel would reappear 0.3 seconds after
    // hiding.
    CancelCalls(kShowCall);
    CancelCalls(kHideCall);
    if (delay <= kImmediateSeconds) {
        show ? ShowPanel() : HidePanel();
        return;
    }
    if (show) {
        CallLater(kShowCall, delay, [this] { ShowPanel(); });
    } else {
        CallLater(kHideCall, delay, [this] { HidePanel(); });
    }
}

void StoreTabButton::ShowPanel() {
    for (const auto& object : enabledTabObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
    for (const auto& image : tabImages) {
        if (image) {
            // White leaves the image in its own colours, undoing the inactive tint.
            image->color = Engine::Color::White();
        }
    }
    for (size_t i = 0; i < tabAnims.size(); ++i) {
        if (!tabAnims[i]) {
            continue;
        }
        // Looping is restored before the tween starts, since `HidePanel` switched it off. The size
        // check covers a tab shown before `Init` has filled the flags.
        tabAnims[i]->SetLoop(i < tabAnimsLoop.size() && tabAnimsLoop[i]);
        if (switchWithoutAnim) {
            tabAnims[i]->SetEndPosition();
        } else {
            tabAnims[i]->Enable();
        }
    }
    for (const auto& rect : guiAnims) {
        if (rect) {
            switchWithoutAnim ? rect->ShowImmediately() : rect->Show();
        }
    }
    for (const auto& image : guiImageAnims) {
        if (image) {
            switchWithoutAnim ? image->ShowImmediately() : image->Show();
        }
    }
}

void StoreTabButton::HidePanel() {
    for (const auto& object : enabledTabObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
    for (const auto& image : tabImages) {
        if (image) {
            image->color = inactiveIconColor;
        }
    }
    for (const auto& tween : tabAnims) {
        if (!tween) {
            continue;
        }
        // Looping goes off before the tween is reversed, so that the way back is played once
        // rather than repeated.
        tween->SetLoop(false);
        if (switchWithoutAnim) {
            tween->SetStartPosition();
        } else {
            tween->EnableRewers();
        }
    }
    for (const auto& rect : guiAnims) {
        if (rect) {
            switchWithoutAnim ? rect->HideImmediately() : rect->Hide();
        }
    }
    for (const auto& image : guiImageAnims) {
        if (image) {
            switchWithoutAnim ? image->HideImmediately() : image->Hide();
        }
    }
}

void StoreTabButton::Clicked() {
    auto* store = StoreTabs::Instance();
    if (!store) {
        return;
    }
    EconomySounds::Play(store->SwitchTabSound());
    // `CoinsStoreTypeEnum::None` asks for no particular section of the currency list.
    store->ShowStoreTab(storeTabType, CoinsStoreTypeEnum::None, 0);
}

void StoreTabButton::RefreshNotification() {
    // Without a dot there is nowhere to show a count, so the panels are not asked for one.
    if (!notificationContent) {
        return;
    }
    // Stays 0, which hides the dot, when the tab's panel has no instance or the type is None.
    int count = 0;
    switch (storeTabType) {
        case StoreTabEnum::Vehicle:
            if (auto* panel = UI::CarSelect::CarSelectPanel::Instance()) {
                count = panel->GetAvailableCount();
            }
            break;
        case StoreTabEnum::Character:
            if (auto* panel = CharactersPanel::Instance()) {
                count = panel->GetAvailableCount();
            }
            break;
        case StoreTabEnum::Outfit:
            if (auto* panel = OutfitItemsPanel::Instance()) {
                count = panel->GetAvailableCount();
            }
            break;
        case StoreTabEnum::Currency:
            if (auto* panel = CoinsStorePanel::Instance()) {
                count = panel->GetAvailableCount();
            }
            break;
        case StoreTabEnum::None:
            break;
    }
    ShowNotificationCount(notificationContent, notificationCountText, count);
}

// The menu's store button

void ButtonOpenStoreTabs::OnCreate() {
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &ButtonOpenStoreTabs::Clicked);
    }
    // Hides the dot until the first event brings a count, whatever the scene was saved with.
    NotificationDotChanged(0);
    StoreTabs::NotificationDotChangedEvent.Add(*this, &ButtonOpenStoreTabs::NotificationDotChanged);
}

void ButtonOpenStoreTabs::OnDestroy() {
    // The event is static and outlives this button, so its handler has to be removed here.
    StoreTabs::NotificationDotChangedEvent.RemoveAllOf(*this);
}

void ButtonOpenStoreTabs::Clicked() {
    // The button slides away with the play menu as a run begins and takes taps until it is gone: the store opened
    // then came up over the run, and its close led back to the menu with the run still under way, whose start and
    // mini-games refuse to begin another.
    auto* boards = BoardManager::Instance();
    if (!boards || !boards->CurrentBoardIs(BoardManager::Board::playMenu)) {
        return;
    }
    EconomySounds::Play(Clip::buttonDown);
    boards->ShowBoard(BoardManager::Board::carSelect);
}

void ButtonOpenStoreTabs::NotificationDotChanged(int count) {
    ShowNotificationCount(notificationContent, notificationCountText, count);
}
