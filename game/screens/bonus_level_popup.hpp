#pragma once
// The offer of the bonus level: every few runs, at the start of a scene, the player may watch a video to play the
// bonus level, or decline.

#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

class GuiRectAnim;
class GuiImageAnim;

/// Offers the bonus level for a video every few runs.
class BonusLevelPopup : public SceneSingleton<BonusLevelPopup> {
public:
    static inline bool IsShowed = false;  ///< The popup is up.
    int FIRST_ATTEMPT = 4;                ///< The run after which it is first offered; 0 or less never.
    int INTERVAL = 10;                    ///< Runs between later offers; 0 or less none.
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;

    /// The offer is due after this run.
    bool CanShowPopup() const;
    void Show();
    void ForceShow() { Show(); }
    void Hide();
    void ButtonOk();
    void ButtonCancel();
    /// The video was watched: into the bonus level.
    void OpenLiveOps();
    /// Reads the remote values.
    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    bool subscribed_ = false;
};
