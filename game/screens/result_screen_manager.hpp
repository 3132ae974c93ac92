#pragma once
// The result page of a run. During the run the vehicle and the stunt points feed it the raw reward and the
// distance; when the page first shows it works out the final reward, the best score, the title and the status
// lines and the multiplier offered for a video, unlocks the next level on a win and reveals it all step by step
// (result_screen_manager_reveal.cpp). Every way off the page pays at most once and reloads the scene for the next
// run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class GuiImageAnim;
class GuiRectAnim;
class LevelVariantBar;
class MultiplierIndicator;
class PlaceListIndicator;
class ResultPageParticleController;
class Window_Confetti;

/// The page after a run: what it earned, counted up, and the buttons to collect, multiply or go on.
class ResultScreenManager : public Engine::Component {
public:
    static inline Engine::Event<bool> OnResultPageShowEvent;  ///< The reveal starts; true on a won run.
    static constexpr int DEFAULT_MULTIPLIER_MIN = 3;
    static constexpr int DEFAULT_MULTIPLIER_MAX = 4;
    static constexpr std::string_view BoardAnimationName = "BoardAnimation";

    float COLLECT_BUTTON_DELAY_DEFAULT = 0.75f;  ///< Seconds.
    bool showAnimations = true;                  ///< Count the numbers up; otherwise the reveal skips by default.
    bool forceShowProgressBarAnim = false;
    bool showMultiplierWithDistance = false;
    bool useOpponentIndicatorController = false;
    float distanceAnimDuration = 0.5f;  ///< Target seconds of each count.
    float rewardAnimDuration = 0.25f;
    float bonusAnimDuration = 0.25f;
    float rewardGemsAnimDuration = 0.25f;
    std::vector<Engine::Ref<AnimatedObject>> starsAnims;
    std::vector<Engine::Ref<Engine::SceneObject>> starsReachedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> levelIconsObjects;
    Engine::Ref<GuiRectAnim> distanceAnim;
    Engine::Ref<Engine::Text> distanceTxt;
    Engine::Ref<GuiRectAnim> rewardAnim;
    Engine::Ref<Engine::Text> rewardTxt;
    Engine::Ref<GuiRectAnim> bonusAnim;
    Engine::Ref<Engine::Text> bonusTxt;
    Engine::Ref<GuiRectAnim> hiscoreAnim;
    Engine::Ref<Engine::Text> hiscoreTxt;
    std::vector<Engine::Ref<Engine::SceneObject>> bonusObjects;
    Engine::Ref<GuiRectAnim> rewardGemsAnim;  ///< Gems are given only with this set.
    Engine::Ref<Engine::Text> rewardGemsTxt;
    Engine::Ref<PlaceListIndicator> resultPlaceIndicatorOrigin;
    std::vector<Engine::Ref<PlaceListIndicator>> placeListIndicators;
    Engine::Ref<Engine::Text> titleTxt;
    Engine::Ref<Engine::Image> progressBarImageFill;
    Engine::Ref<Engine::SceneObject> barPointerNormal;
    Engine::Ref<Engine::SceneObject> barPointerCrash;
    float barPointerDelay = 0;     ///< Real seconds before the distance count.
    float barPointerEndDelay = 0;  ///< Real seconds after it.
    Engine::Ref<Engine::Transform> barPointer;
    Engine::Ref<Engine::Transform> barPointer0;
    Engine::Ref<Engine::Transform> barPointer1;
    std::vector<Engine::Ref<AnimatedObject>> barStartAnims;
    std::vector<Engine::Ref<AnimatedObject>> barEndAnims;
    Engine::Ref<Engine::Image> barTargetEnabled;
    Engine::Ref<Engine::SceneObject> winObject;
    Engine::Ref<Engine::SceneObject> failObject;
    std::vector<Engine::Ref<Engine::SceneObject>> winObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> failObjects;
    Engine::Ref<GuiImageAnim> winImageAnimObject;
    Engine::Ref<GuiRectAnim> nextLevelAnim;
    Engine::Ref<GuiRectAnim> nextLevel2Anim;
    Engine::Ref<Engine::Text> nextLevelTxt;
    std::vector<Engine::Ref<Engine::SceneObject>> nextLevelNormalContents;
    std::vector<Engine::Ref<Engine::SceneObject>> nextLevelVideoContents;
    std::vector<Engine::Ref<Engine::Image>> resultPageGetButtonBgImage;
    std::vector<Engine::Color> resultPageGetButtonBgImageDefaultColors;
    Engine::Ref<MultiplierIndicator> multiplierIndicator;
    Engine::Ref<GuiRectAnim> multiplierContentAnim;
    Engine::Ref<GuiRectAnim> getButtonAnim;
    Engine::Ref<GuiRectAnim> videoButtonAnim;  ///< The rewarded-video button; `show` while offered.
    Engine::Ref<GuiRectAnim> downGradientAnim;
    Engine::Ref<GuiRectAnim> continueButtonAnim;
    Engine::Ref<GuiRectAnim> videoAdRewardAnim;
    Engine::Ref<Engine::Transform> getButtonTransformDelta;
    Engine::Ref<Engine::Transform> nextLevelButtonTransformDelta;
    int currentVideoMultiplier = 4;
    int totalVideoReward = 0;
    Engine::Ref<Engine::Text> videoRewardTxt;
    Engine::Ref<Engine::Text> videoMultiplierTxt;
    Engine::Ref<Engine::Text> earnedVideoRewardTxt;
    std::vector<Engine::Ref<Engine::Text>> getButtonTxts;
    Engine::Ref<ResultPageParticleController> resultPageParticleController;
    Engine::Ref<Window_Confetti> confetti;
    std::vector<Engine::Ref<Engine::SceneObject>> additionalConfetti;
    Engine::Ref<Engine::SceneObject> slappingHero;
    Engine::Ref<Engine::SceneObject> yellowBar;
    Engine::Ref<GuiImageAnim> levelWinBgAnim;
    std::vector<Engine::Ref<GuiRectAnim>> superHeroGUI;
    Engine::Ref<GuiRectAnim> startResultScreenAnimation;
    Engine::Ref<LevelVariantBar> levelVariantBar;
    bool useNextLevelProgressAnim = false;  ///< Progress counts level stages, not distance.
    bool useSimpleProgressImage = false;
    float nextImageButtonSpeed = 0.5f;  ///< Fill a second.
    Engine::Ref<Engine::Image> nextImageButton;
    Engine::Ref<Engine::Image> nextImageButtonBackground;
    Engine::Ref<Engine::Text> nextImageText;
    Engine::Ref<Engine::Text> distanceLeftText;
    int firstTotalRewardFloor = 100;  ///< Metres of the 2D car's first distance tier.
    int secondTotalRewardFloor = 100;
    std::string goLabelKey = "go";
    std::string comingSoonLabelKey = "coming_soon";
    std::string ShowContinueButtonAfterInterstitialCorName = "ShowContinueButtonAfterInterstitialCor";

    // The run.
    int totalReward = 0;  ///< Coins of the run, then the reward part of the total.
    int totalBonus = 0;
    int totalDistance = 0;  ///< Whole metres.
    int totalBonusByCar = 0;
    int totalGemsReward = 0;
    float _ep = -1001;  ///< The track's end, cached; below -1000 not worked out yet.
    bool itsFreeRewardVideo = false;
    bool showBoardAnimOnlyOnce = false;
    bool itsCarWithMoreCoinsBonus = false;
    bool firstTimeLevelUnlocked = false;
    bool allLevelsAndVariantsWasUnlocked = false;
    bool finishedLevel = false;
    bool interstitialWasTryShowing = false;
    bool needToAddResultCoins = false;
    bool needToAddResultCoinsForVideo = false;
    bool videoWasHidePopup = false;
    bool videoAdWasUsed = false;
    bool needToIncreaseCurrentLevelIndex = false;

    static ResultScreenManager* Instance();

    // Fed during the run.
    void AddTotalReward(int value);
    void AddTotalGemsReward(int value);
    void AddDistanceToTotalReward();
    void SetTotalDistance(int value) { totalDistance = value; }
    int TotalReward() const { return totalReward; }
    int TotalGemsReward() const { return totalGemsReward; }
    /// Reward + bonus + vehicle bonus, wrapping like the 32-bit sum it is.
    int Total() const;
    void ShowConfetti(float duration);
    void SetResultPageParticles(bool state);
    float Progress01();
    float Progress01(float vehiclePos);
    float endPos();
    static int BestScore();
    static void SetBestScore(int value);

    // The screen and its buttons.
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void ShowResultPage();
    void HideResultPage();
    void ButtonGet();
    void ButtonContinue();
    void ButtonVideoAd();
    void ButtonVideoAdAction();
    void ButtonNextLevel();
    void LoadNextLevel();
    void ButtonNextLevelForVideoSuccess() { LoadNextLevel(); }
    void AddVideoReward();
    void VideoAdCancelOrFail();
    void AddResultCoins(EventManager::EventType eventType, bool withCoinsAnim);
    void AddCoinsForVideo(EventManager::EventType eventType, bool withCoinsAnim);
    void UpdateNextLevelButton();
    void SetNextLevelButtonContents();
    void UpdateGetButtonBg();
    void ShowContinueButtonAfterInterstitial(bool withDelay, bool canShowVideoContent);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    // The first showing, in steps.
    void PrepareRun();
    void ShowWinState();
    void ApplyCarBonus();
    void ClearTexts();
    void StartBoardAnimation();
    void ComputeReward();
    void ComputeRewardPath();
    void ApplyEarningsBooster();
    void ApplyUpgradeTopUp();
    void DrawVideoMultiplier();
    void WriteGetButtonTexts();
    void UnlockOnWin();
    void WriteVideoTexts();
    void WriteBestScore();
    void WriteTitle();
    void WriteStatusLine();
    float PlayerZ() const;
    /// A fight's page: the run covered no distance, so the distance, its bar and the best distance are left out.
    void HideDistanceRows();

    // The button rows.
    void LayOutAfterVideo();
    void LayOutFreshPage();
    void MoveButtonsAside();
    void AdvanceLevel();
    void Leave();
    Engine::Routine ShowContinueButtonAfterInterstitialCor(bool withDelay);
    Engine::Routine DelayedVideoAdAction(float seconds);

    // The reveal (result_screen_manager_reveal.cpp).
    Engine::Routine BoardAnimation();
    void SetUpLooks();
    Engine::Routine Intro();
    void PrepareCounting();
    Engine::Routine CollectOnFirstTap();
    Engine::Routine CountDistance();
    Engine::Routine CountRewards();
    void ShowBestAndStars();
    Engine::Routine FillStageProgress();
    Engine::Routine Count(int value, float duration, Engine::Ref<Engine::Text> text);
    Engine::Routine Tick();
    Engine::Routine RevealButtonsClassic();
    Engine::Routine RevealButtonsForStages();
    void InputCheck();
    void Offer();
    void PlacePointer(float progress);
    void ShowDistanceText(int value);
    void FillStandings();
    void FinishRevealAtOnce();

    bool fightResult_ = false;  ///< The page is a fight's: no distance to show.

    // One run of the reveal.
    int targetVal = 0;
    int vibraCount = 0;
    bool skip = false;
    bool waitForReleaseInput = false;
    float pitch = 1;
    float pitchDelta = 0.01f;
    bool pitchMark = false;
    int animSteep = 0;
    float nextProgress = 0;
    float targetNextProgress = 0;
    bool bgColorsTaken_ = false;
};
