/*
 * Keeps the player's level selection and progress in the store, and loads the selected level's
 * scene with its gravity, light, sky and fog. A selection is held as a prefsID and turned into a
 * list index on demand. SetCurrentLevel only changes the selection; LoadCurrentLevel, or a restart
 * of the scene followed by OnCreate, brings the level in, and the loader's callbacks then apply
 * its look and raise LevelLoadedEvent. Values read from the store are cached in the controller,
 * with a marker value for "not read yet", while a few process-wide variables carry choices across
 * a reload. Once the bonus level is loaded, its own settings stand in for the selected level's.
 */
#include "game/flow/level_select_controller.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "engine/content/resources.hpp"
#include "engine/content/scene_name_attribute.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/scene_loader.hpp"
#include "game/flow/scene_lookup.hpp"
#include "game/level/level_variants.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(LevelSelectController::FogSettings, Engine::NoBase, FIELDS(use, color, startFog, endFog));
ENGINE_TYPE(LevelSelectController::SuperheroParameters, Engine::NoBase,
            FIELDS(gravityMultiplier, forceYMultiplier, forceZMultiplier, enableHardModeFromGameLoop));
ENGINE_TYPE(LevelSelectController::LevelSettings, Engine::NoBase,
            FIELDS(sceneName, prefsID, sprite, gravity, customLightObject, levelVersion, forcedHero,
                   superHeroParameters, forcedHeroIOS, ambientColor, skyboxMaterial, freezeRotationAtJump,
                   freezeRotationDelay, rotateAfterFreezeFactor, useWideRotateAfterFreezeFactor,
                   wideRotateAfterFreezeFactor, progressBarScale, disableAutorotationCameraFactor, upBoostScaleFactor,
                   fogSettings, enableCarLights, allUpgradesMultiplier, predefinedEngineLevel, predefinedBoostLevel,
                   movingTarget, useFovTargetCurve, fovTargetCurve, useInputAngularVelocity, inputAngularVelocitySpeed,
                   inputAngularVelocityLimit, inputMaxRot, boostMultiplierPerLevel, coinBonusMultiplierPerLevel),
            FIELD_ATTRIBUTES(sceneName, Engine::SceneNameAttribute()));
ENGINE_TYPE(LevelSelectController, Engine::Component,
            FIELDS(levelParameters, liveOpsSceneParameters, loopLevels, useLevelLightingSetup,
                   defaultDirectionalLightObject, comingSoonSprite, useHardResetOnButton, TEST_UNLOCK_ALL),
            METHODS(ButtonLevel, ButtonBack, ShowBoard, HideBoard, TryLevelByVideo, TryUnlockNextLevelByVideo));
ENGINE_TYPE(LevelDependentObject, Engine::Component, FIELDS(activePerLevelIndex));

using MultiProject::IsCurrent;
using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;

namespace {

// A level of bar scale 0.5 is finished at 250 metres.
constexpr float kFinishMetresPerBarScale = 500;  ///< The finish distance of a level of bar scale 1.
// Games whose loop of levels does not shift the settings of the level being played.
constexpr MultiProject::VariantSet kLoopKeepsSettingsVariants{MultiProjectTypeEnum::Hestrel,
                                                              MultiProjectTypeEnum::Gravold};
// The slingshot games, whose levels fall under 2D gravity.
constexpr MultiProject::VariantSet k2DVariants{MultiProjectTypeEnum::Dravello, MultiProjectTypeEnum::Ombrix};

// Process-wide: they outlive the reloads of "Main".
int lastSelectedUnlockedIndex = -1;
bool randomVariantRequested = false;        // Asked for in this scene.
bool randomVariantForNextScene = false;     // Carried into the next scene.
int prefsIDForNextScene = -1;               // A level tried for this run only, carried into the scene that plays it.

// Keyed by prefsID and not by index, so that progress stays with its level when the list is
// reordered. A prefsID of 7 gives "lu7".
std::string UnlockKey(int prefsID) {
    return "lu" + std::to_string(prefsID);
}

std::string VariantKey(const char* format, int prefsID) {
    return Engine::Format(format, prefsID);
}

std::string Lower(std::string text) {
    // Taken as unsigned char, since tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool MarketingBuild() {
    return DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD);
}

void PlayClick() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(SfxManager::ClipType::buttonDown);
    }
}

void ShowBoardOf(Board board) {
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(board);
    }
}

// Every entry parsed as a percentage, or nothing when any entry fails.
std::optional<std::vector<float>> ParsePercentages(const std::vector<std::string>& entries, size_t count) {
    std::vector<float> values;
    // Stops at the shorter of the two: entries beyond the last level are ignored, and a short list
    // leaves the later levels without a value.
    for (size_t i = 0; i < std::min(count, entries.size()); ++i) {
        const auto value = Engine::ParseFloat(entries[i]);
        if (!value) {
            return std::nullopt;
        }
        // "150" becomes 1.5.
        values.push_back(*value / 100.0f);
    }
    return values;
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// The player's vehicle is one of the wide ones, which turn with their own factor after a frozen jump.
bool SelectedVehicleIsWide() {
    auto* roster = NewCarCounterManager::Instance();
    return roster && roster->ItsWideVehicle();
}

// Both conditions must hold: the setting asks for it and high quality is off. Without a quality
// manager the fog stays as the level has it.
bool FogOffForQuality() {
    const auto* quality = QualityManager::Instance();
    return quality && quality->disableFogIfLQ && !quality->HqEnabled();
}

}  // namespace

Engine::Curve LevelSelectController::DefaultFovTargetCurve() {
    Engine::Curve curve;
    curve.keys = {{0, 140, 0, 0}, {0.6f, 120, -85, -85}, {1, 90, -20, 0}};
    return curve;
}

// Although const, the first call makes the controller overwrite the multipliers in its list. That
// happens in place, so when these settings are an element of the list, the field read below is
// already the new one. A copy taken earlier keeps its old value.
float LevelSelectController::LevelSettings::BoostMultiplierPerLevel() const {
    if (auto* controller = Instance()) {
        controller->ApplyRemoteMultipliers();
    }
    return boostMultiplierPerLevel;
}

float LevelSelectController::LevelSettings::CoinBonusMultiplierPerLevel() const {
    if (auto* controller = Instance()) {
        controller->ApplyRemoteMultipliers();
    }
    return coinBonusMultiplierPerLevel;
}

LevelSelectController* LevelSelectController::Instance() {
    return SceneLookup<LevelSelectController, true>::Find();
}

// Selection and lookup.

int LevelSelectController::CurrentSelectedLevelPrefsID() {
    if (selectedPrefsID_ == -1 && prefsIDForNextScene != -1) {
        // Taken once and reset, so the tried level lasts for this scene and the one after returns
        // to the stored selection.
        selectedPrefsID_ = std::exchange(prefsIDForNextScene, -1);
    }
    // -1 stands for "not read yet"; any other value is the cached answer.
    if (selectedPrefsID_ != -1) {
        return selectedPrefsID_;
    }
    if (levelParameters.empty()) {
        return 0;  // Nothing to choose from yet; read again once the list is there.
    }
    const int first = levelParameters.front().prefsID;
    if (Engine::Store::HasKey("currentSelectedLevelID")) {
        // An older install stored the selection under another key; move it over once.
        selectedPrefsID_ = Engine::Store::GetInt("currentSelectedLevelID", first);
        Engine::Store::DeleteKey("currentSelectedLevelID");
        if (IsLevelUnlocked(selectedPrefsID_)) {
            Engine::Store::SetInt("currentSelectedLevelPrefsID", selectedPrefsID_);
            return selectedPrefsID_;
        }
    }
    // With nothing stored the first level of the list is the selection.
    selectedPrefsID_ = Engine::Store::GetInt("currentSelectedLevelPrefsID", first);
    return selectedPrefsID_;
}

void LevelSelectController::SetCurrentSelectedLevelPrefsID(int prefsID) {
    // The getter fills the cache first, so the comparison is with the real selection, and choosing
    // the same level again writes nothing.
    if (CurrentSelectedLevelPrefsID() == prefsID) {
        return;
    }
    selectedPrefsID_ = prefsID;
    Engine::Store::SetInt("currentSelectedLevelPrefsID", prefsID);
}

int LevelSelectController::CurrentSelectedLevelIndex() {
    auto* self = Instance();
    if (!self) {
        return 0;
    }
    const int index = self->LevelIndexByPrefsID(self->CurrentSelectedLevelPrefsID());
    // A stored prefsID that is no longer in the list gives -1 and falls back to the first level.
    // An empty list gives 0 too, so callers check InList before they index.
    return std::max(index, 0);
}

int LevelSelectController::CurrentPrefsID() {
    auto* self = Instance();
    return self ? self->CurrentSelectedLevelPrefsID() : 0;
}

const LevelSelectController::LevelSettings& LevelSelectController::CurrentLevelSettings() {
    // Static because a reference to it is returned and has to outlive the call.
    static const LevelSettings none;
    auto* self = Instance();
    return self ? self->CurrentSelectedLevel() : none;
}

const LevelSelectController::LevelSettings& LevelSelectController::CurrentSelectedLevel() {
    static const LevelSettings none;
    // The bonus level is not in the list, so it is answered before the selection is looked at.
    if (liveOpsLoaded_) {
        return liveOpsSceneParameters;
    }
    if (levelParameters.empty()) {
        return none;
    }
    return levelParameters[CurrentSelectedLevelIndex()];
}

void LevelSelectController::SetCurrentSelectedLevel(const LevelSettings& level) {
    // Ignored while the bonus level is loaded, which leaves the player's normal selection as it
    // was.
    if (!liveOpsLoaded_) {
        SetCurrentSelectedLevelPrefsID(level.prefsID);
    }
}

const LevelSelectController::LevelSettings& LevelSelectController::LoopLevelSettings() {
    auto* self = Instance();
    if (!self || !self->loopLevels || self->levelParameters.empty()) {
        return CurrentLevelSettings();
    }
    // Summed wide and wrapped onto the list from either side, so that any stored loop count names a level.
    int64_t index = CurrentSelectedLevelIndex();
    if (!kLoopKeepsSettingsVariants.HasCurrent()) {
        index += TotalLoopCount();
    }
    const int64_t count = self->LevelCount();
    // With 10 levels, index 7 after 5 loops gives 12 and so level 2. A sum of -3 gives -3 + 10 =
    // 7, where a bare remainder would be negative.
    return self->levelParameters[static_cast<size_t>((index % count + count) % count)];
}

int LevelSelectController::LevelIndexByPrefsID(int prefsID) const {
    for (int i = 0; i < LevelCount(); ++i) {
        if (levelParameters[i].prefsID == prefsID) {
            return i;
        }
    }
    return -1;
}

// Searches from the top down, so gaps do not matter: with levels 0, 1 and 4 open the answer is 4.
// The result is cached until ClearAllUnlockedLevels resets it to -1.
int LevelSelectController::LastUnlockedLevelIndex() {
    if (lastUnlockedIndex_ == -1) {
        lastUnlockedIndex_ = 0;
        for (int i = LevelCount() - 1; i > 0; --i) {
            if (IsLevelUnlocked(i)) {
                lastUnlockedIndex_ = i;
                break;
            }
        }
    }
    return lastUnlockedIndex_;
}

int LevelSelectController::TotalLoopCount() {
    auto* self = Instance();
    if (!self) {
        // With no controller in the scene there is no cache, so the store is read directly.
        return Engine::Store::GetInt("TotalLoopCount", 0);
    }
    if (self->totalLoopCount_ == -1) {
        self->totalLoopCount_ = Engine::Store::GetInt("TotalLoopCount", 0);
    }
    return self->totalLoopCount_;
}

// Writes the cache and the store together, because TotalLoopCount reads only the cache once that
// is filled.
void LevelSelectController::SetTotalLoopCount(int count) {
    if (TotalLoopCount() == count) {
        return;
    }
    if (auto* self = Instance()) {
        self->totalLoopCount_ = count;
    }
    Engine::Store::SetInt("TotalLoopCount", count);
}

// The selected level's settings.

float LevelSelectController::GetUpBoostScaleFactor() {
    // The getters that index the list directly, like this one, keep describing the selected level
    // even when the bonus level is loaded; those that go through CurrentSelectedLevel describe the
    // bonus level. The InList check covers an empty list, for which the index is 0.
    return InList(CurrentSelectedLevelIndex()) ? levelParameters[CurrentSelectedLevelIndex()].upBoostScaleFactor : 1;
}

const Engine::Sprite* LevelSelectController::GetCurrentLevelSprite() {
    return InList(CurrentSelectedLevelIndex()) ? &levelParameters[CurrentSelectedLevelIndex()].sprite : nullptr;
}

bool LevelSelectController::IsCarLightsEnabled() {
    return InList(CurrentSelectedLevelIndex()) && levelParameters[CurrentSelectedLevelIndex()].enableCarLights;
}

bool LevelSelectController::MovingTarget() {
    return InList(CurrentSelectedLevelIndex()) && levelParameters[CurrentSelectedLevelIndex()].movingTarget;
}

bool LevelSelectController::UseCameraFovTargetCurve() {
    return InList(CurrentSelectedLevelIndex()) && levelParameters[CurrentSelectedLevelIndex()].useFovTargetCurve;
}

Engine::Curve LevelSelectController::CameraFovTargetCurve() {
    return InList(CurrentSelectedLevelIndex()) ? levelParameters[CurrentSelectedLevelIndex()].fovTargetCurve
                                               : DefaultFovTargetCurve();
}

bool LevelSelectController::UseInputAngularVelocity() {
    return InList(CurrentSelectedLevelIndex()) &&
           levelParameters[CurrentSelectedLevelIndex()].useInputAngularVelocity;
}

float LevelSelectController::InputAngularVelocitySpeed() {
    return InList(CurrentSelectedLevelIndex())
               ? levelParameters[CurrentSelectedLevelIndex()].inputAngularVelocitySpeed
               : 0;
}

float LevelSelectController::InputAngularVelocityLimit() {
    return InList(CurrentSelectedLevelIndex())
               ? levelParameters[CurrentSelectedLevelIndex()].inputAngularVelocityLimit
               : -1;
}

float LevelSelectController::InputMaxRot() {
    return InList(CurrentSelectedLevelIndex()) ? levelParameters[CurrentSelectedLevelIndex()].inputMaxRot : -1;
}

const Engine::Sprite& LevelSelectController::GetNextLevelSprite() {
    int next = CurrentSelectedLevelIndex() + 1;
    if (loopLevels && LevelCount() > 0) {
        // On the last of 10 levels next is 10, which wraps to level 0. Without the loop it stays
        // 10, is not in the list, and the coming-soon picture is shown.
        next %= LevelCount();
    }
    return InList(next) ? levelParameters[next].sprite : comingSoonSprite;
}

float LevelSelectController::GetResultBarScaleForCurrentLevel() {
    return CurrentSelectedLevel().progressBarScale;
}

bool LevelSelectController::FreezeRotationAtJump() {
    return CurrentSelectedLevel().freezeRotationAtJump;
}

float LevelSelectController::FreezeRotationDelay() {
    return CurrentSelectedLevel().freezeRotationDelay;
}

float LevelSelectController::RotateAfterFreezeFactor() {
    const auto& level = CurrentSelectedLevel();
    // Both the level and the vehicle must ask for the wide factor; otherwise the common one holds.
    if (level.useWideRotateAfterFreezeFactor && SelectedVehicleIsWide()) {
        return level.wideRotateAfterFreezeFactor;
    }
    return level.rotateAfterFreezeFactor;
}

float LevelSelectController::UpgradeMultiplierPerLevel(int level) {
    return CurrentSelectedLevel().allUpgradesMultiplier.Evaluate(static_cast<float>(level));
}

int LevelSelectController::PredefinedEngineLevel() {
    return CurrentSelectedLevel().predefinedEngineLevel;
}

int LevelSelectController::PredefinedBoostLevel() {
    return CurrentSelectedLevel().predefinedBoostLevel;
}

float LevelSelectController::GetLevelCompletedFactor(float distance) const {
    // The finish distance is set by ApplyLevelLook; a distance of 0 or less yields 0 and avoids
    // the division. The result is not capped: 750 metres on a 500 metre level give 1.5.
    return finishDistance_ > 0 ? distance / finishDistance_ : 0;
}

bool LevelSelectController::CanDisableCameraAutorotation(float distance) const {
    // Strictly greater: exactly at the factor the camera still turns by itself.
    return GetLevelCompletedFactor(distance) > autorotationFactor_;
}

bool LevelSelectController::IsForcedVehicle() {
    auto* self = Instance();
    if (!self || self->levelParameters.empty()) {
        return false;
    }
    // A hero forced by the first level counts whichever level is selected.
    return !self->levelParameters.front().forcedHero.empty() || !self->CurrentSelectedLevel().forcedHero.empty();
}

const std::vector<std::string>& LevelSelectController::ForcedVehicleNames() {
    static const std::vector<std::string> none;
    auto* self = Instance();
    if (!self) {
        return none;
    }
    if (!self->forcedVehicleNamesBuilt_) {
        // Built on the first call only, so later changes to the list are not picked up.
        self->forcedVehicleNamesBuilt_ = true;
        for (const auto& level : self->levelParameters) {
            // Levels without a forced hero add an empty name, which keeps the position in this
            // list equal to the level's index.
            self->forcedVehicleNames_.push_back(level.forcedHero);
        }
    }
    return self->forcedVehicleNames_;
}

std::string LevelSelectController::GetForcedVehicleNameByLevel(int index) const {
    return InList(index) ? levelParameters[index].forcedHero : "";
}

// Unlocks, loops and variants.

bool LevelSelectController::IsLevelUnlocked(int index) {
    // The first level needs no stored unlock, and an override opens every index, even one outside
    // the list.
    if (TEST_UNLOCK_ALL || index == 0 || MarketingBuild()) {
        return true;
    }
    if (index < 0 || levelParameters.empty()) {
        return false;
    }
    // Past the end, a looping game answers no, since there is no such level to open. Otherwise the
    // last level speaks for it: with 10 levels, index 10 is answered by level 9.
    if (index >= LevelCount()) {
        if (loopLevels) {
            return false;
        }
        index = LevelCount() - 1;
        // A list of one level has just been brought down to index 0, which is open without a
        // stored key.
        if (index == 0) {
            return true;
        }
    }
    return Engine::Store::GetInt(UnlockKey(levelParameters[index].prefsID), 0) == 1;
}

// True only when this call opened the level, so LevelUnlockedEvent is raised once for each unlock.
// While an override counts all levels as open, nothing is stored.
bool LevelSelectController::UnlockLevel(int index) {
    if (index < 0 || index >= LevelCount() || IsLevelUnlocked(index)) {
        return false;
    }
    Engine::Store::SetInt(UnlockKey(levelParameters[index].prefsID), 1);
    // The cache is raised only if it has been filled; left at -1, the next LastUnlockedLevelIndex
    // does the full search.
    if (index > lastUnlockedIndex_ && lastUnlockedIndex_ != -1) {
        lastUnlockedIndex_ = index;
    }
    LevelUnlockedEvent.Raise(index, levelParameters[index].sceneName);
    return true;
}

// Every level is checked, but variants are looked at for the selected level alone.
bool LevelSelectController::IsAllUnlocked(bool includeVariants) {
    for (int i = 0; i < LevelCount(); ++i) {
        if (!IsLevelUnlocked(i)) {
            return false;
        }
    }
    const int variants = VariantCount();
    // Variants open in order, so the last index stands for all of them: with 3 variants it has to
    // be 2. A level without variants passes.
    return !includeVariants || variants <= 0 || UnlockedVariantIndex() == variants - 1;
}

bool LevelSelectController::ItsLastAvailableLevel() {
    // True for an empty list as well, where 0 is compared with -1.
    return CurrentSelectedLevelIndex() >= LevelCount() - 1;
}

bool LevelSelectController::IsNextLevelUnlocked() {
    return IsLevelUnlocked(CurrentSelectedLevelIndex() + 1);
}

bool LevelSelectController::IsNextLevelUnlocked(int levelID) {
    return IsLevelUnlocked(levelID + 1);
}

bool LevelSelectController::UnlockNextLevel() {
    if (!UnlockLevel(CurrentSelectedLevelIndex() + 1)) {
        return false;
    }
    // The attempts start again only when a level was really opened; asking again for an open level
    // keeps the count.
    GameManager::SetAttemptsPerLevel(0);
    return true;
}

bool LevelSelectController::UnlockNextLevelVariant() {
    // Moves on by one variant while the level has more, and by one level after the last. With 3
    // variants, variant 1 leads to 2 and returns false; variant 2 leads to the next level. Without
    // variants both sides of the check below are -1, so it goes straight to the next level. True
    // means that a new level was opened.
    if (loopLevels || !IsAllUnlocked(true)) {
        // Compared against the last variant: a stored variant at the top of the int range has none after it.
        if (CurrentVariantIndex() >= VariantCount() - 1) {
            GameManager::SetAttemptsPerLevel(0);
            const int selected = CurrentSelectedLevelIndex();
            // Has to come before SetCurrentLevel, which in a looping game clears the unlocks when
            // it passes the end. The index is kept in a variable because the selection changes in
            // the next call.
            const bool unlocked = UnlockLevel(selected + 1);
            SetCurrentLevel(selected + 1);
            return unlocked;
        }
        const int next = CurrentVariantIndex() + 1;
        SetCurrentVariantIndex(next);
        SetUnlockedVariantIndex(next);
        return false;
    }
    // Everything is open: the player goes on through levels and variants picked at random.
    GameManager::SetAttemptsPerLevel(0);
    // Only noted here: OnDestroy hands it to the next scene, so the variant now being played does
    // not change.
    randomVariantRequested = true;
    if (LevelCount() > 0) {
        SetCurrentLevel(Engine::Random::Range(0, LevelCount()));
    }
    return false;
}

void LevelSelectController::SetNextVariantIndex() {
    const int variants = VariantCount();
    if (variants > 0) {
        // Wraps round: with 3 variants, 2 is followed by 0. The sum is made in 64 bits so that a
        // stored value at the int limit cannot overflow.
        SetCurrentVariantIndex(static_cast<int>((int64_t{CurrentVariantIndex()} + 1) % variants));
    }
}

void LevelSelectController::ClearAllUnlockedLevels() {
    // Starts at 1, as the first level is open without a key.
    for (int i = 1; i < LevelCount(); ++i) {
        Engine::Store::SetInt(UnlockKey(levelParameters[i].prefsID), 0);
    }
    // Forces a new search, as the cached index now names a level that is closed again.
    lastUnlockedIndex_ = -1;
    const auto* result = ResultScreenManager::Instance();
    // Variant progress is wiped only in games whose result screen shows the progress to the next
    // level.
    if (result && result->useNextLevelProgressAnim) {
        for (const auto& level : levelParameters) {
            Engine::Store::SetInt(VariantKey("currentVariantID_{0}", level.prefsID), 0);
            Engine::Store::SetInt(VariantKey("unlockedVariantID_{0}", level.prefsID), 0);
        }
    }
}

// Changes the selection without loading anything; the caller loads the level or restarts the
// scene. An index past the end starts a new loop or stays on the last level, and a negative one
// becomes 0.
void LevelSelectController::SetCurrentLevel(int index) {
    if (levelParameters.empty()) {
        return;
    }
    const int selected = CurrentSelectedLevelIndex();
    // Moves by the step asked for, before the index is wrapped: from level 9 of 10 to index 10 the
    // total grows by 1 although the index becomes 0. It does not go below 1, and the addition
    // stops at the int limit.
    SetTotalLevelID(std::max(1, Engine::Math::AddSaturated(TotalLevelID(), index - selected)));
    if (index >= LevelCount()) {
        if (loopLevels) {
            if (auto* upgrades = CarParameterManager::Instance()) {
                // A new loop starts with the upgrades, the unlocks and the loop count all brought
                // forward together, before the index returns to the first level.
                upgrades->ClearAllUpgradesPerLevels();
            }
            ClearAllUnlockedLevels();
            SetTotalLoopCount(Engine::Math::AddSaturated(TotalLoopCount(), 1));  // A spoilt count at the top stays there.
            EventManager::LogGameplayLoop();
            index = 0;
        } else {
            index = LevelCount() - 1;
        }
    }
    index = std::max(index, 0);
    // Lets LoadCurrentLevel name the level being left when it announces the unloading.
    previousLevelIndex_ = selected;
    // Asked after a possible reset of the unlocks, so at the end of a loop the level just left is
    // not kept as a fallback unless it is still open.
    if (IsLevelUnlocked(selected)) {
        lastSelectedUnlockedIndex = selected;
    }
    // ApplyLevelLook switches on the new level's own light but does not know the old one, so that
    // is put out here.
    SetActive(levelParameters[selected].customLightObject, false);
    SetCurrentSelectedLevel(levelParameters[index]);
}

int LevelSelectController::VariantCount() const {
    const auto* variants = LevelVariants::Instance();
    return variants ? variants->VariantCount() : 0;
}

int LevelSelectController::CurrentVariantIndex() {
    auto* self = Instance();
    if (!self) {
        return -1;
    }
    // -999 stands for "not read yet", because -1 already means that the level has no variants.
    if (self->currentVariant_ != -999) {
        return self->currentVariant_;
    }
    const int variants = self->VariantCount();
    if (variants <= 0) {
        self->currentVariant_ = -1;
    } else if (randomVariantForNextScene) {
        // Used up by the first read. The random variant is only cached, so the stored one is still
        // there for a later scene.
        randomVariantForNextScene = false;
        self->currentVariant_ = Engine::Random::Range(0, variants);
    } else {
        self->currentVariant_ =
            Engine::Store::GetInt(VariantKey("currentVariantID_{0}", self->CurrentSelectedLevelPrefsID()), 0);
    }
    return self->currentVariant_;
}

void LevelSelectController::SetCurrentVariantIndex(int index) {
    // The getter fills the cache first; an unchanged index costs no write.
    if (CurrentVariantIndex() == index) {
        return;
    }
    currentVariant_ = index;
    Engine::Store::SetInt(VariantKey("currentVariantID_{0}", CurrentSelectedLevelPrefsID()), index);
}

int LevelSelectController::UnlockedVariantIndex() {
    if (unlockedVariant_ == -1) {
        unlockedVariant_ =
            Engine::Store::GetInt(VariantKey("unlockedVariantID_{0}", CurrentSelectedLevelPrefsID()), 0);
    }
    return unlockedVariant_;
}

void LevelSelectController::SetUnlockedVariantIndex(int index) {
    if (UnlockedVariantIndex() == index) {
        return;
    }
    unlockedVariant_ = index;
    Engine::Store::SetInt(VariantKey("unlockedVariantID_{0}", CurrentSelectedLevelPrefsID()), index);
}

int LevelSelectController::GetReachedStars() {
    return GetReachedStars(CurrentSelectedLevelIndex());
}

int LevelSelectController::GetReachedStars(int index) const {
    if (!InList(index)) {
        return 0;
    }
    return Engine::Store::GetInt(VariantKey("ReachedStars_{0}", levelParameters[index].prefsID), 0);
}

void LevelSelectController::SetReachedStars(int stars) {
    const std::string key = VariantKey("ReachedStars_{0}", CurrentSelectedLevelPrefsID());
    // Keeps the best result: with 2 stars stored, a run with 1 star changes nothing.
    if (stars >= Engine::Store::GetInt(key, 0)) {
        Engine::Store::SetInt(key, stars);
    }
}

// Start-up.

void LevelSelectController::OnCreate() {
    // First of all, because the static getters used below find the controller through this lookup.
    SceneLookup<LevelSelectController, true>::Remember(this);
    // Filled only when empty, so flags already set for levels opened by a video are kept.
    if (TryFlags().empty()) {
        TryFlags().assign(levelParameters.size(), false);
    }
    FillUnlockGaps();
    isLevelLoaded_ = false;
    if (IsCurrent(MultiProjectTypeEnum::Ombrix)) {
        return;  // Its level loads when the controller starts.
    }
    if (GameManager::liveOps) {
        // Returns before the selection is checked, so the bonus level does not depend on what the
        // player has unlocked.
        LoadLiveOpsScene();
        return;
    }
    liveOpsLoaded_ = false;
    if (levelParameters.empty()) {
        return;  // A build without levels plays in "Main" itself.
    }
    const int selected = CurrentSelectedLevelIndex();
    // A level opened by a video is not in the stored unlocks, so its temporary flag is asked too;
    // without that the try would be thrown back here.
    if (!IsLevelUnlocked(selected) && !IsLevelUnlockedTemporary(selected)) {
        // Prefers the level last left while it was open, if it still is, and otherwise takes the
        // first level.
        const bool fallback = lastSelectedUnlockedIndex != -1 && IsLevelUnlocked(lastSelectedUnlockedIndex);
        SetCurrentLevel(fallback ? lastSelectedUnlockedIndex : 0);
    }
    LoadCurrentLevel();
}

// Opens whatever lies below the highest open level: with 0, 1 and 4 open, 2 and 3 are opened as
// well, each with its event. UnlockLevel passes over those already open.
void LevelSelectController::FillUnlockGaps() {
    const int highest = LastUnlockedLevelIndex();
    if (highest <= 0 || MarketingBuild()) {
        return;
    }
    for (int i = 0; i <= highest; ++i) {
        UnlockLevel(i);
    }
}

void LevelSelectController::OnStart() {
    if (IsCurrent(MultiProjectTypeEnum::Ombrix)) {
        LoadCurrentLevel();
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, [this](Board board) { HandleBoardShow(static_cast<int>(board)); });
    }
    // Raised after the subscription, so that a board shown in answer to it already reaches
    // HandleBoardShow.
    InitializedEvent.Raise();
}

void LevelSelectController::OnDestroy() {
    // The request is handed on only as this scene goes; set earlier, it could be used up by a read
    // of the variant in the same scene.
    if (randomVariantRequested) {
        randomVariantRequested = false;
        randomVariantForNextScene = true;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

// Loading.

void LevelSelectController::LoadCurrentLevel() {
    isLevelLoaded_ = false;
    if (InList(previousLevelIndex_)) {
        // Raised before the loader unloads the scene, while listeners can still take their objects
        // out of it.
        LevelUnloadingEvent.Raise(levelParameters[previousLevelIndex_].sceneName);
    }
    RequestLevelScene(CurrentSelectedLevel().sceneName);
}

void LevelSelectController::LoadLiveOpsScene() {
    // The car waits on the level's start point: it has to be let go before the level goes, or it goes with it.
    if (!liveOpsLoaded_ && isLevelLoaded_) {
        // The name has to be read before liveOpsLoaded_ is set, since from then on
        // CurrentSelectedLevel describes the bonus level.
        LevelUnloadingEvent.Raise(CurrentSelectedLevel().sceneName);
    }
    liveOpsLoaded_ = true;
    // Applied once now and again by HandleLevelLoaded, when the scene itself can be found.
    ApplyLevelLook(liveOpsSceneParameters);
    RequestLevelScene(liveOpsSceneParameters.sceneName);
}

void LevelSelectController::RequestLevelScene(const std::string& sceneName) {
    auto& loader = GameCore::Utils::SceneLoader::Instance();
    loader.UnloadCurrentScene();
    // The load may end after a reload has destroyed this controller, so the callbacks hold a
    // reference they can test instead of a bare this.
    const Engine::Ref<LevelSelectController> self(*this);
    loader.LoadScene(
        sceneName,
        [self](const std::vector<Engine::SceneObject*>& roots) {
            if (auto* controller = self.Get()) {
                controller->HandleLevelLoaded(roots);
            }
        },
        [self] {
            if (auto* controller = self.Get()) {
                controller->HandleLevelFailed();
            }
        },
        true);
}

// Called after each successful load. The finish distance and the camera factor are set before the
// lighting, because the lighting branches return early and the distance getters need both values.
void LevelSelectController::ApplyLevelLook(const LevelSettings& level) {
    if (k2DVariants.HasCurrent()) {
        Engine::Physics2D::SetGravity({0, level.gravity});
    } else {
        Engine::Physics::SetGravity({0, level.gravity, 0});
    }
    finishDistance_ = level.progressBarScale * kFinishMetresPerBarScale;
    autorotationFactor_ = level.disableAutorotationCameraFactor;
    if (useLevelLightingSetup) {
        // The scene brings its own lighting, so it is made the active one. The search finds
        // nothing before the level is loaded; the call after loading completes the step.
        if (auto* scene = Engine::Scenes::Find(level.sceneName)) {
            Engine::Scenes::SetActive(*scene);
        }
        if (FogOffForQuality()) {
            // Fog is only ever switched off in this branch; otherwise the scene's own fog settings
            // stand.
            Engine::RenderSettings::SetFog(false);
        }
        return;
    }
    // A level without a sky material leaves the sky as it was.
    if (level.skyboxMaterial) {
        const auto& sky = *level.skyboxMaterial;
        Engine::RenderSettings::SetSky(sky.GetColor("_SkyTop"), sky.GetColor("_SkyHorizon"),
                                       sky.GetColor("_SkyBottom"));
    }
    Engine::RenderSettings::SetAmbientLight(level.ambientColor);
    // With no default light set, the level's own light is left alone too. Otherwise exactly one of
    // the two is lit: the level's own if it has one, else the default.
    if (defaultDirectionalLightObject) {
        const bool ownLight = static_cast<bool>(level.customLightObject);
        SetActive(defaultDirectionalLightObject, !ownLight);
        SetActive(level.customLightObject, true);
    }
    if (FogOffForQuality() || !level.fogSettings.use) {
        Engine::RenderSettings::SetFog(false);
        return;
    }
    Engine::RenderSettings::SetFogColor(level.fogSettings.color);
    Engine::RenderSettings::SetFogStart(level.fogSettings.startFog);
    Engine::RenderSettings::SetFogEnd(level.fogSettings.endFog);
    // Switched on last, when the colour and the range already belong to this level.
    Engine::RenderSettings::SetFog(true);
}

void LevelSelectController::HandleLevelLoaded(const std::vector<Engine::SceneObject*>& roots) {
    // The flag and the look are in place before the event, so listeners find the level's gravity
    // and finish distance already set.
    isLevelLoaded_ = true;
    const LevelSettings& level = CurrentSelectedLevel();
    ApplyLevelLook(level);
    LevelLoadedEvent.Raise(level.sceneName, true, roots);
}

void LevelSelectController::PrefetchNextLevel() const {
    // Winning this level reloads "Main" with the next one: that frame would otherwise parse the next level's
    // file too, the largest the game has. A run leaves the worker the time it needs.
    if (const int next = CurrentSelectedLevelIndex() + 1; InList(next)) {
        Engine::Resources::PrefetchScene(levelParameters[next].sceneName);
    }
}

void LevelSelectController::HandleLevelFailed() {
    isLevelLoaded_ = false;
    // The false and the empty list of roots tell listeners that there is no level to work with.
    LevelLoadedEvent.Raise(CurrentSelectedLevel().sceneName, false, {});
}

// The level-select screen.

void LevelSelectController::HandleBoardShow(int shown) {
    const auto board = static_cast<Board>(shown);
    if (board == Board::gamePlay) {
        const int selected = CurrentSelectedLevelIndex();
        // The flags were sized when first filled, so the index is checked against their own size
        // and not the level list's.
        if (selected >= 0 && selected < static_cast<int>(TryFlags().size())) {
            TryFlags()[selected] = false;  // A level opened by a video is good for one run.
        }
        PrefetchNextLevel();
    } else if (board == Board::levelSelect) {
        const auto* boards = BoardManager::Instance();
        const Board current = boards ? boards->CurrentBoard() : Board::playMenu;
        const Board fallback = GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu;
        // The manager may already report levelSelect as current. Remembering that would make
        // HideBoard show the same screen again, so a play menu is taken instead.
        returnBoard_ = static_cast<int>(current == Board::levelSelect ? fallback : current);
    }
}

void LevelSelectController::ShowBoard() {
    ShowBoardOf(Board::levelSelect);
}

void LevelSelectController::HideBoard() {
    ShowBoardOf(static_cast<Board>(returnBoard_));
}

void LevelSelectController::ButtonBack() {
    PlayClick();
    HideBoard();
}

void LevelSelectController::ButtonLevel(int index) {
    // Asked first, because a level opened by a video is not unlocked in the store and would be
    // refused by the check below. It is selected without being saved.
    if (IsLevelUnlockedTemporary(index)) {
        PlayClick();
        SelectForThisSceneOnly(index);
        HideBoard();
        LoadChosenLevel();
        return;
    }
    if (!IsLevelUnlocked(index)) {
        return;
    }
    PlayClick();
    // This choice is saved, so a restart finds it again in the store and OnCreate loads it.
    SetCurrentLevel(index);
    HideBoard();
    if (useHardResetOnButton) {
        if (auto* game = GameManager::Instance()) {
            game->RestartLevel();
        }
    } else {
        LoadChosenLevel();
    }
}

void LevelSelectController::LoadChosenLevel() {
    auto* game = GameManager::Instance();
    // Before the first run of this scene, or without a game manager, the level can be exchanged in
    // place.
    if (!GameManager::wasInGameplay || !game) {
        LoadCurrentLevel();
        return;
    }
    // The rider thrown by the run would go with the old level; a fresh "Main" seats it again and loads this one.
    if (selectedPrefsID_ != Engine::Store::GetInt("currentSelectedLevelPrefsID", -1)) {
        // A selection that differs from the stored one was made for this scene only, and the
        // restart would lose it. With 3 stored and 5 being tried, the next scene plays 5 and the
        // one after it 3.
        prefsIDForNextScene = selectedPrefsID_;
    }
    game->RestartLevel();
}

// Sets the cached selection but not the store. An index outside the list is ignored and leaves the
// selection as it is.
void LevelSelectController::SelectForThisSceneOnly(int index) {
    if (InList(index)) {
        previousLevelIndex_ = CurrentSelectedLevelIndex();
        selectedPrefsID_ = levelParameters[index].prefsID;
    }
}

void LevelSelectController::ApplyRemoteMultipliers() {
    if (remoteMultipliersApplied_) {
        return;
    }
    // Set at the start, so the remote lists are read once for each controller, even when they turn
    // out empty or unusable.
    remoteMultipliersApplied_ = true;
    using Utils::RemoteValue;
    const auto devices = RemoteValue::GetSplitParameters(';', "_GAME_LEVEL_SETTINGS_DEVICES_TEST", "", "");
    const std::string device = Lower(Engine::Device::Model());
    // An entry matches as a part of the model name, whatever the case: "ab1" matches a model
    // called "XAB12".
    const bool testDevice = std::any_of(devices.begin(), devices.end(), [&](const std::string& entry) {
        return device.find(Lower(entry)) != std::string::npos;
    });
    // The field is passed as a member pointer, so one routine fills both multipliers. With 10
    // levels, a list of "100;150" sets 1 and 1.5 for the first two and leaves the other eight as
    // authored.
    const auto apply = [&](const char* key, float LevelSettings::*field) {
        const auto entries = RemoteValue::GetSplitParameters(';', key, "", "");
        if (entries.empty()) {
            return;
        }
        const auto values = ParsePercentages(entries, levelParameters.size());
        if (!values) {
            return;  // One bad entry cancels the whole list.
        }
        for (size_t i = 0; i < values->size(); ++i) {
            levelParameters[i].*field = (*values)[i];
        }
    };
    // A test device reads only the test key; if that is empty the authored values stay, with no
    // fall back to the normal list.
    apply(testDevice ? "_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES_TEST"
                     : "_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES",
          &LevelSettings::boostMultiplierPerLevel);
    apply(testDevice ? "_GAME_LEVEL_SETTINGS_COINS_MULTIPLIER_PERCENTAGES_TEST"
                     : "_GAME_LEVEL_SETTINGS_COINS_MULTIPLIER_PERCENTAGES",
          &LevelSettings::coinBonusMultiplierPerLevel);
}

// Decided once at the start, from the level selected then. An index beyond the end of the list
// counts as hidden, so a level added later hides the object until it gets an entry. It only ever
// switches the object off.
void LevelDependentObject::OnStart() {
    const int index = LevelSelectController::CurrentLevelIndex();
    const bool shown = index >= 0 && index < static_cast<int>(activePerLevelIndex.size()) && activePerLevelIndex[index];
    if (!shown) {
        object().SetActive(false);
    }
}
