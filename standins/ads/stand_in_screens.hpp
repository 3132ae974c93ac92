#pragma once
// The stand-ins' screens: the full-screen test-ad card (labelled as a test ad, with its countdown and close
// button), the banner strip and the consent dialog (accept, decline).
// TODO(unbuilt): they need the UI layer; until it is in, the stand-ins run their state machines without drawing,
// the card closes itself when its countdown ends and the dialog takes the choice set in `ConsentDialog::choice`.

#include <string>

namespace StandIns {

class TestAdCardScreen {
public:
    static constexpr const char* Label = "Test ad";
    /// Whether a screen can be shown at all; false until the UI layer exists.
    static bool Available() { return false; }
};

class BannerStripScreen {
public:
    static constexpr const char* Label = "Test banner";
    static bool Available() { return false; }
};

class ConsentDialogScreen {
public:
    static constexpr const char* AcceptLabel = "Accept";
    static constexpr const char* DeclineLabel = "Decline";
    static bool Available() { return false; }
};

}  // namespace StandIns
