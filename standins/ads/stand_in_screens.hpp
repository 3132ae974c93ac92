#pragma once
// The stand-ins' screens: the full-screen test-ad card (labelled as a test ad, with its countdown and close
// button), the banner strip and the consent dialog (accept, decline). Each is built in code on a canvas of its own
// that draws above the game and is kept across scene loads while it is shown. The screens only drive the stand-ins'
// state machines: what is reported, and in which order, stays theirs.

#include <functional>
#include <string>

#include "engine/ui/selectable.hpp"

namespace Engine {
class Text;
}

namespace StandIns {

/// A button of the stand-ins' screens: it shrinks while pressed, so a tap is felt.
class StandInButton : public Engine::Button {
public:
    float pressScale = 0.95f;  ///< Of its size while held.

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

protected:
    void OnDisable() override;
};

/// The mediation's full-screen card, for the card of `MediationStandIn::Card()`. The close button turns up when
/// the countdown (real seconds) ends; a rewarded card shows it from the start, and closing early forfeits the reward.
class TestAdCardScreen : public Engine::Component {
public:
    static constexpr const char* Label = "Test ad";
    static constexpr const char* ObjectName = "TestAdCard";
    static constexpr const char* CloseName = "TestAdClose";
    static constexpr const char* CloseLabel = "Close";
    static constexpr int SortingOrder = 32000;

    static void Show();
    static void Hide();
    static bool IsShown();

protected:
    void OnFrame() override;

private:
    void Refresh();
    void TakeOwnTaps();
    bool IsOnClose(Engine::Vec2 screen) const;
    Engine::Ref<Engine::Text> countdown_;
    Engine::Ref<StandInButton> close_;
    bool pressedOnClose_ = false;  ///< A finger went down on the button while the game took no taps.
};

/// The banner strip at the bottom of the safe area, while a banner is displayed.
class BannerStripScreen {
public:
    static constexpr const char* Label = "Test banner";
    static constexpr const char* ObjectName = "TestBanner";
    static constexpr int SortingOrder = 31990;
    static constexpr float Height = 150;  ///< Canvas units of the 1080×1920 reference screen.

    static void Show();
    static void Hide();
    static bool IsShown();
};

/// The consent dialog. Everyone waiting on it hears the player's one answer; a later show while it is up only joins.
class ConsentDialogScreen {
public:
    static constexpr const char* Title = "Your privacy";
    static constexpr const char* Message =
        "We and our partners use data to show ads and to understand how the game is played.";
    static constexpr const char* AcceptLabel = "Accept";
    static constexpr const char* DeclineLabel = "Decline";
    static constexpr const char* ObjectName = "ConsentDialog";
    static constexpr const char* AcceptName = "ConsentAccept";
    static constexpr const char* DeclineName = "ConsentDecline";
    static constexpr int SortingOrder = 32010;

    static void Show(std::function<void(bool accepted)> answered);
    /// Takes the dialog away without an answer, as a fresh install forgets it.
    static void Hide();
    static bool IsShown();
    /// What a button does: the dialog goes, and everyone waiting hears the answer.
    static void Answer(bool accepted);
};

}  // namespace StandIns
