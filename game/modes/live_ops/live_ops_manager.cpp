#include "game/modes/live_ops/live_ops_manager.hpp"

#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/line_creator.hpp"
#include "game/modes/live_ops/live_ops_timer.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"

ENGINE_ENUM(LiveOpsManager::LiveOpsEnumType, DrawMode, Slingshot2D);
ENGINE_TYPE(LiveOpsManager::LiveOpsParameters, Engine::NoBase, FIELDS(engineUpgrade, boostUpgrade, rewardValue));
ENGINE_TYPE(LiveOpsManager, Engine::Component,
            FIELDS(liveOpsType, missionLevelTitleTxt, boostTxt, missionTxt, pointsTxt, missionsParameters,
                   hideGuiOnBoards, normalModeGui, shotGui, pointsGui, skipGui, outOfAmmoObject, cameraScrollbar),
            METHODS(EnableLiveOps, DisableLiveOps, DisableLiveOpsSilent));

namespace {

using Utils::Localizations::LocalizeString;

constexpr const char* kMissionIndexKey = "lomi";
constexpr const char* kVariantIndexKey = "lovi";
constexpr float kLiveOpsTimeScale = 1.4f;

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

}  // namespace

// Stored progress and the pace.

float LiveOpsManager::liveOpsTimeScale() {
    const bool slingshotGame = MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ombrix);
    return slingshotGame || GameManager::liveOps ? kLiveOpsTimeScale : 1.0f;
}

bool LiveOpsManager::ItsLiveOpsType(LiveOpsEnumType type) {
    const auto* manager = Instance();
    return manager && manager->liveOpsType == type;
}

int LiveOpsManager::missionIndex() { return Engine::Store::GetInt(kMissionIndexKey, 0); }

void LiveOpsManager::SetMissionIndex(int value) {
    if (value != missionIndex()) {
        Engine::Store::SetInt(kMissionIndexKey, value);
    }
}

int LiveOpsManager::variantIndex() { return Engine::Store::GetInt(kVariantIndexKey, 0); }

void LiveOpsManager::SetVariantIndex(int value) {
    if (value != variantIndex()) {
        Engine::Store::SetInt(kVariantIndexKey, value);
    }
}

// Missions.

void LiveOpsManager::InitMissions(bool startFrom0) {
    if (isInited) {
        return;
    }
    isInited = true;
    if (startFrom0) {
        SetMissionIndex(0);
    }
    // A stored index outside this scene's missions (another build's list, a spoilt store) starts the list again
    // rather than reading past its end.
    if (missionIndex() < 0 || missionIndex() >= MissionCount()) {
        SetMissionIndex(0);
    }
    currentMissionIndex = missionIndex();
    currentParameters = missionsParameters.empty() ? LiveOpsParameters{} : missionsParameters[currentMissionIndex];
    SetText(boostTxt, LocalizeString::GetLocalize("boost", "BOOST") + ": " + std::to_string(currentParameters.boostUpgrade));
    UpdateMissionsTxt();
    SetText(missionLevelTitleTxt,
            LocalizeString::GetStringFormat("level_id", "LEVEL: {0}",
                                            {std::to_string(Engine::Math::AddSaturated(variantIndex(), 1))}));
    win = false;
    allMissionsDone = false;
    if (outOfAmmoObject) {
        outOfAmmoObject->SetActive(false);
    }
    if (!hideGuiOnBoards.empty()) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &LiveOpsManager::HandleBoardShow);
            boardsHooked_ = true;
        }
    }
}

void LiveOpsManager::OnDestroy() {
    if (auto* boards = boardsHooked_ ? BoardManager::Instance() : nullptr) {
        boards->OnBoardShow.Remove(*this, &LiveOpsManager::HandleBoardShow);
    }
}

void LiveOpsManager::HandleBoardShow(BoardManager::Board board) {
    if (std::find(hideGuiOnBoards.begin(), hideGuiOnBoards.end(), board) != hideGuiOnBoards.end()) {
        SetNormalModeGui(false);
        SetShotGui(false);
        SetPointsGui(false);
        isGuiHidden = true;
    } else if (isGuiHidden) {
        SetNormalModeGui(true);
        SetShotGui(true);
        SetPointsGui(true);
        isGuiHidden = false;
    }
}

void LiveOpsManager::UpdateMissionsTxt() {
    if (!missionTxt) {
        return;
    }
    if (liveOpsType == LiveOpsEnumType::Slingshot2D) {
        const auto* slingshot = SlingshotController::Instance();
        missionTxt->SetText(slingshot ? std::to_string(slingshot->currentCarIndex + 1) + "/" +
                                            std::to_string(slingshot->cars.size())
                                      : "3/3");
        return;
    }
    missionTxt->SetText(LocalizeString::GetStringFormat(
        "target_counter", "TARGET {0}/{1}", {std::to_string(missionIndex() + 1), std::to_string(MissionCount())}));
}

// HUD groups.

void LiveOpsManager::SetGroup(const std::vector<Engine::Ref<GuiRectAnim>>& group, bool show) {
    for (const auto& panel : group) {
        if (!panel) {
            continue;
        }
        if (show) {
            panel->Show();
        } else {
            panel->Hide();
        }
    }
}

void LiveOpsManager::SetNormalModeGui(bool show) { SetGroup(normalModeGui, show); }
void LiveOpsManager::SetShotGui(bool show) { SetGroup(shotGui, show); }
void LiveOpsManager::SetPointsGui(bool show) { SetGroup(pointsGui, show); }
void LiveOpsManager::SetSkipGui(bool show) { SetGroup(skipGui, show); }

// Success and failure.

void LiveOpsManager::LiveOpsSuccess() {
    if (win) {
        return;
    }
    win = true;
    if (outOfAmmoObject) {
        outOfAmmoObject->SetActive(false);
    }
    SetNormalModeGui(false);
    SetShotGui(false);
    if (auto* slingshot = SlingshotController::Instance()) {
        slingshot->blockInput = true;
    }
    if (auto* game = GameManager::Instance()) {
        if (liveOpsType == LiveOpsEnumType::Slingshot2D) {
            game->EndGameplay(false);
            if (auto* boards = BoardManager::Instance()) {
                boards->ShowBoard(BoardManager::Board::liveOps_resultPage);
            }
        } else {
            game->EndGameplay(true);
        }
    }
    SetMissionIndex(missionIndex() + 1);
    LevelWin.Raise();
    LineCreator::RevertLastLinesAndCreateIt = false;
    if (missionIndex() >= MissionCount()) {
        allMissionsDone = true;
        SetMissionIndex(0);
        SetVariantIndex(Engine::Math::AddSaturated(variantIndex(), 1));  // A spoilt count at the top stays there.
        LiveOpsTimer::SetUpLiveOpsTimer(false);
    }
}

void LiveOpsManager::LiveOpsFailed() {
    if (!win) {
        DisableLiveOpsSilent();
    }
}

bool LiveOpsManager::IsLiveOpsFail() const { return GameManager::liveOps && !win; }

void LiveOpsManager::EnableLiveOps() {
    if (auto* game = GameManager::Instance()) {
        game->ButtonLiveOps();
    }
    SetPointsGui(true);
}

void LiveOpsManager::DisableLiveOps() {
    if (auto* game = GameManager::Instance()) {
        game->ButtonExitLiveOps(true);
    }
    SetPointsGui(false);
}

void LiveOpsManager::DisableLiveOpsSilent() {
    if (auto* game = GameManager::Instance()) {
        game->ButtonExitLiveOps(false);
    }
    SetPointsGui(false);
}
