#pragma once
// One board: the panels, pictures, buttons and objects of one screen, shown and hidden together. Its
// rewarded-video buttons may wait until the videos they offer are ready.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/qs_plugins_binding.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
class GuiRectAnim;
class GuiImageAnim;

/// One screen of the game: slides its panels in and out together and holds its video buttons until the ads load.
class BoardAnim : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnShowEvent;  ///< Last in every show.
    Engine::AuthoredEvent<> OnHideEvent;  ///< Last in every hide.
    Engine::Event<> ShowEvent;            ///< Just before `OnShowEvent`.
    Engine::Event<> HideEvent;            ///< Just before `OnHideEvent`.
    bool setZeroAtAwake = false;          ///< Moved to the local origin when created.
    bool dontHideOther = false;           ///< An overlay: a normal board under it stays up.
    bool dontInitAtAwake = false;         ///< Set up on its first active frame instead of when created.
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;    ///< Dimmers and fading pictures.
    std::vector<Engine::Ref<GuiRectAnim>> controllsAnims;    ///< Buttons, which can go without the rest.
    std::vector<Engine::Ref<GuiRectAnim>> liveOpsHideAnims;  ///< Stay hidden in the bonus level.
    std::vector<Engine::Ref<GuiRectAnim>> videoButtonAnims;  ///< Shown once every listed video is ready.
    std::vector<Engine::Ref<Engine::Transform>> additionalControlAnimParent;  ///< Panels below count as controls.
    std::vector<Engine::Ref<Engine::SceneObject>> gameObjects;                ///< On while shown.
    bool isShown = false;
    std::vector<QSPluginsBinding::BonusType> cacheBonusTypes;  ///< Videos offered here; empty: no gate.
    Engine::Event<> AllVideoOnBoardAreCached;
    bool forceShowImmediately = false;  ///< Every show is without animation.
    bool dontSetDisableObjectOnHide = false;
    bool allVideosAreCached = false;
    double videoCacheTime = 0;         ///< Real seconds of the next poll.
    float videoCacheInterval = 0.25f;  ///< Real seconds between polls.
    bool showWithoutAnim = false;      ///< The last show was without animation.

    bool IsShowed() const { return isShown; }
    /// A control is still sliding.
    bool IsAnimating() const;

    void Init();
    void Show();
    void ShowWithoutAnim();
    void Hide();
    void HideImmediately();
    void HideControls();
    void HideControlsImmediately();
    void HideWithoutDimmers();
    /// Adds the panels below `additionalControlAnimParent` to the controls; `clearEmptySlots` drops dead ones.
    void RefreshAdditionalContent(bool clearEmptySlots);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void StartVideoGate();
    void StopVideoGate();
    void HideVideoButtons(bool immediately);

    bool initialised_ = false;
};
