/*
 * Keeps or removes scene objects by their Android marking, and places objects at authored
 * positions. An activator's decision is made once, by whichever comes first: its own start or the
 * checker's sweep over the scene. The enabler acts earlier, on creation.
 */
#include "game/flow/activators/platform_activator.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(PlatformActivator, Engine::Component, FIELDS(iOS, Android));
ENGINE_TYPE(PlatfromActivatorChecker, Engine::Component);
ENGINE_TYPE(PlatformEnabler, Engine::Component, FIELDS(enableOnIOS, enableOnAndroid, destroyOther));
ENGINE_TYPE(SetLocalPositionOnCreate, Engine::Component, FIELDS(localPositionOnCreate));
ENGINE_TYPE(DeviceParameters, Engine::NoBase,
            FIELDS(usePos, newLocalPos, useRot, newLocalRot, useScale, newLocalScale));
ENGINE_TYPE(iPhoneNotchMoveinator, Engine::Component, FIELDS(devices));

void PlatformActivator::OnStart() {
    CheckActivation();
}

void PlatformActivator::CheckActivation() {
    if (checkedActivation) {
        return;
    }
    // Set before the removal, so that a second call, from the checker or from the activator's own
    // start, returns early and does not destroy the object again.
    checkedActivation = true;
    if (!Android) {
        Engine::Destroy(object());
    }
}

void PlatfromActivatorChecker::OnStart() {
    for (auto* activator : Engine::SceneObject::FindAll<PlatformActivator>(false)) {
        activator->CheckActivation();
    }
}

void PlatformEnabler::OnCreate() {
    // Activation runs before removal, so an object in both lists is activated and then destroyed.
    // Empty entries are skipped.
    for (const auto& object : enableOnAndroid) {
        if (object) {
            object->SetActive(true);
        }
    }
    for (const auto& object : enableOnIOS) {
        if (object) {
            Engine::Destroy(*object);
        }
    }
}

void SetLocalPositionOnCreate::OnCreate() {
    transform().SetLocalPosition(localPositionOnCreate);
}
