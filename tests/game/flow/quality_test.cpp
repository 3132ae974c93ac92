/*
 * Sets the phone's memory, API level and stored tier, then creates a QualityManager and checks the
 * tier it picks and what follows from it: shadow resolution and distance, and which objects are
 * active. The device and the store are prepared before the manager, because it takes its first
 * tier from them. Tier changes go through the manager, whose event and static flag pass them on.
 * The last test leaves tiers aside and reveals scenery by the car's distance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/quality/quality_object.hpp"
#include "game/flow/quality/render_distance_controller.hpp"
#include "game/flow/quality/shadow_distance_controller.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::Device;
using Engine::QualitySettings;
using Engine::SceneObject;

class QualityTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartWithScene("Main");
    }

    QualityManager& AddManager() { return SceneObject::Create("Quality").AddComponent<QualityManager>(); }
};

// The memory limit is exclusive: with API level 28, 3584 MB still gives tier 0 and 3585 MB gives
// tier 1.
TEST_F(QualityTest, TheDefaultTierNeedsAndroidNineAndMoreThan3584Megabytes) {
    Device::SetOperatingSystemName("Android OS 9");
    Device::SetApiLevel(28);
    Device::SetSystemMemoryMb(3584);
    EXPECT_EQ(QualityManager::AndroidLevelAPI(), 28);
    EXPECT_EQ(QualityManager::DefaultQualityLevel(), 0);
    Device::SetSystemMemoryMb(3585);
    EXPECT_EQ(QualityManager::DefaultQualityLevel(), 1);
    // Nothing has been stored yet, so the manager takes the default of 1 and writes it. The -1
    // below would show that the write was left out.
    auto& quality = AddManager();
    EXPECT_TRUE(quality.HqEnabled());
    EXPECT_EQ(Engine::Store::GetInt("hqEnabled", -1), 1) << "the first start stores the default";
}

TEST_F(QualityTest, Android8IsTheLowTierWhateverTheMemory) {
    Device::SetApiLevel(27);
    // Far more memory than the limit asks for, so the API level alone decides the result.
    Device::SetSystemMemoryMb(12000);
    EXPECT_EQ(QualityManager::AndroidLevelAPI(), 27);
    EXPECT_FALSE(QualityManager::IsAndroid9orAbove());
    EXPECT_EQ(QualityManager::DefaultQualityLevel(), 0);
}

TEST_F(QualityTest, HighTierShadowsAreHighBelow4609MegabytesAndVeryHighFromThere) {
    Device::SetSystemMemoryMb(4608);
    // Starting from the low tier makes the call below a real change. 4608 MB is the last value
    // that gets High; the next test takes 4609 and gets VeryHigh.
    Engine::Store::SetInt("hqEnabled", 0);
    auto& quality = AddManager();
    quality.SetHqEnabled(true);
    EXPECT_EQ(QualitySettings::GetShadowResolution(), Engine::ShadowResolution::High);
    EXPECT_EQ(QualitySettings::Level(), 1);
}

TEST_F(QualityTest, EnoughMemoryGetsVeryHighShadows) {
    Device::SetSystemMemoryMb(4609);
    Engine::Store::SetInt("hqEnabled", 0);
    AddManager().SetHqEnabled(true);
    EXPECT_EQ(QualitySettings::GetShadowResolution(), Engine::ShadowResolution::VeryHigh);
}

TEST_F(QualityTest, TheSameTierTwiceIsAnnouncedOnce) {
    Engine::Store::SetInt("hqEnabled", 1);
    auto& quality = AddManager();
    std::vector<bool> heard;
    // Added after the manager exists, so the list holds only what the two calls below announce.
    QualityManager::QualityChangeEvent.Add([&heard](bool hq) { heard.push_back(hq); });
    quality.SetHqEnabled(false);
    // Overwritten to tell two effects apart: the second call changes no tier and raises no event,
    // yet it must still put the static flag back to false.
    QualityManager::HqEnabledStatic = true;
    quality.SetHqEnabled(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(QualityManager::HqEnabledStatic) << "set both times";
    EXPECT_EQ(QualitySettings::Level(), 0);
}

TEST_F(QualityTest, TierObjectsFollowTheTierAndTheLowRuleWins) {
    Engine::Store::SetInt("hqEnabled", 1);
    auto& quality = AddManager();
    auto& both = SceneObject::Create("Both").AddComponent<QualityObject>();
    // The other settings keep their defaults, with which `highOnly` shows in the high tier. This
    // flag overrides them, so `both` is seen in the low tier alone.
    both.enableOnlyIfLQ = true;
    auto& highOnly = SceneObject::Create("HighOnly").AddComponent<QualityObject>();
    RunFrames(1);
    EXPECT_FALSE(both.object().ActiveSelf());
    EXPECT_TRUE(highOnly.object().ActiveSelf());
    // No frame runs before the checks, and `both` is inactive at this moment, so a QualityObject
    // has to hear the change even while its object is switched off.
    quality.SwitchHqEnabled();
    EXPECT_TRUE(both.object().ActiveSelf());
    EXPECT_FALSE(highOnly.object().ActiveSelf());
}

TEST_F(QualityTest, ShadowsReachFarDuringARunOnlyOnAStrongPhone) {
    // With 8000 MB and the high tier, shadows reach 80 until the controller is enabled for the
    // run, then 250.
    Device::SetSystemMemoryMb(8000);
    Engine::Store::SetInt("hqEnabled", 1);
    AddManager();
    auto& shadows = SceneObject::Create("Shadows").AddComponent<ShadowDistanceController>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 80);
    shadows.Enable();
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 250);
}

TEST_F(QualityTest, FarSceneryIsRevealedOnceTheCarComesNearAndStays) {
    auto& car = SceneObject::Create("Car");
    auto& camera = SceneObject::Create("Rig").AddComponent<CameraMove>();
    // The controller is given no reference to the car; in this scene the car is named only as the
    // camera's target.
    camera.target = car.transform();
    auto& far = SceneObject::Create("Far");
    far.transform().SetPosition({0, 0, 300});
    auto& tree = SceneObject::Create("Tree", &far);
    auto& reveal = far.AddComponent<RenderDistanceController>();
    // The controller sits on the parent, and with this flag its child is hidden and revealed too.
    reveal.includeChilds = true;
    RunFrames(1);
    EXPECT_FALSE(tree.ActiveSelf());
    // The gap shrinks from 300 to 100, which is near enough. The test allows 1.2 seconds for the
    // reveal, not a single frame.
    car.transform().SetPosition({0, 0, 200});
    RunSeconds(1.2);
    EXPECT_TRUE(tree.ActiveSelf());
    // Back at a gap of 300, where the tree was hidden at first; a reveal isn't undone.
    car.transform().SetPosition({0, 0, 0});
    RunSeconds(2);
    EXPECT_TRUE(tree.ActiveSelf()) << "revealed for good";

    auto& near = SceneObject::Create("Near");
    auto& bush = SceneObject::Create("Bush", &near);
    auto& atOnce = near.AddComponent<RenderDistanceController>();
    atOnce.includeChilds = true;
    // A distance of 0 means there is nothing to wait for: the child is active after the first
    // frame and the component switches itself off.
    atOnce.renderDistance = 0;
    RunFrames(1);
    EXPECT_TRUE(bush.ActiveSelf());
    EXPECT_FALSE(atOnce.Enabled()) << "never checks";
}

}  // namespace
