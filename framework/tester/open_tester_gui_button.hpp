#pragma once
// A button of the game's own canvas that opens the tester overlay, for builds that place one. The shipped
// scenes place none; in a run without --tester the overlay refuses to open anyway.

#include "engine/scene/component.hpp"

namespace Vantorel::TesterGUI::Launcher {

class OpenTesterGUIButton : public Engine::Component {
public:
    bool openOnStart = false;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Open();
};

}  // namespace Vantorel::TesterGUI::Launcher
