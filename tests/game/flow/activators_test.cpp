/*
 * Runs the components that switch scene objects by review state and by platform, and checks what
 * is left after some frames. The review activator looks at a static flag about once a second,
 * applies the matching state once and stops when the flag is clear. The platform components remove
 * or enable objects for the system in use, which is Android in these tests. Frames must be run
 * after setup, since the results are checked only then.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/activators/in_review_object_activator.hpp"
#include "game/flow/activators/platform_activator.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

class ActivatorsTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartWithScene("Main");
    }
};

TEST_F(ActivatorsTest, TheReviewStateEndsWhenTheFlagClearsAtALaterLook) {
    QSPluginsBinding::isInReview = true;
    auto& storeLink = SceneObject::Create("StoreLink");
    auto& reviewNote = SceneObject::Create("ReviewNote");
    auto& badge = SceneObject::Create("Badge");
    auto& activator = SceneObject::Create("Review").AddComponent<InReviewObjectActivator>();
    activator.objectsToDisableIfInReview = {storeLink};
    activator.objectsToEnableIfInReview = {reviewNote};
    // The badge is halved during review and must return to scale one afterwards.
    activator.reviewTransform = {{badge.transform(), {0.5f, 0.5f, 0.5f}, {}}};
    int enabled = 0;
    int disabled = 0;
    activator.OnReviewEnabled.Handlers().Add([&enabled] { ++enabled; });
    activator.OnReviewDisabled.Handlers().Add([&disabled] { ++disabled; });
    RunFrames(1);
    EXPECT_FALSE(storeLink.ActiveSelf());
    EXPECT_TRUE(reviewNote.ActiveSelf());
    EXPECT_EQ(badge.transform().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));

    RunSeconds(1.1);  // The second look still finds the flag set.
    EXPECT_FALSE(storeLink.ActiveSelf());
    QSPluginsBinding::isInReview = false;
    // Brings the clock to about 2.1 seconds, past the third look, which is the first to find the
    // flag clear.
    RunSeconds(1);
    EXPECT_TRUE(storeLink.ActiveSelf()) << "about two seconds in";
    EXPECT_FALSE(reviewNote.ActiveSelf());
    EXPECT_EQ(badge.transform().LocalScale(), Vec3::One());
    EXPECT_EQ(enabled, 1) << "a state is applied once";
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(activator.Enabled()) << "for good";
}

// Three seconds cover several looks, yet the normal state is announced once and the review state
// not at all.
TEST_F(ActivatorsTest, AClearFlagAtTheFirstLookOnlyEverCallsTheNormalState) {
    QSPluginsBinding::isInReview = false;
    auto& activator = SceneObject::Create("Review").AddComponent<InReviewObjectActivator>();
    int enabled = 0;
    int disabled = 0;
    activator.OnReviewEnabled.Handlers().Add([&enabled] { ++enabled; });
    activator.OnReviewDisabled.Handlers().Add([&disabled] { ++disabled; });
    RunSeconds(3);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(disabled, 1);
}

TEST_F(ActivatorsTest, ObjectsOfTheOtherSystemGo) {
    auto& neither = SceneObject::Create("Neither").AddComponent<PlatformActivator>();
    neither.iOS = false;
    neither.Android = false;
    auto& androidToo = SceneObject::Create("AndroidToo").AddComponent<PlatformActivator>();
    androidToo.iOS = false;
    auto& androidObject = SceneObject::Create("AndroidOnly");
    // Starts inactive, so finding it active later proves that the enabler did it.
    androidObject.SetActive(false);
    auto& otherObject = SceneObject::Create("OtherOnly");
    auto& enablerObject = SceneObject::Create("Enabler");
    // Kept inactive until both lists are filled, so the enabler does not start on empty ones.
    enablerObject.SetActive(false);
    auto& enabler = enablerObject.AddComponent<PlatformEnabler>();
    // The second entry is an empty reference, which must be skipped without stopping the others.
    enabler.enableOnAndroid = {androidObject, {}};
    enabler.enableOnIOS = {otherObject};
    enablerObject.SetActive(true);
    RunFrames(2);
    // Removed objects are looked up by name, because the references held above no longer refer to
    // anything.
    EXPECT_EQ(SceneObject::FindNamed("Neither"), nullptr);
    EXPECT_NE(SceneObject::FindNamed("AndroidToo"), nullptr);
    EXPECT_TRUE(androidObject.ActiveSelf());
    EXPECT_EQ(SceneObject::FindNamed("OtherOnly"), nullptr);
}

}  // namespace
