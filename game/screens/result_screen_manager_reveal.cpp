// The reveal of the result page: intro panels, the distance counted along the bar, the reward, bonus and gems
// counted with rising ticks, stars and the next-level progress, then the offer and the buttons, each after its
// delay. A tap skips the counting.

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/level_variants.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/level_variant_bar.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/result_screens.hpp"
#include "game/screens/screen_sounds.hpp"
#include "game/vehicles/car2d/finish_flag_2d.hpp"

using Type = MultiProject::MultiProjectTypeEnum;
using namespace ResultScreens;

namespace {

/// The stages of the loaded level; 1 without a stage list.
int StageCount() {
    // The result is at least 1, so a missing or empty stage list still gives a usable divisor for
    // the stage progress.
    const auto* stages = LevelVariants::Instance();
    return stages && stages->VariantCount() > 0 ? stages->VariantCount() : 1;
}

// At 60 frames a second this counts 1500 a second, so an amount of 300 takes 0.2 s and needs no
// speeding up under a 0.25 s target.
constexpr int kCountStep = 25;  ///< Amount a frame of a count, before it is sped up to its duration.
constexpr double kFramesASecond = 60;
// With a physics step of 0.02 s this gives 0.02 * 220 = 4.4, rounded to 4 metres a frame.
constexpr double kDistanceStepFactor = 220;  ///< Times the physics step: metres a frame of the distance count.
constexpr float kShortPause = 0.375f;        ///< Game seconds between lines, dropped when skipping.

// Rounds halves to the even neighbour in the default rounding mode, so 2.5 becomes 2. The clamp
// keeps large values inside the int range, where the cast would otherwise be undefined.
int NearestEven(double value) {
    return static_cast<int>(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0));
}

bool PointerHeld() {
    return Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0;
}

bool PointerPressed() {
    return Engine::Input::GetMouseButtonDown(0);
}

bool HudOn() {
    return DebugController::GetDebugValue(DebugValueType::HUD_ENABLED);
}

// Panel references are optional; an unset one is skipped, so callers pass them without testing
// first.
void ShowPanel(const Engine::Ref<GuiRectAnim>& panel) {
    if (panel) {
        panel->Show();
    }
}

void HidePanel(const Engine::Ref<GuiRectAnim>& panel) {
    if (panel) {
        panel->Hide();
    }
}

void EnableAll(const std::vector<Engine::Ref<AnimatedObject>>& tweens) {
    for (const auto& tween : tweens) {
        if (tween) {
            tween->Enable();
        }
    }
}

float Delay(std::string_view key, float defaultValue) {
    return Utils::RemoteValue::GetParameter(key, defaultValue);
}

}  // namespace

// A press that was already down when counting began must be let go once before a new one can skip.
// This method only ever sets `skip`, so one tap carries through all the later counts and the
// pauses that test it.
void ResultScreenManager::InputCheck() {
    if (!PointerHeld() && !Engine::Input::AnyKey()) {
        waitForReleaseInput = false;
    } else if (!waitForReleaseInput) {
        skip = true;
    }
}

Engine::Routine ResultScreenManager::Tick() {
    const int c = vibraCount;
    vibraCount = c + 1;
    // Sound and vibration come on the first call after `vibraCount` is reset and then on every
    // fifth, at counts 0, 5, 10 and so on. Each sound swaps the clip and raises the pitch for the
    // next one, while the frame wait below happens on every call.
    if (c % 5 == 0) {
        Vibration::PlayMediumVibe();
        ScreenSounds::Play(pitchMark ? ScreenSounds::Clip::resultPageTick : ScreenSounds::Clip::resultPageTick2, 1,
                           pitch);
        pitchMark = !pitchMark;
        pitch += pitchDelta;
    }
    co_await Engine::NextFrame{};
}

void ResultScreenManager::Offer() {
    ShowPanel(multiplierContentAnim);
    ShowPanel(videoButtonAnim);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
}

// Counts `targetVal` up to `value` and writes it each frame. The caller must set `targetVal` and
// `vibraCount` to 0 first, because both are shared by all the counts; the pitch and the step are
// reset here.
Engine::Routine ResultScreenManager::Count(int value, float duration, Engine::Ref<Engine::Text> text) {
    animSteep = kCountStep;
    const double t = static_cast<double>(value) / kCountStep / kFramesASecond;
    if (duration > 0 && t > duration) {
        // Scales the step so that the count fits its duration. For 3000 in 0.25 s, t is 3000 / 25
        // / 60 = 2 s, so the step becomes 2 / 0.25 * 25 = 200 and the count ends after 15 frames.
        animSteep = std::max(1, NearestEven(t / duration * kCountStep));
    }
    pitch = 1;
    // The body runs before the test, so a skipped or zero count still takes one frame and one
    // tick.
    do {
        ResultTexts::SetPlain(text.Get(), ResultTexts::Grouped(targetVal));
        // The sum is made in 64 bits so that it cannot overflow near the int limit, and the
        // minimum stops the last step from passing `value`.
        targetVal = static_cast<int>(std::min<int64_t>(value, int64_t{targetVal} + animSteep));
        co_await Tick();
        InputCheck();
    } while (!skip && targetVal < value);
    // The loop writes the number before advancing it, so it leaves the text one step behind; this
    // line puts the exact amount there, after a skip as well.
    ResultTexts::SetPlain(text.Get(), ResultTexts::Grouped(value));
}

// The fill takes the progress as given, while the pointer is clamped between its two end markers.
// The positions are local, so pointer and markers line up only when they share the same parent
// space.
void ResultScreenManager::PlacePointer(float progress) {
    if (progressBarImageFill) {
        progressBarImageFill->SetFillAmount(progress);
    }
    if (barPointer && barPointer0 && barPointer1) {
        const Engine::Vec3 from = barPointer0->LocalPosition();
        const Engine::Vec3 to = barPointer1->LocalPosition();
        barPointer->SetLocalPosition(from + (to - from) * std::clamp(progress, 0.0f, 1.0f));
    }
}

void ResultScreenManager::ShowDistanceText(int value) {
    if (MultiProject::IsCurrent(Type::Pemvaro)) {
        // The number itself is written with a percent sign; nothing is divided by the track length
        // here.
        ResultTexts::SetPlain(distanceTxt.Get(), std::to_string(value) + "%");
    } else {
        Utils::Localizations::SetTextParameter::SetValueTxt(distanceTxt.Get(), value, "", "");
    }
}

void ResultScreenManager::FillStandings() {
    const auto& racers = OpponentIndicatorController::PlyersOrderList;
    if (!useOpponentIndicatorController || racers.empty() || !resultPlaceIndicatorOrigin) {
        return;
    }
    placeListIndicators.clear();
    // The origin row doubles as the first place, so the loop below starts at 1 and four racers
    // need three copies. Row i then belongs to racer i in the order list.
    placeListIndicators.emplace_back(resultPlaceIndicatorOrigin);
    Engine::SceneObject* parent = resultPlaceIndicatorOrigin->object().Parent();
    for (size_t i = 1; i < racers.size(); ++i) {
        Engine::SceneObject& row = Engine::SceneObject::Copy(resultPlaceIndicatorOrigin->object(), parent);
        placeListIndicators.emplace_back(row.GetComponent<PlaceListIndicator>());
    }
    for (size_t i = 0; i < racers.size(); ++i) {
        if (placeListIndicators[i]) {
            placeListIndicators[i]->Init(racers[i].Get());
        }
    }
}

// The steps share `skip`, `targetVal` and the pitch fields, so their order matters:
// PrepareCounting must come before any count, and the buttons come last because their delays run
// from the end of the counting.
Engine::Routine ResultScreenManager::BoardAnimation() {
    SetUpLooks();
    co_await Intro();
    PrepareCounting();
    co_await Engine::NextFrame{};
    FillStandings();
    // With the HUD off the routine ends here, without counting anything or revealing the buttons.
    if (!HudOn()) {
        co_await CollectOnFirstTap();
        co_return;
    }
    // Checked before the first pause, so a fresh press during the frame just waited drops that
    // pause too.
    InputCheck();
    if (!skip) {
        co_await Engine::GameSeconds{0.125};
    }
    co_await CountDistance();
    co_await CountRewards();
    ShowBestAndStars();
    // The stage branch has no pause here because FillStageProgress makes its own.
    if (!useNextLevelProgressAnim) {
        if (!skip) {
            co_await Engine::GameSeconds{kShortPause};
        }
        co_await RevealButtonsClassic();
    } else {
        co_await FillStageProgress();
        co_await RevealButtonsForStages();
    }
    co_await Engine::GameSeconds{0.45};
}

void ResultScreenManager::SetUpLooks() {
    const bool won = finishedLevel;
    // Listeners hear of the result before the looks below are set and before any wait of the
    // intro.
    OnResultPageShowEvent.Raise(won);
    if (barPointerNormal && barPointerCrash) {
        // A lost run starts with the normal pointer as well; CountDistance swaps in the crash
        // pointer once the bar has reached its final place.
        barPointerNormal->SetActive(true);
        barPointerCrash->SetActive(false);
    }
    if (slappingHero) {
        slappingHero->SetActive(won);
    }
    if (!won && levelWinBgAnim) {
        levelWinBgAnim->HideImmediately();
    }
    if (yellowBar) {
        yellowBar->SetActive(!won);
    }
}

// None of these waits can be tapped away, since `skip` is first set up in PrepareCounting, after
// the intro.
Engine::Routine ResultScreenManager::Intro() {
    const bool won = finishedLevel;
    if (kSlowRevealVariants.HasCurrent()) {
        co_await Engine::GameSeconds{1.5};
    }
    if (slappingHero && won) {
        co_await Engine::GameSeconds{3.2};
    }
    co_await Engine::NextFrame{};
    // Holds the reveal for as long as the finish target reports shredding, tested once a frame.
    while (FinishTarget::IsShredding) {
        co_await Engine::NextFrame{};
    }
    if (won && levelWinBgAnim) {
        levelWinBgAnim->Show();
    }
    // The win background above is shown even with the HUD off; the start animation and the panels
    // below are not.
    if (!HudOn()) {
        co_return;
    }
    if (won && startResultScreenAnimation) {
        startResultScreenAnimation->object().SetActive(true);
        startResultScreenAnimation->Show();
        co_await Engine::GameSeconds{MultiProject::IsCurrent(Type::Istrand) ? 0.3 : 1.8};
        startResultScreenAnimation->Hide();
    }
    for (const auto& panel : superHeroGUI) {
        if (panel) {
            panel->object().SetActive(true);
            panel->Show();
        }
    }
}

void ResultScreenManager::PrepareCounting() {
    targetVal = 0;
    vibraCount = 0;
    // The remote setting decides whether the counts start skipped; its default is to skip only
    // when `showAnimations` is off.
    skip = Utils::RemoteValue::GetParameter("_GAME_END_ENABLED_AUTOSKIP", !showAnimations);
    // Remembers a finger still down from the run, so that holding on does not skip the counting.
    waitForReleaseInput = PointerHeld();
    if (progressBarImageFill) {
        progressBarImageFill->SetFillAmount(0);
    }
    if (barPointer && barPointer0) {
        barPointer->SetPosition(barPointer0->Position());
    }
}

Engine::Routine ResultScreenManager::CollectOnFirstTap() {
    // Pages made for video capture are never seen: the first tap collects.
    if (auto* boards = BoardManager::Instance()) {
        boards->HideBoard();
    }
    // A press left over from the run must end first, so that it takes a new one to collect.
    if (waitForReleaseInput) {
        co_await Engine::Until{[] { return !PointerHeld() && !Engine::Input::AnyKey(); }};
    }
    co_await Engine::Until{[] { return PointerPressed(); }};
    ButtonGet();
}

Engine::Routine ResultScreenManager::CountDistance() {
    const bool won = finishedLevel;
    pitchMark = false;
    pitch = 1;
    pitchDelta = 0.01f;
    animSteep = NearestEven(Engine::Time::FixedDelta() * kDistanceStepFactor);
    const double t = static_cast<double>(totalDistance) / std::max(1, animSteep) / kFramesASecond;
    if (distanceAnimDuration > 0 && t > distanceAnimDuration) {
        // Speeds the count up to its target. For 1200 m at 4 m a frame, t is 5 s; with a 0.5 s
        // target the step becomes 5 / 0.5 * 4.4 = 44 m, about 28 frames.
        animSteep = NearestEven(t / distanceAnimDuration * kDistanceStepFactor * Engine::Time::FixedDelta());
    }
    // A very small physics step rounds to 0, which would leave the count standing still, so at
    // least one metre is added a frame.
    animSteep = std::max(1, animSteep);
    if (barPointerDelay > 0.001f) {
        co_await Engine::RealSeconds{barPointerDelay};
    }
    EnableAll(barStartAnims);
    // The offer is made either here or at the start of the button reveal, depending on this same
    // flag, so it appears once in a reveal.
    if (showMultiplierWithDistance) {
        Offer();
    }
    if (distanceAnim && !fightResult_) {
        distanceAnim->Show();
        // Lets the bar run although the animations are off. `skip` is cleared for this loop alone
        // and set again after it, so the reward counts that follow are still skipped; a tap can
        // end the loop early.
        const bool forcedCount = forceShowProgressBarAnim && !showAnimations;
        if (forcedCount) {
            skip = false;
        }
        do {
            ShowDistanceText(targetVal);
            targetVal = static_cast<int>(std::min<int64_t>(totalDistance, int64_t{targetVal} + animSteep));
            // The counted metres stand in for the vehicle's position, so bar and number move
            // together.
            const float progress = Progress01(static_cast<float>(targetVal));
            PlacePointer(progress);
            if (won && barTargetEnabled && !barTargetEnabled->Enabled() && progress >= 1) {
                barTargetEnabled->SetEnabled(true);
            }
            co_await Tick();
            InputCheck();
        } while (!skip && targetVal < totalDistance);
        if (forcedCount) {
            skip = true;
        }
    }
    // Covers a won run whose count was skipped, or ended before the progress reached 1.
    if (won && barTargetEnabled) {
        barTargetEnabled->SetEnabled(true);
    }
    ShowDistanceText(totalDistance);
    // A win fills the bar completely, whatever the distance works out to; a loss stops at the
    // distance covered.
    PlacePointer(won ? 1.0f : Progress01(static_cast<float>(totalDistance)));
    if (won) {
        EnableAll(barEndAnims);
    } else if (barPointerNormal && barPointerCrash) {
        barPointerNormal->SetActive(false);
        barPointerCrash->SetActive(true);
    }
    if (barPointerEndDelay > 0.001f) {
        co_await Engine::RealSeconds{barPointerEndDelay};
    }
}

// The three amounts are counted one after another, with the shared counters cleared before each.
// Once `skip` is set the pauses drop out and each count shrinks to a single frame.
Engine::Routine ResultScreenManager::CountRewards() {
    targetVal = 0;
    vibraCount = 0;
    ShowPanel(rewardAnim);
    ShowPanel(downGradientAnim);
    if (!skip) {
        co_await Engine::RealSeconds{kShortPause};
    }
    if (levelVariantBar) {
        levelVariantBar->Show(0.75f);
    }
    co_await Count(totalReward, rewardAnimDuration, rewardTxt);

    targetVal = 0;
    vibraCount = 0;
    ShowPanel(bonusAnim);
    if (!skip) {
        co_await Engine::RealSeconds{kShortPause};
    }
    co_await Count(totalBonus, bonusAnimDuration, bonusTxt);

    if (rewardGemsAnim) {
        targetVal = 0;
        vibraCount = 0;
        rewardGemsAnim->Show();
        if (!skip) {
            co_await Engine::RealSeconds{kShortPause};
        }
        co_await Count(totalGemsReward, rewardGemsAnimDuration, rewardGemsTxt);
    }
}

void ResultScreenManager::ShowBestAndStars() {
    const bool won = finishedLevel;
    if (!fightResult_) {
        ShowPanel(hiscoreAnim);
    }
    // Stars need a win and at least one star object; a layout with only star animations shows
    // none.
    if (won && !starsReachedObjects.empty()) {
        const int stars = FinishFlag2D::ReachedStars;
        if (auto* levels = LevelSelectController::Instance()) {
            levels->SetReachedStars(stars);
        }
        // i is the star's number and i - 1 its slot. With 2 stars reached, slots 0 and 1 are
        // switched on and slot 2 off, while the animations are enabled for all three. Each list is
        // checked by its own size, so they may differ in length.
        for (int i = 1; i <= 3; ++i) {
            if (i - 1 < static_cast<int>(starsReachedObjects.size()) && starsReachedObjects[i - 1]) {
                starsReachedObjects[i - 1]->SetActive(stars >= i);
            }
            if (i - 1 < static_cast<int>(starsAnims.size()) && starsAnims[i - 1]) {
                starsAnims[i - 1]->Enable();
            }
        }
    }
    // This fill shows the progress of the run. When stage progress is in use, FillStageProgress
    // later writes its own value to the same image.
    if (useSimpleProgressImage && nextImageButton) {
        nextImageButton->SetFillAmount(won ? 1.0f : Progress01(static_cast<float>(totalDistance)));
    }
}

Engine::Routine ResultScreenManager::FillStageProgress() {
    const bool won = finishedLevel;
    const int v = LevelSelectController::CurrentVariantIndex();
    const int k = std::max(1, StageCount());
    // Without the image or the text, or with everything unlocked, only the pause is left before
    // the buttons.
    if (!nextImageButton || !nextImageText || allLevelsAndVariantsWasUnlocked) {
        if (!skip) {
            co_await Engine::GameSeconds{kShortPause};
        }
        co_return;
    }
    nextProgress = static_cast<float>(v) / k;
    // A win moves the fill by one stage. At index 1 of 4 it goes from 0.25 to 0.5, which takes
    // half a second at the default speed of 0.5 a second.
    targetNextProgress = (static_cast<float>(v) + 1) / k;
    auto showProgress = [this] {
        ResultTexts::SetPlain(nextImageText.Get(), Engine::Format("{0:P0}", static_cast<double>(nextProgress)));
        nextImageButton->SetFillAmount(nextProgress);
    };
    showProgress();
    ShowPanel(nextLevelAnim);
    if (!skip) {
        co_await Engine::GameSeconds{kShortPause};
    }
    // A lost run keeps the fill at the stage's starting value.
    if (!won) {
        if (!skip) {
            co_await Engine::GameSeconds{kShortPause};
        }
        co_return;
    }
    // The fill plays in full even after a tap, as it does not look at `skip`.
    while (nextProgress < targetNextProgress) {
        nextProgress = std::min(targetNextProgress, nextProgress + Engine::Time::Delta() * nextImageButtonSpeed);
        showProgress();
        co_await Engine::NextFrame{};
    }
    nextProgress = targetNextProgress;
    showProgress();
}

// Ends in one of three ways: a win that unlocked a level for the first time, another win with a
// second next-level panel, or the plain collect button for all the rest.
Engine::Routine ResultScreenManager::RevealButtonsClassic() {
    if (!showMultiplierWithDistance) {
        Offer();
    }
    co_await Engine::GameSeconds{0.1};
    const bool review = QSPluginsBinding::isInReview;
    const bool won = finishedLevel;
    if (won && firstTimeLevelUnlocked) {
        if (!MultiProject::IsCurrent(Type::Quillon)) {
            const float d = review ? 0 : Delay("_GAME_NEXT_LEVEL2_BUTTON_DELAY", 1.0f);
            if (d > 0) {
                co_await Engine::GameSeconds{d};
            }
            // Takes the first panel that is set, in this order, so a layout without next-level
            // panels still gets a way on through the collect button.
            ShowPanel(nextLevelAnim ? nextLevelAnim : nextLevel2Anim ? nextLevel2Anim : getButtonAnim);
        } else {
            float d = Delay("_GAME_RESULT_COLLECT_DELAY", COLLECT_BUTTON_DELAY_DEFAULT);
            if (review) {
                // In review the delay is capped here at 0.25 s, while the other branches of this
                // method drop it to nothing.
                d = std::min(d, 0.25f);
            }
            if (d > 0) {
                co_await Engine::GameSeconds{d};
            }
            HidePanel(nextLevelAnim);
            HidePanel(nextLevel2Anim);
            ShowPanel(getButtonAnim);
        }
        // Above level index 1 these variants call AddVideoReward at once, without waiting for the
        // video button, and then swap the offer for the video reward panel.
        if (kSorvaneVariants.HasCurrent() && LevelSelectController::CurrentSelectedLevelIndex() > 1) {
            AddVideoReward();
            HidePanel(multiplierContentAnim);
            HidePanel(videoButtonAnim);
            ShowPanel(videoAdRewardAnim);
        }
        co_return;
    }
    if (won && nextLevel2Anim) {
        const float d = review ? 0 : Delay("_GAME_NEXT_LEVEL2_BUTTON_DELAY", 1.0f);
        if (d > 0) {
            co_await Engine::GameSeconds{d};
        }
        HidePanel(getButtonAnim);
        ShowPanel(nextLevel2Anim);
        ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
        co_return;
    }
    const float d = Delay("_GAME_RESULT_COLLECT_DELAY", COLLECT_BUTTON_DELAY_DEFAULT);
    if (!review && d > 0) {
        co_await Engine::GameSeconds{d};
    }
    // A win gets this far only without `nextLevel2Anim`, as the branch above returns otherwise.
    // The collect button is then moved to x = -275; a loss leaves it where it is.
    if (won) {
        if (getButtonTransformDelta) {
            getButtonTransformDelta->SetLocalPosition({-275, 0, 0});
        }
    } else {
        HidePanel(nextLevel2Anim);
    }
    ShowPanel(getButtonAnim);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
}

// Wins and losses share this path: the collect button takes the place of the second next-level
// panel after the delay, which review caps at 0.5 s.
Engine::Routine ResultScreenManager::RevealButtonsForStages() {
    if (!showMultiplierWithDistance) {
        Offer();
    }
    float d = Delay("_GAME_RESULT_COLLECT_DELAY", COLLECT_BUTTON_DELAY_DEFAULT);
    if (QSPluginsBinding::isInReview) {
        d = std::min(d, 0.5f);
    }
    if (d > 0) {
        co_await Engine::GameSeconds{d};
    }
    HidePanel(nextLevel2Anim);
    ShowPanel(getButtonAnim);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
}

// Puts the rows straight into their final state, with the same end values as the counts but no
// waits or ticks. Stars, stage progress, the offer and the buttons are not touched, so the caller
// has to see to them.
void ResultScreenManager::FinishRevealAtOnce() {
    ShowPanel(rewardAnim);
    ShowPanel(bonusAnim);
    ShowPanel(downGradientAnim);
    if (!fightResult_) {
        ShowPanel(hiscoreAnim);
    }
    if (distanceAnim && !fightResult_) {
        distanceAnim->Show();
        ShowDistanceText(totalDistance);
    }
    PlacePointer(finishedLevel ? 1.0f : Progress01(static_cast<float>(totalDistance)));
    ResultTexts::SetPlain(rewardTxt.Get(), ResultTexts::Grouped(totalReward));
    ResultTexts::SetPlain(bonusTxt.Get(), ResultTexts::Grouped(totalBonus));
    if (rewardGemsAnim) {
        rewardGemsAnim->Show();
        ResultTexts::SetPlain(rewardGemsTxt.Get(), ResultTexts::Grouped(totalGemsReward));
    }
}
