#pragma once
// Tests of the screens as shipped: a game's content as the program reads it, and at the end an answer to the
// consent question that the framework asks when it starts, so that its waiting task ends before the process does.

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/core/core.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/support/engine_test.hpp"

class ShippedScreensTest : public Engine::Testing::EngineTest {
protected:
    /// Reads the shipped content of `game`.
    void UseGame(const char* game) {
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(game);
    }

    /// `game`'s "Main" started as the program starts it, run until its framework is up.
    void StartMainWithFramework(const char* game) {
        UseGame(game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        for (int frame = 0; frame < 120 && !Core::IsInitialized(); ++frame) {
            RunFrames(1);
        }
        ASSERT_TRUE(Core::IsInitialized());
    }

    void TearDown() override {
        if (auto* accept = Engine::SceneObject::FindNamed("ConsentAccept")) {
            if (auto* button = accept->GetComponent<Engine::Button>()) {
                button->Press();
                RunFrames(3);
            }
        }
        EngineTest::TearDown();
    }
};

/// One game's "Main" started as the program starts it, for each case of a table whose rows name their `game`.
template <class Row>
class ShippedMainTest : public ShippedScreensTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ShippedScreensTest::SetUp();
        UseGame(this->GetParam().game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunFrames(2);
    }
};
