#pragma once
// The window's events into the game: pointer, touch and keys into Input; losing focus pauses the game (and so
// its sound) as a phone would; closing the window quits, which commits the store.

namespace Engine {

class WindowEvents {
public:
    /// Starts feeding the window's events to Input at the start of every frame.
    static void Attach();
    /// Takes what has arrived; Input calls it.
    static void Pump();
};

}  // namespace Engine
