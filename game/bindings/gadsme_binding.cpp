/*
 * Connects a scene to the billboard ads SDK and picks the promoted apps to show. OnCreate finds
 * the cameras and the pointer block helper, and OnStart runs a routine that starts the SDK, waits
 * a frame and then reads the remote settings once QSPluginsBinding is ready. Whether ads accept
 * taps depends on two shared states, interactionsState and touchBlockedState, and a change of
 * either passes the combined result to the SDK. GetCrossPromoInfo draws from the app order, which
 * is filled at the end of that setup.
 */
#include "game/bindings/gadsme_binding.hpp"

#include <string>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/billboard_ads.hpp"
#include "engine/ui/canvas.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/gadsme_pointer_block_helper.hpp"
#include "game/bindings/promoted_app_order.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/remote_value.hpp"

ENGINE_TYPE(GadsmeBinding, Engine::Component,
            FIELDS(IsInitialized, EDITOR_GADSME_ENABLED, EDITOR_GADSME_USE_ONLY_CP, EDITOR_GADSME_USE_ALL_CROSSPROMO,
                   forceClicableOnGameplay, useOnlyCP, useAllAvailableCP, gadsmeCamera, gadsmeCameraUI, pointerBlock,
                   touchBlockedState, interactionsState, crossPromoOrder),
            METHODS(SwitchCameraToUI));

namespace {
constexpr const char* kOrderError = "[ZUNTA] [GadsmeBinding] Cross Promo order: ";
constexpr const char* kFilterError = "[ZUNTA] [GadsmeBinding] Cross Promo available: ";

/// The camera, or none for an orthographic one: the blocking ray is cast only through a perspective camera.
Engine::Camera* PerspectiveOnly(Engine::Camera* camera) {
    return camera && !camera->orthographic ? camera : nullptr;
}
}  // namespace

int GadsmeBinding::GadsmeLayer() {
    return Engine::Layers::NameToLayer(GadsmeLayerName);
}

uint32_t GadsmeBinding::GadsmeLayerMask() {
    const int layer = GadsmeLayer();
    // An unknown layer gives an empty mask, because shifting by a negative number is undefined.
    // Layer 3 gives 8.
    return layer < 0 ? 0u : 1u << layer;
}

void GadsmeBinding::OnCreate() {
    SceneSingleton::OnCreate();
    // Cameras assigned beforehand are kept; the searches here only fill the gaps.
    if (!gadsmeCamera) {
        gadsmeCamera = Engine::Camera::Main();
    }
    if (!gadsmeCameraUI) {
        const auto canvases = Engine::SceneObject::FindAll<Engine::Canvas>();
        // A UI camera is looked for only when the scene has several canvases, and the first canvas
        // with a camera of its own supplies it. Otherwise SwitchCameraToUI has nothing to switch
        // to.
        if (canvases.size() > 1) {
            for (auto* canvas : canvases) {
                if (canvas->worldCamera) {
                    gadsmeCameraUI = canvas->worldCamera;
                    break;
                }
            }
        }
    }
    GadsmePointerBlockHelper::IsPointerBlockEvent.Add(*this, &GadsmeBinding::SetCustomBlock);
    if (!pointerBlock) {
        pointerBlock = GetComponent<GadsmePointerBlockHelper>();
    }
    // A helper already on the object is used before a new one is added, so pointerBlock is set
    // from here on.
    if (!pointerBlock) {
        pointerBlock = &object().AddComponent<GadsmePointerBlockHelper>();
    }
    pointerBlock->SetInstance(pointerBlock.Get());
    pointerBlock->EnableCheckingInput(true, true);
}

void GadsmeBinding::OnStart() {
    StartRoutine(StartSdk());
}

void GadsmeBinding::OnDestroy() {
    // Both events belong to classes and not to an object of the scene, so they can outlive this
    // component and must not keep its handlers.
    GadsmePointerBlockHelper::IsPointerBlockEvent.RemoveAllOf(*this);
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
}

Engine::Routine GadsmeBinding::StartSdk() {
    if (!Engine::BillboardAds::IsInitialized()) {
        Engine::BillboardAds::SetVerboseLogging(false);
        Engine::BillboardAds::Initialize();
        // A freshly started SDK takes no taps until the settings have been read and
        // SetInteractions allows them.
        Engine::BillboardAds::SetTapHandling(false);
    } else {
        Engine::BillboardAds::SetTapHandling(true);  // An earlier scene started it.
    }
    if (gadsmeCamera) {
        if (pointerBlock) {
            pointerBlock->UpdateGadsmeCamera(PerspectiveOnly(gadsmeCamera.Get()));
        }
        // The SDK gets the camera whatever its projection, while the helper above gets none for an
        // orthographic one.
        Engine::BillboardAds::SetMainCamera(gadsmeCamera.Get());
    }
    co_await Engine::NextFrame{};
    // Covers both orders of startup: run the setup now if the plugins are ready, or wait for their
    // event.
    if (QSPluginsBinding::IsReady) {
        QSPluginsBindingInitialized();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &GadsmeBinding::QSPluginsBindingInitialized);
    }
}

void GadsmeBinding::QSPluginsBindingInitialized() {
    // The settings are applied once, even if the event is raised again.
    if (IsInitialized) {
        return;
    }
    IsInitialized = true;
    isGadsmeEnabled_ = Utils::RemoteValue::GetParameter(GADSME_ENABLE_KEY, true);
    // The component's own field is the default when no remote value is set.
    useOnlyCP_ = Utils::RemoteValue::GetParameter(GADSME_USE_ONLY_CP_KEY, useOnlyCP);
    forceClicable_ = Utils::RemoteValue::GetParameter(GADSME_FORCE_CLICABLE_ON_GAMEPLAY, forceClicableOnGameplay);
    // This flag overrides the remote value, so it has to come after the read and before the state
    // is used.
    if (QSPluginsBinding::isInReview) {
        isGadsmeEnabled_ = false;
    }
    SetInteractions(isGadsmeEnabled_, false);
    InitCrossPromoButtons();
    // Raised last, so listeners find the settings applied and the app order filled.
    IsInitializedEvent.Raise(isGadsmeEnabled_, useOnlyCP_, forceClicable_);
}

void GadsmeBinding::SetInteractions(bool state, bool fromGameplay) {
    // The condition spans the whole expression before the question mark. With state false, a call
    // from gameplay still gives 1 when forceClicable_ is set; any other call gives 0.
    const int newState = state || (forceClicable_ && fromGameplay) ? 1 : 0;
    if (newState == interactionsState) {
        return;
    }
    interactionsState = newState;
    if (pointerBlock) {
        pointerBlock->EnableCheckingInput(newState == 1, true);
    }
    SetClicableStateInSDK(newState == 1 && !touchBlockedState);
}

void GadsmeBinding::SetCustomBlock(bool isBlocked) {
    if (isBlocked == touchBlockedState) {
        return;
    }
    touchBlockedState = isBlocked;
    // Lifting a block restores taps only if interactions are on; a block never changes
    // interactionsState itself.
    SetClicableStateInSDK(interactionsState == 1 && !isBlocked);
}

void GadsmeBinding::SetClicableStateInSDK(bool state) {
    Engine::BillboardAds::SetTapHandling(state);
}

void GadsmeBinding::CrossPromoClicked(DisplayAppEnumType displayApp) {
    // The same two states that govern SDK taps are checked here, because promoted apps open their
    // page through this method.
    if (interactionsState != 1 || displayApp == DisplayAppEnumType::NONE || touchBlockedState) {
        return;
    }
    DisplayAppController::DisplayAppPage(displayApp, kCampaign);
}

// Keeps the field, the helper and the SDK on the same camera, so a change should go through here
// and not through the field alone.
void GadsmeBinding::SetGadsmeCamera(Engine::Camera* camera) {
    gadsmeCamera = camera;
    if (pointerBlock) {
        pointerBlock->UpdateGadsmeCamera(PerspectiveOnly(camera));
    }
    Engine::BillboardAds::SetMainCamera(camera);
}

void GadsmeBinding::SwitchCameraToUI() {
    if (gadsmeCameraUI) {
        SetGadsmeCamera(gadsmeCameraUI.Get());
    }
}

void GadsmeBinding::InitCrossPromoButtons() {
    if (!isGadsmeEnabled_) {
        return;
    }
    if (remoteCrossPromoOrder.empty()) {
        remoteCrossPromoOrder = PromotedAppOrder::ReadRemote(GADSME_CROSSPORMO_ORDER_KEY, kOrderError);
    }
    // A remote order replaces the assigned one as a whole; an empty one leaves it in place.
    if (!remoteCrossPromoOrder.empty()) {
        crossPromoOrder = remoteCrossPromoOrder;
    }
    if (Utils::RemoteValue::GetParameter(GADSME_USE_ALL_CROSSPROMO, useAllAvailableCP)) {
        for (const auto* info : DisplayAppCrossPromoConfig::AllAvailableIconInfos()) {
            // Appends only what is missing and keeps the existing order: with A, B listed and B, C
            // available, the result is A, B, C.
            if (!PromotedAppOrder::Holds(crossPromoOrder, info->AppEnumType())) {
                crossPromoOrder.push_back(info->AppEnumType());
            }
        }
    }
    // Runs last so that appended apps are filtered too.
    FilterCrossPromoOrder();
}

void GadsmeBinding::FilterCrossPromoOrder() {
    try {
        crossPromoOrder = PromotedAppOrder::KeepOfferable(crossPromoOrder);
    } catch (const std::exception& error) {
        // After a failure both lists are emptied, so GetCrossPromoInfo returns null instead of
        // offering an unchecked app.
        crossPromoOrder.clear();
        crossPromoPool.clear();
        Engine::Console::Error(std::string(kFilterError) + error.what());
    }
}

const DisplayAppCrossPromoInfo* GadsmeBinding::GetCrossPromoInfo() {
    if (crossPromoOrder.empty()) {
        return nullptr;
    }
    // Apps are drawn without putting them back, so with three in the order each appears once
    // before any repeats. The last of one round can still be the first of the next.
    if (crossPromoPool.empty()) {
        crossPromoPool = crossPromoOrder;
    }
    // The index is used unchecked below, so the upper bound must be exclusive: with three apps
    // left it has to be 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(crossPromoPool.size()));
    const auto app = crossPromoPool[static_cast<size_t>(index)];
    crossPromoPool.erase(crossPromoPool.begin() + index);
    return DisplayAppCrossPromoConfig::GetAppSettingsInfo(app);
}
