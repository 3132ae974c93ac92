/*
 * Feeds keyboard keys and on-screen buttons into three static events. Each KeyInputHandler
 * registers itself with the scene's KeyboardHandler, which polls the handlers' keys every frame
 * and calls Press, Held or Release on them; pointer events reach the same Press and Release. Those
 * raise the events, and KeyInputEnablers listen and switch their objects. The handler must exist
 * before the buttons are created, since they register only in OnCreate.
 */
#include "game/flow/keyboard_handler.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_loader.hpp"

// Key names for scene files ("keyCode: Q"). The input layer does not name its keys for the registry yet.
ENGINE_TYPE(KeyboardHandler, Engine::Component, FIELDS(startKeyCode, enableOnDown, enableOnUp),
            METHODS(ReloadApplication));
ENGINE_TYPE(KeyInputHandler, Engine::Component, FIELDS(keyCode, useColor, clickedColor), METHODS(Press, Release));
ENGINE_TYPE(KeyInputEnabler, Engine::Component,
            FIELDS(keyCode, OnDownEvent, OnHeldEvent, OnUpEvent, objectsToEnable, addHeightOnIput, parentToHeight));

void KeyboardHandler::RaiseDown(Engine::KeyCode key) {
    IsKeyDown = true;
    DownKeyCodeEvent.Raise(key);
}

void KeyboardHandler::RaiseHeld(Engine::KeyCode key) {
    IsKeyDown = true;
    HeldKeyCodeEvent.Raise(key);
}

// One flag serves all keys: letting go of one clears it even while another is down, until that
// other key's next RaiseHeld sets it again.
void KeyboardHandler::RaiseUp(Engine::KeyCode key) {
    IsKeyDown = false;
    UpKeyCodeEvent.Raise(key);
}

void KeyboardHandler::ClaimInstance() {
    Engine::Time::SetTargetFrameRate(60);
    // Puts time back to normal speed, whatever scale was set before this scene.
    Engine::Time::SetScale(1);
    SceneSingleton::ClaimInstance();
}

void KeyboardHandler::Register(KeyInputHandler& handler) {
    keys.emplace_back(&handler);
}

void KeyboardHandler::ReloadApplication() {
    GameCore::Utils::SceneLoader::ReloadApplication();
}

// A press and a release back to back give the enablers a first selection and leave IsKeyDown
// false.
void KeyboardHandler::OnStart() {
    if (startKeyCode != Engine::KeyCode::None) {
        RaiseDown(startKeyCode);
        RaiseUp(startKeyCode);
    }
}

void KeyboardHandler::OnFrame() {
    // A handler may register another while we go: walk by index over what was there.
    const size_t count = keys.size();
    for (size_t i = 0; i < count && i < keys.size(); ++i) {
        KeyInputHandler* handler = keys[i].Get();
        // Nothing here takes a handler off the list, so a reference that has become empty is
        // skipped.
        if (!handler || handler->keyCode == Engine::KeyCode::None) {
            continue;
        }
        const auto key = handler->keyCode;
        // One call per handler and frame: the frame of the press gives Press alone, and Held
        // begins with the next.
        if (Engine::Input::GetKeyDown(key)) {
            handler->Press();
        } else if (Engine::Input::GetKey(key)) {
            handler->Held();
        } else if (Engine::Input::GetKeyUp(key)) {
            handler->Release();
        }
    }
}

void KeyInputHandler::OnCreate() {
    image_ = GetComponent<Engine::Image>();
    if (useColor && image_) {
        // Taken before any press can tint the image, so that Release has the untinted colour to go
        // back to.
        startColor_ = image_->color;
    }
    if (auto* keyboard = KeyboardHandler::Instance()) {
        keyboard->Register(*this);
    }
}

void KeyInputHandler::Press() {
    if (useColor && image_) {
        image_->SetColor(clickedColor);
    }
    KeyboardHandler::RaiseDown(keyCode);
}

void KeyInputHandler::Held() {
    KeyboardHandler::RaiseHeld(keyCode);
}

void KeyInputHandler::Release() {
    if (useColor && image_) {
        image_->SetColor(startColor_);
    }
    KeyboardHandler::RaiseUp(keyCode);
}

// A finger on the button gives a press and a release but no held events; those come from polled
// keys only.
void KeyInputHandler::OnPointerDown(Engine::PointerEventData&) {
    Press();
}

void KeyInputHandler::OnPointerUp(Engine::PointerEventData&) {
    Release();
}

void KeyInputEnabler::OnCreate() {
    KeyboardHandler::DownKeyCodeEvent.Add(*this, &KeyInputEnabler::OnDown);
    KeyboardHandler::HeldKeyCodeEvent.Add(*this, &KeyInputEnabler::OnHeld);
    KeyboardHandler::UpKeyCodeEvent.Add(*this, &KeyInputEnabler::OnUp);
}

void KeyInputEnabler::OnDestroy() {
    KeyboardHandler::DownKeyCodeEvent.Remove(*this, &KeyInputEnabler::OnDown);
    KeyboardHandler::HeldKeyCodeEvent.Remove(*this, &KeyInputEnabler::OnHeld);
    KeyboardHandler::UpKeyCodeEvent.Remove(*this, &KeyInputEnabler::OnUp);
}

namespace {
// The settings of the scene's handler; those a new handler has when the scene has none.
bool SelectsOnDown() {
    const auto* keyboard = KeyboardHandler::Instance();
    return keyboard ? keyboard->EnableOnDown() : true;
}
bool SelectsOnUp() {
    const auto* keyboard = KeyboardHandler::Instance();
    return keyboard ? keyboard->EnableOnUp() : false;
}
}  // namespace

void KeyInputEnabler::OnDown(Engine::KeyCode key) {
    if (key == Engine::KeyCode::None) {
        return;
    }
    if (SelectsOnDown()) {
        // Runs for other keys as well: the enabler whose key matches turns on and the rest turn
        // off.
        SetState(key == keyCode);
    }
    // Fires for any key but None, not just this enabler's own.
    OnDownEvent.Invoke();
}

void KeyInputEnabler::OnHeld(Engine::KeyCode key) {
    if (key == Engine::KeyCode::None) {
        return;
    }
    OnHeldEvent.Invoke();
}

void KeyInputEnabler::OnUp(Engine::KeyCode key) {
    if (key == Engine::KeyCode::None) {
        return;
    }
    if (SelectsOnUp()) {
        SetState(key == keyCode);
    }
    OnUpEvent.Invoke();
}

void KeyInputEnabler::SetState(bool selected) {
    if (selected && parentToHeight) {
        // Added on each selection and not taken back: with 0.5, two selections raise the parent by
        // 1 metre.
        parentToHeight->SetPosition(parentToHeight->Position() + Engine::Vec3{0, addHeightOnIput, 0});
    }
    // The subscriptions last until OnDestroy, so an enabler that has switched its own object off
    // still hears the key that brings it back.
    object().SetActive(selected);
    for (const auto& target : objectsToEnable) {
        if (target) {
            target->SetActive(selected);
        }
    }
}
