#pragma once
// Fades a screen picture (or a whole group under a canvas group) in and out, on real time.

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class CanvasGroup;
class Graphic;
class Selectable;
}  // namespace Engine

class GuiImageAnim : public Engine::Component {
public:
    float speed = 0.5f;  ///< Growth of the fade factor a real second.
    bool hideImmediatelyOnCreate = false;
    bool disableObjectOnHide = false;
    bool useCanvasGroup = false;  ///< Fades the group's alpha instead of the picture's colour.
    Engine::AuthoredEvent<> OnShowStartEvent;
    Engine::AuthoredEvent<> OnShowEndEvent;
    Engine::AuthoredEvent<> OnHideStartEvent;
    Engine::AuthoredEvent<> OnHideEndEvent;

    bool show = false;
    Engine::Color showColor;  ///< Taken from the picture when it is set up.
    Engine::Color hideColor;  ///< `showColor`, transparent.

    bool IsAnimating() const { return isAnimating_; }
    void SetIsAnimating(bool animating) { isAnimating_ = animating; }

    void Show();
    void Hide();
    void ShowImmediately();
    void ShowWithoutAnim() { ShowImmediately(); }
    void HideImmediately();
    void SetColor(Engine::Color newShowColor);
    /// Moves the look towards its target by `factor` (0..1) of the gap.
    void SetAnimColor(float factor);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Prepare();
    void SetButton(bool interactable);
    void SetImageOn(bool on);

    Engine::Ref<Engine::Graphic> image_;
    Engine::Ref<Engine::Selectable> button_;
    Engine::Ref<Engine::CanvasGroup> canvasGroup_;
    double tmpTime_ = 0;  ///< Real seconds when the fade began.
    bool isPrepared_ = false;
    bool isAnimating_ = false;
};
