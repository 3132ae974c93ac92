#pragma once
// A game scene for the economy's tests: a loop on the virtual clock, an empty store, and the build's game chosen
// per test.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/content/resources.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace EconomyTests {

using MultiProject::MultiProjectTypeEnum;

class EconomyTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main");
    }

    void TearDown() override {
        for (const auto& root : variantRoots_) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
        EngineTest::TearDown();
    }

    /// Makes the build one of the games, through the same settings asset a real build reads.
    void UseVariant(MultiProjectTypeEnum type) {
        const auto root = std::filesystem::temp_directory_path() /
                          ("economy_variant_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                           "_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(getpid()));
        variantRoots_.push_back(root);
        GameTesting::UseBareGame(root, type);
    }

    /// A remote value, as a finished fetch delivers it; earlier ones stay.
    void SetRemote(const std::string& key, const std::string& value) {
        remote_[key] = value;
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote_);
    }
    void ClearRemote() {
        remote_.clear();
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote_);
    }

    /// A screen canvas for panels, which slide only on one.
    Engine::SceneObject& CanvasRoot() {
        if (!canvas_) {
            auto& object = Engine::SceneObject::Create("Canvas");
            object.AddComponent<Engine::Canvas>();
            canvas_ = object;
        }
        return *canvas_;
    }

    template <class T>
    static T& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Engine::SceneObject::Create(name, parent).AddComponent<T>();
    }

private:
    Utils::RemoteValue::RemoteValues remote_;
    Engine::Ref<Engine::SceneObject> canvas_;
    std::vector<std::filesystem::path> variantRoots_;
};

/// A scene of the given game, started by the test, with the wallet and the screen switcher. The build is not in
/// review, so every offer shows.
class EconomyScreensTest : public EconomyTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QSPluginsBinding::isInReview = false;
    }

    void StartWithWallet(MultiProjectTypeEnum variant) {
        UseVariant(variant);
        StartWithScene("Main");
        wallet = &Make<CoinsManager>("Wallet");
        boards = &Make<BoardManager>("Boards");
    }

    CoinsManager* wallet = nullptr;
    BoardManager* boards = nullptr;
};

}  // namespace EconomyTests
