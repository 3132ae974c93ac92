/*
 * Runs the result page that follows a race. The first showing of the result board goes through
 * OpenPage, which takes the outcome from the race controller and fixes the coin totals and car
 * progress, and then through BoardAnimation, which reveals them step by step. Later showings only
 * put the buttons back from the flags kept here. Coins leave the page through PayOut, which pays
 * once per opening, whether the collect button or the coin video asks first. Earned coins have to
 * be added before the page opens, because opening multiplies the total.
 */
#include "game/modes/match_race_result_screen.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/local_notification_binding.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/rate_me_controller.hpp"

ENGINE_TYPE(MatchRaceResultScreen, Engine::Component,
            FIELDS(COLLECT_BUTTON_DELAY_DEFAULT, unlockImageButtonSpeed, multiplierIndicator, panelAnims, victoryObjects,
                   gameOverObject, unlockImageButton, unlockImageButtonBackground, unlockImageButtonOutline,
                   unlockImageText, unlockImageAnim, unlockImageDoneAnims, rewardMultiplierObjects, rewardMultiplierTxt,
                   rewardTxts, rewardAnim, totalRewardAnim, getButtonTxts, getButtonAnim, continueButtonAnim,
                   videoButtonAnim, videoAdRewardAnim, coinsVideoButtonAnim, coinsVideoAdRewardAnim, coinsVideoRewardTxt,
                   coinsVideoMultiplierTxt, coinsEarnedVideoRewardTxt),
            METHODS(ButtonGet, ButtonContinue, ButtonVideoAd, CoinsButtonVideoAd));

namespace {

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;
using EventType = EventManager::EventType;

constexpr const char* kCollectDelayKey = "_GAME_RESULT_COLLECT_DELAY";
constexpr float kReviewCollectDelay = 0.5f;
constexpr double kCoinsVideoDelay = 1.25;  ///< Seconds the bar's slot animation plays before the video.

// Tests for input being held, not freshly pressed, so a finger kept down cuts short each wait that
// polls this.
bool PlayerHolds() {
    return Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0 || Engine::Input::AnyKey();
}

using Panels::Hide;
using Panels::HideNow;
using Panels::Show;

void SetTexts(const std::vector<Engine::Ref<Engine::Text>>& texts, const std::string& text) {
    for (const auto& label : texts) {
        if (label) {
            label->SetText(text);
        }
    }
}

// The sprite is assigned as a plain field, so the vertices are marked dirty for the image to be
// rebuilt with it.
void SetSprite(const Engine::Ref<Engine::Image>& image, const Engine::Sprite& sprite) {
    if (image) {
        image->sprite = sprite;
        image->SetVerticesDirty();
    }
}

}  // namespace

// Lifetime

void MatchRaceResultScreen::OnCreate() {
    SceneSingleton::OnCreate();
    for (const auto& panel : panelAnims) {
        if (panel) {
            panel->disableObjectOnHide = true;
            panel->HideImmediately();
        }
    }
}

// Subscribes to the board events, hides the panels that the reveal brings in later and arms the
// one-time opening.
void MatchRaceResultScreen::OnStart() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &MatchRaceResultScreen::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &MatchRaceResultScreen::HandleBoardHide);
    }
    for (const auto* panel : {&getButtonAnim, &continueButtonAnim, &videoAdRewardAnim, &unlockImageAnim, &rewardAnim,
                              &totalRewardAnim}) {
        HideNow(*panel);
    }
    showBoardAnimOnlyOnce_ = true;
}

void MatchRaceResultScreen::OnDestroy() {
    // Drops the subscriptions made in OnStart, so the board manager does not call into a destroyed
    // screen.
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
}

void MatchRaceResultScreen::AddEarnedCoins(int value) {
    // The sign is dropped: adding 50 and then -20 gives 70.
    coinsTotal_ += std::abs(value);
}

// Screens

void MatchRaceResultScreen::HandleBoardShow(Board board) {
    if (board != Board::resultPage) {
        return;
    }
    // The flag is cleared before opening because OpenPage must run once: a second run would
    // multiply coinsTotal_ again and allow another payout.
    if (showBoardAnimOnlyOnce_) {
        showBoardAnimOnlyOnce_ = false;
        OpenPage();
        return;
    }
    RestoreButtons();
}

bool MatchRaceResultScreen::OffersUnlockVideo() const {
    // No offer is made when this race alone already fills the bar, since the video's extra
    // progress would have nothing left to unlock.
    return videoButtonAnim && itsVictory_ && canUnlockAnyCar_ && !wasUnlockedCar_;
}

// Derives the visible buttons from videoAdWasUsed_ and coinsVideoAdWasUsed_, so a caller must
// bring those flags up to date first.
void MatchRaceResultScreen::RestoreButtons() {
    Show(unlockImageAnim);
    Show(rewardAnim);
    Show(totalRewardAnim);
    if (OffersUnlockVideo()) {
        if (videoAdWasUsed_) {
            Hide(videoButtonAnim);
        } else {
            Show(videoButtonAnim);
            EconomySounds::Play(Clip::buttonSlide);
        }
    }
    // After the coin video the collect button gives way to the continue button, which restarts the
    // level without paying.
    if (coinsVideoAdWasUsed_) {
        Hide(getButtonAnim);
        Hide(coinsVideoButtonAnim);
        Show(continueButtonAnim);
        Show(coinsVideoAdRewardAnim);
    } else {
        Show(getButtonAnim);
        Show(coinsVideoButtonAnim);
        Hide(continueButtonAnim);
    }
    EconomySounds::Play(Clip::buttonSlide);
}

void MatchRaceResultScreen::HandleBoardHide(Board board) {
    if (board != Board::resultPage) {
        return;
    }
    for (const auto* panel : {&videoButtonAnim, &videoAdRewardAnim, &coinsVideoButtonAnim, &coinsVideoAdRewardAnim,
                              &getButtonAnim, &continueButtonAnim}) {
        Hide(*panel);
    }
}

// Takes a fraction from 0 to 1, so 0.4 fills 40 percent of the image and is written as a
// percentage.
void MatchRaceResultScreen::ShowProgress(float progress) {
    if (unlockImageText) {
        unlockImageText->SetText(Engine::Format("{0:P0}", progress));
    }
    if (unlockImageButton) {
        unlockImageButton->SetFillAmount(progress);
    }
}

// Takes a snapshot of the race and works out every number before the reveal starts. Without a race
// controller the perfect count falls back to 1, the next car picture is empty and no progress is
// stored.
void MatchRaceResultScreen::OpenPage() {
    needToAddResultCoins_ = true;
    auto* race = CarTypeController::Instance();
    int perfects = 1;
    if (race) {
        itsVictory_ = race->ItsVictory();
        canUnlockAnyCar_ = race->CanUnlockAnyCar();
        currentLevel_ = race->CurrentLevel();
        currentLevelProgress_ = race->CurrentProgress_0_1();
        perfects = race->CurrentPerfects;
    }
    addLevelProgress_ = CarTypeController::AddLevelProgress_0_1(currentLevel_);
    // With 0.9 stored and 0.2 to add, the sum of 1.1 marks the car as unlocked by this race.
    wasUnlockedCar_ = currentLevelProgress_ + addLevelProgress_ >= 1;
    const auto next = race ? race->GetNextCarSprite() : Engine::Sprite{};
    SetSprite(unlockImageButton, next);
    SetSprite(unlockImageButtonBackground, next);
    SetSprite(unlockImageButtonOutline, next);
    ShowProgress(currentLevelProgress_);
    for (const auto& object : victoryObjects) {
        if (object) {
            object->SetActive(itsVictory_);
        }
    }
    if (gameOverObject) {
        gameOverObject->SetActive(!itsVictory_);
    }
    // Progress is stored at once, so it does not depend on the bar animation being watched to its
    // end. currentLevelProgress_ keeps the old value, which is where that animation starts.
    if (itsVictory_ && canUnlockAnyCar_ && race) {
        race->SetCurrentProgress_0_1(currentLevelProgress_ + addLevelProgress_);
    }
    // These texts show the coins before multiplication and so must be set before the total changes
    // below. With 300 coins and 3 perfects they read 300, the collect button reads 900 and the
    // first video offer is 2,700.
    SetTexts(rewardTxts, Engine::Format("{0:N0}", coinsTotal_));
    rewardMultiplier_ = perfects > 1 ? perfects : 1;
    coinsTotal_ *= rewardMultiplier_;
    if (rewardMultiplierTxt) {
        rewardMultiplierTxt->SetText(Engine::Format("X{0}", rewardMultiplier_));
    }
    const int objects = static_cast<int>(rewardMultiplierObjects.size());
    // A multiplier at or past the number of objects uses the last one: with 4 objects, a
    // multiplier of 6 turns on the fourth, while 2 turns on the second.
    if (objects > 0 && rewardMultiplier_ >= objects) {
        if (rewardMultiplierObjects.back()) {
            rewardMultiplierObjects.back()->SetActive(true);
        }
    } else {
        for (int i = 0; i < objects; ++i) {
            if (rewardMultiplierObjects[i]) {
                rewardMultiplierObjects[i]->SetActive(i == rewardMultiplier_ - 1);
            }
        }
    }
    // The video offer starts at no less than 2, so it beats plain collecting even after a race
    // with one perfect or none.
    coinsCurrentVideoMultiplier_ = perfects > 2 ? perfects : 2;
    coinsTotalVideoReward_ = coinsTotal_ * coinsCurrentVideoMultiplier_;
    RefreshCoinsVideoTexts();
    SetTexts(getButtonTxts, Engine::Format("{0:N0}", coinsTotal_));
    StopRoutine("BoardAnimation");
    StartRoutine(BoardAnimation(), "BoardAnimation");
}

void MatchRaceResultScreen::RefreshCoinsVideoTexts() {
    if (coinsVideoRewardTxt) {
        coinsVideoRewardTxt->SetText(Engine::Format("{0:N0}", coinsTotalVideoReward_));
    }
    if (coinsVideoMultiplierTxt) {
        coinsVideoMultiplierTxt->SetText(Engine::Format("X{0}", coinsCurrentVideoMultiplier_));
    }
    if (coinsEarnedVideoRewardTxt) {
        Utils::Localizations::SetTextParameter::SetValueTxt(coinsEarnedVideoRewardTxt.Get(),
                                                            Engine::Format("{0:N0}", coinsTotalVideoReward_), "EARNED: ",
                                                            "");
    }
}

// Called every frame while the indicator runs, so an unchanged multiplier returns before any text
// is rebuilt. The reward is computed from coinsTotal_ each time, so successive multipliers do not
// compound.
void MatchRaceResultScreen::SetCoinsVideoMultiplier(int multiplier) {
    if (multiplier == coinsCurrentVideoMultiplier_) {
        return;
    }
    coinsCurrentVideoMultiplier_ = multiplier;
    coinsTotalVideoReward_ = multiplier * coinsTotal_;
    RefreshCoinsVideoTexts();
}

// The reveal

Engine::Routine MatchRaceResultScreen::BoardAnimation() {
    co_await Engine::GameSeconds{0.5};
    const double from = Engine::Time::GameTime();
    while (true) {
        auto* race = CarTypeController::Instance();
        const bool finishing = race && race->IsFinishAnim();
        // Waits at least another 0.5 seconds, and longer while the finish animation runs. If that
        // animation ends after 0.3 seconds the wait still lasts 0.5, but held input ends it at the
        // next check.
        if (!(finishing || Engine::Time::GameTime() - from < 0.5) || PlayerHolds()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    EconomySounds::Play(Clip::resultPageShow);
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter();
    }
    // Runs beside the reveal and has no end of its own; CoinsButtonVideoAd stops it by name.
    StartRoutine(CoinsVideoMultiplierCor(), "CoinsVideoMultiplierCor");
    Panels::ShowAll(panelAnims);
    if (itsVictory_) {
        if (auto* rateMe = RateMeController::Instance()) {
            rateMe->TryForceRateMeOnNextAttempt();
        }
        // The level moves on only after a win. currentLevel_ still holds the level just raced, and
        // the progress step was computed from that.
        if (auto* race = CarTypeController::Instance()) {
            // A spoilt level at the top stays there.
            race->SetCurrentLevel(Engine::Math::AddSaturated(race->CurrentLevel(), 1));
        }
    }
    co_await Engine::GameSeconds{0.25};
    // The pause belongs to the panel, so a page without this panel does not wait for it.
    if (rewardAnim) {
        Show(rewardAnim);
        co_await Engine::GameSeconds{0.25};
    }
    if (totalRewardAnim) {
        Show(totalRewardAnim);
        co_await Engine::GameSeconds{0.25};
    }
    // With no car left to unlock there is only a pause. A win waits for the bar to fill before
    // going on, and a loss shows the bar at its old progress.
    if (!canUnlockAnyCar_) {
        co_await Engine::GameSeconds{0.375};
    } else if (itsVictory_) {
        co_await ImageAnimAdd(currentLevelProgress_, addLevelProgress_);
        co_await Engine::GameSeconds{0.125};
    } else {
        Show(unlockImageAnim);
        co_await Engine::GameSeconds{0.375};
    }
    LocalNotificationBinding::TryRegisterPush();
    if (OffersUnlockVideo()) {
        Show(videoButtonAnim);
        EconomySounds::Play(Clip::buttonSlide);
        co_await Engine::GameSeconds{0.5};
    }
    Show(coinsVideoButtonAnim);
    EconomySounds::Play(Clip::buttonSlide);
    // The remote value, or the default, sets how long the collect button trails the coin video
    // button. When the flag below is set, the delay is capped: 3 seconds becomes 0.5, while 0.2
    // stays. Zero or less means no wait.
    float delay = Utils::RemoteValue::GetParameter(kCollectDelayKey, COLLECT_BUTTON_DELAY_DEFAULT);
    if (QSPluginsBinding::isInReview) {
        delay = std::min(delay, kReviewCollectDelay);
    }
    if (delay > 0) {
        co_await Engine::GameSeconds{delay};
    }
    Show(getButtonAnim);
}

// Fills the bar from `current` by `added`, stopping at 1. It only draws; callers store the
// progress themselves.
Engine::Routine MatchRaceResultScreen::ImageAnimAdd(float current, float added) {
    const float target = Engine::Math::Clamp01(current + added);
    float c = current;
    ShowProgress(c);
    Show(unlockImageAnim);
    co_await Engine::GameSeconds{0.5};
    float pitch = 1;
    int frame = 0;
    bool toggle = false;
    while (c < target && !PlayerHolds()) {
        // The step is scaled by frame time and capped at the target. At a speed of 0.5, going from
        // 0.4 to 0.6 takes about 0.4 seconds at any frame rate.
        c = std::min(target, c + Engine::Time::Delta() * unlockImageButtonSpeed);
        ShowProgress(c);
        // Ticks on frames 0, 5, 10 and so on, alternating two sounds, with the pitch rising by
        // 0.01 each time.
        if (frame % 5 == 0) {
            Vibration::PlayMediumVibe(true);
            EconomySounds::Play(toggle ? Clip::resultPageTick : Clip::resultPageTick2, 1, pitch, 0, 0, false);
            toggle = !toggle;
            pitch += 0.01f;
        }
        ++frame;
        co_await Engine::NextFrame{};
    }
    // Held input leaves the loop early, so the final value is drawn here in either case.
    ShowProgress(target);
    if (target >= 1) {
        for (const auto& anim : unlockImageDoneAnims) {
            if (anim) {
                anim->Enable();
            }
        }
        EconomySounds::Play(Clip::upgrade);
    }
}

// Copies the indicator's multiplier into the offer every frame, so the texts follow it as it
// moves.
Engine::Routine MatchRaceResultScreen::CoinsVideoMultiplierCor() {
    while (true) {
        if (multiplierIndicator) {
            SetCoinsVideoMultiplier(multiplierIndicator->GetCurrentMultiplier());
        }
        co_await Engine::NextFrame{};
    }
}

// Buttons

void MatchRaceResultScreen::PayOut(int amount, int eventType, bool withAnim) {
    if (!needToAddResultCoins_) {
        return;
    }
    // Cleared before the coins are added, so a repeated press or a later video outcome neither
    // pays nor logs again.
    needToAddResultCoins_ = false;
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(amount, true, withAnim);
    }
    const auto type = static_cast<EventType>(eventType);
    // Plain collecting is logged with a multiplier of 1, although the perfect multiplier is
    // already inside the amount.
    EventManager::LogGetCoinsEvent(type, amount, type == EventType::RESULT_GET ? 1 : coinsCurrentVideoMultiplier_);
}

void MatchRaceResultScreen::ButtonGet() {
    EconomySounds::Play(Clip::buttonDown);
    PayOut(coinsTotal_, static_cast<int>(EventType::RESULT_GET), false);
    auto* game = GameManager::Instance();
    // A player who has used either video gets no interstitial on this restart.
    if (videoAdWasUsed_ || coinsVideoAdWasUsed_) {
        QSPluginsBinding::showInterstitialAd = false;
    } else if (game) {
        game->PrepareRateMeOrInterstitial();
    }
    if (game) {
        game->RestartLevel();
    }
}

void MatchRaceResultScreen::ButtonContinue() {
    EconomySounds::Play(Clip::buttonDown);
    QSPluginsBinding::showInterstitialAd = false;
    if (auto* game = GameManager::Instance()) {
        game->RestartLevel();
    }
}

void MatchRaceResultScreen::ButtonVideoAd() {
    EconomySounds::Play(Clip::buttonDown);
    StopRoutine("BoardAnimation");
    // Set before the request, so that a failure reported from inside ShowVideo can still clear it.
    videoAdWasUsed_ = true;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::unlock_level);
    }
}

void MatchRaceResultScreen::CoinsButtonVideoAd() {
    EconomySounds::Play(Clip::buttonDown);
    // Polling stops first, so the multiplier can't change any more once the player has pressed.
    StopRoutine("CoinsVideoMultiplierCor");
    StopRoutine("BoardAnimation");
    if (!multiplierIndicator || multiplierIndicator->MultiplierTypeID() <= 0) {
        RequestCoinsVideo();
        return;
    }
    multiplierIndicator->StopCounter(true);
    // Reads the stopped indicator one last time, since the polling routine is gone, and this fixes
    // the amount that the video pays.
    SetCoinsVideoMultiplier(multiplierIndicator->GetCurrentMultiplier());
    StartRoutine(DelayedCoinsVideo(), "DelayedCoinsVideo");
}

Engine::Routine MatchRaceResultScreen::DelayedCoinsVideo() {
    co_await Engine::GameSeconds{kCoinsVideoDelay};
    RequestCoinsVideo();
}

void MatchRaceResultScreen::RequestCoinsVideo() {
    coinsVideoAdWasUsed_ = true;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::result_page);
    }
}

// Video outcomes. Both video buttons stop the reveal, so each outcome puts the buttons back as a later showing of
// the page would: a ticket or a video that never started shows no board of its own.

void MatchRaceResultScreen::AddVideoReward() {
    Hide(videoButtonAnim);
    auto* race = CarTypeController::Instance();
    if (race) {
        currentLevelProgress_ = race->CurrentProgress_0_1();
        race->SetCurrentProgress_0_1(currentLevelProgress_ + addLevelProgress_);
    }
    StartRoutine(ImageAnimAdd(currentLevelProgress_, addLevelProgress_), "ImageAnimAdd");
    RestoreButtons();
}

void MatchRaceResultScreen::VideoAdCancelOrFail() {
    // Cleared before the restore, which would otherwise hide the video button instead of offering
    // it again.
    videoAdWasUsed_ = false;
    RestoreButtons();
}

void MatchRaceResultScreen::CoinsAddVideoReward() {
    if (multiplierIndicator) {
        multiplierIndicator->StopCounter(true);
        multiplierIndicator->DisableInputBlockers();
    }
    Hide(coinsVideoButtonAnim);
    // Pays the total fixed when the button was pressed. This uses up the single payout, so the
    // collect button can't pay on top of it.
    PayOut(coinsTotalVideoReward_, static_cast<int>(EventType::RESULT_MULTIPLIER), true);
    RestoreButtons();
}

void MatchRaceResultScreen::CoinsVideoAdCancelOrFail() {
    coinsVideoAdWasUsed_ = false;
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(true);
    }
    // Stopping by name before starting keeps a single polling routine, even if the old one is
    // still running.
    StopRoutine("CoinsVideoMultiplierCor");
    StartRoutine(CoinsVideoMultiplierCor(), "CoinsVideoMultiplierCor");
    RestoreButtons();
}
