#pragma once
// One level scene serves several levels: each level names a version, and the scene's differing objects move,
// resize, turn and switch on or off for it.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Arranges its level scene for the version that the selected level asks for.
class LevelVersionController : public Engine::Component {
public:
    /// One object that differs between versions; each table is indexed by version.
    struct LevelVersionObject {
        Engine::Ref<Engine::SceneObject> gObject;
        std::vector<uint8_t> versionActiveSelf;      ///< 1 where the object is active.
        std::vector<Engine::Vec3> versionPositions;  ///< World positions.
        std::vector<Engine::Vec3> versionLocalScale;
        std::vector<Engine::Vec3> versionEulerRotation;  ///< World rotations, degrees.

        /// Puts the object in version `version`; a table too short stops the remaining steps.
        void LoadVersion(int version);
        /// Grows the tables to hold `version`, keeping what they hold.
        void PrepareTables(int version);
        /// Stores the object's current pose and state as version `version`.
        void SaveVersion(int version);
    };

    /// The level upgrades' ranges per version.
    struct LevelUpgradesVersions {
        std::vector<float> minUpgradeLvl;
        std::vector<float> maxUpgradeLvl;
        std::vector<Engine::Vec3> startVelocityMin;
        std::vector<Engine::Vec3> startVelocityMax;

        void LoadVersion(int version);
        /// Copies the scene's level upgrades into versions 0, 1 and 2.
        void InitData();
    };

    std::vector<LevelVersionObject> levelVersionObjects;
    bool useLevelUpgradesVersionObject = false;
    LevelUpgradesVersions levelUpgradesVersionObject;

protected:
    void OnCreate() override;
};
