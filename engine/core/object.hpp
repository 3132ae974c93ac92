#pragma once
// Lifetimes and weak handles. Anything a handle or an event handler may outlive derives from `Tracked`; every
// engine object (scene objects, components, assets) is an `Object`.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class TypeInfo;

/// Thrown when an absent handle is used.
class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Shared by an object and everything that refers to it weakly. `alive` turns false when the object is destroyed,
/// which may be long before its memory goes.
struct LifeToken {
    bool alive = true;
};

/// Something that handles and event subscriptions can outlive. A copy is a new life, not a second name for this one.
class Tracked {
public:
    Tracked() : life_(std::make_shared<LifeToken>()) {}
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
    /// From now on, handles to this read as absent; the memory stays until its owner frees it.
    void EndLife() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

/// Base of the engine's objects: a name, an identity and a registered type.
class Object : public Tracked {
public:
    Object() : id_(NextId()) {}
    Object(const Object& other) : Tracked(other), name_(other.name_), id_(NextId()) {}
    Object& operator=(const Object& other) {
        name_ = other.name_;
        return *this;
    }
    ~Object() override = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Unique within the process, never reused.
    uint64_t InstanceId() const { return id_; }
    /// The registered type of the most derived class. Throws when the class never registered.
    const TypeInfo& Type() const;

private:
    static uint64_t NextId();

    std::string name_;
    uint64_t id_;
};

[[noreturn]] void ThrowMissing(const char* typeName);

/// A weak handle. It reads as absent once its target is destroyed; using an absent one throws `MissingObject`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) {
            life_ = LifeOf(target);
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when absent.
    T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAbsent() const { return Get() == nullptr; }

    /// The same target seen as another class, absent when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* target = Get();
        if (!target) {
            ThrowMissing(typeid(T).name());
        }
        return *target;
    }

    static std::shared_ptr<LifeToken> LifeOf(T* target) {
        if constexpr (std::is_base_of_v<Tracked, T>) {
            return target->Life();
        } else {
            // An interface: the object behind it is tracked.
            return dynamic_cast<const Tracked&>(*target).Life();
        }
    }

    std::shared_ptr<LifeToken> life_;
    T* target_ = nullptr;
};

/// True when `ref` names a live object. Handy for raw pointers from lookups as well.
template <class T>
bool IsPresent(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}
template <class T>
bool IsPresent(const T* object) {
    if (object == nullptr) {
        return false;
    }
    if constexpr (std::is_base_of_v<Tracked, T>) {
        return object->IsAlive();
    } else {
        return dynamic_cast<const Tracked&>(*object).IsAlive();
    }
}

}  // namespace Engine
