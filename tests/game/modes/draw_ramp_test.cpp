// The draw-a-ramp editor and the ramp it shapes: drags turned into parts, the angles the ramp receives, the pieces'
// tilt and the jump trigger, and the faults that left the player with a line that could not be played or lost.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/modes/drawed_ramp_controller.hpp"
#include "game/modes/line_creator.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;

constexpr float kLowest = std::numeric_limits<float>::lowest();

/// The drawing panel with its hand, the template part and, when asked, a prepared line of two parts; and a ramp
/// of ten pieces, four metres each, with the jump trigger.
class DrawRampTest : public Engine::Testing::EngineTest {
protected:
    void Build(bool withPreparedLine = false) {
        StartWithScene("Main", [this, withPreparedLine] {
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            BuildRamp(10, 0);
            auto& panel = SceneObject::Create("Panel");
            panel.AddComponent<Engine::RectTransform>();
            auto& hand = SceneObject::Create("Hand", &panel).AddComponent<Engine::RectTransform>();
            auto& part = MakePart("Part_0", panel);
            auto& creatorObject = SceneObject::Create("Creator");
            creatorObject.SetActive(false);
            creator = &creatorObject.AddComponent<LineCreator>();
            creator->handPointer = hand;
            creator->handPointerDeltaPos = {};
            creator->linePart = part;
            if (withPreparedLine) {
                auto& prepared = SceneObject::Create("Prepared", &panel);
                MakePart("Prepared 1", prepared).SetPos(0, 0, 55, 200);
                MakePart("Prepared 2", prepared).SetPos(0, 55, 55, 290);
                creator->tutorialRamp = prepared;
                creator->alwaysUseTutorialRamp = true;
            }
            creatorObject.SetActive(true);
        });
        RunFrames(1);
    }

    static LinePart& MakePart(const std::string& name, SceneObject& parent) {
        auto& object = SceneObject::Create(name, &parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.pivot = {0.5f, 0};
        rect.sizeDelta = {8, 20};
        return object.AddComponent<LinePart>();
    }

    void BuildRamp(int pieces, float angleDiff) {
        auto& trigger = SceneObject::Create("Jump");
        trigger.AddComponent<JumpTrigger>();
        trigger.transform().SetLocalScale({10, 2, 4});
        trigger.transform().SetPosition({0, 1, 100});
        jump = &trigger;
        SceneObject* parent = nullptr;
        for (int i = 0; i < pieces; ++i) {
            auto& piece = SceneObject::Create("Piece " + std::to_string(i), parent);
            piece.transform().SetLocalPosition({0, 0, parent ? 4.0f : 0.0f});
            piece.AddComponent<Engine::MeshRenderer>();
            if (!parent) {
                ramp = &piece.AddComponent<DrawedRampController>();
                ramp->partsCount = pieces;
                ramp->angleDiff = angleDiff;
                ramp->jumpTriggerTrans = trigger;
            }
            parent = &piece;
        }
    }

    /// A drag with the finger from the middle of the screen, `step` pixels a frame for `frames` frames.
    void Drag(Engine::Vec2 step, int frames, bool release = true) {
        Engine::Vec2 finger{270, 300};
        Engine::Input::PointerDown(finger);
        RunFrames(1);
        creator->PointerDown();
        for (int i = 0; i < frames; ++i) {
            finger += step;
            Engine::Input::PointerMove(finger);
            RunFrames(1);
        }
        if (release) {
            Engine::Input::PointerUp();
            creator->PointerUp();
            RunFrames(1);
        }
    }

    int Completed() const {
        int count = 0;
        for (const auto& part : creator->lineParts) {
            count += part && part->completed ? 1 : 0;
        }
        return count;
    }

    LineCreator* creator = nullptr;
    DrawedRampController* ramp = nullptr;
    SceneObject* jump = nullptr;
};

// A part is finished each time the drawing point passes the longest part; releasing drops the part in progress.
// Angles are the parts' turn on the panel: 0 straight up, 270 to the right.
TEST_F(DrawRampTest, ADragBecomesPartsOfBoundedLengthTurnedTheWayTheFingerWent) {
    struct Case {
        const char* name;
        Engine::Vec2 step;
        int frames;
        int parts;
        float angle;
    };
    const Case cases[] = {
        {"right", {10, 0}, 31, 5, 270},
        {"up", {0, 10}, 31, 5, 0},
        {"left", {-10, 0}, 19, 3, 90},
        {"up and right", {6, 8}, 31, 5, 323.13f},
        {"shorter than one part", {10, 0}, 5, 0, 0},
        {"past the eight owned parts", {10, 0}, 70, 8, 270},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        creator->ResetLine();
        Drag(c.step, c.frames);
        EXPECT_EQ(Completed(), c.parts);
        EXPECT_EQ(creator->partIndex, c.parts);
        const auto angles = creator->RampAngles();
        for (int i = 0; i < LineCreator::kPartCount; ++i) {
            if (i < c.parts) {
                EXPECT_NEAR(angles[static_cast<size_t>(i)], c.angle, 0.05f) << "part " << i;
            } else {
                EXPECT_EQ(angles[static_cast<size_t>(i)], kLowest) << "part " << i;
            }
        }
        // The ramp shows a piece for each drawn part and no more.
        for (size_t i = 1; i < ramp->rampParts.size(); ++i) {
            EXPECT_EQ(ramp->rampParts[i]->ActiveSelf(), static_cast<int>(i) < c.parts) << "piece " << i;
        }
    }
}

TEST_F(DrawRampTest, TheOwnedPartsCapTheLineAndTheStubPastThemIsDroppedOnRelease) {
    Build();
    Drag({10, 0}, 70, false);
    EXPECT_EQ(creator->partIndex, 9);  // Eight finished and a stub.
    EXPECT_TRUE(creator->pulseAnimState);
    creator->PointerUp();
    RunFrames(1);
    EXPECT_EQ(creator->partIndex, 8);
    EXPECT_EQ(Completed(), 8);
}

// A touch with no drawing frame between down and up used to remove a finished part.
TEST_F(DrawRampTest, ATouchThatDrawsNothingKeepsTheFinishedLine) {
    Build();
    Drag({10, 0}, 19);
    ASSERT_EQ(Completed(), 3);
    creator->PointerDown();
    creator->PointerUp();
    RunFrames(1);
    EXPECT_EQ(Completed(), 3);
    EXPECT_EQ(creator->partIndex, 3);
    // A drag that does draw still loses only its own part in progress.
    Drag({10, 0}, 3);
    EXPECT_EQ(Completed(), 3);
}

TEST_F(DrawRampTest, TheLineIsStoredAtTheRunStartAndRestoredOnlyAfterAFailedRun) {
    Build();
    Drag({10, 0}, 19);
    Drag({0, 10}, 13);
    ASSERT_EQ(Completed(), 5);
    const auto drawn = creator->RampAngles();
    creator->StartGameplay();
    RunFrames(1);
    EXPECT_FALSE(LineCreator::SavedLastLines().empty());
    EXPECT_TRUE(LineCreator::RevertLastLinesAndCreateIt);

    creator->ResetLine();
    ASSERT_TRUE(creator->RevertLines());
    EXPECT_EQ(creator->partIndex, 5);
    const auto restored = creator->RampAngles();
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(restored[i], drawn[i], 0.01f) << "part " << i;
    }
    // A win clears the flag: the next run starts from an empty line.
    LineCreator::RevertLastLinesAndCreateIt = false;
    creator->ResetLine();
    EXPECT_FALSE(creator->RevertLines());
}

// With one run started the drawing panel is closed; an empty line there used to refuse every start, for good.
TEST_F(DrawRampTest, OneRunStartedWithAnEmptyLineGetsThePreparedLine) {
    Store::SetInt("attemptsCounter", 1);
    Build(true);
    EXPECT_EQ(Completed(), 2);
    EXPECT_TRUE(creator->canStartGame);
    const auto angles = creator->RampAngles();
    EXPECT_NEAR(angles[0], 200, 0.01f);
    EXPECT_NEAR(angles[1], 290, 0.01f);
}

TEST_F(DrawRampTest, AStoredLineThatDoesNotReadIsReplacedByThePreparedLine) {
    Store::SetInt("attemptsCounter", 3);
    Store::SetString("SavedLastLines", "0;0;55;270#0;55;fifty;270");
    LineCreator::RevertLastLinesAndCreateIt = true;
    Build(true);
    EXPECT_EQ(Completed(), 2);
    EXPECT_EQ(LineCreator::SavedLastLines().find("fifty"), std::string::npos);
    EXPECT_NEAR(creator->RampAngles()[0], 200, 0.01f);
}

TEST_F(DrawRampTest, TheRampTiltsEachPieceByItsAngleAndPutsTheTriggerPastTheFarEnd) {
    struct Case {
        const char* name;
        float angleDiff;
        std::vector<float> angles;
        std::vector<float> tilts;  ///< World rotation about x of the shown pieces, degrees in 0..360.
        int shown;
        bool triggerMoves;
    };
    const Case cases[] = {
        {"nothing drawn", 0, std::vector<float>(10, kLowest), {}, 0, true},
        {"two parts", 0, {10, 20, kLowest, kLowest}, {350, 340}, 2, true},
        {"flat and rising with the panel's turn", 90, {270, 315, kLowest}, {0, 315}, 2, true},
        {"more parts than pieces", 0, std::vector<float>(12, 30), std::vector<float>(10, 330), 10, false},
    };
    StartWithScene("Main");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildRamp(10, c.angleDiff);
        RunFrames(1);
        const Engine::Vec3 before = jump->transform().Position();
        EXPECT_FLOAT_EQ(before.z, 0 + 4 * 0.5f + 5);  // Set up: just past piece 0.
        ramp->InitRamp(c.angles);
        float farZ = 0;
        for (int i = 0; i < 10; ++i) {
            const auto& piece = *ramp->rampParts[static_cast<size_t>(i)];
            const bool shown = i == 0 ? ramp->firstRampRend->Enabled() : piece.ActiveSelf();
            EXPECT_EQ(shown, i < c.shown) << "piece " << i;
            if (i < c.shown) {
                EXPECT_NEAR(piece.transform().EulerAngles().x, c.tilts[static_cast<size_t>(i)], 0.05f) << i;
                farZ = std::max(farZ, piece.transform().Position().z);
            }
        }
        const float expected = c.triggerMoves ? farZ + 4 * 0.5f + 5 : before.z;
        EXPECT_NEAR(jump->transform().Position().z, expected, 0.001f);
    }
}

// The bonus level is loaded under the open menu, in place of the level whose ramp the panel shaped: its own ramp
// once stayed bare (every piece hidden) until the line changed, and GO drove the car off the tower into nothing.
TEST_F(DrawRampTest, ARampLoadedUnderTheOpenMenuTakesTheLineOnThePanel) {
    Build();
    Drag({10, 0}, 19);
    ASSERT_EQ(Completed(), 3);
    auto* levelRamp = ramp;
    BuildRamp(10, 0);
    auto* bonusRamp = ramp;
    ASSERT_NE(bonusRamp, levelRamp);
    RunFrames(1);
    ASSERT_FALSE(bonusRamp->rampParts[1]->ActiveSelf()) << "a new ramp starts bare";
    SceneObject* root = &bonusRamp->object();
    LevelSelectController::LevelLoadedEvent.Raise("BonusLevel", true, {root});
    for (int i = 0; i < 10; ++i) {
        const auto& piece = *bonusRamp->rampParts[static_cast<size_t>(i)];
        const bool shown = i == 0 ? bonusRamp->firstRampRend->Enabled() : piece.ActiveSelf();
        EXPECT_EQ(shown, i < 3) << "piece " << i;
    }
    EXPECT_NEAR(bonusRamp->rampParts[2]->transform().EulerAngles().x, 90, 0.05f) << "drawn to the right: 270 + 0";
}

// The bonus level's later missions start with the prepared line hidden, so its parts are never created; the
// button that puts it back once laid parts of no length, all turned straight up, and the ramp stood on end.
TEST_F(DrawRampTest, APreparedLineHiddenFromTheStartIsPutBackAsAuthored) {
    Store::SetInt("lomi", 2);
    StartWithScene("Main", [this] {
        SceneObject::Create("GameManager").AddComponent<GameManager>();
        SceneObject::Create("LiveOps").AddComponent<LiveOpsManager>();
        BuildRamp(10, 0);
        auto& panel = SceneObject::Create("Panel");
        panel.AddComponent<Engine::RectTransform>();
        auto& hand = SceneObject::Create("Hand", &panel).AddComponent<Engine::RectTransform>();
        auto& part = MakePart("Part_0", panel);
        auto& creatorObject = SceneObject::Create("Creator");
        creatorObject.SetActive(false);
        creator = &creatorObject.AddComponent<LineCreator>();
        creator->handPointer = hand;
        creator->linePart = part;
        // As loaded from a file: the editor hides the line before its parts come to life.
        auto& prepared = SceneObject::Create("Prepared", &panel);
        prepared.SetActive(false);
        for (int i = 0; i < 2; ++i) {
            auto& authored = SceneObject::Create("Prepared " + std::to_string(i + 1), &prepared);
            auto& rect = authored.AddComponent<Engine::RectTransform>();
            rect.pivot = {0.5f, 0};
            rect.anchoredPosition = {55.0f * static_cast<float>(i), 0};
            rect.sizeDelta = {8, 55};
            authored.transform().SetLocalEulerAngles({0, 0, 270});
            authored.AddComponent<LinePart>();
        }
        creator->tutorialRamp = prepared;
        creatorObject.SetActive(true);
    });
    RunFrames(1);
    ASSERT_FALSE(creator->tutorialRamp->ActiveSelf()) << "not the first mission: the prepared line starts hidden";
    creator->RevertDefaultLines();
    ASSERT_EQ(Completed(), 2);
    EXPECT_EQ(LineCreator::SavedLastLines(), creator->tutorialRampLines[0]->GetStringValue() + "#" +
                                                 creator->tutorialRampLines[1]->GetStringValue());
    for (int i = 0; i < 2; ++i) {
        const auto& restored = *creator->lineParts[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(restored.currentSize.y, 55) << i;
        EXPECT_FLOAT_EQ(restored.currentRot, 270) << i;
        EXPECT_NEAR(ramp->rampParts[static_cast<size_t>(i)]->transform().EulerAngles().x, 90, 0.05f)
            << "each piece turned by minus its part's angle: " << i;
    }
}

}  // namespace
