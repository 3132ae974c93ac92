#pragma once
// A button that can be pressed only after a countdown, whose length is a remote value.

#include <string_view>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine

/// Holds a button back for a few seconds, counting down on it.
class GetButtonDelay : public Engine::Component {
public:
    static constexpr std::string_view DelayCorName = "DelayCor";
    static constexpr std::string_view BUTTON_DELAY_KEY = "_GAME_END_GET_BUTTON_DELAY";
    int EDITOR_BUTTON_DELAY = 5;               ///< Seconds, in the editor.
    int BUTTON_DELAY_DEFAULT = 0;              ///< Not used.
    Engine::Ref<Engine::SceneObject> content;  ///< The countdown display.
    Engine::Ref<Engine::Text> timer;           ///< Seconds left.
    bool canUse = false;
    int BUTTON_DELAY = 0;  ///< Seconds.
    Engine::Ref<Engine::Button> button;

    void Init();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine DelayCor();
    void SetInteractable(bool interactable);

    bool subscribed_ = false;
};
