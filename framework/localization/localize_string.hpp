#pragma once
// The game's own texts: each key with the English text shown when the framework is not ready or the key has no
// translation.

#include <string>
#include <string_view>
#include <vector>

namespace Utils::Localizations {

struct LocalizeKeys {
    static constexpr const char* FreeCoins_Key = "free_coins";
    static constexpr const char* FreeCoins_Default = "FREE COINS READY! Come and grab your offline earnings.";
    static constexpr const char* CarUnlocked_Key = "car_unlocked";
    static constexpr const char* CarUnlocked_Default = "NEW CAR UNLOCKED. Check how far it can jump!";
    static constexpr const char* VehicleJumpUnlocked_Key = "vehicle_unlocked_jump";
    static constexpr const char* VehicleJumpUnlocked_Default = "NEW VEHICLE UNLOCKED. Check how far it can jump!";
    static constexpr const char* SkinUnlocked_Key = "skin_unlocked";
    static constexpr const char* SkinUnlocked_Default = "NEW SKIN UNLOCKED. Check how far it can fly!";
    static constexpr const char* CharacterUnlocked_Key = "new_character_unlocked";
    static constexpr const char* CharacterUnlocked_Default = "New Character Unlocked!";
    static constexpr const char* DrawUnlocked_Key = "draw_mode_unlocked";
    static constexpr const char* DrawUnlocked_Default = "DRAW MODE UNLOCKED. Have fun with drawing the ramp!";
    static constexpr const char* SlingshotUnlocked_Key = "slingshot_mode_unlocked";
    static constexpr const char* SlingshotUnlocked_Default = "SLINGSHOT MODE UNLOCKED. Have fun with the slingshot!";
    static constexpr const char* FortuneWheelUnlocked_Key = "fortune_wheel_ready";
    static constexpr const char* FortuneWheelUnlocked_Default = "FREE SPIN READY. Is it your Lucky Day?";
    static constexpr const char* Sorry_Key = "sorry";
    static constexpr const char* Sorry_Default = "Sorry";
    static constexpr const char* Ok_Key = "ok";
    static constexpr const char* Ok_Default = "Ok";
    static constexpr const char* WatchWholeVideo_Key = "watch_whole_video";
    static constexpr const char* WatchWholeVideo_Default = "You need to watch whole video";
    static constexpr const char* NoVideo_Key = "no_video";
    static constexpr const char* NoVideo_Default = "No video at the moment. Please try again.";
    static constexpr const char* VehicleJumpUnlockedShort_Key = "vehicle_unlocked_jump_short";
    static constexpr const char* VehicleJumpUnlockedShort_Default = "NEW VEHICLE UNLOCKED!";
    static constexpr const char* Congratulations_Key = "congratulations";
    static constexpr const char* Congratulations_Default = "CONGRATULATIONS!";
};

/// Keys and English texts of sharing and reminders, pair by pair.
struct ShareKeys {
    static const std::vector<std::string> ShareTitle_Keys;
    static const std::vector<std::string> ShareTitle_Defaults;
    static const std::vector<std::string> ShareMessages_Keys;
    static const std::vector<std::string> ShareMessages_Defaults;
    static const std::vector<std::string> NotificationMessages_Keys;
    static const std::vector<std::string> NotificationMessages_Defaults;

    /// A pair drawn at random; an empty table leaves both as they were.
    static void GetRandomShareTitle(std::string& key, std::string& fallback);
    static void GetRandomShareKey(std::string& key, std::string& fallback);
    static void GetRandomNotificationMessage(std::string& key, std::string& fallback);
};

class LocalizeString {
public:
    /// The translation, or `fallback` when the framework is not running or the key has none.
    static std::string GetLocalize(std::string_view key, std::string_view fallback = {});
    /// As `GetLocalize`, else the key with its "_" as spaces.
    static std::string GetLocalizeOrReplaceKey(std::string_view key);
    /// The translation filled with `values`, or `fallback` filled with them.
    static std::string GetStringFormat(std::string_view key, std::string_view fallback,
                                       const std::vector<std::string>& values);
    /// `text` as a plain text (not a label) must be given it: a plain text draws its letters from the left as they
    /// come, so right-to-left letters are joined and put in drawing order here, as the labels do with theirs.
    static std::string ForPlainText(std::string_view text);
    static std::string GetRandomShareTitle();
    static std::string GetRandomShareText();
    static std::string GetRandomNotificationMessage();
};

}  // namespace Utils::Localizations
