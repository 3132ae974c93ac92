// The window, picture and GL libraries are loaded at the first call into them, not with the program.

#include "engine/device/display_libraries.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "tests/support/mapped_files.hpp"

namespace Engine {
namespace {

using Engine::Testing::InAFreshProcess;
using Engine::Testing::Mapped;

/// A mono WAV file of unsigned 8-bit samples, which the window library converts to 16 bits as it reads them.
void WriteEightBitWave(const std::filesystem::path& file, const std::vector<uint8_t>& samples) {
    auto word = [](std::ofstream& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    word(out, 36 + static_cast<uint32_t>(samples.size()), 4);
    out.write("WAVEfmt ", 8);
    word(out, 16, 4);
    word(out, 1, 2);     // PCM
    word(out, 1, 2);     // one channel
    word(out, 8000, 4);  // frames a second
    word(out, 8000, 4);  // bytes a second
    word(out, 1, 2);     // bytes a frame
    word(out, 8, 2);     // bits a sample
    out.write("data", 4);
    word(out, static_cast<uint32_t>(samples.size()), 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
}

TEST(DisplayLibraries, NoneIsLoadedUntilItsFirstCallWhichThenAnswersAsTheLibraryDoes) {
    InAFreshProcess([&] {
        for (const char* library : {"libSDL2-2.0", "libSDL2_image", "libGLESv2", "libX11", "libpulse"}) {
            EXPECT_FALSE(Mapped(library)) << library << " is loaded with the program";
        }
        EXPECT_EQ(DisplayLibraries::Opened(), 0);

        const auto file =
            std::filesystem::temp_directory_path() / ("display-libraries-" + std::to_string(getpid()) + ".wav");
        WriteEightBitWave(file, {0x80, 0xff, 0x00, 0x80, 0xc0});
        const auto clip = AudioClip::Load(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frames(), 5u);
        EXPECT_FALSE(Mapped("libSDL2-2.0")) << "a sound's header is read without the window library";

        // Its samples are read through the window library, which converts them to 16 bits.
        const std::vector<int16_t>& samples = clip->Samples();
        std::filesystem::remove(file);
        ASSERT_EQ(samples.size(), 5u);
        EXPECT_EQ(samples[0], 0);
        EXPECT_GT(samples[1], 32000);
        EXPECT_LT(samples[2], -32000);
        EXPECT_EQ(samples[3], 0);
        EXPECT_GT(samples[4], 16000);
        EXPECT_LT(samples[4], 16500);
        EXPECT_TRUE(Mapped("libSDL2-2.0"));
        EXPECT_EQ(DisplayLibraries::Opened(), 1);
        EXPECT_FALSE(Mapped("libSDL2_image"));
        EXPECT_FALSE(Mapped("libGLESv2"));
    });
}

}  // namespace
}  // namespace Engine
