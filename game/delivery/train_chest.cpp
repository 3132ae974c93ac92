#include "game/delivery/train_chest.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_game_manager.hpp"

ENGINE_TYPE(TrainChest, Engine::Component, FIELDS(chestAnimation), METHODS(OpenChest));

std::string TrainChest::GetPrefsKey() const {
    return "ch_" + object().Name() + "_" + std::to_string(TrainGameManager::currentLevelIndex()) + "_" +
           std::to_string(TrainGameManager::currentLoopLevelIndex());
}

void TrainChest::OnStart() {
    if (!chestAnimation) {
        chestAnimation = Engine::Ref<Engine::AnimationPlayer>(GetComponent<Engine::AnimationPlayer>());
    }
    isOpen = Engine::Store::GetInt(GetPrefsKey(), 0) == 1;
    if (auto* wallet = TrainCoinsManager::Instance()) {
        wallet->RegisterChest(isOpen);
    }
    if (isOpen) {
        object().SetActive(false);
    }
}

void TrainChest::OpenChest() {
    if (isOpen) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::gear6);
    isOpen = true;
    if (chestAnimation) {
        chestAnimation->Play("Anim");
    }
    // The chest is stored open in the frame that stores its coins, a second later: a game closed in between finds
    // it closed and unpaid, where it was open with its coins gone.
    auto store = [key = GetPrefsKey()] { Engine::Store::SetInt(key, 1); };
    if (auto* wallet = TrainCoinsManager::Instance()) {
        wallet->AddChestCoins(1, std::move(store));
    } else {
        store();
    }
}
