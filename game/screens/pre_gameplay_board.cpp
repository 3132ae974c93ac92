#include "game/screens/pre_gameplay_board.hpp"

#include "engine/core/type.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/screen_sounds.hpp"

ENGINE_TYPE(PreGameplayBoard, Engine::Component, FIELDS(tapToPlayAnim), METHODS(StartPreGameplay, StartGameplay));

void PreGameplayBoard::StartPreGameplay() {
    isShown = true;
    if (tapToPlayAnim) {
        tapToPlayAnim->Show();
    }
}

void PreGameplayBoard::StartGameplay() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    isShown = false;
    if (tapToPlayAnim) {
        tapToPlayAnim->Hide();
    }
    if (auto* manager = GameManager::Instance()) {
        manager->StartGameplay();
    }
}
