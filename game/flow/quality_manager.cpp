/*
 * Decides, saves and applies the graphics tier. OnCreate(), or an Instance() call that finds a
 * manager first, runs Init(), which takes the saved tier or the device's default and passes it to
 * SetHqEnabled(). That method saves the tier, sets the engine's quality, switches the tier's
 * objects and then notifies the listeners. The API level and the two memory checks are kept in
 * statics, so they need no manager and ask the device once.
 */
#include "game/flow/quality_manager.hpp"

#include <charconv>
#include <string>

#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(QualityManager, Engine::Component, FIELDS(disableFogIfLQ, hqOnObjects, hqOffObjects),
            Method<&QualityManager::SwitchHqEnabled>("SwitchHqEnabled"));

namespace {

constexpr const char* kHqEnabledKey = "hqEnabled";
constexpr int kUnreadableApi = -999;

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace

QualityManager* QualityManager::Instance() {
    if (!instance_) {
        if (auto* found = Engine::SceneObject::FindFirst<QualityManager>(false)) {
            // Stored before Init(), whose events may lead listeners back to Instance(); they then
            // get this manager instead of searching and initializing again.
            instance_ = found;
            found->Init();
        }
    }
    return instance_.Get();
}

void QualityManager::OnCreate() {
    // A second manager does not replace the first, but it still initializes itself below.
    if (!instance_) {
        instance_ = this;
    }
    Init();
}

void QualityManager::Init() {
    if (initialized) {
        return;
    }
    // Set before the work, so a nested call made while listeners run returns at once.
    initialized = true;
    // With hqEnabledValue at its initial -1, this call takes the full path and also saves the
    // device's default. From then on the saved tier decides, not the device.
    SetHqEnabled(Engine::Store::GetInt(kHqEnabledKey, DefaultQualityLevel()) == 1);
}

bool QualityManager::HqEnabled() const {
    // Before a tier is set, the store answers without the result being kept, which lets this
    // method stay const.
    const int value =
        hqEnabledValue >= 0 ? hqEnabledValue : Engine::Store::GetInt(kHqEnabledKey, DefaultQualityLevel());
    return value == 1;
}

void QualityManager::SetHqEnabled(bool enabled) {
    // Updated ahead of the early return, so the static agrees with this manager even when its own
    // tier does not change.
    HqEnabledStatic = enabled;
    const int value = enabled ? 1 : 0;
    if (value == hqEnabledValue) {
        return;
    }
    hqEnabledValue = value;
    Engine::Store::SetInt(kHqEnabledKey, value);
    Engine::QualitySettings::SetLevel(value, true);
    if (enabled) {
        Engine::QualitySettings::SetShadowResolution(IsAndroidWithRamBelow4GB() ? Engine::ShadowResolution::High
                                                                                : Engine::ShadowResolution::VeryHigh);
    }
    SetActive(hqOnObjects, enabled);
    SetActive(hqOffObjects, !enabled);
    // The events come after the value, the store and the objects are updated, so a listener that
    // asks HqEnabled() gets the new tier.
    QualityChangeEvent.Raise(enabled);
    QualityLevelChangeEvent.Raise(value);
    if (disableFogIfLQ) {
        UpdateFog();
    }
}

void QualityManager::SwitchHqEnabled() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::buttonDown);
    }
    SetHqEnabled(!HqEnabled());
}

void QualityManager::UpdateFog() {
    Engine::RenderSettings::SetFog(HqEnabled() && LevelSelectController::CurrentLevelSettings().fogSettings.use);
}

int QualityManager::DefaultQualityLevel() {
    // The memory limit is exclusive: 3584 MB gives 0 and 3585 MB gives 1.
    return IsAndroid9orAbove() && Engine::Device::SystemMemoryMb() > 3584 ? 1 : 0;
}

bool QualityManager::IsAndroid9orAbove() {
    const int api = AndroidLevelAPI();
    // An unreadable level counts as recent enough, which leaves the decision to memory. Otherwise
    // 28 passes and 27 does not.
    return api == kUnreadableApi || api > 27;
}

bool QualityManager::IsAndroidWithRamBelow4GB() {
    // -1 means not asked yet. The limit lies above a nominal 4096 MB: 4608 MB answers true and
    // 4609 MB false.
    if (ramBelow4GB_ < 0) {
        ramBelow4GB_ = Engine::Device::SystemMemoryMb() < 4609 ? 1 : 0;
    }
    return ramBelow4GB_ == 1;
}

bool QualityManager::IsAndroidWithRamBelow6GB() {
    // Kept in the same way; 6656 MB answers true and 6657 MB false.
    if (ramBelow6GB_ < 0) {
        ramBelow6GB_ = Engine::Device::SystemMemoryMb() < 6657 ? 1 : 0;
    }
    return ramBelow6GB_ == 1;
}

int QualityManager::AndroidLevelAPI() {
    // A failed parse is kept as -999, which differs from -1, so neither the parse nor the log line
    // is repeated.
    if (androidLevelAPI == -1) {
        androidLevelAPI = ParseApiLevel();
        Engine::Console::Error("[ZUNTA] OperatingSystem: {}\n [ZUNTA] Android API: {}",
                               Engine::Device::OperatingSystem(), androidLevelAPI);
    }
    return androidLevelAPI;
}

int QualityManager::ParseApiLevel() {
    const std::string system = Engine::Device::OperatingSystem();
    constexpr std::string_view kMarker = "API-";
    const auto at = system.find(kMarker);
    if (at == std::string::npos) {
        return kUnreadableApi;
    }
    // Up to three characters: "API-29 (build)" and a description that ends at the number both read 29.
    const std::string digits = system.substr(at + kMarker.size(), 3);
    // Only trailing spaces go. "API-29 (build)" gives "29 " and then 29, while "API-9 (build)"
    // gives "9 (", which is refused below.
    const auto last = digits.find_last_not_of(' ');
    const std::string_view trimmed(digits.data(), last == std::string::npos ? 0 : last + 1);
    int level = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), level);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end must be checked too: "2x" would otherwise read as 2.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) {
        Engine::Console::Error("The system's API level \"{}\" is not a number", digits);
        return kUnreadableApi;
    }
    return level;
}
