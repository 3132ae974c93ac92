#pragma once
// The system back key presses the back button of the screen on top: the handler enabled last whose object is
// still up, or an alternative that stands in when none of the handlers it covers can be pressed.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine
class BoardAnim;

/// Lets the phone's back key press this screen's back (or close) button.
class BackButtonHandler : public Engine::Component {
public:
    static inline bool IsWaitingScreen = false;  ///< While set the back key is ignored.
    static inline double allowTimeClick = 0;     ///< Real seconds before which the key is ignored.
    /// The stack of clickable handlers, latest on top; outlives reloads of the scene.
    static std::vector<Engine::Ref<BackButtonHandler>>& Buttons();

    bool unsubscribeOnClick = true;
    std::vector<Engine::Ref<BackButtonHandler>> itsAlternativeFor;  ///< Handlers this one stands in for.
    bool isInited = false;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::SceneObject> buttonObject;
    bool canClick = false;
    bool itsAlternative = false;
    int alternativeLength = 0;
    Engine::Ref<BoardAnim> board;

    bool CanClick(bool checkForAlternative);
    void UnsubscribeButton();
    void ButtonClicked();
    void BoardShow();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Activate();
    void Remove();
};
