#pragma once
// TODO(unbuilt): the first-run tutorials; only what the economy calls so far.

class GameTutorial {
public:
    static inline bool IsTutorialOnScene = false;  ///< The scene holds the first-run tutorial object.
};
