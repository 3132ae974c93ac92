// The framework's small data types go through stored JSON and back, and the store's enums keep their values.

#include <gtest/gtest.h>

#include "framework/core/json.hpp"
#include "framework/core/plugins_data.hpp"
#include "framework/core/store_variants.hpp"

namespace Vantorel {
namespace {

// Sends a filled push through JSON text and back, reads a login result from hand-written text, and
// looks enum entries up in the type registry by name and by number. The tests share no state, so
// they can run in any order.
TEST(FrameworkDataTypes, PluginResultsRoundTripThroughJson) {
    Plugins::Push push;
    push.text = "Your daily prize is waiting";
    push.additionalData = R"({"screen":"shop"})";
    push.when = "2026-12-28T09:00:00Z";
    push.type = "reminder";
    const Plugins::Push back = Json::DeserializeFromString<Plugins::Push>(Json::SerializeToString(push));
    EXPECT_EQ(back.text, push.text);
    EXPECT_EQ(back.additionalData, push.additionalData);
    EXPECT_EQ(back.when, push.when);
    EXPECT_EQ(back.type, push.type);

    // The token sits one object deeper, so the type of accessToken has to be readable as well.
    const auto login = Json::DeserializeFromString<Plugins::FacebookLoginResult>(R"({"accessToken":{"token":"t1"}})");
    EXPECT_EQ(login.accessToken.token, "t1");
}

TEST(FrameworkDataTypes, StoreEnumsAreKnownByNameAndValue) {
    const auto& stores = Engine::TypeOf<StoreVariants::Store>();
    ASSERT_NE(stores.FindEnum("google_play"), nullptr);
    EXPECT_EQ(stores.FindEnum("google_play")->value, 1);
    // int64_t{6} picks the lookup by value; 6 is an entry of its own called "invalid", not a
    // failed lookup.
    EXPECT_EQ(stores.FindEnum(int64_t{6})->name, "invalid");
    const auto& platforms = Engine::TypeOf<StoreVariants::StorePlatform>();
    EXPECT_EQ(platforms.EnumEntries().size(), 9u);
    EXPECT_EQ(platforms.FindEnum("DesktopMac")->value, 8);
    EXPECT_STREQ(StoreVariants::ImportedId::Platform, "variant_platform");
    EXPECT_STREQ(StoreVariants::VariantSelectionAttribute::DefaultValue, "default");
}

}  // namespace
}  // namespace Vantorel
