/*
 * Fades a mesh by rewriting the alpha of its material's main colour in a routine, one step a
 * frame. Showing activates the object before the fade, and hiding deactivates it after.
 */
#include "game/level/mesh_fader.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/small_effects.hpp"

ENGINE_TYPE(MeshFader, Engine::Component, FIELDS(meshRenderer, material, fadeDuration), METHODS(ShowFade, HideFade));

void MeshFader::OnStart() {
    TakeMaterial();
    // ShowFade may run before this does; without the flag, the object would be hidden again just
    // as its fade began.
    if (!showRequested) {
        object().SetActive(false);
    }
}

void MeshFader::TakeMaterial() {
    if (taken) {
        return;
    }
    taken = true;
    if (!meshRenderer) {
        meshRenderer = GetComponent<Engine::Renderer>();
    }
    // A cloud scroller takes precedence and is initialised first, so that its material can be
    // asked for.
    if (auto* scroller = GetComponent<ScrollUV_Clouds>()) {
        scroller->Init();
        material = scroller->mat();
    } else if (auto* renderer = meshRenderer.Get()) {
        material = &renderer->GetMaterial();
    }
}

void MeshFader::ShowFade() {
    showRequested = true;
    TakeMaterial();
    object().SetActive(true);
    // Two fades running together would both write the alpha.
    StopAllRoutines();
    StartRoutine(Fade(true));
}

void MeshFader::HideFade() {
    TakeMaterial();
    StopAllRoutines();
    StartRoutine(Fade(false));
}

Engine::Routine MeshFader::Fade(bool in) {
    auto* faded = material.Get();
    if (!faded) {
        co_return;
    }
    auto colour = faded->MainColor();
    // A fade starts from fully clear or fully opaque, even if it interrupts another halfway.
    colour.a = in ? 0.0f : 1.0f;
    faded->SetMainColor(colour);
    float elapsed = 0;
    while (true) {
        elapsed += Engine::Time::Delta();
        // A zero duration counts as finished in the first pass, without dividing by it.
        const float share = fadeDuration > 0 ? std::clamp(elapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (!material) {
            co_return;
        }
        colour.a = in ? share : 1 - share;
        if (elapsed >= fadeDuration) {
            colour.a = in ? 1.0f : 0.0f;
            material->SetMainColor(colour);
            break;
        }
        material->SetMainColor(colour);
        co_await Engine::NextFrame{};
    }
    if (!in) {
        object().SetActive(false);
    }
}
