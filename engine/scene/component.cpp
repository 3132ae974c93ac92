#include "engine/scene/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/type.hpp"
#include "engine/scene/scene_world.hpp"

namespace Engine {

namespace {

/// The class name without its namespaces, for classes the registry does not know.
std::string PlainClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component& Component::operator=(const Component& other) {
    Object::operator=(other);
    enabled_ = other.enabled_;
    return *this;
}

Component::~Component() {
    // Normally already off every list; this covers a component freed without being destroyed (its object was
    // never finished, or the process is ending).
    SceneWorld::Get().Unregister(*this);
}

Transform& Component::transform() const {
    return object_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || !IsAlive()) {
        return;
    }
    enabled_ = enabled;
    SceneWorld::ComponentSwitched();
    if (object_ == nullptr || !object_->ActiveInHierarchy() || !created_ || destroying_) {
        return;
    }
    auto& world = SceneWorld::Get();
    if (enabled && !enabledHooked_) {
        world.EnableComponent(*this);
    } else if (!enabled && enabledHooked_) {
        world.DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->ActiveInHierarchy() && IsAlive();
}

std::string Component::Describe() const {
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*this)));
    const std::string typeName = type != nullptr ? std::string(type->ShortName()) : PlainClassName(typeid(*this));
    return fmt::format("{} on {}", typeName, object_ != nullptr ? object_->Path() : std::string("no object"));
}

// The base per-frame hooks run once, for a class that does not override them, and take it off their list for
// good, so that only overriding components cost anything per frame.
void Component::OnPhysicsStep() {
    frameHooks_ |= kHookNotOverridden[SceneWorld::kPhysicsList];
    SceneWorld::Get().Unregister(*this, SceneWorld::kPhysicsList);
}

void Component::OnFrame() {
    frameHooks_ |= kHookNotOverridden[SceneWorld::kFrameList];
    SceneWorld::Get().Unregister(*this, SceneWorld::kFrameList);
}

void Component::OnLateFrame() {
    frameHooks_ |= kHookNotOverridden[SceneWorld::kLateList];
    SceneWorld::Get().Unregister(*this, SceneWorld::kLateList);
}

// The base stay and visibility hooks mark the class as not listening, so that contacts that go on and renderers
// that no one watches cost nothing after the first time.
void Component::OnCollisionStay(const Collision&) {
    quietHooks_ |= kQuietCollisionStay;
}

void Component::OnTriggerStay(Collider&) {
    quietHooks_ |= kQuietTriggerStay;
}

void Component::OnBecameVisible() {
    quietHooks_ |= kQuietBecameVisible;
}

void Component::OnBecameInvisible() {
    quietHooks_ |= kQuietBecameInvisible;
}

}  // namespace Engine

ENGINE_TYPE(Engine::Component, Engine::Object);
