// The immersive ad placements, which no ad service fills in this game: they put themselves away, while the tap
// switch, the tap blocker and the creative shapes work as the billboards' do.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_object.hpp"
#include "game/bindings/gadsme_pointer_block_helper.hpp"
#include "game/bindings/google_immersive_ads_binding.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Placement = GoogleImmersiveAdsBinding::PlacementEnumType;

// Builds a small scene of a tap blocker, the ads binding and two placements, runs one frame, and
// then looks at what the placements did to themselves and how the binding passes on its state. The
// binding raises static events, which the tests collect into local lists to check both the values
// and how often they come. The index of the current shape is static as well, so a test that moves
// it puts it back. The content shapes are tried on a PlacementContent built by hand.
class ImmersivePlacementsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Level", [this] {
            auto& root = SceneObject::Create("ImmersiveAds");
            blocker = &root.AddComponent<GadsmePointerBlockHelper>();
            binding = &root.AddComponent<GoogleImmersiveAdsBinding>();
            // Linked while the scene is being built, so the binding already knows its blocker in
            // its first frame.
            binding->pointerBlock = blocker;
            placement = &SceneObject::Create("Placement3D").AddComponent<GoogleImmersiveAdsObject>();
            screenPlacement = &SceneObject::Create("PlacementUI").AddComponent<GoogleImmersiveAdsPlacementUI>();
        });
        // The placements switch themselves off once the scene runs; the first test relies on this
        // frame having passed.
        RunFrames(1);
    }

    // The scene owns these components; the pointers only borrow them and are set anew by each
    // SetUp.
    GadsmePointerBlockHelper* blocker = nullptr;
    GoogleImmersiveAdsBinding* binding = nullptr;
    GoogleImmersiveAdsObject* placement = nullptr;
    GoogleImmersiveAdsPlacementUI* screenPlacement = nullptr;
};

TEST_F(ImmersivePlacementsTest, PlacementsPutThemselvesAwayAndARunAllowsTaps) {
    EXPECT_FALSE(placement->object().ActiveSelf());
    EXPECT_FALSE(screenPlacement->object().ActiveSelf());
    EXPECT_FALSE(GoogleImmersiveAdsBinding::IsInitialized);

    std::vector<bool> switched;
    GoogleImmersiveAdsBinding::OnSetInteractionsEvent.Add([&](bool on) { switched.push_back(on); });
    binding->SetInteractions(false, true);  // As the game manager does when a run starts.
    EXPECT_EQ(binding->interactionsState, 1);
    EXPECT_EQ(switched, std::vector<bool>{true});
    // The binding hands the state on to the blocker set as its pointerBlock, which is also
    // switched on.
    EXPECT_TRUE(blocker->statusGoogleImmersive);
    EXPECT_TRUE(blocker->Enabled());
    binding->SetInteractions(true, false);  // No change: nothing raised again.
    EXPECT_EQ(switched.size(), 1u);

    std::vector<Placement> requests;
    GoogleImmersiveAdsBinding::OnForceNewRequestEvent.Add([&](Placement type) { requests.push_back(type); });
    // The request for None is dropped before the event, so listeners hear only of the ResultPage
    // one.
    GoogleImmersiveAdsBinding::ForceNewRequestForPlacement(Placement::None);
    GoogleImmersiveAdsBinding::ForceNewRequestForPlacement(Placement::ResultPage);
    EXPECT_EQ(requests, std::vector<Placement>{Placement::ResultPage});
}

TEST_F(ImmersivePlacementsTest, TheCurrentShapeIsNoneOutsideTheListAndContentFollowsItsShape) {
    EXPECT_EQ(GoogleImmersiveAdsBinding::MaxAspectRatios(), 1);
    EXPECT_FLOAT_EQ(GoogleImmersiveAdsBinding::CurrentAspectRatioValue(), 1.2f);
    // The list holds one shape, so index 1 is just past its end. The lookup answers null and the
    // ratio 0 instead of reading beyond the list.
    GoogleImmersiveAdsBinding::CurrentAspectRatioIndex = 1;
    EXPECT_EQ(GoogleImmersiveAdsBinding::CurrentAspectRatio(), nullptr);
    EXPECT_EQ(GoogleImmersiveAdsBinding::CurrentAspectRatioValue(), 0.0f);
    // The index is static and would otherwise stay out of range for whatever runs next.
    GoogleImmersiveAdsBinding::CurrentAspectRatioIndex = 0;

    auto& frame = SceneObject::Create("Frame");
    PlacementContent content;
    // Given as width and height; the content matches a ratio of 6 / 5 = 1.2.
    content.placementAspectRatio = {6, 5};
    content.content = {&frame};
    content.transforms = {{.trans = &frame.transform(), .useLocScale = true, .locScale = {2, 1, 1}}};
    struct Case {
        float ratio;
        bool checkDefault, useAsDefault;
        bool on;
    };
    // A matching ratio switches the content on whatever the flags say. At 1.5 nothing matches, so
    // it comes on only when the caller asks for the default and the content is marked as one. The
    // last case computes 6 / 5 instead of writing 1.2, and both must match.
    for (const Case c : {Case{1.2f, false, false, true}, Case{1.5f, false, true, false}, Case{1.5f, true, true, true},
                         Case{1.5f, true, false, false}, Case{6.0f / 5.0f, false, false, true}}) {
        SCOPED_TRACE(c.ratio);
        content.useAsDefault = c.useAsDefault;
        EXPECT_EQ(content.SetState(c.ratio, c.checkDefault), c.on);
        // The state is remembered as 1 or 0 along with the returned answer and the frame's own
        // switch, and the three must agree.
        EXPECT_EQ(content.currentState, c.on ? 1 : 0);
        EXPECT_EQ(frame.ActiveSelf(), c.on);
        // The first case is on and applies the scale of 2; the later cases that switch the frame
        // off must not undo it.
        EXPECT_EQ(frame.transform().LocalScale().x, 2.0f);
    }
}

}  // namespace
