#pragma once
// The launch-power dial of the play menu: a needle (or a moving marker) swings along a curve, and the power is
// taken where it stands when the run starts. A centred needle, full power, pays a coin bonus. The result goes to
// one static value that the launch code of ragdolls, level objects and game modes reads.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/gradient.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Transform;
class Image;
class Text;
}  // namespace Engine
namespace Vantorel::UI {
class Label;
}
class GuiRectAnim;

/// The swinging needle that sets how hard the player launches.
class PowerIndicator : public Engine::Component {
public:
    static inline float power = 1;  ///< The launch power; kept between runs.

    float minPower = 0.5f;   ///< Power at the end of the scale.
    float maxPower = 1.02f;  ///< Power with the needle centred, before the clamp to 1.
    float currentAngle = 0;  ///< Degrees; read by the dial's segments.
    Engine::Ref<Engine::Transform> indicator;
    Engine::Ref<Engine::Transform> indicatorXOnly;
    bool powerFromCurve = false;
    Engine::Curve powerCurve;  ///< Power position 0..1 over the needle time.
    Engine::Curve angleCurve;  ///< Degrees over the needle time.
    float speed = 1;           ///< Needle time a game second.
    bool useSpeedPerLevelCurve = false;
    Engine::Curve speedPerLevelCurve;  ///< Speed by level index.
    float t = 0;                       ///< The needle time.
    bool gameplayStarted = false;      ///< The needle is frozen.
    Engine::Ref<Vantorel::UI::Label> powetTxt;
    Engine::Ref<GuiRectAnim> rectAnim;  ///< The dial's panel; its own when not set.
    int perfectHitCoins = 100;
    Engine::Ref<GuiRectAnim> perfectHitRewardAnim;
    Engine::Ref<Engine::Text> perfectHitRewardAnimTxt;
    bool changePosition = false;  ///< Move the marker instead of turning the needle.
    Engine::Curve positionNormalizeCurve;
    Engine::Vec3 minPos;
    Engine::Vec3 maxPos;
    bool addChangePosition2 = false;
    Engine::Curve positionNormalizeCurve2;
    Engine::Vec3 minPos2;
    Engine::Vec3 maxPos2;
    bool changeImageColor = false;
    Engine::Ref<Engine::Image> imageToColorChange;
    Engine::Gradient colorCurve;
    Engine::Vec3 currPosition;
    std::vector<Engine::Ref<Engine::SceneObject>> disableImmediatelyOnGameplayStart;

    void ForceShow();
    /// Freezes the needle as at a run start.
    void ForceStop();
    void CalculatePower();
    void HandleOnGameplayStart();
    void HandleBoardShow(BoardManager::Board board);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Freeze();
    void PlaceNeedle();
    Engine::Routine DisableAfterStart();
    bool subscribed_ = false;
};

/// A segment of the dial that flashes and ticks as the needle passes over it.
class PowerIndicatorChunks : public Engine::Component {
public:
    Engine::Ref<PowerIndicator> powerIndicator;  ///< Found among its parents.
    float angleRangeMin = 0;                     ///< Degrees, exclusive.
    float angleRangeMax = 0;                     ///< Degrees, exclusive.
    float sfxVolume = 1;
    float sfxPitch = 1;
    bool allowStartAnim = true;
    float alphaFactor = 0;
    Engine::Ref<Engine::Image> image;
    Engine::Color currentColor;
    Engine::Vec3 s0;  ///< Scale at start.
    Engine::Vec3 s1;  ///< Scale target.
    Engine::Ref<Engine::Transform> trans;
    bool waitForGameplayEnds = true;
    bool scaleAnim = false;
    bool changeAlpha = true;
    bool scaleUp = false;

    bool PowerInRange() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Flash(bool in);
    void Settle(bool in);
    bool sawRun_ = false;
};
