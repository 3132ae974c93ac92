#pragma once
// The bonus level: its missions, its HUD, its success and its failure.

#include <vector>

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Scrollbar;
class Text;
}  // namespace Engine

class GuiRectAnim;

/// Runs the missions of the bonus level: which one is played, with which upgrades and for what reward, the HUD
/// groups of the mode, and what a win or a loss does. In the slingshot game it runs the game itself.
class LiveOpsManager : public SceneSingleton<LiveOpsManager> {
public:
    enum class LiveOpsEnumType : int32_t { DrawMode = 0, Slingshot2D = 1 };

    /// One mission: the upgrade levels the vehicle plays it with, and its reward before multipliers.
    struct LiveOpsParameters {
        int engineUpgrade = 0;
        int boostUpgrade = 0;
        int rewardValue = 100;
    };

    Engine::Event<> LevelWin;
    LiveOpsEnumType liveOpsType = LiveOpsEnumType::DrawMode;
    Engine::Ref<Engine::Text> missionLevelTitleTxt;
    Engine::Ref<Engine::Text> boostTxt;
    Engine::Ref<Engine::Text> missionTxt;
    Engine::Ref<Engine::Text> pointsTxt;
    std::vector<LiveOpsParameters> missionsParameters;
    std::vector<BoardManager::Board> hideGuiOnBoards;
    std::vector<Engine::Ref<GuiRectAnim>> normalModeGui;
    std::vector<Engine::Ref<GuiRectAnim>> shotGui;
    std::vector<Engine::Ref<GuiRectAnim>> pointsGui;
    std::vector<Engine::Ref<GuiRectAnim>> skipGui;
    Engine::Ref<Engine::SceneObject> outOfAmmoObject;
    Engine::Ref<Engine::Scrollbar> cameraScrollbar;

    LiveOpsParameters currentParameters;
    int currentMissionIndex = 0;
    bool win = false;
    bool allMissionsDone = false;

    /// The bonus level's pace: 1.4 in the slingshot game and in a bonus-level run, else 1.
    static float liveOpsTimeScale();
    /// A live-ops manager exists and its kind is `type`.
    static bool ItsLiveOpsType(LiveOpsEnumType type);
    static int missionIndex();
    static void SetMissionIndex(int value);
    static int variantIndex();
    static void SetVariantIndex(int value);

    void InitMissions(bool startFrom0);
    const LiveOpsParameters& CurrentMission() const { return currentParameters; }
    int MissionCount() const { return static_cast<int>(missionsParameters.size()); }
    void UpdateMissionsTxt();
    void SetNormalModeGui(bool show);
    void SetShotGui(bool show);
    void SetPointsGui(bool show);
    void SetSkipGui(bool show);
    void LiveOpsSuccess();
    void LiveOpsFailed();
    /// A bonus-level run that is not won.
    bool IsLiveOpsFail() const;
    void EnableLiveOps();
    void DisableLiveOps();
    void DisableLiveOpsSilent();

protected:
    void OnDestroy() override;

private:
    static void SetGroup(const std::vector<Engine::Ref<GuiRectAnim>>& group, bool show);
    void HandleBoardShow(BoardManager::Board board);

    bool isGuiHidden = false;
    bool isInited = false;
    bool boardsHooked_ = false;
};
