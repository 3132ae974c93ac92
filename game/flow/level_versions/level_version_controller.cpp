/*
 * Arranges a shared level scene for the version number of the selected level. On creation that
 * number is passed to each listed object and, if enabled, to the upgrade ranges, and each looks up
 * its own entry in tables indexed by version. SaveVersion and InitData work the other way and fill
 * those tables from the current scene. A version the tables don't hold leaves the values concerned
 * as the scene has them.
 */
#include "game/flow/level_versions/level_version_controller.hpp"

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"

ENGINE_TYPE(LevelVersionController::LevelVersionObject, Engine::NoBase,
            FIELDS(gObject, versionActiveSelf, versionPositions, versionLocalScale, versionEulerRotation));
ENGINE_TYPE(LevelVersionController::LevelUpgradesVersions, Engine::NoBase,
            FIELDS(minUpgradeLvl, maxUpgradeLvl, startVelocityMin, startVelocityMax));
ENGINE_TYPE(LevelVersionController, Engine::Component,
            FIELDS(levelVersionObjects, useLevelUpgradesVersionObject, levelUpgradesVersionObject));

namespace {

constexpr const char* kNoLevelUpgrades = "[Lumo] LevelUpgrades type object not found!";

template <class T>
bool Holds(const std::vector<T>& table, int version) {
    return version >= 0 && static_cast<size_t>(version) < table.size();
}

template <class T>
void GrowTo(std::vector<T>& table, int version) {
    // Existing entries survive, and skipped versions get zeroed flags: saving version 2 into empty
    // tables leaves versions 0 and 1 marked inactive, so loading either switches the object off
    // until it is saved too.
    if (version >= 0 && table.size() < static_cast<size_t>(version) + 1) {
        table.resize(static_cast<size_t>(version) + 1);
    }
}

// Maps an angle into 0 up to but not including 360. fmod keeps the sign, hence the correction: 450
// becomes 90, and -90 stays -90 and then becomes 270.
float Normalised360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

LevelUpgrades* SceneLevelUpgrades() {
    auto* upgrades = Engine::SceneObject::FindFirst<LevelUpgrades>(false);
    if (!upgrades) {
        Engine::Console::Error(kNoLevelUpgrades);
    }
    return upgrades;
}

}  // namespace

void LevelVersionController::OnCreate() {
    auto* levels = LevelSelectController::Instance();
    // Without a level controller the scene is arranged as version 0.
    const int version = levels ? levels->CurrentSelectedLevel().levelVersion : 0;
    for (auto& object : levelVersionObjects) {
        object.LoadVersion(version);
    }
    if (useLevelUpgradesVersionObject) {
        // LevelUpgrades reads these ranges at each velocity or torque query and not in its own
        // OnCreate, so it doesn't matter which of the two components is created first.
        levelUpgradesVersionObject.LoadVersion(version);
    }
}

void LevelVersionController::LevelVersionObject::LoadVersion(int version) {
    auto* object = gObject.Get();
    // The position table gates all the others: an object without a position for this version stays
    // untouched, even if its other tables have an entry. With three positions but two scales,
    // version 2 moves the object and stops there.
    if (!object || !Holds(versionPositions, version)) {
        return;
    }
    object->transform().SetPosition(versionPositions[version]);
    if (!Holds(versionLocalScale, version)) {
        return;
    }
    object->transform().SetLocalScale(versionLocalScale[version]);
    if (!Holds(versionEulerRotation, version)) {
        return;
    }
    object->transform().SetEulerAngles(versionEulerRotation[version]);
    if (!Holds(versionActiveSelf, version)) {
        return;
    }
    object->SetActive(versionActiveSelf[version] != 0);
}

void LevelVersionController::LevelVersionObject::PrepareTables(int version) {
    GrowTo(versionActiveSelf, version);
    GrowTo(versionPositions, version);
    GrowTo(versionLocalScale, version);
    GrowTo(versionEulerRotation, version);
}

void LevelVersionController::LevelVersionObject::SaveVersion(int version) {
    auto* object = gObject.Get();
    // A negative version must stop here, because GrowTo ignores it and the writes below would
    // index outside the tables.
    if (!object || version < 0) {
        return;
    }
    // Must come before the indexed writes, which rely on all four tables holding this version.
    PrepareTables(version);
    const auto& pose = object->transform();
    const Engine::Vec3 euler = pose.EulerAngles();
    versionPositions[version] = pose.Position();
    versionLocalScale[version] = pose.LocalScale();
    versionEulerRotation[version] = {Normalised360(euler.x), Normalised360(euler.y), Normalised360(euler.z)};
    versionActiveSelf[version] = object->ActiveSelf() ? 1 : 0;
}

void LevelVersionController::LevelUpgradesVersions::LoadVersion(int version) {
    auto* upgrades = SceneLevelUpgrades();
    if (!upgrades) {
        return;
    }
    // All four tables must hold the version before anything is written, so the ranges of two
    // versions never mix. Flying velocities aren't versioned and keep the scene's values.
    if (!Holds(minUpgradeLvl, version) || !Holds(maxUpgradeLvl, version) || !Holds(startVelocityMin, version) ||
        !Holds(startVelocityMax, version)) {
        return;  // A version beyond the tables keeps the scene's own ranges.
    }
    upgrades->minUpgradeLvl = minUpgradeLvl[version];
    upgrades->maxUpgradeLvl = maxUpgradeLvl[version];
    upgrades->startVelocityMin = startVelocityMin[version];
    upgrades->startVelocityMax = startVelocityMax[version];
}

void LevelVersionController::LevelUpgradesVersions::InitData() {
    auto* upgrades = SceneLevelUpgrades();
    if (!upgrades) {
        return;
    }
    constexpr int kVersions = 3;
    // assign replaces the whole table, so per-version edits made earlier are lost and the three
    // versions start out identical.
    minUpgradeLvl.assign(kVersions, upgrades->minUpgradeLvl);
    maxUpgradeLvl.assign(kVersions, upgrades->maxUpgradeLvl);
    startVelocityMin.assign(kVersions, upgrades->startVelocityMin);
    startVelocityMax.assign(kVersions, upgrades->startVelocityMax);
}
