#pragma once
// Level scenes that differ from run to run: which of several authored alternatives is there this time.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Shows exactly one object of a weighted list and parks the others out of the scene.
class EnableObjectsByProbability : public Engine::Component {
public:
    struct ObjectProbability {
        Engine::Ref<Engine::SceneObject> targetObject;
        float probability = 1;  ///< A candidate when the draw is at most this; 1 or more is also a fallback.
    };

    std::vector<ObjectProbability> objects;

    static constexpr const char* kTrashName = "[EnableObjectsByProbability] [Trash]";

    /// The hidden holder of the objects not chosen, made on first use.
    static Engine::SceneObject& TrashParent();
    /// Which entry a draw of `r` (and a pick among the ties, 0..1) shows; -1 without entries.
    static int Choose(const std::vector<float>& probabilities, float r, float pick);

protected:
    void OnCreate() override;
};

/// Shows one (or several) of its children, drawn at random.
class EnableRandomChild : public Engine::Component {
public:
    bool bypassFirstChild = false;
    int includeOnlyFirstXChilds = -1;  ///< How many from the start of the range take part; -1 all.
    bool shuffleOnEnable = false;
    bool runOnAwake = false;
    bool destroyUnusedChilds = false;
    int runCount = 0;  ///< 0 or less shows exactly one; n > 0 makes n draws.
    int randIndex = 0;

    static constexpr const char* kTrashName = "[EnableRandomChild] [Trash]";

    static Engine::SceneObject& TrashParent();
    void EnableRandom();
    void EnableRandom(int drawsLeft);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
};
