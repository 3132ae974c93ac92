#pragma once
// The game's side of the ads banner: which screens carry it, and the strip drawn behind it while it is up. The
// screens come from the scene, or from the remote value "_GAME_BANNER_BOARDS_CONFIG" ("0;2": board numbers), and
// every switch of screen decides again. The banner itself belongs to the ads service and outlives the scene.

#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class SceneObject;
}
class GuiImageAnim;

/// Puts the ads banner under the screens that have room for it, from the player's second run on.
class BannerController : public SceneSingleton<BannerController> {
public:
    using Board = BoardManager::Board;

    std::vector<Board> boardsWithBanner;        ///< The screens that carry a banner.
    Engine::Ref<Engine::SceneObject> bannerBG;  ///< The strip behind the banner; its fade becomes `BGImageAnim`.
    Engine::Ref<Engine::SceneObject> editorBannerTest;  ///< A stand-in banner for laying out screens; off in play.
    Engine::Ref<GuiImageAnim> BGImageAnim;
    bool showBannerBackground = false;  ///< Show the strip while a banner is displayed.
    int isBackgroundShowed = -1;        ///< The strip: -1 not yet decided, 0 hidden, 1 shown.

    /// Whether `board` may carry the banner now.
    bool CanShowBanner(Board board) const;
    bool IsBoardWithBanner(Board board) const;
    /// A screen came up: ask for the banner or take it away.
    void HandleBoardShow(Board board);
    /// Decides again after `delay` game seconds; an earlier pending decision is dropped.
    void RefreshBanner(float delay);
    /// Decides again, now, for the current screen.
    void RefreshBanner();
    void OnBannerDisplay();
    void OnBannerHide();
    void ShowBannerBG();
    void HideBannerBG();
    void ForceHideBanner();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandlePluginMenagerReady();
    void ReadBoardsConfig();
    static Board CurrentBoard();
};
