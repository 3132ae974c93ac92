#pragma once
// The driver of the real game: what is shown and where to touch it come from the canvas's own hit test, presses
// go in through the same input path as a finger, and shots read the frame back.

#include "tools/playtest/driver.hpp"

namespace Playtest {

class UiDriver : public Driver {
public:
    bool IsShown(const std::string& name) override;
    std::optional<Engine::Vec2> TapPoint(const std::string& name, std::string& whyNot) override;
    std::vector<Engine::Vec2> ButtonPoints() override;
    std::vector<std::string> ButtonPaths() override;
    void Press(Engine::Vec2 at) override;
    void Move(Engine::Vec2 to) override;
    void Release() override;
    bool Key(const std::string& name) override;
    bool WriteShot(const std::string& file, std::string& error) override;
};

}  // namespace Playtest
