#pragma once
// The sound output. A real device when there is one; otherwise a silent stand-in that still mixes, so that
// sources keep time and game logic that waits for a sound to end goes on. Tests open the loopback device and
// hear the mix as samples. Mixing follows real time, not the game's time scale.

#include <cstdint>
#include <vector>

namespace Engine {

class AudioDevice {
public:
    /// The speaker if there is one; without one, silence and one warning. True once some device is open.
    static bool Open();
    /// A device whose mix only the caller hears, at `frequency` samples a second, stereo 16-bit.
    static bool OpenLoopback(int frequency = 44100);
    static void Close();
    /// Closed, with nothing captured, the listener at full volume and unpaused, and its one warning not told yet,
    /// as a process starts; for tests that share one process.
    static void Reset();
    static bool IsOpen();
    /// Whether the mix reaches a speaker.
    static bool HasSpeaker();
    static int Frequency();
    /// Counts the devices opened since the start; ids made on an earlier one are gone.
    static uint64_t Generation();

    /// Mixes `frames` stereo frames on a loopback device; what was mixed is kept while capturing.
    static void Render(int frames);
    /// Keeps what `Render` mixes (interleaved left, right), from now on.
    static void StartCapture();
    static std::vector<int16_t> TakeCapture();

    /// Advances the sound by a frame of real time: mixes the loopback, starts delayed sources, follows poses.
    static void Update(double realSeconds);
};

}  // namespace Engine
