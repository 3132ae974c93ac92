#pragma once
// How the player turns the airborne 2D car, and the hint that teaches it.

#include <string>
#include <vector>

#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"

class CarController;

/// Extra schemes for turning the 2D car in the air: a kick a tap or a turn while held, and optionally the two
/// halves of the screen turning opposite ways. The choice lasts until the app ends.
class CarTouchTypes : public Engine::Component {
public:
    static inline bool IsBothDirections = false;
    static inline bool IsTouchOnce = true;

    float onceAngularVelValue = 5;    ///< Degrees a second, a tap.
    float loopAngularVelValue = 0.5f;  ///< Degrees a second, a physics step while held.
    std::vector<Engine::Ref<Engine::SceneObject>> bothDirectionsObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> touchOnceObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> touchLoopObjects;

    static CarTouchTypes* Instance();
    static float OnceAngularVelValue();
    static float LoopAngularVelValue();
    void SwitchTouchBoth(bool state);
    void SwitchTouchOnceLoop();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void RefreshObjects();
    void TakeCar();
    void LevelLoaded(const std::string& name, bool success, const std::vector<Engine::SceneObject*>& roots);
    void LevelControllerInitialized();
    bool Airborne() const;

    Engine::Ref<CarController> car;
    bool waitForTouchUp = true;
    bool isInputDown = false;
    bool isInputHeld = false;

    static inline Engine::Ref<CarTouchTypes> instance_;
};

/// A hint on the track for a player's first runs: as the car passes it shows and slows time until the player
/// touches the screen.
class MiniTouchTutorial : public Engine::Component, public Engine::ContactStay2D {
public:
    bool onlyWhenInputHeld = false;
    int showUntilGameAttempts = 1;
    Engine::Ref<Engine::SceneObject> tutorialContent;
    float tutorialTimeScale = 0.1f;  ///< Below -0.001: time is left alone.

    void TryShowTutorial();
    void HideTutorial();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;

private:
    bool wasShowed = false;
    bool waitForInput = false;
    float timeScaleBackup = -1;
};
