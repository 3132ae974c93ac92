#pragma once
// The rating request. After a run the game asks whether it is due (every few runs, or forced after a won run when
// it is limited to wins); the question itself shows at the start of the next scene, once the start logo and the
// mystery box are gone. A player who rated or refused is never asked again.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/screens/board_manager.hpp"

/// Asks the player for a rating in the store every few runs.
class RateMeController : public Engine::Component {
public:
    static inline bool forceShowRateMe = false;  ///< Ask at the next chance, whatever the attempt rule says.

    std::vector<Engine::Ref<Engine::SceneObject>> rateMeWithStars;
    std::vector<Engine::Ref<Engine::SceneObject>> rateMeWithoutStars;
    bool ENABLE_RATE_ME = true;
    int FIRST_RATE_ME_POPUP_ATTEMPT = 10;     ///< -1 never.
    int RATE_ME_POPUP_ATTEMPT_INTERVAL = 15;  ///< -1 no later questions.
    bool SHOW_RATE_POPUP_WITH_STARS = true;
    bool SHOW_ONLY_ON_WIN = false;  ///< Ask only when forced after a win.
    BoardManager::Board boardToBack = BoardManager::Board::playMenu;

    /// The scene's controller, cached once found.
    static RateMeController* Instance();
    /// Rated or refused; stored "rated".
    static bool Rated();
    static void SetRated(bool rated);

    bool CanShowRateMe() const;
    void TryForceRateMeOnNextAttempt();
    void ShowRateMeBoard();
    void HideRateMeBoard();
    void ButtonRateUs();
    void ButtonLater();
    void ButtonClose();
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board /*board*/) {}
    /// Reads the remote values.
    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    void Unsubscribe();
    bool subscribed_ = false;
    static inline Engine::Ref<RateMeController> instance_;
};
