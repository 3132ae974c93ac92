#pragma once
// The on-screen slider and steering wheel of drag steering.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace Engine

class GuiRectAnim;
class RigidMoveOnInput;

/// The steering controls on the run screen: a slider the player moves to put the vehicle anywhere across the
/// track, two display bars that show where it is headed and where it is, and a steering wheel that turns with its
/// lean. The first touch of the slider may start the run. The controls slide away when steering ends.
class RigidMoveUI : public Engine::Component {
public:
    static constexpr const char* testVariantKey = "RMUI_TEST";
    static constexpr int defaultTestVariant = 3;

    bool startGameOnFirstClick = false;
    bool hideWhenMoveDisbaled = true;
    std::vector<Engine::Ref<GuiRectAnim>> guiAnims;
    Engine::Ref<RigidMoveOnInput> controller;
    bool gameWasStarted = false;  ///< This screen has started its run.
    bool useOnlySlider = true;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Slider> sliderTarget;
    Engine::Ref<Engine::Slider> sliderCurrent;
    bool middleObjectUseCurretRotation = true;
    Engine::Ref<Engine::Transform> middleObject;
    std::vector<Engine::Ref<Engine::Transform>> middleObjects;
    float middleObjectRotMax = 360;  ///< Degrees at a full lean.
    Engine::Ref<Engine::Text> testVariantID;
    Engine::Ref<Engine::Text> testVariantID2;
    Engine::Ref<Engine::RectTransform> sliderBackgroundOrigin;
    Engine::Vec3 sliderBackgroundOriginPos;
    Engine::Vec3 sliderBackgroundOriginScale{1, 1, 1};
    Engine::Quat sliderBackgroundOriginRot;
    std::vector<Engine::Ref<Engine::RectTransform>> sliderBackgroundTrans;
    int testToggleValue = 0;

    void OnSliderValueChanged(float value);
    /// Starts the run, once per screen: a start the game manager turns down is not used up.
    void StartGameplay();
    void Init(RigidMoveOnInput* steering);
    void StopSteering();
    void OnTargetAndCurrentFactor(float target, float current, float rotation);
    void TestToggleTypeSwitch();
    void RefreshType();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void PrepareSliders();
    void RememberBackground();
    void ShowBackgroundLayout(int variant);
};
