#pragma once
// The "more games" page as an ad: the server's page listing several of our games at once, shown full screen by
// the phone's web view. The controller hands out the same object until the page is hidden.

#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class MoreGames : public Engine::Object, public IAd {
public:
    explicit MoreGames(std::string uid) : uid(std::move(uid)) {}

    Engine::Event<>& Shown() override { return shown_; }
    Engine::Event<>& Hidden() override { return hidden_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }

    /// Opens the page through the controller; a used-up ad throws.
    void Show() override;
    void Click() override { InvokeClick(); }
    /// The page closes itself; nothing to do.
    void Hide() override {}
    void Destroy() override { isDestroyed = true; }
    /// Each listed game counts its own impressions.
    void Impress() override {}

    void InvokeShown();
    void InvokeShowFailed();
    void InvokeHidden();
    void InvokeClick() { clicked_.Raise(); }

    const std::string& Uid() const { return uid; }
    bool IsDestroyed() const { return isDestroyed; }

private:
    std::string uid;
    bool isDestroyed = false;
    Engine::Event<> shown_;
    Engine::Event<> hidden_;
    Engine::Event<> showFailed_;
    Engine::Event<> clicked_;
};

}  // namespace Vantorel::CrossPromo
