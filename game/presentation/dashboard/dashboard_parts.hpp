#pragma once
// The dashboard's smaller parts: the altitude read-out with its rolling tapes and tilting panel, the broken glass
// of the first crash, accessories shown on some levels only, and the ornaments that swing on the panel.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class RawImage;
class Transform;
}  // namespace Engine

namespace Vantorel::UI {
class Label;
}

class Rotate;

/// The altitude over the ground, the vehicle's attitude, and the panel that tilts with it.
class DashboardAltitudeController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> vehicleTrans;
    Engine::Ref<Engine::Body> vehicleRigid;
    Engine::Ref<Engine::Transform> zRotationIndicator;
    Engine::Ref<Engine::Transform> yRotationIndicator;
    Engine::Ref<Vantorel::UI::Label> heightTxt;
    int heightMultiplier = 10;                                        ///< Display units per metre.
    std::vector<Engine::Ref<Engine::RawImage>> tilingRawImageHeight;  ///< The altitude tape.
    std::vector<Engine::Rect> rawImageRects;
    float heighUvMoveMultiplier = 0.1f;
    Engine::Ref<Engine::RawImage> mapTilingImage;  ///< The ground map.
    Engine::Rect mapTilingImageRect;
    float mapUvMoveMultiplier = 0.1f;
    Engine::Ref<Engine::Transform> dashboardRotateTrans;
    Engine::Vec3 dashboardRotateClamp{0, 0, 4};  ///< Degrees either way.
    std::vector<Engine::Ref<Rotate>> altitudeGaugeRotationAnim;
    int currentHeight = 0;
    Engine::Vec3 vehicleRotationEuler;
    Engine::Vec3 down{0, -1, 0};
    float height = 0;
    float lastHeight = 0;
    float deltaHeight = 0;

    /// Each axis of `rotation` limited to ±`bounds` degrees.
    static Engine::Quat ClampRotation(Engine::Quat rotation, Engine::Vec3 bounds);
    int GetVehicleHeight() const { return currentHeight; }

protected:
    void OnPhysicsStep() override;

private:
    bool Initialise();
    void MeasureHeight();
    void RollTapes(float dt);
};

/// Cracks over the dashboard after the first hit.
class DashboardBrokenGlass : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> brokenGlassTrans;
    Engine::Vec3 maxRandomOffset;  ///< Canvas units per axis.
    float maxRandomScale = 1;
    float maxRandomRotation = 0;  ///< Degrees.

    void Show();
};

/// A dashboard item shown on a range of levels only.
class DashboardAccessories : public Engine::Component {
public:
    int unlockFromLevelIndex = 0;
    int unlockToLevelIndex = 999999;

protected:
    void OnStart() override;
};

/// An ornament hanging on the panel that swings with the throttle, and wildly after the crash.
class DashboardWunderVelmoraBaum : public Engine::Component {
public:
    Engine::Curve rotationAnim;  ///< Swing angle over 2 seconds, degrees.
    float targetMagnitudeMultiplier = 1;
    float currentMagnitudeMultiplier = 1;
    Engine::Vec3 currentRotationEuler;  ///< x and y as authored.
    float inputDownMultiplier = 9;
    float inputUpMultiplier = 2;
    bool crashed = false;

    void EnableCrash();

protected:
    void OnFrame() override;
};
