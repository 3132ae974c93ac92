#pragma once
// A chest in a delivery level. A tap opens it for good (per level and pass) and pays the income of one unloaded
// railcar into the wallet, which also counts the level's chests.

#include <string>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
}

class TrainChest : public Engine::Component {
public:
    Engine::Ref<Engine::AnimationPlayer> chestAnimation;
    bool isOpen = false;

    void OpenChest();
    std::string GetPrefsKey() const;

protected:
    void OnStart() override;
};
