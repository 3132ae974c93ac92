#include "framework/core/window_waits.hpp"

#include "framework/core/core.hpp"

namespace Vantorel {
namespace {

UI::IWindow* FindWindow(std::string_view key) {
    auto* ui = Core::UI();
    return ui ? ui->GetWindow(key) : nullptr;
}

}  // namespace

WaitForWindowShow::WaitForWindowShow(std::string_view windowKey) : WaitForWindowShow(FindWindow(windowKey)) {}

WaitForWindowShow::WaitForWindowShow(UI::IWindow* shown) : window(shown) {
    if (window) {
        window->Show();
    }
}

bool WaitForWindowShow::KeepWaiting() const {
    return KeepWaiting(window);
}

bool WaitForWindowShow::KeepWaiting(const UI::IWindow* window) {
    if (!window || window->IsVisible()) {
        return false;
    }
    return window->IsShowing() || window->IsRegisteredInShowQueue();
}

WaitForWindowHide::WaitForWindowHide(std::string_view windowKey) : WaitForWindowHide(FindWindow(windowKey)) {}

WaitForWindowHide::WaitForWindowHide(UI::IWindow* hidden) : window(hidden) {
    if (window) {
        window->Hide();
    }
}

bool WaitForWindowHide::KeepWaiting() const {
    return KeepWaiting(window);
}

bool WaitForWindowHide::KeepWaiting(const UI::IWindow* window) {
    if (!window || window->IsHidden()) {
        return false;
    }
    return window->IsHiding() || window->IsRegisteredInHideQueue();
}

}  // namespace Vantorel
