/*
 * Fills the board on which the player picks a new railcar, and carries out the pick. At start each
 * child of buttonsParent is matched to the catalogue entry with the same index, the owned counts
 * are written and the board is hidden at once. ShowBoard refreshes the counts and stops the game
 * clock; a pick and a cancel both end in HideBoard, which starts the clock again unless a popup is
 * up. The four slot vectors are parallel and sized by InitButtons, so UpdatePanel has nothing to
 * write before that has run.
 */
#include "game/delivery/add_railcar_manager.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(AddRailcarManager, Engine::Component,
            FIELDS(addRailcarBoardAnim, buttonsParent, objectToEnableAtLevel0, objectToEnableAtLevel1_firstOpen,
                   objectToEnableAtLevel3_firstOpen, enableRaycastButtonOnImages),
            METHODS(ShowBoard, HideBoard, ButtonCancel, ButtonAddRailcarClicked));

namespace {

using RailcarType = TrainGameManager::RailcarType;
using Step = TrainGameTutorial::TutorialStep;

// Works byte by byte. The detour through unsigned char is needed because std::toupper is undefined
// for negative values, which a plain char above 127 can be.
std::string Upper(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// A missing parent or an index past the end gives null, so lookups can be nested without a check
// at each level, as for the owned text below.
Engine::SceneObject* ChildAt(Engine::SceneObject* parent, size_t index) {
    return parent && index < parent->ChildCount() ? &parent->Child(index) : nullptr;
}

}  // namespace

void AddRailcarManager::OnStart() {
    InitButtons();
    UpdatePanel();
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->HideImmediately();
    }
    // On a later loop through the levels no hint is switched on.
    if (TrainGameManager::currentLoopLevelIndex() != 0) {
        return;
    }
    const int level = TrainGameManager::currentLevelIndex();
    const auto* manager = TrainGameManager::Instance();
    const auto* train = manager ? manager->mainTrain.Get() : nullptr;
    const auto* tutorial = TrainGameTutorial::Instance();
    // At most one hint is shown. Without a tutorial the hints of level index 1 and 3 stay off. At
    // index 1 a missing train counts as one without a flatcar, so the hint still appears.
    if (level == 0) {
        Delivery::SetActive(objectToEnableAtLevel0.Get(), true);
    } else if (level == 1 && tutorial && tutorial->CanShowStep(Step::buy_first_wagon_at_level2) &&
               !(train && train->GetRailcarCount(RailcarType::flatcar) > 0)) {
        Delivery::SetActive(objectToEnableAtLevel1_firstOpen.Get(), true);
    } else if (level == 3 && tutorial && tutorial->CanShowStep(Step::buy_a_container_car)) {
        Delivery::SetActive(objectToEnableAtLevel3_firstOpen.Get(), true);
    }
}

void AddRailcarManager::InitButtons() {
    const auto* manager = TrainGameManager::Instance();
    const size_t catalogue = manager ? manager->RAILCARS_USED_IN_THIS_GAME.size() : 0;
    const size_t slots = buttonsParent ? buttonsParent->ChildCount() : 0;
    // assign both sizes and empties the vectors; a slot with a missing child keeps a null
    // reference at its own index, so the indices stay in step.
    ownedRailcarsTxts.assign(slots, {});
    ownedRailcarsParents.assign(slots, {});
    lockedRailcarsTxts.assign(slots, {});
    lockedRailcars.assign(slots, {});
    for (size_t i = 0; i < slots; ++i) {
        auto* slot = &buttonsParent->Child(i);
        auto* name = ChildAt(slot, 0);
        auto* pictureButton = ChildAt(slot, 1);
        auto* buy = ChildAt(slot, 2);
        auto* locked = ChildAt(slot, 3);
        auto* picture = ChildAt(pictureButton, 0);
        auto* ownedHolder = ChildAt(pictureButton, 1);
        auto* ownedText = ChildAt(ChildAt(ownedHolder, 1), 0);
        ownedRailcarsParents[i] = Engine::Ref<Engine::SceneObject>(ownedHolder);
        ownedRailcarsTxts[i] = Engine::Ref<Engine::Text>(ownedText ? ownedText->GetComponent<Engine::Text>() : nullptr);
        lockedRailcars[i] = Engine::Ref<Engine::SceneObject>(locked);
        auto* lockedText = ChildAt(locked, 0);
        lockedRailcarsTxts[i] = Engine::Ref<Engine::Text>(lockedText ? lockedText->GetComponent<Engine::Text>() : nullptr);
        // Slots beyond the catalogue get the plain locked cover and no click handler: with 5 slots
        // and 3 entries these are slots 3 and 4. Without a manager the catalogue counts as 0 and
        // every slot ends here, so manager is not null below this block.
        if (i >= catalogue) {
            Delivery::SetActive(locked, true);
            Delivery::SetTranslated(lockedRailcarsTxts[i].Get(), [] { return Delivery::Localized("locked"); });
            continue;
        }
        const auto& info = manager->RAILCARS_USED_IN_THIS_GAME[i];
        Delivery::SetText(name ? name->GetComponent<Engine::Text>() : nullptr, Upper(info.GetName()));
        Delivery::ShowPicture(picture ? picture->GetComponent<Engine::Image>() : nullptr, info.GetSprite());
        // The slot is hidden, not removed, so the slots after it keep the index of their catalogue
        // entry.
        if (info.hideInButtons) {
            slot->SetActive(false);
            continue;
        }
        const int index = static_cast<int>(i);
        if (manager->IsRailcarUnlocked(index)) {
            // The buy button and, if allowed, the picture do the same thing. The null that stands
            // for a picture without a click is skipped by the check on target.
            for (auto* target : {buy, enableRaycastButtonOnImages ? pictureButton : nullptr}) {
                if (auto* button = target ? target->GetComponent<Engine::Button>() : nullptr) {
                    button->onClick.Handlers().Add(*this, [this, index] { ButtonAddRailcarClicked(index); });
                }
            }
            Delivery::SetActive(locked, false);
        } else {
            Delivery::SetActive(locked, true);
            // Put together again in the new language when the player changes it with the board built.
            Delivery::SetTranslated(lockedRailcarsTxts[i].Get(), [level = info.unlockAtLevel + 1] {
                // The level in the sentence is unlockAtLevel + 1, so 4 is shown as 5. It is
                // captured by value because a label calls this again long after the loop has
                // ended.
                return Delivery::Localized("reach_level_sentence") + " " + std::to_string(level) + " " +
                       Delivery::Localized("to_unlock_sentence");
            });
        }
    }
}

// Without a manager or a fleet, and for slots beyond the catalogue, the count is 0, which also
// hides the holder around the number.
void AddRailcarManager::UpdatePanel() {
    const auto* manager = TrainGameManager::Instance();
    auto* fleet = TrainManager::Instance();
    for (size_t i = 0; i < ownedRailcarsTxts.size(); ++i) {
        int owned = 0;
        if (manager && fleet && i < manager->RAILCARS_USED_IN_THIS_GAME.size()) {
            const int type = static_cast<int>(manager->RAILCARS_USED_IN_THIS_GAME[i].type);
            owned = type >= 0 ? fleet->ownedRailcars.Get(type) : 0;
        }
        Delivery::SetText(ownedRailcarsTxts[i].Get(), std::to_string(owned));
        Delivery::SetActive(ownedRailcarsParents[i].Get(), owned > 0);
    }
}

void AddRailcarManager::ShowBoard() {
    // The fleet may have grown since the last showing, so the counts are written before the board
    // appears.
    UpdatePanel();
    Delivery::SetTimeScale(0);
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->Show();
    }
}

void AddRailcarManager::ButtonAddRailcarClicked(int buttonIndex) {
    const auto* manager = TrainGameManager::Instance();
    // The index is that of the catalogue, as bound in InitButtons. The negative case is tested
    // first because the cast to size_t would turn -1 into a huge number.
    if (!manager || buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= manager->RAILCARS_USED_IN_THIS_GAME.size()) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    // The railcar and its price are booked in the same frame, so the store commits both or neither.
    if (auto* fleet = TrainManager::Instance()) {
        fleet->AddNewRailcar(manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(buttonIndex)].type);
    }
    HideBoard();
    // All three tips are closed whichever type was picked.
    if (auto* tutorial = TrainGameTutorial::Instance()) {
        tutorial->CloseHopperTutorial();
        tutorial->CloseFlatcarTutorial();
        tutorial->CloseContainerCarTutorial();
    }
    // Only a pick gets here; ButtonCancel closes the board without approving the upgrade.
    if (auto* upgrades = TrainUpgradesManager::Instance()) {
        upgrades->AddRailcarApproved();
    }
}

void AddRailcarManager::HideBoard() {
    // The board can be opened over a tip (the level-completed board among them), which holds the clock itself.
    const auto* manager = TrainGameManager::Instance();
    if (!(manager && manager->IsAnyPopupShown())) {
        Delivery::SetTimeScale(1);
    }
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->Hide();
    }
    // The hints for level index 1 and 3 go when the board closes, by pick or by cancel. The one
    // for index 0 is left as it is.
    const int level = TrainGameManager::currentLevelIndex();
    if (level == 1) {
        Delivery::SetActive(objectToEnableAtLevel1_firstOpen.Get(), false);
    } else if (level == 3) {
        Delivery::SetActive(objectToEnableAtLevel3_firstOpen.Get(), false);
    }
}

void AddRailcarManager::ButtonCancel() {
    const auto* tutorial = TrainGameTutorial::Instance();
    // While the tutorial board is up the cancel is ignored, without even a click sound. HideBoard
    // has no such check, so a pick still closes the board.
    if (tutorial && tutorial->tutorialBoardAnim && tutorial->tutorialBoardAnim->show) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    HideBoard();
}
