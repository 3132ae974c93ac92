#pragma once
// A stand-in full-screen overlay with one button, for trying the more-games flow without its web view: it stays
// across scene loads until its button is tapped, then tells its listeners and goes away.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace Vantorel::CrossPromo {

/// Sits on an object that carries a document; the document's first button closes the overlay.
class FullScreenHideMoreGamesMock : public Engine::Component {
public:
    Engine::Event<> Clicked;

    /// Raises `Clicked`, then removes the overlay.
    void ClickHandler();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    /// False while the document has not built its tree yet.
    bool HookButton();

    bool hooked_ = false;
};

}  // namespace Vantorel::CrossPromo
