/*
 * Calls the vibration toggle's change method directly and checks that the sound manager starts its
 * buttonDown source.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/vibration.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

class VibrationClickTest : public PresentationTesting::PresentationTest {};

TEST_F(VibrationClickTest, TheToggleClicksWhenPressed) {
    VibrationController* toggle = nullptr;
    StartWithScene("Main", [&] {
        // The clip list gets one empty entry per clip type, so the tested source is handed its
        // tone directly below.
        Engine::SceneObject::Create("Sound").AddComponent<SfxManager>().clips.assign(SfxManager::kClipTypeCount, "");
        toggle = &Engine::SceneObject::Create("Vibration").AddComponent<VibrationController>();
    });
    RunFrames(1);
    auto* sound = SfxManager::Instance();
    sound->SourceOf(SfxManager::ClipType::buttonDown)->clip = &Tone(1);
    // Silence before the press proves that the press starts the sound.
    EXPECT_FALSE(sound->IsPlaying(SfxManager::ClipType::buttonDown));
    toggle->ChangeVibrationEnabled();
    EXPECT_TRUE(sound->IsPlaying(SfxManager::ClipType::buttonDown));
}

}  // namespace
