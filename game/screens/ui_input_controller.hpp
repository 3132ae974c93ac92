#pragma once
// The one switch for all UI input: off while a rewarded video plays, on again when it ends or the app returns.

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class BaseInput;
class EventSystem;
class StandaloneInputModule;
class TouchInputModule;
}  // namespace Engine

class UiInputController : public Engine::Component {
public:
    bool checkPointerFlag = false;    ///< Keeps `currentPointerFlag` up to date each frame.
    bool currentPointerFlag = false;  ///< The pointer was over the UI this frame.
    Engine::AuthoredEvent<bool> UiInputStateChanged;

    /// The scene's controller; one is added to the UI dispatcher's object when there is none. Null without either.
    static UiInputController* Instance();

    /// The first call always acts; later ones only on a change.
    void SetUiInput(bool state);
    bool IsPointerOverUi() const;
    int EventState() const { return eventState_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Init();
    void ApplicationPaused(bool paused);

    Engine::Ref<Engine::EventSystem> eventSystem_;
    Engine::Ref<Engine::BaseInput> inputSource_;
    Engine::Ref<Engine::StandaloneInputModule> standaloneModule_;
    Engine::Ref<Engine::TouchInputModule> touchModule_;
    int eventState_ = -1;  ///< -1 not set yet, 0 off, 1 on.
    bool isInited_ = false;
};
