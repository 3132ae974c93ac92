/*
 * Hides a group of objects and reveals it once, when the camera's target comes near. Begin()
 * gathers the group, hides it and looks at once; OnFrame() then repeats Check() at slightly varied
 * intervals until one succeeds and the component disables itself.
 */
#include "game/flow/quality/render_distance_controller.hpp"

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/presentation/camera_move.hpp"

ENGINE_TYPE(RenderDistanceController, Engine::Component,
            FIELDS(runWhenCreated, includeOwnObject, includeChilds, objectsToControl, renderDistance,
                   visibilityInterval, onlyOnSlowDevices, isVisibled));

void RenderDistanceController::OnCreate() {
    if (runWhenCreated) {
        Begin();
    }
}

void RenderDistanceController::OnStart() {
    if (!runWhenCreated) {
        Begin();
    }
}

void RenderDistanceController::Begin() {
    // runWhenCreated picks which of the two callers gets here, but it is a public field that can
    // change between them. The guard keeps the children from being gathered twice.
    if (begun_) {
        return;
    }
    begun_ = true;
    // Leaving before the group is hidden keeps the objects in the state the scene gave them.
    if (onlyOnSlowDevices && QualityManager::DefaultQualityLevel() == 1) {
        SetEnabled(false);
        return;
    }
    if (includeOwnObject) {
        ownRenderer_ = GetComponent<Engine::Renderer>();
    }
    if (includeChilds) {
        for (size_t i = 0; i < object().ChildCount(); ++i) {
            childs_.emplace_back(&object().Child(i));
        }
        includeChilds = !childs_.empty();
    }
    if (renderDistance > 0) {
        // A true value from the scene would make Check() return early and leave the group hidden
        // for good.
        isVisibled = false;
        // Hiding comes before Check(), which may reveal the group in this same call; the other
        // order would undo that.
        SetVisible(false);
        Check();
        return;
    }
    isVisibled = true;
    SetEnabled(false);
    SetVisible(true);
}

void RenderDistanceController::OnFrame() {
    if (isVisibled || Engine::Time::SinceLoad() <= nextCheckTime_) {
        return;
    }
    // The random part spreads out controllers created together: with an interval of 1, the next
    // look comes 0.9 to 1.1 seconds later.
    nextCheckTime_ = Engine::Time::SinceLoad() + visibilityInterval + Engine::Random::Range(-0.1f, 0.1f);
    Check();
}

void RenderDistanceController::Check() {
    const auto* camera = CameraMove::Instance();
    // Without a camera or a target the group stays hidden, and the next look tries again.
    if (isVisibled || !camera || !camera->target) {
        return;
    }
    // The distance runs to this component's own position, not to the controlled objects. At
    // exactly 150 of 150 the group is still hidden.
    const bool visible = Engine::Vec3::Distance(camera->target->Position(), transform().Position()) < renderDistance;
    if (!visible) {
        return;
    }
    isVisibled = true;
    SetVisible(true);
    SetEnabled(false);
}

void RenderDistanceController::SetVisible(bool visible) {
    for (const auto& object : objectsToControl) {
        if (object) {
            object->SetActive(visible);
        }
    }
    for (const auto& child : childs_) {
        if (child) {
            child->SetActive(visible);
        }
    }
    if (ownRenderer_) {
        ownRenderer_->SetEnabled(visible);
    }
}
