/*
 * Tests the sound manager through the loopback device: starting and looping, muting single ids,
 * the stored switches, the pitch rule and the random hit and coin sounds. Start builds a manager
 * with a chosen number of ids, runs a frame so that the sources exist, and puts a tone into each.
 * The tests then drive the manager by id and read volume, pitch, loop and playing state back from
 * the sources. The gameplay and wheel flags are static, so tests set them directly.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Clip = SfxManager::ClipType;
using Engine::SceneObject;

class SfxManagerTest : public PresentationTesting::PresentationTest {
protected:
    /// A scene whose manager has `count` ids, each with a two-second sound.
    SfxManager& Start(int count = SfxManager::kClipTypeCount) {
        StartWithScene("Main", [count] {
            auto& object = SceneObject::Create("Sound");
            auto& manager = object.AddComponent<SfxManager>();
            manager.clips.assign(static_cast<size_t>(count), "");
            auto& on = SceneObject::Create("SfxOn");
            auto& off = SceneObject::Create("SfxOff");
            manager.sfxOnObject = {&on};
            manager.sfxOffObject = {&off};
        });
        RunFrames(1);
        SfxManager* manager = SfxManager::Instance();
        // The tones go in after the frame because SourceOf has to return a source by then. Two
        // seconds is long enough for a sound started just before a check to be still playing.
        for (int id = 0; id < count; ++id) {
            manager->SourceOf(static_cast<Clip>(id))->clip = &Tone(2);
        }
        return *manager;
    }
    // Dereferences without a check, so it is only for ids below the count given to Start.
    static Engine::AudioSource& Source(SfxManager& manager, Clip clip) { return *manager.SourceOf(clip); }
};

TEST_F(SfxManagerTest, EveryIdHasItsOwnSourceAndTheOneShotRestartsPlainly) {
    SfxManager& sound = Start();
    sound.PlaySound(Clip::engineLoop, 0.3f, 1.5f, 0, 0.5f, true);
    RunFrames(1);
    EXPECT_TRUE(sound.IsPlaying(Clip::engineLoop));
    EXPECT_FALSE(sound.IsPlaying(Clip::boostLoop)) << "ids never share a source";

    // A plain call takes over the running loop and puts every setting back to its default: volume
    // from 0.3 to 1, pitch from 1.5 to 1, loop off.
    sound.PlaySound(Clip::engineLoop);
    const auto& source = Source(sound, Clip::engineLoop);
    EXPECT_TRUE(sound.IsPlaying(Clip::engineLoop));
    EXPECT_FALSE(source.loop);
    EXPECT_FLOAT_EQ(source.volume, 1);
    EXPECT_FLOAT_EQ(source.pitch, 1);
}

TEST_F(SfxManagerTest, ALoopThatRunsIsLeftAloneAndAOneShotRestarts) {
    SfxManager& sound = Start();
    sound.PlaySound(Clip::skidmarksLoop, 0.4f, 1, 0, 0, true);
    // Asking for a loop that already runs changes nothing, not even the volume, which stays at
    // 0.4.
    sound.PlaySound(Clip::skidmarksLoop, 0.9f, 2, 0, 0, true);
    EXPECT_FLOAT_EQ(Source(sound, Clip::skidmarksLoop).volume, 0.4f);

    sound.PlaySound(Clip::skidmarksLoop, 0.9f, 2, 0, 0, false);
    EXPECT_FLOAT_EQ(Source(sound, Clip::skidmarksLoop).volume, 0.9f);
    EXPECT_FALSE(Source(sound, Clip::skidmarksLoop).loop);
}

TEST_F(SfxManagerTest, UnavailableIdsDoNothing) {
    // Ten ids put burnout past the end, while flag lies within them and has a source that can be
    // emptied.
    SfxManager& sound = Start(10);
    sound.SourceOf(Clip::flag)->clip = nullptr;
    sound.IgnoreClipType(Clip::buttonDown, false);
    // One id without a clip, one ignored, one past the ten sources, and two values that are
    // outside the list on either side.
    for (const Clip clip :
         {Clip::flag, Clip::buttonDown, Clip::burnout, static_cast<Clip>(-1), static_cast<Clip>(400)}) {
        SCOPED_TRACE(static_cast<int>(clip));
        sound.PlaySound(clip);
        sound.PlaySoundLoop(clip, 2, 1);
        EXPECT_FALSE(sound.IsClipAvailable(clip));
        EXPECT_FALSE(sound.IsPlaying(clip));
        // A pitch must come back even where there is no source to ask: the normal 1.
        EXPECT_FLOAT_EQ(sound.GetSoundPitch(clip), 1);
    }
}

TEST_F(SfxManagerTest, IgnoringTwiceListsOnceAndUnignoringOnlyPlaysWhenAsked) {
    SfxManager& sound = Start();
    sound.PlaySoundLoop(Clip::flyLoop);
    sound.IgnoreClipType(Clip::flyLoop, true);
    // The second call must not add a second entry, or the single unignore further down would leave
    // the id muted.
    sound.IgnoreClipType(Clip::flyLoop, true);
    EXPECT_EQ(sound.ignoringClips.size(), 1u);
    EXPECT_FALSE(Source(sound, Clip::flyLoop).IsPlaying()) << "stopped before it was muted";

    sound.UnignoreClipType(Clip::coin, true, 1, 1, 0, 0, false);
    EXPECT_TRUE(sound.IsPlaying(Clip::coin)) << "an id that was not ignored only plays";
    // The flag after the id decides about playing: with false the id leaves the list and stays
    // silent.
    sound.UnignoreClipType(Clip::flyLoop, false, 1, 1, 0, 0, true);
    EXPECT_TRUE(sound.ignoringClips.empty());
    EXPECT_FALSE(sound.IsPlaying(Clip::flyLoop));
}

TEST_F(SfxManagerTest, AFreshInstallIsOnAndStoresNothingUntilASwitchChanges) {
    SfxManager& sound = Start();
    EXPECT_TRUE(SfxManager::SfxEnabled());
    EXPECT_TRUE(SfxManager::MusicEnabled());
    EXPECT_FALSE(Engine::Store::HasKey("sfxEnabled"));
    EXPECT_FALSE(Engine::Store::HasKey("musicEnabled"));

    int raised = 0;
    SfxManager::SwitchAudioStateEvent.Add([&] { ++raised; });
    sound.SwitchMusicEnabled();
    // The default of -5 can't be mistaken for a stored value, so a 0 here was really written.
    EXPECT_EQ(Engine::Store::GetInt("musicEnabled", -5), 0);
    EXPECT_FALSE(Engine::Store::HasKey("sfxEnabled"));
    EXPECT_EQ(raised, 1);
}

TEST_F(SfxManagerTest, EffectsOffKeepsLoopsRunningSilentlyAndRemembersVolumes) {
    SfxManager& sound = Start();
    GameManager::inGameplay = true;
    sound.PlaySoundLoop(Clip::engineLoop);
    // The volume goes 0.6, then 0 while effects are off, then 0.8 on return: the value set during
    // the silence replaces the one from before it.
    sound.SetSoundVolume(Clip::engineLoop, 0.6f, false);

    sound.SwitchSoundEnabled();
    EXPECT_FALSE(SfxManager::SfxEnabled());
    EXPECT_EQ(Engine::Store::GetInt("sfxEnabled", -5), 0);
    EXPECT_FALSE(SceneObject::FindNamed("SfxOn")) << "the on picture is hidden";
    EXPECT_TRUE(SceneObject::FindNamed("SfxOff"));
    // The loop has to go on running while silent, so that switching effects back on needs only its
    // volume.
    sound.StopSound(Clip::engineLoop);
    sound.PlaySound(Clip::crashCoins);
    EXPECT_TRUE(sound.IsPlaying(Clip::engineLoop)) << "stopping is a no-op while effects are off";
    EXPECT_FALSE(sound.IsPlaying(Clip::crashCoins));
    EXPECT_FLOAT_EQ(Source(sound, Clip::engineLoop).volume, 0);
    sound.SetSoundVolume(Clip::engineLoop, 0.8f, false);
    EXPECT_FLOAT_EQ(Source(sound, Clip::engineLoop).volume, 0) << "only remembered";

    sound.SwitchSoundEnabled();
    EXPECT_FLOAT_EQ(Source(sound, Clip::engineLoop).volume, 0.8f);
    // PlaySound does nothing while effects are off, so the click has to come after the switch has
    // taken effect.
    EXPECT_TRUE(sound.IsPlaying(Clip::buttonDown)) << "the switch clicks";
    EXPECT_EQ(Engine::Store::GetInt("sfxEnabled", -5), 1);
}

TEST_F(SfxManagerTest, PitchChangesOnlyInRunsOnTheWheelInTwoGamesOrWhenForced) {
    struct Case {
        const char* game;
        bool force;
        bool inGameplay;
        bool wheel;
        bool changes;
    };
    // Marvesh needs one of three reasons: force, a run or the wheel. Dravello and Lunaveth change
    // the pitch without any, and Torvik shows that this does not hold for every other game.
    const Case cases[] = {
        {"Marvesh", false, false, false, false}, {"Marvesh", true, false, false, true},
        {"Marvesh", false, true, false, true},   {"Marvesh", false, false, true, true},
        {"Dravello", false, false, false, true}, {"Lunaveth", false, false, false, true},
        {"Torvik", false, false, false, false},
    };
    SfxManager& sound = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + (c.force ? " forced" : "") + (c.inGameplay ? " run" : "") +
                     (c.wheel ? " wheel" : ""));
        SetVariant(c.game);
        GameManager::inGameplay = c.inGameplay;
        FortuneWheelPopup::IsShowed = c.wheel;
        // A fresh one-shot puts the pitch back to 1, so the 1.7 of one case can't pass for a
        // change in the next.
        sound.PlaySound(Clip::engineLoop, 1, 1, 0, 0, false);
        sound.SetSoundPitch(Clip::engineLoop, 1.7f, c.force);
        EXPECT_FLOAT_EQ(sound.GetSoundPitch(Clip::engineLoop), c.changes ? 1.7f : 1.0f);
    }
    GameManager::inGameplay = false;
    FortuneWheelPopup::IsShowed = false;
    sound.StopSound(Clip::engineLoop);
    // Forced, so the rule on games and runs is met and only the stopped sound can hold the pitch
    // at 1.
    sound.SetSoundPitch(Clip::engineLoop, 1.7f, true);
    EXPECT_FLOAT_EQ(sound.GetSoundPitch(Clip::engineLoop), 1) << "a sound that does not play keeps its pitch";
}

TEST_F(SfxManagerTest, RagdollHitsComeFromTheSevenHitsOnly) {
    SfxManager& sound = Start();
    std::vector<int> played(SfxManager::kClipTypeCount, 0);
    // With equal chances, a given hit stays out of 300 draws with a probability of (6/7)^300,
    // about 1e-20, so all seven can be expected to turn up.
    for (int i = 0; i < 300; ++i) {
        sound.PlayRagdollHit(0.5f);
        for (int id = 0; id < SfxManager::kClipTypeCount; ++id) {
            if (sound.IsPlaying(static_cast<Clip>(id))) {
                ++played[static_cast<size_t>(id)];
                // Stopped at once, or the two-second tone would be counted again in the following
                // rounds.
                Source(sound, static_cast<Clip>(id)).Stop();
            }
        }
    }
    for (int id = 0; id < SfxManager::kClipTypeCount; ++id) {
        const bool hit = id >= static_cast<int>(Clip::ragdollHit1) && id <= static_cast<int>(Clip::ragdollHit7);
        EXPECT_EQ(played[static_cast<size_t>(id)] > 0, hit) << "id " << id;
    }
}

TEST_F(SfxManagerTest, TossingCoinsClinksUntilStoppedAndStartsOnceWhileHeld) {
    SfxManager& sound = Start();
    auto& coin = Source(sound, Clip::coin);
    sound.PlayTossingCoins(1);
    int clinks = 0;
    // 180 frames are 3 s, well past the one second asked for, so clinks that failed to end would
    // break the upper bound.
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        if (coin.IsPlaying()) {
            ++clinks;
            // Stopping the tone makes each clink count once and not once for each frame it sounds.
            coin.Stop();
        }
    }
    // With a first clink at the start, gaps of 0.3 s give 4 (0, 0.3, 0.6, 0.9) and gaps of 0.2 s
    // give 6 (0 to 1.0).
    EXPECT_GE(clinks, 4) << "a clink every 0.2 to 0.3 s for a second";
    EXPECT_LE(clinks, 6);
    EXPECT_TRUE(sound.IsTossingCoins()) << "the handle stays after the sequence ran out";

    sound.PlayTossingCoins(1);
    RunSeconds(1);
    EXPECT_FALSE(coin.IsPlaying()) << "no new sequence while the handle is held";
    // Only this call gives up the handle, so it must come before a new toss even when the old one
    // has long run out.
    sound.StopTossingCoinsAudio();
    sound.PlayTossingCoins(1);
    RunSeconds(0.5);
    EXPECT_TRUE(coin.IsPlaying());
}

}  // namespace
