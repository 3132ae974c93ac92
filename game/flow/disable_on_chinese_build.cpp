/*
 * On creation, reads the build flag once and sets its own object and two lists of objects active
 * or inactive to match.
 */
#include "game/flow/disable_on_chinese_build.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/multi_project_type_config.hpp"

ENGINE_TYPE(MultiProject::DisableOnChineseBuild, Engine::Component,
            FIELDS(disableThisObject, disableObjects, enableObjects));

namespace MultiProject {

void DisableOnChineseBuild::OnCreate() {
    const bool regional = MultiProjectTypeConfig::ItsChineseBuild();
    // This one only switches off: outside the regional build the object keeps the state it had,
    // unlike the objects in the lists.
    if (disableThisObject && regional) {
        object().SetActive(false);
    }
    for (const auto& target : disableObjects) {
        if (target) {
            target->SetActive(!regional);
        }
    }
    for (const auto& target : enableObjects) {
        if (target) {
            target->SetActive(regional);
        }
    }
}

}  // namespace MultiProject
