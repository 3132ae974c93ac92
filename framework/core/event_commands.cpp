#include "framework/core/event_commands.hpp"

#include "framework/core/core.hpp"

namespace Vantorel::Data {
namespace {

template <class T>
void SetProperty(const SetPropertyParam<T>& param) {
    auto* data = Core::GetService<IDataService>();
    if (!data) {
        return;
    }
    if (const auto property = data->GetProperty<T>(param.propertyKey)) {
        property->SetValue(param.propertyValue);
    }
}

}  // namespace

void DataCommands::SetStringProperty(const SetStringPropertyParam& param) {
    SetProperty(param);
}

void DataCommands::SetBoolProperty(const SetBoolPropertyParam& param) {
    SetProperty(param);
}

void SetStringPropertyParam::SetStringProperty() {
    DataCommands::SetStringProperty(*this);
}

void SetBoolPropertyParam::SetBoolProperty() {
    DataCommands::SetBoolProperty(*this);
}

}  // namespace Vantorel::Data

ENGINE_TYPE(Vantorel::EventParameterComponent, Engine::Component, FIELDS(eventHost));
ENGINE_TYPE(Vantorel::Data::SetStringPropertyParam, Vantorel::EventParameterComponent,
            FIELDS(propertyKey, propertyValue), METHODS(SetStringProperty));
ENGINE_TYPE(Vantorel::Data::SetBoolPropertyParam, Vantorel::EventParameterComponent,
            FIELDS(propertyKey, propertyValue), METHODS(SetBoolProperty));
