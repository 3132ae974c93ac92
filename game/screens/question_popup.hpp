#pragma once
// TODO(unbuilt): the message box; only what the game manager calls so far.

#include <string>

#include "game/flow/scene_singleton.hpp"

/// The scene's message box, with one OK button or none.
class QuestionPopup : public SceneSingleton<QuestionPopup> {
public:
    /// A message box is up.
    static inline bool IsShowed = false;
    std::string title;
    std::string message;

    /// Ignored while a box is up; no button when `okText` is empty.
    void ShowPopup(const std::string& titleText, const std::string& messageText, const std::string& okText) {
        if (IsShowed) {
            return;
        }
        static_cast<void>(okText);
        title = titleText;
        message = messageText;
        IsShowed = true;
    }
    void HidePopup() { IsShowed = false; }
};
