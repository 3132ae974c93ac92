#pragma once
// The draw-a-ramp editor on the play menu: the player drags a finger over the drawing panel and the drag becomes a
// chain of short straight parts, as many as the player owns; the parts' angles shape the 3D ramp of the level. The
// drawn line is stored, so that a failed run gives it back, and a prepared line starts the very first run.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/upgrade_button.hpp"

namespace Engine {
class Button;
class Camera;
class Canvas;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace Engine
class AnimatedObject;
class DrawedRampController;
class GuiRectAnim;

/// One straight piece of the drawn line: a thin box on the drawing panel, growing upwards from its base.
class LinePart : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rectTrans;  ///< Its box; defaults to its own.
    Engine::Ref<Engine::Transform> trans;          ///< Its object's transform; defaults to its own.
    bool completed = false;                        ///< It belongs to the drawn line.
    Engine::Vec2 currentPos;                       ///< Anchored position, canvas units.
    Engine::Vec2 currentSize;                      ///< Width and length, canvas units.
    float currentRot = 0;                          ///< About the view axis, degrees 0..360.

    /// "x;y;length;rotation".
    std::string GetStringValue() const;
    /// Places the part from its text; a text that does not read as four numbers hides it.
    bool SetStringValue(const std::string& text);
    /// The far end of the piece, in its parent's frame: the pivot sits at the base, the piece grows up its length.
    Engine::Vec2 EndPosition() const;
    void SetPos(float x, float y, float height, float rotation);
    /// Reads position, size and rotation back from its box and resets its scale.
    void ReadCurrent();

protected:
    void OnCreate() override;

private:
    void TakeRefs();
};

/// The drawing panel's editor: turns a drag into line parts, undoes, clears, restores and hands the angles on.
class LineCreator : public Engine::Component {
public:
    static constexpr int kPartCount = 30;
    static constexpr float kNoPart = -3.4028235e38f;  ///< The angle of a part that is not drawn.

    /// The next initialisation restores the stored line; cleared by a win.
    static inline bool RevertLastLinesAndCreateIt = false;

    Engine::Ref<Engine::Toggle> clearLinesToggle;  ///< The player's always-start-empty switch (optional).
    int clearLinesValue = -1;                      ///< Cache of "ClearLinesValue"; -1 = not read yet.
    bool isRampController = false;
    Engine::Ref<DrawedRampController> rampController;
    std::vector<Engine::Ref<AnimatedObject>> pulseNoLineAnims;  ///< The no-parts-left pulse.
    bool pulseAnimState = false;
    bool startOnlyWhenChunks = true;  ///< Play needs a drawn part.
    bool clearLinesOnSucces = true;   ///< A won run starts the next one from an empty line.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> handPointer;  ///< The drawing hand; its pivot is the fingertip.
    Engine::Ref<LinePart> linePart;                  ///< The first part, the template of the others.
    std::array<Engine::Ref<LinePart>, kPartCount> lineParts;
    Engine::Ref<LinePart> prevPart;
    Engine::Ref<LinePart> currentPart;  ///< The part being drawn.
    int partIndex = 0;                  ///< Parts started, the one in progress included.
    float minPartHeight = 20;           ///< Canvas units.
    float maxPartHeight = 55;           ///< Canvas units.
    Engine::Vec2 handPointerDeltaPos{0, 500};  ///< From the hand's anchored position to the drawing point.
    Engine::Vec2 handPointerDefaultPos;
    Engine::Vec2 partDefaultPos;
    Engine::Ref<Engine::Button> playButton;  ///< Optional.
    Engine::Ref<Engine::Button> trashButton;
    Engine::Ref<Engine::Button> undoButton;
    bool alwaysUseTutorialRamp = false;
    Engine::Ref<Engine::SceneObject> tutorialRamp;  ///< Holds the prepared line's parts (optional).
    std::vector<Engine::Ref<LinePart>> tutorialRampLines;
    float pitchStart = 0.5f;   ///< Tick pitch of the first part.
    float pitchDelta = 0.01f;  ///< Tick pitch added per part.
    std::vector<Engine::Ref<GuiRectAnim>> tabletAnim;
    std::vector<Engine::Ref<GuiRectAnim>> tabletUpgradeAnim;
    std::vector<Engine::Ref<GuiRectAnim>> tabletButtonAnim;
    std::vector<Engine::Ref<GuiRectAnim>> tabletButtonTitlesAnim;
    std::vector<Engine::Ref<GuiRectAnim>> tabletTutorialAnim;
    std::vector<Engine::Ref<GuiRectAnim>> tabletTutorialAnim2;
    Engine::Ref<GuiRectAnim> tapGuiAnim;   ///< The tap-to-play hint.
    Engine::Ref<GuiRectAnim> drawGuiAnim;  ///< The draw-a-line hint.
    Engine::Ref<Engine::Text> chunksText;  ///< "drawn/owned".
    Engine::Ref<Engine::SceneObject> videoButtonParent;  ///< The video offer of one more part.
    Engine::Ref<Engine::Camera> cam3D;
    bool isReady = false;
    bool canStartGame = false;
    bool tabletIsShown = false;
    Engine::Vec2 handPointerStartPos;
    Engine::Vec3 mouseStartPos;
    bool pointerDown = false;
    Engine::Vec2 currentPartPos0;  ///< Base of the part in progress.
    float currentDist = 0;

    static LineCreator* Instance();
    /// Ramp parts granted by videos, stored.
    static int VideoChunkCount();
    static void SetVideoChunkCount(int count);
    /// The last drawn line, stored; empty = none.
    static std::string SavedLastLines();
    static void SetSavedLastLines(const std::string& lines);
    bool ClearLines();
    DrawedRampController* RampController();
    bool CanMakeUndo() const { return partIndex > 0; }

    // The drawing area's pointer.
    void PointerDown();
    void PointerUp();
    // The panel's controls.
    void StartGameplay();
    void Undo();
    void ResetLine();
    void RevertDefaultLines();
    void ShowTabletButton();
    void TabletChunkVideoButton();
    void SetClearLines(bool state);
    void ResetPointerStartPos();
    /// A video for one more part was watched to its end.
    void TabletChunkVideoSucces();

    /// One angle per part for the ramp: the completed parts' world rotations, `kNoPart` for the others.
    std::array<float, kPartCount> RampAngles() const;
    /// The stored line was put back; false when there was nothing to restore.
    bool RevertLines();
    void ResetToPreparedLine(bool withSound);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Initialise();
    void HookBoards();
    void BuildParts();
    void TakePreparedLine();
    bool HasCompletedPart() const;
    bool RevertPreparedLine();
    void HandleLevelLoaded(const std::string& scene, bool, const std::vector<Engine::SceneObject*>&);
    void HandleEngineUpgrade(int level);
    void HandleGameplayStart();
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void HandleUpgradePressed(UpgradeButton::UpgradeButtonTypeEnum type);
    void Draw();
    void NextPart();
    void UndoPart(bool withSound);
    void ReAnchorAt(LinePart& part);
    void RotateTowardsHand(LinePart& part, Engine::Vec2 base, float height);
    void InitRamp();
    void SetChunkText();
    void SetPulseAnim(bool state);
    void SetControlsInteractable(bool interactable);
    void HidePart(LinePart& part);
    void SaveLines();
    Engine::Vec3 FingerOnCanvas() const;
    Engine::Vec2 HandPosition() const;
    Engine::Vec2 DrawingPoint() const;
    int Available() const;

    bool startedPartThisDrag_ = false;  ///< This drag began a part of its own.
    bool waitForUpgradePress_ = false;
    bool boardsHooked_ = false;
    static inline Engine::Ref<LineCreator> instance_;
};
