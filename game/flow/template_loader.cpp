/*
 * Loads a template by path in the background and instantiates it under a parent transform. `Load`
 * stores the callbacks, starts the request and enables the component; `OnFrame` polls the request,
 * makes the object once it is done, and reports on its next call. `waitForCallAction_` carries the
 * owed report between those frames, and the component disables itself when nothing is left to do.
 * After a success, `Unload` has to come before the next `Load`.
 */
#include "game/flow/template_loader.hpp"

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(GameCore::Utils::TemplateLoader, Engine::Component);

namespace GameCore::Utils {

Engine::Transform& TemplateLoader::TemplateParent() {
    if (!templateParent_) {
        templateParent_ = &transform();
    }
    return *templateParent_;
}

void TemplateLoader::SetTemplateParent(Engine::Transform* parent) {
    if (templateParent_.Get() != parent) {
        templateParent_ = parent;
    }
}

float TemplateLoader::LoadingProgress() const {
    if (isLoading_ && resourceRequest_) {
        return resourceRequest_->Progress();
    }
    return isLoaded_ ? 1.0f : 0.0f;
}

void TemplateLoader::Load(CompletedAction onCompleted, FailAction onFail) {
    if (isLoaded_ || isLoading_) {
        return;
    }
    // An empty path fails inside the call itself: `onFail` runs before `Load` returns, and no
    // state has changed.
    if (templatePath_.empty()) {
        Engine::Console::Error("{0}: {1}", "There isn't any object", templatePath_);
        if (onFail) {
            onFail();
        }
        return;
    }
    onCompletedAction_ = std::move(onCompleted);
    onFailAction_ = std::move(onFail);
    waitForCallAction_ = true;
    SetEnabled(true);
    isLoaded_ = false;
    resourceRequest_ = Engine::Resources::RequestTemplate(templatePath_);
    isLoading_ = true;
}

void TemplateLoader::OnFrame() {
    if (isLoading_) {
        if (resourceRequest_ && resourceRequest_->IsDone()) {
            isLoading_ = false;
            isLoaded_ = true;
            // A request can end without a result; `isLoaded_` is true even so, until the next
            // frame finds no object and unloads.
            if (const Engine::Template* made = resourceRequest_->Result()) {
                loadedObject_ = &made->Instantiate(&TemplateParent().object());
            } else if (!resourceRequest_->Error().empty()) {
                Engine::Console::Error("{0}: {1}", templatePath_, resourceRequest_->Error());
            }
            resourceRequest_.reset();
        }
        return;
    }
    if (!waitForCallAction_) {
        SetEnabled(false);
        return;
    }
    // Disabled before the callback, so that a new load started inside it keeps the component
    // enabled.
    SetEnabled(false);
    waitForCallAction_ = false;
    if (!loadedObject_) {
        const auto onFail = std::move(onFailAction_);
        if (onFail) {
            onFail();
        }
        Unload();
        return;
    }
    // Moved to a local first: a callback may call `Unload`, which clears the members, and must not
    // destroy the function that is running.
    const auto onCompleted = std::move(onCompletedAction_);
    onCompletedAction_ = nullptr;
    onFailAction_ = nullptr;
    if (onCompleted) {
        onCompleted(*loadedObject_);
    }
}

void TemplateLoader::Unload() {
    SetEnabled(false);
    isLoading_ = false;
    isLoaded_ = false;
    waitForCallAction_ = false;
    // Pending callbacks are dropped without being called.
    onCompletedAction_ = nullptr;
    onFailAction_ = nullptr;
    resourceRequest_.reset();
    if (auto* loaded = loadedObject_.Get()) {
        Engine::Destroy(*loaded);
        loadedObject_ = nullptr;
    }
}

void TemplateLoader::OnDestroy() {
    onCompletedAction_ = nullptr;
    onFailAction_ = nullptr;
}

}  // namespace GameCore::Utils
