#pragma once
// A constant spinner: a fixed turn each frame about one axis.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class RotateConstant : public Engine::Component {
public:
    float angleSpeed = -0.5f;  ///< Degrees a frame.
    Engine::Vec3 axis1{0, 0, 1};
    bool randSpeed = false;
    bool randSign = true;
    float minSpeed = 2;
    float maxSpeed = 5;
    bool randStartPos = false;
    Engine::Vec2 minMaxStartPos{0, 360};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::EulerTurn turn;  ///< The same at every frame while its speed holds.
};
