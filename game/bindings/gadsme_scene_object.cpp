/*
 * Runs one billboard from creation to teardown: it waits for the binding's decision, then lets the
 * placement's reports choose between the ad and a promoted game. Those reports are kept in
 * isPlacementEnabled and isPlacementVisible, which CanEnableCrossPromo reads and RefreshCrossPromo
 * applies to the board. The props around it are handled apart from the ad: their rigids are
 * collected at creation and enabled by a single later event, and collisions with the car are
 * ignored once a car is loaded.
 */
#include "game/bindings/gadsme_scene_object.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/billboard_ads.hpp"
#include "game/bindings/gadsme_binding.hpp"
#include "game/bindings/gadsme_cross_promo_object.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(GadsmeSceneObject, Engine::Component,
            FIELDS(DEBUG, content, placement, placementCollider, crossPromoObject, placementClickDefault,
                   isPlacementEnabled, isPlacementVisible, enableRigidWithGameplay, enableRigidWithSlay,
                   ignoreCollisionsWithCar, collidersToIgnore, wasIgnoredCollisions, guiShowHideWithGadsme,
                   startAnimations),
            METHODS(CrossPromoClicked, DisablePlacementCollider));

// Read as (enabled, visible): (0, 1) allows the promoted game because a failed load outweighs
// visibility, (-1, -1) and (-1, 0) allow it too, while (-1, 1) and (1, 0) do not.
bool GadsmeSceneObject::CanEnableCrossPromo() const {
    return isPlacementEnabled == 0 || (isPlacementEnabled == -1 && isPlacementVisible != 1);
}

void GadsmeSceneObject::OnCreate() {
    for (const auto& panel : guiShowHideWithGadsme) {
        if (panel) {
            panel->HideImmediately();
        }
    }
    if (!placement) {
        placement = object().FindInChildren<Engine::BillboardPlacement>(true);
    }
    // Without a placement the whole object is switched off before anything is subscribed.
    if (!placement) {
        object().SetActive(false);
        return;
    }
    if (const int layer = GadsmeBinding::GadsmeLayer(); layer >= 0) {
        placement->object().SetLayer(layer);
    }
    if (!placementCollider) {
        placementCollider = placement->TapTarget();
    }
    if (!content) {
        content = &object();
    }
    content->SetActive(false);  // Until the binding has decided.
    // Saved before the binding is heard, because forceClicable overwrites both this default and
    // the live flag.
    placementClickDefault = placement->clickable;
    auto* binding = GadsmeBinding::Instance();
    // A binding that has finished is read directly, with the same three values its event carries;
    // otherwise the handler waits for that event.
    if (binding && binding->IsInitialized) {
        GadsmeBindingInitialized(binding->IsGadsmeEnabled(), binding->UseOnlyCP(), binding->ForceClicable());
    } else {
        GadsmeBinding::IsInitializedEvent.Add(*this, &GadsmeSceneObject::GadsmeBindingInitialized);
    }
    if (!placement) {
        return;
    }
    placement->ContentFailed.Add(*this, &GadsmeSceneObject::OnContentFailed);
    placement->ContentLoaded.Add(*this, &GadsmeSceneObject::OnContentLoaded);
    placement->RenderChanged.Add(*this, &GadsmeSceneObject::OnRenderChanged);
    if (ignoreCollisionsWithCar) {
        if (auto* roster = NewCarCounterManager::Instance()) {
            // A car that is already loaded is handled now. If none is, the subscription waits for
            // the first selection, and OnSelectedCar then removes it.
            if (roster->IsCarLoaded()) {
                IgnoreVehicleCollisions();
            } else {
                NewCarCounterManager::SelectedCarEvent.Add(*this, [this](const auto&) { OnSelectedCar(); });
            }
        }
    }
    // When both flags are set, the run start wins and the intro's release is not subscribed. The
    // rigids are gathered once here, so props added under the content later are not in the list.
    if (enableRigidWithGameplay) {
        CollectRigids();
        if (auto* game = GameManager::Instance()) {
            game->OnGameplayStart.Add(*this, &GadsmeSceneObject::OnGameplayStart);
        }
    } else if (enableRigidWithSlay) {
        CollectRigids();
        AnimationBeginningGame::OnRigidReleased.Add(*this, &GadsmeSceneObject::OnRigidReleased);
    }
    for (const auto& tween : startAnimations) {
        if (tween) {
            tween->Enable();
        }
    }
}

void GadsmeSceneObject::OnDestroy() {
    // The first three events are static and outlive this board, so its handlers have to be taken
    // off them here. The game manager is looked up again because it may already be gone.
    GadsmeBinding::IsInitializedEvent.RemoveAllOf(*this);
    NewCarCounterManager::SelectedCarEvent.RemoveAllOf(*this);
    AnimationBeginningGame::OnRigidReleased.RemoveAllOf(*this);
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.RemoveAllOf(*this);
    }
    UnsubscribePlacement();
}

void GadsmeSceneObject::UnsubscribePlacement() {
    if (placement) {
        placement->ContentFailed.RemoveAllOf(*this);
        placement->ContentLoaded.RemoveAllOf(*this);
        placement->RenderChanged.RemoveAllOf(*this);
    }
}

void GadsmeSceneObject::GadsmeBindingInitialized(bool isGadsmeEnabled, bool useOnlyCP, bool forceClicable) {
    // Dropped first so that a later raise of the static event cannot deal this board a second
    // game.
    GadsmeBinding::IsInitializedEvent.RemoveAllOf(*this);
    // With the service off, the content stays hidden and no promoted game is requested.
    if (!isGadsmeEnabled) {
        if (content) {
            content->SetActive(false);
        }
        return;
    }
    if (forceClicable && placement) {
        placement->clickable = true;
        placementClickDefault = true;
    }
    // Only promoted games are wanted, so the placement is shut down and its reports cut off. With
    // isPlacementEnabled at 0, CanEnableCrossPromo holds and the game dealt below goes up at once.
    if (useOnlyCP && placement) {
        placement->SetEnabled(false);
        placement->object().SetActive(false);
        UnsubscribePlacement();
        isPlacementEnabled = 0;
        isPlacementVisible = 0;
    }
    RandomizeCrossPromoObject();
    if (content) {
        content->SetActive(true);
    }
}

// Asks the binding for a game and fills the board even if an ad currently keeps it hidden, so that
// a later failure can show it without another request. With no game to show, the board is switched
// off and its DisplayApp stays as it was, which RefreshCrossPromo tests on later reports.
void GadsmeSceneObject::RandomizeCrossPromoObject() {
    if (!crossPromoObject) {
        return;
    }
    auto* binding = GadsmeBinding::Instance();
    const auto* info = binding ? binding->GetCrossPromoInfo() : nullptr;
    if (info) {
        crossPromoObject->Initialize(*info);
        crossPromoObject->SetEnable(CanEnableCrossPromo());
    } else {
        crossPromoObject->SetEnable(false);
    }
}

void GadsmeSceneObject::RefreshCrossPromo() {
    // Only a board that was given a promoted game shows one: a blank board is never put up.
    if (crossPromoObject) {
        crossPromoObject->SetEnable(crossPromoObject->DisplayApp() != DisplayAppEnumType::NONE &&
                                    CanEnableCrossPromo());
    }
}

// The visible state is left alone: an ad that was loaded and seen, (1, 1), becomes (0, 1), and
// that is enough to bring the promoted game back.
void GadsmeSceneObject::OnContentFailed() {
    isPlacementEnabled = 0;
    RefreshCrossPromo();
    ShowPanels(false);
}

void GadsmeSceneObject::OnContentLoaded() {
    isPlacementEnabled = 1;
    RefreshCrossPromo();
    ShowPanels(true);
}

// A sighting that arrives before any load report, (-1, 1), already takes the promoted game down
// and shows the panels. Going out of sight hides no panel; after start-up only a failed load does
// that.
void GadsmeSceneObject::OnRenderChanged(bool visible) {
    isPlacementVisible = visible ? 1 : 0;
    RefreshCrossPromo();
    if (isPlacementEnabled == 1 || isPlacementVisible == 1) {
        ShowPanels(true);
    }
}

void GadsmeSceneObject::ShowPanels(bool show) {
    for (const auto& panel : guiShowHideWithGadsme) {
        if (!panel) {
            continue;
        }
        if (show) {
            panel->Show();
        } else {
            panel->Hide();
        }
    }
}

void GadsmeSceneObject::CrossPromoClicked() {
    // The placement's clickable flag also governs taps on the promoted game, so clearing it stops
    // both kinds of tap.
    if (!placement || !placement->clickable || !crossPromoObject || !CanEnableCrossPromo()) {
        return;
    }
    if (auto* binding = GadsmeBinding::Instance()) {
        binding->CrossPromoClicked(crossPromoObject->DisplayApp());
    }
}

// Goes further than SetEnable(false): the board's own object is switched off too, and the cleared
// clickable flag makes CrossPromoClicked return early.
void GadsmeSceneObject::DisablePlacementCollider() {
    if (placement) {
        placement->clickable = false;
    }
    if (placementCollider) {
        placementCollider->SetEnabled(false);
    }
    if (crossPromoObject) {
        crossPromoObject->object().SetActive(false);
    }
}

void GadsmeSceneObject::OnSelectedCar() {
    NewCarCounterManager::SelectedCarEvent.RemoveAllOf(*this);
    IgnoreVehicleCollisions();
}

// May run more than once for a board, at creation or car selection and again when the props are
// released. Unset entries are left out, so the vehicle code receives no null colliders.
void GadsmeSceneObject::IgnoreVehicleCollisions() {
    std::vector<Engine::Collider*> colliders;
    for (const auto& collider : collidersToIgnore) {
        if (collider) {
            colliders.push_back(collider.Get());
        }
    }
    RearWheelDrive::SetCollisionsIgnore(true, colliders);
}

void GadsmeSceneObject::CollectRigids() {
    // Cleared first so that collecting again cannot list a prop twice.
    kinematicRigids.clear();
    if (!content) {
        return;
    }
    std::vector<KinematicRigid*> found;
    content->FindAllInChildren(found, true);
    for (auto* rigid : found) {
        kinematicRigids.emplace_back(rigid);
    }
}

void GadsmeSceneObject::EnableRigids() {
    for (const auto& rigid : kinematicRigids) {
        if (rigid) {
            rigid->EnableRigid();
        }
    }
}

void GadsmeSceneObject::OnGameplayStart() {
    // Unsubscribing first makes this a one-time step, so a later run start does not release the
    // props again.
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.RemoveAllOf(*this);
    }
    auto* roster = NewCarCounterManager::Instance();
    // Collisions are ignored before the rigids are enabled; the other way round, a prop could push
    // against the car as soon as it turns dynamic.
    if (ignoreCollisionsWithCar && roster && roster->IsCarLoaded()) {
        IgnoreVehicleCollisions();
    }
    if (enableRigidWithGameplay) {
        EnableRigids();
    }
}

// Does for the intro's release what OnGameplayStart does for the run start: one time only, and
// collisions before rigids.
void GadsmeSceneObject::OnRigidReleased() {
    AnimationBeginningGame::OnRigidReleased.RemoveAllOf(*this);
    auto* roster = NewCarCounterManager::Instance();
    if (ignoreCollisionsWithCar && roster && roster->IsCarLoaded()) {
        IgnoreVehicleCollisions();
    }
    if (enableRigidWithSlay) {
        EnableRigids();
    }
}
