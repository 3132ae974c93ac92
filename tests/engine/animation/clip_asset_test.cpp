// A clip written as a content asset plays on an object of a scene file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation_player.hpp"
#include "engine/content/resources.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/support/engine_test.hpp"

namespace AnimationTests {
namespace {

namespace fs = std::filesystem;

// Writes an animation clip and a scene as YAML into a temporary content folder, starts that scene,
// and checks that the clip moves a child object without any call to play it. SetUp points
// Resources at the folder, so the files must be written there before Frame::Start names the scene.
class ClipAssetTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps parallel runs out of each other's folder.
        root = fs::temp_directory_path() / ("vantorel-clips-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "animationclips");
        Engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    fs::path root;
};

TEST_F(ClipAssetTest, AuthoredClipPlaysByItselfOnItsObject) {
    std::ofstream(root / "animationclips" / "Swing.yaml") << R"(AnimationClip:
  wrapMode: Loop
  curves:
    - path: Door
      property: localPosition.x
      curve: {keys: [{time: 0, value: 0, outTangent: 5}, {time: 2, value: 10, inTangent: 5}]}
)";
    std::ofstream(root / "scenes" / "Main.yaml") << R"(objects:
  - name: House
    components:
      - AnimationPlayer: {clip: Swing}
    children:
      - name: Door
)";
    Engine::Frame::Start("Main");
    RunSeconds(3);
    auto* house = Engine::SceneObject::FindNamed("House");
    ASSERT_NE(house, nullptr);
    auto* player = house->GetComponent<Engine::AnimationPlayer>();
    ASSERT_NE(player->clip.Get(), nullptr);
    EXPECT_TRUE(player->IsPlaying());
    // The state's time runs on across loops: 3 here, not wrapped to 1.
    EXPECT_NEAR(player->State(player->clip->Name())->Time(), 3, 0.05f);
    // Both tangents equal the slope, 10 over 2 s, so the curve is a straight line: 3 s is 1 s into
    // the second pass, where x is 1 * 5 = 5.
    EXPECT_NEAR(house->Find("Door")->transform().LocalPosition().x, 5, 0.3f) << "a second into its second pass";
}

}  // namespace
}  // namespace AnimationTests
