#pragma once
// TODO(unbuilt): the mystery box; only what the follow camera reads so far.

/// The mystery-box popup.
class MysteryBoxPanel {
public:
    static inline bool IsShowed = false;  ///< The mystery box is up.
};
