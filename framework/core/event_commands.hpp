#pragma once
// What designers wire to events in scene files: a component that carries a command's parameters, and the data
// commands that set a stored value to the one written in the scene.
//
//     SetBoolPropertyParam on a toggle, {propertyKey: "music_muted", propertyValue: true}; the toggle's event
//     calls its `SetBoolProperty`, which is `DataCommands::SetBoolProperty(param)`.

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"

namespace Vantorel {

/// Marks a method that events wired in the editor may call.
struct EventMethodAttribute : Engine::Attribute {};

/// The parameters of a command that an event calls, kept on the object whose event it is.
class EventParameterComponent : public Engine::Component {
public:
    Engine::Ref<Engine::Component> eventHost;  ///< The component whose event passes these parameters.
};

namespace Data {

/// A stored value to set: the property's key and the value it gets.
template <class T>
class SetPropertyParam : public EventParameterComponent {
public:
    std::string propertyKey;
    T propertyValue{};
};

class SetStringPropertyParam : public SetPropertyParam<std::string> {
public:
    /// What a wired event calls.
    void SetStringProperty();
};
class SetBoolPropertyParam : public SetPropertyParam<bool> {
public:
    void SetBoolProperty();
};

/// Sets a value of the data service; without one, nothing happens.
class DataCommands {
public:
    static void SetStringProperty(const SetStringPropertyParam& param);
    static void SetBoolProperty(const SetBoolPropertyParam& param);
};

}  // namespace Data
}  // namespace Vantorel
