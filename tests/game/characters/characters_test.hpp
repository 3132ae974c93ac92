#pragma once
// A running loop with a real physics world for the characters: the level fixture, plus content files written by
// the test and a wallet.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "tests/game/level/level_test.hpp"

namespace CharacterTesting {

class CharactersTest : public LevelTesting::LevelTest {
protected:
    /// Writes a content file under the test's content folder.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Engine::Resources::ClearCache();
    }

    /// A wallet holding `coins` and `gems`.
    static CoinsManager& Wallet(int coins, int gems = 0) {
        auto& wallet = Engine::SceneObject::Create("Wallet").AddComponent<CoinsManager>();
        wallet.AddCoins(coins, true, false);
        wallet.AddGems(gems, true, false);
        return wallet;
    }
};

}  // namespace CharacterTesting
