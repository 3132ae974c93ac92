/*
 * Carries a crash through to either a revived race or the end of the run. SaveReviveTime has to
 * run before CanUseRevive, which tests the time it stored. Showing the popup starts the Countdown
 * routine and raises OnShowEvent, which ReviveGuiShower follows with its own panels; hiding it
 * stops the routine and raises OnHideEvent. A granted revive reloads the scene, so the resume time
 * and the revive flag are static and outlive the controller until ResetRevive clears them.
 */
#include "game/flow/revive_controller.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/simple_tutorial.hpp"

ENGINE_TYPE(ReviveController, Engine::Component,
            FIELDS(useRevive, reviveBackTime, guiRectAnims, guiImageAnims, useTimer, timerClosePopup,
                   timerEndAnimsWhenNoClose, timerCount, timerInverseFill, timerProgress, timerTickSound,
                   timerTickPitch, timerTickSoundInterval),
            Method<&ReviveController::ButtonYES>("ButtonYES"), Method<&ReviveController::ButtonNO>("ButtonNO"));
ENGINE_TYPE(ReviveGuiShower, Engine::Component, FIELDS(guiRectAnims, guiImageAnims));

namespace {

constexpr float kRaceAlmostOver = 0.995f;   ///< Normalised race time past which no revive is offered.
constexpr float kShortestCountdown = 0.5f;  ///< Seconds; a countdown this short shows its end at once.

void EndRun() {
    if (auto* manager = GameManager::Instance()) {
        manager->EndGameplay(true);
    }
}

}  // namespace

void ReviveController::OnCreate() {
    SceneSingleton::OnCreate();
    PopupTweens::CollectIfEmpty(object(), guiRectAnims);
    PopupTweens::CollectIfEmpty(object(), guiImageAnims);
    PopupTweens::HideImmediately(guiRectAnims, guiImageAnims);
    transform().SetLocalPosition(Engine::Vec3::Zero());
}

// Looked up on first need and again whenever the held reference has gone empty. The result can
// still be null, so callers test it.
GameplayAnimController* ReviveController::Racer() {
    if (!racer_) {
        racer_ = GameplayAnimController::Instance();
    }
    return racer_.Get();
}

// While ItsRevive is set no second offer is made. ReviveTime already has reviveBackTime taken off,
// so with 0.75 a crash at 1.5 s gives 0.75 and just passes, while one at 1.4 s gives 0.65 and is
// refused.
bool ReviveController::CanUseRevive() {
    const auto* racer = Racer();
    const bool earlyTutorialRun = SimpleTutorial::IsTutorialOnScene && GameManager::AttemptsEndCounter() < 2;
    return !QSPluginsBinding::isInReview && ReviveTime >= reviveBackTime && !earlyTutorialRun && useRevive &&
           !ItsRevive && !GameManager::skipWasUsed && racer && racer->CurrentNormalizedTime() < kRaceAlmostOver &&
           racer->IsDestroyed();
}

// A crash at 10 s with the default 0.75 stores 9.25. Without a racer the result is -0.75, which
// CanUseRevive turns down.
void ReviveController::SaveReviveTime() {
    const auto* racer = Racer();
    ReviveTime = (racer ? racer->CurrentTime() : 0.0f) - reviveBackTime;
    OpponentIndicatorController::SaveTimeForRevive(reviveBackTime);
}

void ReviveController::ShowReviewPopup() {
    if (shown_) {
        return;
    }
    shown_ = true;
    SetPanelsShown(true);
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::buttonSlide);
    }
    // Started after the panels, because the countdown first waits for their animation to finish.
    StartTimer();
    OnShowEvent.Raise();
}

// Does nothing when the popup is already hidden, so OnHideEvent is raised once for each showing.
void ReviveController::HideReviewPopup() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    StopTimer();
    SetPanelsShown(false);
    OnHideEvent.Raise();
}

void ReviveController::SetPanelsShown(bool shown) {
    shown ? PopupTweens::Show(guiRectAnims, guiImageAnims) : PopupTweens::Hide(guiRectAnims, guiImageAnims);
}

bool ReviveController::AnyPanelAnimating() const {
    return PopupTweens::AnyAnimating(guiRectAnims, guiImageAnims);
}

void ReviveController::StartTimer() {
    if (!useTimer) {
        return;
    }
    // A running countdown is stopped first, so a restart never leaves two of them driving the same
    // images.
    StopTimer();
    timer_ = StartRoutine(Countdown(), "ReviveCountdown");
}

void ReviveController::StopTimer() {
    if (!useTimer) {
        return;
    }
    StopRoutine(timer_);
    timer_ = {};
}

// Both remote values are read afresh at each start, with the component's fields as defaults. The
// routine then waits for the panels and any open question, runs the clock, and either closes the
// popup or plays the end animations.
Engine::Routine ReviveController::Countdown() {
    const float count = Utils::RemoteValue::GetParameter(kTimerCountKey, timerCount);
    const bool canClose = Utils::RemoteValue::GetParameter(kTimerCanCloseKey, timerClosePopup);
    nextTickTime_ = 0;
    // This branch leaves the popup open whatever canClose says. It also keeps a zero or negative
    // count away from the division below.
    if (count <= kShortestCountdown) {
        ShowProgress(1, false);
        for (const auto& anim : timerEndAnimsWhenNoClose) {
            if (anim) {
                anim->SetEndPosition();
            }
        }
        co_return;
    }
    for (const auto& anim : timerEndAnimsWhenNoClose) {
        if (anim) {
            anim->SetStartPosition();
        }
    }
    ShowProgress(0, false);
    do {
        co_await Engine::NextFrame();
    } while (AnyPanelAnimating());
    while (QuestionPopup::IsShowed) {
        co_await Engine::NextFrame();
    }
    co_await Engine::GameSeconds(0.1);
    // The clock is read only after the waits, so they take nothing from the player's time. With a
    // count of 5, progress is 0.4 two seconds later.
    const double start = Engine::Time::GameTime();
    const double end = start + count;
    float progress = 0;
    do {
        co_await Engine::EndOfFrame();
        progress = static_cast<float>((Engine::Time::GameTime() - start) / (end - start));
        ShowProgress(progress, true);
    } while (progress <= 1);
    // The loop leaves with progress a little above 1, so the images are set to their exact end
    // here.
    ShowProgress(1, true);
    if (canClose) {
        timer_ = {};  // The popup closes from inside its own countdown.
        // Hiding calls StopTimer, which would otherwise be handed this very routine while EndRun
        // is still to come.
        HideReviewPopup();
        EndRun();
        co_return;
    }
    for (const auto& anim : timerEndAnimsWhenNoClose) {
        if (anim) {
            anim->Enable();
        }
    }
}

// Ticks speed up and rise in pitch as progress grows. Halfway, the defaults give an interval of
// 0.225 + (0.15 - 0.225) * 0.5 = 0.1875 s and a pitch of 1.0. Countdown sets nextTickTime_ to 0,
// so its first ticking call sounds at once.
void ReviveController::ShowProgress(float progress, bool allowTick) {
    const double now = Engine::Time::GameTime();
    if (allowTick && static_cast<int>(timerTickSound) != 0 && now >= nextTickTime_) {
        const float a = std::clamp(progress, 0.0f, 1.0f);
        nextTickTime_ = now + timerTickSoundInterval.x + (timerTickSoundInterval.y - timerTickSoundInterval.x) * a;
        if (auto* sounds = SfxManager::Instance()) {
            const float pitch = timerTickPitch.x + (timerTickPitch.y - timerTickPitch.x) * a;
            sounds->PlaySound(timerTickSound, 1, pitch, 0, 0, false);
        }
    }
    for (const auto& image : timerProgress) {
        if (image) {
            image->SetFillAmount(timerInverseFill ? 1 - progress : progress);
        }
    }
}

void ReviveController::ButtonYES() {
    // Hiding first stops the countdown, so it cannot run out and end the run while the video
    // plays.
    HideReviewPopup();
    if (auto* sdk = QSPluginsBinding::Instance()) {
        sdk->ShowVideo(QSPluginsBinding::BonusType::game_revive);
    }
}

void ReviveController::ButtonNO() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::buttonDown);
    }
    HideReviewPopup();
    EndRun();
}

void ReviveController::DoReviveSuccess() {
    ItsRevive = true;
    // A time saved at the crash is kept; only when none is stored is the present race time used.
    if (ReviveTime == 0) {
        SaveReviveTime();
    }
    EventManager::LogGameplayEvent(EventManager::EventType::REVIVE);
    Engine::Scenes::Load("Main", Engine::LoadMode::Single);
}

void ReviveController::DoReviveFail() {
    StartRoutine(ReviveFailLater(), "ReviveFail");
}

Engine::Routine ReviveController::ReviveFailLater() {
    co_await Engine::RealSeconds(0.05);  // Real time: the video may have left the game at time scale 0.
    if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(BoardManager::Board::gamePlay)) {
        boards->HideControlls();
    }
    // ButtonYES has normally hidden the popup, so it is shown again with a full countdown. If it
    // is still up, ShowReviewPopup would return early, hence the direct restart and event below.
    if (!shown_) {
        ShowReviewPopup();
        co_return;
    }
    StartTimer();
    OnShowEvent.Raise();
}

void ReviveController::ResetRevive() {
    ItsRevive = false;
    ReviveTime = 0;
    OpponentIndicatorController::ResetTimeForRevive();
}

// The flag keeps a repeated start from adding the handlers twice, which would run Show and Hide
// twice for each event.
void ReviveGuiShower::OnStart() {
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    ReviveController::OnShowEvent.Add(*this, &ReviveGuiShower::Show);
    ReviveController::OnHideEvent.Add(*this, &ReviveGuiShower::Hide);
}

// The events are static and outlive this component, so its handlers must come off before it is
// gone.
void ReviveGuiShower::OnDestroy() {
    ReviveController::OnShowEvent.Remove(*this, &ReviveGuiShower::Show);
    ReviveController::OnHideEvent.Remove(*this, &ReviveGuiShower::Hide);
}

void ReviveGuiShower::Show() {
    PopupTweens::Show(guiRectAnims, guiImageAnims);
}

void ReviveGuiShower::Hide() {
    PopupTweens::Hide(guiRectAnims, guiImageAnims);
}
