// Rewarded videos that open a locked level for one try, or unlock it (the gate of the Chinese flavour).

#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/result_screen_manager.hpp"

namespace {

constexpr int kFirstGatedLevelIndex = 4;  ///< The first level the gated flavour opens only by a video.

// Without a binding this does nothing, and the index the caller has just stored stays pending.
void ShowVideo(QSPluginsBinding::BonusType bonus) {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(bonus);
    }
}

// Keyed by the level's prefsID and not by its place in the list, so reordering levels keeps their
// marks: prefsID 12 gives "VideoWasWatchedForLevel_12". Changing the prefix would orphan the marks
// already stored.
std::string WatchedKey(int prefsID) {
    return "VideoWasWatchedForLevel_" + std::to_string(prefsID);
}

}  // namespace

bool LevelSelectController::CanTryLevelByVideo(int index) {
    return !IsLevelUnlocked(index) && !IsLevelUnlockedTemporary(index);
}

void LevelSelectController::TryLevelByVideo(int index) {
    if (!CanTryLevelByVideo(index)) {
        // A refused request also drops an earlier one, so a late success call finds -1 and
        // returns.
        pendingTryIndex_ = -1;
        return;
    }
    // Stored before the video starts, because TryLevelByVideoSuccess takes no argument and reads
    // the level from here.
    pendingTryIndex_ = index;
    ShowVideo(QSPluginsBinding::BonusType::try_level);
}

void LevelSelectController::TryLevelByVideoSuccess() {
    if (pendingTryIndex_ == -1) {
        return;
    }
    const int index = pendingTryIndex_;
    if (InList(index)) {
        // The flags grow on first use; IsLevelUnlockedTemporary checks their size and treats a
        // missing flag as not unlocked.
        if (TryFlags().size() < levelParameters.size()) {
            TryFlags().resize(levelParameters.size(), false);
        }
        TryFlags()[index] = true;
    }
    EventManager::LogTryLevelForVideoEvent(index);
    SelectForThisSceneOnly(index);
    HideBoard();
    LoadChosenLevel();
    pendingTryIndex_ = -1;
}

bool LevelSelectController::IsLevelUnlockedTemporary(int index) const {
    return InList(index) && index < static_cast<int>(TryFlags().size()) && TryFlags()[index];
}

void LevelSelectController::UnlockLevelByVideo(int index, bool itsFromResultPage) {
    pendingUnlockIndex_ = index;
    unlockFromResultPage_ = itsFromResultPage;
    ShowVideo(QSPluginsBinding::BonusType::unlock_level);
}

void LevelSelectController::TryUnlockNextLevelByVideo() {
    UnlockLevelByVideo(CurrentSelectedLevelIndex() + 1, true);
}

void LevelSelectController::UnlockLevelByVideoSuccess() {
    if (pendingUnlockIndex_ == -1) {
        return;
    }
    const int index = pendingUnlockIndex_;
    // Cleared before the steps below, so a repeated success call does nothing and a listener that
    // requests another unlock keeps its new index.
    pendingUnlockIndex_ = -1;
    // Stored before the event is raised, so listeners that ask VideoWasWatchedForLevel already see
    // the mark.
    VideoWasWatchedForLevelSuccess(index);
    EventManager::LogUnlockLevelForVideoEvent(index);
    LevelUnlockedByVideoEvent.Raise(index, InList(index) ? levelParameters[index].sceneName : std::string());
    if (unlockFromResultPage_) {
        if (auto* result = ResultScreenManager::Instance()) {
            result->ButtonNextLevelForVideoSuccess();
        }
        return;
    }
    SetCurrentLevel(index);
    HideBoard();
    LoadChosenLevel();
}

bool LevelSelectController::VideoWasWatchedForLevel(int index) const {
    return InList(index) && Engine::Store::GetInt(WatchedKey(levelParameters[index].prefsID), 0) == 1;
}

void LevelSelectController::VideoWasWatchedForLevelSuccess(int index) {
    if (InList(index)) {
        Engine::Store::SetInt(WatchedKey(levelParameters[index].prefsID), 1);
    }
}

// Index of the level a video would unlock now, or -1 outside the gated flavour. If the last
// unlocked level is 2, the result is 4; if it is 6, the result is 7 once level 6's own video was
// watched, and 6 until then.
int LevelSelectController::VideoIndexToUnlockLevel() {
    if (!MultiProject::MultiProjectTypeConfig::ItsChineseBuild()) {
        return -1;
    }
    const int last = LastUnlockedLevelIndex();
    if (last < kFirstGatedLevelIndex) {
        return kFirstGatedLevelIndex;
    }
    return VideoWasWatchedForLevel(last) ? last + 1 : last;
}

bool LevelSelectController::CanShowVideoContentForUnlockNextLevel() {
    auto* self = Instance();
    if (!self || !MultiProject::MultiProjectTypeConfig::ItsChineseBuild()) {
        return false;
    }
    // With level 5 both selected and last unlocked, the offer appears only once level 5's video
    // was watched: 5 + 1 equals 6, but not 5.
    return CurrentSelectedLevelIndex() + 1 == self->VideoIndexToUnlockLevel();
}
