#pragma once
// Before a car-type race: the level's vehicle types as a row of buttons, and re-rolls of the level for coins, for a
// rewarded video or for a legendary video that builds it around the terrains' legendary types. Each re-roll spins
// the buttons like a slot machine until they settle on the new level's vehicles.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class BoardAnim;
class CarTypeButton;
class GuiRectAnim;

class ChunkPicker : public SceneSingleton<ChunkPicker> {
public:
    /// Set when a type is unlocked: the next showing in this scene re-rolls at once.
    static inline bool ForceShowPickerAnimation = false;

    bool COINS_BUTTON_STATE_VALUE = true;
    bool showOnMenu = false;  ///< Also on the play menu; always on the level-select screen.
    Engine::Ref<Engine::SceneObject> coinsButtonParent;
    Engine::Ref<Engine::SceneObject> videoButtonParent;
    Engine::Ref<Engine::Transform> buttonsParent;
    Engine::Ref<AnimatedObject> blinkAnim;
    std::vector<Engine::Ref<Engine::Text>> priceTexts;
    std::vector<Engine::Ref<GuiRectAnim>> panelAnims;
    std::vector<Engine::Ref<GuiRectAnim>> gameplayAnims;
    int startPrice = 1000;           ///< Coins of the first re-roll.
    float buttonsAnimTime = 1;       ///< Seconds of spinning.
    float buttonsAnimDeltaTime = 0.075f;
    float pitch = 1;
    float pitchDelta = 0.01f;
    int usedPrice = 0;  ///< Coins re-rolls bought in this scene.

    int CoinsPrice() const;
    bool IsShowed() const { return isShowed_; }
    bool IsPickingAnim() const { return isPickingAnim_; }
    bool ItsLegendaryVideo() const { return itsLegendaryVideo_; }
    bool ShortAnim() const { return shortAnim_; }
    const std::vector<Engine::Ref<CarTypeButton>>& Buttons() const { return buttons_; }

    void ButtonCoins();
    void ButtonVideo() { ShowVideo(false); }
    void ButtonLegendaryVideo() { ShowVideo(true); }
    void ButtonPlay();
    void VideoSucces();
    void VideoFail();

    void PickNewLevels();
    void ShowBoard();
    void HideBoard();
    void RefreshButtons();
    void RefreshPrices();
    void ShowPickerAnimation();
    void CreateSpritesPool();

    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowVideo(bool legendary);
    void AllVideoOnMenuPlayAreCached();
    void StopSpin();
    void SetButtonPicture(int index, const Engine::Sprite& sprite);
    Engine::Sprite PoolPictureFor(const Engine::Sprite& current, const Engine::Sprite& target) const;
    Engine::Routine StartUp();
    Engine::Routine Spin();
    Engine::Routine Settle();
    Engine::Routine DelayedPlay();

    bool isShowed_ = false;
    bool isPickingAnim_ = false;
    bool shortAnim_ = false;
    bool itsLegendaryVideo_ = false;
    bool tickToggle_ = false;
    Engine::Vec2 coinsButtonSize_;
    Engine::Ref<Engine::RectTransform> coinsButtonRect_;
    Engine::Ref<Engine::RectTransform> videoButtonRect_;
    std::vector<Engine::Ref<CarTypeButton>> buttons_;
    std::vector<Engine::Sprite> buttonsSprites_;
    std::vector<Engine::Ref<AnimatedObject>> buttonsAnims_;
    std::vector<Engine::Sprite> spritePool_;
    BoardManager::Board lastBoard_ = BoardManager::Board::none;
    Engine::Ref<BoardAnim> menuBoard_;
    Engine::RoutineHandle spin_;
    Engine::RoutineHandle settle_;
};
