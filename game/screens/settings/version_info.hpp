#pragma once
// The game's version and build numbers, written by the build into the resource "VersionInfo/VersionInfoConfig",
// and the label that shows them on the settings screen.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Text;
class TextMesh;
}  // namespace Engine

/// The version of this build: "1.4", with the store's build numbers.
class VersionInfo : public Engine::Object {
public:
    std::string versionString = "0.0";
    std::string buildNumberString = "0";  ///< The other mobile platform's build number.
    std::string bundleVersionCode = "0";  ///< The Android version code.

    /// The resource, loaded on first use; null without it.
    static VersionInfo* Instance();
    static std::string VersionString();
    static std::string iOSNumber();
    static std::string AndroidNumber();
    /// The Android version code.
    static std::string BuildVersionString();
    std::string platformVersionString() const { return bundleVersionCode; }
    /// The version read as dotted numbers, once; empty when it does not read.
    static const std::vector<long long>& VersionValue();
    /// The build number read as an integer, once; 0 when it does not read.
    static int BuildVersionValue();

    // For build tooling.
    void SetVersionString(std::string_view version);
    void SetBuildNumberString(std::string_view number);
    void SetBundleVersionCode(std::string_view code);
    void CanSaveAsset(std::string_view version, std::string_view otherPlatformNumber, std::string_view androidNumber);
    /// Writing the asset belongs to build tooling; the game never does.
    void SaveVersionInfoAsset() {}

    /// Forgets the loaded resource and the parsed values; for tests.
    static void ForgetInstance();

private:
    static inline Engine::Ref<VersionInfo> _instance;
    static inline std::optional<std::vector<long long>> _versionValue;
    static inline int _buildVersionValue = -1;
};

/// Shows "1.4 (37)" and the SDK's version below it.
class VersionInfoLabel : public Engine::Component {
public:
    bool upperCase = false;
    bool addVersionTavisk = true;
    Engine::Ref<Engine::Text> text;          ///< The UI text on the same object, when there is one.
    Engine::Ref<Engine::TextMesh> textMesh;  ///< Else a 3D text on it.

    /// The text the label shows.
    std::string LabelText() const;

protected:
    void OnStart() override;
};
