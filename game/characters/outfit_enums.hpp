#pragma once
// The currencies, body slots and items of the riders' outfits, as the store and the settings store number them.

#include <cstdint>

#include "engine/scene/component.hpp"

/// Holds the outfit numbering; as a scene component it carries nothing of its own.
class OutfitEnums : public Engine::Component {
public:
    /// What a character or an outfit item is paid with.
    enum class OutfitCurrencyEnum : int32_t { coins = 0, gems = 1 };

    /// The body slot an item is worn on; one item a slot.
    enum class OutfitGroupEnum : int32_t { head = 0, elbow = 1, chest = 2, back = 3, knee = 4 };
    static constexpr int kGroupCount = 5;

    /// An item's identity, numbered by body area; its slot is always its entry's group.
    enum class OutfitItemEnum : int32_t {
        crown = 0,
        baseballCap = 1,
        astronautHelmet = 2,
        winterHat = 3,
        motocycleHelmet = 4,
        armorHelmet = 5,
        horseHelmet = 6,
        mickeyEars = 7,
        elbowProtector = 50,
        swimmingArmRing = 51,
        baseballShirt = 100,
        armorChest = 101,
        pizzaAd = 102,
        flaming = 103,
        barrel = 104,
        bulletproof = 105,
        swimmingRing = 106,
        dragonTail = 150,
        capeRed = 151,
        kneeProtector = 200,
    };
};
