#pragma once
// A level's own top speed for the vehicle.

#include "engine/scene/component.hpp"

/// Scales, floors or caps the vehicle's top speed on one level, so a short level is not overshot and a long one
/// is not crawled. Speeds are km/h.
class SpeedLimitPerLevel : public Engine::Component {
public:
    float speedLimitMultiplier = 1;
    float clampedSpeedLimit = -1;  ///< km/h; at or below 0.001 no cap.
    bool overideSpeedByLevel = false;
    int speedLevel = -1;  ///< Engine upgrade level whose speed limit is the cap.
    bool useMinSpeedLimit = false;
    float minSpeedLimit = -1;  ///< km/h.
    float debug_currentSpeedValue = 0;
    float debug_maxSpeedValue = -1;
    float debug_originSpeedLimit = -1;
    float debug_currentSpeedLimit = -1;

    /// The level's limit for a computed `currentSpeedLimit`; that limit itself on a level without one.
    static float TryOverrideSpeedLimit(float currentSpeedLimit);
    bool CanUseMinSpeedLimit() const { return useMinSpeedLimit && minSpeedLimit > 0.001f; }
    bool CanUseClampSpeedLimit() const { return clampedSpeedLimit > 0.001f; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Init();
    float Override(float limit);

    static inline Engine::Ref<SpeedLimitPerLevel> instance_;
    bool isInited = false;
};
