/*
 * Links billboard placements in the scene to a single pluggable ad service, with the settings they
 * share held in one static state. A placement passes its enable and disable hooks on whenever a
 * service is set, but its frames only once Initialize has run. The Report methods store what
 * became of the content and raise the placement's events.
 */
#include "engine/sdk/billboard_ads.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_TYPE(BillboardPlacement, Component, FIELDS(placementId, surface, collider, clickable));

namespace {

struct SdkState {
    // Not owned: nothing here deletes it, so it must stay alive until SetService replaces it.
    IBillboardAdsService* service = nullptr;
    bool initialized = false;
    bool verbose = true;
    bool tapHandling = true;
    Ref<Camera> camera;
};

SdkState& State() {
    static SdkState state;
    return state;
}

Event<double, std::string, std::string>& ImpressionEvent() {
    static Event<double, std::string, std::string> event;
    return event;
}

}  // namespace

Renderer* BillboardPlacement::Surface() {
    // Searches only while the reference is empty, so a surface assigned beforehand wins over the
    // first one found.
    if (!surface) {
        surface = object().FindInChildren<Renderer>(true);
    }
    return surface.Get();
}

Collider* BillboardPlacement::TapTarget() {
    if (!collider) {
        collider = object().FindInChildren<Collider>(true);
    }
    return collider.Get();
}

void BillboardPlacement::ReportFailed() {
    loaded_ = false;
    ContentFailed.Raise();
}

void BillboardPlacement::ReportLoaded() {
    loaded_ = true;
    ContentLoaded.Raise();
}

void BillboardPlacement::ReportRendered(bool rendered) {
    // Repeats raise nothing: from false, the reports true, true, false raise two events.
    if (rendered == rendered_) {
        return;
    }
    rendered_ = rendered;
    RenderChanged.Raise(rendered);
}

void BillboardPlacement::OnEnable() {
    if (auto* service = BillboardAds::Service()) {
        service->PlacementEnabled(*this);
    }
}

void BillboardPlacement::OnDisable() {
    if (auto* service = BillboardAds::Service()) {
        service->PlacementDisabled(*this);
    }
    // Runs with or without a service; if the service has just reported false itself, this raises
    // no second event.
    ReportRendered(false);
}

void BillboardPlacement::OnFrame() {
    if (auto* service = BillboardAds::Service(); service && BillboardAds::IsInitialized()) {
        service->PlacementFrame(*this);
    }
}

void BillboardAds::SetService(IBillboardAdsService* service) {
    State().service = service;
}

IBillboardAdsService* BillboardAds::Service() {
    return State().service;
}

void BillboardAds::Initialize() {
    auto& state = State();
    if (state.initialized) {
        return;
    }
    // Set before the call below, so an Initialize made from within the service returns at once.
    state.initialized = true;
    if (state.service) {
        state.service->Initialize();
    }
}

bool BillboardAds::IsInitialized() {
    return State().initialized;
}

void BillboardAds::SetVerboseLogging(bool verbose) {
    State().verbose = verbose;
}

bool BillboardAds::VerboseLogging() {
    return State().verbose;
}

void BillboardAds::SetMainCamera(Camera* camera) {
    State().camera = camera;
}

Camera* BillboardAds::MainCamera() {
    auto& state = State();
    return state.camera ? state.camera.Get() : Camera::Main();
}

void BillboardAds::SetTapHandling(bool enabled) {
    State().tapHandling = enabled;
}

bool BillboardAds::TapHandling() {
    return State().tapHandling;
}

Event<double, std::string, std::string>& BillboardAds::Impression() {
    return ImpressionEvent();
}

void BillboardAds::ResetForTests() {
    auto* service = State().service;
    // Verbose logging and tap handling go back to true, and the next Initialize reaches the kept
    // service again. Impression listeners stay, as their event lives outside this state.
    State() = SdkState{};
    State().service = service;
}

}  // namespace Engine
