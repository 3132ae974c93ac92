/*
 * Runs the page that ends a run. OnStart subscribes to the board events, and the first showing of
 * the result board goes through ShowResultPage, which settles win or loss, works out the reward,
 * writes the texts and unlocks what comes next. Later showings only arrange the buttons, steered
 * by flags the button handlers and the video's outcome leave behind. The coin payments and the
 * step to the next level sit behind one-shot flags that ShowResultPage arms, so several buttons
 * can lead to the same action without repeating it. The paths off the page end in Leave, after the
 * payment and the level step they call for.
 */
#include "game/screens/result_screen_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/scene_lookup.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/level_variants.hpp"
#include "game/level/scene_target.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/level_variant_bar.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "game/screens/result_page_effects.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/result_screens.hpp"
#include "game/screens/screen_sounds.hpp"
#include "game/screens/window_confetti.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using Board = BoardManager::Board;
using Engine::Random;
using Type = MultiProject::MultiProjectTypeEnum;
using namespace ResultScreens;

ENGINE_TYPE(ResultScreenManager, Engine::Component,
            FIELDS(COLLECT_BUTTON_DELAY_DEFAULT, showAnimations, forceShowProgressBarAnim, showMultiplierWithDistance,
                   useOpponentIndicatorController, distanceAnimDuration, rewardAnimDuration, bonusAnimDuration,
                   rewardGemsAnimDuration, starsAnims, starsReachedObjects, levelIconsObjects, distanceAnim,
                   distanceTxt, rewardAnim, rewardTxt, bonusAnim, bonusTxt, hiscoreAnim, hiscoreTxt, bonusObjects,
                   rewardGemsAnim, rewardGemsTxt, titleTxt, progressBarImageFill, barPointerNormal, barPointerCrash,
                   barPointerDelay, barPointerEndDelay, barPointer, barPointer0, barPointer1, barStartAnims,
                   barEndAnims, barTargetEnabled, winObject, failObject, winObjects, failObjects, winImageAnimObject,
                   nextLevelAnim, nextLevel2Anim, nextLevelTxt, nextLevelNormalContents, nextLevelVideoContents,
                   resultPageGetButtonBgImage, multiplierIndicator, multiplierContentAnim, getButtonAnim,
                   videoButtonAnim, downGradientAnim, continueButtonAnim, videoAdRewardAnim, getButtonTransformDelta,
                   nextLevelButtonTransformDelta, currentVideoMultiplier, videoRewardTxt, videoMultiplierTxt,
                   earnedVideoRewardTxt, getButtonTxts, resultPageParticleController, confetti, additionalConfetti,
                   slappingHero, yellowBar, levelWinBgAnim, superHeroGUI, startResultScreenAnimation, levelVariantBar,
                   useNextLevelProgressAnim, useSimpleProgressImage, nextImageButtonSpeed, nextImageButton,
                   nextImageButtonBackground, nextImageText, distanceLeftText, firstTotalRewardFloor,
                   secondTotalRewardFloor, goLabelKey, comingSoonLabelKey, resultPlaceIndicatorOrigin),
            METHODS(ButtonGet, ButtonContinue, ButtonVideoAd, ButtonNextLevel));

namespace {

/// The stages of the loaded level; 1 without a stage list.
int StageCount() {
    // The result is at least 1, so Progress01 can divide by it.
    const auto* stages = LevelVariants::Instance();
    return stages && stages->VariantCount() > 0 ? stages->VariantCount() : 1;
}

// Extreme mode keeps its record under a key of its own, so neither mode overwrites the other's.
constexpr std::string_view kBestScoreKey = "bestScore";
constexpr std::string_view kBestScoreExtremeKey = "bestScoreE";
constexpr float kWinConfettiSeconds = 6;
constexpr float kCarBonusShare = 0.2f;         ///< Of the bonus, for a vehicle that earns more.
constexpr Engine::Vec3 kGetAside{-275, 0, 0};  ///< Where the Get button goes when two buttons share the row.
constexpr Engine::Vec3 kNextAside{-275, -190, 0};

using Panels::Hide;
using Panels::Show;
// An empty reference is skipped, so a scene may leave optional objects unset. The list version
// below relies on this for its entries.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        SetActive(object, active);
    }
}

/// Half to even, in double precision.
int NearestEven(double value) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The clamp comes before the
    // cast because casting an out-of-range double to int is undefined.
    const double rounded = std::nearbyint(value);
    return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}
/// The fraction dropped toward zero, saturating.
int WholePart(double value) {
    // 2.7 becomes 2 and -2.7 becomes -2, where a floor would give -3.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}
/// A random whole number from `lo` to `hi`, both included; `lo` when the range is empty.
int RandomBetween(int lo, int hi) {
    // The integer Range leaves out its upper end, hence the + 1: RandomBetween(1, 3) asks for
    // Range(1, 4) and gets 1, 2 or 3.
    return hi <= lo ? lo : Random::Range(lo, hi + 1);
}
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
/// `part / whole` in 0..1; 0 for a track without an end.
float Share(float part, float whole) {
    // 30 of 120 gives 0.25, and a part beyond the whole gives 1. The -1 that endPos() returns when
    // it finds no end counts as a track without an end, so the share is 0.
    return whole > 0 ? Clamp01(part / whole) : 0.0f;
}

bool Won(const ResultScreenManager& page) {
    return page.finishedLevel;
}

}  // namespace

ResultScreenManager* ResultScreenManager::Instance() {
    return SceneLookup<ResultScreenManager, true>::Find();
}

// Subscribes to the board events that drive the page and hides the buttons at once, so none is on
// screen before a layout asks for it.
void ResultScreenManager::OnStart() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &ResultScreenManager::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &ResultScreenManager::HandleBoardHide);
    }
    for (const auto& panel : {getButtonAnim, continueButtonAnim, videoAdRewardAnim, downGradientAnim}) {
        if (panel) {
            panel->HideImmediately();
        }
    }
    // Arms the one-time branch in HandleBoardShow: the next showing of the result board computes
    // everything, and the ones after it only arrange buttons.
    showBoardAnimOnlyOnce = true;
    for (const auto& panel : superHeroGUI) {
        if (panel) {
            panel->HideImmediately();
            panel->object().SetActive(false);
        }
    }
}

// Undoes the two subscriptions made in OnStart, so the boards keep no handlers of a destroyed
// page.
void ResultScreenManager::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
}

// ---- Fed during the run ----

void ResultScreenManager::AddTotalReward(int value) {
    // The sign is dropped, so -40 adds 40. INT32_MIN has no positive counterpart in int and
    // std::abs would overflow on it, so it counts as INT32_MAX.
    totalReward += value == INT32_MIN ? INT32_MAX : std::abs(value);
}

void ResultScreenManager::AddTotalGemsReward(int value) {
    // Gems are counted only on a page that has a gem row. AddResultCoins tests the same field
    // before it pays them.
    if (rewardGemsAnim) {
        totalGemsReward += value == INT32_MIN ? INT32_MAX : std::abs(value);
    }
}

// Pays by bands: 3 per unit up to the first floor, 2 per unit across the second band and 1 per
// unit beyond. secondTotalRewardFloor is the width of the second band, not a distance from the
// start. With floors 100 and 200, a distance of 350 gives 300 + 400 + 50 = 750.
void ResultScreenManager::AddDistanceToTotalReward() {
    const int d = totalDistance;
    const int f1 = firstTotalRewardFloor;
    const int f2 = secondTotalRewardFloor;
    if (d < f1) {
        AddTotalReward(3 * d);
    } else if (d - f1 < f2) {
        AddTotalReward(3 * f1 + 2 * (d - f1));
    } else {
        AddTotalReward(3 * f1 + 2 * f2 + (d - f1 - f2));
    }
}

// The one sum behind the Get button's text, the coins paid and the base of the video reward, so
// the amounts shown and paid agree. It is added as unsigned because signed overflow is undefined
// while unsigned addition wraps.
int ResultScreenManager::Total() const {
    const auto sum =
        static_cast<uint32_t>(totalReward) + static_cast<uint32_t>(totalBonus) + static_cast<uint32_t>(totalBonusByCar);
    return static_cast<int32_t>(sum);
}

void ResultScreenManager::ShowConfetti(float duration) {
    if (confetti) {
        confetti->Show(duration);
    }
    SetActive(additionalConfetti, true);
}

void ResultScreenManager::SetResultPageParticles(bool state) {
    if (!resultPageParticleController) {
        return;
    }
    if (state) {
        resultPageParticleController->Enable();
    } else {
        resultPageParticleController->Disable();
    }
}

// A won run counts as full, whatever distance was recorded.
float ResultScreenManager::Progress01() {
    return finishedLevel ? 1.0f : Progress01(static_cast<float>(totalDistance));
}

float ResultScreenManager::Progress01(float vehiclePos) {
    // In this mode progress counts stages and ignores vehiclePos. The index starts at 0, so the
    // second of four stages gives (1 + 1) / 4 = 0.5.
    if (useNextLevelProgressAnim) {
        const int count = StageCount();
        return count > 0 ? Clamp01((static_cast<float>(LevelSelectController::CurrentVariantIndex()) + 1) / count) : 0.0f;
    }
    return Share(vehiclePos, endPos());
}

// Finds where the track ends and keeps the answer in _ep; a value below -1000 means no search has
// been made yet. The sources are tried in a fixed order: the gameplay animation, the run's own
// distance for one project type, the scene target, the finish target and last the finish trigger.
float ResultScreenManager::endPos() {
    if (_ep >= -1000) {
        return _ep;
    }
    if (GameplayAnimController::IsInstanceNotNull()) {
        _ep = GameplayAnimController::Instance()->AnimDistance();
        return _ep;
    }
    // For a won run of this type the end is where the run stopped, so the distance divided by the
    // end comes out as the whole way.
    if (MultiProject::IsCurrent(Type::Cadriel) && finishedLevel) {
        _ep = static_cast<float>(totalDistance);
        return _ep;
    }
    // -1 stands for no end found. The later lookups run only while the value is negative, and if
    // none of them succeeds -1 stays cached, so the scene is not searched again.
    _ep = -1;
    const SceneTarget* target =
        SceneTarget::Ins() ? SceneTarget::Ins() : Engine::SceneObject::FindFirst<SceneTarget>();
    if (target) {
        _ep = target->EndPos().z;
    }
    if (_ep < 0) {
        if (const auto* finish = FinishTarget::Instance()) {
            _ep = finish->transform().Position().z;
        }
    }
    if (_ep < 0) {
        if (const auto* trigger = Engine::SceneObject::FindFirst<FinishTrigger>()) {
            // A position set on the trigger as an override wins over the trigger's own place.
            _ep = trigger->overrideEndPosition ? trigger->overrideEndPosition->Position().z
                                               : trigger->transform().Position().z;
        }
    }
    return _ep;
}

// A missing entry reads as 0, so the first run with any positive distance becomes a record.
int ResultScreenManager::BestScore() {
    return Engine::Store::GetInt(ExtremeModeController::IsExtreme() ? kBestScoreExtremeKey : kBestScoreKey, 0);
}

// Must choose the key the same way as BestScore, or a record would be written where it is never
// read.
void ResultScreenManager::SetBestScore(int value) {
    Engine::Store::SetInt(ExtremeModeController::IsExtreme() ? kBestScoreExtremeKey : kBestScoreKey, value);
}

// ---- The first showing ----

void ResultScreenManager::ShowResultPage() {
    // The order of the steps matters. ShowWinState sets finishedLevel, which the reward, the
    // unlock and the titles read. ApplyCarBonus decides whether ComputeReward adds the vehicle's
    // share. The texts for the buttons and the video come after ComputeReward because they are
    // built from Total(), and the video texts also need the multiplier drawn just before them.
    fightResult_ = FighterController::IsFightScene();
    PrepareRun();
    ShowWinState();
    if (fightResult_) {
        HideDistanceRows();
    }
    // Arms the one-shot flags: the plain reward, the video reward and the step to the next level
    // can each happen once from here.
    needToAddResultCoins = true;
    needToAddResultCoinsForVideo = true;
    needToIncreaseCurrentLevelIndex = true;
    ApplyCarBonus();
    ClearTexts();
    // WriteBestScore also stores a new record, so a fight, or a page without this text, leaves the
    // saved best score untouched.
    if (hiscoreTxt && !fightResult_) {
        WriteBestScore();
    }
    StartBoardAnimation();
    ComputeReward();
    WriteGetButtonTexts();
    if (finishedLevel) {
        UnlockOnWin();
    }
    DrawVideoMultiplier();
    WriteTitle();
    WriteVideoTexts();
    if (distanceLeftText) {
        WriteStatusLine();
    }
}

// Sets the page up before the outcome is known. It does not read finishedLevel, which ShowWinState
// fills in afterwards.
void ResultScreenManager::PrepareRun() {
    QSPluginsBinding::wasWatchedVideoOnResultPage = false;
    // Asked once and kept, so the video button, its delay and the next-level button all act on the
    // same answer for as long as the page is open.
    itsFreeRewardVideo = QSPluginsBinding::ItsFreeRV();
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->HideAirCoins();
    }
    if (rewardGemsAnim) {
        // A skipped level earns a single gem, a played one 1 to 3.
        AddTotalGemsReward(GameManager::skipWasUsed ? 1 : RandomBetween(1, 3));
    }
    // Puts the time scale back to 1, whatever the run left it at.
    Engine::Time::SetScale(1);
    ScreenSounds::Play(ScreenSounds::Clip::resultPageShow);
    UpdateNextLevelButton();
    // The progress picture starts empty with a matching 0 percent label, ready to be filled.
    if (useNextLevelProgressAnim || useSimpleProgressImage) {
        if (nextImageButton) {
            nextImageButton->SetFillAmount(0);
        }
        ResultTexts::SetPlain(nextImageText.Get(), Engine::Format("{0:P0}", 0.0));
    }
}

void ResultScreenManager::ShowWinState() {
    // Any one of the three signals makes the run a win. From here on the page reads finishedLevel
    // and does not ask the triggers again.
    finishedLevel = FinishTrigger::IsDone || FinishTarget::IsDone || GameManager::win;
    if (finishedLevel) {
        ShowConfetti(kWinConfettiSeconds);
    }
    SetActive(winObject, finishedLevel);
    SetActive(winObjects, finishedLevel);
    SetActive(failObject, !finishedLevel);
    SetActive(failObjects, !finishedLevel);
    if (finishedLevel && winImageAnimObject) {
        winImageAnimObject->Show();
    }
    // The bar takes either the index of the current stage or a share of the way from 0 to 1. With
    // the share, a win is passed as a full bar.
    if (levelVariantBar) {
        if (useNextLevelProgressAnim) {
            levelVariantBar->Init(finishedLevel, LevelSelectController::CurrentVariantIndex());
        } else {
            levelVariantBar->Init(finishedLevel, finishedLevel ? 1.0f : Progress01(static_cast<float>(totalDistance)));
        }
    }
}

// Only decides whether the vehicle or the character earns extra and shows the matching rows;
// ComputeReward works out the amount. The characters are asked only when the roster has not
// already said yes.
void ResultScreenManager::ApplyCarBonus() {
    auto* roster = NewCarCounterManager::Instance();
    itsCarWithMoreCoinsBonus = roster && roster->CanAddMoreCoins();
    if (auto* characters = CharacterManager::Instance(); !itsCarWithMoreCoinsBonus && characters) {
        itsCarWithMoreCoinsBonus = characters->CanAddMoreCoins();
    }
    SetActive(bonusObjects, itsCarWithMoreCoinsBonus);
}

void ResultScreenManager::ClearTexts() {
    for (const auto& text : {rewardTxt, bonusTxt, rewardGemsTxt, distanceTxt}) {
        ResultTexts::SetPlain(text.Get(), "");
    }
}

void ResultScreenManager::StartBoardAnimation() {
    // Stopping by name first keeps two reveals from running over the same rows.
    StopRoutine(BoardAnimationName);
    StartRoutine(BoardAnimation(), std::string(BoardAnimationName));
}

// The order sets the amounts. The booster comes before the vehicle's share, so that share is taken
// from the boosted bonus: 50 doubled to 100 gives 20. The top-up comes last because it compares
// the price with the finished Total(), and what it adds does not raise the vehicle's share.
void ResultScreenManager::ComputeReward() {
    ComputeRewardPath();
    ApplyEarningsBooster();
    totalBonusByCar = itsCarWithMoreCoinsBonus ? NearestEven(static_cast<float>(totalBonus) * kCarBonusShare) : 0;
    ApplyUpgradeTopUp();
}

// Fills totalReward and totalBonus by one of several formulas, depending on the project. Three
// factors take part: f from the level, r from the remote settings and m from the upgrades; m is 1
// when there is no upgrade manager.
void ResultScreenManager::ComputeRewardPath() {
    const float f = LevelSelectController::CurrentLevelSettings().CoinBonusMultiplierPerLevel();
    const float r = Utils::RemoteValue::GetParameter("_GAME_END_COIN_MULTIPLIER", 1.0f);
    const auto* upgrades = CarParameterManager::Instance();
    const float m = upgrades ? upgrades->GetCurrentCoinMultiplier() : 1.0f;
    const bool won = Won(*this);
    if (k2DCarVariants.HasCurrent()) {
        const auto* upgrades2D = Car2DParameters::Instance();
        const float m2 = upgrades2D ? upgrades2D->GetCurrentCoinMultiplier(-1) : 1.0f;
        // The reward stays as collected and the bonus is added on top. With f 0.5, m2 2, r 1 and a
        // reward of 100, the bonus is 100.
        totalBonus = NearestEven(f * ((m2 * static_cast<float>(totalReward)) * r));
    } else if (MultiProject::IsCurrent(Type::Pemvaro) && won) {
        const int average = upgrades ? upgrades->GetAverageUpgradePrice() : 0;
        // This win is paid by the average upgrade price, raised by up to about 5 percent, and not
        // by what was collected. The sum is then split: with s = 1000 and q = 0.625 the bonus is
        // 625 and the reward 375. Both parts are cut to whole coins, so together they can fall one
        // short of s.
        const float s = Random::Range(1.0f, 1.05f) * static_cast<float>(WholePart(r * static_cast<float>(average)));
        const float q = Random::Range(0.5f, 0.75f);
        totalBonus = WholePart(q * s);
        totalReward = WholePart((1 - q) * s);
    } else if (kLevelScaledRewardVariants.HasCurrent() || MultiProject::IsCurrent(Type::Pemvaro)) {
        // The reward is scaled by the level number first, and the bonus is taken from the scaled
        // value. r is already inside totalReward by then, so the bonus formula leaves it out. With
        // a reward of 100 on level 3, r 1, f 0.5 and m 1, the reward becomes 300 and the bonus
        // 150.
        totalReward =
            WholePart(static_cast<float>(totalReward) * static_cast<float>(LevelSelectController::TotalLevelID()) * r);
        totalBonus = NearestEven(f * (m * static_cast<float>(totalReward)));
    } else {
        totalBonus = NearestEven(f * ((m * static_cast<float>(totalReward)) * r));
        // On the first attempt the computed amounts are replaced by drawn ones. The second draw is
        // the whole sum, 1550 to 1649, and the bonus is taken out of it: a bonus of 600 and a sum
        // of 1600 leave a reward of 1000.
        if (MultiProject::IsCurrent(Type::Krosswen) && GameManager::AttemptsCounter() <= 1) {
            totalBonus = RandomBetween(550, 649);
            totalReward = RandomBetween(1550, 1649) - totalBonus;
        }
    }
}

void ResultScreenManager::ApplyEarningsBooster() {
    const auto* booster = DoubleEarningsManager::Instance();
    if (!booster || !booster->DoubleEarningsIsOn()) {
        return;
    }
    // Any setting other than triple counts as double. The products are formed as unsigned, so a
    // very large reward wraps instead of running into undefined signed overflow.
    const int factor = booster->multiplierValue == DoubleEarningsManager::MultiplierValue::triple ? 3 : 2;
    totalReward = static_cast<int32_t>(static_cast<uint32_t>(totalReward) * factor);
    totalBonus = static_cast<int32_t>(static_cast<uint32_t>(totalBonus) * factor);
}

// Lifts the bonus on early levels so that the wallet plus this reward covers the cheapest upgrade.
// It does nothing after a skip, when the remote switch is off, or past the level limit, which is 5
// by default.
void ResultScreenManager::ApplyUpgradeTopUp() {
    if (GameManager::skipWasUsed || !Utils::RemoteValue::GetParameter("_GAME_UPGRADE_AFTER_EVERY_JUMP", true) ||
        LevelSelectController::TotalLevelID() >
            Utils::RemoteValue::GetParameter("_GAME_UPGRADE_AFTER_EVERY_JUMP_TO_LEVEL", 5)) {
        return;
    }
    int64_t need = 0;
    if (const auto* upgrades = CarParameterManager::Instance()) {
        // One coin above the price is asked for. The sum is made in 64 bits so that the largest
        // int price does not overflow. Without either upgrade manager need stays 0, and nothing is
        // added.
        need = std::max(0, upgrades->GetCurrentMinUpgradePrice()) + int64_t{1};
    } else if (const auto* upgrades2D = Car2DParameters::Instance()) {
        need = std::max(0, upgrades2D->GetCurrentMinUpgradePrice()) + int64_t{1};
    }
    auto* wallet = CoinsManager::Instance();
    const uint32_t have = (wallet ? wallet->CoinsValue() : 0u) + static_cast<uint32_t>(Total());
    // With a price of 500, 200 coins in the wallet and a Total() of 100, need is 501 and have is
    // 300. The bonus grows by 201 plus 50 to 100, so 251 to 300.
    if (need > have) {
        totalBonus += static_cast<int>(need - have) + RandomBetween(50, 100);
    }
}

void ResultScreenManager::WriteGetButtonTexts() {
    for (const auto& text : getButtonTxts) {
        ResultTexts::SetAmount(text.Get(), Total());
    }
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(Total());
    }
}

void ResultScreenManager::UnlockOnWin() {
    if (auto* rateMe = RateMeController::Instance(); rateMe && rateMe->SHOW_ONLY_ON_WIN) {
        RateMeController::forceShowRateMe = true;
    }
    auto* levels = LevelSelectController::Instance();
    if (levels) {
        // Both states must be read before the unlock below, which would change the answers.
        firstTimeLevelUnlocked = !levels->IsNextLevelUnlocked();
        allLevelsAndVariantsWasUnlocked = levels->IsAllUnlocked(true);
        if (firstTimeLevelUnlocked) {
            EventManager::LogGameplayEvent(EventManager::EventType::UNLOCKED_NEW_LEVEL);
        }
        // In stage mode a win opens the next stage, otherwise the next level. An unlock reported
        // here also counts as a first time, even if the next level was already open.
        const bool unlocked = useNextLevelProgressAnim ? levels->UnlockNextLevelVariant() : levels->UnlockNextLevel();
        firstTimeLevelUnlocked = firstTimeLevelUnlocked || unlocked;
    }
    NewCarCounterManager::SetDoForceDefaultCarOnNewLevel(firstTimeLevelUnlocked);
    SetNextLevelButtonContents();
}

// Picks the multiplier offered for watching a video. With a small total distance it is drawn
// evenly from lo to hi; otherwise hi comes up with probability p and the rest is shared among the
// lower values. For lo 2, hi 5 and p 0.7, 5 has a chance of 70 percent and 2, 3 and 4 about 10
// percent each.
void ResultScreenManager::DrawVideoMultiplier() {
    const int lo = Utils::RemoteValue::GetParameter("_GAME_END_MULTIPLIER_MIN", DEFAULT_MULTIPLIER_MIN);
    const int hi = Utils::RemoteValue::GetParameter("_GAME_END_MULTIPLIER_MAX", DEFAULT_MULTIPLIER_MAX);
    const float p = Utils::RemoteValue::GetParameter("_GAME_END_MULTIPLIER_MAX_PROBABILITY", 0.7f);
    const int fakeDistance = Utils::RemoteValue::GetParameter("_GAME_END_MULTIPLIER_FAKE_DISTANCE", 300);
    UpdateGetButtonBg();
    const auto* points = PointsManager::Instance();
    // Without a points manager the distance counts as 0, which leads to the even draw when the
    // fake distance is above 0. The 2D car variants skip that draw whatever the distance.
    const int distance = points ? points->GetCurrentTotalDistance() : 0;
    if (!k2DCarVariants.HasCurrent() && distance < fakeDistance) {
        currentVideoMultiplier = RandomBetween(lo, hi);
    } else if (Random::Range(0.0f, 1.0f) < p) {
        currentVideoMultiplier = hi;
    } else {
        currentVideoMultiplier = RandomBetween(lo, hi - 1);
    }
}

// Also sets totalVideoReward, the amount AddCoinsForVideo pays, so it must run again whenever
// currentVideoMultiplier changes. A Total() of 300 with multiplier 3 gives 900 and the label x3.
void ResultScreenManager::WriteVideoTexts() {
    totalVideoReward =
        static_cast<int32_t>(static_cast<uint32_t>(currentVideoMultiplier) * static_cast<uint32_t>(Total()));
    ResultTexts::SetPlain(videoRewardTxt.Get(), ResultTexts::Grouped(totalVideoReward));
    ResultTexts::SetPlain(videoMultiplierTxt.Get(), "x" + std::to_string(currentVideoMultiplier));
    if (!earnedVideoRewardTxt) {
        return;
    }
    if (kPlainEarnedTextVariants.HasCurrent()) {
        ResultTexts::SetPlain(earnedVideoRewardTxt.Get(), ResultTexts::Grouped(totalVideoReward));
    } else {
        Utils::Localizations::SetTextParameter::SetValueTxt(earnedVideoRewardTxt.Get(), totalVideoReward,
                                                            "EARNED: ", "");
    }
}

void ResultScreenManager::WriteBestScore() {
    int best = BestScore();
    // Matching the old best is not a record. A new one is stored at once, and the text then shows
    // the new value.
    const bool record = totalDistance > best;
    if (record) {
        best = totalDistance;
        SetBestScore(best);
    }
    const std::string shown = ResultTexts::Grouped(best);
    const std::string title = ResultTexts::Translation(record ? "new_highscore" : "highscore_counter");
    std::string line;
    // Without a translation the English wording is used, and this comes before any project's own
    // format.
    if (title.empty()) {
        line = record ? "NEW HIGHSCORE!" : "HIGHSCORE: " + shown + "m";
    } else if (MultiProject::IsCurrent(Type::Virelle)) {
        line = ResultTexts::Formatted("label_record", "{0}", "<color=#00E7FF>" + shown + "</color>");
    } else if (MultiProject::IsCurrent(Type::Nimbrel)) {
        line = ResultTexts::Formatted("label_record", "{0}", shown);
    } else if (MultiProject::IsCurrent(Type::Talvessa)) {
        line = ResultTexts::Formatted("label_record", "{0}", "<color=#008BFF>" + shown + "</color>");
    } else if (kGroupG.HasCurrent()) {
        line = ResultTexts::Formatted("label_record", "{0}", "<color=#FFCC00>" + shown + "</color>");
    } else if (MultiProject::IsCurrent(Type::Pemvaro)) {
        // A share of the way, not a distance: the record's words without the metres.
        line = ResultTexts::Formatted("label_record_share", "{0}", "<color=#FFCC00>" + shown + "%</color>");
    } else if (record) {
        // A new record in the general case shows only its title, while an unbeaten one is followed
        // by the distance.
        line = ResultTexts::Upper(title);
    } else {
        const std::string distance = ResultTexts::Formatted("distance_counter", "{0}m", shown);
        line = ResultTexts::Upper(title) + " " + distance;
    }
    ResultTexts::SetPlain(hiscoreTxt.Get(), line);
}

float ResultScreenManager::PlayerZ() const {
    // A rider thrown off as a ragdoll is where the run got to.
    if (const auto* rider = RagdollController::Ins(); rider && rider->ragdollMainRigid) {
        return rider->ragdollMainRigid->transform().Position().z;
    }
    return RearWheelDrive::WorldPos().z;
}

void ResultScreenManager::WriteTitle() {
    if (!titleTxt) {
        return;
    }
    using Utils::Localizations::LocalizeString;
    const bool won = Won(*this);
    auto localized = [](std::string_view key) {
        return ResultTexts::Upper(LocalizeString::GetLocalizeOrReplaceKey(key));
    };
    std::string title;
    if (MultiProject::IsCurrent(Type::Mirobel)) {
        static constexpr std::string_view kWin[] = {"scene_completed", "new_scene_unlocked", "award_for_scene"};
        static constexpr std::string_view kFail[] = {"scene_is_almost_completed", "complete_The_scene", "cut"};
        // The ranges must match the lengths of the two lists, three entries each.
        title = localized(won ? kWin[Random::Range(0, 3)] : kFail[Random::Range(0, 3)]);
    } else if (kZephonTitleVariants.HasCurrent()) {
        if (won) {
            title = localized("zephon_video_completed");
        } else {
            // The share done is cut to a whole number before the subtraction, so 42.7 percent done
            // reads as 58 percent left. With no end found the share is 0 and the text says 100
            // percent.
            const int left = 100 - WholePart(100.0 * Share(PlayerZ(), endPos()));
            title = ResultTexts::Formatted("to_unlock_next_zephon", "{0} to unlock next zephon",
                                           std::to_string(left) + "%");
        }
    } else if (kMissionOnlyTitleVariants.HasCurrent()) {
        // A lost run gets an empty title here, not a failure text.
        title = won ? localized("mission_completed") : "";
    } else {
        title = localized(won ? "mission_completed" : "try_again");
    }
    ResultTexts::SetPlain(titleTxt.Get(), title);
}

void ResultScreenManager::HideDistanceRows() {
    for (const auto* panel : {&distanceAnim, &hiscoreAnim}) {
        if (*panel) {
            (*panel)->HideImmediately();
            (*panel)->object().SetActive(false);
        }
    }
    // The fill sits in the bar's frame.
    if (auto* fill = progressBarImageFill.Get()) {
        // Switching off the parent takes the frame away together with the fill. A fill without a
        // parent is switched off by itself.
        auto* bar = fill->transform().Parent();
        (bar ? bar->object() : fill->object()).SetActive(false);
    }
}

// The cases are tried in order and the first match ends the method: a lost fight, the percent
// style of one project, the praise for a win, the plain percent and last the distance left.
void ResultScreenManager::WriteStatusLine() {
    auto* text = distanceLeftText.Get();
    if (fightResult_ && !finishedLevel) {
        // A lost fight has no share of the way to tell.
        text->object().SetActive(false);
        return;
    }
    if (MultiProject::IsCurrent(Type::Pemvaro)) {
        // Only GameManager::win earns the full 100 percent. A level finished through a trigger
        // alone takes the random share below, which prints as 92 to 94 percent once the fraction
        // is cut.
        if (GameManager::win) {
            ResultTexts::SetPlain(text, "100%");
            return;
        }
        float r = finishedLevel ? Random::Range(0.92f, 0.95f) : Progress01(static_cast<float>(totalDistance));
        // A lost run that got all the way would read as 100 percent, so it gets the same random
        // share just short of the end.
        if (!finishedLevel && r == 1.0f) {
            r = Random::Range(0.92f, 0.95f);
        }
        ResultTexts::SetPlain(text, std::to_string(WholePart(100.0 * r)) + "%");
        return;
    }
    if (finishedLevel) {
        static constexpr std::string_view kPraise[] = {"label_wow", "label_great", "label_amazing", "label_awesome"};
        const std::string_view key = kPraise[Random::Range(0, 4)];
        // The translated word is passed along with its key, in upper case.
        ResultTexts::SetKey(text, key,
                            ResultTexts::Upper(Utils::Localizations::LocalizeString::GetLocalizeOrReplaceKey(key)));
        return;
    }
    if (kGroupG.HasCurrent()) {
        ResultTexts::SetPlain(text, std::to_string(WholePart(100.0 * Share(PlayerZ(), endPos()))) + "%");
        return;
    }
    // The absolute value keeps the number positive on either side of the end, and the fraction is
    // dropped: at 87.4 with the end at 120 the text shows 32.
    const int left = WholePart(std::fabs(PlayerZ() - endPos()));
    Utils::Localizations::SetTextParameter::SetValueTxt(text, left, "", "");
}

void ResultScreenManager::UpdateNextLevelButton() {
    auto* levels = LevelSelectController::Instance();
    if (!levelIconsObjects.empty()) {
        // n is the index of the next level. With looping levels it wraps, so after index 9 of 10
        // it becomes 0. Only the icon at n is lit; if n lies past the icons, all of them go off.
        int n = LevelSelectController::CurrentSelectedLevelIndex() + 1;
        const int count = levels ? static_cast<int>(levels->levelParameters.size()) : 0;
        if (levels && levels->loopLevels && count > 0) {
            n %= count;
        }
        for (int i = 0; i < static_cast<int>(levelIconsObjects.size()); ++i) {
            SetActive(levelIconsObjects[i], i == n);
        }
    }
    // A level without a picture of its own leaves the button's face as it is.
    if (levels && levels->GetNextLevelSprite().texture) {
        const Engine::Sprite& next = levels->GetNextLevelSprite();
        for (const auto& image : {nextImageButton, nextImageButtonBackground}) {
            if (image) {
                image->sprite = next;
                // The sprite field is written directly, so the image is marked for a redraw by
                // hand.
                image->SetVerticesDirty();
            }
        }
        if (nextLevelAnim) {
            if (auto* image = nextLevelAnim->GetComponent<Engine::Image>()) {
                image->sprite = next;
                image->SetVerticesDirty();
            }
        }
    }
    const bool last = levels && levels->ItsLastAvailableLevel();
    ResultTexts::SetKey(nextLevelTxt.Get(), last ? comingSoonLabelKey : goLabelKey, last ? "COMING\nSOON" : "GO");
}

void ResultScreenManager::SetNextLevelButtonContents() {
    const bool video = LevelSelectController::CanShowVideoContentForUnlockNextLevel();
    // The two sets of contents get opposite states from one answer, so the button shows either its
    // video face or its normal one.
    SetActive(nextLevelVideoContents, video);
    SetActive(nextLevelNormalContents, !video);
}

void ResultScreenManager::UpdateGetButtonBg() {
    if (resultPageGetButtonBgImage.empty()) {
        return;
    }
    // The original colours are taken once, before the first repaint. Taking them on a later call
    // could save the transparent colour as the default. An empty image still gets an entry, which
    // keeps the two lists aligned by index for the loop below.
    if (!bgColorsTaken_) {
        bgColorsTaken_ = true;
        resultPageGetButtonBgImageDefaultColors.clear();
        for (const auto& image : resultPageGetButtonBgImage) {
            resultPageGetButtonBgImageDefaultColors.push_back(image ? image->color : Engine::Color::White());
        }
    }
    // The remote switch for a transparent button is ignored while isInReview is set.
    const bool transparent = !QSPluginsBinding::isInReview &&
                             Utils::RemoteValue::GetParameter("_GAME_END_USE_TRANSPARENT_GET_BUTTON", false);
    for (size_t i = 0; i < resultPageGetButtonBgImage.size(); ++i) {
        if (const auto& image = resultPageGetButtonBgImage[i]) {
            image->SetColor(transparent ? Engine::Color::White().WithAlpha(0)
                                        : resultPageGetButtonBgImageDefaultColors[i]);
        }
    }
    // The scales are set as absolute values, so calling this again does not make the buttons grow
    // or shrink further.
    if (!transparent && MultiProject::IsCurrent(Type::Pemvaro)) {
        if (getButtonAnim) {
            getButtonAnim->transform().SetLocalScale(Engine::Vec3::One() * 1.5f);
            getButtonAnim->speed = 2;
        }
        if (videoButtonAnim) {
            videoButtonAnim->transform().SetLocalScale(Engine::Vec3::One() * 0.9f);
        }
    }
}

// ---- Showing and hiding ----

void ResultScreenManager::HandleBoardShow(Board board) {
    if (board != Board::resultPage) {
        return;
    }
    // The flag is cleared before the page is built, so a second show event cannot compute or
    // unlock everything again.
    if (showBoardAnimOnlyOnce) {
        showBoardAnimOnlyOnce = false;
        ShowResultPage();
        return;
    }
    // A later showing means the board came back, for instance after an ad. A used video goes
    // first, then an interstitial, and with neither the page is laid out as new.
    if (videoAdWasUsed) {
        LayOutAfterVideo();
    } else if (interstitialWasTryShowing) {
        ShowContinueButtonAfterInterstitial(false, true);
    } else {
        LayOutFreshPage();
    }
}

void ResultScreenManager::MoveButtonsAside() {
    if (getButtonTransformDelta) {
        getButtonTransformDelta->SetLocalPosition(kGetAside);
    }
    if (nextLevelButtonTransformDelta) {
        nextLevelButtonTransformDelta->SetLocalPosition(kNextAside);
    }
}

// With the video used, the Get button goes away and the ways off are Continue or a next-level
// button. A lost run gets only Continue. A repeated win prefers the second next-level button and
// falls back to Continue, and a level unlocked just now prefers the main next-level button.
void ResultScreenManager::LayOutAfterVideo() {
    Hide(getButtonAnim);
    if (useNextLevelProgressAnim) {
        Show(nextLevelAnim);
        Show(continueButtonAnim);
    } else if (!finishedLevel) {
        Show(continueButtonAnim);
        Hide(nextLevelAnim);
        Hide(nextLevel2Anim);
    } else if (!firstTimeLevelUnlocked) {
        MoveButtonsAside();
        Hide(nextLevelAnim);
        Show(nextLevel2Anim ? nextLevel2Anim : continueButtonAnim);
    } else if (nextLevelAnim) {
        Hide(continueButtonAnim);
        Show(nextLevelAnim);
        Hide(nextLevel2Anim);
    } else {
        Hide(nextLevelAnim);
        Show(nextLevel2Anim ? nextLevel2Anim : continueButtonAnim);
    }
    Show(multiplierContentAnim);
    Hide(videoButtonAnim);
    Show(videoAdRewardAnim);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
}

// The layout with the video still on offer. A lost run leaves through Get. A win that opened a new
// level swaps Get for a next-level button if the page has one, apart from one project that keeps
// Get when only the second button exists.
void ResultScreenManager::LayOutFreshPage() {
    if (useNextLevelProgressAnim) {
        Show(nextLevelAnim);
        Show(getButtonAnim);
    } else if (!finishedLevel) {
        Hide(nextLevelAnim);
        Hide(nextLevel2Anim);
        Show(getButtonAnim);
    } else if (!firstTimeLevelUnlocked) {
        Hide(nextLevelAnim);
        Show(nextLevel2Anim ? nextLevel2Anim : getButtonAnim);
    } else if (!nextLevelAnim && !nextLevel2Anim) {
        Show(getButtonAnim);
    } else if (nextLevelAnim) {
        Hide(getButtonAnim);
        Show(nextLevelAnim);
        Hide(nextLevel2Anim);
    } else if (MultiProject::IsCurrent(Type::Quillon)) {
        Show(getButtonAnim);
    } else {
        Hide(getButtonAnim);
        Show(nextLevel2Anim);
    }
    Show(multiplierContentAnim);
    Show(videoButtonAnim);
    Hide(videoAdRewardAnim);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
    Hide(continueButtonAnim);
    // For these variants, a win that opens a level beyond the first two gets the video reward
    // without a video, and the reward panel takes the place of the offer. The payment goes through
    // the one-shot flag, so a repeated layout does not pay twice.
    if (kSorvaneVariants.HasCurrent() && finishedLevel && firstTimeLevelUnlocked &&
        LevelSelectController::CurrentSelectedLevelIndex() > 1) {
        AddVideoReward();
        Hide(multiplierContentAnim);
        Hide(videoButtonAnim);
        Show(videoAdRewardAnim);
        ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
        Hide(continueButtonAnim);
    }
}

void ResultScreenManager::HandleBoardHide(Board board) {
    if (board != Board::resultPage) {
        return;
    }
    // Records that the board really closed. AddVideoReward reads this to tell whether the page
    // still has to be laid out after the video.
    videoWasHidePopup = true;
    HideResultPage();
}

void ResultScreenManager::HideResultPage() {
    // The reveal is stopped before the panels are hidden; left running, it could bring them back.
    StopRoutine(BoardAnimationName);
    for (const auto& panel :
         {multiplierContentAnim, videoButtonAnim, getButtonAnim, nextLevelAnim, nextLevel2Anim, continueButtonAnim}) {
        Hide(panel);
    }
    ScreenSounds::StopTossingCoins();
}

// Leaves Continue as the way off and decides whether the video offer stays beside it. ButtonGet
// asks for the delay, while a returning board shows the button without one.
void ResultScreenManager::ShowContinueButtonAfterInterstitial(bool withDelay, bool canShowVideoContent) {
    if (canShowVideoContent) {
        Show(multiplierContentAnim);
        Show(videoButtonAnim);
    } else {
        Hide(multiplierContentAnim);
        Hide(videoButtonAnim);
    }
    Hide(getButtonAnim);
    Hide(nextLevelAnim);
    Hide(nextLevel2Anim);
    // Drops a pending delayed showing, so only the latest call brings the button in.
    StopRoutine(ShowContinueButtonAfterInterstitialCorName);
    StartRoutine(ShowContinueButtonAfterInterstitialCor(withDelay), ShowContinueButtonAfterInterstitialCorName);
}

Engine::Routine ResultScreenManager::ShowContinueButtonAfterInterstitialCor(bool withDelay) {
    if (withDelay) {
        // Waits in real seconds, so the time scale cannot hold the button back.
        co_await Engine::RealSeconds{1};
    }
    Show(continueButtonAnim);
}

// ---- Buttons ----

void ResultScreenManager::AdvanceLevel() {
    // Get can be followed by Continue on the same page, when an interstitial came between, and
    // both call this. The flag keeps that from skipping a level.
    if (!needToIncreaseCurrentLevelIndex) {
        return;
    }
    needToIncreaseCurrentLevelIndex = false;
    if (auto* levels = LevelSelectController::Instance()) {
        levels->SetCurrentLevel(LevelSelectController::CurrentSelectedLevelIndex() + 1);
    }
}

// Callers step the level before this, since the page is left here. Without a game manager the main
// scene is loaded by name.
void ResultScreenManager::Leave() {
    if (auto* manager = GameManager::Instance()) {
        manager->RestartLevel();
    } else {
        Engine::Scenes::Load("Main");
    }
}

void ResultScreenManager::AddResultCoins(EventManager::EventType eventType, bool withCoinsAnim) {
    if (!needToAddResultCoins) {
        return;
    }
    // Cleared before the payment, so a second button cannot pay again. The event is logged even
    // when there is no wallet.
    needToAddResultCoins = false;
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(Total(), true, withCoinsAnim);
        if (rewardGemsAnim) {
            wallet->AddGems(totalGemsReward, true, withCoinsAnim);
        }
    }
    EventManager::LogGetCoinsEvent(eventType, Total(), 1);
}

// Has its own flag apart from the plain reward, so taking one does not use up the other. It pays
// the amount last written by WriteVideoTexts.
void ResultScreenManager::AddCoinsForVideo(EventManager::EventType eventType, bool withCoinsAnim) {
    if (!needToAddResultCoinsForVideo) {
        return;
    }
    needToAddResultCoinsForVideo = false;
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(totalVideoReward, true, withCoinsAnim);
    }
    EventManager::LogGetCoinsEvent(eventType, totalVideoReward, currentVideoMultiplier);
}

namespace {

void PrepareNextRun() {
    if (auto* manager = GameManager::Instance()) {
        manager->PrepareRateMeOrInterstitial();
    }
}

}  // namespace

void ResultScreenManager::ButtonGet() {
    if (videoAdWasUsed) {
        QSPluginsBinding::ResetResultScreenVideoCounter();
    }
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    AddResultCoins(EventManager::EventType::RESULT_GET, false);
    PrepareNextRun();
    // In stage mode a win does not move the selected level; the stages advance through the unlock
    // made when the page was shown.
    if (finishedLevel && !useNextLevelProgressAnim) {
        AdvanceLevel();
        QSPluginsBinding::showInterstitialAd = false;
    }
    // If the interstitial is shown the page stays, and Continue becomes the way off. Otherwise the
    // run is left straight away.
    if (QSPluginsBinding::TryShowInterstitialAd(true)) {
        // Tells the next showing of the board to bring back the Continue layout instead of a fresh
        // page with Get.
        interstitialWasTryShowing = true;
        ShowContinueButtonAfterInterstitial(true, true);
    } else {
        Leave();
    }
}

// Pays nothing itself. The button appears after a video or an interstitial, where AddVideoReward
// or Get does the paying.
void ResultScreenManager::ButtonContinue() {
    if (videoAdWasUsed) {
        QSPluginsBinding::ResetResultScreenVideoCounter();
    }
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    PrepareNextRun();
    QSPluginsBinding::showInterstitialAd = false;
    if (finishedLevel && !useNextLevelProgressAnim) {
        AdvanceLevel();
    }
    Leave();
}

void ResultScreenManager::ButtonVideoAd() {
    // Stops the reveal, so it does not go on changing the rows while the video is being started.
    StopRoutine(BoardAnimationName);
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    if (multiplierIndicator && multiplierIndicator->multiplierTypeID > 0) {
        multiplierIndicator->StopCounter(true);
        // The value the indicator stopped on replaces the one drawn earlier. The texts must be
        // rewritten next, because that also recomputes the amount to be paid.
        currentVideoMultiplier = multiplierIndicator->GetCurrentMultiplier();
        WriteVideoTexts();
        // Holds the stopped indicator on screen for a moment before going on, half as long when
        // the reward is free.
        StartRoutine(DelayedVideoAdAction(itsFreeRewardVideo ? 0.625f : 1.25f));
        return;
    }
    ButtonVideoAdAction();
}

Engine::Routine ResultScreenManager::DelayedVideoAdAction(float seconds) {
    co_await Engine::GameSeconds{seconds};
    ButtonVideoAdAction();
}

// Takes one of two ways. A free reward is paid here and the page is left at once. Otherwise a
// video is started, and its outcome comes back through AddVideoReward or VideoAdCancelOrFail.
void ResultScreenManager::ButtonVideoAdAction() {
    videoWasHidePopup = false;
    if (!itsFreeRewardVideo) {
        // Set before the video starts, so a board that returns afterwards gets the after-video
        // layout. VideoAdCancelOrFail takes it back, and it is also the path when there is no
        // binding to play a video.
        videoAdWasUsed = true;
        if (auto* binding = QSPluginsBinding::Instance()) {
            binding->ShowVideo(QSPluginsBinding::BonusType::result_page);
        } else {
            VideoAdCancelOrFail();
        }
        return;
    }
    AddCoinsForVideo(EventManager::EventType::RESULT_GET, false);
    PrepareNextRun();
    if (finishedLevel && !useNextLevelProgressAnim) {
        AdvanceLevel();
        QSPluginsBinding::showInterstitialAd = false;
    }
    QSPluginsBinding::ResetResultScreenVideoCounter();
    Leave();
}

void ResultScreenManager::ButtonNextLevel() {
    // When the next level has to be opened by a video, the press starts that attempt and the page
    // stays.
    if (LevelSelectController::CanShowVideoContentForUnlockNextLevel()) {
        if (auto* levels = LevelSelectController::Instance()) {
            levels->TryUnlockNextLevelByVideo();
        }
        return;
    }
    LoadNextLevel();
}

void ResultScreenManager::LoadNextLevel() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    QSPluginsBinding::ResetResultScreenVideoCounter();
    // A free video reward is paid in place of the plain one, not on top of it. Both go through
    // their one-shot flags, so an amount already collected is not paid again.
    if (itsFreeRewardVideo) {
        AddCoinsForVideo(EventManager::EventType::RESULT_GET, false);
    } else {
        AddResultCoins(EventManager::EventType::RESULT_GET, false);
    }
    AdvanceLevel();
    PrepareNextRun();
    QSPluginsBinding::showInterstitialAd = false;
    Leave();
}

// ---- The video's outcome ----

void ResultScreenManager::AddVideoReward() {
    // The flag is false only when the video ended without the board closing, so no show event
    // arranged the buttons and it is done here. It is set before the call because the fresh layout
    // can lead back into this method, and the flag stops a second round.
    if (!videoWasHidePopup) {
        videoWasHidePopup = true;
        HandleBoardShow(Board::resultPage);
    }
    if (multiplierIndicator) {
        multiplierIndicator->StopCounter(true);
        multiplierIndicator->DisableInputBlockers();
    }
    Show(multiplierContentAnim);
    Hide(videoButtonAnim);
    // The coins are animated here because the page stays open; the buttons that leave the page pay
    // without it.
    AddCoinsForVideo(EventManager::EventType::RESULT_MULTIPLIER, true);
}

void ResultScreenManager::VideoAdCancelOrFail() {
    auto* boards = BoardManager::Instance();
    // Cleared first, so later showings use the normal layout and Get or Continue does not reset
    // the video counter for a video that was not completed.
    videoAdWasUsed = false;
    if (boards && boards->CurrentBoardIs(Board::resultPage)) {
        // The video button stops the reveal; when the video fails before the reveal brought the buttons in,
        // the page would have no way off. The counts end where they belong and the buttons come in.
        FinishRevealAtOnce();
        LayOutFreshPage();
        Show(multiplierContentAnim);
        Show(videoButtonAnim);
    }
    // ButtonVideoAd may have stopped the indicator, so it is started again for another try.
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(true);
    }
}
