#pragma once
// The maker's logo on the menu, turning a quarter at a time.

#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

class CircleLogo : public Engine::Component {
public:
    int RotationIndex() const { return rotationIntex_; }

protected:
    void OnStart() override;

private:
    Engine::Routine Turn();

    int rotationIntex_ = 0;  ///< The quarter turn reached, 0..3.
};
