/*
 * Each range type draws a value between its two ends, and the list type picks one of its ranges
 * and lets that one draw.
 */
#include "game/flow/random_ranges.hpp"

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "game/flow/extensions.hpp"

ENGINE_TYPE(RandomVector2, Engine::NoBase, FIELDS(minRange, maxRange));
ENGINE_TYPE(RandomVector3, Engine::NoBase, FIELDS(minRange, maxRange));
ENGINE_TYPE(RandomListVector3, Engine::NoBase, FIELDS(randoms));

Engine::Vec2 RandomVector2::Range() const {
    return Extensions::Random(minRange, maxRange);
}

Engine::Vec3 RandomVector3::Range() const {
    return Extensions::Random(minRange, maxRange);
}

Engine::Vec3 RandomListVector3::Range() const {
    // Returns before the index below, which would have no element to address.
    if (randoms.empty()) {
        return {};
    }
    return randoms[Engine::Random::Range(0, static_cast<int>(randoms.size()))].Range();
}
