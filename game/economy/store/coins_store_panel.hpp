#pragma once
// TODO(unbuilt): the currency page of the store; only what the wallet calls so far.

#include "engine/scene/component.hpp"

enum class CoinsStoreTypeEnum { Coins = 1, Gems = 2, Tickets = 3 };

class CoinsStorePanel : public Engine::Component {
public:
    static CoinsStorePanel* Instance() { return Engine::SceneObject::FindFirst<CoinsStorePanel>(); }
    /// Opens the store on a currency's section, after a short delay when asked.
    void ShowStore(CoinsStoreTypeEnum type, bool addDelay) {
        shownType = type;
        shownWithDelay = addDelay;
    }

    CoinsStoreTypeEnum shownType{};
    bool shownWithDelay = false;
    void RewardVideoCoinsSucces() {}
    void RewardVideoCoinsFail() {}
    void RewardVideoGemsSucces() {}
    void RewardVideoGemsFail() {}
};
