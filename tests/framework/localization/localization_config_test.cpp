// Stored data that names the configuration types by their older names still loads.

#include "framework/localization/localization_config.hpp"

#include <gtest/gtest.h>

#include "framework/core/json.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Localization {
namespace {

TEST(LocalizationConfig, OlderTypeNamesStillLoad) {
    const auto* record = Utility::ReflectionUtility::GetType("Vantorel.Localization.Config.LocaleRecord");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsA(Engine::TypeOf<TranslationKeyValue>()));

    const auto node = Json::DeserializeFromString(
        Engine::TypeOf<LocalizationConfigNode>(),
        R"({"core_InstanceType":"Vantorel.Localization.Config.LocaleConfigNode","defaultLanguage":"Spanish"})");
    const auto* loaded = dynamic_cast<const LocalizationConfigNode*>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dynamic_cast<const Legacy::LocaleConfigNode*>(loaded), nullptr);
    EXPECT_EQ(loaded->defaultLanguage, "Spanish");
    EXPECT_EQ(LanguageTranslationsCollection::ConverLanguageToConfigString("ChineseSimplified"), "chinesesimplified");
}

}  // namespace
}  // namespace Vantorel::Localization
