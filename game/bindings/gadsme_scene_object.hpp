#pragma once
// One billboard: it follows its ad placement (failed, loaded, seen), shows a promoted game while no ad is there,
// and wires the props around it into the run (they may turn dynamic when the run starts or the intro lets go, and
// the player's vehicle may pass through some of them).

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class BillboardPlacement;
class Collider;
class SceneObject;
}  // namespace Engine
class AnimatedObject;
class GadsmeCrossPromoObject;
class GuiRectAnim;
class KinematicRigid;

/// A billboard of the level.
class GadsmeSceneObject : public Engine::Component {
public:
    bool DEBUG = false;
    Engine::Ref<Engine::SceneObject> content;  ///< Shown with the billboard; the own object when unset.
    Engine::Ref<Engine::BillboardPlacement> placement;
    Engine::Ref<Engine::Collider> placementCollider;
    Engine::Ref<GadsmeCrossPromoObject> crossPromoObject;
    bool placementClickDefault = false;
    int isPlacementEnabled = -1;  ///< -1 not reported, 0 failed or unused, 1 loaded.
    int isPlacementVisible = -1;  ///< -1 not reported, 0 not seen, 1 seen.
    bool enableRigidWithGameplay = false;
    bool enableRigidWithSlay = false;
    std::vector<Engine::Ref<KinematicRigid>> kinematicRigids;
    bool ignoreCollisionsWithCar = false;
    std::vector<Engine::Ref<Engine::Collider>> collidersToIgnore;
    bool wasIgnoredCollisions = false;
    std::vector<Engine::Ref<GuiRectAnim>> guiShowHideWithGadsme;
    std::vector<Engine::Ref<AnimatedObject>> startAnimations;

    /// The promoted game may show: the ad failed or is not used, or has neither loaded nor been seen yet.
    bool CanEnableCrossPromo() const;

    void GadsmeBindingInitialized(bool isGadsmeEnabled, bool useOnlyCP, bool forceClicable);
    /// The scene's tap on the promoted game.
    void CrossPromoClicked();
    void DisablePlacementCollider();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void RandomizeCrossPromoObject();
    void RefreshCrossPromo();
    void OnContentFailed();
    void OnContentLoaded();
    void OnRenderChanged(bool visible);
    void UnsubscribePlacement();
    void OnGameplayStart();
    void OnRigidReleased();
    void OnSelectedCar();
    void IgnoreVehicleCollisions();
    void CollectRigids();
    void EnableRigids();
    void ShowPanels(bool show);
};
