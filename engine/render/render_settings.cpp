/*
 * Holds the scene's look and the quality levels in two function-local statics, built on first use,
 * which the static accessors read and write in place. Scene settings go back to their defaults
 * through Reset, while quality settings are separate and survive it. Shadow getters and setters go
 * through the current level, so changing the level swaps the whole set of values at once.
 */
#include "engine/render/render_settings.hpp"

#include "engine/core/console.hpp"
#include "engine/core/object.hpp"
#include "engine/render/light.hpp"

namespace Engine {

namespace {
struct Settings {
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    Color ambient{0.4f, 0.42f, 0.48f, 1};
    Color skyTop{0.33f, 0.55f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.87f, 0.97f, 1};
    Color skyBottom{0.55f, 0.58f, 0.62f, 1};
    // Not owned: the pointer may dangle once the light is destroyed, so sunLife has to be checked
    // before it is dereferenced.
    Light* sun = nullptr;
    std::shared_ptr<LifeToken> sunLife;
};

Settings& State() {
    static Settings settings;
    return settings;
}

struct Level {
    ShadowQuality shadows;
    ShadowResolution resolution;
    float shadowDistance;
    int meshDetail;
};

struct Quality {
    // Index into levels and also into Names(), so the three must stay in step.
    int level = 1;
    Level levels[2] = {{ShadowQuality::HardOnly, ShadowResolution::Low, 60, 12},
                       {ShadowQuality::All, ShadowResolution::High, 150, 20}};
};

Quality& QualityState() {
    static Quality quality;
    return quality;
}
}  // namespace

bool RenderSettings::Fog() {
    return State().fog;
}
void RenderSettings::SetFog(bool on) {
    State().fog = on;
}
Color RenderSettings::FogColor() {
    return State().fogColor;
}
void RenderSettings::SetFogColor(Color color) {
    State().fogColor = color;
}
float RenderSettings::FogStart() {
    return State().fogStart;
}
void RenderSettings::SetFogStart(float metres) {
    State().fogStart = metres;
}
float RenderSettings::FogEnd() {
    return State().fogEnd;
}
void RenderSettings::SetFogEnd(float metres) {
    State().fogEnd = metres;
}
Color RenderSettings::AmbientLight() {
    return State().ambient;
}
void RenderSettings::SetAmbientLight(Color color) {
    State().ambient = color;
}
Color RenderSettings::SkyTop() {
    return State().skyTop;
}
Color RenderSettings::SkyHorizon() {
    return State().skyHorizon;
}
Color RenderSettings::SkyBottom() {
    return State().skyBottom;
}

void RenderSettings::SetSky(Color top, Color horizon, Color bottom) {
    State().skyTop = top;
    State().skyHorizon = horizon;
    State().skyBottom = bottom;
}

Light* RenderSettings::Sun() {
    auto& state = State();
    // The life token is tested before the light is touched, because calling a destroyed light
    // would be undefined. A chosen light that is merely disabled stays stored and takes over again
    // once enabled.
    if (state.sun && state.sunLife && state.sunLife->alive && state.sun->IsActiveAndEnabled()) {
        return state.sun;
    }
    Light* brightest = nullptr;
    for (Light* light : Light::All()) {
        // The strict comparison keeps the first light found on a tie: intensities 1, 2, 2 give the
        // second. With no active directional light the result is null.
        if (light->type == LightType::Directional && light->IsActiveAndEnabled() &&
            (!brightest || light->intensity > brightest->intensity)) {
            brightest = light;
        }
    }
    return brightest;
}

void RenderSettings::SetSun(Light* light) {
    State().sun = light;
    State().sunLife = light ? light->Life() : nullptr;
}

void RenderSettings::Reset() {
    State() = Settings{};
}

int QualitySettings::Level() {
    return QualityState().level;
}

void QualitySettings::SetLevel(int level, bool /*applyExpensiveChanges*/) {
    // Keeps the stored level a valid index, since the shadow accessors use it on the array
    // unchecked.
    if (level < 0 || level > 1) {
        Console::Error("Quality level {} does not exist; there are two, 0 and 1.", level);
        return;
    }
    if (QualityState().level == level) {
        return;
    }
    // Stored before the event is raised, so handlers that call Level() already see the new value.
    QualityState().level = level;
    LevelChanged().Raise(level);
}

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> names = {"Low", "High"};
    return names;
}

ShadowQuality QualitySettings::Shadows() {
    return QualityState().levels[Level()].shadows;
}
ShadowResolution QualitySettings::GetShadowResolution() {
    return QualityState().levels[Level()].resolution;
}

// Edits the current level's own entry and raises no event. Medium set at level 1 gives a 512 map;
// level 0 still gives 256, and returning to 1 gives 512 again.
void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
    QualityState().levels[Level()].resolution = resolution;
}

int QualitySettings::ShadowMapSize() {
    switch (GetShadowResolution()) {
        case ShadowResolution::Low:
            return 256;
        case ShadowResolution::Medium:
            return 512;
        case ShadowResolution::High:
            return 1024;
        case ShadowResolution::VeryHigh:
            return 2048;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return 1024;
}

float QualitySettings::ShadowDistance() {
    return QualityState().levels[Level()].shadowDistance;
}
void QualitySettings::SetShadowDistance(float metres) {
    QualityState().levels[Level()].shadowDistance = metres;
}
Event<int>& QualitySettings::LevelChanged() {
    static Event<int> event;
    return event;
}

}  // namespace Engine
