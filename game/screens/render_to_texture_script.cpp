/*
 * Renders a preview camera into an owned texture and hands that texture to the UI pictures. Init
 * prepares the camera once, StartRender makes or reuses the texture and connects both ends, and
 * StopRender disconnects the camera. Camera and pictures hold plain pointers to the texture, so
 * these must be dropped before it is replaced or destroyed.
 */
#include "game/screens/render_to_texture_script.hpp"

#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"

ENGINE_TYPE(RenderToTextureScript::ResolutionStruct, Engine::NoBase, FIELDS(width, height, antiAliasing));
ENGINE_TYPE(RenderToTextureScript, Engine::Component,
            FIELDS(startStopOnActivation, previewCamera, previewTexture, renderResolution), METHODS(StopRender));

void RenderToTextureScript::OnStart() {
    Init();
    isStartDone_ = true;
}

void RenderToTextureScript::Init() {
    // Without a camera isReady_ stays false, so a later StartRender can try again.
    if (isReady_ || !previewCamera) {
        return;
    }
    isReady_ = true;
    MakeTarget();
    // These modes would leave old colours in the texture, so they are replaced by a clear to a
    // transparent background.
    if (previewCamera->clearFlags == Engine::CameraClear::Nothing ||
        previewCamera->clearFlags == Engine::CameraClear::Depth) {
        previewCamera->clearFlags = Engine::CameraClear::SolidColor;
        previewCamera->backgroundColor = {1, 1, 1, 0};  // Transparent white, so the picture lies on the menu.
    }
    previewCamera->SetEnabled(false);
}

void RenderToTextureScript::MakeTarget() {
    previewRender_ = std::make_unique<Engine::RenderTexture>(renderResolution.width, renderResolution.height);
    madeFor_ = renderResolution;
}

void RenderToTextureScript::OnEnable() {
    // An enable that comes before OnStart does not start a render.
    if (startStopOnActivation && isStartDone_) {
        StartRender();
    }
}

void RenderToTextureScript::OnDisable() {
    if (startStopOnActivation && isStartDone_) {
        StopRender();
    }
}

void RenderToTextureScript::OnDestroy() {
    if (previewCamera) {
        previewCamera->targetTexture = nullptr;
    }
    for (const auto& image : previewTexture) {
        // Pictures that have been given another texture since are left untouched.
        if (image && image->texture == previewRender_.get()) {
            image->texture = nullptr;
        }
    }
}

// During a running render the new size is only stored; it takes effect at the next start after
// StopRender.
void RenderToTextureScript::StartRender(int width, int height, int antiAliasing) {
    renderResolution = {width, height, antiAliasing};
    StartRender();
}

void RenderToTextureScript::StartRender() {
    if (isRendering_) {
        return;
    }
    Init();
    if (!previewCamera) {
        return;
    }
    isRendering_ = true;
    if (!previewRender_ || madeFor_.width != renderResolution.width || madeFor_.height != renderResolution.height ||
        madeFor_.antiAliasing != renderResolution.antiAliasing) {
        // MakeTarget frees the old texture, so the pictures must let go of it first. The camera
        // already did in StopRender.
        for (const auto& image : previewTexture) {
            if (image && image->texture == previewRender_.get()) {
                image->texture = nullptr;
            }
        }
        MakeTarget();
    }
    previewCamera->SetEnabled(true);
    previewCamera->targetTexture = previewRender_.get();
    // Draws once immediately, before the pictures are given the texture.
    previewCamera->Render();
    for (const auto& image : previewTexture) {
        if (image) {
            image->SetEnabled(true);
            image->texture = previewRender_.get();
            image->SetVerticesDirty();
        }
    }
}

// The pictures keep the texture and go on showing the last image.
void RenderToTextureScript::StopRender() {
    if (!isRendering_) {
        return;
    }
    isRendering_ = false;
    if (previewCamera) {
        previewCamera->targetTexture = nullptr;
        previewCamera->SetEnabled(false);
    }
}
