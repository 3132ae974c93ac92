#pragma once
// Small decorations of the result screens: the loop notification, the particle bursts behind the page and the
// stamped certificate of completed loops. None of them changes the reward.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Engine
class GuiImageAnim;
class GuiRectAnim;

/// Congratulates the player at the end (or the start) of a loop through all the levels.
class ResultScreenLoopNotif : public Engine::Component {
public:
    bool showOnStart = false;  ///< Shown when a new loop starts instead of when one ends.
    Engine::Ref<Engine::SceneObject> inputBlock;
    std::vector<Engine::Ref<GuiImageAnim>> guiImage;
    std::vector<Engine::Ref<GuiRectAnim>> guiAnims;
    bool isShowed = false;

    /// Stored "RSLN_WSOLS": closed, and no won run has cleared the mark since.
    static bool wasShownOnLastSession();
    static void SetWasShownOnLastSession(bool value);
    bool canShow() const;
    bool canShowAtStart() const;
    void Show();
    void Hide();
    void OnBoardAnimationsEvent(bool finished);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowAtStartWhenLogoIsGone();
};

/// Shoots particle bursts one after another behind the result page.
class ResultPageParticleController : public Engine::Component {
public:
    float particleShootDelay = 0.5f;  ///< Real seconds.
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    std::vector<Engine::Ref<Engine::Transform>> particlesTrans;
    std::vector<Engine::Vec3> particlesTransStartPos;
    Engine::Ref<Engine::SceneObject> renderTextureObject;
    int deltaX = 5;  ///< Half the sideways spread, in steps of 2 units.

    void Enable();
    void Disable();

private:
    Engine::Routine Bursts();
    bool collected_ = false;
};

/// The certificate that stamps one check mark per completed loop of the levels.
class ResultPageCertyficat : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> checkmarks;  ///< At least three.
    std::vector<Engine::Ref<Engine::SceneObject>> stempelAnim;
    Engine::Ref<Engine::SceneObject> toDisable;
    Engine::Ref<Engine::SceneObject> container;

    void ShowStempel(int id);

protected:
    void OnStart() override;

private:
    Engine::Routine Stamp(int id);
};
