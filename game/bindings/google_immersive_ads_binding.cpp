/*
 * Holds the working rules of the immersive ad placements: which content fits a creative's shape,
 * when a tap is accepted and which promoted game comes next. PlacementContent compares an aspect
 * ratio with its own and switches its objects, colliders and transforms as one. The binding gates
 * taps through interactionsState and touchBlockedState, and announces changes by event. The
 * placement components switch their objects off on creation and use the binding's ad unit id
 * unless they are set to use their own.
 */
#include "game/bindings/google_immersive_ads_binding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/gadsme_cross_promo_object.hpp"
#include "game/bindings/gadsme_pointer_block_helper.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

using PlacementEnumType = GoogleImmersiveAdsBinding::PlacementEnumType;

ENGINE_ENUM(PlacementEnumType, None, PlayMenu, ResultPage, GamePlayObject3D);
ENGINE_TYPE(GoogleImmersiveAdsPlacementAspectRatio, Engine::NoBase, FIELDS(width, height));
ENGINE_TYPE(GoogleImmersiveAdsPlacementCollider, Engine::NoBase, FIELDS(coll, useCenter, center, useSize, size));
ENGINE_TYPE(GoogleImmersiveAdsPlacementTransform, Engine::NoBase,
            FIELDS(trans, useLocPos, locPos, useLocScale, locScale));
ENGINE_TYPE(PlacementContent, Engine::NoBase,
            FIELDS(useAsDefault, placementAspectRatio, content, colliders, transforms, currentState));
ENGINE_TYPE(GoogleImmersiveAdsBinding, Engine::Component,
            FIELDS(camera, iosAdUnitID, androidAdUnitID, pointerBlock, touchBlockedState, interactionsState,
                   placementAspectRatios, crossPromoOrder));
ENGINE_TYPE(GoogleImmersiveAdsObject, Engine::Component,
            FIELDS(placementType, content, crossPromoObject, useAdRequest, dontDestroyAdRequestAd,
                   additionalRequestPlacement, adMaterial, useCustomAdUnitID, customIosAdUnitID, customAndroidAdUnitID,
                   placementsContent, animShow, isGoogleImmersiveAdsEnabled, isCaching, isShowing, itWasForceCaching),
            METHODS(CrossPromoClicked, DisablePlacementCollider));
ENGINE_TYPE(GoogleImmersiveAdsPlacementUI, Engine::Component,
            FIELDS(placementType, content, useAdRequest, dontDestroyAdRequestAd, additionalRequestPlacement,
                   useCustomAdUnitID, customIosAdUnitID, customAndroidAdUnitID, placementsContent, animShow,
                   isGoogleImmersiveAdsEnabled, isCaching, isShowing, itWasForceCaching, cacheOnInitialize,
                   scaleRequestMultiplier, board, guiShow));
ENGINE_TYPE(GoogleImmersiveAdsPlacementBackground, Engine::Component, FIELDS(border, lastCheckTime, checkInterval),
            METHODS(UpdateRectTrans));

// Creative shapes.

void GoogleImmersiveAdsPlacementCollider::SetCollider() const {
    auto* box = coll.Get();
    if (!box) {
        return;
    }
    // Each flag frees one value for override; with a flag off, the box keeps what it has, so an
    // entry can change the size alone.
    if (useCenter) {
        box->center = center;
    }
    if (useSize) {
        box->SetSize(size);
    }
}

void GoogleImmersiveAdsPlacementTransform::SetTrans() const {
    auto* target = trans.Get();
    if (!target) {
        return;
    }
    if (useLocPos) {
        target->SetLocalPosition(locPos);
    }
    if (useLocScale) {
        target->SetLocalScale(locScale);
    }
}

bool PlacementContent::SetState(float aspectRatio, bool checkDefault) {
    // The comparison uses this entry's own ratio. A mismatch can still switch it on when
    // checkDefault is passed and the entry is marked useAsDefault, and the returned value says
    // which way it went.
    const float own = PlacementAspectRatio();
    // The tolerance is relative, one millionth of the larger ratio: 1.7778 against 1.777778
    // differs by about 0.000022 while only about 0.0000018 is allowed, so they do not match. The
    // tiny floor keeps the tolerance above zero, so that two zero ratios still pass the strict
    // comparison.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(aspectRatio), std::fabs(own)),
                                     std::numeric_limits<float>::denorm_min() * 8);
    bool on = std::fabs(aspectRatio - own) < tolerance;
    if (!on && checkDefault) {
        on = useAsDefault;
    }
    Switch(on);
    return on;
}

void PlacementContent::Switch(bool on) {
    const int state = on ? 1 : 0;
    // Repeating the current state writes nothing, so changes made elsewhere to these colliders and
    // transforms survive until the state really flips.
    if (state == currentState) {
        return;
    }
    currentState = state;
    for (const auto& item : content) {
        if (item) {
            item->SetActive(on);
        }
    }
    // Colliders and transforms are written on both changes, off as well as on. Where several
    // entries share a target, the last one to change state decides its values.
    for (const auto& collider : colliders) {
        collider.SetCollider();
    }
    for (const auto& transform : transforms) {
        transform.SetTrans();
    }
}

// The binding.

void GoogleImmersiveAdsBinding::OnCreate() {
    IsInitialized = false;
    SceneSingleton::OnCreate();
}

void GoogleImmersiveAdsBinding::SetInteractions(bool state, bool fromGameplay) {
    // Either argument is enough: (false, true) gives 1, and only (false, false) gives 0.
    const int newState = state || fromGameplay ? 1 : 0;
    if (newState == interactionsState) {
        return;
    }
    interactionsState = newState;
    // The blocker is told before touchBlockedState is read, because EnableCheckingInput can end a
    // standing block and raise its event; a listener that updates the flag has then already done
    // so.
    if (pointerBlock) {
        pointerBlock->EnableCheckingInput(newState == 1, false);
    }
    // Interactions may be on while the current press is blocked; the placements are then still
    // announced as not clickable.
    SetClicableStateInSDK(newState == 1 && !touchBlockedState);
}

void GoogleImmersiveAdsBinding::SetClicableStateInSDK(bool state) {
    OnSetInteractionsEvent.Raise(state);
}

void GoogleImmersiveAdsBinding::CrossPromoClicked(DisplayAppEnumType displayApp) {
    // Any state other than 1 refuses the tap, so nothing opens until interactions have been
    // switched on.
    if (interactionsState != 1 || displayApp == DisplayAppEnumType::NONE || touchBlockedState) {
        return;
    }
    DisplayAppController::DisplayAppPage(displayApp, kCampaign);
}

// Draws without putting back: with an order of A, B and C, three calls on a fresh pool give each
// game once in random order, and the fourth call refills it. A refill does not remember the last
// draw, so C may end one round and open the next. A game listed twice in the order is dealt twice
// a round, and an empty order gives null.
const DisplayAppCrossPromoInfo* GoogleImmersiveAdsBinding::GetCrossPromoInfo() {
    if (crossPromoOrder.empty()) {
        return nullptr;
    }
    if (crossPromoPool.empty()) {
        crossPromoPool = crossPromoOrder;
    }
    // The upper bound has to be exclusive: with three games left the index must be 0 to 2, since
    // it is used below without a check.
    const int index = Engine::Random::Range(0, static_cast<int>(crossPromoPool.size()));
    const auto app = crossPromoPool[static_cast<size_t>(index)];
    crossPromoPool.erase(crossPromoPool.begin() + index);
    return DisplayAppCrossPromoConfig::GetAppSettingsInfo(app);
}

void GoogleImmersiveAdsBinding::ForceNewRequestForPlacement(PlacementEnumType placementType) {
    // None names no placement, so the request is dropped before it reaches any listener.
    if (placementType != PlacementEnumType::None) {
        OnForceNewRequestEvent.Raise(placementType);
    }
}

std::string GoogleImmersiveAdsBinding::AdUnitID() {
    const auto* binding = Instance();
    return binding ? binding->androidAdUnitID : std::string();
}

int GoogleImmersiveAdsBinding::MaxAspectRatios() {
    const auto* binding = Instance();
    return binding ? static_cast<int>(binding->placementAspectRatios.size()) : 0;
}

const GoogleImmersiveAdsPlacementAspectRatio* GoogleImmersiveAdsBinding::CurrentAspectRatio() {
    const auto* binding = Instance();
    // The index is checked on each call against the list of the binding in use. The pointer
    // returned leads into that list, so it must not be kept once the list changes or the binding
    // goes away.
    if (!binding || CurrentAspectRatioIndex < 0 ||
        CurrentAspectRatioIndex >= static_cast<int>(binding->placementAspectRatios.size())) {
        return nullptr;
    }
    return &binding->placementAspectRatios[static_cast<size_t>(CurrentAspectRatioIndex)];
}

float GoogleImmersiveAdsBinding::CurrentAspectRatioValue() {
    const auto* ratio = CurrentAspectRatio();
    // 0 means there is no current ratio, so test for it before dividing by the result.
    return ratio ? ratio->AspectRatio() : 0.0f;
}

// The placements: with no service connected they put themselves away at once.

std::string GoogleImmersiveAdsObject::AdUnitID() const {
    // The flag alone decides: a custom id left empty is returned as it is and does not fall back
    // to the shared one.
    return useCustomAdUnitID ? customAndroidAdUnitID : GoogleImmersiveAdsBinding::AdUnitID();
}

void GoogleImmersiveAdsObject::OnCreate() {
    isShowing = false;
    // The board is switched on before its placement goes dark; if it sits under this object, it
    // will show as soon as the object is activated again.
    if (crossPromoObject) {
        crossPromoObject->SetEnable(true);
    }
    object().SetActive(false);
}

void GoogleImmersiveAdsObject::CrossPromoClicked() {
    if (auto* binding = GoogleImmersiveAdsBinding::Instance(); binding && crossPromoObject) {
        // The binding refuses NONE, so a board that was never given a game opens nothing.
        binding->CrossPromoClicked(crossPromoObject->DisplayApp());
    }
}

void GoogleImmersiveAdsObject::DisablePlacementCollider() {
    if (crossPromoObject) {
        crossPromoObject->object().SetActive(false);
    }
}

std::string GoogleImmersiveAdsPlacementUI::AdUnitID() const {
    return useCustomAdUnitID ? customAndroidAdUnitID : GoogleImmersiveAdsBinding::AdUnitID();
}

void GoogleImmersiveAdsPlacementUI::OnCreate() {
    for (const auto& panel : guiShow) {
        if (panel) {
            // Hidden without animation, because the object is switched off right after and an
            // animation might never get to play.
            panel->HideImmediately();
        }
    }
    isShowing = false;
    object().SetActive(false);
}

// The frame of a screen placement.

Engine::RectTransform* GoogleImmersiveAdsPlacementBackground::rectTrans() {
    // Found on first use and kept; a search that finds nothing is repeated on the next call, and
    // the caller gets null.
    if (!_rt) {
        _rt = GetComponent<Engine::RectTransform>();
    }
    return _rt.Get();
}

Engine::RectTransform* GoogleImmersiveAdsPlacementBackground::parentRectTrans() {
    // The parent's rect is kept after the first find, so moving this object under another parent
    // goes unnoticed while the old rect exists. Without a parent the result is null.
    if (!_prt) {
        if (auto* parent = object().Parent()) {
            _prt = parent->GetComponent<Engine::RectTransform>();
        }
    }
    return _prt.Get();
}

void GoogleImmersiveAdsPlacementBackground::UpdateRectTrans() {
    try {
        Engine::Console::Error("[ZUNTA] [UpdateRectTrans]");
        // Time since load plus the interval: at 12 seconds with an interval of 0.5 this stores
        // 12.5.
        lastCheckTime = static_cast<float>(Engine::Time::SinceLoad()) + checkInterval;
    } catch (const std::exception& error) {
        Engine::Console::Error(std::string("[ZUNTA] [GoogleImmersiveAdsPlacementBackground] Error: ") + error.what());
        // After an exception the component disables itself, so the error is not logged over and
        // over from its own frames.
        SetEnabled(false);
    }
}
