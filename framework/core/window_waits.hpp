#pragma once
// Waits a pausing routine can use until a window of the UI has been shown or hidden:
//     co_await WaitForWindowShow("settings").Wait();
// Making one asks the window to show (or hide) at once; without a UI service or window the wait ends at once.

#include <string_view>

#include "engine/core/routine.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel {

class WaitForWindowShow {
public:
    UI::IWindow* window = nullptr;

    explicit WaitForWindowShow(std::string_view windowKey);
    explicit WaitForWindowShow(UI::IWindow* window);

    bool KeepWaiting() const;
    Engine::While Wait() const {
        return {[window = window] { return WaitForWindowShow::KeepWaiting(window); }};
    }

private:
    static bool KeepWaiting(const UI::IWindow* window);
};

class WaitForWindowHide {
public:
    UI::IWindow* window = nullptr;

    explicit WaitForWindowHide(std::string_view windowKey);
    explicit WaitForWindowHide(UI::IWindow* window);

    bool KeepWaiting() const;
    Engine::While Wait() const {
        return {[window = window] { return WaitForWindowHide::KeepWaiting(window); }};
    }

private:
    static bool KeepWaiting(const UI::IWindow* window);
};

}  // namespace Vantorel
