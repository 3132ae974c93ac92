/*
 * Runs one message box from opening to switched-off object. ShowPopup fills the texts, stores the
 * callbacks and starts the opening tweens; a click runs its callback and then HidePopup, which
 * starts the closing tweens. OnFrame has work only during that closing phase, so the component is
 * enabled for it and disabled again afterwards. isShowed guards the instance, and the static
 * IsShowed is set and cleared along with it.
 */
#include "game/screens/question_popup.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/foundation/text_utility.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/screen_sounds.hpp"

ENGINE_TYPE(QuestionPopup, Engine::Component,
            FIELDS(guiRectAnims, guiImageAnims, useUpperCase, titleText, messageText, okText, cancelText,
                   buttonOkContent, buttonCancelContent),
            METHODS(HidePopup, ClickedOk, ClickedCancel));

namespace {

std::string Upper(const std::string& text) {
    return Vantorel::TextUtility::ToCase(text, Vantorel::TextCaseFormat::UpperCase);
}

// Gives null when the content is unset or has no button below it, so callers must test the result.
Engine::Button* FirstButtonBelow(const Engine::Ref<Engine::SceneObject>& content) {
    return content ? content->FindInChildren<Engine::Button>(true) : nullptr;
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    ResultTexts::SetPlain(text.Get(), value);
}

}  // namespace

void QuestionPopup::OnCreate() {
    SceneSingleton<QuestionPopup>::OnCreate();
    // The lists have to be filled first, because HideImmediately works on exactly these lists.
    Collect();
    if (auto* ok = FirstButtonBelow(buttonOkContent)) {
        ok->onClick.Handlers().Add(*this, &QuestionPopup::ClickedOk);
    }
    if (auto* cancel = FirstButtonBelow(buttonCancelContent)) {
        cancel->onClick.Handlers().Add(*this, &QuestionPopup::ClickedCancel);
    }
    PopupTweens::HideImmediately(guiRectAnims, guiImageAnims);
    transform().SetLocalPosition({0, 0, 0});
}

void QuestionPopup::Collect() {
    PopupTweens::CollectIfEmpty(object(), guiRectAnims);
    PopupTweens::CollectIfEmpty(object(), guiImageAnims);
}

void QuestionPopup::OnStart() {
    // A box opened before OnStart runs must stay active, so only an unopened one is switched off.
    if (!isShowed) {
        SetEnabled(false);
        object().SetActive(false);
    }
}

void QuestionPopup::ShowPopup(const std::string& titleValue, const std::string& messageValue, const std::string& ok) {
    ShowPopup(titleValue, messageValue, ok, "", nullptr, nullptr);
}

void QuestionPopup::ShowPopup(std::string titleValue, std::string messageValue, std::string ok, std::string cancel,
                              std::function<void()> onOk, std::function<void()> onCancel) {
    if (isShowed) {
        return;
    }
    // Converting before the fields are set means that title and message hold the upper-case text
    // too.
    if (useUpperCase) {
        titleValue = Upper(titleValue);
        messageValue = Upper(messageValue);
        ok = Upper(ok);
        cancel = Upper(cancel);
    }
    // Ends the watch over a closing tween that is still running; otherwise OnFrame could switch
    // off the box just opened again.
    SetEnabled(false);
    hiding_ = false;
    object().SetActive(true);
    isShowed = true;
    IsShowed = true;
    title = titleValue;
    message = messageValue;
    SetText(titleText, titleValue);
    SetText(messageText, messageValue);
    SetText(okText, ok);
    SetText(cancelText, cancel);
    OnOkAction = std::move(onOk);
    OnCancelAction = std::move(onCancel);
    if (buttonCancelContent) {
        buttonCancelContent->SetActive(static_cast<bool>(OnCancelAction));
    }
    if (buttonOkContent) {
        buttonOkContent->SetActive(!ok.empty());
    }
    PopupTweens::Show(guiRectAnims, guiImageAnims);
    ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
}

// The callback runs while isShowed is still true, so a ShowPopup call made inside it is ignored.
void QuestionPopup::ClickedOk() {
    if (OnOkAction) {
        OnOkAction();
    }
    HidePopup();
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
}

void QuestionPopup::ClickedCancel() {
    if (OnCancelAction) {
        OnCancelAction();
    }
    HidePopup();
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
}

void QuestionPopup::HidePopup() {
    if (!isShowed) {
        return;
    }
    PopupTweens::Hide(guiRectAnims, guiImageAnims);
    isShowed = false;
    IsShowed = false;
    OnOkAction = nullptr;
    OnCancelAction = nullptr;
    // The object must stay active until the closing tween ends, so the switching off is left to
    // OnFrame.
    hiding_ = true;
    SetEnabled(true);
}

void QuestionPopup::OnFrame() {
    if (!hiding_) {
        SetEnabled(false);
        return;
    }
    // The first set panel that is no longer animating ends the wait; pictures are not consulted.
    for (const auto& panel : guiRectAnims) {
        if (panel && !panel->IsAnimating()) {
            hiding_ = false;
            SetEnabled(false);
            object().SetActive(false);
            return;
        }
    }
    // Without panels there is nothing to wait for, and the box goes off on the first frame.
    if (guiRectAnims.empty()) {
        hiding_ = false;
        SetEnabled(false);
        object().SetActive(false);
    }
}

void QuestionPopup::OnDestroy() {
    // The static flag outlives the instance, so a box destroyed while open has to clear it.
    if (isShowed) {
        IsShowed = false;
    }
}
