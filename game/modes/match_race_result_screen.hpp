/*
 * Gathers the widgets, tunable timings and running state of one result page, reached through its
 * scene singleton. Outside code feeds it through the coin and multiplier setters, the button
 * handlers and the video callbacks, and reads it back through const getters. The two video offers
 * run in parallel, each with its own button, reward callback, cancel-or-fail callback and used
 * flag, so a change to one usually has a counterpart in the other. Board show and hide handlers
 * and the routines stay private.
 */
#pragma once
// The result page of the car-type race: victory or defeat, the race's coins multiplied by its perfect count, the
// bar towards the next vehicle type, and the choices: take the coins, a video for the multiplier bar's factor, or
// (after a win) a video that adds the level's unlock progress once more.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
// References are all this header holds of these classes, so their names suffice; a source that
// uses the objects includes the full headers.
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;
class GuiRectAnim;
class MultiplierIndicator;

class MatchRaceResultScreen : public SceneSingleton<MatchRaceResultScreen> {
public:
    float COLLECT_BUTTON_DELAY_DEFAULT = 0.75f;  ///< Seconds before Get shows.
    // At 0.4 a second, a gain of 0.2 takes half a second and a bar filled from 0 to 1 takes 2.5
    // seconds.
    float unlockImageButtonSpeed = 0.4f;         ///< Unlock progress a second while the bar fills.

    Engine::Ref<MultiplierIndicator> multiplierIndicator;
    std::vector<Engine::Ref<GuiRectAnim>> panelAnims;
    std::vector<Engine::Ref<Engine::SceneObject>> victoryObjects;
    Engine::Ref<Engine::SceneObject> gameOverObject;
    Engine::Ref<Engine::Image> unlockImageButton;
    Engine::Ref<Engine::Image> unlockImageButtonBackground;
    Engine::Ref<Engine::Image> unlockImageButtonOutline;
    Engine::Ref<Engine::Text> unlockImageText;
    Engine::Ref<GuiRectAnim> unlockImageAnim;
    std::vector<Engine::Ref<AnimatedObject>> unlockImageDoneAnims;
    std::vector<Engine::Ref<Engine::SceneObject>> rewardMultiplierObjects;
    Engine::Ref<Engine::Text> rewardMultiplierTxt;
    std::vector<Engine::Ref<Engine::Text>> rewardTxts;
    Engine::Ref<GuiRectAnim> rewardAnim;
    Engine::Ref<GuiRectAnim> totalRewardAnim;
    std::vector<Engine::Ref<Engine::Text>> getButtonTxts;
    Engine::Ref<GuiRectAnim> getButtonAnim;
    Engine::Ref<GuiRectAnim> continueButtonAnim;
    Engine::Ref<GuiRectAnim> videoButtonAnim;
    Engine::Ref<GuiRectAnim> videoAdRewardAnim;
    Engine::Ref<GuiRectAnim> coinsVideoButtonAnim;
    Engine::Ref<GuiRectAnim> coinsVideoAdRewardAnim;
    Engine::Ref<Engine::Text> coinsVideoRewardTxt;
    Engine::Ref<Engine::Text> coinsVideoMultiplierTxt;
    Engine::Ref<Engine::Text> coinsEarnedVideoRewardTxt;

    // The getters return copies, so a caller can't alter the page's state through them.
    int CoinsTotal() const { return coinsTotal_; }
    int RewardMultiplier() const { return rewardMultiplier_; }
    int CoinsCurrentVideoMultiplier() const { return coinsCurrentVideoMultiplier_; }
    int CoinsTotalVideoReward() const { return coinsTotalVideoReward_; }
    bool WasUnlockedCar() const { return wasUnlockedCar_; }
    bool VideoAdWasUsed() const { return videoAdWasUsed_; }
    bool CoinsVideoAdWasUsed() const { return coinsVideoAdWasUsed_; }
    int CurrentLevel() const { return currentLevel_; }

    void AddEarnedCoins(int value);
    void SetCoinsVideoMultiplier(int multiplier);

    void ButtonGet();
    void ButtonContinue();
    void ButtonVideoAd();
    void CoinsButtonVideoAd();
    void AddVideoReward();
    void VideoAdCancelOrFail();
    void CoinsAddVideoReward();
    void CoinsVideoAdCancelOrFail();

protected:
    // An override replaces the base's version: whatever SceneSingleton does in its own OnCreate
    // runs only if this one calls it.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // Board is nested in BoardManager, and a nested type can't be declared ahead without its
    // class, hence the full include above.
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void OpenPage();
    void RestoreButtons();
    bool OffersUnlockVideo() const;
    void ShowProgress(float progress);
    void RefreshCoinsVideoTexts();
    void PayOut(int amount, int eventType, bool withAnim);
    void RequestCoinsVideo();
    Engine::Routine BoardAnimation();
    // Both numbers are passed by value and so live in the routine's own frame, unaffected by later
    // changes to the fields.
    Engine::Routine ImageAnimAdd(float current, float added);
    Engine::Routine CoinsVideoMultiplierCor();
    Engine::Routine DelayedCoinsVideo();

    int coinsTotal_ = 0;
    // Starts at -1, which no real multiplier takes, so "not set yet" can be told from a factor of
    // 0 or 1. The video multiplier below starts the same way.
    int rewardMultiplier_ = -1;
    int coinsCurrentVideoMultiplier_ = -1;
    int coinsTotalVideoReward_ = 0;
    bool needToAddResultCoins_ = false;
    // One flag for each offer, so using one video doesn't mark the other as used.
    bool videoAdWasUsed_ = false;
    bool coinsVideoAdWasUsed_ = false;
    int currentLevel_ = 0;
    float currentLevelProgress_ = 0;
    float addLevelProgress_ = 0;
    bool itsVictory_ = false;
    bool canUnlockAnyCar_ = false;
    bool wasUnlockedCar_ = false;
    bool showBoardAnimOnlyOnce_ = false;
};
