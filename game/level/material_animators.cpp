/*
 * Six independent components change materials or lights while a level runs. What they act on is
 * looked up at creation or start and kept, so sliding, scrolling and fading come down to advancing
 * a number and writing it to a texture offset or an intensity. RandomMaterial draws at creation,
 * ArenaFlashes waits for the game manager's start event and then runs as a routine, and
 * ForwardLightScript switches its own frame updates on and off.
 */
#include "game/level/material_animators.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RandomMaterial::MaterialList, Engine::NoBase, FIELDS(useAsRandomListForIndex, sharedMaterials));
ENGINE_TYPE(RandomMaterial, Engine::Component, FIELDS(changeAlsoChilds, rends, materials), METHODS(RandomizeMaterial));
ENGINE_ENUM(StadionBannerSwapUV::WrapMode, once, loop, pingpong);
ENGINE_TYPE(StadionBannerSwapUV, Engine::Component, FIELDS(uv0, uv1, animSpeed, pauseDuration, wrapMode));
ENGINE_TYPE(TrackScroll, Engine::Component, FIELDS(scrollspeed, rend));
ENGINE_TYPE(ArenaFlashes, Engine::Component, FIELDS(flashInterval));
ENGINE_TYPE(ForwardLightScript, Engine::Component, FIELDS(speed, targetLightIntensity));
ENGINE_TYPE(MaterialSW3, Engine::Component, FIELDS(mats), METHODS(nextMaterial));

namespace {

// The list must not be empty, which the callers check first. The size itself is passed as the
// upper bound, so the lookup relies on Range leaving that bound out.
template <class T>
const T& Pick(const std::vector<T>& list) {
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// RandomMaterial

void RandomMaterial::OnCreate() { RandomizeMaterial(); }

// Renderers are gathered on the first call alone, and then only if the list was empty; a later
// call draws again for the same ones.
void RandomMaterial::RandomizeMaterial() {
    if (!isInited) {
        isInited = true;
        if (rends.empty()) {
            std::vector<Engine::Renderer*> found;
            if (changeAlsoChilds) {
                object().FindAllInChildren(found, true);
            } else {
                object().GetComponents(found);
            }
            rends.assign(found.begin(), found.end());
        }
    }
    // The first renderer must be there because slot mode starts from its materials. Empty entries
    // further on are merely skipped.
    if (rends.empty() || materials.empty() || !rends.front()) {
        return;
    }
    // One list with an index of 0 or more puts the whole component in slot mode, where lists left
    // at -1 are ignored. With lists for slots 0 and 2 on a renderer with three slots, slot 1 keeps
    // its material.
    const bool slotMode = std::any_of(materials.begin(), materials.end(),
                                      [](const MaterialList& list) { return list.useAsRandomListForIndex >= 0; });
    std::vector<Engine::Material*> slots;
    if (slotMode) {
        slots = rends.front()->Materials();
        for (const auto& list : materials) {
            const int index = list.useAsRandomListForIndex;
            if (index >= 0 && static_cast<size_t>(index) < slots.size() && !list.sharedMaterials.empty()) {
                slots[static_cast<size_t>(index)] = Pick(list.sharedMaterials).Get();
            }
        }
    } else {
        for (const auto& material : Pick(materials).sharedMaterials) {
            slots.push_back(material.Get());
        }
    }
    // The draw is made once and shared, so all the renderers end up with the same set.
    for (auto& entry : rends) {
        if (auto* renderer = entry.Get()) {
            renderer->SetMaterials(slots);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// StadionBannerSwapUV

void StadionBannerSwapUV::OnStart() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        mat = &renderer->GetMaterial();
    }
    startPhaseTime = Engine::Time::GameTime();
    updateAnim = true;
}

void StadionBannerSwapUV::OnFrame() {
    if (updateAnim) {
        // The cursor is the share of the way from uv0 to uv1: at a speed of 4 a slide takes a
        // quarter of a second.
        animCursor += Engine::Time::Delta() * animSpeed;
        const float t = std::clamp(animCursor, 0.0f, 1.0f);
        if (mat) {
            mat->SetTextureOffset("_MainTex", uv0 + (uv1 - uv0) * t);
        }
        // The test is strict so that a cursor resting on exactly 0 or 1 after a pause can start
        // the next slide without ending it at once. Clamping drops the overshoot.
        if (animCursor < 0 || animCursor > 1) {
            animCursor = t;
            NextPhase();
        }
    } else if (Engine::Time::GameTime() - startPhaseTime >= pauseDuration) {
        NextPhase();
    }
}

// Flips between sliding and pausing. The wrap mode is applied when a pause ends, not when a slide
// does, so the banner rests at its end first: pingpong then runs back from 1 to 0, loop jumps to
// 0, and once switches the component off.
void StadionBannerSwapUV::NextPhase() {
    startPhaseTime = Engine::Time::GameTime();
    const bool endsPause = !updateAnim;
    updateAnim = !updateAnim;
    if (!endsPause) {
        return;
    }
    switch (wrapMode) {
        case WrapMode::pingpong:
            animSpeed = -animSpeed;
            break;
        case WrapMode::loop:
            animCursor = 0;
            break;
        case WrapMode::once:
            SetEnabled(false);
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// TrackScroll

void TrackScroll::OnStart() {
    if (!rend) {
        rend = GetComponent<Engine::Renderer>();
    }
    if (auto* renderer = rend.Get()) {
        mat = &renderer->GetMaterial();
    }
}

void TrackScroll::OnFrame() {
    // The material pointer was obtained from this renderer, so both are tested before use.
    if (!mat || !rend) {
        return;
    }
    // On the game clock itself, so that every track of the scene scrolls in step.
    const Engine::Vec2 offset(-scrollspeed * static_cast<float>(Engine::Time::GameTime()), 0);
    mat->SetTextureOffset("_MainTex", offset);
    mat->SetTextureOffset("_BumpMap", offset);
}

// ---------------------------------------------------------------------------------------------------------------
// ArenaFlashes

void ArenaFlashes::OnStart() {
    for (size_t i = 0; i < object().ChildCount(); ++i) {
        // Children are hidden but kept in the list, so the routine can light them later.
        auto& child = object().Child(i);
        child.SetActive(false);
        childsObjs.emplace_back(child);
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &ArenaFlashes::HandleGameplayStart);
    }
}

void ArenaFlashes::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &ArenaFlashes::HandleGameplayStart);
    }
}

void ArenaFlashes::HandleGameplayStart() {
    // An empty list must not reach the routine, which draws from it without checking.
    if (object().ActiveInHierarchy() && !childsObjs.empty()) {
        StartRoutine(Flashes());
    }
}

// Has no end of its own. A child may be drawn twice running, which shows as one longer flash.
Engine::Routine ArenaFlashes::Flashes() {
    while (true) {
        Engine::Ref<Engine::SceneObject> flash = Pick(childsObjs);
        if (auto* lit = flash.Get()) {
            lit->SetActive(true);
        }
        co_await Engine::GameSeconds{flashInterval};
        // Looked up again because the child may have been destroyed during the wait.
        if (auto* lit = flash.Get()) {
            lit->SetActive(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// ForwardLightScript

void ForwardLightScript::OnStart() {
    light = GetComponent<Engine::Light>();
    lightFactor = 0;
    if (auto* l = light.Get()) {
        l->intensity = 0;
        l->SetEnabled(false);
    }
    // Frame updates stay off until the trigger, which therefore has to reach this component while
    // it is disabled.
    SetEnabled(false);
}

void ForwardLightScript::OnTriggerEnter(Engine::Collider& other) {
    auto* l = light.Get();
    auto* quality = QualityManager::Instance();
    // The light being off doubles as a latch: nothing here turns it off again, so later passes
    // don't restart the fade.
    if (l && other.object().FindInParents<RearWheelDrive>() && quality && quality->HqEnabled() && !l->Enabled()) {
        l->SetEnabled(true);
        SetEnabled(true);
    }
}

void ForwardLightScript::OnFrame() {
    auto* l = light.Get();
    if (!l) {
        return;
    }
    lightFactor = Engine::Math::MoveTowards(lightFactor, targetLightIntensity, speed * Engine::Time::Delta());
    l->intensity = lightFactor;
    // The exact comparison relies on MoveTowards landing on the target itself. From 0 to 0.8 at
    // 0.1 a second takes 8 game seconds.
    if (lightFactor == targetLightIntensity) {
        SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MaterialSW3

void MaterialSW3::OnStart() { rend = GetComponent<Engine::Renderer>(); }

void MaterialSW3::OnFrame() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        nextMaterial();
    }
}

void MaterialSW3::nextMaterial() {
    // The empty check also keeps the modulo below from dividing by zero. With three materials the
    // presses give 0, 1, 2, then 0 again.
    if (mats.empty() || !rend) {
        return;
    }
    rend->SetSharedMaterial(mats[nextMat].Get());
    nextMat = (nextMat + 1) % mats.size();
}
