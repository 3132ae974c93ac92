#pragma once
// Small markers on vehicles and riders: flying-hero tuning, the centre of mass, a component without behaviour.

#include "engine/scene/component.hpp"

/// Tunes the flying hero's boost on its rider object.
class HeroParameterBoost : public Engine::Component {
public:
    float flyingForceYMul = 1;
    float maxUpYvelocityMul = 1;
    float flyingForceZMul = 1;
};

/// Puts the centre of mass of the body above it at this node.
class CenterOfMass : public Engine::Component {
protected:
    void OnCreate() override;
};

/// Marks an object that the vehicle's hit logic treats specially; it has no behaviour of its own.
class ForceHitOnVehicle : public Engine::Component {};
