#pragma once
// A sound in memory: 16-bit samples, mono or stereo. Clips come from WAV files that the build makes from sox
// recipes, or from samples made in code.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"

namespace Engine {

class AudioClip : public Object {
public:
    ~AudioClip() override;

    /// Interleaved when stereo.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int frequency);
    /// A WAV file; null, with a logged error, when it is missing or not a sound. Its samples are read when
    /// first asked for: a game without a speaker keeps the sound's length and never its samples.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// A sound the build made from a recipe, "sounds/<name>.wav" in the variant's folders, most specific first;
    /// loaded once and kept. Null, with a logged error, when there is none.
    static AudioClip* Named(std::string_view name);
    /// Where the built sounds are (the build's folder; VANTOREL_BUILT_CONTENT overrides it).
    static std::filesystem::path BuiltRoot();
    /// A file the build made, `relative` to the built content ("sounds/slap.wav"), looked up in the variant's
    /// folders, most specific first, then at the root; empty when it is in none.
    static std::filesystem::path FindBuilt(std::string_view relative);

    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return frames_; }
    /// Seconds.
    float Length() const { return frequency_ > 0 ? static_cast<float>(Frames()) / static_cast<float>(frequency_) : 0; }
    const std::vector<int16_t>& Samples() const;

    /// The device's buffer, made on first use; 0 without a device.
    uint32_t Buffer() const;

private:
    /// The whole file, decoded now.
    static std::unique_ptr<AudioClip> Decode(const std::filesystem::path& file);

    mutable std::vector<int16_t> samples_;
    mutable std::filesystem::path unread_;  ///< The file whose samples are still to be read; empty once they are.
    size_t frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    mutable uint32_t buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;  ///< The device the buffer was made on.
};

}  // namespace Engine
