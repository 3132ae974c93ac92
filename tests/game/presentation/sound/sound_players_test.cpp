/*
 * Tests the components that start sounds: handlers that play ids through the sound manager,
 * players that own their clips, voice lines tied to the run, ambient sounds and trigger zones.
 * Start() builds a scene with a manager and the objects a test adds, and gives each id a clip.
 * Tests then call the component or change the game state, let time pass and ask the manager or the
 * source what is playing. Checks sit just before and just after an expected change, so the order
 * and length of the waits matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/presentation/sfx_play_handler.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "game/presentation/sound/sound_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Clip = SfxManager::ClipType;
using Engine::SceneObject;

class SoundPlayersTest : public LevelTesting::LevelTest {
protected:
    /// A scene with the sound manager (every id a two-second tone) and whatever `build` adds.
    SfxManager& Start(std::function<void()> build = {}) {
        StartWithScene("Main", [build] {
            SceneObject::Create("Sound").AddComponent<SfxManager>().clips.assign(SfxManager::kClipTypeCount, "");
            // Calling an empty std::function throws, and several tests call Start() without a
            // build step.
            if (build) {
                build();
            }
        });
        RunFrames(1);
        SfxManager* manager = SfxManager::Instance();
        for (int id = 0; id < SfxManager::kClipTypeCount; ++id) {
            // Long enough to outlast the waits of the handler tests, about 5 s at most, so a sound
            // that falls silent there was stopped and did not simply run out.
            manager->SourceOf(static_cast<Clip>(id))->clip = &Tone(10);
        }
        return *manager;
    }
    /// An entry of a two-second tone.
    AudioEntity Entry() {
        AudioEntity entry;
        entry.clip = &Tone(2);
        return entry;
    }
};

TEST_F(SoundPlayersTest, ARandomPitchNeverGoesDownBetweenPlays) {
    Start();
    auto& handler = SceneObject::Create("Blender").AddComponent<SfxPlayHandler>();
    handler.clips = {Clip::blender};
    handler.pitchRandomEnd = 1.2f;
    // Starts from the handler's own pitch, so the first play is checked as well. Each new pitch is
    // then the lower limit for the next, with 1.2 as the ceiling.
    float last = handler.pitch;
    for (int i = 0; i < 5; ++i) {
        handler.InvokePlaySfx();
        EXPECT_GE(handler.pitch, last);
        EXPECT_LE(handler.pitch, 1.2f);
        last = handler.pitch;
    }
}

TEST_F(SoundPlayersTest, ATimedSoundStartsAfterItsDelayAndStopsAfterItsDuration) {
    SfxManager& sound = Start();
    auto& handler = SceneObject::Create("Alarm").AddComponent<SfxPlayHandler>();
    handler.clips = {Clip::truckSirens};
    handler.useTimeForDelay = true;
    // With a delay of 2 s and a duration of 3 s the sound should run from 2 s to 5 s. The checks
    // fall at about 1.9, 2.1, 4.9 and 5.1 s, on both sides of each edge.
    handler.delay = 2;
    handler.playDuration = 3;
    RunFrames(1);
    handler.InvokePlaySfx();
    RunSeconds(1.9);
    EXPECT_FALSE(sound.IsPlaying(Clip::truckSirens));
    RunSeconds(0.2);
    EXPECT_TRUE(sound.IsPlaying(Clip::truckSirens));
    RunSeconds(2.8);
    EXPECT_TRUE(sound.IsPlaying(Clip::truckSirens));
    RunSeconds(0.2);
    EXPECT_FALSE(sound.IsPlaying(Clip::truckSirens));
}

TEST_F(SoundPlayersTest, ALoopStopsWithItsObjectButTheFlagIdIsLeftAlone) {
    SfxManager& sound = Start();
    auto& loop = SceneObject::Create("Shredder").AddComponent<SfxPlayHandler>();
    loop.clips = {Clip::shredderLoop};
    // The loop flag alone is enough to stop the sound with its object; stopOnDisable is not set
    // here.
    loop.loop = true;
    loop.InvokePlaySfx();
    auto& flag = SceneObject::Create("Flag").AddComponent<SfxPlayHandler>();
    flag.clips = {Clip::flag};
    // Even with this set, the flag id must play on after its handler is gone.
    flag.stopOnDisable = true;
    flag.InvokePlaySfx();
    ASSERT_TRUE(sound.IsPlaying(Clip::shredderLoop));
    ASSERT_TRUE(sound.IsPlaying(Clip::flag));

    // The two objects end in different ways, one switched off and the other destroyed.
    loop.object().SetActive(false);
    Engine::DestroyNow(flag.object());
    EXPECT_FALSE(sound.IsPlaying(Clip::shredderLoop));
    EXPECT_TRUE(sound.IsPlaying(Clip::flag));
}

TEST_F(SoundPlayersTest, AFadeOutEndsInAStopAndWithoutAManagerNothingPlays) {
    SfxManager& sound = Start();
    auto& handler = SceneObject::Create("Engine").AddComponent<SfxPlayHandler>();
    handler.clips = {Clip::engineLoop};
    handler.loop = true;
    handler.InvokePlaySfx();
    // Half a second in, the sound is still playing but below full volume; by 1.1 s the fade has
    // ended and the source has stopped.
    handler.StopSfx(1, 0.2f, 0.5f);
    RunSeconds(0.5);
    EXPECT_TRUE(sound.IsPlaying(Clip::engineLoop));
    EXPECT_LT(sound.SourceOf(Clip::engineLoop)->volume, 1);
    RunSeconds(0.6);
    EXPECT_FALSE(sound.IsPlaying(Clip::engineLoop));

    // There is no expectation after this point. The test passes if play, with its fade-in, and
    // stop both run through while no manager exists.
    Engine::DestroyNow(sound.object());
    RunFrames(1);
    handler.useStartDuration = true;
    handler.InvokePlaySfx();
    handler.StopSfx();
    RunFrames(3);
}

TEST_F(SoundPlayersTest, AFadeInOfNoTimeStartsAtFullVolume) {
    SfxManager& sound = Start();
    auto& handler = SceneObject::Create("Engine").AddComponent<SfxPlayHandler>();
    handler.clips = {Clip::engineLoop};
    handler.useStartDuration = true;
    // A fade worked out as elapsed time over duration would divide by zero here. The handler's
    // volume of 0.8 must be reached anyway.
    handler.startDuration = 0;
    handler.volume = 0.8f;
    handler.InvokePlaySfx();
    RunFrames(2);
    EXPECT_TRUE(sound.IsPlaying(Clip::engineLoop));
    EXPECT_FLOAT_EQ(sound.SourceOf(Clip::engineLoop)->volume, 0.8f);
}

TEST_F(SoundPlayersTest, AClipPlayerPlaysItsEntriesInTurnFromARandomOne) {
    Start();
    auto& player = SceneObject::Create("Prop").AddComponent<AudioClipPlayer>();
    player.audioClips = {Entry(), Entry(), Entry()};
    player.PlayRandom();
    const int first = player.lastAudio;
    // After a random start the order is fixed: if the first was 2, the next four are 0, 1, 2 and
    // 0. Four steps over three entries pass the end of the list at least once.
    for (int i = 1; i <= 4; ++i) {
        player.PlayRandom(1.5f);
        EXPECT_EQ(player.lastAudio, (first + i) % 3);
    }
    EXPECT_FLOAT_EQ(player.audioClips[static_cast<size_t>(player.lastAudio)].audioSource->pitch, 1.5f);
    player.StopAll();
    for (const AudioEntity& entry : player.audioClips) {
        EXPECT_FALSE(entry.IsPlaying());
    }

    SfxManager::SetSfxEnabled(false);
    // Set to a value no play would leave behind, so an unchanged -1 shows that no entry was
    // chosen.
    player.lastAudio = -1;
    player.PlayRandom();
    EXPECT_EQ(player.lastAudio, -1) << "effects off: nothing plays";
}

TEST_F(SoundPlayersTest, ALoopingClipPlayerRunsOneSequenceThroughTheSwitches) {
    SfxManager& sound = Start([this] {
        auto& player = SceneObject::Create("Crowd").AddComponent<AudioClipPlayer>();
        player.audioClips = {Entry(), Entry(), Entry()};
        player.playOnStart = true;
        player.loop = true;
        // Equal ends make the random pause a fixed half second.
        player.intervalRange = {0.5f, 0.5f};
    });
    auto& player = *SceneObject::FindFirst<AudioClipPlayer>();
    const auto playing = [&player] {
        return std::count_if(player.audioClips.begin(), player.audioClips.end(),
                             [](const AudioEntity& entry) { return entry.IsPlaying(); });
    };
    // Watches the entries for a while: never two at once, and the sequence goes on.
    const auto watch = [&](const char* after) {
        // Without this, a player that had gone silent would pass the check for at most one entry
        // at a time.
        bool heard = false;
        // Sixty steps of 0.1 s make 6 s, long enough for a two-second entry, the pause and the
        // start of the next.
        for (int i = 0; i < 60; ++i) {
            RunSeconds(0.1);
            // A failed ASSERT returns from this lambda only, so the test still goes on to the next
            // switch.
            ASSERT_LE(playing(), 1) << after << ": two sequences play over each other";
            heard = heard || playing() == 1;
        }
        EXPECT_TRUE(heard) << after;
    };
    watch("start");
    // Two switches bring the music back to where it was. The effects never changed, so the running
    // sequence must not be joined by a second one.
    sound.SwitchMusicEnabled();
    sound.SwitchMusicEnabled();
    watch("music off and on, effects on throughout");
    sound.SwitchSoundEnabled();
    RunFrames(1);
    EXPECT_EQ(playing(), 0) << "effects off stop the sequence";
    sound.SwitchSoundEnabled();
    watch("effects off and on");
}

TEST_F(SoundPlayersTest, APositionalEntryFadesOutOverFortyMetres) {
    Start();
    AudioEntity entry = Entry();
    entry.sfx3d = true;
    // The entry has no source of its own, so playing it makes one on a temporary object.
    entry.Play();
    ASSERT_TRUE(entry.audioSource);
    EXPECT_EQ(entry.audioSource->object().Name(), "audio tmp");
    EXPECT_FLOAT_EQ(entry.audioSource->spatialBlend, 1);
    // On a straight line between 1 and 40 the halfway point is 20.5, with 19.5 of the 39 units
    // still to go.
    EXPECT_FLOAT_EQ(entry.audioSource->minDistance, 1);
    EXPECT_FLOAT_EQ(entry.audioSource->maxDistance, 40);
    EXPECT_EQ(entry.audioSource->rolloffMode, Engine::RolloffMode::Linear);
    EXPECT_TRUE(entry.IsPlaying());
}

TEST_F(SoundPlayersTest, TheFirstAttemptSpeaksTheForcedLineAndTheNextAnother) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Set before the scene starts, so the voice player finds the right count from its first
        // frame. With 0 the forced line is due, with 1 it is not.
        GameManager::SetAttemptsPerLevel(attempt);
        Start([this] {
            auto& lumo = SceneObject::Create("Lumo").AddComponent<AudioClipPlayerLumo>();
            lumo.audioClipsOnLevelStart = {Entry(), Entry(), Entry()};
            lumo.forceOnLevelStartClipIndexAtFirstGame = 1;
        });
        RunFrames(8);
        auto* lumo = SceneObject::FindFirst<AudioClipPlayerLumo>();
        if (attempt == 0) {
            EXPECT_EQ(lumo->rnd, 1);
        } else {
            EXPECT_NE(lumo->rnd, 1);
        }
        EXPECT_EQ(AudioClipPlayerLumo::lastOnLevelStartIndex, lumo->rnd);
        EXPECT_TRUE(lumo->onLevelStartAudioSource && lumo->onLevelStartAudioSource->IsPlaying());
    }
}

TEST_F(SoundPlayersTest, ARunMovesTheVoiceLinesThroughTheirStates) {
    Start([this] {
        auto& lumo = SceneObject::Create("Lumo").AddComponent<AudioClipPlayerLumo>();
        lumo.audioClipsOnGameplayStart = {Entry(), Entry()};
        lumo.audioClipsOnGameplayEndLevelWin = {Entry()};
    });
    auto* lumo = SceneObject::FindFirst<AudioClipPlayerLumo>();
    // No level-start lines are given, so the player goes straight on to waiting for the run.
    RunFrames(2);
    EXPECT_EQ(lumo->state, AudioClipPlayerLumo::State::waitingForGameplayStart);
    GameManager::inGameplay = true;
    RunFrames(2);
    EXPECT_EQ(lumo->state, AudioClipPlayerLumo::State::waitingForGameplayEnd);
    EXPECT_EQ(AudioClipPlayerLumo::lastOnGameplayStartIndex, lumo->rnd);
    // Both flags change before the next frame, so the player sees the end of the run together with
    // its result and picks the winning line.
    GameManager::inGameplay = false;
    GameManager::win = true;
    RunFrames(3);
    // The end line is the last step: the component switches itself off while its clip plays on.
    EXPECT_EQ(lumo->state, AudioClipPlayerLumo::State::scriptDisabled);
    EXPECT_FALSE(lumo->Enabled());
    EXPECT_TRUE(lumo->audioClipsOnGameplayEndLevelWin[0].IsPlaying());
}

TEST_F(SoundPlayersTest, AnAmbientSoundWithNoChanceNeverPlaysAndOneIntervalPlaysOnce) {
    Start();
    auto& object = SceneObject::Create("Birds");
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = &Tone(0.1f);
    auto& ambient = object.AddComponent<PlayAudio>();
    ambient.audioSource = &source;
    ambient.rand = 0;
    // Twenty tries, because a single silent one could be luck if the chance were small but not
    // zero.
    for (int i = 0; i < 20; ++i) {
        ambient.PlaySound();
    }
    EXPECT_FALSE(ambient.lastAudio);

    ambient.rand = 1;
    ambient.loop = true;
    // One value instead of a pair. Although loop is set, the sound must play once and not come
    // back.
    ambient.intervalRange = {0.5f};
    RunFrames(2);
    EXPECT_TRUE(ambient.lastAudio);
    source.Stop();
    // Two seconds would hold four intervals of 0.5 s, time enough for a repeat to begin.
    RunSeconds(2);
    EXPECT_FALSE(source.IsPlaying()) << "a single interval value plays once";
}

/// A trigger zone and a body that drives through it.
class SoundZoneTest : public SoundPlayersTest {
protected:
    TriggerPlayAudio& Zone() {
        auto& zone = SceneObject::Create("Zone");
        zone.transform().SetPosition({0, 0, 5});
        zone.AddComponent<Engine::BoxCollider>().size = {4, 4, 1};
        // As a trigger the box reports the vehicle without blocking it, so the body can roll
        // through.
        zone.GetComponent<Engine::BoxCollider>()->SetTrigger(true);
        auto& audio = zone.AddComponent<TriggerPlayAudio>();
        audio.audioClips = {&Tone(2)};
        return audio;
    }
    /// A vehicle, with a rider when asked, rolling toward +z.
    RearWheelDrive& Vehicle(bool withRider) {
        // The base class name is needed because the method here hides the inherited one.
        auto& vehicle = LevelTest::Vehicle({0, 0, 0});
        vehicle.GetComponent<Engine::BoxCollider>()->size = {1, 1, 1};
        if (withRider) {
            // This link alone makes the vehicle count as ridden; the rider is a separate object.
            vehicle.ragdollController = &SceneObject::Create("Rider").AddComponent<RagdollController>();
        }
        return vehicle;
    }
};

TEST_F(SoundZoneTest, AVehicleWithoutRiderSoundsTheZoneOnceAndOneWithARiderDoesNot) {
    for (const bool withRider : {false, true}) {
        SCOPED_TRACE(withRider);
        TriggerPlayAudio* zone = nullptr;
        RearWheelDrive* vehicle = nullptr;
        Start([&] {
            zone = &Zone();
            vehicle = &Vehicle(withRider);
        });
        vehicle->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
        // At 10 units a second the vehicle reaches the zone, which covers 4.5 to 5.5, after about
        // 0.4 s and is past it at the check. The two-second tone is then still sounding.
        RunSeconds(1);
        EXPECT_EQ(zone->audioSource->IsPlaying(), !withRider);
        // The zone switches its collider off once it has sounded, so it cannot sound again. A
        // vehicle with a rider leaves it on.
        EXPECT_EQ(zone->GetComponent<Engine::Collider>()->Enabled(), withRider) << "only once";
    }
}

}  // namespace
