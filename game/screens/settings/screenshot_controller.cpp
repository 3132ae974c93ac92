/*
 * Stages content, renders it into a texture at the end of a frame and writes it as a PNG.
 * OpenSharePanel captures only when no picture is held and saves only when one is still unsaved,
 * while TakeScreenshot makes a new picture each time and hands it to its callback. Both turn a
 * request away while isTakingScreenshot is set. ScreenshotButton passes its clicks on to the
 * controller.
 */
#include "game/screens/settings/screenshot_controller.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Utils::Screenshot {

namespace {
// The scene's buttons call the form without a position.
constexpr void (ScreenshotController::*kOpenSharePanel)() = &ScreenshotController::OpenSharePanel;
}  // namespace

// OpenSharePanel is overloaded, so it is registered through the typed pointer above, which selects
// one overload, and under the name given here.
ENGINE_TYPE(Utils::Screenshot::ScreenshotController, Engine::Component,
            FIELDS(availableInEditor, availableInIOS, availableInAndroid, screenshotContent, screenshotContentRotations,
                   screenshotCamera, screenshotSize, targetTrans),
            Method<kOpenSharePanel>("OpenSharePanel"));
ENGINE_TYPE(Utils::Screenshot::ScreenshotButton, Engine::Component, FIELDS(guiCamera), METHODS(ButtonClicked));

namespace {
std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(Vantorel::Utility::AppEnvironment::PersistentDataPath()) / name;
}

// Blends each channel in float and rounds to nearest: 10 and 13 at t 0.5 give 11.5, stored as 12.
// The difference is taken in float so that a falling channel does not wrap around. With t between
// 0 and 1 the result stays within a byte.
Engine::Color32 Mix(Engine::Color32 a, Engine::Color32 b, float t) {
    const auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}
}  // namespace

void ScreenshotController::OnCreate() {
    SceneSingleton::OnCreate();
    defaultSharePosition = {static_cast<float>(Engine::Screen::Width()) / 2, static_cast<float>(Engine::Screen::Height())};
}

void ScreenshotController::OpenSharePanel() {
    OpenSharePanel({defaultSharePosition.x, defaultSharePosition.y, 0});
}

void ScreenshotController::OpenSharePanel(Engine::Vec3 /*screenPosition*/) {
    // Tested before StopRoutine, because ending a capture halfway would leave this flag set and
    // the content staged: both are undone only at the end of TakingScreenshot.
    if (isTakingScreenshot) {
        return;
    }
    StopRoutine(OpenSharePanelCorName);
    // StopRoutine finds the routine by this name, so both lines must use the same one.
    StartRoutine(OpenSharePanelCor(), std::string(OpenSharePanelCorName));
}

Engine::Routine ScreenshotController::OpenSharePanelCor() {
    // A picture already held is reused, including one made through TakeScreenshot.
    if (!screenshotTexture) {
        co_await TakingScreenshot(std::string(ScreenshotFileName), nullptr);
    }
    if (shouldSaveScreenshot && screenshotTexture) {
        // Cleared before the wait, so a request that comes during the save does not write the same
        // picture again. The next capture sets it.
        shouldSaveScreenshot = false;
        co_await SaveScreenshot(screenshotTexture.get(), std::string(ScreenshotFileName), nullptr, nullptr);
    }
}

void ScreenshotController::TakeScreenshot(TextureCallback callback) {
    if (isTakingScreenshot) {
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    StartRoutine(TakingScreenshot(std::string(ScreenshotFileName), std::move(callback)));
}

void ScreenshotController::SetCameraTarget(Engine::Transform& target) {
    targetTrans = target;
}

// Sets position and rotation first and activates last, so the content never shows in its previous
// pose. The position is taken in world space, the rotation in local space.
void ScreenshotController::Stage() {
    if (!screenshotContent) {
        return;
    }
    auto& pose = screenshotContent->transform();
    if (targetTrans) {
        pose.SetPosition(targetTrans->Position());
    }
    if (!screenshotContentRotations.empty()) {
        // The index relies on the integer range leaving out its upper bound: with three rotations
        // the pick is 0, 1 or 2.
        const int pick = Engine::Random::Range(0, static_cast<int>(screenshotContentRotations.size()));
        pose.SetLocalEulerAngles(screenshotContentRotations[static_cast<size_t>(pick)]);
    }
    screenshotContent->SetActive(true);
}

// Does not return null: without a camera the result is an opaque black picture of the requested
// size.
std::unique_ptr<Engine::Texture2D> ScreenshotController::Render() {
    auto picture = std::make_unique<Engine::Texture2D>(screenshotSize.x, screenshotSize.y, Engine::Color32{0, 0, 0, 255});
    if (!screenshotCamera) {
        return picture;
    }
    auto target = std::make_unique<Engine::RenderTexture>(screenshotSize.x, screenshotSize.y);
    screenshotCamera->targetTexture = *target;
    screenshotCamera->Render();
    target->ReadPixels(*picture);
    // Detaches the camera before the local render target is destroyed at the end of this function.
    screenshotCamera->targetTexture = {};
    // The saved picture has no transparency: three colour channels.
    for (auto& pixel : picture->MutablePixels()) {
        pixel.a = 255;
    }
    picture->Apply();
    return picture;
}

Engine::Routine ScreenshotController::TakingScreenshot(std::string fileName, TextureCallback callback) {
    isTakingScreenshot = true;
    shouldSaveScreenshot = true;
    if (fileName.empty()) {
        fileName = std::string(ScreenshotFileName);
    }
    Stage();
    // The content has only just been activated; the wait lets the frame run its course before the
    // camera renders it.
    co_await Engine::EndOfFrame{};
    // Replaces the controller's hold on the previous picture. The callback gets a plain pointer
    // while ownership stays here, so a receiver should not keep it past the next capture.
    screenshotTexture = Render();
    if (screenshotContent) {
        screenshotContent->SetActive(false);
    }
    // Lowered before the callback runs, so the callback may itself ask for another picture without
    // being refused.
    isTakingScreenshot = false;
    if (callback) {
        callback(screenshotTexture.get());
    }
}

// Writes the PNG and reports success only once the file exists and its size has settled. A null
// texture, a failed write or an exception from the file system leads to onFailure.
Engine::Routine ScreenshotController::SaveScreenshot(Engine::Texture2D* texture, std::string fileName,
                                                     std::function<void()> onSuccess, std::function<void()> onFailure) {
    const auto file = DataFile(fileName);
    bool written = false;
    if (texture) {
        try {
            std::filesystem::create_directories(file.parent_path());
            written = texture->SavePng(file);
        } catch (const std::exception& error) {
            Engine::Console::Warning(std::string("[Screenshot] Not saved: ") + error.what());
        }
    }
    if (written) {
        // These overloads report through the error code instead of throwing, which matters because
        // the polling runs outside the try block.
        std::error_code error;
        while (!std::filesystem::exists(file, error)) {
            co_await Engine::NextFrame{};
        }
        auto last = std::filesystem::file_size(file, error);
        // Compares the size frame by frame and stops at the first repeat: readings of 0, 40000,
        // 90000 and 90000 end at the fourth.
        while (true) {
            co_await Engine::NextFrame{};
            const auto now = std::filesystem::file_size(file, error);
            if (now == last) {
                break;
            }
            last = now;
        }
        co_await Engine::NextFrame{};
    }
    if (written) {
        if (onSuccess) {
            onSuccess();
        }
    } else if (onFailure) {
        onFailure();
    }
}

// Bilinear scaling: each target pixel is mapped to a fractional source position and blended from
// the four pixels around it. A target size below 1 is raised to 1, and an empty source returns the
// new texture without any pixels copied.
std::unique_ptr<Engine::Texture2D> ScreenshotController::ScaleTexture(const Engine::Texture2D& source, int width,
                                                                      int height) {
    auto scaled = std::make_unique<Engine::Texture2D>(std::max(width, 1), std::max(height, 1));
    const int sw = source.Width();
    const int sh = source.Height();
    if (sw <= 0 || sh <= 0) {
        return scaled;
    }
    for (int y = 0; y < scaled->Height(); ++y) {
        for (int x = 0; x < scaled->Width(); ++x) {
            // From a width of 4 down to 2, x = 1 gives 1 / 2 * 3 = 1.5, so columns 1 and 2 are
            // mixed half and half.
            const float u = static_cast<float>(x) / static_cast<float>(scaled->Width()) * static_cast<float>(sw - 1);
            const float v = static_cast<float>(y) / static_cast<float>(scaled->Height()) * static_cast<float>(sh - 1);
            const int x0 = static_cast<int>(u);
            const int y0 = static_cast<int>(v);
            // Keeps the neighbour inside the source; in a picture one pixel wide both columns are
            // 0.
            const int x1 = std::min(x0 + 1, sw - 1);
            const int y1 = std::min(y0 + 1, sh - 1);
            const float fx = u - static_cast<float>(x0);
            const float fy = v - static_cast<float>(y0);
            const auto bottom = Mix(source.GetPixel(x0, y0), source.GetPixel(x1, y0), fx);
            const auto top = Mix(source.GetPixel(x0, y1), source.GetPixel(x1, y1), fx);
            scaled->SetPixel(x, y, Mix(bottom, top, fy));
        }
    }
    scaled->Apply();
    return scaled;
}

void ScreenshotButton::OnStart() {
    if (auto* found = ScreenshotController::Instance()) {
        controller = *found;
    }
    if (auto* own = GetComponent<Engine::Button>()) {
        button = *own;
        button->onClick.Handlers().Add(*this, &ScreenshotButton::ButtonClicked);
    }
}

void ScreenshotButton::ButtonClicked() {
    // The controller may not have existed when the button started, so an empty reference is looked
    // up again at the click.
    auto* shots = controller ? controller.Get() : ScreenshotController::Instance();
    if (!shots) {
        return;
    }
    if (guiCamera) {
        const auto point = guiCamera->WorldToScreenPoint(transform().Position());
        shots->OpenSharePanel({point.x, static_cast<float>(Engine::Screen::Height()) - point.y, point.z});
    } else {
        shots->OpenSharePanel();
    }
}

}  // namespace Utils::Screenshot
