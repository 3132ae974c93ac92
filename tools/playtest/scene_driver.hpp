#pragma once
// The driver of a game without a picture or a canvas: an object is shown while it is active in the hierarchy.

#include "tools/playtest/driver.hpp"

namespace Engine {
class SceneObject;
}

namespace Playtest {

class SceneDriver : public Driver {
public:
    bool IsShown(const std::string& name) override;
    std::optional<Engine::Vec2> TapPoint(const std::string& name, std::string& whyNot) override;
    std::vector<Engine::Vec2> ButtonPoints() override { return {}; }
    void Press(Engine::Vec2) override {}
    void Move(Engine::Vec2) override {}
    void Release() override {}
    bool Key(const std::string&) override { return true; }
    bool WriteShot(const std::string& file, std::string& error) override;
};

/// The first active object whose path is `name` or ends with "/name".
Engine::SceneObject* FindShown(const std::string& name);

}  // namespace Playtest
