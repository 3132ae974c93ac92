#pragma once
// The start logo: a full-screen overlay with the sound muted while the game starts. It stays until the service
// framework is up and its display time has passed, then fades out as the sound fades in. Whether it shows and for
// how long are remote values, stored for the next launch; it shows at most once a process, on the first scene.

#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class CanvasGroup;
class SceneObject;
}  // namespace Engine

/// The maker's logo in front of everything while the game wakes up.
class StartLogoController : public Engine::Component {
public:
    static constexpr std::string_view ENABLED_KEY = "_GAME_START_LOGO_ENABLED";
    static constexpr std::string_view DISPLAY_DURATION_KEY = "_GAME_START_LOGO_DURATION";
    static constexpr std::string_view HIDE_DURATION_KEY = "_GAME_START_LOGO_HIDE_DURATION";

    static inline bool IsShowed = false;            ///< The logo covers the screen.
    static inline bool itWasCalledBefore = false;   ///< The logo decision was made in this process.
    static inline bool itWasUpdatedValues = false;  ///< The remote values were stored in this process.

    bool TEST_REMOTE_ENABLED = false;  ///< Editor testing only.
    bool canUseLogo = true;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;  ///< The overlay, faded by its alpha.
    float displayDuration = 1.5f;                  ///< Seconds fully shown, counted from the framework being up.
    float hideAnimDuration = 0.5f;                 ///< Seconds of the fade.
    std::vector<Engine::Ref<Engine::SceneObject>> logosAtFirstLaunch;
    std::vector<Engine::Ref<Engine::SceneObject>> logosAfterFirstLaunch;
    bool itsFirstLaunchEver = false;
    float showedCounter = 0;  ///< Seconds since the logo could start counting.
    float alphaFactor = 1;

    void ShowLogo();
    void HideLogo();
    /// Shows the later-launch logo until the scene is replaced.
    void ForceShowLogo();
    /// Stores the remote values for the next launch.
    void UpdateRemoteValues();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SetOverlay(bool active, float alpha);
    void FrameworkFailed();
    bool subscribed_ = false;
    bool frameworkFailed_ = false;  ///< The framework gave up starting; the logo counts on regardless.
};
