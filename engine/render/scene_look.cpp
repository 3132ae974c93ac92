#include "engine/render/scene_look.hpp"

#include "engine/core/type.hpp"
#include "engine/render/render_settings.hpp"

namespace Engine {

ENGINE_TYPE(SceneLook, Component,
            FIELDS(skyTop, skyHorizon, skyBottom, fog, fogColor, fogStart, fogEnd, ambientLight));

void SceneLook::Apply() const {
    RenderSettings::SetSky(skyTop, skyHorizon, skyBottom);
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStart(fogStart);
    RenderSettings::SetFogEnd(fogEnd);
    RenderSettings::SetAmbientLight(ambientLight);
}

void SceneLook::OnEnable() {
    Apply();
}

void SceneLook::OnDisable() {
    // The sun is an object's, not the look's: keep the one that was chosen.
    Light* sun = RenderSettings::Sun();
    RenderSettings::Reset();
    RenderSettings::SetSun(sun);
}

}  // namespace Engine
