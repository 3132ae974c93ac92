#pragma once
// A finger on a page of the desktop's web views: each link, game and close box of a page is a scene object named
// by the element's id (else "PageLink1"..., "Game_" and the bundle id), tapped through the ordinary hit test.

#include <functional>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/event_system.hpp"

namespace CrossPromoTests {

/// Presses and releases on the centre of the first visible box of that name, running a frame between and two
/// after; false when there is none.
inline bool TapBox(const std::string& name, const std::function<void(int)>& runFrames) {
    for (const Engine::SceneObject* object : Engine::EventSystem::FindByNameOrPath(name)) {
        const Engine::TapPoint point = Engine::EventSystem::FindTapPoint(*object);
        if (point.result != Engine::TapPoint::Result::Visible) {
            continue;
        }
        Engine::Input::PressAt({point.screen.x / Engine::Screen::Width(), point.screen.y / Engine::Screen::Height()});
        runFrames(1);
        Engine::Input::Release();
        runFrames(2);
        return true;
    }
    return false;
}

}  // namespace CrossPromoTests
