#pragma once
// The result board of a bonus-level mission.

#include <string>
#include <vector>

#include "game/bindings/event_manager.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Text;
}  // namespace Engine

class GuiRectAnim;

/// The result board of a bonus-level mission: what the mission pays, a video that multiplies it, and the way on to
/// the next mission or out of the mode.
class LiveOpsResultScreenController : public SceneSingleton<LiveOpsResultScreenController> {
public:
    std::vector<std::string> failGameTitleKeys{"almost", "not bad", "try again", "so close", "nice try",
                                               "keep shooting"};
    Engine::Ref<GuiRectAnim> getButtonAnim;
    Engine::Ref<GuiRectAnim> videoButtonAnim;
    Engine::Ref<GuiRectAnim> videoAdRewardAnim;
    Engine::Ref<GuiRectAnim> continueButtonAnim;
    Engine::Ref<GuiRectAnim> boardAnim;
    Engine::Ref<Engine::Text> congratulationsText;
    std::vector<Engine::Ref<Engine::Text>> getButtonTxt;
    Engine::Ref<Engine::Text> videoRewardTxt;
    Engine::Ref<Engine::Text> videoMultiplierTxt;
    Engine::Ref<Engine::Text> nextRewardTxt;
    Engine::Ref<Engine::Text> earnedVideoRewardTxt;
    Engine::Ref<Engine::SceneObject> nextRewardObject;
    Engine::Ref<Engine::SceneObject> missionsCompletedObject;
    int currentVideoMultiplier = 6;

    static inline int lastFailTitleIndex = -1;

    void ShowResultPage();
    void HideResultPage();
    void SetFailTitle();
    void AddResultCoins(EventManager::EventType type, bool withCoinsAnim);
    void AddCoinsForVideo(EventManager::EventType type, bool withCoinsAnim);
    void ButtonGet();
    void ButtonVideoAd();
    void ButtonContinue();
    void AddVideoReward();
    void VideoAdCancelOrFail();
    int TotalGetReward() const { return totalGetReward; }
    int TotalVideoReward() const { return totalVideoReward; }
    bool NeedToAddResultCoins() const { return needToAddResultCoins; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    Engine::Routine HandleShowBoardCor();
    void PayOnce(int amount, EventManager::EventType type, int multiplier, bool withCoinsAnim);
    void LeaveOrRestart();

    bool showBoardAnimOnlyOnce = true;
    bool videoAdWasUsed = false;
    int totalReward = 0;
    int totalBonus = 0;
    int totalVideoReward = 0;
    int totalGetReward = 0;
    bool needToAddResultCoins = false;
    bool boardsHooked_ = false;
};
