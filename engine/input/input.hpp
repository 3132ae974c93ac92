#pragma once
// The player's hands: one primary pointer (the mouse's left button and the first finger are the same pointer),
// further touches, keys and named axes. Escape is the phone's back key. Screen positions are pixels from the
// bottom left.
//
// Events are queued as they arrive and applied at the start of a frame. A press and release that arrive within
// one frame are not lost: the press shows this frame and the release the next. Physics-step hooks see the edges
// too: an edge stays readable through the first physics step after it.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace Engine {

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< Pixels from the bottom left.
    Vec2 deltaPosition;  ///< Since the last frame.
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // The primary pointer, as the mouse.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    static Vec2 MouseDelta();

    static int TouchCount();
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// By name ("space", "escape", "a", "left"); unknown names log an error and read false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    /// Takes this frame's press of `key` from whatever reads keys after: a window over the app (the phone's own
    /// views) answers the back key itself. False when the key did not go down this frame.
    static bool TakeKeyDown(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    /// The characters typed this frame (UTF-8), as the window's keyboard gives them; empty when none.
    static const std::string& TextTyped();

    /// "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows) smoothed to -1..1; "Mouse X", "Mouse Y" the pointer's
    /// motion. An unknown axis logs an error and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    /// "Escape", "Space", "A", "Left"... (any case); KeyCode::None when unknown.
    static KeyCode KeyFromName(std::string_view name);
    static std::string_view NameOf(KeyCode key);

    // Injection: the same path the window's events take. Positions in fractions of the screen from the bottom
    // left (playthroughs) or in pixels (the window).
    static void PressAt(Vec2 fraction, int finger = 0);
    static void MoveTo(Vec2 fraction, int finger = 0);
    static void Release(int finger = 0);
    static void PointerDown(Vec2 pixels, int finger = 0);
    static void PointerMove(Vec2 pixels, int finger = 0);
    static void PointerUp(int finger = 0);
    /// A finger lifted by the system (the app left): ends as cancelled.
    static void CancelAll();
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    /// Down, then up: the two land in consecutive frames.
    static void Tap(KeyCode key);
    /// Characters from the keyboard (the window's text events); they show in the next frame's TextTyped.
    static void TypeText(std::string_view text);

    /// Applies the queued events. Driven by the loop at the start of a frame.
    static void BeginFrame();
    /// Called at the start of `BeginFrame` to queue what arrived (the window's event pump).
    static void SetEventSource(std::function<void()> pump);
    /// Raised in `BeginFrame` once the events are applied: the UI dispatches its pointer events here.
    static Event<>& Applied();
    /// Ends the physics steps' view of this frame's edges. Driven by the loop after the first step's hooks.
    static void PhysicsStepSeen();
    /// Forgets every state and queued event.
    static void Reset();
};

}  // namespace Engine
