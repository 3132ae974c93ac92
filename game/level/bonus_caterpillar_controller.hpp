#pragma once
// TODO(unbuilt): the multiplier gates of the bonus level; only what the bonus result page reads so far.

/// The bonus level's row of multiplier gates.
class BonusCaterpillarController {
public:
    static inline int multiplier = 1;  ///< Gates passed in this bonus run.
};
