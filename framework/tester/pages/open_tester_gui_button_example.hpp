#pragma once
// An example button of the game's canvas that opens the tester overlay (or only its FPS graph), hidden while
// the overlay shows. The shipped scenes place none.

#include "engine/scene/component.hpp"

namespace Vantorel::TesterGUI::Example {

class OpenTesterGuiButton : public Engine::Component {
public:
    bool openFpsCounter = false;

protected:
    void OnStart() override;

private:
    void OnClick();
    void OnVisibilityChanged(bool visible);
};

}  // namespace Vantorel::TesterGUI::Example
