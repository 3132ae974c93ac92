/*
 * Checks when a character's voice speaks: how hits are paced and limited, which greeting opens a
 * level, and what uses up a play-once line. Each test builds a voice inside a new scene, runs a
 * frame so that it starts, then triggers it through its own methods or the static car jump event
 * and asks the audio sources what is playing. The starting flag, the sound switch and the store
 * live outside the scene, so their values matter from one start to the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "game/characters/ragdoll_audio.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::SceneObject;

class VoiceTest : public CharacterTesting::CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        // Static, and cleared by the first voice that starts, so it is set again here for tests
        // that run later in the same process.
        RagdollAudio::isStartingGame = true;
        SfxManager::SetSfxEnabled(true);
    }

    RagdollAudio::AudioEntity Line(bool loop = false) {
        RagdollAudio::AudioEntity entry;
        entry.clip = Engine::Ref<Engine::AudioClip>(Tone(3));
        entry.loop = loop;
        return entry;
    }

    /// A voice with one hit cry, one looping jump shout and, when asked, the two greetings.
    RagdollAudio& Voice(int hitLimit, bool greeting, bool retryGreeting) {
        auto& character = SceneObject::Create("Character");
        // Kept inactive until the lists and the limit are set, because the greeting is chosen as
        // the voice starts.
        character.SetActive(false);
        auto& voice = character.AddComponent<RagdollAudio>();
        voice.onHitAudio = {Line()};
        voice.onJumpAlwaysAudio = {Line(true)};
        voice.onHitPlayCount = hitLimit;
        if (greeting) {
            voice.onStartLevelAudio = {Line()};
        }
        if (retryGreeting) {
            voice.onStartNextAttemptAudio = {Line()};
        }
        character.SetActive(true);
        return voice;
    }

    // Needs a list with an entry that already has its source. Line() sets none, so a frame must
    // run before this is asked.
    static bool Playing(const RagdollAudio::Clips& clips) { return clips[0].source->IsPlaying(); }
    static void Silence(RagdollAudio::Clips& clips) { clips[0].source->Stop(); }
};

TEST_F(VoiceTest, HitCriesArePacedAndLimitedAndFromTheLimitOnHitsNoLongerStopLoopingShouts) {
    RagdollAudio* voice = nullptr;
    StartWithScene("Main", [&] { voice = &Voice(3, false, false); });
    RunFrames(1);
    ASSERT_EQ(RagdollAudio::Ins(), voice);
    voice->Rc_onHitAction();
    EXPECT_TRUE(Playing(voice->onHitAudio));
    // Stopped by hand, so that a cry found playing later can only come from a later hit.
    Silence(voice->onHitAudio);
    RunSeconds(0.2);
    voice->Rc_onHitAction();
    EXPECT_FALSE(Playing(voice->onHitAudio)) << "0.2 s after the last cry";
    // Cries 2 and 3 each come 0.6 s after the cry before, which is long enough. The hit refused at
    // 0.2 s used up none of the limit of 3, or cry 3 would fail here.
    for (int cry = 2; cry <= 3; ++cry) {
        RunSeconds(0.6);
        RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Raise();  // The take-off shout loops.
        ASSERT_TRUE(Playing(voice->onJumpAlwaysAudio));
        voice->Rc_onHitAction();
        EXPECT_TRUE(Playing(voice->onHitAudio)) << "cry " << cry;
        EXPECT_FALSE(Playing(voice->onJumpAlwaysAudio)) << "a hit stops the looping shout";
        Silence(voice->onHitAudio);
    }
    // The same 0.6 s wait that let the earlier cries through, so only the limit can refuse this
    // one.
    RunSeconds(0.6);
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Raise();  // The take-off shout loops.
    voice->Rc_onHitAction();
    EXPECT_FALSE(Playing(voice->onHitAudio)) << "the fourth cry never comes";
    EXPECT_TRUE(Playing(voice->onJumpAlwaysAudio));
}

TEST_F(VoiceTest, TheRetryGreetingComesOnlyAfterTheFirstLevelOfTheRunAndAfterAnAttempt) {
    RagdollAudio* voice = nullptr;
    StartWithScene("Main", [&] { voice = &Voice(-1, false, true); });
    RunFrames(1);
    EXPECT_FALSE(Playing(voice->onStartNextAttemptAudio)) << "the first level of the application run";
    EXPECT_FALSE(RagdollAudio::isStartingGame);
    // Stored before the scene starts, since the voice picks its greeting then; it still holds for
    // the 200 starts below.
    Engine::Store::SetInt("AttemptsPerLevel", 1);
    StartWithScene("Main", [&] { voice = &Voice(-1, false, true); });
    RunFrames(1);
    EXPECT_TRUE(Playing(voice->onStartNextAttemptAudio)) << "only it exists: always";
    EXPECT_EQ(voice->startAudio.Get(), voice->onStartNextAttemptAudio[0].source.Get());

    int retries = 0;
    for (int level = 0; level < 200; ++level) {
        StartWithScene("Main", [&] { voice = &Voice(-1, true, true); });
        RunFrames(1);
        retries += Playing(voice->onStartNextAttemptAudio) ? 1 : 0;
        EXPECT_NE(Playing(voice->onStartNextAttemptAudio), Playing(voice->onStartLevelAudio)) << "one greeting";
    }
    // With 200 even draws the standard deviation is about 7, so a margin of 25 is some 3.5
    // deviations and rarely fails by chance.
    EXPECT_NEAR(retries, 100, 25) << "half of the time when both greetings exist";
}

TEST_F(VoiceTest, WithSoundOffNothingPlaysAndPlayOnceEntriesStayPlayable) {
    RagdollAudio* voice = nullptr;
    StartWithScene("Main", [&] { voice = &Voice(-1, false, false); });
    RunFrames(1);
    voice->onHitAudio[0].playOnce = true;
    SfxManager::SetSfxEnabled(false);
    EXPECT_FALSE(voice->PlayRandomAudio(voice->onHitAudio));
    EXPECT_TRUE(voice->onHitAudio[0].CanPlay());
    SfxManager::SetSfxEnabled(true);
    // Sound is back on by now, so the chance of 0 is what refuses; the entry is spent only by the
    // call that really plays.
    voice->onHitAudio[0].rand1 = 0;
    EXPECT_FALSE(voice->PlayRandomAudio(voice->onHitAudio)) << "refused by its chance";
    EXPECT_TRUE(voice->onHitAudio[0].CanPlay());
    voice->onHitAudio[0].rand1 = 1;
    EXPECT_TRUE(voice->PlayRandomAudio(voice->onHitAudio));
    EXPECT_FALSE(voice->PlayRandomAudio(voice->onHitAudio)) << "play-once";
}

}  // namespace
