#pragma once
// Ground contact of a wheel of the 2D car.

#include <cstdint>

#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"

/// Tells the 2D car whether this wheel is on the ground, and passes its contacts on.
class WheelCollisions : public Engine::Component, public Engine::ContactStay2D {
public:
    bool IsTouching() const { return isTouching_; }
    bool IsActive() const { return isActive_; }
    int64_t TouchedCount() const { return touchedCount; }
    /// At the end of a run: the wheel stops reporting.
    void DisableCollisions();

protected:
    void OnCreate() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;
    void OnCollisionStay2D(const Engine::Collision2D& contact) override;
    void OnCollisionExit2D(const Engine::Collision2D& contact) override;

private:
    bool isTouching_ = false;
    bool isActive_ = false;
    int64_t touchedCount = 0;
    bool useCarController = false;
};
