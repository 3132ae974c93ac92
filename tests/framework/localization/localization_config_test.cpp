// Stored data that names the configuration types by their older names still loads.

#include "framework/localization/localization_config.hpp"

#include <gtest/gtest.h>

#include "framework/core/json.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Localization {
namespace {

// Checks the older names from both sides: a lookup by name through reflection, and a stored object
// that names its own type.
TEST(LocalizationConfig, OlderTypeNamesStillLoad) {
    const auto* record = Utility::ReflectionUtility::GetType("Vantorel.Localization.Config.LocaleRecord");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsA(Engine::TypeOf<TranslationKeyValue>()));

    // The caller asks for LocalizationConfigNode, but core_InstanceType picks the class that is
    // made. The casts below show the result is a Legacy::LocaleConfigNode seen through the newer
    // type, so code written for the newer type can read its fields.
    const auto node = Json::DeserializeFromString(
        Engine::TypeOf<LocalizationConfigNode>(),
        R"({"core_InstanceType":"Vantorel.Localization.Config.LocaleConfigNode","defaultLanguage":"Spanish"})");
    const auto* loaded = dynamic_cast<const LocalizationConfigNode*>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dynamic_cast<const Legacy::LocaleConfigNode*>(loaded), nullptr);
    EXPECT_EQ(loaded->defaultLanguage, "Spanish");
    EXPECT_EQ(LanguageTranslationsCollection::ConverLanguageToConfigString("ChineseSimplified"), "chinesesimplified");
}

TEST(LocalizationConfig, ALanguageWithoutACultureTakesTheCurrentOneElseItsTableEntry) {
    Language russian;
    russian.name = "Russian";
    EXPECT_EQ(russian.CultureInfoName(), "");  // The current culture is the invariant one until set.
    // Only the name is set, so the culture comes from the table entry for Russian. Once a current
    // culture is set, as below, it wins over that table.
    EXPECT_EQ(russian.CultureInfo().Name(), "ru-RU");

    const Engine::Culture* german = Engine::Culture::Find("de-DE");
    ASSERT_NE(german, nullptr);
    Engine::Culture::SetCurrent(*german);
    Language chinese;
    chinese.name = "ChineseSimplified";
    EXPECT_EQ(chinese.CultureInfo().Name(), "de-DE");
    Language configured;
    configured.name = "English";
    configured.cultureInfoName = "en-GB";
    EXPECT_EQ(configured.CultureInfo().Name(), "en-GB");
    // The current culture is shared by the whole process, so it is put back; otherwise later
    // lookups without a configured culture would get de-DE.
    Engine::Culture::SetCurrent(Engine::Culture::Invariant());
}

}  // namespace
}  // namespace Vantorel::Localization
