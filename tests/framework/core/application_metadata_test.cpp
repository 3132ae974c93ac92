// The policy links chosen by the device's language.

#include "framework/core/application_metadata_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::Metadata {
namespace {

// The language is chosen through LC_ALL, then looked up in localizedUrls; a language without an
// entry falls back to the top-level links.
TEST(ApplicationMetadataService, PicksTheLinksOfTheDeviceLanguage) {
    const auto root = std::filesystem::temp_directory_path() / ("vantorel-metadata-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json")
        << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""},"core_applicationMetadata":{)"
        << R"("privacyPolicyUrl":"https://p/en","termsOfServiceUrl":"https://t/en","localizedUrls":[)"
        << R"({"isoLanguageCode":"ES","privacyPolicyUrl":"https://p/es","termsOfServiceUrl":"https://t/es"}]}})";
    Engine::Resources::SetRoot(root);
    Engine::Culture::SetCurrent(Engine::Culture::Get("es-ES"));
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    // Has to run after each change of LC_ALL, so that the provider takes up the new value before
    // links are asked for.
    SystemLocaleProvider::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    auto* metadata = Core::GetService<IApplicationMetadataService>();
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->GetPrivacyPolicyUrl(), "https://p/es");  // "ES" matches "es" without case.
    // With true the link carries "?layout=mobile" after the localized address.
    EXPECT_EQ(metadata->GetTermsOfServiceUrl(true), "https://t/es?layout=mobile");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The same service object now gives another link, so the choice is made when a link is asked
    // for, not once at start-up.
    SystemLocaleProvider::Initialize();
    EXPECT_EQ(metadata->GetPrivacyPolicyUrl(), "https://p/en");  // No entry: the default link.
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Vantorel::Metadata
