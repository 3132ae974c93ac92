/*
 * Registers the service and its configuration section with the type registry; the service itself
 * only logs when it starts and stops.
 */
#include "game/flow/multi_project_service.hpp"

#include "engine/core/type.hpp"
#include "framework/foundation/log.hpp"

// The empty list declares that this service requires no other.
ENGINE_TYPE(MultiProject::MultiProjectService, Vantorel::CoreService,
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(MultiProject::GameConfigNode, Vantorel::Config::ConfigNode, FIELDS(EnableByDefault));

namespace MultiProject {

void MultiProjectService::OnInitialize() {
    Vantorel::Log::Info("MultiProjectService is initialized.");
}

void MultiProjectService::OnDeinitialize() {
    Vantorel::Log::Info("MultiProjectService is deinitialized.");
}

}  // namespace MultiProject
