#pragma once
// The cross-promotion square: a promoted game's video playing in a small panel on the screens that list it, from
// the cross-promotion service's in-scene square unit. It follows the screen switcher, waits for an ad while none
// is ready, and opens the promoted game when tapped. The remote "_GAME_DISABLE_SELVO_CROSSPROMO" = "true" turns it
// off. The delivery games' result page shows and hides it too.

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class RawImage;
class RenderTexture;
}  // namespace Engine
namespace Vantorel::CrossPromo {
class EmbeddedSquare;
}
class GuiRectAnim;

/// Shows a promoted game's video on a square of the menus.
class CrosspromoController : public Engine::Component {
public:
    static constexpr const char* DISABLE_PARAMETER = "_GAME_DISABLE_SELVO_CROSSPROMO";
    static constexpr int kTextureSide = 512;  ///< Pixels.

    Engine::Ref<GuiRectAnim> contentAnim;  ///< The panel that frames the square.
    std::vector<BoardManager::Board> boardsWithCrosspromoVideo;
    Engine::Ref<Engine::RawImage> rawImage;  ///< Shows the square's video.
    bool hideInFirstAttemptPerLevel = false;
    int disableAtAttemptsEnd = -1;  ///< Hidden until this many runs have ended.
    std::shared_ptr<Vantorel::CrossPromo::EmbeddedSquare> currentAd;
    Engine::RoutineHandle waitForAdRoutine;

    CrosspromoController();
    CrosspromoController(const CrosspromoController& other);
    ~CrosspromoController() override;

    bool CanShowCrosspromo() const;
    /// Shows a square when one is ready, else waits for one.
    void Show();
    /// Stops waiting, hides the square and its panel.
    void Hide();
    /// The square's button.
    void ClickedOnSelvo();
    Engine::RenderTexture* VideoTexture() const { return videoTexture_.get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    Engine::Routine WaitForAd();
    void HandleBoardShow(BoardManager::Board board);
    void Display();
    void OnSquareShown();
    void ForgetSquare();

    std::unique_ptr<Engine::RenderTexture> videoTexture_;
    bool beingDestroyed_ = false;
};
