/*
 * Covers quality tiers, shadow distance, revive panels, the material inventory and components that
 * act as their object wakes, each in a small scene made by its test. SetUp builds a Main with a
 * BoardManager and a GameManager, and the tests add their components to it. They then set off the
 * change themselves, by a call or by raising an event, and read the result from the renderer, the
 * global settings or the scene.
 */
#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/activators/platform_activator.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/quality/quality_object.hpp"
#include "game/flow/quality/shadow_distance_controller.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/flow/shader/material_finder.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/flow/flow_test.hpp"

// Small scenes for the flow's components that no shipped scene uses yet.
namespace {

using Engine::SceneObject;
using Engine::Vec3;

class MoreFlowComponentsTest : public FlowTesting::FlowTest {
protected:
    // The three frames let Main start up before a test adds anything to it.
    void SetUp() override {
        FlowTest::SetUp();
        StartWithScene("Main", [this] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        });
        RunFrames(3);
    }

    // Makes an object with a renderer that refers to the caller's material by address, so the
    // material has to live as long as the renderer uses it. Tests can then compare addresses to
    // tell which material is in the slot.
    static Engine::MeshRenderer& Box(const char* name, Engine::Material& material, SceneObject* parent = nullptr) {
        auto& object = SceneObject::Create(name, parent);
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.SetSharedMaterial(&material);
        return renderer;
    }

    GameManager* manager = nullptr;
};

TEST_F(MoreFlowComponentsTest, EachTierPutsItsOwnMaterialInTheSlot) {
    // Stored before the QualityManager is made, so the test begins in the high tier and the first
    // switch goes to the low one.
    Engine::Store::SetInt("hqEnabled", 1);
    auto& quality = SceneObject::Create("Quality").AddComponent<QualityManager>();
    Engine::Material plain;
    Engine::Material shiny;
    Engine::Material flat;
    auto& renderer = Box("Car", plain);
    auto& changer = renderer.object().AddComponent<MaterialQualityChanger>();
    changer.material_GP_HQ = shiny;
    changer.material_GP_LQ = flat;
    RunFrames(1);
    EXPECT_EQ(renderer.Materials()[0], &shiny);
    quality.SwitchHqEnabled();
    EXPECT_EQ(renderer.Materials()[0], &flat);
    // With no high-tier material the switch back must leave the low-tier one in the slot instead
    // of emptying it.
    changer.material_GP_HQ = nullptr;
    quality.SwitchHqEnabled();
    EXPECT_EQ(renderer.Materials()[0], &flat) << "no material for the tier: nothing changes";
}

TEST_F(MoreFlowComponentsTest, DynamicShadowsReachFarOnlyWhileARunLasts) {
    SceneObject::Create("Shadows").AddComponent<ShadowDistanceController>();
    auto& mainObject = SceneObject::Create("MainShadows");
    // Inactive until both options are set: overrideMain decides, as the component starts, that the
    // scene's other controller has to go.
    mainObject.SetActive(false);
    auto& shadows = mainObject.AddComponent<ShadowDistanceController>();
    shadows.overrideMain = true;
    shadows.variant2DynamicShadows = true;
    mainObject.SetActive(true);
    RunFrames(2);
    EXPECT_EQ(SceneObject::FindNamed("Shadows"), nullptr) << "the scene's other controller is gone";
    // With dynamic shadows the distance is 80 outside a run and 250 during one, and the
    // end-of-game event brings it back to 80.
    EXPECT_FLOAT_EQ(Engine::QualitySettings::ShadowDistance(), 80);
    manager->StartGameplay();
    EXPECT_FLOAT_EQ(Engine::QualitySettings::ShadowDistance(), 250);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Raise();
    EXPECT_FLOAT_EQ(Engine::QualitySettings::ShadowDistance(), 80);
}

TEST_F(MoreFlowComponentsTest, ExtraPanelsComeAndGoWithTheRevivePopup) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    auto& extra = SceneObject::Create("Extra", &canvas);
    extra.AddComponent<Engine::RectTransform>();
    auto& panel = extra.AddComponent<GuiRectAnim>();
    auto& shower = SceneObject::Create("Shower").AddComponent<ReviveGuiShower>();
    shower.guiRectAnims = {panel};
    auto& revive = SceneObject::Create("Revive").AddComponent<ReviveController>();
    // Without the timer the popup changes just when the test shows or hides it.
    revive.useTimer = false;
    RunFrames(1);
    revive.ShowReviewPopup();
    EXPECT_TRUE(panel.show);
    revive.HideReviewPopup();
    EXPECT_FALSE(panel.show);
    // The panel belongs to another object and outlives the shower, so its flag can still be read
    // after the popup is shown once more.
    Engine::DestroyNow(shower.object());
    revive.ShowReviewPopup();
    EXPECT_FALSE(panel.show) << "a destroyed shower hears nothing";
}

TEST_F(MoreFlowComponentsTest, TheInventoryFindsTheStandardShadersAndReplacesThem) {
    auto& root = SceneObject::Create("Props");
    auto& finder = root.AddComponent<MaterialFinder>();
    Engine::Material universal;
    // Two materials with different shaders: `universal` is default-made and must not be counted as
    // Standard.
    Engine::Material standard(Engine::Shader::Find("Standard"));
    Box("A", universal, &root);
    auto& b = Box("B", standard, &root);
    // An inactive object still belongs to the inventory but not to its visible part: Standard
    // counts 2 objects, B and C, of which 1 is visible.
    Box("C", standard, &root).object().SetActive(false);
    finder.Reset();
    ASSERT_EQ(finder.standardShaders.size(), 1u);
    EXPECT_EQ(finder.standardShaders[0].objectsCount, 2);
    EXPECT_EQ(finder.standardShaders[0].displayName, "[2] Standard");
    ASSERT_EQ(finder.visibleStandardShaders.size(), 1u);
    EXPECT_EQ(finder.visibleStandardShaders[0].objectsCount, 1);
    // The two entries are the shaders in use, not the three objects.
    EXPECT_EQ(finder.allShaders.size(), 2u);

    const int errors = Errors();
    // Without a replacement the call logs one error. It must not clear the materials, as the next
    // call still has to find the Standard ones.
    finder.ReplaceStandardMaterial();
    EXPECT_EQ(Errors(), errors + 1) << "no replacement set";
    finder.replaceStandardMaterial = universal;
    finder.ReplaceStandardMaterial();
    EXPECT_EQ(b.Materials()[0], &universal);
    // Replacing also brings the inventory up to date, with no second Reset by the test.
    EXPECT_TRUE(finder.standardShaders.empty());
}

TEST_F(MoreFlowComponentsTest, PlacementAndTheActivatorsCheckerRunFirst) {
    auto& placed = SceneObject::Create("Placed");
    placed.SetActive(false);
    placed.AddComponent<SetLocalPositionOnCreate>().localPositionOnCreate = {1, 2, 3};
    // The position is applied during activation: it is checked on the next line with no frame run
    // in between.
    placed.SetActive(true);
    EXPECT_EQ(placed.transform().LocalPosition(), (Vec3{1, 2, 3}));

    auto& gone = SceneObject::Create("OtherSystemOnly");
    gone.SetActive(false);
    gone.AddComponent<PlatformActivator>().Android = false;
    // The checker is in the scene before the object wakes, so the object's flag can be acted on at
    // once. With Android set to false the object must be gone two frames later.
    SceneObject::Create("Checker").AddComponent<PlatfromActivatorChecker>();
    gone.SetActive(true);
    RunFrames(2);
    EXPECT_EQ(SceneObject::FindNamed("OtherSystemOnly"), nullptr);
}

}  // namespace
