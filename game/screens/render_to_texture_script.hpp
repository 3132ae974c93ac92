#pragma once
// A camera drawn into UI pictures, for 3D previews of vehicles and characters on the menus.

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine

class RenderToTextureScript : public Engine::Component {
public:
    struct ResolutionStruct {
        int width = 512;  ///< Pixels.
        int height = 512;
        int antiAliasing = 1;  ///< Samples a pixel.
        ResolutionStruct() = default;
        ResolutionStruct(int w, int h) : width(w), height(h) {}
        ResolutionStruct(int w, int h, int samples) : width(w), height(h), antiAliasing(samples) {}
    };

    bool startStopOnActivation = false;
    Engine::Ref<Engine::Camera> previewCamera;
    std::vector<Engine::Ref<Engine::RawImage>> previewTexture;  ///< The pictures that show the render.
    ResolutionStruct renderResolution;

    bool isRendering() const { return isRendering_; }
    void StartRender();
    void StartRender(int width, int height, int antiAliasing);
    void StopRender();
    Engine::RenderTexture* PreviewRender() const { return previewRender_.get(); }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init();
    void MakeTarget();

    std::unique_ptr<Engine::RenderTexture> previewRender_;
    ResolutionStruct madeFor_;  ///< What `previewRender_` was made for.
    bool isStartDone_ = false;
    bool isReady_ = false;
    bool isRendering_ = false;
};
