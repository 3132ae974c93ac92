// The OpenAL side of sound: the device (real, silent or loopback), clips' buffers, sources and the listener.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/asset_finder.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_ENUM(RolloffMode, Logarithmic, Linear);
ENGINE_TYPE(AudioClip, Object);
ENGINE_TYPE(AudioSource, Component,
            FIELDS(clip, volume, pitch, loop, mute, playOnAwake, spatialBlend, minDistance, maxDistance, rolloffMode));
ENGINE_TYPE(AudioListener, Component);

namespace {

// One instance, reached through D(), carries the state shared by the device, clips, sources and
// listener. `device` and `context` are set together by MakeCurrent and cleared together by Close,
// so a non-null `device` is what counts as open. Volume and pause live here rather than in OpenAL,
// so they can be set with no device and survive a change of device.
struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool speaker = false;
    int frequency = 44100;
    double owed = 0;  ///< Frames of real time not yet mixed.
    bool capturing = false;
    std::vector<int16_t> captured;
    std::vector<int16_t> scratch;
    // An extension function fetched at run time by OpenLoopback; Render does nothing while it is
    // null.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // Whether each source may have its own distance curve. Without the extension, Sync leaves the
    // curve alone and the context's linear one applies to all sources.
    bool perSourceModel = false;
    float volume = 1;
    bool paused = false;
    bool warned = false;
    // Counts the contexts made so far; the first is 1. OpenAL ids mean something only within the
    // device that made them, and a new device may hand out the same numbers again. Clips and
    // sources store the generation beside their ids and treat an id as dead when the two differ.
    // It must never go back, so Reset leaves it alone.
    uint64_t generation = 0;
};

// A function-local static is built on first use, so code that runs during static initialisation
// can reach it in any order.
Device& D() {
    static Device device;
    return device;
}

// Enabled sources only, as non-owning pointers: OnEnable adds, OnDisable and the destructor
// remove. Close, Update and SetPause walk this list, so a source missing from it gets no settings,
// no delay countdown and no pause.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

/// Whether this machine has anything to play on, asked without waking the sound system (which prints its own
/// complaints when there is nothing).
bool SpeakerLikely() {
    // This choice comes first, so "none" gives silence even when a sound server or card is
    // present.
    if (const char* choice = std::getenv("VANTOREL_AUDIO"); choice && std::string(choice) == "none") {
        return false;
    }
    if (std::getenv("PULSE_SERVER")) {
        return true;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // The error_code overload keeps an unreadable folder from throwing; it just counts as not
        // found. With a runtime folder of /run/user/1000 the socket looked for is
        // /run/user/1000/pulse/native.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", error)) {
            return true;
        }
    }
    std::error_code error;
    return std::filesystem::exists("/dev/snd/controlC0", error);
}

// Takes over `device`: on failure it is closed here, so callers must not close it again.
// D().device is set only once the context is current, so a failed try leaves the system counted as
// closed.
bool MakeCurrent(ALCdevice* device, const ALCint* attributes) {
    auto& d = D();
    d.context = alcCreateContext(device, attributes);
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (d.context) {
            alcDestroyContext(d.context);
        }
        alcCloseDevice(device);
        d.context = nullptr;
        return false;
    }
    d.device = device;
    ++d.generation;
    // The fallback curve for when sources cannot choose their own. With the extension, the
    // alEnable below makes OpenAL read each source's AL_DISTANCE_MODEL instead.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    d.perSourceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (d.perSourceModel) {
        alEnable(AL_SOURCE_DISTANCE_MODEL);
    }
    // A new context starts at full gain, so a volume set earlier, perhaps with no device open, has
    // to be applied again.
    alListenerf(AL_GAIN, d.volume);
    return true;
}

}  // namespace

// ---- Device ----------------------------------------------------------------------------------------------------

bool AudioDevice::Open() {
    // Keeps whatever device is open, loopback included. Otherwise it tries the speaker and falls
    // back to a loopback device, on which sounds still advance and end although nobody hears them.
    // The warning is given once until Reset.
    auto& d = D();
    if (d.device) {
        return true;
    }
    if (SpeakerLikely()) {
        if (ALCdevice* device = alcOpenDevice(nullptr); device && MakeCurrent(device, nullptr)) {
            d.speaker = true;
            d.loopback = false;
            return true;
        }
    }
    if (!d.warned) {
        Console::Warning("No sound device: the game plays in silence.");
        d.warned = true;
    }
    return OpenLoopback();
}

bool AudioDevice::OpenLoopback(int frequency) {
    auto& d = D();
    if (d.device) {
        Close();
    }
    // Loopback is an OpenAL extension, so its functions are looked up by name; the null device
    // asks for them before any device exists.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    d.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !d.render) {
        Console::Error("The sound library has no loopback device; sounds do not keep time.");
        return false;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        return false;
    }
    // Pairs of key and value, ended by 0. The format must stay 16-bit stereo because Render sizes
    // its buffer for two int16_t per frame, and the frequency must equal D().frequency because
    // Update turns seconds into frames with it.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, frequency, 0};
    if (!MakeCurrent(device, attributes)) {
        return false;
    }
    d.loopback = true;
    d.speaker = false;
    d.frequency = frequency;
    // Time owed to a former device must not be mixed on the new one as a burst.
    d.owed = 0;
    return true;
}

// The sources are stopped first, while the context is still current and their ids can be deleted.
// The context is then released before it is destroyed, and the device is closed last. Volume,
// pause and captured samples are kept; Reset is what clears them.
void AudioDevice::Close() {
    auto& d = D();
    for (AudioSource* source : Sources()) {
        source->Stop();  // Ids made on this device go with it; sources make new ones on the next.
    }
    alcMakeContextCurrent(nullptr);
    if (d.context) {
        alcDestroyContext(d.context);
    }
    if (d.device) {
        alcCloseDevice(d.device);
    }
    d.context = nullptr;
    d.device = nullptr;
}

void AudioDevice::Reset() {
    Close();
    auto& d = D();
    d.warned = false;
    d.capturing = false;
    d.captured.clear();
    d.volume = 1;
    d.paused = false;
}

bool AudioDevice::IsOpen() {
    return D().device != nullptr;
}

uint64_t AudioDevice::Generation() {
    return D().generation;
}
bool AudioDevice::HasSpeaker() {
    return D().speaker;
}
int AudioDevice::Frequency() {
    return D().frequency;
}

// Mixes `frames` sample frames, which is what moves sounds forward on a loopback device: without
// these calls they would stand still. Two samples per frame, so 736 frames fill 1472 entries of
// `scratch`. A speaker device mixes by itself, and the call returns at once.
void AudioDevice::Render(int frames) {
    auto& d = D();
    if (!d.loopback || !d.render || frames <= 0) {
        return;
    }
    d.scratch.resize(static_cast<size_t>(frames) * 2);
    d.render(d.device, d.scratch.data(), frames);
    if (d.capturing) {
        d.captured.insert(d.captured.end(), d.scratch.begin(), d.scratch.end());
    }
}

void AudioDevice::StartCapture() {
    D().capturing = true;
    D().captured.clear();
}

// Hands over the samples gathered so far and leaves an empty buffer. Capturing stays on, so a
// later call returns what was mixed since this one.
std::vector<int16_t> AudioDevice::TakeCapture() {
    return std::exchange(D().captured, {});
}

// Runs once per frame. The listener and the sources are brought up to date before Render, so a
// loopback mix hears this frame's positions and settings. With several listeners enabled, the one
// enabled first is used.
void AudioDevice::Update(double realSeconds) {
    auto& d = D();
    if (!d.device) {
        return;
    }
    if (!Listeners().empty()) {
        const Transform& t = Listeners().front()->transform();
        const Vec3 p = t.Position();
        const Vec3 f = t.Forward();
        const Vec3 u = t.Up();
        // OpenAL is right-handed: z is mirrored so that left stays left.
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    const auto sources = Sources();  // Sources may stop, and so leave the list, while syncing.
    for (AudioSource* source : sources) {
        source->Sync(realSeconds);
    }
    if (d.loopback) {
        // Only whole frames can be mixed, so the fraction is carried over. At 44100 Hz a step of
        // 0.0167 s owes 736.47 frames: 736 are mixed and 0.47 waits for the next update. Dropping
        // it would make sounds slowly lag behind real time.
        d.owed += realSeconds * d.frequency;
        const int frames = static_cast<int>(d.owed);
        d.owed -= frames;
        Render(frames);
    }
}

// ---- Clip ------------------------------------------------------------------------------------------------------

AudioClip::~AudioClip() {
    // The id is deleted only on the device that made it. After a reopen the same number could
    // belong to another clip's buffer.
    if (buffer_ && AudioDevice::IsOpen() && bufferDevice_ == AudioDevice::Generation()) {
        alDeleteBuffers(1, &buffer_);
    }
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->samples_ = std::move(samples);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->frequency_ = frequency;
    // Whole frames only: 7 samples in stereo give 3 frames.
    clip->frames_ = clip->samples_.size() / static_cast<size_t>(clip->channels_);
    return clip;
}

namespace {

/// What a plain PCM WAV file's header tells without reading its samples.
struct WaveHeader {
    int channels = 0;
    int frequency = 0;
    size_t frames = 0;
};

// Reads up to 4 bytes, lowest first, whatever the machine's own byte order. The bytes 44 AC 00 00
// give 0xAC44, which is 44100.
uint32_t LittleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

/// Only integer PCM of 8 to 32 bits is read this way; anything else is decoded whole at once.
std::optional<WaveHeader> ReadWaveHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WaveHeader header;
    int bits = 0;
    unsigned char chunk[8];
    // Walks the chunks, each an 8-byte head of name and size followed by its body, until "data" is
    // found. Unknown chunks are skipped. A "data" chunk before "fmt " finds the channels still 0
    // and is refused, which sends the file to Decode.
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const uint32_t size = LittleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format)) {
                return std::nullopt;
            }
            if (LittleEndian(format, 2) != 1) {
                return std::nullopt;  // Not integer PCM.
            }
            header.channels = static_cast<int>(LittleEndian(format + 2, 2));
            header.frequency = static_cast<int>(LittleEndian(format + 4, 4));
            bits = static_cast<int>(LittleEndian(format + 14, 2));
            // Skips the rest of a longer format chunk. RIFF pads bodies to an even length, and the
            // pad byte is not counted in the size: a size of 18 skips 2 bytes, a size of 17 skips
            // 1 and the pad.
            in.seekg(static_cast<std::streamoff>(size - sizeof format + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (header.channels < 1 || header.frequency < 1 || bits < 8 || bits > 32 || bits % 8 != 0) {
                return std::nullopt;
            }
            // The byte count over the bytes per frame. In 16-bit stereo a frame is 2 * 16 / 8 = 4
            // bytes, so 176400 bytes are 44100 frames.
            header.frames = size / static_cast<size_t>(header.channels * bits / 8);
            return header;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    const auto header = ReadWaveHeader(file);
    if (!header) {
        return Decode(file);  // Logs why it is not a sound, or reads the forms the header reader leaves alone.
    }
    auto clip = std::make_unique<AudioClip>();
    // The same clamp as in Decode, so the count known now matches the samples that come later. The
    // frame count needs no change, as folding channels together keeps the number of frames.
    clip->channels_ = std::clamp(header->channels, 1, 2);
    clip->frequency_ = header->frequency;
    clip->frames_ = header->frames;
    clip->unread_ = file;
    clip->SetName(file.stem().string());
    return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!unread_.empty()) {
        const auto whole = Decode(unread_);
        // Cleared whether or not decoding worked, so the file is tried once. After a failure the
        // samples stay empty, while the length from the header remains.
        unread_.clear();
        if (whole) {
            samples_ = std::move(whole->samples_);
        }
    }
    return samples_;
}

// Reads the file through SDL and converts it to 16-bit samples in the machine's byte order, with
// one or two channels. Source and target rates are the same, so nothing is resampled and the clip
// keeps the file's frequency.
std::unique_ptr<AudioClip> AudioClip::Decode(const std::filesystem::path& file) {
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wave, &data, &length)) {
        Console::Error("The sound {} does not load: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT convert;
    const int channels = std::clamp(static_cast<int>(wave.channels), 1, 2);
    SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                      wave.freq);
    // SDL converts in place and may need more room on the way than the input takes, so the buffer
    // is `len_mult` times the length.
    std::vector<uint8_t> bytes(static_cast<size_t>(length) * std::max(1, convert.len_mult));
    std::copy_n(data, length, bytes.begin());
    SDL_FreeWAV(data);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        Console::Error("The sound {} is in a form that cannot be played.", file.string());
        return nullptr;
    }
    // `len_cvt` is filled in by the conversion, so when none was needed the original length is the
    // one to use.
    const size_t converted = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
    std::vector<int16_t> samples(converted / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    auto clip = FromSamples(std::move(samples), channels, wave.freq);
    clip->SetName(file.stem().string());
    return clip;
}

std::filesystem::path AudioClip::BuiltRoot() {
    if (const char* root = std::getenv("VANTOREL_BUILT_CONTENT"); root && *root) {
        return root;
    }
    return VANTOREL_BUILT_CONTENT_DIR;
}

// The resource folders are tried in the order Resources::Folders() gives and the bare root last,
// so a file in an earlier folder hides one of the same name further on.
std::filesystem::path AudioClip::FindBuilt(std::string_view relative) {
    std::vector<std::filesystem::path> places;
    for (const std::string& folder : Resources::Folders()) {
        places.push_back(BuiltRoot() / folder / relative);
    }
    places.push_back(BuiltRoot() / relative);
    for (auto& place : places) {
        std::error_code error;
        if (std::filesystem::exists(place, error)) {
            return place;
        }
    }
    return {};
}

namespace {
// A sound named in a content file ("sounds/slap" or "slap") is the one the build made from that recipe.
Object* FindSound(std::string_view name) {
    constexpr std::string_view folder = "sounds/";
    if (name.starts_with(folder)) {
        name.remove_prefix(folder.size());
    }
    return AudioClip::Named(name);
}
// The comma expression registers the finder while this constant is being initialised, so sounds
// can be found by name without a set-up call. The value itself is not read.
[[maybe_unused]] const bool kSoundsInContent = (Content::SetAssetFinder(typeid(AudioClip), &FindSound), true);
}  // namespace

// The map owns the clips for the rest of the run, and callers get a plain pointer they must not
// delete. A miss is stored too, as null, so its error is logged once and the file is not searched
// for again. Names refused below are not stored and log each time.
AudioClip* AudioClip::Named(std::string_view name) {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    if (const auto found = clips.find(name); found != clips.end()) {
        return found->second.get();
    }
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
        Console::Error("\"{}\" is not a sound name: names stay inside the sounds folders.", name);
        return nullptr;
    }
    const std::string file = "sounds/" + std::string(name) + ".wav";
    std::unique_ptr<AudioClip> clip;
    if (const auto place = FindBuilt(file); !place.empty()) {
        clip = Load(place);
    }
    if (!clip) {
        Console::Error("There is no sound named {} (looked for {} in the built content).", name, file);
    }
    // Taken before the move, which leaves `clip` empty.
    AudioClip* result = clip.get();
    clips.emplace(std::string(name), std::move(clip));
    return result;
}

// Uploads the samples at most once per device. After a device change the stored id is overwritten,
// not deleted, since it went with the old device. This is also the point where a clip made by Load
// first reads its samples, so the first play of a sound costs a decode.
uint32_t AudioClip::Buffer() const {
    if (!AudioDevice::IsOpen()) {
        return 0;
    }
    if (buffer_ && bufferDevice_ == AudioDevice::Generation()) {
        return buffer_;
    }
    bufferDevice_ = AudioDevice::Generation();
    alGenBuffers(1, &buffer_);
    const auto& samples = Samples();
    alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), frequency_);
    return buffer_;
}

// ---- Source ----------------------------------------------------------------------------------------------------

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
    if (Live()) {
        alDeleteSources(1, &source_);
        for (ALuint shot : oneShots_) {
            alDeleteSources(1, &shot);
        }
    }
}

// Guards the OpenAL calls on `source_`: the id must exist, a device must be open, and it must be
// the one that made the id.
bool AudioSource::Live() const {
    return source_ && AudioDevice::IsOpen() && sourceDevice_ == AudioDevice::Generation();
}

void AudioSource::OnEnable() {
    // Added to the list before Play, so Update goes on to sync a sound that starts here.
    Sources().push_back(this);
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(Sources(), this);
}

// Makes the OpenAL source on first use and again after a device change. The one-shot ids are only
// forgotten then, because they belonged to the former device and their numbers may be in use for
// something else.
uint32_t AudioSource::Source() {
    if (!AudioDevice::IsOpen()) {
        return 0;
    }
    if (!source_ || sourceDevice_ != AudioDevice::Generation()) {
        alGenSources(1, &source_);
        sourceDevice_ = AudioDevice::Generation();
        oneShots_.clear();
    }
    return source_;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Console::Warning("Cannot play a disabled audio source ({}).", Describe());
        return;
    }
    // Drops a pending PlayDelayed, which would otherwise restart the sound when it ran out.
    delay_ = -1;
    Start();
}

// Shared by Play and by Sync when a delay runs out. Both set `delay_` to -1 first; that matters,
// because Start calls Sync itself and a delay still pending there would call Start again.
void AudioSource::Start() {
    paused_ = false;
    const AudioClip* sound = clip.Get();
    const ALuint source = Source();
    if (!sound || !source) {
        return;
    }
    // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->Buffer()));
    // Sets volume, pitch, loop and position before the first sample is heard; zero seconds leaves
    // the clock alone.
    Sync(0);
    alSourcef(source, AL_SEC_OFFSET, std::clamp(startTime_, 0.0f, sound->Length()));
    alSourcePlay(source);
    // The offset serves one start; the next Play begins at 0 unless SetTime is called again.
    startTime_ = 0;
    // Paused at once but with `paused_` left false, so the source counts as playing and
    // HoldForListener lets it go when the listener's pause ends.
    if (AudioListener::Paused()) {
        alSourcePause(source);
    }
}

void AudioSource::PlayDelayed(float seconds) {
    if (!IsActiveAndEnabled()) {
        Console::Warning("Cannot play a disabled audio source ({}).", Describe());
        return;
    }
    if (seconds <= 0) {
        Play();
        return;
    }
    if (Live()) {
        alSourceStop(source_);
    }
    delay_ = seconds;
}

// Each call makes a source of its own, so shots overlap one another and the main sound. Volume,
// pitch and mute are read now and stay as they are for that shot; Sync only deletes it once it has
// ended.
void AudioSource::PlayOneShot(AudioClip& other, float volumeScale) {
    if (!AudioDevice::IsOpen() || !IsActiveAndEnabled()) {
        return;
    }
    Source();  // One-shots live on the device the source does.
    ALuint shot = 0;
    alGenSources(1, &shot);
    alSourcei(shot, AL_BUFFER, static_cast<ALint>(other.Buffer()));
    alSourcef(shot, AL_GAIN, mute ? 0 : volume * volumeScale);
    alSourcef(shot, AL_PITCH, std::max(pitch, 0.01f));
    // Relative to the listener at distance zero: a one-shot is heard without direction or falloff,
    // whatever `spatialBlend` says.
    alSourcei(shot, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(shot, AL_POSITION, 0, 0, 0);
    alSourcePlay(shot);
    oneShots_.push_back(shot);
}

void AudioSource::Stop() {
    delay_ = -1;
    paused_ = false;
    if (!AudioDevice::IsOpen() || sourceDevice_ != AudioDevice::Generation()) {
        oneShots_.clear();  // Made on a device that is gone.
        return;
    }
    if (Live()) {
        alSourceStop(source_);
    }
    for (ALuint shot : oneShots_) {
        alSourceStop(shot);
        alDeleteSources(1, &shot);
    }
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (Live() && IsPlaying()) {
        alSourcePause(source_);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (Live() && paused_) {
        alSourcePlay(source_);
        paused_ = false;
    }
}

// A sound still waiting out its delay counts as playing, though OpenAL has not started it.
bool AudioSource::IsPlaying() const {
    if (delay_ >= 0) {
        return true;
    }
    if (!Live()) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source paused with the listener still counts as playing, as it will go on.
    return state == AL_PLAYING || (state == AL_PAUSED && !paused_);
}

float AudioSource::Time() const {
    if (!Live()) {
        return startTime_;
    }
    ALfloat seconds = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds) {
    startTime_ = std::max(0.0f, seconds);
    if (Live()) {
        alSourcef(source_, AL_SEC_OFFSET, startTime_);
    }
}

// Called each frame by Update, and by Start with zero seconds. It counts down the delay, deletes
// finished one-shots, then copies the public fields to OpenAL, which is how a change to `volume`
// or `loop` reaches a sound already playing.
void AudioSource::Sync(double realSeconds) {
    if (delay_ >= 0) {
        delay_ -= static_cast<float>(realSeconds);
        if (delay_ <= 0) {
            delay_ = -1;
            Start();
        }
    }
    // Finished shots are deleted here because OpenAL has a limited number of sources.
    std::erase_if(oneShots_, [](ALuint shot) {
        ALint state = AL_STOPPED;
        alGetSourcei(shot, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &shot);
            return true;
        }
        return false;
    });
    if (!Live()) {
        return;
    }
    alSourcef(source_, AL_GAIN, mute ? 0.0f : std::max(0.0f, volume));
    // Kept above zero, so a pitch of 0 or -1 plays very slowly; it neither stops the sound nor
    // reverses it.
    alSourcef(source_, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A switch, not a mix: 0.4 plays without a position, 0.6 plays fully in the scene. OpenAL
    // places mono buffers only, so a stereo clip gets no direction or falloff either way.
    if (spatialBlend >= 0.5f) {
        const Vec3 p = transform().Position();
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source_, AL_POSITION, p.x, p.y, -p.z);
        alSourcef(source_, AL_REFERENCE_DISTANCE, std::max(0.0f, minDistance));
        alSourcef(source_, AL_MAX_DISTANCE, std::max(minDistance, maxDistance));
        alSourcef(source_, AL_ROLLOFF_FACTOR, 1);
        if (D().perSourceModel) {
            // With distances 1 to 11 and the listener 6 away, linear gives 1 - 5 / 10 = 0.5 and
            // inverse gives 1 / (1 + 5), about 0.17. At 11 and beyond, linear is silent while
            // inverse stays at 1 / 11.
            alSourcei(source_, AL_DISTANCE_MODEL,
                      rolloffMode == RolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
        }
    } else {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0, 0, 0);
    }
}

// `paused_` tells the two kinds of pause apart: when the listener's pause ends, a source the game
// paused itself stays paused.
void AudioSource::HoldForListener(bool hold) {
    if (!Live()) {
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) {
        alSourcePause(source_);
    } else if (!hold && state == AL_PAUSED && !paused_) {
        alSourcePlay(source_);
    }
}

// ---- Listener --------------------------------------------------------------------------------------------------

float AudioListener::Volume() {
    return D().volume;
}

void AudioListener::SetVolume(float volume) {
    D().volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice::IsOpen()) {
        alListenerf(AL_GAIN, D().volume);
    }
}

// Acts only on a change. With no device the flag alone is kept, and Start reads it when a sound
// begins later.
void AudioListener::SetPause(bool paused) {
    if (D().paused == paused) {
        return;
    }
    D().paused = paused;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    for (AudioSource* source : Sources()) {
        source->HoldForListener(paused);
    }
}

bool AudioListener::Paused() {
    return D().paused;
}
// The listener enabled longest. When it is disabled, the next in the list takes its place.
AudioListener* AudioListener::Current() {
    return Listeners().empty() ? nullptr : Listeners().front();
}
void AudioListener::OnEnable() {
    Listeners().push_back(this);
}
void AudioListener::OnDisable() {
    std::erase(Listeners(), this);
}

// Sound runs on the unscaled frame time, so delays and loopback mixing do not follow the game's
// time scale.
ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::Animation, "sound", [] { AudioDevice::Update(Time::UnscaledDelta()); });
}

}  // namespace Engine
