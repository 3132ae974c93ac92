/*
 * Offers the first choice of character or vehicle and keeps its buttons pulsing until one is
 * picked. OnStart leaves the component disabled and, while the stored flag allows it, waits for
 * the game manager's init event. That event fills the button list, opens the board and enables the
 * component, after which OnFrame scales the buttons. ClosePopup ends the pulse, clears the flag
 * and goes on to the play menu.
 */
#include "game/flow/run_screens/character_first_choose_screen.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/characters_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"

ENGINE_TYPE(CharacterFirstChooseScreen, Engine::Component,
            FIELDS(buttonsParent, buttonsScaleStart, buttonsScaleFactor, buttonsScaleSpeed, title, vehicleTitleKey,
                   characterTitleKey),
            Method<&CharacterFirstChooseScreen::ClosePopup>("ClosePopup"));

namespace {

// Wrapping the angle by a full turn leaves the sine unbroken and keeps the float from growing
// until small steps are lost.
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

}  // namespace

void CharacterFirstChooseScreen::OnStart() {
    SetEnabled(false);
    if (!CanShow.ValueBool()) {
        return;
    }
    if (auto* characters = CharactersPanel::Instance()) {
        characters->InitTwoFirstCharacters();
    }
    if (auto* manager = GameManager::Instance(); manager && !subscribed_) {
        manager->OnGameInited.Add(*this, &CharacterFirstChooseScreen::ShowPopup);
        subscribed_ = true;
    }
}

void CharacterFirstChooseScreen::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameInited.Remove(*this, &CharacterFirstChooseScreen::ShowPopup);
    }
}

void CharacterFirstChooseScreen::ShowPopup() {
    const std::string* key = nullptr;
    // Characters take precedence: vehicles are asked only when there is no characters panel, not
    // when that panel returns an empty list.
    if (auto* characters = CharactersPanel::Instance()) {
        buttons_ = characters->GetInstanceOfTwoFirstButtons(buttonsParent.Get());
        key = &characterTitleKey;
    } else if (auto* vehicles = UI::CarSelect::CarSelectPanel::Instance()) {
        buttons_ = vehicles->GetInstanceOfTwoFirstButtons(buttonsParent.Get());
        key = &vehicleTitleKey;
    }
    // With nothing to choose, no board opens and CanShow stays set, so the next start tries again.
    if (buttons_.empty()) {
        return;
    }
    // A thrown stuntman or a sled's rider is no vehicle: the title names what the buttons offer.
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(title.Get()); label && key && !key->empty()) {
        label->SetText(*key);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(BoardManager::Board::characterFirstChoose);
    }
    // The screen is made for two buttons pulsing in opposite phase; a single button simply pulses.
    phaseShift_ = buttons_.size() > 1 ? std::numbers::pi_v<float> / static_cast<float>(buttons_.size() - 1) : 0.0f;
    SetEnabled(true);
}

void CharacterFirstChooseScreen::OnFrame() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        animTime_ = std::fmod(animTime_ + Engine::Time::SmoothDelta() * buttonsScaleSpeed, kTurn);
        // An empty reference is skipped but keeps its index, so the other buttons hold their
        // phase.
        if (auto* button = buttons_[i].Get()) {
            // The defaults swing the scale between 0.934 and 1.066. Two buttons get phase offsets
            // of 0 and pi, three get 0, pi/2 and pi.
            const float scale =
                buttonsScaleStart + buttonsScaleFactor * std::sin(animTime_ + phaseShift_ * static_cast<float>(i));
            button->SetLocalScale({scale, scale, scale});
        }
    }
}

void CharacterFirstChooseScreen::ClosePopup() {
    SetEnabled(false);
    // Cleared only here, so a player who quits before choosing is asked again.
    CanShow.SetBool(false);
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::buttonDown);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(BoardManager::Board::playMenu);
    }
}
