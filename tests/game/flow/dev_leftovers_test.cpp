/*
 * Drives two development helpers through real frames. The clip browser, AnimationTest, is steered
 * with simulated keys and observed through its label and the animation player. The load generator,
 * CPULoad, is observed only through the console line it logs. Both tests build their objects in
 * the scene callback and then let frames or seconds pass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/dev_leftovers.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Input;
using Engine::KeyCode;

class DevLeftoversTest : public Engine::Testing::EngineTest {};

TEST_F(DevLeftoversTest, TheClipBrowserStepsRoundAndLoopsWhileShiftIsHeld) {
    // Keys held or tapped earlier would otherwise steer the browser in the first frames.
    Input::Reset();
    // The test owns the clips and the player gets plain pointers, so they are declared outside the
    // scene callback and outlive it.
    std::unique_ptr<Engine::AnimationClip> clips[2];
    const char* names[] = {"Wave", "Jump"};
    Engine::AnimationPlayer* player = nullptr;
    Engine::Text* label = nullptr;
    StartWithScene("Main", [&] {
        auto& object = Engine::SceneObject::Create("Rider");
        player = &object.AddComponent<Engine::AnimationPlayer>();
        player->playAutomatically = false;
        for (int i = 0; i < 2; ++i) {
            clips[i] = std::make_unique<Engine::AnimationClip>();
            clips[i]->SetName(names[i]);
            clips[i]->length = 0.5f;
            player->clips.emplace_back(clips[i].get());
        }
        label = &Engine::SceneObject::Create("Label").AddComponent<Engine::Text>();
        object.AddComponent<AnimationTest>().text = label;
    });
    RunFrames(1);

    // The browser starts at clip 0. Right goes to 1, right again wraps to 0, and left from 0 wraps
    // back to 1.
    const struct {
        KeyCode key;
        const char* shown;
    } steps[] = {
        {KeyCode::RightArrow, "Jump [1]"}, {KeyCode::RightArrow, "Wave [0]"}, {KeyCode::LeftArrow, "Jump [1]"}};
    for (const auto& step : steps) {
        Input::Tap(step.key);
        RunFrames(2);
        EXPECT_EQ(label->text, step.shown);
        // Both clip names have four letters, so the first four characters of the label are the
        // name of the clip that must be playing.
        EXPECT_TRUE(player->IsPlaying(label->text.substr(0, 4)));
    }
    // Twice the clip length of 0.5 seconds, so a clip played once has ended.
    RunSeconds(1);
    EXPECT_FALSE(player->IsPlaying()) << "played once";

    Input::KeyDown(KeyCode::LeftShift);
    Input::Tap(KeyCode::Space);
    // Two passes of 0.5 seconds end at about 1.0, so at 1.2 the clip plays only if it was started
    // again more than once.
    RunSeconds(1.2);
    EXPECT_TRUE(player->IsPlaying("Jump")) << "started again each time it ends";
    Input::KeyUp(KeyCode::LeftShift);
    // Long enough for the rest of the current pass and one more full pass of 0.5 seconds.
    RunSeconds(1.2);
    EXPECT_FALSE(player->IsPlaying()) << "a start without shift ends the loop";
}

TEST_F(DevLeftoversTest, TheLoadGeneratorVariesItsCountWhenAsked) {
    StartWithScene("Main", [] {
        auto& load = Engine::SceneObject::Create("Load").AddComponent<CPULoad>();
        load.loopCount = 1000;
        // Ten percent of 1000 is 100 either way, which gives the range of 900 to 1100 checked
        // below.
        load.randomizeInPercent = 10;
    });
    std::vector<std::string> lines;
    Engine::Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, Engine::LogType) {
            if (message.rfind("currentLoopCount", 0) == 0) {  // The framework may log beside it.
                lines.push_back(message);
            }
        });
    RunFrames(3);
    // One line a frame at least. Without this check an empty list would pass the loop below.
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) {
        // The filter above accepts any line with the bare name. This demands the exact prefix,
        // whose 19 characters are cut off before the number is read.
        ASSERT_EQ(line.rfind("currentLoopCount = ", 0), 0u) << line;
        const int count = std::stoi(line.substr(19));
        EXPECT_GE(count, 900);
        EXPECT_LE(count, 1100);
    }
}

}  // namespace
