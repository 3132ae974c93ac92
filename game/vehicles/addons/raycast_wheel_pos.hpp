#pragma once
// A node that glides at a fixed height over the ground below it.

#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

/// Keeps a wheel or a shadow `distance` metres above the ground under its starting point.
class RaycastWheelPos : public Engine::Component {
public:
    float distance = 1;    ///< Metres above the ground.
    float lerpSpeed = 16;  ///< Share of the gap closed per second.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vec3 defaultPos;
    Engine::Vec3 raycastPos;
    Engine::Vec3 raycastDir;
    Engine::RaycastHit hitinfo;
};
