/*
 * Serves the app's version and build numbers from one VersionInfo asset, loaded on first use and
 * held in static state. The string getters read the asset or fall back to fixed defaults, while
 * the numeric forms are computed once and kept until ForgetInstance. A setter changes only the
 * string field, so a numeric form computed earlier does not follow it. VersionInfoLabel writes the
 * result into its object's text once, at start.
 */
#include "game/screens/settings/version_info.hpp"

#include <charconv>

#include "engine/content/resources.hpp"
#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/text.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"
#include "game/bindings/store_version.hpp"

ENGINE_TYPE(VersionInfo, Engine::Object, FIELDS(versionString, buildNumberString, bundleVersionCode));
ENGINE_TYPE(VersionInfoLabel, Engine::Component, FIELDS(upperCase, addVersionTavisk));

VersionInfo* VersionInfo::Instance() {
    // A failed load is not remembered, so the next call tries again.
    if (!_instance) {
        if (auto* loaded = Engine::Resources::LoadAsset<VersionInfo>("VersionInfo/VersionInfoConfig")) {
            _instance = *loaded;
        }
    }
    return _instance.Get();
}

void VersionInfo::ForgetInstance() {
    // The three are reset together; otherwise numbers computed from the old asset would outlive
    // it.
    _instance = {};
    _versionValue.reset();
    _buildVersionValue = -1;
}

std::string VersionInfo::VersionString() {
    const auto* info = Instance();
    return info ? info->versionString : "0.0";
}

std::string VersionInfo::iOSNumber() {
    const auto* info = Instance();
    return info ? info->buildNumberString : "0";
}

std::string VersionInfo::AndroidNumber() {
    const auto* info = Instance();
    return info ? info->bundleVersionCode : "0";
}

std::string VersionInfo::BuildVersionString() {
    return AndroidNumber();
}

const std::vector<long long>& VersionInfo::VersionValue() {
    if (!_versionValue) {
        // A version that cannot be parsed is stored as an empty list, so it is not parsed again at
        // each call.
        _versionValue = StoreVersion::Parse(VersionString()).value_or(std::vector<long long>{});
    }
    return *_versionValue;
}

int VersionInfo::BuildVersionValue() {
    // -1 means not computed yet.
    if (_buildVersionValue == -1) {
        const std::string text = BuildVersionString();
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole string has to be a number: "120" gives 120, while "120b" stops before the end
        // and gives 0. An empty or overflowing string gives 0 as well.
        _buildVersionValue = error == std::errc() && end == text.data() + text.size() ? value : 0;
    }
    return _buildVersionValue;
}

void VersionInfo::SetVersionString(std::string_view version) {
    // An empty argument becomes the same default that the getter uses without an asset.
    versionString = version.empty() ? "0.0" : StoreVersion::PrepareStringForVersion(version);
}

void VersionInfo::SetBuildNumberString(std::string_view number) {
    buildNumberString = number.empty() ? "0" : std::string(number);
}

void VersionInfo::SetBundleVersionCode(std::string_view code) {
    bundleVersionCode = code.empty() ? "0" : std::string(code);
}

// Sets the three fields through their setters, so each empty argument falls back to its own
// default.
void VersionInfo::CanSaveAsset(std::string_view version, std::string_view otherPlatformNumber,
                               std::string_view androidNumber) {
    SetVersionString(version);
    SetBuildNumberString(otherPlatformNumber);
    SetBundleVersionCode(androidNumber);
}

std::string VersionInfoLabel::LabelText() const {
    // Version "1.4.2" with build "87" reads "1.4.2 (87)"; without an asset it is "0.0 (0)".
    std::string text = Engine::Format("{0} ({1})", VersionInfo::VersionString(), VersionInfo::BuildVersionString());
    if (addVersionTavisk) {
        text += "\n" + std::string(Vantorel::TaviskSdk::TaviskVersion);
    }
    // Comes last so that the appended tracker version is upper-cased too.
    if (upperCase) {
        text = Vantorel::TextUtility::ToCase(text, Vantorel::TextCaseFormat::UpperCase);
    }
    return text;
}

void VersionInfoLabel::OnStart() {
    // An interface text takes precedence; a text mesh is looked for only when there is none.
    if (auto* ui = GetComponent<Engine::Text>()) {
        text = *ui;
    } else if (auto* mesh = GetComponent<Engine::TextMesh>()) {
        textMesh = *mesh;
    }
    if (text) {
        text->SetText(LabelText());
    } else if (textMesh) {
        textMesh->text = LabelText();
    }
}
