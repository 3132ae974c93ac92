/*
 * Keeps two small displays up to date through events instead of polling. The badge counts when the
 * play menu shows; it subscribes to the boards at once or, if the plugins are not ready yet, after
 * their initialization event. The hider switches its objects when the panel announces its buttons
 * and when it is itself enabled. Both drop their subscriptions when destroyed.
 */
#include "game/economy/store/car_select_companions.hpp"

#include <string>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/store_tab_button.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(UI::CarSelect::NewCarNotifBadge, Engine::Component, FIELDS(notificationContent, notificationCountText));
ENGINE_TYPE(UI::CarSelect::CarSelectButtonHider, Engine::Component, FIELDS(consent));

using Board = BoardManager::Board;

namespace UI::CarSelect {

void NewCarNotifBadge::OnCreate() {
    if (!notificationContent) {
        return;
    }
    NotificationDotChanged(0);
    if (QSPluginsBinding::IsReady) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &NewCarNotifBadge::BoardShow);
        }
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &NewCarNotifBadge::BindingReady);
    }
}

void NewCarNotifBadge::BindingReady() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &NewCarNotifBadge::BindingReady);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &NewCarNotifBadge::BoardShow);
        // The play menu may have been shown while the plugins were still starting, and that event
        // has passed. Counting for the current board makes up for it.
        BoardShow(boards->CurrentBoard());
    }
}

void NewCarNotifBadge::OnDestroy() {
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

void NewCarNotifBadge::NotificationDotChanged(int count) {
    ShowNotificationCount(notificationContent, notificationCountText, count);
}

void NewCarNotifBadge::BoardShow(Board board) {
    // The count is taken only here, so a change made on another board appears on the next return
    // to the play menu.
    if (board != Board::playMenu) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    NotificationDotChanged(roster ? roster->GetNewVehiclesCount() : 0);
}

void CarSelectButtonHider::OnCreate() {
    CarSelectPanel::ButtonsCreatedEvent.Add(*this, &CarSelectButtonHider::UpdateContent);
    isReady = true;
}

void CarSelectButtonHider::OnEnable() {
    UpdateContent();
}

void CarSelectButtonHider::OnDestroy() {
    isReady = false;
    CarSelectPanel::ButtonsCreatedEvent.RemoveAllOf(*this);
}

void CarSelectButtonHider::UpdateContent() {
    // Leaves the objects alone before OnCreate has run and after OnDestroy.
    if (!isReady) {
        return;
    }
    auto* panel = CarSelectPanel::Instance();
    // A missing panel counts as one without vehicles, so the objects stay off until the panel
    // exists.
    const bool any = panel && panel->EnabledCarButtons() > 0;
    for (const auto& object : consent) {
        if (object) {
            object->SetActive(any);
        }
    }
}

}  // namespace UI::CarSelect
