/*
 * Turns the Escape key into a click on one button, chosen through a static stack shared by the
 * handlers. Enabling a handler or showing its board pushes it; disabling, destroying or, if so
 * set, clicking takes it off. Each handler polls the key itself, and CanClick decides whether it
 * may answer. The shared time guard keeps handlers polled later from acting on the same press.
 */
#include "game/screens/back_button_handler.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/screens/board_anim.hpp"

ENGINE_TYPE(BackButtonHandler, Engine::Component, FIELDS(unsubscribeOnClick, itsAlternativeFor),
            METHODS(ButtonClicked, UnsubscribeButton));

namespace {

/// Real seconds in which the key is ignored after a back button came up or was pressed.
constexpr double kKeyGuard = 0.5;

}  // namespace

std::vector<Engine::Ref<BackButtonHandler>>& BackButtonHandler::Buttons() {
    static std::vector<Engine::Ref<BackButtonHandler>> buttons = [] {
        std::vector<Engine::Ref<BackButtonHandler>> list;
        list.reserve(50);
        return list;
    }();
    return buttons;
}

void BackButtonHandler::OnEnable() {
    Activate();
}

void BackButtonHandler::BoardShow() {
    Activate();
}

void BackButtonHandler::Activate() {
    if (!isInited) {
        isInited = true;
        alternativeLength = static_cast<int>(itsAlternativeFor.size());
        itsAlternative = alternativeLength > 0;
        button = GetComponent<Engine::Button>();
        buttonObject = &object();
        if (button) {
            button->onClick.Handlers().Add(*this, &BackButtonHandler::ButtonClicked);
        }
        board = FindInParents<BoardAnim>(true);
        if (board) {
            board->ShowEvent.Add(*this, &BackButtonHandler::BoardShow);
        }
    }
    // Enabling and the board's show event can both arrive for one appearance; the second must not
    // push a duplicate.
    if (canClick) {
        return;
    }
    // Has to come before `canClick` is set, because it clears that flag.
    UnsubscribeButton();
    canClick = true;
    allowTimeClick = Engine::Time::RealTime() + kKeyGuard;
    // An alternative never enters the stack; CanClick judges it by the handlers it covers.
    if (!itsAlternative) {
        Buttons().emplace_back(this);
    }
}

void BackButtonHandler::OnDisable() {
    UnsubscribeButton();
}

void BackButtonHandler::UnsubscribeButton() {
    canClick = false;
    Remove();
}

void BackButtonHandler::Remove() {
    auto& buttons = Buttons();
    // Also sweeps out dead entries at any depth, not just this handler.
    std::erase_if(buttons, [this](const auto& entry) { return !entry || entry.Get() == this; });
}

void BackButtonHandler::OnDestroy() {
    Remove();
}

void BackButtonHandler::ButtonClicked() {
    allowTimeClick = Engine::Time::RealTime() + kKeyGuard;
    if (unsubscribeOnClick) {
        UnsubscribeButton();
    }
}

bool BackButtonHandler::CanClick(bool checkForAlternative) {
    auto& buttons = Buttons();
    while (!buttons.empty()) {
        const auto& top = buttons.back();
        if (!top) {
            break;  // An entry that died with its scene: the rest of the stack is left as it is.
        }
        if (top->object().ActiveInHierarchy()) {
            break;
        }
        buttons.pop_back();
    }
    const bool usable = canClick && button && button->Enabled() && button->IsInteractable();
    if (checkForAlternative) {
        // Asked on behalf of an alternative: another handler on top counts as a yes, so the
        // alternative holds back. Only on top, or with an empty stack, does this handler's own
        // state decide.
        if (!buttons.empty() && buttons.back().Get() != this) {
            return true;
        }
        return usable && buttonObject && buttonObject->ActiveInHierarchy();
    }
    if (!usable) {
        return false;
    }
    if (itsAlternative) {
        return std::none_of(itsAlternativeFor.begin(), itsAlternativeFor.end(),
                            [](const auto& other) { return other && other->CanClick(true); });
    }
    return buttons.empty() || buttons.back().Get() == this;
}

void BackButtonHandler::OnFrame() {
    if (IsWaitingScreen || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        return;
    }
    // CanClick(false) returns true only with a live button, which the call below relies on.
    if (CanClick(false) && Engine::Time::RealTime() >= allowTimeClick) {
        button->onClick.Invoke();
    }
}
