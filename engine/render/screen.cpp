/*
 * Passes screen queries and changes on to `Device`, storing no size or area itself, and raises one
 * shared event after changes.
 */
#include "engine/render/screen.hpp"

#include "engine/device/device.hpp"

namespace Engine {

int Screen::Width() {
    return Device::ScreenWidth();
}
int Screen::Height() {
    return Device::ScreenHeight();
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == Width() && height == Height())) {
        return;
    }
    Device::SetScreenSize(width, height);
    // Raised once the device has the new size, so that listeners reading `Width()` get it.
    Resized().Raise();
}

Rect Screen::SafeArea() {
    return Device::SafeArea();
}

void Screen::SetSafeArea(Rect area) {
    Device::SetSafeArea(area);
    Resized().Raise();
}

float Screen::Dpi() {
    return Device::Dpi();
}

Event<>& Screen::Resized() {
    static Event<> event;
    return event;
}

}  // namespace Engine
