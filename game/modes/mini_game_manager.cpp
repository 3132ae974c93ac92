/*
 * Carries the player from the play menu into a mini-game and back out with a result. The stored
 * unlock decides whether the button opens the mini-game or requests a video. OpenMinigame loads
 * the scene and swaps the HUD; StartMiniGame then starts whatever MiniGameBase::Instance holds, so
 * that component must have registered first. During play the mini-game drives the patience bar,
 * the percentage and the coin labels through this class, and at the end it calls MiniGameFinished.
 */
#include "game/modes/mini_game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/localization/label.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/ui_picture.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(MiniGameManager, Engine::Component,
            FIELDS(mainGamePlayPanel, miniGamePanel, patienceBar, defaultPatienceSprite, orangePatienceSprite,
                   redPatienceSprite, patienceBarAnimation, surgeryProgressLabel, fingerLoopAnimation,
                   buttonNotificationContent, videoIconButton, miniGameIcons, miniGameIcons2, hitPoints, canvas,
                   minigameButton, buttonLabel, gameStarted),
            METHODS(PlayMiniGameVideoButton, OpenMinigame, ShowMiniGameUI, StartMiniGame));

namespace {
using Board = BoardManager::Board;

// Accepts unset references, so scene objects that were not assigned are simply skipped.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
}  // namespace

// Each level has its own entry; level 3 is stored under "Minigame_3".
std::string MiniGameManager::UnlockKey(int levelIndex) { return "Minigame_" + std::to_string(levelIndex); }

bool MiniGameManager::IsMiniGameUnlocked() const {
    // Only the exact value kUnlockedValue counts as unlocked. A missing entry reads as 0 and any
    // other number also means locked.
    return Engine::Store::GetInt(UnlockKey(LevelSelectController::CurrentSelectedLevelIndex()), 0) == kUnlockedValue;
}

void MiniGameManager::OnCreate() {
    ClaimInstance();
    SetActive(fingerLoopAnimation, false);
    LevelSelectController::LevelLoadedEvent.Add(*this, &MiniGameManager::LevelLoaded);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &MiniGameManager::BoardShow);
        // Remembers that the subscription took place, so OnDestroy removes only what was added.
        listensToBoards_ = true;
    }
}

void MiniGameManager::OnDestroy() {
    LevelSelectController::LevelLoadedEvent.RemoveAllOf(*this);
    if (listensToBoards_) {
        // The board manager is looked up again because it may already be gone by now.
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Remove(*this, &MiniGameManager::BoardShow);
        }
    }
}

void MiniGameManager::OnStart() { ShowLockState(); }

// The arguments are ignored; the icons follow the selected level index, which is read afresh.
void MiniGameManager::LevelLoaded(const std::string&, bool, const std::vector<Engine::SceneObject*>&) {
    RefreshIcons();
}

void MiniGameManager::ShowLockState() {
    RefreshIcons();
    const bool locked = !IsMiniGameUnlocked();
    SetActive(buttonNotificationContent, locked);
    SetActive(videoIconButton, locked);
    // The button's visibility depends on the review state alone, not on the lock.
    SetActive(minigameButton, !QSPluginsBinding::IsInReview());
}

void MiniGameManager::BoardShow(Board board) {
    if (board != Board::playMenu) {
        return;
    }
    ShowLockState();
    if (buttonLabel) {
        buttonLabel->SetText(IsMiniGameUnlocked() ? "Play" : "Unlock");
    }
}

// Only switches icons on. The two lists are checked separately, so they may differ in length or be
// shorter than the number of levels; a negative index changes nothing.
void MiniGameManager::RefreshIcons() {
    const int i = LevelSelectController::CurrentSelectedLevelIndex();
    if (i < 0) {
        return;
    }
    const auto index = static_cast<size_t>(i);
    if (index < miniGameIcons.size()) {
        SetActive(miniGameIcons[index], true);
    }
    if (index < miniGameIcons2.size()) {
        SetActive(miniGameIcons2[index], true);
    }
}

void MiniGameManager::OnFrame() {
    if (gameStarted && fingerLoopAnimation) {
        // The hint shows while nothing touches the screen and disappears during a press. Before
        // the start this is skipped, and the hint stays hidden as OnCreate left it.
        fingerLoopAnimation->SetActive(!Engine::Input::GetMouseButton(0) && Engine::Input::TouchCount() == 0);
    }
}

// A locked level is not opened here: the video is requested and the popup closes, even when no
// plugin binding exists.
void MiniGameManager::PlayMiniGameVideoButton() {
    if (IsMiniGameUnlocked()) {
        OpenMinigame();
        return;
    }
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::live_ops_unlocked);
    }
    if (auto* popup = BonusLevelPopup::Instance()) {
        popup->Hide();
    }
}

void MiniGameManager::OpenMinigame() {
    // The unlock is written on every opening, so a direct call to this method also unlocks the
    // selected level for good.
    Engine::Store::SetInt(UnlockKey(LevelSelectController::CurrentSelectedLevelIndex()), kUnlockedValue);
    if (auto* popup = BonusLevelPopup::Instance()) {
        popup->Hide();
    }
    GameManager::liveOps = true;
    if (auto* levels = LevelSelectController::Instance()) {
        levels->LoadLiveOpsScene();
    }
    if (auto* boards = BoardManager::Instance()) {
        // The current board has to be tested before ShowBoard asks for a different one; the
        // controls are hidden only when coming from the play menu.
        if (boards->CurrentBoardIs(Board::playMenu)) {
            boards->HideControlls();
        }
        boards->ShowBoard(Board::liveOps_playMenu);
    }
    ShowMiniGameUI();
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(SfxManager::ClipType::buttonDown);
    }
    Vibration::PlayMediumVibe(false);
}

void MiniGameManager::ShowMiniGameUI() {
    if (miniGamePanel) {
        miniGamePanel->object().SetActive(true);
    }
    SetActive(mainGamePlayPanel, false);
    if (patienceBarAnimation) {
        patienceBarAnimation->object().SetActive(true);
    }
    if (miniGamePanel) {
        miniGamePanel->Show();
    }
}

// With no registered mini-game the run state is still entered and gameStarted still set.
void MiniGameManager::StartMiniGame() {
    if (MiniGameBase::Instance) {
        MiniGameBase::Instance->StartMiniGame();
    }
    if (auto* game = GameManager::Instance()) {
        game->EnableGameplayState();
    }
    gameStarted = true;
}

void MiniGameManager::MiniGameFinished(bool isWin) {
    // The result is stored before SceneWin is called, so code reached from there already finds
    // this game's outcome. The call is made for a win and a loss alike.
    GameManager::win = isWin;
    if (auto* cars = NewCarCounterManager::Instance()) {
        if (auto* car = cars->CarScript()) {
            (void)car->SceneWin();
        }
    }
    if (miniGamePanel) {
        miniGamePanel->Hide();
    }
    SetActive(fingerLoopAnimation, false);
}

void MiniGameManager::SetPatienceBar(float value) {
    if (!patienceBar) {
        return;
    }
    patienceBar->fillAmount = value;
    // The bar is updated every frame while the clock runs, so the animation is enabled only when
    // idle; otherwise it would be triggered again each frame.
    const auto pulse = [this] {
        if (patienceBarAnimation && !patienceBarAnimation->isAnimating()) {
            patienceBarAnimation->Enable();
        }
    };
    // The limits belong to the upper band: exactly 0.35 is orange and exactly 0.6 is the default
    // look. With 4 seconds of patience, 1 second used gives 0.75 (default), 2 give 0.5 (orange)
    // and 3 give 0.25 (red).
    if (value < 0.35f) {
        SetPatienceLook(redPatienceSprite);
        pulse();
    } else if (value < 0.6f) {
        SetPatienceLook(orangePatienceSprite);
        pulse();
    } else if (value <= 1) {
        SetPatienceLook(defaultPatienceSprite);
    }
}

// Needs a non-null patienceBar, which SetPatienceBar has checked. An empty name or a picture that
// fails to load keeps the present look.
void MiniGameManager::SetPatienceLook(const std::string& picture) {
    if (picture.empty()) {
        return;
    }
    const auto* drawn = patienceBar->GetComponent<UiPicture>();
    Engine::Texture* texture = UiPicture::Load(picture, drawn ? drawn->pixelWidth : 128);
    // Most updates stay within one band, so an unchanged texture returns here without marking the
    // graphic dirty.
    if (texture == nullptr || patienceBar->sprite.texture == texture) {
        return;
    }
    patienceBar->sprite.texture = texture;
    patienceBar->SetVerticesDirty();
}

void MiniGameManager::SetTotalProgressBar(float value) {
    if (surgeryProgressLabel) {
        // The cast cuts off the fraction: 0.996 shows as 99%, so rounding never announces
        // completion early.
        surgeryProgressLabel->SetTextDirectly(std::to_string(static_cast<int>(100 * value)) + "%");
    }
}

// An inactive label is a free one, and the first free label takes the whole waiting sum. When all
// are busy the sum is kept: two shares of 50 then appear together as 100 on the next label shown.
void MiniGameManager::ShowCoin(Engine::Vec3 viewportPoint) {
    for (const auto& label : hitPoints) {
        if (!label || label->object().ActiveSelf()) {
            continue;
        }
        Engine::Vec3 at = canvas ? ViewportToCanvasPosition(*canvas, viewportPoint) : Engine::Vec3{};
        at.y += 100;
        // Fractions are dropped for display, and a share below 1 still shows as 1.
        const int amount = std::max(1, static_cast<int>(MiniGameBase::tmpCollectedReward));
        label->Show(at.x, at.y, std::to_string(amount), false, false);  // An anchored canvas position.
        MiniGameBase::tmpCollectedReward = 0;
        return;
    }
}

// Viewport coordinates run from 0 to 1, and the result is measured from the canvas centre. On a
// 1000 by 2000 canvas, (0.75, 0.5) becomes (250, 0).
Engine::Vec3 MiniGameManager::ViewportToCanvasPosition(const Engine::RectTransform& canvas, Engine::Vec3 viewportPoint) {
    const Engine::Vec2 size = canvas.Size();
    return {(viewportPoint.x - 0.5f) * size.x, (viewportPoint.y - 0.5f) * size.y, 0};
}

Engine::Vec2 MiniGameManager::WorldToCanvasPosition(const Engine::RectTransform& canvasRect,
                                                    const Engine::Camera& camera, Engine::Vec3 worldPosition) {
    const Engine::Vec3 viewport = camera.WorldToViewportPoint(worldPosition);
    const Engine::Vec2 size = canvasRect.Size();
    // Measures from the canvas pivot instead of a fixed centre. At width 800 and viewport x 0.25,
    // a pivot of 0 gives 200 and a pivot of 0.5 gives -200, the latter matching
    // ViewportToCanvasPosition.
    return {viewport.x * size.x - size.x * canvasRect.pivot.x, viewport.y * size.y - size.y * canvasRect.pivot.y};
}
