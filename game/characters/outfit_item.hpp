#pragma once
// The parts of a character model that show one outfit item, and the random dress of opponent models.

#include <map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/outfit_manager.hpp"

namespace Engine {
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Game::Character::Outfit {

/// One item on a model: shown while the rider wears it, or drawn at random on an opponent.
class OutfitItem : public Engine::Component {
public:
    bool itsOpponentItem = false;
    OutfitEnums::OutfitItemEnum itemType = OutfitEnums::OutfitItemEnum::crown;
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnSelected;   ///< On while worn.
    std::vector<Engine::Ref<Engine::SceneObject>> disableOnSelected;  ///< Off while worn.

    /// Its roster entry, looked up once; null when the roster has none.
    OutfitManager::OutfitItemParameters* outfitItem();
    OutfitEnums::OutfitGroupEnum groupType();
    void OutfitItemSelected(OutfitManager::OutfitItemParameters& item, bool state);
    void RefreshObjectState(bool on);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    OutfitManager::OutfitItemParameters* entry_ = nullptr;
    bool entryLookedUp_ = false;
};

/// The opponents' items of the whole process, so that each slot shows at most one of them at a time.
class OpponentOutfitGroups {
public:
    static void RegisterOpponentItem(const Engine::SceneObject& key, OutfitItem& item);
    /// Shows one random item of each slot, or none, each outcome equally likely.
    static void EnableOpponentItemPerGroup();
    static void Clear();

private:
    static inline std::map<const Engine::SceneObject*, std::vector<Engine::Ref<OutfitItem>>> registry_;
    static inline std::vector<const Engine::SceneObject*> order_;  ///< Keys in registration order.
};

/// On a character model: tells every item part what is worn when the model starts.
class OutfitLoader : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh;  ///< For the authoring tools only, as are the three below.
    Engine::Ref<Engine::Transform> skinnedRootBone;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh2;
    Engine::Ref<Engine::Transform> skinnedRootBone2;

    /// Authoring: every item part below on or off.
    void EDITOR_SetAllItemsState(bool state);
    /// Authoring: binds each skinned mesh's bones to the like-named objects below its root bone.
    void EDITOR_FixSkinnedMesh();

protected:
    void OnStart() override;
};

}  // namespace Game::Character::Outfit
