/*
 * Checks PlayerPrefsValue, a cached view of one key in the store with a default for when the key
 * is missing. Reads fill the cache and later reads answer from it, while setters write to the
 * store only when the value differs from the current one. Deleting keys or resetting the store
 * must drop that cache, or a setter would compare against a value that is no longer stored.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/store.hpp"
#include "game/flow/player_prefs_value.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Store;

class StoredValueTest : public Engine::Testing::EngineTest {};

TEST_F(StoredValueTest, TheDefaultIsReadWithoutBeingWritten) {
    PlayerPrefsValue sound("sfxEnabled", true);
    EXPECT_TRUE(sound.ValueBool());
    sound.SetBool(true);
    EXPECT_FALSE(Store::HasKey("sfxEnabled")) << "an unchanged value writes nothing";
    sound.SetBool(false);
    // The fallback of 7 differs from the expected 0, so the check passes only if the key was
    // really written.
    EXPECT_EQ(Store::GetInt("sfxEnabled", 7), 0);

    PlayerPrefsValue speed("speed", 2.5f);
    speed.SetFloat(2.5f);
    EXPECT_FALSE(Store::HasKey("speed"));
    speed.SetFloat(3.0f);
    EXPECT_EQ(Store::GetFloat("speed"), 3.0f);

    PlayerPrefsValue car("car", "Sedan");
    car.SetString("Sedan");
    EXPECT_FALSE(Store::HasKey("car"));
    car.SetString("Van");
    EXPECT_EQ(Store::GetString("car"), "Van");
}

TEST_F(StoredValueTest, TheStoreIsReadOnceUnlessItHoldsTheSentinel) {
    Store::SetInt("coins", 5);
    Store::SetFloat("volume", 0.5f);
    Store::SetString("name", "Ann");
    PlayerPrefsValue coins("coins", 0);
    PlayerPrefsValue volume("volume", 1.0f);
    PlayerPrefsValue name("name", "");
    EXPECT_EQ(coins.ValueInt(), 5);
    EXPECT_EQ(volume.ValueFloat(), 0.5f);
    EXPECT_EQ(name.ValueString(), "Ann");
    // These writes go straight to the store, past the three objects that have already read their
    // keys. Ordinary writes do not disturb the cache, so the first values are still returned.
    Store::SetInt("coins", 9);
    Store::SetFloat("volume", 0.25f);
    Store::SetString("name", "Bo");
    EXPECT_EQ(coins.ValueInt(), 5) << "cached";
    EXPECT_EQ(volume.ValueFloat(), 0.5f);
    EXPECT_EQ(name.ValueString(), "Ann");

    // -1 and "" mean "not read yet": such values are fetched again on every read.
    Store::SetInt("level", -1);
    PlayerPrefsValue level("level", 0);
    EXPECT_EQ(level.ValueInt(), -1);
    Store::SetInt("level", 3);
    EXPECT_EQ(level.ValueInt(), 3);
}

// The tester's "Clear Player Prefs" empties the store in a running game, whose switches live in statics: they read
// the defaults again, and the player's next choice is written even where it equals what the cache held before.
TEST_F(StoredValueTest, AStoreEmptiedOrDeletedFromLeavesNoStaleCache) {
    struct Case {
        const char* name;
        void (*change)();
    };
    const Case cases[] = {
        {"every key deleted", [] { Store::DeleteAll(); }},
        {"the key deleted", [] { Store::DeleteKey("sfxEnabled"); }},
        {"the store reset", [] { Store::Reset(); }},
    };
    // The three objects outlive the change, as the game's static switches do, so each case shows
    // whether a living cache notices it.
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Keys written by the case before would otherwise be read in place of the defaults.
        Store::DeleteAll();
        PlayerPrefsValue sound("sfxEnabled", true);
        PlayerPrefsValue volume("volume", 1.0f);
        PlayerPrefsValue car("car", "Sedan");
        sound.SetBool(false);
        volume.SetFloat(0.5f);
        car.SetString("Van");
        change();
        EXPECT_TRUE(sound.ValueBool()) << "the default again";
        // False is also what was cached before the change. Were that value still held, the setter
        // would see no difference and write nothing, and the read below would return 7.
        sound.SetBool(false);
        EXPECT_EQ(Store::GetInt("sfxEnabled", 7), 0) << "the choice is stored";
        // Deleting the one key leaves the other two stored, so their return to the defaults is
        // checked only where the whole store was emptied.
        if (std::string_view(name) != "the key deleted") {
            EXPECT_EQ(volume.ValueFloat(), 1.0f);
            EXPECT_EQ(car.ValueString(), "Sedan");
            volume.SetFloat(0.5f);
            car.SetString("Van");
            EXPECT_EQ(Store::GetFloat("volume"), 0.5f);
            EXPECT_EQ(Store::GetString("car"), "Van");
        }
    }
}

// None of these keys is stored, so each getter returns the default passed to it and not the one
// given to the constructor.
TEST_F(StoredValueTest, GettersReplaceTheDefault) {
    PlayerPrefsValue value("missing", 1);
    EXPECT_EQ(value.GetInt(4), 4);
    PlayerPrefsValue flag("flag", false);
    EXPECT_TRUE(flag.GetBool(true));
    PlayerPrefsValue text("text", "a");
    EXPECT_EQ(text.GetString("b"), "b");
    PlayerPrefsValue real("real", 0.0f);
    EXPECT_EQ(real.GetFloat(2.0f), 2.0f);
}

}  // namespace
