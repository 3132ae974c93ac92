/*
 * Connects the playtest driver interface to the engine's static event, input, screen and graphics
 * calls, keeping no state of its own. Objects are looked up afresh on each query, so an answer
 * holds only for the moment it was asked. TapPoint and ButtonPoints turn pixels into screen
 * fractions, while Press and Move pass their point on unconverted.
 */
#include "tools/playtest/ui_driver.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/ui/event_system.hpp"

namespace Playtest {
namespace {

// The floor of 1 avoids dividing by zero when the screen reports no size. On a 1280x720 screen,
// pixel (640, 180) becomes (0.5, 0.25).
Engine::Vec2 ToFraction(Engine::Vec2 pixels) {
    return {pixels.x / static_cast<float>(std::max(1, Engine::Screen::Width())),
            pixels.y / static_cast<float>(std::max(1, Engine::Screen::Height()))};
}

}  // namespace

// One shown match is enough when several objects share the name; no match gives false.
bool UiDriver::IsShown(const std::string& name) {
    const auto found = Engine::EventSystem::FindByNameOrPath(name);
    return std::any_of(found.begin(), found.end(),
                       [](const Engine::SceneObject* object) { return Engine::EventSystem::IsShown(*object); });
}

std::optional<Engine::Vec2> UiDriver::TapPoint(const std::string& name, std::string& whyNot) {
    const auto found = Engine::EventSystem::FindByNameOrPath(name);
    if (found.empty()) {
        whyNot = "no active object has that name";
        return std::nullopt;
    }
    // Written before the search succeeds, so whyNot means something only when nullopt comes back.
    // A covered match replaces this reason, and the last covered one wins.
    whyNot = "it is not shown";
    for (const Engine::SceneObject* object : found) {
        const auto point = Engine::EventSystem::FindTapPoint(*object);
        if (point.result == Engine::TapPoint::Result::Visible) {
            return ToFraction(point.screen);
        }
        if (point.result == Engine::TapPoint::Result::Covered) {
            whyNot = point.coveredBy ? fmt::format("it is covered by '{}'", point.coveredBy->Path())
                                     : std::string("it is covered");
        }
    }
    return std::nullopt;
}

std::vector<Engine::Vec2> UiDriver::ButtonPoints() {
    auto points = Engine::EventSystem::ControlPoints();
    for (auto& point : points) {
        point = ToFraction(point);
    }
    return points;
}

std::vector<std::string> UiDriver::ButtonPaths() {
    std::vector<std::string> paths;
    // These points stay in pixels for the raycast. Points that hit nothing are skipped, so indices
    // need not line up with ButtonPoints.
    for (const auto point : Engine::EventSystem::ControlPoints()) {
        const auto hits = Engine::EventSystem::RaycastAll(point);
        if (!hits.empty()) {
            paths.push_back(hits.front()->Path());
        }
    }
    return paths;
}

void UiDriver::Press(Engine::Vec2 at) { Engine::Input::PressAt(at); }

void UiDriver::Move(Engine::Vec2 to) { Engine::Input::MoveTo(to); }

void UiDriver::Release() { Engine::Input::Release(); }

bool UiDriver::Key(const std::string& name) {
    const auto key = Engine::Input::KeyFromName(name);
    // An unknown key name sends no input.
    if (key == Engine::KeyCode::None) {
        return false;
    }
    Engine::Input::Tap(key);
    return true;
}

bool UiDriver::WriteShot(const std::string& file, std::string& error) {
    if (!Engine::Graphics::IsOpen()) {
        error = "run with --draw to take shots";
        return false;
    }
    // When frames are not all drawn, one is drawn now so the shot doesn't save an older picture.
    if (!Engine::Frame::DrawingEveryFrame()) {
        Engine::Frame::DrawNow();
    }
    if (!Engine::Graphics::SaveFramePng(file)) {
        error = fmt::format("cannot write '{}'", file);
        return false;
    }
    return true;
}

}  // namespace Playtest
