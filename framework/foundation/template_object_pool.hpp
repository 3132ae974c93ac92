/*
 * Adapts BaseObjectPool to scene objects and components by overriding its creation and destruction
 * hooks, and in the template pools also those for taking and returning. The typed pool still
 * stores whole scene objects: it finds the T component when an element is handed out or a callback
 * runs, and goes from the component back to its object on release. Its hooks wrap those of the
 * untyped pool, while the component pool needs no template and adds each element to its root
 * object.
 */
#pragma once
// Pools of scene objects: copies of one template (a content template or an object of the scene), or components
// on one shared root object. The pool never switches its objects on or off; the callbacks do what the user
// needs. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/object_pool.hpp"

namespace Engine {
class Template;
}

namespace Vantorel {

class TemplateObjectPool : public BaseObjectPool<Engine::Ref<Engine::SceneObject>> {
public:
    using Element = Engine::Ref<Engine::SceneObject>;
    using Callback = std::function<void(Engine::SceneObject&)>;

    // Each callback may be left empty and is then skipped.
    struct Callbacks {
        Callback objectCreated, willDestroyObject, objectTaken, objectReturned;
    };

    /// A template from the resources; a path that names none is reported and leaves the pool without one.
    explicit TemplateObjectPool(std::string_view path, Engine::SceneObject* parent = nullptr,
                                bool applyTemplateScale = false, Callbacks callbacks = {});
    /// Copies of an object of the scene.
    explicit TemplateObjectPool(Engine::SceneObject* original, Engine::SceneObject* parent = nullptr,
                                bool applyTemplateScale = false, Callbacks callbacks = {});

    // False when the path named no template or the original's reference is empty; new elements are
    // then empty references.
    bool HasTemplate() const { return resource_ || original_; }

protected:
    Element CreateElement() override;
    void DestroyElement(const Element& element) override;
    void OnObjectTaken(const Element& element) override;
    void OnObjectReturned(const Element& element) override;

private:
    // Set only by the path constructor and not released here. When it is set, CreateElement
    // prefers it to original_.
    const Engine::Template* resource_ = nullptr;
    Engine::Ref<Engine::SceneObject> original_;
    Engine::Ref<Engine::SceneObject> parent_;
    bool applyScale_ = false;
    Callbacks callbacks_;
};

/// The same pool handing out the template's T component.
template <class T>
class TypedTemplateObjectPool : public TemplateObjectPool {
public:
    using TypedCallback = std::function<void(T&)>;
    // These get the T component instead of the scene object, and are skipped for an object that
    // has none.
    struct TypedCallbacks {
        TypedCallback objectCreated, willDestroyObject, objectTaken, objectReturned;
    };

    // The base gets no callbacks, so only the typed ones run.
    explicit TypedTemplateObjectPool(std::string_view path, Engine::SceneObject* parent = nullptr,
                                     bool applyTemplateScale = false, TypedCallbacks callbacks = {})
        : TemplateObjectPool(path, parent, applyTemplateScale), typed_(std::move(callbacks)) {}
    explicit TypedTemplateObjectPool(Engine::SceneObject* original, Engine::SceneObject* parent = nullptr,
                                     bool applyTemplateScale = false, TypedCallbacks callbacks = {})
        : TemplateObjectPool(original, parent, applyTemplateScale), typed_(std::move(callbacks)) {
        // Checks for the component up front. A null original is left out here because the base
        // constructor reports it.
        if (original && !original->GetComponent<T>()) {
            Exceptions::Throw(std::invalid_argument("The pool's template needs a " + Engine::TypeOf<T>().FullName() +
                                                    " component; add one to the template."));
        }
    }
    // Goes through the scene object constructor, which a null component reaches as a null object
    // and so gets the same report.
    explicit TypedTemplateObjectPool(T* original, Engine::SceneObject* parent = nullptr,
                                     bool applyTemplateScale = false, TypedCallbacks callbacks = {})
        : TypedTemplateObjectPool(original ? &original->object() : nullptr, parent, applyTemplateScale,
                                  std::move(callbacks)) {}

    // Null when the pool hands out an empty element or the object has no T.
    T* GetComponentElement() {
        const Element element = Get();
        return element ? element->GetComponent<T>() : nullptr;
    }
    // The pool knows its elements as scene objects, so the component is turned back into a
    // reference to its object. Null is ignored.
    void ReleaseComponent(T* component) {
        if (component) {
            Release(Element(&component->object()));
        }
    }

protected:
    // The base goes first, so the callback sees an instance already placed, parented and scaled.
    Element CreateElement() override {
        Element element = TemplateObjectPool::CreateElement();
        Call(typed_.objectCreated, element);
        return element;
    }
    // The reverse order of creation: the callback must run before the base destroys the object.
    void DestroyElement(const Element& element) override {
        Call(typed_.willDestroyObject, element);
        TemplateObjectPool::DestroyElement(element);
    }
    void OnObjectTaken(const Element& element) override {
        TemplateObjectPool::OnObjectTaken(element);
        Call(typed_.objectTaken, element);
    }
    void OnObjectReturned(const Element& element) override {
        TemplateObjectPool::OnObjectReturned(element);
        Call(typed_.objectReturned, element);
    }

private:
    // Shared gate of the four hooks: calls only when there is a callback, a live element and a T
    // on it.
    static void Call(const TypedCallback& callback, const Element& element) {
        if (callback && element) {
            if (T* component = element->GetComponent<T>()) {
                callback(*component);
            }
        }
    }

    TypedCallbacks typed_;
};

/// Components of one type, all on one root object named after the pool.
template <class T>
class ComponentObjectPool : public BaseObjectPool<Engine::Ref<T>> {
public:
    // The root is made with the pool, before any element, since CreateElement uses it without a
    // test.
    ComponentObjectPool()
        : root_(&Engine::SceneObject::Create("ComponentObjectPool<" + Engine::TypeOf<T>().FullName() + ">Root")) {}

    Engine::SceneObject* RootObject() const { return root_.Get(); }

protected:
    Engine::Ref<T> CreateElement() override { return Engine::Ref<T>(&root_->template AddComponent<T>()); }
    // Destroys the component alone; the root stays for the others.
    void DestroyElement(const Engine::Ref<T>& element) override {
        if (T* component = element.Get()) {
            Engine::Destroy(*component);
        }
    }

private:
    Engine::Ref<Engine::SceneObject> root_;
};

}  // namespace Vantorel
