#pragma once
// Keys and on-screen key buttons as one stream of key events, for a row of buttons that works like a radio
// group: `KeyInputEnabler`s switch their objects on for the key just pressed and off for every other one.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Transform;
}  // namespace Engine

class KeyInputHandler;

class KeyboardHandler : public SceneSingleton<KeyboardHandler> {
public:
    using KeyInputDelegate = Engine::Event<Engine::KeyCode>;

    Engine::KeyCode startKeyCode = Engine::KeyCode::Q;  ///< Pressed and released on the first frame; None for none.
    bool enableOnDown = true;                           ///< Enablers select on a press.
    bool enableOnUp = false;                            ///< Enablers select on a release.
    std::vector<Engine::Ref<KeyInputHandler>> keys;     ///< In the order they registered.

    static inline KeyInputDelegate DownKeyCodeEvent;
    static inline KeyInputDelegate HeldKeyCodeEvent;
    static inline KeyInputDelegate UpKeyCodeEvent;
    /// A key is down or held; the vehicle ignores its own input meanwhile.
    static inline bool IsKeyDown = false;

    static void RaiseDown(Engine::KeyCode key);
    static void RaiseHeld(Engine::KeyCode key);
    static void RaiseUp(Engine::KeyCode key);

    bool EnableOnDown() const { return enableOnDown; }
    bool EnableOnUp() const { return enableOnUp; }
    void Register(KeyInputHandler& handler);
    /// Loads the active scene again; bound to a button.
    void ReloadApplication();

protected:
    void ClaimInstance() override;
    void OnStart() override;
    void OnFrame() override;
};

/// An on-screen button that is also pressed by its key.
class KeyInputHandler : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::KeyCode keyCode = Engine::KeyCode::None;
    bool useColor = true;  ///< Tint the button's image while it is held.
    Engine::Color clickedColor{0.5f, 0.5f, 0.5f, 1};

    void SetKeyCode(Engine::KeyCode key) { keyCode = key; }
    void Press();
    void Held();
    void Release();

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Image> image_;
    Engine::Color startColor_;
};

/// Shows its object (and others) while its key is the one last pressed.
class KeyInputEnabler : public Engine::Component {
public:
    Engine::KeyCode keyCode = Engine::KeyCode::None;
    Engine::AuthoredEvent<> OnDownEvent;
    Engine::AuthoredEvent<> OnHeldEvent;
    Engine::AuthoredEvent<> OnUpEvent;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToEnable;
    float addHeightOnIput = 0;  ///< Metres up, in world space, on each selection.
    Engine::Ref<Engine::Transform> parentToHeight;

    void SetKeyCode(Engine::KeyCode key) { keyCode = key; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnDown(Engine::KeyCode key);
    void OnHeld(Engine::KeyCode key);
    void OnUp(Engine::KeyCode key);
    void SetState(bool selected);
};
