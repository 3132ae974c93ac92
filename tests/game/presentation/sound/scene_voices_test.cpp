/*
 * Checks two sound components inside a running scene: a crew that answers the end of a run, and a
 * train whose loop and horn follow the vehicle it sits on. Each test builds its scene, changes
 * game or vehicle state directly, runs frames and then looks at the audio sources. The static
 * flags on the game manager carry the state of the run to the components.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/presentation/sound/movie_crew_sounds.hpp"
#include "game/presentation/sound/train_sfx.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;

class SceneVoicesTest : public LevelTesting::LevelTest {};

TEST_F(SceneVoicesTest, TheCrewCheersAWinAndGroansAFailure) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won);
        MovieCrewSounds* crew = nullptr;
        Engine::AudioClip* cheer = &Tone(1);
        Engine::AudioClip* groan = &Tone(1);
        StartWithScene("Main", [&] {
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            crew = &SceneObject::Create("Crew").AddComponent<MovieCrewSounds>();
            crew->levelWin = {cheer};
            crew->levelFail = {groan};
        });
        RunSeconds(2.5);
        EXPECT_FALSE(crew->audioSource->IsPlaying()) << "no start line without the level's entry";
        // The result has to be in place before the event is raised, since the clip is chosen by
        // it: true gives the cheer, false the groan.
        GameManager::win = won;
        GameManager::Instance()->OnGameplayStop.Raise();
        EXPECT_EQ(crew->audioSource->clip.Get(), won ? cheer : groan);
        EXPECT_TRUE(crew->audioSource->IsPlaying());
    }
}

TEST_F(SceneVoicesTest, TheTrainRumblesWithItsSpeedAndHootsAfterTheJump) {
    TrainSfx* train = nullptr;
    RearWheelDrive* vehicle = nullptr;
    StartWithScene("Main", [&] {
        vehicle = &Vehicle({0, 0, 0});
        train = &vehicle->object().AddComponent<TrainSfx>();
        train->trainLoopAtRails = &Tone(0.5f);
        train->trainHorns = {&Tone(3)};
    });
    SfxManager::SetSfxEnabled(false);  // the train does not ask the effects switch
    RunFrames(2);
    EXPECT_FALSE(train->playingLoop);
    GameManager::inGameplay = true;
    vehicle->rigid->SetVelocity({0, 0, 5});
    RunFrames(2);
    EXPECT_TRUE(train->trainLoopAtRailsSource->IsPlaying());
    // A speed of 5 should give a pitch of about 0.6.
    EXPECT_NEAR(train->trainLoopAtRailsSource->pitch, 0.6f, 0.05f);
    // The tone lasts half a second, so a source still playing after a full second must have
    // looped.
    RunSeconds(1);
    EXPECT_TRUE(train->trainLoopAtRailsSource->IsPlaying()) << "the loop goes on";
    vehicle->afterJump = true;
    RunFrames(1);
    EXPECT_FALSE(train->trainLoopAtRailsSource->IsPlaying());
    EXPECT_FALSE(train->updatePlayingLoop);
    // The horn starts at a random moment within the wait. Its tone lasts 3 s, so even one that
    // began at once is still sounding at the check.
    RunSeconds(2.05);
    EXPECT_TRUE(train->trainHornsSources[0]->IsPlaying()) << "the horn after its random delay";
}

}  // namespace
