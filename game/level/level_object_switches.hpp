#pragma once
// Objects shown or hidden, and particle colours changed, by the level being played.

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/gradient.hpp"
#include "engine/core/object.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Per level scene name: objects to show, objects to hide, and particle colours.
class ObjectsPerLevel : public Engine::Component {
public:
    struct ParticlesColorParams {
        Engine::Color startColor = Engine::Color::White();
        /// Kept for the level files; our particles fade by their own rule and have no colour over their life.
        Engine::Gradient colorOverLifetime;
        std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
        int isValueReaded = -1;  ///< 1 once the defaults were saved.
        std::vector<Engine::Color> defaultStartColor;  ///< Per particle system, same index.

        void Apply(bool match);
    };
    struct LevelObjectParameters {
        std::string activeOnLevel;  ///< A level scene name, in any letter case.
        std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;   ///< Shown there, hidden elsewhere.
        std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;  ///< Hidden there, shown elsewhere.
        std::vector<ParticlesColorParams> particlesColorParams;
    };

    std::vector<LevelObjectParameters> objectsPerLevel;

    void RefreshObjectsPerLevel(const std::string& levelSceneName);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void LevelLoaded(const std::string& levelName, bool success, const std::vector<Engine::SceneObject*>& roots);
};

/// Per level index: objects to show and objects to hide.
class LevelObjectsController : public Engine::Component {
public:
    struct LevelObjects {
        std::vector<Engine::Ref<Engine::SceneObject>> enableObjs;
        std::vector<Engine::Ref<Engine::SceneObject>> disableObjs;
    };

    std::vector<LevelObjects> levelObjects;  ///< Entry i serves the level of index i.

    void LoadElements(int levelIndex);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void LevelLoaded(const std::string& levelName, bool success, const std::vector<Engine::SceneObject*>& roots);
};
