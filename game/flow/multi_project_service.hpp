#pragma once
// The game's switch as a framework service, so that the framework's start-up lists it with the others, and the
// game's configuration section, which the game does not read yet.

#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"

namespace MultiProject {

class MultiProjectService : public Vantorel::CoreService {
protected:
    void OnInitialize() override;
    void OnDeinitialize() override;
};

class GameConfigNode : public Vantorel::Config::ConfigNode {
public:
    bool EnableByDefault = true;
};

}  // namespace MultiProject
