#include "game/screens/pre_gameplay_board.hpp"

#include <string>

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/level_select_controller.hpp"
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

namespace {

/// The stored unlock of option `index` on the current level.
std::string UnlockKey(int index) {
    return "h" + std::to_string(index) + "l" + std::to_string(LevelSelectController::CurrentSelectedLevelIndex());
}

}  // namespace

bool PreGameplayBoard::IsButtonUnlocked(int index) const {
    if (index == 0 || !DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) || QSPluginsBinding::isInReview) {
        return true;
    }
    return Engine::Store::GetInt(UnlockKey(index), 0) == 1;
}

void PreGameplayBoard::UnlockButton(int index, bool force) {
    if (force) {
        Engine::Store::SetInt(UnlockKey(index), 1);
    }
}
