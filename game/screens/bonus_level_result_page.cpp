/*
 * Works out what a bonus-level run earned, shows it and pays it out. When the result board is
 * shown, a routine waits, slides the page in and, on the first showing only, calls
 * `ShowResultPage` to compute the amounts and arm the payment. Later showings just bring back the
 * buttons that fit `videoAdWasUsed`. The plain payment and the video payment share
 * `needToAddResultCoins`: the first one clears it, and the other then does nothing. The multiplier
 * bar can still change the video amount until the video is requested.
 */
#include "game/screens/bonus_level_result_page.hpp"

#include <algorithm>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/bonus_caterpillar.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "game/screens/screen_sounds.hpp"

namespace {
using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Clip = ScreenSounds::Clip;

/// The doctor games pay the mini-game's collected reward, split into reward and bonus.
inline constexpr MultiProject::VariantSet kMiniGameRewardVariants{MultiProjectTypeEnum::Pemvaro};
/// The amount after the video stands alone, without "EARNED: ", when the page first shows.
inline constexpr MultiProject::VariantSet kPlainEarnedTextVariants{MultiProjectTypeEnum::Yarrowen,
                                                                   MultiProjectTypeEnum::Krosswen};
/// The same once the multiplier bar has chosen.
inline constexpr MultiProject::VariantSet kPlainEarnedTextAfterBarVariants{
    MultiProjectTypeEnum::Virelle,  MultiProjectTypeEnum::Yarrowen, MultiProjectTypeEnum::Nimbrel,
    MultiProjectTypeEnum::Talvessa, MultiProjectTypeEnum::Mirobel,  MultiProjectTypeEnum::Zephon,
    MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Pemvaro,  MultiProjectTypeEnum::Istrand,
    MultiProjectTypeEnum::Olvenna,  MultiProjectTypeEnum::Hestrel,  MultiProjectTypeEnum::Bralvin,
    MultiProjectTypeEnum::Krosswen, MultiProjectTypeEnum::Lorquin,  MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Seftavi,  MultiProjectTypeEnum::Gravold,  MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Fennoch,  MultiProjectTypeEnum::Quarlin};

// Applied before the split into reward and bonus, so a collected reward of 40 is split as if it
// were 100.
constexpr int kMinMiniGameReward = 100;
constexpr double kFirstShowSeconds = 1.5;   // Real time before the page comes in.
constexpr double kLaterShowSeconds = 0.25;  // Real time when it comes back.
constexpr float kVideoAfterBarSeconds = 1.25f;  // Game time: the bar's stop animation plays first.
constexpr const char* kEarnedPrefix = "EARNED: ";

std::string Grouped(int value) {
    return Engine::Format("{0:N0}", value);
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

ENGINE_TYPE(BonusLevelResultPage, Engine::Component,
            FIELDS(multiplierIndicator, multiplierContentAnim, getButtonAnim, videoButtonAnim, videoAdRewardAnim,
                   continueButtonAnim, boardAnim, winParticle, congratulationsText, getButtonTxt, videoRewardTxt,
                   videoMultiplierTxt, earnedVideoRewardTxt, collectedCoinsTxt, collectedRewardTxt, collectedBonusTxt,
                   forceRateMe, currentVideoMultiplier),
            METHODS(ButtonGet, ButtonContinue, ButtonVideoAd, ButtonVideoAdAction));

void BonusLevelResultPage::OnStart() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &BonusLevelResultPage::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &BonusLevelResultPage::HandleBoardHide);
        subscribed_ = true;
    }
    // Everything starts out of sight, because the page comes in only after the delay in
    // `HandleShowBoardCor`.
    for (const auto* panel : {&getButtonAnim, &videoButtonAnim, &videoAdRewardAnim, &continueButtonAnim, &boardAnim}) {
        Panels::HideNow(*panel);
    }
    showBoardAnimOnlyOnce = true;
}

// The manager is looked up again instead of being kept, since it may already be gone when the
// scene is torn down.
void BonusLevelResultPage::OnDestroy() {
    if (!subscribed_) {
        return;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &BonusLevelResultPage::HandleBoardShow);
        boards->OnBoardHide.Remove(*this, &BonusLevelResultPage::HandleBoardHide);
    }
}

void BonusLevelResultPage::HandleBoardShow(Board board) {
    if (board != Board::liveOps_resultPage) {
        return;
    }
    // Stops a routine still waiting from an earlier showing, so two of them never slide the panels
    // at once. The name has to match the one given to `StartRoutine` below.
    StopRoutine("HandleShowBoardCor");
    StartRoutine(HandleShowBoardCor(), "HandleShowBoardCor");
}

void BonusLevelResultPage::HandleBoardHide(Board board) {
    if (board == Board::liveOps_resultPage) {
        HideResultPage();
    }
}

// The first-showing flag is read before the wait but cleared only after it. If the board is shown
// again during the first 1.5 seconds, the restarted routine therefore still counts as the first
// and the rewards are still computed.
Engine::Routine BonusLevelResultPage::HandleShowBoardCor() {
    const bool first = showBoardAnimOnlyOnce;
    co_await Engine::RealSeconds{first ? kFirstShowSeconds : kLaterShowSeconds};
    Panels::Slide(boardAnim, true);
    if (first) {
        showBoardAnimOnlyOnce = false;
        ShowResultPage();
    }
    // The first showing offers the Get and video buttons whatever the flag says; a later one
    // offers Continue if a video was requested and not cancelled.
    ShowButtons(!first && videoAdWasUsed);
    Panels::Slide(multiplierContentAnim, true);
}

// Swaps two pairs: Get with the video button before a video, Continue with the video reward after
// it. One of each pair's panels slides out as the other's slides in.
void BonusLevelResultPage::ShowButtons(bool afterVideo) {
    Panels::Slide(getButtonAnim, !afterVideo);
    Panels::Slide(continueButtonAnim, afterVideo);
    ScreenSounds::Play(Clip::buttonSlide);
    Panels::Slide(videoButtonAnim, !afterVideo);
    Panels::Slide(videoAdRewardAnim, afterVideo);
}

void BonusLevelResultPage::HideResultPage() {
    Panels::Slide(multiplierContentAnim, false);
    Panels::Slide(videoButtonAnim, false);
    Panels::Slide(getButtonAnim, false);
    Panels::Slide(videoAdRewardAnim, false);
    Panels::Slide(continueButtonAnim, false);
}

// Fills `totalMultiplier`, `totalReward` and `totalBonus`. `totalReward` is still without the
// multiplier here; `ShowResultPage` applies it afterwards, which is why the mini-game branch sets
// the multiplier to 1.
void BonusLevelResultPage::ComputeReward() {
    if (kMiniGameRewardVariants.HasCurrent()) {
        totalMultiplier = 1;
        const float r = std::max(static_cast<float>(kMinMiniGameReward), MiniGameBase::collectedReward);
        // `q` is the bonus share, between half and three quarters. With `r` = 200 and `q` = 0.625
        // the reward is 75 and the bonus 125. Both parts are cut to whole coins, so they can add
        // up to one less than `r`: 101 gives 37 and 63.
        const float q = Engine::Random::Range(0.5f, 0.75f);
        totalReward = static_cast<int>(r * (1 - q));
        totalBonus = static_cast<int>(q * r);
        if (winParticle && MiniGameBase::MiniGameProgress >= 1) {
            winParticle->SetActive(true);
        }
        return;
    }
    // A multiplier of 0 would wipe out the picked-up coins, so it counts as 1.
    totalMultiplier = std::max(1, BonusCaterpillarController::multiplier);
    totalReward = BonusLevelCoin::totalCoinsReward;
    const auto* upgrades = CarParameterManager::Instance();
    const float multiplier = upgrades ? upgrades->GetCurrentCoinMultiplier() : 1.0f;
    // The bonus is taken from the coins before the gate multiplier, so the gates raise the reward
    // but not the bonus. Without an upgrade manager it equals the coins.
    totalBonus = Engine::Math::RoundToInt(multiplier * static_cast<float>(totalReward));
}

// Runs once per page, on the first showing. Running it again would draw a new random split, arm a
// second payment and move the level variant on once more.
void BonusLevelResultPage::ShowResultPage() {
    ScreenSounds::Play(Clip::resultPageShow);
    ComputeReward();
    // For 120 coins, a gate multiplier of 3 and a coin multiplier of 1.5, the bonus is 180 and the
    // reward 360. Get then pays 540, and a video multiplier of 6 makes the video amount 3240.
    totalReward = totalMultiplier * totalReward;
    totalVideoReward = currentVideoMultiplier * (totalBonus + totalReward);
    totalGetReward = totalBonus + totalReward;
    // Arms the payment only now that both amounts are set; before this, either payment method
    // returns without paying.
    needToAddResultCoins = true;
    WriteVideoTexts(kPlainEarnedTextVariants.HasCurrent());
    for (const auto& text : getButtonTxt) {
        SetText(text, Grouped(totalGetReward));
    }
    if (forceRateMe) {
        if (auto* rateMe = RateMeController::Instance()) {
            rateMe->TryForceRateMeOnNextAttempt();
        }
    }
    if (auto* levels = LevelSelectController::Instance()) {
        levels->SetNextVariantIndex();
    }
    SetText(collectedCoinsTxt, Grouped(BonusLevelCoin::coinsMultiplier));
    SetText(collectedRewardTxt, Grouped(totalReward));
    SetText(collectedBonusTxt, Grouped(totalBonus));
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(totalGetReward);
    }
}

// Called when the page first shows and again after the bar has chosen, each time with its own
// variant set. A plain text gets the bare number; otherwise the localization helper receives the
// number together with the prefix.
void BonusLevelResultPage::WriteVideoTexts(bool plainEarned) {
    SetText(videoRewardTxt, Grouped(totalVideoReward));
    SetText(videoMultiplierTxt, "x" + std::to_string(currentVideoMultiplier));
    if (!earnedVideoRewardTxt) {
        return;
    }
    if (plainEarned) {
        earnedVideoRewardTxt->SetText(Grouped(totalVideoReward));
    } else {
        Utils::Localizations::SetTextParameter::SetValueTxt(earnedVideoRewardTxt.Get(), totalVideoReward,
                                                            kEarnedPrefix);
    }
}

// Pays the amount without the video multiplier and logs it with a multiplier of 1. The flag is
// cleared before the wallet is called, so a second press finds nothing left to pay.
void BonusLevelResultPage::AddResultCoins(EventManager::EventType eventType, bool withCoinsAnim) {
    if (!needToAddResultCoins) {
        return;
    }
    needToAddResultCoins = false;
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(totalGetReward, true, withCoinsAnim);
    }
    EventManager::LogGetCoinsEvent(eventType, totalGetReward, 1);
}

// Pays the video amount instead of the plain one, not on top of it, because `totalVideoReward`
// already contains it: 3240 replaces 540 in the example above.
void BonusLevelResultPage::AddCoinsForVideo(EventManager::EventType eventType, bool withCoinsAnim) {
    if (!needToAddResultCoins) {
        return;
    }
    needToAddResultCoins = false;
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(totalVideoReward, true, withCoinsAnim);
    }
    EventManager::LogGetCoinsEvent(eventType, totalVideoReward, currentVideoMultiplier);
}

// The coins are added before the exit is requested, because leaving reloads the scene and this
// page goes with it.
void BonusLevelResultPage::ButtonGet() {
    ScreenSounds::Play(Clip::buttonDown);
    AddResultCoins(EventManager::EventType::LIVE_OPS_RESULT_GET, false);
    if (auto* manager = GameManager::Instance()) {
        manager->PrepareRateMeOrInterstitial();
        manager->ButtonExitLiveOps(true);
    }
}

// Adds no coins: this button is offered after a video, whose reward goes through `AddVideoReward`.
// The interstitial flag is cleared before the exit, where `ButtonGet` prepares a rating request or
// an interstitial.
void BonusLevelResultPage::ButtonContinue() {
    ScreenSounds::Play(Clip::buttonDown);
    QSPluginsBinding::showInterstitialAd = false;
    if (auto* manager = GameManager::Instance()) {
        manager->ButtonExitLiveOps(true);
    }
}

void BonusLevelResultPage::ButtonVideoAd() {
    ScreenSounds::Play(Clip::buttonDown);
    // With a multiplier bar, the press stops it and takes its value in place of the preset one.
    // The amount has to be worked out again before the video, since that is what gets paid: a bar
    // stopped at 3 turns 540 into 1620.
    if (multiplierIndicator && multiplierIndicator->multiplierTypeID > 0) {
        multiplierIndicator->StopCounter(true);
        currentVideoMultiplier = multiplierIndicator->GetCurrentMultiplier();
        totalVideoReward = currentVideoMultiplier * (totalReward + totalBonus);
        WriteVideoTexts(kPlainEarnedTextAfterBarVariants.HasCurrent());
        CallLater("ButtonVideoAdAction", kVideoAfterBarSeconds, [this] { ButtonVideoAdAction(); });
        return;
    }
    ButtonVideoAdAction();
}

void BonusLevelResultPage::ButtonVideoAdAction() {
    // Set before the video starts, so that if the board is shown again afterwards it comes back
    // with Continue. `VideoAdCancelOrFail` takes it back.
    videoAdWasUsed = true;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::live_ops_result);
    }
}

// Stops the bar before paying, so the multiplier on display no longer moves, and withdraws the
// video button so the offer cannot be taken twice.
void BonusLevelResultPage::AddVideoReward() {
    if (multiplierIndicator) {
        multiplierIndicator->StopCounter(true);
        multiplierIndicator->DisableInputBlockers();
    }
    Panels::Slide(multiplierContentAnim, true);
    Panels::Slide(videoButtonAnim, false);
    AddCoinsForVideo(EventManager::EventType::LIVE_OPS_RESULT_MULTIPLIER, true);
}

void BonusLevelResultPage::VideoAdCancelOrFail() {
    // The panels return only while this board is current; otherwise they would slide in over
    // another one. The flag and the bar are reset in either case.
    if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(Board::liveOps_resultPage)) {
        Panels::Slide(videoButtonAnim, true);
        Panels::Slide(multiplierContentAnim, true);
    }
    // The payment flag is left alone, so after a failed video Get still pays the plain amount.
    videoAdWasUsed = false;
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(true);
    }
}
