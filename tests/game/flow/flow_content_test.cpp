/*
 * Loads shipped overlay templates from the content folder and checks that the references inside
 * them arrive wired to their components. Show is the way in: it builds a scene with a canvas,
 * instantiates the template under it and lets the components start. A test therefore writes the
 * stored values that a component reads at start before it calls Show. The checks combine counts of
 * wired parts with the state each overlay starts in.
 */
#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/ui_pose.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

/// The flow's shipped overlays, under a canvas of their own.
class FlowContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The templates are found by root and variant, so both must be set before Show loads
        // anything.
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }

    // Returns a reference into the running scene, valid only while that scene and the instance
    // live. The canvas comes first because the overlay is created as its child. Two frames pass so
    // that its components have started before the test looks.
    SceneObject& Show(const char* path) {
        SceneObject* shown = nullptr;
        StartWithScene("Main", [&shown, path] {
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            shown = &Engine::Resources::LoadTemplate(path)->Instantiate(&canvas);
        });
        RunFrames(2);
        return *shown;
    }
};

TEST_F(FlowContentTest, TheTutorialOverlayStartsTheHandOnAFirstRun) {
    // Zero runs ended makes this a first run. It must be stored before Show, since the overlay
    // decides at its start.
    Engine::Store::SetInt("attemptsEndCounter", 0);
    auto& overlay = Show("UI/Flow/Tutorial");
    auto* tutorial = overlay.GetComponent<GameTutorial>();
    // An assertion and not an expectation, because the lines below go through the pointer.
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(GameTutorial::IsHandTutorialEnabled);
    EXPECT_EQ(tutorial->handTutorialAnims.size(), 1u);
    // Above, below, beside, between and past the engine and boost cards.
    EXPECT_EQ(tutorial->thirdTutorialBlockInputs.size(), 5u);
    for (const auto& cover : tutorial->thirdTutorialBlockInputs) {
        EXPECT_FALSE(cover->ActiveSelf()) << "no covers outside the third tutorial";
    }
}

TEST_F(FlowContentTest, TheRevivePopupStartsHiddenWithItsButtonsWired) {
    auto& popup = Show("UI/Flow/RevivePopup");
    auto* revive = popup.GetComponent<ReviveController>();
    ASSERT_NE(revive, nullptr);
    // The popup must have registered itself as the instance although it starts hidden, or a caller
    // that goes through Instance() would not reach it.
    EXPECT_EQ(ReviveController::Instance(), revive);
    EXPECT_EQ(revive->guiRectAnims.size(), 1u);
    EXPECT_EQ(revive->timerProgress.size(), 1u);
    EXPECT_FALSE(revive->guiRectAnims[0]->show);
    EXPECT_FALSE(revive->IsShown());
}

TEST_F(FlowContentTest, TheHardModeSwitchFlipsTheStoredModeAndSlides) {
    auto& switchObject = Show("UI/Flow/HardModeSwitch");
    auto* hardMode = switchObject.GetComponent<ExtremeModeController>();
    ASSERT_NE(hardMode, nullptr);
    ASSERT_TRUE(hardMode->handleTrans);
    hardMode->SwitchMode();
    // The mode is stored at once, before any frame runs. Only the handle takes time.
    EXPECT_EQ(Engine::Store::GetInt("ExtremeMode", 0), 1);
    // Enough frames for the slide to end. The check below wants the end position itself and not a
    // point on the way.
    RunFrames(30);
    EXPECT_FLOAT_EQ(UiPose::LocalPosition(hardMode->handleTrans->object()).x, 75);
}

}  // namespace
