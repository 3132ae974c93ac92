/*
 * Turns touches into spin for the 2D car while it is in the air, and shows a hint about it. Frames
 * collect the input and the next physics step spends it, with two switches choosing between one
 * kick per press and a steady spin, and between fixed and mirrored screen halves. The component
 * stays disabled until a car is found, at creation or through a level event. The hint opens from a
 * trigger zone, may change the time scale, and puts it back on the next press.
 */
#include "game/vehicles/car2d/touch_controls_2d.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/screen.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/vehicles/car2d/car_controller.hpp"

ENGINE_TYPE(CarTouchTypes, Engine::Component,
            FIELDS(onceAngularVelValue, loopAngularVelValue, bothDirectionsObjects, touchOnceObjects, touchLoopObjects),
            METHODS(SwitchTouchBoth, SwitchTouchOnceLoop));
ENGINE_TYPE(MiniTouchTutorial, Engine::Component,
            FIELDS(onlyWhenInputHeld, showUntilGameAttempts, tutorialContent, tutorialTimeScale),
            METHODS(TryShowTutorial, HideTutorial));

namespace {

void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool show) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

}  // namespace

// Touch schemes.

CarTouchTypes* CarTouchTypes::Instance() {
    // Searches the scene when asked before OnCreate has registered the component.
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<CarTouchTypes>();
    }
    return instance_.Get();
}

// Without a touch component in the scene the value is 0, so adding it to a spin changes nothing.
float CarTouchTypes::OnceAngularVelValue() {
    const auto* touch = Instance();
    return touch ? touch->onceAngularVelValue : 0;
}

float CarTouchTypes::LoopAngularVelValue() {
    const auto* touch = Instance();
    return touch ? touch->loopAngularVelValue : 0;
}

void CarTouchTypes::OnCreate() {
    instance_ = this;
    RefreshObjects();
    SetEnabled(false);
    // The level may have been loaded before this component existed, in which case its event will
    // not come again; the two listeners cover the other order.
    if (const auto* levels = LevelSelectController::Instance(); levels && levels->IsLevelLoaded()) {
        TakeCar();
    }
    LevelSelectController::LevelLoadedEvent.Add(*this, &CarTouchTypes::LevelLoaded);
    LevelSelectController::InitializedEvent.Add(*this, &CarTouchTypes::LevelControllerInitialized);
}

void CarTouchTypes::OnDestroy() {
    LevelSelectController::LevelLoadedEvent.Remove(*this, &CarTouchTypes::LevelLoaded);
    LevelSelectController::InitializedEvent.Remove(*this, &CarTouchTypes::LevelControllerInitialized);
}

void CarTouchTypes::TakeCar() {
    car = CarController::Instance();
    // No car means no frames, so input is not collected until one is found.
    SetEnabled(static_cast<bool>(car));
}

void CarTouchTypes::LevelLoaded(const std::string& /*name*/, bool /*success*/,
                                const std::vector<Engine::SceneObject*>& /*roots*/) {
    if (!car) {
        TakeCar();
    }
}

void CarTouchTypes::LevelControllerInitialized() {
    if (!car) {
        TakeCar();
    }
}

void CarTouchTypes::RefreshObjects() {
    ShowAll(bothDirectionsObjects, IsBothDirections);
    ShowAll(touchOnceObjects, IsTouchOnce);
    ShowAll(touchLoopObjects, !IsTouchOnce);
}

// The argument is ignored: each call flips the scheme, so two calls restore it.
void CarTouchTypes::SwitchTouchBoth(bool /*state*/) {
    IsBothDirections = !IsBothDirections;
    ShowAll(bothDirectionsObjects, IsBothDirections);
}

void CarTouchTypes::SwitchTouchOnceLoop() {
    IsTouchOnce = !IsTouchOnce;
    ShowAll(touchOnceObjects, IsTouchOnce);
    ShowAll(touchLoopObjects, !IsTouchOnce);
}

void CarTouchTypes::OnFrame() {
    if (!car || !car->afterJump) {
        return;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        waitForTouchUp = false;
    }
    // A press is reported for a single frame, and several frames can pass between physics steps.
    // Adding it to the flag keeps the press until a step has seen it; the held state just takes
    // its latest value.
    isInputDown = isInputDown || Engine::Input::GetMouseButtonDown(0);
    isInputHeld = Engine::Input::GetMouseButton(0);
}

bool CarTouchTypes::Airborne() const { return car && !car->airTimeReset && !car->AnyWheelsTouchingSomething(); }

// With one direction, the left half kicks once per press and the right half spins while held, both
// positively. With both directions, IsTouchOnce picks the rule for the whole screen and the half
// picks the sign: left adds, right subtracts. On a screen 1080 wide, x = 539 is left and 540 is
// right.
void CarTouchTypes::OnPhysicsStep() {
    if (car && car->afterJump && car->afterJumpDelay && car->carRigid) {
        const bool left = Engine::Input::MousePosition().x < static_cast<float>(Engine::Screen::Width() / 2);
        // Which rule and which way, by the scheme and the screen half.
        bool kick = left;
        float sign = 1;
        if (IsBothDirections) {
            kick = IsTouchOnce;
            sign = left ? 1.0f : -1.0f;
        }
        auto& body = *car->carRigid;
        if (kick) {
            // A press made on the ground is dropped at the end of the step, not saved for
            // take-off. A touch held through take-off does start the steady spin.
            if (isInputDown && Airborne()) {
                body.SetAngularVelocity(body.AngularVelocity() + sign * OnceAngularVelValue());
            }
        } else if ((isInputHeld || isInputDown) && !waitForTouchUp && Airborne()) {
            body.SetAngularVelocity(body.AngularVelocity() + sign * LoopAngularVelValue());
        }
    }
    // One frame's input serves one physics step; a second step before the next frame adds no spin.
    isInputDown = false;
    isInputHeld = false;
}

// The hint.

void MiniTouchTutorial::OnCreate() {
    if (tutorialContent) {
        tutorialContent->SetActive(false);
    }
    if (GameManager::AttemptsCounter() >= showUntilGameAttempts) {
        // Marking it as shown keeps the trigger from opening it: with a limit of 3, the hint no
        // longer appears once the counter reaches 3.
        wasShowed = true;
        SetEnabled(false);
    }
}

void MiniTouchTutorial::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!wasShowed && other.object().Layer() == CarController::CarLayerValue()) {
        TryShowTutorial();
    }
}

// A car that coasts in with nothing held still gets the hint when the player holds on inside.
void MiniTouchTutorial::OnTriggerStay2D(Engine::Collider2D& other) { OnTriggerEnter2D(other); }

void MiniTouchTutorial::TryShowTutorial() {
    if (onlyWhenInputHeld && !Engine::Input::AnyKey() && !Engine::Input::GetMouseButton(0)) {
        // Leaves before wasShowed is set, so a later contact in the zone can try again.
        return;
    }
    wasShowed = true;
    waitForInput = true;
    if (tutorialContent) {
        tutorialContent->SetActive(true);
    }
    // A negative setting such as -1 leaves the game's speed alone, while 0 passes the test and
    // freezes it.
    if (tutorialTimeScale >= -0.001f) {
        timeScaleBackup = Engine::Time::Scale();
        Engine::Time::SetScale(tutorialTimeScale);
    }
}

void MiniTouchTutorial::OnFrame() {
    // Needs a new press; a touch that is merely still held does not close the hint.
    if (waitForInput && (Engine::Input::AnyKeyDown() || Engine::Input::GetMouseButtonDown(0))) {
        waitForInput = false;
        HideTutorial();
    }
}

void MiniTouchTutorial::HideTutorial() {
    if (!wasShowed) {
        return;
    }
    if (tutorialContent) {
        tutorialContent->SetActive(false);
    }
    if (timeScaleBackup > -0.001f) {
        Engine::Time::SetScale(timeScaleBackup);
    }
    SetEnabled(false);
}
