/*
 * Turns presses of the on-screen fight buttons into actions of the player's fighter and shows
 * their cool-down and highlight. A press ends up in ButtonAction, which either remembers it during
 * a running cool-down or starts one and calls the fighter; routines on the button later end the
 * cool-down, the highlight and the watch over a held block. The other two components just read:
 * one trails the fill of a bar, one shows its object by the fighter's skin.
 */
#include "game/modes/fight/fighter_button.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/modes/fight/fighter_parameters.hpp"

ENGINE_ENUM(FighterButton::Action, hit, block, specialHit, hit2);
ENGINE_TYPE(FighterButton, Engine::Component,
            FIELDS(action, fillImage, highlightTime, useCoolDownTimer, highlights, coolDownTimer, coolDownColor0,
                   coolDownColor05, coolDownColor1),
            METHODS(ButtonAction, ButtonUpAction));
ENGINE_TYPE(BarFollow, Engine::Component, FIELDS(followBar, speed, delay));
ENGINE_TYPE(FighterDependentObject, Engine::Component, FIELDS(enableWithSkin));

namespace {
constexpr std::string_view kCoolDown = "CoolDown";
constexpr std::string_view kHighlightOff = "HighlightOff";
constexpr std::string_view kBlockWatch = "BlockWatch";
constexpr float kSnap = 0.0033f;  // A trailing bar this near its target takes it.
}  // namespace

FighterController* FindPlayerFighter() {
    for (auto* fighter : Engine::SceneObject::FindAll<FighterController>()) {
        // This holds once the fighter has its parameters, at the latest after its OnCreate; an
        // earlier search can give null.
        if (fighter->IsPlayer()) {
            return fighter;
        }
    }
    return nullptr;
}

// The fight button

bool FighterButton::FindPlayerFighter() {
    if (!playerFighter) {
        // The leading :: picks the free function; the bare name would call this method again
        // without end.
        playerFighter = ::FindPlayerFighter();
    }
    return static_cast<bool>(playerFighter);
}

void FighterButton::OnEnable() {
    if (!FindPlayerFighter()) {
        return;
    }
    if ((action == Action::hit && playerFighter->hitAnimInfo.empty()) ||
        (action == Action::hit2 && playerFighter->hit2AnimInfo.empty())) {
        // A fighter with no moves in this button's set gives it nothing to trigger.
        object().SetActive(false);
        return;
    }
    if (fillImage) {
        fillImage->color = coolDownColor1;
    }
    if (playerFighter->fighterParameters) {
        coolDownTimer = playerFighter->fighterParameters->hitInterval();
    }
}

void FighterButton::OnPointerDown(Engine::PointerEventData& /*data*/) {
    ButtonAction();
}

void FighterButton::OnPointerUp(Engine::PointerEventData& /*data*/) {
    ButtonUpAction();
}

void FighterButton::ButtonAction() {
    if (!FindPlayerFighter()) {
        return;
    }
    if (useCoolDownTimer) {
        if (coolingDown) {
            // However many presses fall into one cool-down, a single one is remembered.
            queuedAction = true;
            return;
        }
        queuedAction = false;
        StartRoutine(CoolDownCoro(), std::string(kCoolDown));
    } else {
        SetFill(1);
    }
    FighterController& fighter = *playerFighter;
    switch (action) {
        case Action::hit:
            fighter.Button_DoAHit();
            break;
        case Action::block:
            // highlighted doubles as the sign that the block is already held, so a repeated press
            // does not queue it again.
            if (!highlighted) {
                StopRoutine(kBlockWatch);
                StartRoutine(BlockWatchCoro(), std::string(kBlockWatch));
                fighter.forceQueueBlockAnim = true;
            }
            break;
        case Action::specialHit:
            fighter.state = FighterController::State::attacking;
            fighter.PlayAnimationInfo(fighter.specialHitAnimInfo);
            break;
        case Action::hit2:
            fighter.Button_DoAHit2();
            break;
    }
    SetHighlight(true);
    if (highlightTime > 0) {
        // The timer of an earlier press would otherwise put out the new highlight too soon.
        StopRoutine(kHighlightOff);
        StartRoutine(HighlightOffCoro(), std::string(kHighlightOff));
    }
}

void FighterButton::ButtonUpAction() {
    if (!useCoolDownTimer) {
        SetFill(0);
    }
    if (action == Action::block) {
        // Only the watch stops: a cool-down cut short here would never end, and the button would stay dead.
        StopRoutine(kBlockWatch);
        if (FindPlayerFighter()) {
            playerFighter->Button_DoABlockEnd();
        }
    }
    if (highlightTime <= 0) {
        SetHighlight(false);
    }
}

Engine::Routine FighterButton::CoolDownCoro() {
    coolingDown = true;
    float elapsed = 0;
    while (elapsed < coolDownTimer) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::Delta();
        // At p = 0.25 the colour is halfway from coolDownColor0 to coolDownColor05, at p = 0.75
        // halfway from coolDownColor05 to coolDownColor1. The last frame can overshoot 1, hence
        // the clamps and the full fill after the loop.
        const float p = coolDownTimer > 0 ? elapsed / coolDownTimer : 1.0f;
        SetFill(p);
        if (fillImage) {
            fillImage->color = p < 0.5f ? Engine::Color::Lerp(coolDownColor0, coolDownColor05, Engine::Math::Clamp01(2 * p))
                                        : Engine::Color::Lerp(coolDownColor05, coolDownColor1, Engine::Math::Clamp01((p - 0.5f) * 2));
        }
    }
    SetFill(1);
    // This has to be cleared before the remembered press runs, or ButtonAction would just queue it
    // again with no cool-down left to release it.
    coolingDown = false;
    if (queuedAction) {
        ButtonAction();
    }
}

Engine::Routine FighterButton::HighlightOffCoro() {
    co_await Engine::RealSeconds{highlightTime};
    SetHighlight(false);
}

Engine::Routine FighterButton::BlockWatchCoro() {
    while (true) {
        co_await Engine::NextFrame{};
        // Ends the hold when the fighter drops the block without a release of the button.
        // IsBlocking also counts a block still queued, so the watch outlasts the wait for the
        // fighter's next frame.
        if (!playerFighter || !playerFighter->IsBlocking()) {
            ButtonUpAction();
            co_return;
        }
    }
}

void FighterButton::SetHighlight(bool state) {
    highlighted = state;
    for (auto& highlight : highlights) {
        if (highlight) {
            highlight->SetActive(state);
        }
    }
}

void FighterButton::SetFill(float amount) {
    if (fillImage) {
        fillImage->SetFillAmount(amount);
    }
}

// The trailing bar

void BarFollow::OnStart() {
    image_ = GetComponent<Engine::Image>();
    const float fill = followBar ? followBar->fillAmount : 1.0f;
    if (image_) {
        image_->SetFillAmount(fill);
    }
    targetAmount = currentAmount = fill;
    readyForWaiting = true;
}

void BarFollow::OnFrame() {
    if (!followBar) {
        return;
    }
    targetAmount = followBar->fillAmount;
    if (waiting || currentAmount == targetAmount) {
        return;
    }
    // The first frame with a gap starts the pause; changes that come while the bar is trailing
    // move the target without another one.
    if (readyForWaiting) {
        StartRoutine(Pause(), "Pause");
        return;
    }
    // At speed 6 and 60 frames per second a tenth of the gap closes each frame: a drop from 1 to
    // 0.8 shows 0.98, then 0.962. Such steps never quite arrive, so kSnap ends them, here after 39
    // frames.
    currentAmount += (targetAmount - currentAmount) * Engine::Math::Clamp01(speed * Engine::Time::Delta());
    if (std::abs(targetAmount - currentAmount) < kSnap) {
        currentAmount = targetAmount;
        readyForWaiting = true;
    }
    if (image_) {
        image_->SetFillAmount(currentAmount);
    }
}

Engine::Routine BarFollow::Pause() {
    waiting = true;
    readyForWaiting = false;
    co_await Engine::RealSeconds{delay};
    waiting = false;
}

// The look's objects

void FighterDependentObject::OnEnable() {
    if (auto* found = ::FindPlayerFighter()) {
        fighter_ = found;
    }
    // With no player's fighter found, now or earlier, the object stays as it is.
    if (fighter_) {
        object().SetActive(enableWithSkin == fighter_->fighterSkin);
    }
}
