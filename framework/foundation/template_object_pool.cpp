/*
 * Makes, places and destroys the scene objects of a template pool, each step passing through an
 * optional user callback. A new element is copied from the resource if one was loaded, otherwise
 * from the scene object, then placed, parented and scaled before objectCreated sees it. Without a
 * template the result is an empty reference, so the later hooks test the element before they use
 * it.
 */
#include "framework/foundation/template_object_pool.hpp"

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/scene/transform.hpp"

namespace Vantorel {

TemplateObjectPool::TemplateObjectPool(std::string_view path, Engine::SceneObject* parent, bool applyTemplateScale,
                                       Callbacks callbacks)
    : resource_(Engine::Resources::LoadTemplate(path)),
      parent_(parent),
      applyScale_(applyTemplateScale),
      callbacks_(std::move(callbacks)) {
    if (!resource_) {
        Exceptions::Throw(std::invalid_argument("Resource Load Exception. The resource under " + std::string(path) +
                                                " can't be found!"));
    }
}

TemplateObjectPool::TemplateObjectPool(Engine::SceneObject* original, Engine::SceneObject* parent,
                                       bool applyTemplateScale, Callbacks callbacks)
    : original_(original), parent_(parent), applyScale_(applyTemplateScale), callbacks_(std::move(callbacks)) {
    if (!original) {
        Exceptions::Throw(std::invalid_argument("The pool needs a template object, not a null reference."));
    }
}

TemplateObjectPool::Element TemplateObjectPool::CreateElement() {
    Engine::SceneObject* instance = nullptr;
    Engine::Vec3 scale = Engine::Vec3::One();
    if (resource_) {
        instance = &resource_->Instantiate();
        scale = instance->transform().LocalScale();
    } else if (auto* original = original_.Get()) {
        // The original is looked up afresh for each element, so its scale is the one it has at
        // this moment.
        instance = &Engine::SceneObject::Copy(*original);
        scale = original->transform().LocalScale();
    } else {
        return {};  // No template to copy: the pool hands out nothing.
    }
    instance->transform().SetPosition(Engine::Vec3{});
    instance->transform().SetLocalRotation(Engine::Quat::Identity());
    if (auto* parent = parent_.Get()) {
        instance->transform().SetParent(&parent->transform(), true);
    }
    // Runs after the parent is set, so the template's local scale is the value that stays.
    // Otherwise the scale is left as copying and parenting made it.
    if (applyScale_) {
        instance->transform().SetLocalScale(scale);
    }
    if (callbacks_.objectCreated) {
        callbacks_.objectCreated(*instance);
    }
    return Element(instance);
}

void TemplateObjectPool::DestroyElement(const Element& element) {
    if (auto* instance = element.Get()) {
        // Runs before Destroy so that the callback still gets a usable object.
        if (callbacks_.willDestroyObject) {
            callbacks_.willDestroyObject(*instance);
        }
        Engine::Destroy(*instance);
    }
}

void TemplateObjectPool::OnObjectTaken(const Element& element) {
    if (callbacks_.objectTaken && element) {
        callbacks_.objectTaken(*element);
    }
}

void TemplateObjectPool::OnObjectReturned(const Element& element) {
    if (callbacks_.objectReturned && element) {
        callbacks_.objectReturned(*element);
    }
}

}  // namespace Vantorel
