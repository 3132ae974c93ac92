// Sound heard through the loopback device: pitch, volume, roll-off, delays and the time scale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/type.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace Engine::Testing {
namespace {

// Plays sine clips through an AudioSource into a loopback device and judges the captured stereo
// samples by loudness and pitch. The fixture opens the device before it starts a scene with a
// listener and a speaker; each test then changes the source and runs frames, since sound is
// captured only while frames run. Clips, device and the pitch measurement share this one rate, so
// a count of samples converts directly to seconds.
constexpr int kRate = 44100;

// Makes a mono clip; at the default amplitude its peak is about 16383, far above the loudness of
// 1000 that the tests take as audible.
std::unique_ptr<AudioClip> Sine(float hertz, float seconds, float amplitude = 0.5f) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<int16_t>(amplitude * 32767 * std::sin(2 * kPi * hertz * static_cast<float>(i) / kRate));
    }
    return AudioClip::FromSamples(std::move(samples), 1, kRate);
}

/// Loudness of the left channel.
float Rms(const std::vector<int16_t>& stereo) {
    // Summed as double, because a single square can reach 2^30, beyond what a float holds exactly.
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        sum += double(stereo[i]) * stereo[i];
        ++count;
    }
    // An empty capture counts as silence instead of dividing by zero.
    return count ? static_cast<float>(std::sqrt(sum / count)) : 0;
}

/// Pitch from rising zero crossings of the left channel.
float Hertz(const std::vector<int16_t>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        // Each full wave rises through zero once, so crossings per second are the pitch. In 12
        // frames, 0.2 s, 440 Hz gives about 88 crossings, and one more or less shifts the result
        // by 5 Hz.
        crossings += stereo[i - 2] < 0 && stereo[i] >= 0 ? 1 : 0;
    }
    return static_cast<float>(crossings) / (static_cast<float>(stereo.size() / 2) / kRate);
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes the test body be skipped, so no test runs without its device.
        ASSERT_TRUE(AudioDevice::OpenLoopback(kRate));
        clip = Sine(440, 2);
        StartWithScene("Sound", [this] {
            auto& listener = SceneObject::Create("Listener");
            listener.AddComponent<AudioListener>();
            auto& object = SceneObject::Create("Speaker");
            source = &object.AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->clip = clip.get();
        });
    }
    void TearDown() override {
        AudioDevice::Close();
        EngineTest::TearDown();
    }

    /// What a few frames sound like, after the mix has settled.
    std::vector<int16_t> Listen(int frames = 12) {
        // These two frames add to the time a test uses up: a default call advances playback by 14
        // frames, about 0.23 s.
        RunFrames(2);
        AudioDevice::StartCapture();
        RunFrames(frames);
        return AudioDevice::TakeCapture();
    }

    // Owns the sound; the source is given only a raw pointer to it.
    std::unique_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PitchChangesFrequency) {
    source->Play();
    EXPECT_NEAR(Hertz(Listen()), 440, 15);
    source->pitch = 2;
    EXPECT_NEAR(Hertz(Listen()), 880, 25);
}

TEST_F(AudioTest, VolumeMuteAndListenerVolumeScaleLoudness) {
    source->loop = true;
    source->Play();
    const float full = Rms(Listen());
    ASSERT_GT(full, 1000);
    source->volume = 0.5f;
    EXPECT_NEAR(Rms(Listen()) / full, 0.5f, 0.05f);
    AudioListener::SetVolume(0.5f);
    // The source's volume is still 0.5, and the two multiply: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Rms(Listen()) / full, 0.25f, 0.04f);
    // With the listener back at full volume, the silence below can only come from the mute.
    AudioListener::SetVolume(1);
    source->mute = true;
    EXPECT_LT(Rms(Listen()), 5);
}

TEST_F(AudioTest, LinearRolloffFadesWithDistanceToSilence) {
    source->loop = true;
    source->Play();
    const float near = Rms(Listen());
    source->spatialBlend = 1;
    source->minDistance = 1;
    source->maxDistance = 11;
    struct Case {
        float distance;
        float share;
    };
    // Between the two distances the share is (11 - d) / (11 - 1): 0.5 at 6 m and 0.25 at 8.5 m.
    // Nearer than 1 m it stays 1, beyond 11 m it stays 0.
    for (const Case c : {Case{0.5f, 1}, Case{6, 0.5f}, Case{8.5f, 0.25f}, Case{20, 0}}) {
        source->transform().SetPosition({0, 0, c.distance});
        EXPECT_NEAR(Rms(Listen()) / near, c.share, 0.06f) << c.distance << " m";
    }
}

TEST_F(AudioTest, DelayOffsetAndEndFollowRealTimeWhateverTheTimeScale) {
    Time::SetScale(0);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    AudioDevice::StartCapture();
    RunFrames(24);  // 0.4 s: still waiting.
    EXPECT_LT(Rms(AudioDevice::TakeCapture()), 5);
    // 36 frames have now run, 0.6 s, which is past the delay.
    RunFrames(12);
    EXPECT_GT(Rms(Listen(6)), 1000);
    RunSeconds(2);
    EXPECT_FALSE(source->IsPlaying());  // The 2 s clip ended at time scale 0.

    // Set while stopped, the position is where Play begins; 6 frames later it is 1.5 + 0.1 = 1.6.
    source->SetTime(1.5f);
    source->Play();
    RunFrames(6);
    EXPECT_NEAR(source->Time(), 1.6f, 0.05f);
    source->Pause();
    // Half a second is longer than the 0.4 s left of the clip, so a pause that failed to hold
    // would show in the time.
    RunFrames(30);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1.6f, 0.05f);
    source->UnPause();
    // 40 frames, 0.67 s, outlast the 0.4 s that remained, so the clip has ended by itself.
    RunFrames(40);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingSoundKeepsPlayingAndOneShotsMixOver) {
    auto shortClip = Sine(440, 0.1f);
    source->clip = shortClip.get();
    source->loop = true;
    source->Play();
    // Ten passes of the 0.1 s clip.
    RunSeconds(1);
    EXPECT_TRUE(source->IsPlaying());
    source->loop = false;
    RunSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
    // The one-shot brings its own clip, so it sounds although the source's clip has ended.
    source->PlayOneShot(*clip, 1);
    EXPECT_GT(Rms(Listen(6)), 1000);
}

TEST_F(AudioTest, DeviceWithoutSpeakerIsSilentAndWarnsOnce) {
    AudioDevice::Close();
    setenv("VANTOREL_AUDIO", "none", 1);
    // Read before the first Open, so that the difference counts the warnings of both openings.
    const int warnings = Console::Count(LogType::Warning);
    EXPECT_TRUE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::HasSpeaker());
    AudioDevice::Close();
    EXPECT_TRUE(AudioDevice::Open());
    EXPECT_EQ(Console::Count(LogType::Warning), warnings + 1);
    // Sources made on the earlier device play on this one, and still keep time.
    source->Play();
    RunSeconds(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1, 0.05f);
    // 2.2 s in all, past the end of the 2 s clip.
    RunSeconds(1.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PausedAppHoldsItsSoundAndGoesOnWhereItWas) {
    source->Play();
    RunFrames(30);
    Frame::SetPaused(true);
    const float held = source->Time();
    // Were the clock still running, these 32 frames would move the time on by about 0.53 s.
    EXPECT_LT(Rms(Listen(30)), 5);
    EXPECT_TRUE(source->IsPlaying());  // It will go on.
    EXPECT_NEAR(source->Time(), held, 0.01f);
    Frame::SetPaused(false);
    EXPECT_GT(Rms(Listen(6)), 1000);
    source->Pause();
    // Pausing and resuming the app must not wake a source that was paused on its own.
    Frame::SetPaused(true);
    Frame::SetPaused(false);
    EXPECT_LT(Rms(Listen(6)), 5);  // Paused by itself, it stays paused.
}

TEST_F(AudioTest, RecipeMadeAtBuildTimeLoadsAndPlays) {
    auto beep = AudioClip::Load(std::filesystem::path(TEST_SOUNDS) / "beep.wav");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(beep->Length(), 0.25f, 0.01f);
    EXPECT_EQ(beep->Frequency(), kRate);
    source->clip = beep.get();
    source->Play();
    // The short listen takes 8 frames, 0.13 s, and so ends well within the 0.25 s beep.
    EXPECT_NEAR(Hertz(Listen(6)), 660, 25);
    EXPECT_EQ(AudioClip::Load("/nonexistent/sound.wav"), nullptr);
    // Paths that climb out or are absolute are refused just like an unknown name, with null.
    for (const char* name : {"../../etc/passwd", "/etc/passwd", "", "missing"}) {
        EXPECT_EQ(AudioClip::Named(name), nullptr) << name;
    }
}

// A content file names a sound by its recipe, with or without its folder: it is the clip the build made.
TEST_F(AudioTest, AContentFileFindsASoundByItsRecipesName) {
    // This test's own recipe, built beside it.
    setenv("VANTOREL_BUILT_CONTENT", std::filesystem::path(TEST_SOUNDS).parent_path().c_str(), 1);
    const TypeInfo& clipType = TypeOf<AudioClip>();
    AudioClip* beep = AudioClip::Named("beep");
    ASSERT_NE(beep, nullptr);
    // Compares pointers: both spellings must give the very clip that Named returned, not a second
    // copy.
    EXPECT_EQ(Resources::LoadAsset("sounds/beep", clipType), beep);
    EXPECT_EQ(Resources::LoadAsset("beep", clipType), beep);
    EXPECT_EQ(Resources::LoadAsset("sounds/../beep", clipType), nullptr);
    EXPECT_EQ(Resources::LoadAsset("sounds/missing", clipType), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
