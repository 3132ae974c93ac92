#pragma once
// The versions of one level that the player goes through one after another before the next level opens.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

/// The level's set of versions: each child of `variantParent` is one version (other targets, other obstacles),
/// and only the one the player has reached is shown.
class LevelVariants : public SceneSingleton<LevelVariants> {
public:
    /// Raised on the holder's first frame with the current version and the number of versions.
    static inline Engine::Event<int, int> OnLevelVariantStart;

    Engine::Ref<Engine::Transform> variantParent;  ///< Its children, in order, are the versions.
    std::vector<Engine::Ref<Engine::SceneObject>> variants;

    /// The number of versions, read once.
    int VariantCount() const;
    /// The version to show, within the versions there are (0 without any), read once.
    int CurrentVariant() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    mutable int _vc = -1;
    mutable int _curr = -1;
};

/// "TARGET 2/3": which version of the level the player is on.
class LevelVariantText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> variantTxt;

    /// `current` counts from 0.
    void UpdateText(int current, int count);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
