#pragma once
// The 2D slingshot of the bonus games, and its hint sprite.

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class LineRenderer;
class SpriteRenderer;
class TextMesh;
}  // namespace Engine

class CarSlingshotController;

/// A sprite that fades out while a car is being pulled and back in for the next car.
class StartSlingshotButton : public Engine::Component {
public:
    float targetAlpha = 1;

    void EnableButton();
    void DisableButton();
    void SetColor();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::TextMesh> textMesh;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    float startAlpha = 1;
    float alpha = 1;
};

/// The slingshot of the 2D bonus games: the player pulls its band back with a finger and lets go, and the car in
/// the pouch flies at the target cars, harder the farther the band is stretched. Cars are shot one after another;
/// when the last one is spent without the mission won, the run ends out of ammo.
class SlingshotController : public SceneSingleton<SlingshotController> {
public:
    bool debug = false;
    Engine::Ref<Engine::LineRenderer> line;  ///< The band; its point 1 is the pull point.
    float phase0Speed = 3;  ///< Fraction a second of the overshoot after release.
    float phase1Speed = 4;  ///< Fraction a second of the return to rest.
    Engine::Ref<Engine::Transform> slingshotHandle;  ///< The pouch.
    float maxSlingshotLength = 22;  ///< Metres of the pull at most.
    Engine::Ref<Engine::Transform> carParent;  ///< The car's seat in the pouch.
    float slingshotForce = 100000;  ///< Force factor without the curve.
    bool useSlingshotForceCurve = false;
    Engine::Curve slingshotForceCurve;  ///< Force factor by the engine level.
    std::vector<Engine::Ref<CarSlingshotController>> cars;
    int currentCarIndex = 0;
    bool blockInput = false;
    Engine::Ref<StartSlingshotButton> startSlingshotButton;
    Engine::Ref<Engine::TextMesh> slingshotTxt;

    SlingshotController();
    CarSlingshotController* CurrentCar();
    CarSlingshotController* CurrentCar() const;
    void OnSlingshotDown();
    void OnSlingshotUp();
    float GetSlingshotStretch() const;
    void InitCar();
    void PrepareNextCar();
    void HandleLevelLoaded(const std::string& name, bool success, const std::vector<Engine::SceneObject*>& roots);
    bool PointerDown() const { return pointerDown; }
    Engine::Vec3 CurrentLinePos() const { return currentLinePos; }
    float ForceCurveValue() const { return forceCurveValue; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void UpdateSlingshotPosition();
    void ReleaseBand();
    Engine::Routine WaitAfterLastShoot();
    void OutOfAmmo();

    Engine::Vec3 linePos0;
    Engine::Vec3 linePos0ForDistance;
    Engine::Vec3 currentLinePos;
    bool pointerDown = false;
    bool phase0 = false;
    Engine::Vec3 phase0Pos;
    Engine::Quat slingshotHandleRotation;
    float maxSlingshotLengthForDistance = 17;
    Engine::Ref<CarSlingshotController> currentCarOnSlingshot;
    float forceCurveValue = 0;
};
