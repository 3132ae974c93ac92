#include "engine/render/screen.hpp"

namespace Engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    bool safeAreaSet = false;
    Rect safeArea;
    float dpi = 320;
    int sleepTimeout = -2;  // The platform's "system setting".
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    auto& state = State();
    if (width <= 0 || height <= 0 || (width == state.width && height == state.height)) {
        return;
    }
    state.width = width;
    state.height = height;
    Resized().Raise();
}

Rect Screen::SafeArea() {
    const auto& state = State();
    if (!state.safeAreaSet) {
        return {0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
    }
    return state.safeArea;
}

void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
    State().safeAreaSet = true;
    Resized().Raise();
}

float Screen::Dpi() {
    return State().dpi;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}
void Screen::SetSleepTimeout(int seconds) {
    State().sleepTimeout = seconds;
}
int Screen::SleepTimeout() {
    return State().sleepTimeout;
}

Event<>& Screen::Resized() {
    static Event<> event;
    return event;
}

}  // namespace Engine
