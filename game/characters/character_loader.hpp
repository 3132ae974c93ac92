#pragma once
// Puts the chosen character's model on the rider: it loads the template, swaps the rider's body parts for the new
// ones and carries over what the scene had attached to the old body.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/character_manager.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
namespace GameCore::Utils {
class TemplateLoader;
}
class RagdollController;

namespace Game::Character {

/// Where one object sat on the default rider, so that it can be put back on every new model.
class TransformValues {
public:
    std::string transName;
    std::string parentName;
    Engine::Vec3 localPosition;
    Engine::Quat localRotation;
    Engine::Vec3 localScale{1, 1, 1};
    Engine::Ref<Engine::Transform> originTransform;  ///< The object itself when it is carried over; else none.

    TransformValues() = default;
    TransformValues(Engine::Transform& t, bool carried);

    /// A carried object still alive goes under `parent`, keeping its world pose.
    void TrySafeParent(Engine::Transform& parent) const;
    /// `t` goes under `parent`, then takes the recorded local pose and scale.
    void RestoreTransform(Engine::Transform& t, Engine::Transform& parent) const;
};

/// Loads the chosen character's model onto the rider whenever the roster selects one, at every scene start too.
class CharacterLoader : public Engine::Component {
public:
    std::string editorCharacterTestName = "skater";      ///< For trying templates while authoring; not read in play.
    Engine::Ref<Engine::Transform> animationContaigner;  ///< Holder of the rider's animated body parts.
    Engine::Ref<RagdollController> ragdollController;    ///< The rider; its object receives the model.
    std::vector<Engine::Ref<Engine::Transform>> transformReparentHelper;        ///< Re-attached by name.
    std::vector<Engine::Ref<Engine::Transform>> transformReparentObjectHelper;  ///< Carried over.

    CharacterManager::CharaterParameters* currentCharacterParameters = nullptr;
    bool isCharacterContaignerLoaded = false;
    Engine::Ref<CharacterContaigner> currentCharacterContaigner;

    void CharacterSelected(CharacterManager::CharaterParameters& character, bool selected);
    void LoadCharacter(CharacterManager::CharaterParameters& character);
    void TemplateLoaded(Engine::SceneObject& root);
    void TemplateLoadedFail();
    static void DestroyObject(Engine::SceneObject* object);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SaveCarriedObjects();
    void DestroyPreviousModel();
    void AlignNewBody(CharacterContaigner& container);
    void ClearAnimationContainer();
    void MoveBodyIn(CharacterContaigner& container);
    void PlaceRagdollModel(CharacterContaigner& container);
    Engine::Transform& RiderTransform();
    Engine::Routine FallBackToDefault(CharacterManager::CharaterParameters* failed);

    std::vector<TransformValues> recordedValues_;
    Engine::Ref<Engine::SceneObject> placedRagdoll_;  ///< The grafted model's ragdoll, under the rider.
    Engine::Ref<GameCore::Utils::TemplateLoader> templateLoader_;
};

}  // namespace Game::Character
