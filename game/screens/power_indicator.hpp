#pragma once
// TODO(unbuilt): the pre-run power meter; only the chosen power that the rider's launch reads so far.

/// The meter on the pre-run board where the player picks how hard the launch is.
class PowerIndicator {
public:
    static inline float power = 1;  ///< The chosen launch power, 0.1 to 1; 1 until the meter sets it.
};
