#pragma once
// The look of the world that is not an object's: ambient light, linear fog, the sky gradient, and the two
// quality levels with their shadows.

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"

namespace Engine {

class Light;

class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool on);
    static Color FogColor();
    static void SetFogColor(Color color);
    /// Linear fog from the start to the end distance, in metres from the camera.
    static float FogStart();
    static void SetFogStart(float metres);
    static float FogEnd();
    static void SetFogEnd(float metres);

    static Color AmbientLight();
    static void SetAmbientLight(Color color);

    /// The sky gradient behind everything: up, at the horizon, and below it.
    static Color SkyTop();
    static Color SkyHorizon();
    static Color SkyBottom();
    static void SetSky(Color top, Color horizon, Color bottom);

    /// The light that casts shadows; the brightest directional light when none was chosen.
    static Light* Sun();
    static void SetSun(Light* light);

    /// Back to the defaults, for a new scene.
    static void Reset();
};

enum class ShadowQuality { Disable, HardOnly, All };
/// As the quality settings store it: 0 low to 3 very high.
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

class QualitySettings {
public:
    /// 0 is the low level ("Low"), 1 the high one ("High").
    static int Level();
    static void SetLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& Names();

    static ShadowQuality Shadows();
    static ShadowResolution GetShadowResolution();
    static void SetShadowResolution(ShadowResolution resolution);
    /// The side of the shadow map in pixels for the current resolution.
    static int ShadowMapSize();
    /// Metres from the camera within which shadows are drawn.
    static float ShadowDistance();
    static void SetShadowDistance(float metres);

    static Event<int>& LevelChanged();
};

}  // namespace Engine
