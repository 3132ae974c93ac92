/*
 * Shows and hides authored objects, and recolours particle systems, to suit the level being
 * played. One component matches entries by level scene name and puts objects in the opposite state
 * when the name differs; the other picks a single entry by level index and touches nothing else.
 * Both listen for the level-loaded event and also refresh on their own start, so they work
 * whichever comes first. Both must unsubscribe when destroyed, since the event is static and
 * outlives them.
 */
#include "game/level/level_object_switches.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/level_select_controller.hpp"

ENGINE_TYPE(ObjectsPerLevel::ParticlesColorParams, Engine::NoBase,
            FIELDS(startColor, colorOverLifetime, particles));
ENGINE_TYPE(ObjectsPerLevel::LevelObjectParameters, Engine::NoBase,
            FIELDS(activeOnLevel, enableObjects, disableObjects, particlesColorParams));
ENGINE_TYPE(ObjectsPerLevel, Engine::Component, FIELDS(objectsPerLevel));
ENGINE_TYPE(LevelObjectsController::LevelObjects, Engine::NoBase, FIELDS(enableObjs, disableObjs));
ENGINE_TYPE(LevelObjectsController, Engine::Component, FIELDS(levelObjects));

namespace {

std::string Lower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace

// Called with true on the entry's own level and with false elsewhere, so a system gets its saved
// colour back when another level loads.
void ObjectsPerLevel::ParticlesColorParams::Apply(bool match) {
    // The defaults are read once, before the first recolouring. Reading them again later could
    // save startColor as the default and lose the authored colour.
    if (isValueReaded != 1) {
        isValueReaded = 1;
        defaultStartColor.clear();
        for (const auto& system : particles) {
            // An empty reference still takes a slot, so that defaultStartColor keeps the same
            // indices as particles. The particles list must not grow after this, as the loop below
            // indexes both.
            defaultStartColor.push_back(system ? system->startColor : Engine::Color::White());
        }
    }
    for (size_t i = 0; i < particles.size(); ++i) {
        if (particles[i]) {
            particles[i]->startColor = match ? startColor : defaultStartColor[i];
        }
    }
}

void ObjectsPerLevel::OnCreate() {
    LevelSelectController::LevelLoadedEvent.Add(*this, &ObjectsPerLevel::LevelLoaded);
}

void ObjectsPerLevel::OnDestroy() {
    LevelSelectController::LevelLoadedEvent.Remove(*this, &ObjectsPerLevel::LevelLoaded);
}

void ObjectsPerLevel::OnStart() {
    // Covers a level that finished loading before this component subscribed; otherwise the event
    // does the work later.
    if (auto* levels = LevelSelectController::Instance(); levels && levels->IsLevelLoaded()) {
        RefreshObjectsPerLevel(LevelSelectController::CurrentLevelSettings().sceneName);
    }
}

void ObjectsPerLevel::LevelLoaded(const std::string& levelName, bool /*success*/,
                                  const std::vector<Engine::SceneObject*>& /*roots*/) {
    RefreshObjectsPerLevel(levelName);
}

void ObjectsPerLevel::RefreshObjectsPerLevel(const std::string& levelSceneName) {
    const std::string name = Lower(levelSceneName);
    // Entries are applied in order without merging, so an object listed under two levels ends in
    // the state the later entry gives it. If entries for levels A and B both enable it, loading A
    // shows it and then entry B hides it again.
    for (auto& entry : objectsPerLevel) {
        const bool match = name == Lower(entry.activeOnLevel);
        SetActive(entry.enableObjects, match);
        // Runs second, so an object in both lists of one entry follows disableObjects: hidden on
        // the level, shown elsewhere.
        SetActive(entry.disableObjects, !match);
        for (auto& colors : entry.particlesColorParams) {
            colors.Apply(match);
        }
    }
}

void LevelObjectsController::OnCreate() {
    LevelSelectController::LevelLoadedEvent.Add(*this, &LevelObjectsController::LevelLoaded);
}

void LevelObjectsController::OnDestroy() {
    LevelSelectController::LevelLoadedEvent.Remove(*this, &LevelObjectsController::LevelLoaded);
}

void LevelObjectsController::OnStart() {
    LoadElements(LevelSelectController::CurrentSelectedLevelIndex());
}

void LevelObjectsController::LevelLoaded(const std::string& /*levelName*/, bool /*success*/,
                                         const std::vector<Engine::SceneObject*>& /*roots*/) {
    LoadElements(LevelSelectController::CurrentSelectedLevelIndex());
}

void LevelObjectsController::LoadElements(int levelIndex) {
    // An index without an entry leaves the objects as they are, and a valid one does not undo what
    // an earlier index switched.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelObjects.size())) {
        return;
    }
    const auto& entry = levelObjects[static_cast<size_t>(levelIndex)];
    // Showing comes first, so an object in both lists ends up hidden.
    SetActive(entry.enableObjs, true);
    SetActive(entry.disableObjs, false);
}
