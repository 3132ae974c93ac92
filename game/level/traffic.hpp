#pragma once
// Road traffic: vehicles that drive along a spline through their own way points, looping for ever.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/level/hermit_spline.hpp"

namespace Engine {
class Body;
class SceneObject;
class Transform;
}  // namespace Engine

class TrafficVehicle;

/// Scenery that drives: vehicles spread along a road of their own and moved along it every physics step. When
/// the level loads, the way points are dropped onto the road, the spline is laid and the vehicles are made from
/// the templates, unless the file already holds them.
class Traffic : public Engine::Component {
public:
    std::vector<std::string> carTemplates;  ///< Vehicle templates, each with a TrafficVehicle on its root.
    std::vector<Engine::Ref<TrafficVehicle>> vehicles;
    int maxVehicles = 5;
    Engine::Ref<Engine::Transform> wayPointsParent;
    std::vector<Engine::Ref<Engine::Transform>> wayPoints;
    HermitSpline spline;
    float speedMultiplier = 0.5f;  ///< Metres a vehicle moves each physics step.
    bool repositioningOnStart = false;
    bool forceVectorUp = false;  ///< Vehicles stay upright instead of pitching with the road.

    /// Puts each vehicle at a random place of the road that no other vehicle takes.
    void Repositioning();

    // Content tools, run when the level loads unless the file already holds the spline and the vehicles.
    void CreateTraffic();
    void CreateSpline();
    void ShuffleCars();
    void RemoveCars();
    void Reverse();
    void ClampWaypoints();

protected:
    void OnStart() override;
    void OnContentBuilt() override;
};

/// One vehicle of a traffic, moved kinematically along the traffic's road.
class TrafficVehicle : public Engine::Component {
public:
    Engine::Ref<Traffic> traffic;
    float progress = 0;
    float speed = 0;  ///< Metres per physics step.
    float t = 0;      ///< Physics steps for one pass.
    float lenght = 0;  ///< The road's length in metres.
    bool forceVectorUp = false;

    /// Binds the vehicle to `owner`'s road and places it at `startProgress`.
    void Initialize(Traffic& owner, const HermitSpline& road, float metresPerStep, float startProgress,
                    bool keepUpright);
    /// The largest size of the vehicle's drawn bounds, measured once.
    float MaxSize();
    /// The box round every renderer of `object` and below it, inactive ones included; all zero without one.
    static Engine::Bounds GetBounds(const Engine::SceneObject& object);

    Engine::Vec3 CurrentPosition() const { return currPosition; }

protected:
    void OnPhysicsStep() override;

private:
    void Place(const HermitSpline& road, Engine::Body* body = nullptr);

    Engine::Vec3 currPosition;
    Engine::Vec3 vectorFwd;
    Engine::Vec3 vectorUp = Engine::Vec3::Up();
    float maxSize = 0;
};
