#pragma once
// The clinic's way into its doctor mini-games: the play menu's mini-game button, the unlock of each level's
// mini-game by a rewarded video, the bonus scene, the mini-game HUD (patience bar, progress, floating rewards,
// touch hint) and the hand-over of the outcome to the run.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Camera;
class Image;
class RectTransform;
}  // namespace Engine
namespace Vantorel::UI {
class Label;
}
class AnimatedObject;
class GuiRectAnim;
class HitPointAnim;

class MiniGameManager : public SceneSingleton<MiniGameManager> {
public:
    static constexpr int kUnlockedValue = 5;

    Engine::Ref<Engine::SceneObject> mainGamePlayPanel;
    Engine::Ref<GuiRectAnim> miniGamePanel;
    Engine::Ref<Engine::Image> patienceBar;
    // The bar's three looks, as pictures ("UI/Pictures/..."), drawn at the bar picture's width.
    std::string defaultPatienceSprite;  ///< Patience from 0.6.
    std::string orangePatienceSprite;   ///< From 0.35 up to 0.6.
    std::string redPatienceSprite;      ///< Below 0.35.
    Engine::Ref<AnimatedObject> patienceBarAnimation;
    Engine::Ref<Vantorel::UI::Label> surgeryProgressLabel;
    Engine::Ref<Engine::SceneObject> fingerLoopAnimation;  ///< Touch-and-hold hint; optional.
    Engine::Ref<Engine::SceneObject> buttonNotificationContent;
    Engine::Ref<Engine::SceneObject> videoIconButton;
    std::vector<Engine::Ref<Engine::SceneObject>> miniGameIcons;
    std::vector<Engine::Ref<Engine::SceneObject>> miniGameIcons2;
    std::vector<Engine::Ref<HitPointAnim>> hitPoints;
    Engine::Ref<Engine::RectTransform> canvas;
    Engine::Ref<Engine::SceneObject> minigameButton;
    Engine::Ref<Vantorel::UI::Label> buttonLabel;
    bool gameStarted = false;

    /// The stored key of a level's unlock.
    static std::string UnlockKey(int levelIndex);
    bool IsMiniGameUnlocked() const;
    /// Opens the mini-game when unlocked, else asks for a video and hides the bonus-level offer.
    void PlayMiniGameVideoButton();
    void OpenMinigame();
    void ShowMiniGameUI();
    /// Starts the current mini-game and puts the game into the run state.
    void StartMiniGame();
    void MiniGameFinished(bool isWin);
    void SetPatienceBar(float value);
    void SetTotalProgressBar(float value);
    void ShowCoin(Engine::Vec3 viewportPoint);

    static Engine::Vec3 ViewportToCanvasPosition(const Engine::RectTransform& canvas, Engine::Vec3 viewportPoint);
    static Engine::Vec2 WorldToCanvasPosition(const Engine::RectTransform& canvasRect, const Engine::Camera& camera,
                                              Engine::Vec3 worldPosition);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void RefreshIcons();
    void ShowLockState();
    void BoardShow(BoardManager::Board board);
    void LevelLoaded(const std::string& sceneName, bool success, const std::vector<Engine::SceneObject*>& roots);
    void SetPatienceLook(const std::string& picture);
    bool listensToBoards_ = false;
};
