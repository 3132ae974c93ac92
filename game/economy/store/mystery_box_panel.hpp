#pragma once
// TODO(unbuilt): the mystery-box popup; only what the vehicle roster needs so far.

/// The popup that opens a box of surprises.
class MysteryBoxPanel {
public:
    static inline bool IsShowed = false;  ///< The popup is showing.
};
