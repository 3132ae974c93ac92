#pragma once
// What a playthrough needs of the screen: finding what is shown, touching it, and taking pictures. The runner
// speaks only to this, so that the same script drives the game with or without a picture.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace Playtest {

class Driver {
public:
    virtual ~Driver() = default;

    /// Whether an object with this name or path ending is visible on the screen.
    virtual bool IsShown(const std::string& name) = 0;
    /// The centre of the named object in screen fractions from the bottom left, when a press there would reach
    /// it through the ordinary hit test; otherwise empty, with the reason in `whyNot`.
    virtual std::optional<Engine::Vec2> TapPoint(const std::string& name, std::string& whyNot) = 0;
    /// Centres of the buttons that a press would reach now, for the monkey.
    virtual std::vector<Engine::Vec2> ButtonPoints() = 0;
    /// Paths of what a press on each of those would reach, for telling where a playthrough got stuck.
    virtual std::vector<std::string> ButtonPaths() { return {}; }

    // The pointer, in fractions of the screen from the bottom left, and keys by name ("Escape" is back).
    virtual void Press(Engine::Vec2 at) = 0;
    virtual void Move(Engine::Vec2 to) = 0;
    virtual void Release() = 0;
    /// False when no key has that name.
    virtual bool Key(const std::string& name) = 0;

    /// Writes the current frame as PNG. False, with the reason, when there is no picture.
    virtual bool WriteShot(const std::string& file, std::string& error) = 0;
};

}  // namespace Playtest
