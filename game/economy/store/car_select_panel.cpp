/*
 * Builds the store's vehicle buttons from one template, orders and places them, and keeps them in
 * step with the game. In the Lunaveth project OnStart builds from CarTypeController; otherwise
 * building waits for the roster's CarManagerInitialized event. Both paths run MakeButtons, Init
 * and PlaceButtons before raising ButtonsCreatedEvent. Later, roster events find their button
 * through ButtonOf, and showing the board refreshes the locks and the scroll position. The same
 * template also supplies the buttons of the first-choice screen.
 */
#include "game/economy/store/car_select_panel.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/economy/store/car_select_button.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(UI::CarSelect::CarSelectPanel, Engine::Component,
            FIELDS(guiSpeedCurve, originButton, comingSoonTrans, comingSoonDelta));

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using CarSettings = NewCarCounterManager::CarSettings;

namespace UI::CarSelect {

namespace {

bool IsLunaveth() {
    return MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth);
}

/// The race's list falls in three bands of about a third each.
float RaceBand(float x) {
    // Each band runs from 0 to 1 afresh: 0.33 ends the first band at 1, and 0.5 gives (0.5 - 0.33)
    // / 0.33, about 0.52. The last band is divided by 0.34, so that 1 still maps to 1.
    if (x <= 0.33f) {
        return std::clamp(x / 0.33f, 0.0f, 1.0f);
    }
    if (x <= 0.66f) {
        return std::clamp((x - 0.33f) / 0.33f, 0.0f, 1.0f);
    }
    return std::clamp((x - 0.66f) / 0.34f, 0.0f, 1.0f);
}

}  // namespace

// The trash is made on first use and shared by all buttons. Being inactive, it hides whatever is
// moved under it while the objects live on. It sits under the panel if there is one.
Engine::SceneObject* CarSelectPanel::TrashParent() {
    if (!trashParent_) {
        auto* panel = IsInstanceNotNull() ? Instance() : nullptr;
        auto& trash = Engine::SceneObject::Create("Trash", panel ? &panel->object() : nullptr);
        trash.SetActive(false);
        trashParent_ = trash;
    }
    return trashParent_.Get();
}

// Set-up

void CarSelectPanel::OnCreate() {
    SceneSingleton::OnCreate();
    if (auto* scroll = object().FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = *scroll;
    }
    // The template stays hidden until it is bound, so an unfilled button does not show.
    if (originButton) {
        originButton->object().SetActive(false);
    }
    // Read once here and used later by HidesOrdinaryVehicles.
    isLevelSelectController = LevelSelectController::Instance() != nullptr;
    if (!IsLunaveth()) {
        NewCarCounterManager::CarManagerInitialized.Add(*this, &CarSelectPanel::CarManagerInitialized);
    }
}

void CarSelectPanel::OnStart() {
    if (IsLunaveth()) {
        CarTypeController::CarUnlockedEvent.Add(*this, &CarSelectPanel::CarUnlocked);
        CarTypeControllerInitialized();
    }
}

void CarSelectPanel::OnDestroy() {
    // This reference is static and would outlive the panel; once it is cleared, the next call of
    // TrashParent makes a new object.
    trashParent_ = {};
    // Static events outlive the panel as well, so the subscriptions of both projects are dropped
    // here, whichever path was taken.
    CarTypeController::CarUnlockedEvent.RemoveAllOf(*this);
    NewCarCounterManager::CarManagerInitialized.RemoveAllOf(*this);
    NewCarCounterManager::UnlockedCarEvent.RemoveAllOf(*this);
    NewCarCounterManager::UnlockedTemporaryCarEvent.RemoveAllOf(*this);
    NewCarCounterManager::SelectedCarEvent.RemoveAllOf(*this);
    NewCarCounterManager::WatchedVideoCarEvent.RemoveAllOf(*this);
    NewCarCounterManager::TimerStartEvent.RemoveAllOf(*this);
    NewCarCounterManager::TimerChangeEvent.RemoveAllOf(*this);
    NewCarCounterManager::TimerEndEvent.RemoveAllOf(*this);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
}

// Building the buttons

std::vector<Engine::Ref<CarSelectButton>> CarSelectPanel::MakeButtons(size_t count) {
    // The template itself becomes the first button and count - 1 copies follow, so a count of 3
    // makes two copies. Without a template or with nothing to show the list is empty.
    std::vector<Engine::Ref<CarSelectButton>> buttons;
    if (!originButton || count == 0) {
        return buttons;
    }
    // Copying a hidden template gives hidden copies, so no button shows before it is bound;
    // PlaceButtons switches them on.
    originButton->object().SetActive(false);
    buttons.push_back(originButton);
    auto* parent = originButton->object().Parent();
    // All copies are made before any of these buttons is bound or cleaned up. CleanUp moves
    // objects out of a button, so copying later would take over the gaps of the first vehicle.
    for (size_t i = 1; i < count; ++i) {
        auto& copy = Engine::SceneObject::Copy(originButton->object(), parent);
        buttons.emplace_back(*copy.GetComponent<CarSelectButton>());
    }
    return buttons;
}

void CarSelectPanel::CarManagerInitialized() {
    // Building has to happen once: a second pass would make new copies and add all the
    // subscriptions below again.
    NewCarCounterManager::CarManagerInitialized.Remove(*this, &CarSelectPanel::CarManagerInitialized);
    auto* roster = NewCarCounterManager::Instance();
    if (!roster) {
        return;
    }
    carManager = *roster;
    const auto entries = roster->CarParameters();
    auto buttons = MakeButtons(entries.size());
    // Each kind is numbered from 0 on its own: ordinary, social, ordinary, promoted give 0, 0, 1,
    // 0. An entry that is both social and promoted counts as social.
    int ordinary = 0;
    int social = 0;
    int crossPromo = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& entry = entries[i];
        int& counter = entry.ItsSocial() ? social : entry.ItsCrossPromo() ? crossPromo : ordinary;
        buttons[i]->Init(static_cast<int>(i), counter++, entry);
    }
    carButtons.clear();
    // `buttons` stays in roster order so that an id can index it; only carButtons takes the order
    // of display.
    for (const int id : ButtonOrder(entries)) {
        carButtons.push_back(buttons[static_cast<size_t>(id)]);
    }
    PlaceButtons();
    // Subscribing after the buttons are built means the handlers find a filled list.
    NewCarCounterManager::UnlockedCarEvent.Add(*this, &CarSelectPanel::UnlockedCarEvent);
    NewCarCounterManager::UnlockedTemporaryCarEvent.Add(*this, &CarSelectPanel::UnlockedTemporaryCarEvent);
    NewCarCounterManager::SelectedCarEvent.Add(*this, &CarSelectPanel::SelectedCarEvent);
    NewCarCounterManager::WatchedVideoCarEvent.Add(*this, &CarSelectPanel::WatchedVideoCarEvent);
    NewCarCounterManager::TimerStartEvent.Add(*this, &CarSelectPanel::TimerStart);
    NewCarCounterManager::TimerChangeEvent.Add(*this, &CarSelectPanel::TimerChange);
    NewCarCounterManager::TimerEndEvent.Add(*this, &CarSelectPanel::TimerEnd);
    // Raised last, so that listeners such as CarSelectButtonHider read the final count of shown
    // buttons.
    ButtonsCreatedEvent.Raise();
}

std::vector<int> CarSelectPanel::ButtonOrder(const std::vector<CarSettings>& roster) {
    // Returns roster ids in display order: the first locked promotion, the social vehicles, locked
    // promotions of other apps, unlocked promotions, ordinary vehicles, then whatever is left. If
    // 0 is ordinary, 1 social, and 2 and 3 are locked promotions of two apps in that order, the
    // result is 2, 1, 3, 0. carManager must be set before the call.
    auto* manager = carManager.Get();
    const auto unlocked = [&](size_t id) { return manager->IsCarUnlocked(static_cast<int>(id)); };
    std::vector<int> crossPromo;
    for (size_t id = 0; id < roster.size(); ++id) {
        if (roster[id].ItsCrossPromo()) {
            crossPromo.push_back(static_cast<int>(id));
        }
    }
    // By the app's place in the garage's promoted-app order; an insertion keeps equal places in roster order.
    for (size_t i = 1; i < crossPromo.size(); ++i) {
        const int id = crossPromo[i];
        const int rank = manager->CrossPromoOrderIndex(roster[id].crossPromoType);
        // Larger ranks move one place up until `id` fits: ranks 2, 0, 1 become 0, 2, 1 and then 0,
        // 1, 2.
        size_t j = i;
        while (j > 0 && manager->CrossPromoOrderIndex(roster[crossPromo[j - 1]].crossPromoType) > rank) {
            crossPromo[j] = crossPromo[j - 1];
            --j;
        }
        crossPromo[j] = id;
    }
    std::vector<int> order;
    int first = -1;
    for (const int id : crossPromo) {
        if (!unlocked(id)) {
            first = id;
            order.push_back(id);
            break;
        }
    }
    for (size_t id = 0; id < roster.size(); ++id) {
        if (roster[id].ItsSocial()) {
            order.push_back(static_cast<int>(id));
        }
    }
    for (const int id : crossPromo) {
        // `first` is -1 when no promoted vehicle is locked; testing that before reading
        // roster[first] keeps it from being used as an index.
        if (id != first && !unlocked(id) &&
            (first < 0 || roster[id].crossPromoType != roster[first].crossPromoType)) {
            order.push_back(id);
        }
    }
    for (const int id : crossPromo) {
        if (unlocked(id)) {
            order.push_back(id);
        }
    }
    for (size_t id = 0; id < roster.size(); ++id) {
        if (!roster[id].ItsSocial() && !roster[id].ItsCrossPromo()) {
            order.push_back(static_cast<int>(id));
        }
    }
    // Every button gets a place, also one whose app repeats that of the first: it follows the rest.
    for (size_t id = 0; id < roster.size(); ++id) {
        if (std::find(order.begin(), order.end(), static_cast<int>(id)) == order.end()) {
            order.push_back(static_cast<int>(id));
        }
    }
    return order;
}

bool CarSelectPanel::HidesOrdinaryVehicles() const {
    // True only in a level that forces a vehicle while the roster does not allow the default ones
    // beside it. Until carManager is set the answer is false, so nothing is hidden.
    return isLevelSelectController && LevelSelectController::IsForcedVehicle() && carManager &&
           !carManager->UseDefaultWithForcedVehicles();
}

void CarSelectPanel::PlaceButtons() {
    // Expects carButtons to be bound and in display order. It sets each button's place and
    // visibility and counts the shown ones from zero.
    const bool lunaveth = IsLunaveth();
    const bool onlySpecial = !lunaveth && HidesOrdinaryVehicles();
    enabledCarButtons = 0;
    for (size_t p = 0; p < carButtons.size(); ++p) {
        auto& button = carButtons[p];
        auto& buttonObject = button->object();
        buttonObject.SetSiblingIndex(p);
        Engine::SceneObject* firstChild = buttonObject.ChildCount() > 0 ? &buttonObject.Child(0) : nullptr;
        if (firstChild) {
            if (auto* slide = firstChild->GetComponent<GuiRectAnim>()) {
                // The curve is read at the place in the list, not at the vehicle's id, so the
                // speeds follow the order on the screen.
                slide->speed = guiSpeedCurve.Evaluate(static_cast<float>(p));
            }
            firstChild->transform().SetLocalPosition({0, 0, 0});
        }
        buttonObject.transform().SetLocalPosition({0, 0, 0});
        // This must come after Init, which sets the kind that CleanUp goes by.
        button->CleanUp();
        const auto* settings = button->carSettings();
        // When ordinary vehicles are hidden only special ones pass; a button without settings
        // counts as ordinary.
        const bool shown = lunaveth || !onlySpecial || (settings && settings->ItsSpecial());
        buttonObject.SetActive(shown);
        if (lunaveth) {
            continue;  // The race counts no buttons.
        }
        if (shown) {
            ++enabledCarButtons;
        } else {
            // A hidden button leaves the list's parent but stays in carButtons, so roster events
            // and refreshes still reach it.
            buttonObject.SetParent(TrashParent(), false);
        }
    }
    if (auto* board = FindInParents<BoardAnim>(true)) {
        board->RefreshAdditionalContent(false);
    }
    // Both ways of building end here, so board events start to arrive only when the buttons are in
    // place.
    SubscribeBoards();
}

void CarSelectPanel::SubscribeBoards() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &CarSelectPanel::BoardShow);
        boards->OnBoardHide.Add(*this, &CarSelectPanel::BoardHide);
    }
}

void CarSelectPanel::CarTypeControllerInitialized() {
    auto* race = CarTypeController::Instance();
    if (!race) {
        return;
    }
    const auto types = race->CarTypes();
    auto buttons = MakeButtons(types.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->Init(types[i], race->GetSprite(types[i]));
    }
    carButtons = buttons;
    PlaceButtons();
    // The panel may come up after the store's tab asked for a refresh: the buttons show their lock at once.
    RefreshButtons();
    ButtonsCreatedEvent.Raise();
}

// Roster events

CarSelectButton* CarSelectPanel::ButtonOf(const CarSettings& settings) const {
    // Settings are compared by value, so an event need not carry the button's own copy. Race
    // buttons have no settings and never match. The callers test for null and drop an event that
    // belongs to no button.
    for (const auto& button : carButtons) {
        if (button && button->carSettings() && *button->carSettings() == settings) {
            return button.Get();
        }
    }
    return nullptr;
}

void CarSelectPanel::WatchedVideoCarEvent(const CarSettings& settings, int watchedVideoCount) {
    if (auto* button = ButtonOf(settings)) {
        button->RefreshVideoCount(watchedVideoCount);
    }
}
void CarSelectPanel::TimerStart(const CarSettings& settings, int seconds) {
    if (auto* button = ButtonOf(settings)) {
        button->ShowTimerObject(seconds);
    }
}
void CarSelectPanel::TimerChange(const CarSettings& settings, int seconds) {
    if (auto* button = ButtonOf(settings)) {
        button->RefeshTimerCount(seconds);
    }
}
void CarSelectPanel::TimerEnd(const CarSettings& settings, int seconds) {
    if (auto* button = ButtonOf(settings)) {
        button->HideTimerObject(seconds);
    }
}

// Showing

void CarSelectPanel::BoardShow(Board board) {
    if (board != Board::carSelect) {
        return;
    }
    // The first showing starts at the top, where the vertical position is 1, and places
    // comingSoonTrans. Later showings go to the vehicle asked for in ShowSliderOnID; the race does
    // so on the first showing too.
    if (itsFirstShowPanel) {
        itsFirstShowPanel = false;
        if (scrollRect) {
            scrollRect->SetNormalizedPosition({scrollRect->NormalizedPosition().x, 1});
        }
        if (comingSoonTrans && !carButtons.empty()) {
            auto& pose = comingSoonTrans->transform();
            // The last button's position is read now and not while building, because PlaceButtons
            // has just set every button to zero there. Only y follows the button: with lastY -900
            // and a delta of -200 the object goes to -1100.
            const float lastY = carButtons.back()->transform().LocalPosition().y;
            const auto own = pose.LocalPosition();
            pose.SetLocalPosition({own.x + comingSoonDelta.x, lastY + comingSoonDelta.y, own.z + comingSoonDelta.z});
        }
        if (IsLunaveth()) {
            TrySetSliderInitPos();
        }
    } else {
        TrySetSliderInitPos();
    }
    // Locks and selection may have changed while the board was hidden.
    RefreshButtons();
}

void CarSelectPanel::TrySetSliderInitPos() {
    if (HidesOrdinaryVehicles() || ShowSliderOnID == -1) {
        return;  // A level that forces a vehicle keeps the target for a later level.
    }
    if (scrollRect) {
        // If no button carries the id, the id itself serves as the place, and the clamp below
        // keeps the result in range.
        float position = static_cast<float>(ShowSliderOnID);
        for (size_t p = 0; p < carButtons.size(); ++p) {
            if (carButtons[p] && carButtons[p]->Index() == ShowSliderOnID) {
                position = static_cast<float>(p);
                break;
            }
        }
        // A single button has nowhere to scroll: it stays at the top.
        const size_t count = carButtons.size();
        // Of five buttons the one at place 1 gives 1 / 4 = 0.25. Outside the race the scroll is
        // then set to 1 - 0.25 = 0.75, since 1 is the top.
        float x = count > 1 ? position / static_cast<float>(count - 1) : 0.0f;
        if (IsLunaveth()) {
            x = RaceBand(x);
        }
        x = std::clamp(x, 0.0f, 1.0f);
        scrollRect->SetNormalizedPosition({scrollRect->NormalizedPosition().x, 1 - x});
    }
    // The request is used up, even without a scroll rect, so the next showing does not jump to the
    // same vehicle again.
    ShowSliderOnID = -1;
}

void CarSelectPanel::RefreshButtons() {
    if (IsLunaveth()) {
        auto* race = CarTypeController::Instance();
        for (const auto& button : carButtons) {
            if (button) {
                // Without a controller every race button is painted as locked.
                button->SetButtonState(race && race->IsCarUnlocked(button->carTypeEnum()));
            }
        }
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    // Without a roster the buttons keep the look they have and are not painted as locked.
    if (!roster) {
        return;
    }
    // The first-choice screen has buttons of its own that are not in carButtons, so both lists
    // need the refresh.
    for (const auto* list : {&carButtons, &carsButtonsOnFirstChooseScreen}) {
        for (const auto& button : *list) {
            if (button) {
                button->SetButtonState(roster->IsCarUnlocked(button->Index()),
                                       roster->IsCarUnlockedTemporary(button->Index()));
            }
        }
    }
}

int CarSelectPanel::GetAvailableCount() {
    auto* roster = NewCarCounterManager::Instance();
    if (!roster) {
        return 0;
    }
    // Counts special vehicles that are not fully unlocked; a temporary unlock does not lower the
    // number. Race buttons have no settings and are left out.
    int count = 0;
    for (const auto& button : carButtons) {
        const auto* settings = button ? button->carSettings() : nullptr;
        if (settings && settings->ItsSpecial() && !roster->IsCarUnlocked(button->Index())) {
            ++count;
        }
    }
    return count;
}

// The first-choice screen

void CarSelectPanel::InitTwoFirsVehicles() {
    // A filled list means the pair has been chosen; going on would replace nothing and is not
    // needed.
    if (!carsForFirstChooseScreen.empty()) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    if (!roster) {
        return;
    }
    const auto& entries = roster->CarParameters();
    // Takes the first two entries that are not special: if 0 is special and 1, 2 and 3 are
    // ordinary, it picks 1 and 2. A roster with fewer gives a shorter list.
    for (size_t id = 0; id < entries.size() && carsForFirstChooseScreen.size() < 2; ++id) {
        if (entries[id].ItsSpecial()) {
            continue;
        }
        // Both have to be open, because ButtonClicked refuses a locked vehicle.
        if (!roster->IsCarUnlocked(static_cast<int>(id))) {
            roster->UnlockCarManually(static_cast<int>(id));
        }
        // The two lists grow together: place k in one belongs to place k in the other, and
        // GetInstanceOfTwoFirstButtons relies on that.
        carsForFirstChooseScreen.push_back(entries[id]);
        carsForFirstChooseScreenIndex.push_back(static_cast<int>(id));
    }
}

std::vector<Engine::Ref<Engine::Transform>> CarSelectPanel::GetInstanceOfTwoFirstButtons(Engine::Transform* parent) {
    // Later calls return the buttons already made and ignore `parent`. Without a template the
    // result is empty.
    if (!carsButtonsOnFirstChooseScreen.empty() || !originButton) {
        return carsButtonsOnFirstChooseScreenTrans;
    }
    InitTwoFirsVehicles();
    auto* roster = NewCarCounterManager::Instance();
    for (size_t k = 0; k < carsForFirstChooseScreen.size(); ++k) {
        auto& copy = Engine::SceneObject::Copy(originButton->object(), parent ? &parent->object() : nullptr);
        auto* button = copy.GetComponent<CarSelectButton>();
        const int id = carsForFirstChooseScreenIndex[k];
        // The place k is the display index, so titles with numbers read 1 and 2 here whatever the
        // roster ids are.
        button->Init(id, static_cast<int>(k), carsForFirstChooseScreen[k]);
        button->CleanUp();
        if (roster) {
            // Painted at once, because a button still at -1 refuses taps.
            button->SetButtonState(roster->IsCarUnlocked(id), roster->IsCarUnlockedTemporary(id));
        }
        // From here on RefreshButtons repaints this button along with the panel's own.
        carsButtonsOnFirstChooseScreen.emplace_back(*button);
        carsButtonsOnFirstChooseScreenTrans.emplace_back(copy.transform());
    }
    return carsButtonsOnFirstChooseScreenTrans;
}

}  // namespace UI::CarSelect
