#pragma once
// The game's message box: a title, a message, an OK button and an optional Cancel button with callbacks.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
class GuiImageAnim;
class GuiRectAnim;

/// Tells the player something (a video that did not load, no connection) and waits for OK or Cancel.
class QuestionPopup : public SceneSingleton<QuestionPopup> {
public:
    static inline bool IsShowed = false;  ///< A message box is up.

    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;    ///< Every panel below when left empty.
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;  ///< Every picture below when left empty.
    bool useUpperCase = false;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::Text> okText;
    Engine::Ref<Engine::Text> cancelText;
    Engine::Ref<Engine::SceneObject> buttonOkContent;
    Engine::Ref<Engine::SceneObject> buttonCancelContent;
    bool isShowed = false;
    std::function<void()> OnOkAction;
    std::function<void()> OnCancelAction;
    std::string title;  ///< As last shown, also without text components.
    std::string message;

    void ShowPopup(const std::string& title, const std::string& message, const std::string& ok);
    /// Ignored while a box is up; no OK button for an empty `ok`, a Cancel button only with `onCancel`.
    void ShowPopup(std::string title, std::string message, std::string ok, std::string cancel,
                   std::function<void()> onOk, std::function<void()> onCancel);
    void HidePopup();
    void ClickedOk();
    void ClickedCancel();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Collect();
    bool hiding_ = false;
};
