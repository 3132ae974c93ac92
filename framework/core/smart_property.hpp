#pragma once
// An observable value. Configuration values are held in these, so that code can follow what a remote patch
// changes.

#include <string>
#include <utility>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace Vantorel {

template <class T>
class SmartProperty {
public:
    SmartProperty() = default;
    /// Starts with `value`; nothing is raised.
    explicit SmartProperty(T value) : storedValue_(std::move(value)) {}
    SmartProperty(const SmartProperty&) = delete;
    SmartProperty& operator=(const SmartProperty&) = delete;
    virtual ~SmartProperty() = default;

    const T& Value() const { return storedValue_; }
    operator const T&() const { return storedValue_; }

    /// Stores a different value and announces it; an equal value changes nothing.
    void SetValue(T value) {
        if (value == storedValue_) {
            return;
        }
        T previous = std::exchange(storedValue_, std::move(value));
        SendUpdateEvent(previous);
    }

    /// Stores without any event; says whether the value changed.
    bool Update(T value) {
        if (value == storedValue_) {
            return false;
        }
        storedValue_ = std::move(value);
        return true;
    }

    /// Announces the current value as changed from `previous`.
    void SendUpdateEvent(const T& previous) {
        ValueChange();
        ValueChanged.Raise(storedValue_);
        ValueChangedFrom.Raise(previous, storedValue_);
        SmartPropertyValueChanged.Raise(*this);
    }

    virtual std::string ToString() const {
        if constexpr (std::is_convertible_v<T, std::string>) {
            return storedValue_;
        } else {
            return std::to_string(storedValue_);
        }
    }

    Engine::Event<const T&> ValueChanged;                ///< (new value)
    Engine::Event<const T&, const T&> ValueChangedFrom;  ///< (previous value, new value)
    Engine::Event<SmartProperty&> SmartPropertyValueChanged;

protected:
    /// Runs before the change events.
    virtual void ValueChange() {}

private:
    T storedValue_{};
};

using StringProperty = SmartProperty<std::string>;

}  // namespace Vantorel
