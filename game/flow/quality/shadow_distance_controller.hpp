#pragma once
// How far shadows reach: short on the menu, long during a run on a phone that can afford it.

#include "engine/scene/component.hpp"

/// Sets the engine's shadow distance for the menu and for the run.
class ShadowDistanceController : public Engine::Component {
public:
    float minShadowDistance = 80;         ///< Metres, on the menu.
    float maxShadowDistance = 250;        ///< Metres, during a run.
    bool isActive = false;                ///< The long distance was granted.
    bool variant2DynamicShadows = false;  ///< Long shadows only while a run lasts.
    bool overrideMain = false;            ///< Removes the scene's other controllers when created.

    /// The long distance, once, on a high-tier phone with enough memory.
    void Enable();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnRunStart();
    void OnRunEnd();

    bool subscribed_ = false;
};

/// Grants the long shadow distance on its first frame (placed in scenes that want it before a run).
class ShadowDistanceActivator : public Engine::Component {
protected:
    void OnStart() override;
};
