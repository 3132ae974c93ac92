#pragma once
// The result page of a bonus-level run: it pays the coins picked up, times the multiplier gates passed, plus a
// bonus, offers a video multiplier, and leaves the bonus level. The page pays once, whichever payment comes first,
// and every way off it reloads the scene.

#include <vector>

#include "engine/core/object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Text;
class SceneObject;
}  // namespace Engine
class GuiRectAnim;
class MultiplierIndicator;

/// What a bonus-level run earned, with the offer to multiply it.
class BonusLevelResultPage : public SceneSingleton<BonusLevelResultPage> {
public:
    Engine::Ref<MultiplierIndicator> multiplierIndicator;
    Engine::Ref<GuiRectAnim> multiplierContentAnim;
    Engine::Ref<GuiRectAnim> getButtonAnim;
    Engine::Ref<GuiRectAnim> videoButtonAnim;
    Engine::Ref<GuiRectAnim> videoAdRewardAnim;
    Engine::Ref<GuiRectAnim> continueButtonAnim;
    Engine::Ref<GuiRectAnim> boardAnim;
    Engine::Ref<Engine::SceneObject> winParticle;  ///< Shown after a fully completed doctor mini-game.
    bool showBoardAnimOnlyOnce = false;            ///< The next showing is the first.
    bool videoAdWasUsed = false;
    Engine::Ref<Engine::Text> congratulationsText;
    std::vector<Engine::Ref<Engine::Text>> getButtonTxt;
    Engine::Ref<Engine::Text> videoRewardTxt;
    Engine::Ref<Engine::Text> videoMultiplierTxt;
    Engine::Ref<Engine::Text> earnedVideoRewardTxt;
    Engine::Ref<Engine::Text> collectedCoinsTxt;
    Engine::Ref<Engine::Text> collectedRewardTxt;
    Engine::Ref<Engine::Text> collectedBonusTxt;
    bool forceRateMe = true;
    int totalMultiplier = 1;
    int totalReward = 0;
    int totalBonus = 0;
    int currentVideoMultiplier = 6;
    int totalVideoReward = 0;
    int totalGetReward = 0;
    bool needToAddResultCoins = false;  ///< Nothing paid yet.

    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void ShowResultPage();
    void HideResultPage();
    void ButtonGet();
    void ButtonContinue();
    void ButtonVideoAd();
    void ButtonVideoAdAction();
    void AddVideoReward();
    void VideoAdCancelOrFail();
    void AddResultCoins(EventManager::EventType eventType, bool withCoinsAnim);
    void AddCoinsForVideo(EventManager::EventType eventType, bool withCoinsAnim);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine HandleShowBoardCor();
    void ComputeReward();
    void WriteVideoTexts(bool plainEarned);
    void ShowButtons(bool afterVideo);
    bool subscribed_ = false;
};
