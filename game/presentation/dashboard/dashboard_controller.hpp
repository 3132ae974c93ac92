#pragma once
// The cockpit dashboard in front of the camera in the vehicle views with an instrument panel: a throttle lever, a
// small speed gauge whose needle trembles, a boost gauge that fills at the start, blinking lamps, the level number
// and how much of the level is done, and on the first crash a screen of static with broken glass.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Vantorel::UI {
class Label;
}

class DashboardBrokenGlass;
class DashboardWunderVelmoraBaum;

/// Animates the panel from the loaded vehicle.
class DashboardController : public Engine::Component {
public:
    static constexpr const char* _GAME_DASHBOARD_DISABLE_KEY = "_GAME_DASHBOARD_DISABLE";

    bool _GAME_DASHBOARD_DISABLE_EDITOR = true;  ///< Used in the editor instead of the remote value.
    bool disableDashboard = false;               ///< Also the remote value's default.
    bool disableDashboardAtFirstLevel = false;
    Engine::Ref<Engine::Transform> steeringWheelTrans;
    Engine::Ref<Engine::Transform> steeringWheelParentTrans;  ///< Where the wheel goes when the dashboard is off.
    Engine::Ref<Engine::Transform> throttleHandleTrans;
    Engine::Vec3 throttle0;  ///< Local positions of the lever's ends.
    Engine::Vec3 throttle1;
    Engine::Ref<Engine::Image> throttleLever;
    Engine::Ref<Engine::Image> throttleHandle;
    float throttleFactor = 0;
    Engine::Ref<Engine::Transform> smallSpeedometerRotateParent;
    Engine::Vec3 small0{0, 0, 494};  ///< Degrees.
    Engine::Vec3 small1{0, 0, 226.5f};
    float smallRotationFactor = 1;
    float smallRotationFactorDisortion = 0;
    float targetSmallRotationFactorDisortion = 0;
    bool enableWhiteNoise = false;  ///< The crash state.
    bool whiteNoisePhase0 = false;
    std::vector<Engine::Ref<Engine::SceneObject>> whiteNoiseObjectsToEnable;
    std::vector<Engine::Ref<Engine::SceneObject>> whiteNoiseObjectsToDisable;
    std::vector<Engine::Ref<Engine::SceneObject>> whiteNoiseObjectsToAnim;
    int noiseSkipFrame = 0;  ///< Physics steps left before the next lamp step.
    std::vector<Engine::Ref<Engine::SceneObject>> lights0;
    std::vector<Engine::Ref<Engine::SceneObject>> lights1;  ///< Four lamps that run.
    std::vector<Engine::Ref<Engine::SceneObject>> lights2;  ///< Two lamps.
    std::vector<Engine::Ref<Engine::SceneObject>> lights3;
    int lights2index = 0;
    int lights3index = 0;
    int randomIndex0 = 0;
    bool useBoost = true;
    Engine::Ref<Engine::Transform> boostRotateTrans;
    Engine::Vec3 boost0{0, 0, 180};  ///< Degrees.
    Engine::Vec3 boost1{0, 0, -180};
    float boostAddFactor = 0.105f;
    float boostMultiplierFactor = 0.82f;
    Engine::Ref<Engine::Image> boostFillImage;
    float boostFactor = 0;
    float boostTargetFactor = 1;
    bool boostStartAnim = false;
    bool waitForStartCorutine = true;
    Engine::Ref<DashboardBrokenGlass> brokenGlass;
    std::vector<Engine::Ref<DashboardWunderVelmoraBaum>> dashboardWunderVelmoraBaums;
    Engine::Ref<Vantorel::UI::Label> levelNumberLabel;
    Engine::Ref<Vantorel::UI::Label> levelCompletedPercentage;
    int displayedLevelCompleted = 0;
    int currentLevelCompleted = 0;
    bool forceThrottleUpAtStart = false;  ///< After take-off the lever rises by itself until the first touch.
    Engine::Ref<Engine::SceneObject> autoBoostOn;
    Engine::Ref<Engine::SceneObject> autoBoostOff;

    void BoostStartAnim();
    static float GetThrottleHandleFillAmount(float value);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    bool ShouldSwitchOff();
    void SwitchOff();
    void SetUp();
    void UpdateLever(float dt);
    void UpdateGauges(float dt);
    void LampStep();
    void EnterCrash();
    void AdvanceLamps();
    void UpdateCompletion();
    Engine::Routine LampRun();
};
