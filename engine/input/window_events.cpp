/*
 * Translates SDL's window, keyboard, mouse and touch events into calls on Input, Frame, Graphics
 * and Screen. Attach registers Pump as Input's event source, and each run of Pump drains the SDL
 * queue in arrival order. Keys pass through ToKey and mouse positions through ToScreen, while
 * finger positions are scaled in place. The mouse and touch cases share one flag, so a finger
 * arriving while the left button is held gets a different pointer number.
 */
#include "engine/input/window_events.hpp"

#include <SDL2/SDL.h>

#include "engine/input/input.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"

namespace Engine {

namespace {

// The three ranges rely on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12 without gaps and
// in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes A + 2, which is C. Inserting an
// enumerator inside a run would shift the keys after it. Keys not listed give None, which the
// callers still pass on to Input.
KeyCode ToKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

/// Window coordinates (from the top left, in window points) to screen pixels from the bottom left.
Vec2 ToScreen(int x, int y) {
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(Graphics::NativeWindow()), &width, &height);
    // The divisor is at least 1, so a window of zero size cannot divide by zero. A window 400
    // points wide on a screen of 800 pixels gives a scale of 2, and x = 100 becomes 200.
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(width, 1));
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(height, 1));
    // Subtracting from the height flips the axis: y = 0, the top edge, lands on the full screen
    // height.
    return {static_cast<float>(x) * sx, static_cast<float>(height - y) * sy};
}

bool mouseDown = false;

}  // namespace

void WindowEvents::Attach() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // A finger is a finger, not also a mouse.
    Input::SetEventSource(&WindowEvents::Pump);
}

void WindowEvents::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                Frame::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Ends held pointers before the pause, since their releases may never reach a
                    // window without focus.
                    Input::CancelAll();
                    Frame::SetFocused(false);
                    Frame::SetPaused(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    Frame::SetPaused(false);
                    Frame::SetFocused(true);
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Graphics::Resized(event.window.data1, event.window.data2);
                    Screen::SetSize(event.window.data1, event.window.data2);
                }
                break;
            case SDL_KEYDOWN:
                // SDL sends further key-down events while a key is held; only the first counts as
                // a press. Repeated characters still arrive as text input.
                if (!event.key.repeat) {
                    Input::KeyDown(ToKey(event.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                Input::KeyUp(ToKey(event.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                Input::TypeText(event.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    Input::PointerDown(ToScreen(event.button.x, event.button.y));
                } else {
                    // Every button other than left and right reads as Mouse2, here and on release.
                    Input::KeyDown(event.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    // PointerUp carries no position, so the release point has to be sent as a move
                    // first.
                    Input::PointerMove(ToScreen(event.button.x, event.button.y));
                    Input::PointerUp();
                    mouseDown = false;
                } else {
                    Input::KeyUp(event.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2);
                }
                break;
            case SDL_MOUSEMOTION:
                Input::PointerMove(ToScreen(event.motion.x, event.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions from the top left, so the window's size
                // is not needed: y = 0.25 on a screen 800 high becomes 600.
                const Vec2 pixels(event.tfinger.x * static_cast<float>(Screen::Width()),
                                  (1 - event.tfinger.y) * static_cast<float>(Screen::Height()));
                // The mouse is finger 0, so fingers move up by one while its button is down: id 23
                // gives 3, or 4 with the button held.
                const int finger = static_cast<int>(event.tfinger.fingerId % 10) + (mouseDown ? 1 : 0);
                if (event.type == SDL_FINGERDOWN) {
                    Input::PointerDown(pixels, finger);
                } else if (event.type == SDL_FINGERMOTION) {
                    Input::PointerMove(pixels, finger);
                } else {
                    Input::PointerUp(finger);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace Engine
