/*
 * Loads the effect templates from the content root and checks that the sound manager and the
 * particle controller come up complete. Each test instantiates its template while the scene is set
 * up, runs one frame, then walks the ids of the singleton that results.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/console.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/particle_buffer.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class ShippedEffectsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }
};

TEST_F(ShippedEffectsTest, EverySoundIdHasABuiltSound) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Effects/SfxManager")->Instantiate(); });
    RunFrames(1);
    SfxManager* sound = SfxManager::Instance();
    ASSERT_NE(sound, nullptr);
    // The size is asserted before the loop because clips is indexed by id there, for the failure
    // messages: a list one entry short would be read past its end at the last id.
    ASSERT_EQ(sound->clips.size(), static_cast<size_t>(SfxManager::kClipTypeCount));
    for (int id = 0; id < SfxManager::kClipTypeCount; ++id) {
        const auto clip = static_cast<SfxManager::ClipType>(id);
        ASSERT_NE(sound->SourceOf(clip), nullptr);
        EXPECT_TRUE(sound->IsClipAvailable(clip)) << sound->clips[static_cast<size_t>(id)];
        EXPECT_GT(sound->SourceOf(clip)->clip->Length(), 0.03f) << sound->clips[static_cast<size_t>(id)];
    }
}

TEST_F(ShippedEffectsTest, EveryParticleTypeHasAQuietPool) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Effects/Particles")->Instantiate(); });
    RunFrames(1);
    ParticleController* particles = ParticleController::Instance();
    ASSERT_NE(particles, nullptr);
    // The bound is included, so the walk covers the enum only while waterSmallSplash stays its
    // highest value; a type placed after it would go unchecked.
    for (int type = 0; type <= static_cast<int>(ParticleController::Type::waterSmallSplash); ++type) {
        ParticleBuffer* pool = particles->Buffer(static_cast<ParticleController::Type>(type));
        ASSERT_NE(pool, nullptr) << type;
        EXPECT_GT(pool->Size(), 0) << type;
        EXPECT_FALSE(pool->Element(0)->IsPlaying()) << "an effect waits to be shown";
    }
}

}  // namespace
