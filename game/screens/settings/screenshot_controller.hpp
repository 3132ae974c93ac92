#pragma once
// A staged picture to share: a dedicated camera renders the staged content once into a square picture, which is
// saved as "screenshot.png" in the app's data folder.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Button;
class Camera;
class SceneObject;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Utils::Screenshot {

/// Takes and keeps the picture that the share button offers.
class ScreenshotController : public SceneSingleton<ScreenshotController> {
public:
    using TextureCallback = std::function<void(Engine::Texture2D*)>;
    static constexpr std::string_view OpenSharePanelCorName = "OpenSharePanelCor";
    static constexpr std::string_view ScreenshotFileName = "screenshot.png";

    bool availableInEditor = true;
    bool availableInIOS = true;
    bool availableInAndroid = false;
    Engine::Ref<Engine::SceneObject> screenshotContent;  ///< Staged in front of the camera while a picture is taken.
    std::vector<Engine::Vec3> screenshotContentRotations;  ///< Euler degrees; one is picked at random.
    Engine::Ref<Engine::Camera> screenshotCamera;
    Engine::Vec2Int screenshotSize{1024, 1024};  ///< Pixels.
    Engine::Vec2 defaultSharePosition;  ///< Screen point; the top centre.
    bool isTakingScreenshot = false;
    bool shouldSaveScreenshot = false;
    Engine::Ref<Engine::Transform> targetTrans;  ///< Where the content is staged; optional.

    std::shared_ptr<Engine::Texture2D> screenshotTexture;  ///< The last picture; null before the first.

    bool IsAvailable() const { return availableInAndroid; }

    void OpenSharePanel();
    void OpenSharePanel(Engine::Vec3 screenPosition);
    /// The callback gets the picture, or null at once while another is being taken.
    void TakeScreenshot(TextureCallback callback);
    void SetCameraTarget(Engine::Transform& target);
    static std::unique_ptr<Engine::Texture2D> ScaleTexture(const Engine::Texture2D& source, int width, int height);
    Engine::Routine TakingScreenshot(std::string fileName, TextureCallback callback);
    Engine::Routine SaveScreenshot(Engine::Texture2D* texture, std::string fileName, std::function<void()> onSuccess,
                                   std::function<void()> onFailure);

protected:
    void OnCreate() override;

private:
    Engine::Routine OpenSharePanelCor();
    void Stage();
    std::unique_ptr<Engine::Texture2D> Render();
};

/// The share button: takes the picture (once) and saves it.
class ScreenshotButton : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> guiCamera;  ///< The button's canvas camera; optional.
    Engine::Ref<ScreenshotController> controller;
    Engine::Ref<Engine::Button> button;

    void ButtonClicked();

protected:
    void OnStart() override;
};

}  // namespace Utils::Screenshot
