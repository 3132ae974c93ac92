#pragma once
// Ground contact of a wheel of the 2D car.

#include <cstdint>

#include "engine/scene/component.hpp"

/// Tells the 2D car whether this wheel is on the ground, and passes its contacts on.
class WheelCollisions : public Engine::Component {
public:
    bool IsTouching() const { return isTouching_; }
    bool IsActive() const { return isActive_; }
    int64_t TouchedCount() const { return touchedCount; }
    /// At the end of a run: the wheel stops reporting.
    void DisableCollisions();

protected:
    void OnCreate() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;
    void OnCollisionExit2D(const Engine::Collision2D& contact) override;

public:
    /// A contact that goes on. The 2D physics reports only starts and ends, so nothing calls this yet.
    void OnCollisionStay2D(const Engine::Collision2D& contact);

private:
    bool isTouching_ = false;
    bool isActive_ = false;
    int64_t touchedCount = 0;
    bool useCarController = false;
};
