/*
 * Sweeps an indicator over a row of multiplier slots and multiplies a reward by the slot it is on.
 * One number, positionFactor, drives everything: each frame the curves turn it into the
 * indicator's look and, except with a train, into powerMultiplierIndex, from which the reward text
 * and the payout multiplier are read. Without a train or a mixer the sweep loops until it is
 * stopped; with either it runs once, from 0 to 1, and ends by itself. StartCounter switches the
 * frame updates on; StopCounter switches them off, locks input and lets the indicator glide to a
 * slot's resting place. Remote settings arrive through Initialize, possibly after Start, and can
 * change the sweep type and raise the last slot.
 */
#include "game/economy/rewards/multiplier_indicator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/blender.hpp"
#include "game/economy/rewards/ui_radar_target.hpp"
#include "game/economy/sounds.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/presentation/sfx_play_handler.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/back_button_handler.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/end_screen_train_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/result_screen_manager.hpp"

ENGINE_TYPE(MultiplierIndicator, Engine::Component,
            FIELDS(multiplierTypeID, specialMultiplierInterval, specialMultiplierValue, enableOnSpecialMultiplier,
                   disableOnSpecialMultiplier, multiplierValues, multiplierTexts, radarTargets, multiplierAnims,
                   collectAnims, animationsToEnabledWithMultiplierAnim, multiplierAnimNormalSpeed, globalAnimSpeed,
                   animSpeedMultiplierCurve, powerMultiplierIndexCurve, useSimplePositionToPowerIndexConversion,
                   useSimpleRotationToPowerIndexConversion, indicatorRotateTrans, indicatorRotateCurve,
                   indicatorMoveTrans, indicatorMoveCurve, indicatorMoveFinallyPos, indicatorMoveFinallyOnlyCenter,
                   indicatorMoveFinallyUseY, indicatorImagesParent, fadeOutCount, minMaxAlpha,
                   indicatorAlphaTargetCurve, indicatorBlenderTrans, blender, blenderXAxis, indicatorBlenderMoveYCurve,
                   showBlenderTransDelay, blenderAnimationDelay, allowCoinAudio, BlenderStartEvent, BlenderStopEvent,
                   useCustomBlenderSounds, customSoundLoop, customSoundVolumes, customAmbientsPitchMinMax,
                   customAmbientsOffsetMinMax, defaultComponents, defaultObjects, indicatorObjects, inputBlockers,
                   rewardValueText, graduallyChangeRewardValueText, dontRestartAnimationAfterCancelOrFailRV,
                   isInofflineEarnings, endScreenTrainAnim));

using MultiProject::MultiProjectTypeEnum;
using Clip = SfxManager::ClipType;

namespace {

/// Games whose reward-page loops stay silent.
inline constexpr MultiProject::VariantSet kSilentTrainLoopVariants{
    MultiProjectTypeEnum::Talvessa, MultiProjectTypeEnum::Mirobel, MultiProjectTypeEnum::Zephon,
    MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Pemvaro, MultiProjectTypeEnum::Istrand,
    MultiProjectTypeEnum::Olvenna,  MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Bralvin,
    MultiProjectTypeEnum::Amberlo,  MultiProjectTypeEnum::Gravold, MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Quarlin};
/// Games whose mixer sounds only while the result page is the screen.
inline constexpr MultiProject::VariantSet kResultPageMixerSoundVariants{
    MultiProjectTypeEnum::Mirobel, MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,
    MultiProjectTypeEnum::Pemvaro, MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Gravold, MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};

// Positions per second before the other factors: with those at 1, type 1 crosses the range in
// about 3 seconds and type 3 in about 1.3.
constexpr std::array<float, 3> kTypeSpeeds = {0.33f, 0.5f, 0.75f};  ///< Sweep speeds of types 1 to 3.
constexpr float kTrainLoopVolume = 0.66f;
constexpr float kMixerLoopVolume = 0.5f;
constexpr float kTossingCoinsSeconds = 14;
constexpr float kTextGlideRate = 0.25f;   ///< Fraction of the gap per second.
constexpr float kFinishGlideRate = 8;     ///< Fraction of the gap per second.
constexpr float kFinishSnap = 0.05f;      ///< Canvas units.
constexpr float kNeighbourShare = 0.25f;  ///< Of the way to a neighbour's rest, before it takes the stop.
constexpr float kAmbientsUntil = 0.75f;   ///< Position after which no ambient plays.
constexpr int kAmbientRedraws = 1001;

// Empty entries are skipped, so a list may have gaps.
void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// Without a board manager the answer is false, whatever board is asked for.
bool IsCurrentBoard(BoardManager::Board board) {
    const auto* boards = BoardManager::Instance();
    return boards && boards->CurrentBoardIs(board);
}

}  // namespace

void MultiplierIndicator::OnStart() {
    Start();
}

// The event is static and can outlive this component, so the subscription made in Start must not
// stay behind.
void MultiplierIndicator::OnDestroy() {
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
}

// Does its work once, whether OnStart or an early StartCounter gets here first. The guard matters
// because the setup ends by disabling the component: a second pass after StartCounter would switch
// off a sweep already running.
void MultiplierIndicator::Start() {
    if (started) {
        return;
    }
    started = true;
    // The resting position supplies the axes the sweep does not drive; UpdatePresentation replaces
    // one coordinate of it each frame.
    if (indicatorMoveTrans) {
        indicatorMovePos = indicatorMoveTrans->LocalPosition();
    }
    if (indicatorBlenderTrans) {
        indicatorMovePos = indicatorBlenderTrans->LocalPosition();
    }
    indicatorImages.clear();
    if (indicatorImagesParent) {
        std::vector<Engine::Image*> found;
        indicatorImagesParent->object().FindAllInChildren<Engine::Image>(found, true);
        for (auto* image : found) {
            // An Image on the parent itself is left out, so that only the ones below it are lit in
            // turn.
            if (&image->object() != &indicatorImagesParent->object()) {
                indicatorImages.emplace_back(image);
            }
        }
    }
    indicatorImagesLength = static_cast<int>(indicatorImages.size());
    // The share of the 0 to 1 range that one image covers, 0.1 for ten images. UpdateImages
    // divides by it, so with no images it is 1 and not a division by zero.
    indicatorSteep = indicatorImagesLength > 0 ? 1.0f / static_cast<float>(indicatorImagesLength) : 1.0f;
    if (multiplierTexts.size() == multiplierValues.size()) {
        for (size_t i = 0; i < multiplierTexts.size(); ++i) {
            if (multiplierTexts[i]) {
                multiplierTexts[i]->SetText(Engine::Format("X{0}", multiplierValues[i]));
            }
        }
    } else {
        // Texts that do not match the slots would lie about them.
        for (const auto& text : multiplierTexts) {
            if (text) {
                text->SetEnabled(false);
            }
        }
    }
    SetActive(inputBlockers, false);
    SetActive(enableOnSpecialMultiplier, false);
    SetActive(disableOnSpecialMultiplier, false);
    // Applies the authored type at once. When Initialize finds the same type, its own refresh does
    // nothing.
    RefreshMultiplierObjects(multiplierTypeID);
    SetEnabled(false);  // No sweep until a page starts it.
    // The settings may be ready already, in which case the event is not waited for.
    if (QSPluginsBinding::IsReady) {
        Initialize();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &MultiplierIndicator::Initialize);
    }
}

// Takes over the remote settings, decides whether this round has the special multiplier, and tells
// listeners the type once the objects match it.
void MultiplierIndicator::Initialize() {
    // Unsubscribing first keeps a repeated event from counting another attempt below.
    QSPluginsBinding::InitializationEvent.Remove(*this, &MultiplierIndicator::Initialize);
    multiplierTypeID = Utils::RemoteValue::GetParameter(MultiplierTypeKey, multiplierTypeID);
    specialMultiplierInterval =
        Utils::RemoteValue::GetParameter(SpecialMultiplierIntervalKey, specialMultiplierInterval);
    const int special = Utils::RemoteValue::GetParameter(SpecialMultiplierValueKey, specialMultiplierValue);
    specialMultiplierValue = special;

    isSpecialMultiplier = false;
    // An interval below 1 turns the special multiplier off and would also break the modulo. The
    // special value must beat the last slot, which it replaces.
    if (!multiplierTexts.empty() && specialMultiplierInterval >= 1 && !multiplierValues.empty() &&
        special > multiplierValues.back()) {
        ++specialMultiplierAttempt;
        // With an interval of 3, attempts 1 and 2 stay ordinary; the third is special and sets the
        // counter back to 0.
        isSpecialMultiplier = specialMultiplierAttempt % specialMultiplierInterval == 0;
        if (isSpecialMultiplier) {
            specialMultiplierAttempt = 0;
            // Slots of 2, 3 and 5 with a special value of 10 become 2, 3 and 10, and the last
            // label reads X10.
            multiplierValues.back() = special;
            const size_t last = multiplierValues.size() - 1;
            if (last < multiplierTexts.size() && multiplierTexts[last]) {
                multiplierTexts[last]->SetText(Engine::Format("X{0}", special));
            }
        }
    }
    SetActive(enableOnSpecialMultiplier, isSpecialMultiplier);
    SetActive(disableOnSpecialMultiplier, !isSpecialMultiplier);
    RefreshMultiplierObjects(multiplierTypeID);
    MultiplierTypeChangedEvent.Raise(multiplierTypeID);
    // Lets a one-way sweep run; StopOneWaySweep sets the flag again.
    blenderStoped = false;
}

// Switches between the plain page of type 0 and the indicator of types 1 to 3, which also choose
// the speed. A repeated type returns early, and a type outside 0 to 3 is remembered but changes
// neither objects nor speed.
void MultiplierIndicator::RefreshMultiplierObjects(int typeID) {
    if (typeID == lastTypeID) {
        return;
    }
    lastTypeID = typeID;
    if (typeID < 0 || typeID > 3) {
        return;
    }
    const bool plain = typeID == 0;
    if (!plain) {
        // Type 1 is the first entry, hence the shift by one. Type 0 has no entry and leaves the
        // speed alone.
        animSpeed = kTypeSpeeds[typeID - 1];
    }
    for (const auto& component : defaultComponents) {
        if (component) {
            component->SetEnabled(plain);
        }
    }
    SetActive(defaultObjects, plain);
    SetActive(indicatorObjects, !plain);
}

// Starting and stopping

void MultiplierIndicator::StartCounter(int rewardValue) {
    // The reward is stored first because starting the counter writes the reward text straight
    // away. A reward of -1 stands for none and leaves the text untouched.
    currentRewardValue = rewardValue;
    StartCounter(false);
}

void MultiplierIndicator::StartCounter() {
    StartCounter(false);
}

// Starts or resumes the sweep. positionFactor is not reset, so the indicator goes on from where it
// last stopped. After a failed video the sweep can instead stay stopped, with only the input
// released.
void MultiplierIndicator::StartCounter(bool isContinueAfterVideoFail) {
    if (isContinueAfterVideoFail && dontRestartAnimationAfterCancelOrFailRV) {
        DisableInputBlockers();  // The indicator stays on the slot it stopped on.
        return;
    }
    // Must come before the SetEnabled call at the end, since the first Start disables the
    // component.
    Start();
    if (multiplierTypeID <= 0) {
        return;
    }
    // A glide still running from the last stop would pull the indicator against the sweep.
    StopRoutine(IndicatorMoveFinallyCorName);
    for (const auto* list : {&multiplierAnims, &collectAnims}) {
        for (const auto& anim : *list) {
            if (anim) {
                anim->SetStartPosition();
            }
        }
    }
    BackButtonHandler::IsWaitingScreen = false;
    SetActive(inputBlockers, false);
    for (const auto& anim : animationsToEnabledWithMultiplierAnim) {
        if (anim) {
            anim->Enable();
        }
    }
    // The slot is worked out here so that the text written next already fits the present position,
    // before the first frame update.
    powerMultiplierIndex = SlotAt(positionFactor);
    // With no time passed, a gradual text gets its starting number but does not glide yet; at the
    // end of the range it jumps to the product.
    SetRewardValue(0);
    updateOnlyAnimationStatus = false;
    SetEnabled(true);
}

// Undoes the input lock that StopCounter sets, without restarting the sweep.
void MultiplierIndicator::DisableInputBlockers() {
    SetActive(inputBlockers, false);
    BackButtonHandler::IsWaitingScreen = false;
}

// Ends the sweep and keeps the page locked until StartCounter or DisableInputBlockers releases it.
// With playIndexAnim the chosen slot and the collect animations play; otherwise both sets go back
// to their start.
void MultiplierIndicator::StopCounter(bool playIndexAnim) {
    if (multiplierTypeID <= 0) {
        return;
    }
    if (indicatorMoveTrans || indicatorBlenderTrans) {
        // The glide may move powerMultiplierIndex to a neighbouring slot, so the multiplier can
        // still change once the routine runs.
        StartRoutine(IndicatorMoveFinally(), std::string(IndicatorMoveFinallyCorName));
    }
    if (playIndexAnim) {
        for (const auto& anim : multiplierAnims) {
            if (anim) {
                anim->SetSpeed(multiplierAnimNormalSpeed);
            }
        }
        // A negative index counts as slot 0, as it does in GetCurrentMultiplier; cast unchanged,
        // it would become a huge number and no slot would animate.
        const auto chosen = static_cast<size_t>(std::max(powerMultiplierIndex, 0));
        if (chosen < multiplierAnims.size() && multiplierAnims[chosen]) {
            multiplierAnims[chosen]->Enable();
        }
        for (const auto& anim : collectAnims) {
            if (anim) {
                anim->Enable();
            }
        }
    } else {
        for (const auto* list : {&multiplierAnims, &collectAnims}) {
            for (const auto& anim : *list) {
                if (anim) {
                    anim->SetStartPosition();
                }
            }
        }
    }
    if (indicatorBlenderTrans && blender) {
        blender->StopMixer();
    }
    BackButtonHandler::IsWaitingScreen = true;
    SetActive(inputBlockers, true);
    for (const auto& anim : animationsToEnabledWithMultiplierAnim) {
        if (anim) {
            anim->Disable();
        }
    }
    SetEnabled(false);
    // A one-way sweep that already reached its end has raised BlenderStopEvent, and the flag keeps
    // it from being raised twice.
    if ((endScreenTrainAnim || indicatorBlenderTrans) && !blenderStoped) {
        StopOneWaySweep();
    }
    if (endScreenTrainAnim) {
        // The closing sound depends on the loop still being heard, so the check has to come before
        // the loop is stopped.
        if (EconomySounds::IsPlaying(Clip::blender)) {
            EconomySounds::Play(Clip::resultPageMultiplierAnimStop);
        }
        EconomySounds::Stop(Clip::blender);
        endScreenTrainAnim->Stop();
    } else if (indicatorBlenderTrans) {
        EconomySounds::Stop(Clip::blender);
    }
    // A gradual text usually lags behind the product. As no more frames will move it, it jumps to
    // the final amount here, and a later sweep glides on from that number.
    if (graduallyChangeRewardValueText && rewardValueText && currentRewardValue != -1) {
        tmpRewardValue = static_cast<float>(RewardProduct());
        rewardValueText->SetText(Engine::Format("{0:N0}", RewardProduct()));
    }
}

// Reading the slots

int MultiplierIndicator::SlotAt(float position) const {
    // The index curve is read at the sweep position itself, or at the indicator's x or angle when
    // one of the flags is set; its keys must then be in those units. The result is rounded, so 2.4
    // gives slot 2 and 2.6 gives slot 3. It is not limited to the slots that exist; readers have
    // to do that.
    float x = position;
    if (useSimplePositionToPowerIndexConversion) {
        x = indicatorMoveCurve.Evaluate(position);
    } else if (useSimpleRotationToPowerIndexConversion) {
        x = indicatorRotateCurve.Evaluate(position);
    }
    return Engine::Math::RoundToInt(powerMultiplierIndexCurve.Evaluate(x));
}

int MultiplierIndicator::GetCurrentMultiplier() const {
    if (multiplierValues.empty()) {
        return 1;  // Without slots the reward stays as it is.
    }
    const int last = static_cast<int>(multiplierValues.size()) - 1;
    // With values 2, 3 and 5, an index of 7 pays 5 and an index of -1 pays 2.
    return multiplierValues[std::clamp(powerMultiplierIndex, 0, last)];
}

// Positions per second. Factors of 1, 0.5 and a steady curve value of 1 cross the range in two
// seconds. The curve is read at the present position, so the sweep can slow down or speed up along
// its way.
float MultiplierIndicator::TotalAnimationSpeed() const {
    return globalAnimSpeed * animSpeed * animSpeedMultiplierCurve.Evaluate(positionFactor);
}

int MultiplierIndicator::RewardProduct() const {
    // The multiplication saturates, so a large reward stays at the integer limit instead of
    // wrapping round.
    return Engine::Math::MultiplySaturated(currentRewardValue, GetCurrentMultiplier());
}

// The one-way sweeps wait for this button. A missing result screen or button counts as not shown.
bool MultiplierIndicator::VideoButtonShown() const {
    const auto* result = ResultScreenManager::Instance();
    return result && result->videoButtonAnim && result->videoButtonAnim->show;
}

// The sweep, each frame on the real clock: the page sweeps on while the game's time may be slowed.

void MultiplierIndicator::OnFrame() {
    const float dt = Engine::Time::UnscaledDelta();
    // Set again only by SweepMixer, during its opening delay.
    frameSkipped_ = false;
    // Images and indicator are drawn before the position advances. In the looping sweep the slot
    // is read from that same position, so the slot that counts is the one the player sees.
    UpdateImages();
    UpdatePresentation();
    if (endScreenTrainAnim) {
        SweepTrain(dt);
    } else if (indicatorBlenderTrans) {
        SweepMixer(dt);
    } else {
        powerMultiplierIndex = SlotAt(positionFactor);
        // Wraps past the end: 0.98 plus a step of 0.05 goes on at 0.03.
        positionFactor = Engine::Math::Repeat(positionFactor + dt * TotalAnimationSpeed(), 1);
    }
    if (frameSkipped_) {
        return;
    }
    // A one-way position is not wrapped. It stays at or above 1, so this is reached each frame
    // until the counter is stopped.
    if ((endScreenTrainAnim || indicatorBlenderTrans) && positionFactor >= 1) {
        EndOneWaySweep();
    }
    for (size_t i = 0; i < radarTargets.size(); ++i) {
        if (radarTargets[i]) {
            radarTargets[i]->State(static_cast<int>(i) == powerMultiplierIndex);
        }
    }
    SetRewardValue(dt);
}

// Lights the images as a moving head with a fading trail. With ten images and a curve value of
// 0.37, image 3 is the head at full alpha, image 4 is coming in at 0.7 of it, and those beyond are
// dark.
void MultiplierIndicator::UpdateImages() {
    if (indicatorImages.empty()) {
        return;
    }
    const float t = indicatorAlphaTargetCurve.Evaluate(positionFactor);
    const int count = static_cast<int>(indicatorImages.size());
    const auto setAlpha = [&](int index, float alpha) {
        if (index < 0 || index >= count || !indicatorImages[index]) {
            return;
        }
        auto color = indicatorImages[index]->color;
        color.a = alpha;
        indicatorImages[index]->SetColor(color);
    };
    // The head is the last image whose share of the range has begun. A value below 0 has no head
    // and leaves the images dark; a value of 1 or more keeps the last one lit.
    int head = -1;
    for (int k = count - 1; k >= 0; --k) {
        if (t >= static_cast<float>(k) / static_cast<float>(count)) {
            head = k;
            break;
        }
    }
    const float maxAlpha = minMaxAlpha.y;
    const float minAlpha = minMaxAlpha.x;
    for (int above = head + 1; above < count; ++above) {
        setAlpha(above, 0);
    }
    if (head < 0) {
        return;
    }
    setAlpha(head, maxAlpha);
    const float lead = (t - static_cast<float>(head) / static_cast<float>(count)) / indicatorSteep;
    setAlpha(head + 1, maxAlpha * Engine::Math::Clamp01(lead));
    // The trail falls evenly to the minimum alpha: with alphas from 0.2 to 1 and a fade count of
    // 2, the image behind the head gets 0.6 and the next 0.2. Indices before the first image are
    // ignored by setAlpha.
    for (int l = 1; l <= fadeOutCount; ++l) {
        const float fade = fadeOutCount > 0 ? Engine::Math::Clamp01(static_cast<float>(l) / fadeOutCount) : 1.0f;
        setAlpha(head - l, maxAlpha + fade * (minAlpha - maxAlpha));
    }
}

void MultiplierIndicator::UpdatePresentation() {
    if (indicatorRotateTrans) {
        indicatorRotateTrans->SetLocalRotation(
            Engine::Quat::Euler(0, 0, indicatorRotateCurve.Evaluate(positionFactor)));
    }
    if (indicatorMoveTrans) {
        indicatorMoveTrans->SetLocalPosition(
            {indicatorMoveCurve.Evaluate(positionFactor), indicatorMovePos.y, indicatorMovePos.z});
    }
    if (indicatorBlenderTrans) {
        // Works on a copy of the resting position, so only the chosen axis follows the curve.
        auto position = indicatorMovePos;
        (blenderXAxis ? position.x : position.y) = indicatorBlenderMoveYCurve.Evaluate(positionFactor);
        indicatorBlenderTrans->SetLocalPosition(position);
    }
}

// Advances the one-way sweep of the train page. It stands still until the video button shows, and
// again after the sweep has ended.
void MultiplierIndicator::SweepTrain(float dt) {
    if (!VideoButtonShown() || blenderStoped) {
        return;
    }
    positionFactor += dt * TotalAnimationSpeed();
    // In this mode only the position moves on; the train, the effects and the sounds are left
    // alone.
    if (updateOnlyAnimationStatus) {
        return;
    }
    // The train sets the slot itself as its pieces fall over the cliff.
    endScreenTrainAnim->UpdateAnim(positionFactor);
    // The train has received its final position by now, but at the end no effect or loop may start
    // again.
    if (positionFactor >= 1) {
        return;
    }
    StartMixerEffects();
    PlayCustomAmbients();
    // Runs each frame, so the loop is started only when it is not already playing. Silent games
    // start it too, at volume 0.
    if (endScreenTrainAnim->allowLoopSound && !EconomySounds::IsPlaying(Clip::blender)) {
        const float volume = kSilentTrainLoopVariants.HasCurrent() ? 0.0f : kTrainLoopVolume;
        EconomySounds::Play(Clip::blender, volume, 1, 0, 0, true);
    }
    if (blender) {
        blender->Mix();
    }
}

// Advances the one-way sweep of the mixer page through two waits in turn: a countdown in real
// frame time, then a delay that begins once the sweep is allowed to run.
void MultiplierIndicator::SweepMixer(float dt) {
    powerMultiplierIndex = SlotAt(positionFactor);
    blenderAnimationDelay -= dt;
    if (blenderAnimationDelay > 0) {
        frameSkipped_ = true;  // Neither the highlight nor the reward changes yet.
        return;
    }
    // The offline earnings page is let through by its flag, without the result screen's video
    // button.
    if (!(VideoButtonShown() || isInofflineEarnings) || blenderStoped) {
        return;
    }
    if (updateOnlyAnimationStatus) {
        positionFactor += dt * TotalAnimationSpeed();
        return;
    }
    const auto sinceLoad = static_cast<float>(Engine::Time::SinceLoad());
    // A negative value means no start time has been set. The first frame that gets here sets it:
    // 12 seconds after the load with a delay of 0.5, the mixer starts at 12.5.
    if (blenderDelay < 0) {
        blenderDelay = sinceLoad + showBlenderTransDelay;
    }
    if (sinceLoad < blenderDelay) {
        return;
    }
    StartMixerEffects();
    positionFactor += dt * TotalAnimationSpeed();
    PlayCustomAmbients();
    if (positionFactor >= 1 || !blender) {
        return;
    }
    const bool onResultPage = IsCurrentBoard(BoardManager::Board::resultPage);
    // The coins are tossed at most once, and the mixer loop can start on a later frame at the
    // earliest. The flag is cleared even where the toss is left out, or the loop would never get
    // its turn.
    if (allowCoinAudio) {
        if (!kResultPageMixerSoundVariants.HasCurrent() || !onResultPage) {
            EconomySounds::TossCoins(kTossingCoinsSeconds);
        }
        allowCoinAudio = false;
    } else if (!EconomySounds::IsPlaying(Clip::blender)) {
        float volume = kMixerLoopVolume;
        if (MultiProject::IsCurrent(MultiProjectTypeEnum::Talvessa)) {
            volume = 0;
        } else if (kResultPageMixerSoundVariants.HasCurrent()) {
            // These games play the loop at full volume on the result page and at 0 elsewhere; the
            // games without a rule of their own use the constant.
            volume = onResultPage ? 1.0f : 0.0f;
        }
        EconomySounds::Play(Clip::blender, volume, 1, 0, 0, true);
    }
    blender->Mix();
}

void MultiplierIndicator::EndOneWaySweep() {
    // OnFrame calls this on each frame past the end, but the stop may happen only once.
    if (!blenderStoped) {
        StopOneWaySweep();
    }
}

void MultiplierIndicator::StopOneWaySweep() {
    // Both one-way sweeps check this flag before moving, so the position freezes until Initialize
    // clears it.
    blenderStoped = true;
    if (blender) {
        blender->StopMixer();
    }
    if (customSoundLoop) {
        customSoundLoop->StopSfx();
    }
    BlenderStopEvent.Invoke();
}

// Called on each frame of a one-way sweep; the flag lets the loop and the start event through on
// the first call only.
void MultiplierIndicator::StartMixerEffects() {
    if (blenderStarted) {
        return;
    }
    blenderStarted = true;
    if (useCustomBlenderSounds && customSoundLoop) {
        customSoundLoop->InvokePlaySfx();
    }
    BlenderStartEvent.Invoke();
}

// Plays a random ambient clip at random intervals during the first three quarters of the sweep.
// The intervals follow the game's clock, unlike the sweep, so slowed game time stretches them.
void MultiplierIndicator::PlayCustomAmbients() {
    if (!useCustomBlenderSounds || customSoundAmbients.empty() || positionFactor >= kAmbientsUntil) {
        return;
    }
    const auto now = static_cast<float>(Engine::Time::GameTime());
    const auto schedule = [&] {
        customSoundNextTime = now + Engine::Random::Range(customAmbientsOffsetMinMax.x, customAmbientsOffsetMinMax.y);
    };
    // The first call only picks a time, so no clip sounds the moment the sweep begins.
    if (customSoundNextTime < 0) {
        schedule();
        return;
    }
    if (now < customSoundNextTime) {
        return;
    }
    const int count = static_cast<int>(customSoundAmbients.size());
    int index = Engine::Random::Range(0, count);
    // Draws again while the clip is the one played last. A single clip has no alternative and may
    // repeat, and the limit on draws keeps the loop finite.
    for (int draw = 0; draw < kAmbientRedraws && count > 1 && index == customSoundAmbientIndex; ++draw) {
        index = Engine::Random::Range(0, count);
    }
    customSoundAmbientIndex = index;
    // The volume list may be shorter than the clip list; clips beyond its end play at full volume.
    const float volume = index < static_cast<int>(customSoundVolumes.size()) ? customSoundVolumes[index] : 1.0f;
    EconomySounds::Play(customSoundAmbients[index], volume,
                        Engine::Random::Range(customAmbientsPitchMinMax.x, customAmbientsPitchMinMax.y), 0, 0, false);
    schedule();
}

// Writes the reward times the current multiplier, either at once or as a number gliding towards
// it. dt matters only for the glide.
void MultiplierIndicator::SetRewardValue(float dt) {
    if (!rewardValueText || currentRewardValue == -1) {
        return;
    }
    const int product = RewardProduct();
    if (!graduallyChangeRewardValueText) {
        rewardValueText->SetText(Engine::Format("{0:N0}", product));
        return;
    }
    // A negative number means the glide has not begun; it starts on the product, not at zero.
    if (tmpRewardValue < 0) {
        tmpRewardValue = static_cast<float>(product);
    }
    // A frame of 0.02 seconds covers 0.005 of the gap, so 1000 on its way to 3000 becomes 1010.
    // The clamp keeps a very long frame from overshooting.
    tmpRewardValue = Engine::Math::LerpUnclamped(tmpRewardValue, static_cast<float>(product),
                                                 Engine::Math::Clamp01(dt * kTextGlideRate));
    // A one-way sweep is over here, so the text shows the exact result without the slow tail of
    // the glide.
    if (positionFactor >= 1) {
        tmpRewardValue = static_cast<float>(product);
    }
    rewardValueText->SetText(Engine::Format("{0:N0}", tmpRewardValue));
}

// Glides the stopped indicator to the resting place of its slot, in real time. Without exactly one
// resting place per slot, it stays where it stopped.
Engine::Routine MultiplierIndicator::IndicatorMoveFinally() {
    if (indicatorMoveFinallyPos.size() != multiplierValues.size() || indicatorMoveFinallyPos.empty()) {
        co_return;
    }
    const Engine::Ref<Engine::Transform> moved = indicatorMoveTrans ? indicatorMoveTrans : indicatorBlenderTrans;
    if (!moved) {
        co_return;
    }
    const int last = static_cast<int>(indicatorMoveFinallyPos.size()) - 1;
    // The index is limited here because SlotAt may return one outside the slots.
    int slot = std::clamp(powerMultiplierIndex, 0, last);
    const auto coordinate = [&] {
        const auto local = moved->LocalPosition();
        return indicatorMoveFinallyUseY ? local.y : local.x;
    };
    float target = indicatorMoveFinallyPos[slot];
    if (!indicatorMoveFinallyOnlyCenter) {
        // The indicator may come to rest one slot further along its way.
        const float current = coordinate();
        int chosen = slot;
        // The first half of the sweep looks to the next slot, the second half to the previous one.
        // With rests at 0, 100 and 200 and slot 1 current, an indicator beyond 125 in the first
        // half goes to slot 2, and one below 75 in the second half goes to slot 0. The comparisons
        // rely on rests that grow with the slot index.
        if (positionFactor >= 0.5f) {
            if (slot > 0 && current < target + kNeighbourShare * (indicatorMoveFinallyPos[slot - 1] - target)) {
                chosen = slot - 1;
            }
        } else if (slot < last && target + kNeighbourShare * (indicatorMoveFinallyPos[slot + 1] - target) < current) {
            chosen = slot + 1;
        }
        if (chosen != slot) {
            slot = chosen;
            // Stored back so that the multiplier read from now on belongs to the slot where the
            // indicator comes to rest.
            powerMultiplierIndex = slot;
            target = indicatorMoveFinallyPos[slot];
        }
    }
    // Tested again after each wait, as the transform may be gone by then.
    while (moved) {
        auto local = moved->LocalPosition();
        float& axis = indicatorMoveFinallyUseY ? local.y : local.x;
        // Each step covers a share of the remaining gap, about 0.13 at 60 frames a second, so the
        // indicator slows as it nears its rest.
        axis = Engine::Math::LerpUnclamped(axis, target,
                                           Engine::Math::Clamp01(Engine::Time::UnscaledDelta() * kFinishGlideRate));
        // Shrinking steps would only creep closer, so the last bit is closed in one jump. The
        // position is written before the routine ends, or that jump would be lost.
        const bool arrived = std::fabs(axis - target) < kFinishSnap;
        if (arrived) {
            axis = target;
        }
        moved->SetLocalPosition(local);
        if (arrived) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}
