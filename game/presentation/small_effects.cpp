/*
 * Holds four independent components that share no state. The cloud scroller sets a texture offset
 * on the physics step, the aspect scaler and the speed read-out work on each frame, and the
 * self-destruct acts only at its start. The scroller and the read-out switch themselves off at the
 * start when something they need is not there.
 */
#include "game/presentation/small_effects.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(ScrollUV_Clouds, Engine::Component,
            FIELDS(materialIndex, horizontalScrollSpeed, verticalScrollSpeed, scrollOnlyNormalTexture, scroll),
            METHODS(DoActivateTrigger));
ENGINE_TYPE(SelfDestruct, Engine::Component, FIELDS(selfdestruct_in));
ENGINE_TYPE(AspectObject, Engine::Component, FIELDS(scaleMultiplier, minScale, maxScale));
ENGINE_TYPE(TransformSpeed, Engine::Component, FIELDS(target, speedText, smoothingFactor));

void ScrollUV_Clouds::OnStart() { Init(); }

// After a success, further calls return at once, so OnStart does not repeat the work when a fader
// has called this earlier.
void ScrollUV_Clouds::Init() {
    if (initialised_) {
        return;
    }
    renderer_ = GetComponent<Engine::Renderer>();
    if (!renderer_) {
        SetEnabled(false);
        return;
    }
    if (materialIndex == 0) {
        material_ = &renderer_->GetMaterial();
    } else {
        const auto slots = renderer_->Materials();
        // With three slots, 1 and 2 are valid here, while 3 or a negative index gives null and
        // disables the component below.
        material_ = materialIndex > 0 && static_cast<size_t>(materialIndex) < slots.size()
                        ? slots[static_cast<size_t>(materialIndex)]
                        : nullptr;
    }
    initialised_ = material_ != nullptr;
    if (!initialised_) {
        SetEnabled(false);  // No such material on this renderer.
    }
}

void ScrollUV_Clouds::OnPhysicsStep() {
    if (!initialised_ || !scroll || !renderer_) {
        return;
    }
    // The offset follows total game time instead of adding up steps: at speed 0.25, 8 seconds give
    // 2.
    const auto time = static_cast<float>(Engine::Time::GameTime());
    const Engine::Vec2 offset(time * horizontalScrollSpeed, time * verticalScrollSpeed);
    material_->SetTextureOffset(scrollOnlyNormalTexture ? "_BumpMap" : "_MainTex", offset);
}

void SelfDestruct::OnStart() {
    if (selfdestruct_in != 0) {
        Engine::Destroy(object(), selfdestruct_in);
    }
}

void AspectObject::OnFrame() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // Only a new screen size gets past this, so a changed multiplier or bound waits for the next
    // resize. The height test prevents a division by zero.
    if ((width == lastWidth_ && height == lastHeight_) || height <= 0) {
        return;
    }
    currentAspect = static_cast<float>(width) / static_cast<float>(height);
    lastWidth_ = width;
    lastHeight_ = height;
    // A 1920 by 1080 screen gives about 1.78, which a maxScale of 1 cuts to 1. If the bounds
    // cross, minScale wins.
    scale = std::max(minScale, std::min(currentAspect, maxScale));
    transform().SetLocalScale(scaleMultiplier * scale);
}

void TransformSpeed::OnStart() {
    if (!target) {
        Engine::Console::Error("Brak przypisanego obiektu do mierzenia prędkości!");
        SetEnabled(false);
        return;
    }
    if (!speedText) {
        Engine::Console::Error("Brak przypisanego UI Text do wyświetlania prędkości!");
        SetEnabled(false);
        return;
    }
    // Gives the first frame a real starting point to measure from.
    lastPosition_ = target->Position();
}

void TransformSpeed::OnFrame() {
    if (!target || !speedText) {
        return;
    }
    const Engine::Vec3 position = target->Position();
    const float dt = Engine::Time::Delta();
    // A frame without game time (time scale 0) measures nothing: the last speed stands.
    if (dt > 0) {
        speed = Engine::Vec3::Distance(position, lastPosition_) / dt;
    }
    lastPosition_ = position;
    // With a factor of 0.1 and a steady speed of 10, the value goes from 0 to 1, then to 1.9.
    smoothedSpeed += (speed - smoothedSpeed) * std::clamp(smoothingFactor, 0.0f, 1.0f);
    speedText->SetText(fmt::format("Speed: {} km/h", Engine::Math::RoundToInt(smoothedSpeed * 3.6f)));
}
