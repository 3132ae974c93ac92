/*
 * Holds a start-up logo over the game with the sound off, then fades the picture out while the
 * sound comes up. OnCreate decides from the stored switch whether to show it. UpdateRemoteValues
 * writes that switch and the durations to the store, so values that arrive late serve a later
 * showing. OnFrame counts the display time, starting once the framework has initialized or failed,
 * and the fade ends in HideLogo, which restores the sound and switches the object off.
 */
#include "game/screens/start_logo_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/core/core.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/remote_value.hpp"

namespace {
constexpr float kMinDisplaySeconds = 0.5f;
constexpr float kMaxDisplaySeconds = 5.0f;
constexpr float kMaxHideSeconds = 3.0f;

/// A duration within its bounds; not a number reads as the shortest.
float ClampedDuration(float seconds, float min, float max) {
    // std::clamp would hand a NaN back, since comparisons with it are false, so it is tested
    // first. Within the display bounds 9 becomes 5 and 0.1 becomes 0.5.
    return std::isnan(seconds) ? min : std::clamp(seconds, min, max);
}

/// The logo's durations as they are stored and read back: one set of bounds for both.
float DisplaySeconds(float seconds) {
    return ClampedDuration(seconds, kMinDisplaySeconds, kMaxDisplaySeconds);
}
float HideSeconds(float seconds) {
    return ClampedDuration(seconds, 0.0f, kMaxHideSeconds);
}

std::string Key(std::string_view key) {
    return std::string(key);
}

void ActivateAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}
}  // namespace

ENGINE_TYPE(StartLogoController, Engine::Component,
            FIELDS(TEST_REMOTE_ENABLED, canUseLogo, canvasGroup, displayDuration, hideAnimDuration, logosAtFirstLaunch,
                   logosAfterFirstLaunch),
            METHODS(ShowLogo, HideLogo, ForceShowLogo));

void StartLogoController::OnCreate() {
    IsShowed = false;
    Core::InitializationFailed().Add(*this, &StartLogoController::FrameworkFailed);
    transform().SetLocalPosition({0, 0, 0});
    // Has to be read before UpdateRemoteValues or ShowLogo runs: both can create this key, and a
    // first launch would then look like a later one.
    itsFirstLaunchEver = !Engine::Store::HasKey(Key(ENABLED_KEY));
    if (!itWasUpdatedValues) {
        // When the bindings are ready, the fresh switch is stored before it is read below.
        // Otherwise the decision rests on what was stored earlier.
        if (QSPluginsBinding::IsReady) {
            UpdateRemoteValues();
        } else {
            QSPluginsBinding::InitializationEvent.Add(*this, &StartLogoController::UpdateRemoteValues);
            subscribed_ = true;
        }
    }
    if (!itWasCalledBefore) {
        ActivateAll(logosAtFirstLaunch, itsFirstLaunchEver);
        ActivateAll(logosAfterFirstLaunch, !itsFirstLaunchEver);
        itWasCalledBefore = true;
        // With nothing stored the default of 1 lets the logo show on a first launch.
        if (canUseLogo && Engine::Store::GetInt(Key(ENABLED_KEY), 1) == 1) {
            ShowLogo();
            return;
        }
    }
    HideLogo();
}

void StartLogoController::OnStart() {
    // The overlay may carry the group on a child; the controller's own object is the default.
    if (!canvasGroup) {
        if (auto* group = object().FindInChildren<Engine::CanvasGroup>(true)) {
            canvasGroup = *group;
        }
    }
}

void StartLogoController::OnDestroy() {
    Core::InitializationFailed().Remove(*this, &StartLogoController::FrameworkFailed);
    if (subscribed_) {
        QSPluginsBinding::InitializationEvent.Remove(*this, &StartLogoController::UpdateRemoteValues);
    }
}

// Only sets a flag; OnFrame reads it and lets the count start without the framework.
void StartLogoController::FrameworkFailed() {
    frameworkFailed_ = true;
}

void StartLogoController::UpdateRemoteValues() {
    if (subscribed_) {
        QSPluginsBinding::InitializationEvent.Remove(*this, &StartLogoController::UpdateRemoteValues);
        subscribed_ = false;
    }
    itWasUpdatedValues = true;
    const bool enabled = Utils::RemoteValue::GetParameter(ENABLED_KEY, false);
    Engine::Store::SetInt(Key(ENABLED_KEY), enabled ? 1 : 0);
    const float display = Utils::RemoteValue::GetParameter(DISPLAY_DURATION_KEY, displayDuration);
    // Writes the store and not the members, so a logo already on screen keeps its timing.
    Engine::Store::SetFloat(Key(DISPLAY_DURATION_KEY), DisplaySeconds(display));
    const float hide = Utils::RemoteValue::GetParameter(HIDE_DURATION_KEY, hideAnimDuration);
    Engine::Store::SetFloat(Key(HIDE_DURATION_KEY), HideSeconds(hide));
}

void StartLogoController::ShowLogo() {
    // Leaves the switch stored as off when no remote value has been written yet. The logo then
    // shows at the next launch only if a remote value turns it on.
    if (!Engine::Store::HasKey(Key(ENABLED_KEY))) {
        Engine::Store::SetInt(Key(ENABLED_KEY), 0);
    }
    Engine::AudioListener::SetVolume(0);
    // Held to the bounds they were stored within: a spoilt store's hour-long (or not-a-number) duration kept the
    // logo up, and the game's sound off, for good.
    displayDuration = DisplaySeconds(Engine::Store::GetFloat(Key(DISPLAY_DURATION_KEY), displayDuration));
    hideAnimDuration = HideSeconds(Engine::Store::GetFloat(Key(HIDE_DURATION_KEY), hideAnimDuration));
    SetOverlay(true, 1);
    showedCounter = 0;
    object().SetActive(true);
    IsShowed = true;
}

void StartLogoController::OnFrame() {
    // The count starts once the framework has either come up or given up: a failed start still lets the game in.
    if (!Core::IsInitialized() && !frameworkFailed_) {
        showedCounter = 0;
    }
    // With 2 s of display and 1 s of hiding, a count of 2.25 gives alpha 0.75 and volume 0.25; at
    // 3 the factor is 0 and the logo is hidden.
    if (showedCounter >= displayDuration) {
        // Turns false as the fade begins, while the picture is still partly visible.
        IsShowed = false;
        // A hide duration of 0 cuts the logo at once.
        alphaFactor = hideAnimDuration > 0 ? 1 - (showedCounter - displayDuration) / hideAnimDuration : 0;
        const float alpha = std::clamp(alphaFactor, 0.0f, 1.0f);
        SetOverlay(true, alpha);
        Engine::AudioListener::SetVolume(std::clamp(1 - alphaFactor, 0.0f, 1.0f));
        if (alphaFactor <= 0) {
            HideLogo();
            return;
        }
    }
    showedCounter += Engine::Time::FixedDelta();
}

void StartLogoController::HideLogo() {
    Engine::AudioListener::SetVolume(1);
    // Alpha goes back to 1, so the group is not left transparent after a fade.
    SetOverlay(false, 1);
    IsShowed = false;
    object().SetActive(false);
}

// Unlike ShowLogo, this leaves the volume, the durations and the count alone. The component is
// disabled at the end because its OnFrame is what would fade the logo out.
void StartLogoController::ForceShowLogo() {
    ActivateAll(logosAtFirstLaunch, false);
    ActivateAll(logosAfterFirstLaunch, true);
    SetOverlay(true, 1);
    IsShowed = true;
    object().SetActive(true);
    SetEnabled(false);
}

void StartLogoController::SetOverlay(bool active, float alpha) {
    // The group can still be unset when OnCreate calls ShowLogo or HideLogo, as OnStart looks for
    // it later.
    if (!canvasGroup) {
        return;
    }
    canvasGroup->alpha = alpha;
    // A group on the controller's own object gets only its alpha here; the methods that show or
    // hide the logo switch that object themselves.
    if (&canvasGroup->object() != &object()) {
        canvasGroup->object().SetActive(active);
    }
}
