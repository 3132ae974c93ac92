#pragma once
// TODO(unbuilt): the first-run tutorials; only what the economy, the vehicle, its roster and the screens read so far.

class GameTutorial {
public:
    static inline bool IsTutorialOnScene = false;       ///< The scene holds the first-run tutorial object.
    static inline bool IsAnyTutorialEnabled = false;    ///< A tutorial step is showing.
    static inline bool IsHandTutorialEnabled = false;   ///< The hand of the first-run tutorial shows.
    static inline bool IsThirdTutorialEnabled = false;  ///< The third first-run tutorial is showing.
};
