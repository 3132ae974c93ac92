#pragma once
// The speed gauge of the gameplay screen: the vehicle's speed as a number and as a needle, and once a run the
// take-off speed, the landing distance and the final distance.

#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Culture;
class Text;
class Transform;
}  // namespace Engine

/// Shows how fast the player's vehicle goes, in km/h or, in the American-flavoured games, in miles per hour.
class Speedometer : public Engine::Component {
public:
    Engine::Ref<Engine::Text> speedometerTxt;
    Engine::Ref<Engine::Text> speedometerTxt2;  ///< Mirrors the first.
    Engine::Ref<Engine::Text> speedometerJumpTxt;
    Engine::Ref<Engine::Text> speedometerDistanceTxt;
    Engine::Ref<Engine::Text> speedometerFinalDistanceTxt;
    Engine::Ref<Engine::Transform> indicatorParent;  ///< The needle.
    Engine::Curve speedometerCurve;                  ///< km/h to the needle's angle in degrees.
    bool lerpIndicator = false;
    float lerpIndicatorSpeed = 8;  ///< Share of the way per second.
    bool showTxt = true;           ///< Write the speed as text.
    bool showRawValue = false;     ///< Without the unit.
    float currentSpeed = 0;        ///< The last speed, in the shown unit.
    bool bSetJumpSpeed = false;
    bool bSetLandingDistance = false;
    bool bSetFinalDistance = false;

    static Speedometer* Instance();
    /// Miles per hour in this game.
    static bool UseMPH();
    /// km/h; may be negative (backwards).
    void SetSpeed(float speed);
    /// km/h at take-off; the first call of the scene only.
    void SetJumpSpeed(float speed);
    /// Metres; the first call of the scene only.
    void SetLandingDistance(float metres);
    /// Metres; the first call of the scene only.
    void SetFinalDistance(float metres);

protected:
    void OnCreate() override;

private:
    /// What the speed text shows now, so that a frame at the same whole speed writes nothing.
    struct ShownText {
        double whole = -1;
        bool withUnit = false;
        bool mph = false;
        const Engine::Culture* culture = nullptr;
        bool operator==(const ShownText&) const = default;
    };

    void WriteSpeedText(float shownSpeed, bool withUnit);

    ShownText shown_;
};
