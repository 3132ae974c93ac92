#pragma once
// The coins earned while the game was away.

#include <string_view>
#include <vector>

#include "game/bindings/event_manager.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Text;
}
class MultiplierIndicator;
class GuiRectAnim;

/// Welcomes a player back after more than a quarter of an hour away with the coins the garage earned meanwhile:
/// collect them, or watch a video that multiplies them. The moment the game was left is kept in "oets".
class OfflineEarningsManager : public SceneSingleton<OfflineEarningsManager> {
public:
    static constexpr std::string_view OfflineEarningsTimeStartKey = "oets";
    static constexpr std::string_view TryShowOfflineEarningsCorName = "TryShowOfflineEarningsCor";
    static constexpr int MinSecondsAway = 900;

    /// The offer was shown from the play menu since the app started.
    static inline bool showedFromStartInThisSession = false;

    Engine::Ref<MultiplierIndicator> multiplierIndicator;
    Engine::Ref<Engine::Text> videoRewardTxt;  ///< The reward of the video.
    Engine::Ref<Engine::Text> multiplierTxt;   ///< "x" and the multiplier.
    std::vector<Engine::Ref<Engine::Text>> rewardTxts;
    Engine::Ref<GuiRectAnim> earnedVideoRewardAnim;  ///< Confirms the video's reward.
    Engine::Ref<Engine::Text> earnedVideoRewardTxt;
    int currentMultiplier = 4;
    std::vector<BoardManager::Board> boardsToCheckingVideo = {BoardManager::Board::playMenu,
                                                              BoardManager::Board::liveOps_playMenu};
    std::vector<BoardManager::Board> ignoreOnBoards = {
        BoardManager::Board::offlineEarnings, BoardManager::Board::waitForPM, BoardManager::Board::gamePlay,
        BoardManager::Board::gamePlayLO,      BoardManager::Board::rateMe,    BoardManager::Board::resultPage};
    float coinsForEachSecond = 0.27777776f;  ///< 1000 coins an hour.

    /// The scene's manager, set up on first use.
    static OfflineEarningsManager* Instance();

    /// The coin multiplier of the vehicle upgrades; never below 0.001.
    static float CoinsMultiplier();
    /// UTC seconds when the game was last left or the last offer collected; 0 never.
    static int OfflineEarningsTimeStart();
    static void SetOfflineEarningsTimeStart(int seconds);

    bool CanShowOfflineEarnings() const;
    void TryShowOfflineEarnings(bool itsFromStart);
    /// The offer's two buttons.
    void ButtonGet();
    void ButtonWatchAd();
    /// Results of the offer's video, routed by the ad binding.
    void AddVideoReward();
    void VideoAdCancelOrFail();
    /// Pays coins x multiplier into the game's wallet.
    static void AddCoins(int coins, int multiplier, EventManager::EventType eventType);

    int OfflineEarningCoinsValue() const { return offlineEarningCoinsValue; }
    int OfflineEarningBonusCoinsValue() const { return offlineEarningBonusCoinsValue; }
    int OfflineEarningsTotalCoinsValue() const { return offlineEarningsTotalCoinsValue; }
    bool ShowAfterVideoWatched() const { return showAfterVideoWatched; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnQuit() override;

private:
    void SetUpOnce();
    void HookGameManager();
    void GameInited();
    void ApplicationPaused(bool paused);
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void ShowBoard();
    void ComputeOffer();
    void ShowOffer();
    void RequestVideo();
    void HideAfter(float seconds);
    void HideNow();
    Engine::Routine TryShowOfflineEarningsCor(bool itsFromStart);

    int offlineEarningCoinsValue = 0;
    int offlineEarningBonusCoinsValue = 0;
    int offlineEarningsTotalCoinsValue = 0;
    BoardManager::Board boardToBack = BoardManager::Board::playMenu;
    bool showAfterVideoWatched = false;
    bool awaked = false;
    bool gameHooked = false;
};
