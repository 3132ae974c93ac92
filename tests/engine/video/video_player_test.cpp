// Clips played on the virtual clock: every picture shown once, in order, the end reported once per lap, stop and
// mute, and real time that goes on while the game's time scale is 0.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/video/ffmpeg_library.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "tests/support/engine_test.hpp"

namespace Engine::Testing {
namespace {

// The test clip: 64×48, 12 pictures a second, one second red then one second blue, over a 440 Hz tone.
const std::filesystem::path kHalves = std::filesystem::path(TEST_CLIPS) / "halves.mp4";
constexpr int kRate = 44100;

float Rms(const std::vector<int16_t>& stereo) {
    double sum = 0;
    for (const int16_t sample : stereo) {
        sum += double(sample) * sample;
    }
    return stereo.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(stereo.size())));
}

class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::OpenLoopback(kRate));
        clip = VideoClip::Load(kHalves);
        ASSERT_NE(clip, nullptr);
        StartWithScene("Video", [this] {
            SceneObject::Create("Listener").AddComponent<AudioListener>();
            player = &SceneObject::Create("Screen").AddComponent<VideoPlayer>();
            player->playOnAwake = false;
            player->loopPointReached.Add([this](VideoPlayer&) { ++ends; });
            player->SetClip(clip.get());
        });
    }
    void TearDown() override {
        AudioDevice::Close();
        EngineTest::TearDown();
    }

    /// Runs frames one by one, noting each new picture shown and its colour at the centre.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            if (player->Frame() >= 0 && (shown.empty() || shown.back() != player->Frame())) {
                shown.push_back(player->Frame());
                const Color32 centre = player->CurrentFrame()->GetPixel(32, 24);
                blue.push_back(centre.b > 200 && centre.r < 60);
            }
        }
    }

    std::unique_ptr<VideoClip> clip;
    VideoPlayer* player = nullptr;
    int ends = 0;
    std::vector<int64_t> shown;
    std::vector<bool> blue;
};

TEST_F(VideoPlayerTest, ClipHeaderTellsSizeRateLengthAndSound) {
    EXPECT_EQ(clip->Width(), 64);
    EXPECT_EQ(clip->Height(), 48);
    EXPECT_DOUBLE_EQ(clip->FrameRate(), 12);
    EXPECT_EQ(clip->FrameCount(), 24);
    EXPECT_NEAR(clip->Length(), 2.0, 1e-9);
    EXPECT_TRUE(clip->HasAudio());
    EXPECT_EQ(VideoClip::Load("no/such/clip.mp4"), nullptr);
}

TEST_F(VideoPlayerTest, PlaysEveryPictureInOrderAndEndsOnceOnTheLastOne) {
    player->Play();
    Watch(150);  // 2.5 s.
    ASSERT_EQ(shown.size(), 24u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], static_cast<int64_t>(i));
        EXPECT_EQ(blue[i], i >= 12) << "picture " << i;
    }
    EXPECT_EQ(player->FramesShown(), 24);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 23);  // The last picture stays.
}

TEST_F(VideoPlayerTest, EndComesAfterTheLastPictureHasHadItsTime) {
    player->Play();
    RunSeconds(1.95);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player->Frame(), 23);
    RunSeconds(0.1);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAndReportsEachLap) {
    player->isLooping = true;
    player->Play();
    Watch(60 * 5 + 10);  // Five seconds: two laps and a half.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_GE(shown.size(), 48u + 6u);
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(shown[i], static_cast<int64_t>(i % 24)) << "shown " << i;
    }
}

TEST_F(VideoPlayerTest, RealTimeDrivesItWhileTheGameIsFrozen) {
    Time::SetScale(0);
    player->Play();
    RunSeconds(1.5);
    EXPECT_GE(player->Frame(), 17);
    RunSeconds(1);
    EXPECT_EQ(ends, 1);
    Time::SetScale(1);
}

TEST_F(VideoPlayerTest, StopGoesBackToTheStartAndPauseHolds) {
    player->Play();
    RunSeconds(0.5);
    player->Pause();
    const int64_t held = player->Frame();
    RunSeconds(1);
    EXPECT_EQ(player->Frame(), held);
    player->Play();
    RunSeconds(0.25);
    EXPECT_GT(player->Frame(), held);

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);
    RunSeconds(3);
    EXPECT_EQ(ends, 0);  // A stopped clip never reaches its end.
    player->Play();
    RunFrames(1);
    EXPECT_EQ(player->Frame(), 0);
}

TEST_F(VideoPlayerTest, SoundPlaysAlongAndMuteSilencesItWithoutStoppingThePictures) {
    player->Play();
    RunFrames(6);
    AudioDevice::StartCapture();
    RunFrames(12);
    const float loud = Rms(AudioDevice::TakeCapture());
    EXPECT_GT(loud, 1000);

    player->SetMute(true);
    RunFrames(2);
    const int64_t before = player->Frame();
    AudioDevice::StartCapture();
    RunFrames(12);
    EXPECT_LT(Rms(AudioDevice::TakeCapture()), 5);
    EXPECT_GT(player->Frame(), before);

    player->SetMute(false);
    RunFrames(2);
    AudioDevice::StartCapture();
    RunFrames(12);
    EXPECT_GT(Rms(AudioDevice::TakeCapture()), 1000);
}

TEST_F(VideoPlayerTest, SilentModeDecodesNoSound) {
    player->audioOutputMode = VideoAudioOutputMode::None;
    player->Play();
    RunFrames(10);
    EXPECT_EQ(player->GetComponent<AudioSource>(), nullptr);
}

TEST_F(VideoPlayerTest, AddressPlaysOnAwakeIntoItsTargetAtTheTargetsSize) {
    RenderTexture target(50, 30);  // Wider than the clip, and rows of no even length.
    int prepared = 0;
    auto& second = SceneObject::Create("Square").AddComponent<VideoPlayer>();
    second.targetTexture = &target;
    second.aspectRatio = VideoAspectRatio::FitInside;
    second.audioOutputMode = VideoAudioOutputMode::None;
    second.prepareCompleted.Add([&](VideoPlayer&) { ++prepared; });
    second.SetUrl("file://" + std::filesystem::absolute(kHalves).string());  // Plays at once: it plays on awake.
    RunFrames(2);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(second.Width(), 64);
    const Texture2D* picture = second.CurrentFrame();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 50);
    ASSERT_EQ(picture->Height(), 30);
    // 64×48 fits 50×30 as 40×30, with clear bars of 5 pixels at the sides.
    EXPECT_EQ(picture->GetPixel(2, 15), (Color32{0, 0, 0, 0}));
    EXPECT_GT(picture->GetPixel(25, 15).r, 200);
    EXPECT_GT(picture->GetPixel(44, 29).r, 200);
    EXPECT_EQ(picture->GetPixel(47, 15), (Color32{0, 0, 0, 0}));
}

TEST_F(VideoPlayerTest, EndHandlerThatSetsTheNextClipPlaysItFromItsFirstPicture) {
    // As a square of promotions does: each end puts the next creative on the same player.
    player->playOnAwake = true;
    player->loopPointReached.Add([](VideoPlayer& ended) { ended.SetUrl(kHalves.string()); });
    player->Play();
    Watch(60 * 2 + 30);  // The first clip and a quarter of the second.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_GT(shown.size(), 24u);
    EXPECT_EQ(shown[23], 23);
    EXPECT_EQ(shown[24], 0);

    // Destroyed while its worker decodes: nothing is left waiting.
    Destroy(player->object());
    RunFrames(2);
}

TEST_F(VideoPlayerTest, MissingFileRaisesTheErrorAndDoesNotPlay) {
    std::string why;
    player->errorReceived.Add([&](VideoPlayer&, const std::string& text) { why = text; });
    player->SetUrl("file:///no/such%20clip.mp4");
    player->Play();
    RunFrames(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NE(why.find("/no/such clip.mp4"), std::string::npos) << why;
}

// A built clip is looked up by name where the cross-promotion only asks whether it is there: the video libraries
// are loaded, and the header read, when a figure of the clip is first asked for.
TEST(BuiltVideoClip, IsFoundWithoutTheVideoLibrariesAndReadsItsHeaderWhenFirstAsked) {
    if (Video::FfmpegLoaded()) {
        GTEST_SKIP() << "a test before it in this process loaded the video libraries";
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantorel-built-clips-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "videos");
    std::filesystem::copy_file(kHalves, root / "videos" / "halves.mp4",
                               std::filesystem::copy_options::overwrite_existing);
    setenv("VANTOREL_BUILT_CONTENT", root.c_str(), 1);

    VideoClip* clip = VideoClip::Named("halves");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(VideoClip::Named("halves"), clip) << "found once and kept";
    EXPECT_EQ(VideoClip::Named("absent"), nullptr);
    EXPECT_FALSE(Video::FfmpegLoaded());

    EXPECT_EQ(clip->Width(), 64);
    EXPECT_TRUE(Video::FfmpegLoaded());
    EXPECT_EQ(clip->Height(), 48);
    EXPECT_DOUBLE_EQ(clip->FrameRate(), 12);
    EXPECT_NEAR(clip->Length(), 2.0, 1.0 / 12);
    EXPECT_TRUE(clip->HasAudio());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Engine::Testing
