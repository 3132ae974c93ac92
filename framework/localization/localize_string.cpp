/*
 * Wraps the localization service for the game's own texts, so that a call always has an English
 * text to fall back on. Each lookup first asks whether the framework is running, then treats an
 * empty answer or the key itself as a missing translation. The random getters draw a key with its
 * English partner from parallel tables and pass both through GetLocalize.
 */
#include "framework/localization/localize_string.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/text_utility.hpp"

namespace Utils::Localizations {
namespace {

// One index serves both lists, which keeps a key with its own English text. If the lists differ in
// length, the shorter one sets the limit: 3 keys and 2 defaults leave indices 0 and 1.
void Pick(const std::vector<std::string>& keys, const std::vector<std::string>& defaults, std::string& key,
          std::string& fallback) {
    const int count = static_cast<int>(std::min(keys.size(), defaults.size()));
    if (count == 0) {
        return;
    }
    const auto at = static_cast<size_t>(Engine::Random::Range(0, count));
    key = keys[at];
    fallback = defaults[at];
}

std::string Filled(std::string_view pattern, const std::vector<std::string>& values) {
    const std::vector<Engine::FormatArg> arguments(values.begin(), values.end());
    return Engine::FormatList(pattern, arguments, Engine::Culture::Current());
}

}  // namespace

// Entries pair up by position, so an addition or removal has to be made in both lists of a pair.
// The vectors are built during static initialization and can't be relied on from another source
// file's static initializers.
const std::vector<std::string> ShareKeys::ShareTitle_Keys{"play_now", "download_now"};
const std::vector<std::string> ShareKeys::ShareTitle_Defaults{"Play now", "Download now"};
const std::vector<std::string> ShareKeys::ShareMessages_Keys{"try_not_to_crash", "how_far_can_you_jump",
                                                             "break_the_wall"};
const std::vector<std::string> ShareKeys::ShareMessages_Defaults{"Try not to crash", "How far can you jump?",
                                                                 "Break the wall with the car"};
const std::vector<std::string> ShareKeys::NotificationMessages_Keys{"notification_msg_1", "notification_msg_2"};
const std::vector<std::string> ShareKeys::NotificationMessages_Defaults{
    "Want to show your unique driving skills? Try the game now!", "Time to beat one more record. Hop in!"};

void ShareKeys::GetRandomShareTitle(std::string& key, std::string& fallback) {
    Pick(ShareTitle_Keys, ShareTitle_Defaults, key, fallback);
}
void ShareKeys::GetRandomShareKey(std::string& key, std::string& fallback) {
    Pick(ShareMessages_Keys, ShareMessages_Defaults, key, fallback);
}
void ShareKeys::GetRandomNotificationMessage(std::string& key, std::string& fallback) {
    Pick(NotificationMessages_Keys, NotificationMessages_Defaults, key, fallback);
}

// A translation that equals its key counts as missing too: key "ok" translated as "ok" gives the
// fallback.
std::string LocalizeString::GetLocalize(std::string_view key, std::string_view fallback) {
    if (!Core::IsInitialized() || !Core::Localization()) {
        return std::string(fallback);
    }
    const std::string text = Core::Localization()->GetString(key);
    return text.empty() || text == key ? std::string(fallback) : text;  // The key back means no translation.
}

// Text without right-to-left characters is returned unchanged, as is any text while the service
// isn't available.
std::string LocalizeString::ForPlainText(std::string_view text) {
    auto* localization = Core::IsInitialized() ? Core::Localization() : nullptr;
    if (!localization || !Vantorel::TextUtility::IsAnyCharacterRightToLeft(text)) {
        return std::string(text);
    }
    return localization->ApplyBiDi(text);
}

// Passing an empty fallback makes a miss recognizable: "free_coins" without a translation becomes
// "free coins".
std::string LocalizeString::GetLocalizeOrReplaceKey(std::string_view key) {
    std::string text = GetLocalize(key, {});
    if (text.empty()) {
        text = std::string(key);
        std::ranges::replace(text, '_', ' ');
    }
    return text;
}

// The service returns a missing key unfilled, so comparing with the key still works here. The
// fallback is then filled with the same values and needs the same placeholders as the
// translations: "Best: {0}" with {"40"} gives "Best: 40".
std::string LocalizeString::GetStringFormat(std::string_view key, std::string_view fallback,
                                            const std::vector<std::string>& values) {
    if (!Core::IsInitialized() || !Core::Localization()) {
        return Filled(fallback, values);
    }
    const std::string text = Core::Localization()->GetStringFormat(key, values);
    return text.empty() || text == key ? Filled(fallback, values) : text;
}

std::string LocalizeString::GetRandomShareTitle() {
    std::string key, fallback;
    ShareKeys::GetRandomShareTitle(key, fallback);
    return GetLocalize(key, fallback);
}

std::string LocalizeString::GetRandomShareText() {
    std::string key, fallback;
    ShareKeys::GetRandomShareKey(key, fallback);
    return GetLocalize(key, fallback);
}

std::string LocalizeString::GetRandomNotificationMessage() {
    std::string key, fallback;
    ShareKeys::GetRandomNotificationMessage(key, fallback);
    return GetLocalize(key, fallback);
}

}  // namespace Utils::Localizations
