#pragma once
// Makes one object from a packaged template without blocking the frame: the vehicle in the garage, the chosen
// character. Owners call Unload first when a load is under way or done, set the path, then Load. The completion
// call comes one frame after the frame in which the template arrived, never in the frame that asked.

#include <functional>
#include <optional>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameCore::Utils {

class TemplateLoader : public Engine::Component {
public:
    using CompletedAction = std::function<void(Engine::SceneObject& loaded)>;
    using FailAction = std::function<void()>;

    /// Resource path of the template, "Cars/Sedan".
    const std::string& TemplatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }
    /// Where the object is made; this loader's own transform when none was set or it is gone.
    Engine::Transform& TemplateParent();
    void SetTemplateParent(Engine::Transform* parent);

    /// The made object; null until a load completes.
    Engine::SceneObject* LoadedObject() const { return loadedObject_.Get(); }
    bool IsLoading() const { return isLoading_; }
    bool IsLoaded() const { return isLoaded_; }
    /// 0 to 1 while loading, 1 when loaded, else 0.
    float LoadingProgress() const;

    void Load() { Load(nullptr, nullptr); }
    /// Nothing while a load is under way or done.
    void Load(CompletedAction onCompleted, FailAction onFail);
    /// Stops and forgets everything and destroys the made object.
    void Unload();

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::string templatePath_;
    Engine::Ref<Engine::Transform> templateParent_;
    Engine::Ref<Engine::SceneObject> loadedObject_;
    bool isLoading_ = false;
    bool isLoaded_ = false;
    bool waitForCallAction_ = false;  ///< A completion report is still owed.
    CompletedAction onCompletedAction_;
    FailAction onFailAction_;
    std::optional<Engine::ResourceRequest> resourceRequest_;
};

}  // namespace GameCore::Utils
