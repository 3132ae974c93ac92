#pragma once
// TODO(unbuilt): the start logo; only what the result page effects read so far.

class StartLogoController {
public:
    static inline bool IsShowed = false;  ///< The start logo is up.
};
