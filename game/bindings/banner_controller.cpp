/*
 * Decides whether the ads banner may be up each time a screen appears, and keeps the strip behind
 * it in step. Requests go to the ads binding, and its display and hide events come back here; the
 * strip is shown on the display event, not on the request. Two delayed calls, cancelled by name,
 * do the follow-up work: one decides again shortly after the binding is ready, the other takes
 * away a banner that came up where it may not be. The remote values are read once the binding is
 * ready and replace what the scene set.
 */
#include "game/bindings/banner_controller.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/gui_image_anim.hpp"

ENGINE_TYPE(BannerController, Engine::Component,
            FIELDS(boardsWithBanner, bannerBG, editorBannerTest, BGImageAnim, showBannerBackground, isBackgroundShowed),
            METHODS(ShowBannerBG, HideBannerBG, ForceHideBanner));

namespace {
constexpr std::string_view kBoardsKey = "_GAME_BANNER_BOARDS_CONFIG";
constexpr std::string_view kBackgroundKey = "_GAME_SHOW_BANNER_BACKGROUND";
constexpr std::string_view kRefreshCall = "RefreshBanner";
constexpr std::string_view kForceHideCall = "ForceHideBanner";
constexpr float kRefreshAfterReadySeconds = 1.0f;
constexpr float kForceHideSeconds = 0.1f;
/// The banner waits for the player's second run.
constexpr int kFirstRunWithBanner = 2;

/// Every part of "0;2" as a board; empty when a part is not a whole number, an empty part included.
std::vector<BoardManager::Board> ParseBoards(std::string_view text) {
    std::vector<BoardManager::Board> boards;
    while (true) {
        const auto separator = text.find(';');
        // With no separator left, find gives npos and substr takes the whole rest, so the last
        // part needs no case of its own. "0;2" yields "0", then "2"; "0;" ends in an empty part,
        // which rejects the list.
        const std::string_view part = text.substr(0, separator);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use and still reports success for
        // "2a", so the comparison with the end is what rejects it. One bad part also drops the
        // boards already read.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return {};
        }
        boards.push_back(static_cast<BoardManager::Board>(value));
        if (separator == std::string_view::npos) {
            return boards;
        }
        text.remove_prefix(separator + 1);
    }
}
}  // namespace

void BannerController::OnCreate() {
    SceneSingleton::OnCreate();
    QSPluginsBinding::BannerDisplayEvent.Add(*this, &BannerController::OnBannerDisplay);
    QSPluginsBinding::BannerHideEvent.Add(*this, &BannerController::OnBannerHide);
}

void BannerController::OnStart() {
    if (editorBannerTest) {
        editorBannerTest->SetActive(false);
    }
    if (bannerBG) {
        // Without bannerBG, a fade set directly in the scene stays in use.
        BGImageAnim = bannerBG->GetComponent<GuiImageAnim>();
    }
    if (BGImageAnim) {
        // isBackgroundShowed stays at -1 here, so the first HideBannerBG still goes through.
        BGImageAnim->HideImmediately();
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &BannerController::HandleBoardShow);
    }
    // When the binding is ready already, the handler runs at once instead of waiting for the
    // event.
    if (QSPluginsBinding::IsReady) {
        HandlePluginMenagerReady();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &BannerController::HandlePluginMenagerReady);
    }
}

void BannerController::OnDestroy() {
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
    QSPluginsBinding::BannerDisplayEvent.RemoveAllOf(*this);
    QSPluginsBinding::BannerHideEvent.RemoveAllOf(*this);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

void BannerController::HandlePluginMenagerReady() {
    if (!QSPluginsBinding::IsReady) {
        return;
    }
    ReadBoardsConfig();
    const std::string background = Utils::RemoteValue::GetParameter(kBackgroundKey, "", true);
    if (!background.empty()) {
        // An empty value keeps the scene's choice; any text that does not equal "TRUE" turns the
        // strip off.
        showBannerBackground = background == "TRUE";
    }
    RefreshBanner(kRefreshAfterReadySeconds);
}

void BannerController::ReadBoardsConfig() {
    const std::string config = Utils::RemoteValue::GetParameter(kBoardsKey, "");
    if (config.empty()) {
        return;
    }
    if (auto boards = ParseBoards(config); !boards.empty()) {
        boardsWithBanner = std::move(boards);
    }  // A malformed list keeps the scene's.
}

BannerController::Board BannerController::CurrentBoard() {
    const auto* boards = BoardManager::Instance();
    return boards ? boards->CurrentBoard() : Board::none;
}

bool BannerController::IsBoardWithBanner(Board board) const {
    return std::ranges::find(boardsWithBanner, board) != boardsWithBanner.end();
}

// Readiness, the screen list, the run count and the network must all agree. A count of 1 refuses
// the banner, 2 lets it through.
bool BannerController::CanShowBanner(Board board) const {
    return QSPluginsBinding::IsReady && IsBoardWithBanner(board) &&
           GameManager::AttemptsCounter() >= kFirstRunWithBanner && Engine::Device::IsReachable();
}

void BannerController::HandleBoardShow(Board board) {
    // This decision replaces a forced hide still pending from OnBannerDisplay, which could
    // otherwise remove a banner that the new screen allows.
    CancelCalls(kForceHideCall);
    auto* binding = QSPluginsBinding::Instance();
    if (CanShowBanner(board)) {
        if (!binding || !binding->ShowBanner()) {
            HideBannerBG();
        }  // Once asked, the strip follows the banner's display.
        return;
    }
    if (binding) {
        binding->HideBanner();
    }
    HideBannerBG();
}

void BannerController::RefreshBanner(float delay) {
    // Cancelling by name first leaves one pending decision however often this is called.
    CancelCalls(kRefreshCall);
    CallLater(std::string(kRefreshCall), delay, [this] { RefreshBanner(); });
}

// Decides from the screen that is current when it runs, so a delayed call follows any switch made
// meanwhile.
void BannerController::RefreshBanner() {
    const Board board = CurrentBoard();
    if (CanShowBanner(board)) {
        HandleBoardShow(board);
        return;
    }
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->HideBanner();
    }
    HideBannerBG();
}

void BannerController::OnBannerDisplay() {
    // The screen can change between the request and the display, so the permission is checked
    // again.
    if (CanShowBanner(CurrentBoard())) {
        ShowBannerBG();
        return;
    }
    HideBannerBG();
    // A banner that came up on a screen without room for it; a switch of screen before then decides instead.
    CallLater(std::string(kForceHideCall), kForceHideSeconds, [this] { ForceHideBanner(); });
}

void BannerController::OnBannerHide() {
    HideBannerBG();
}

void BannerController::ForceHideBanner() {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->HideBanner();
    }
}

void BannerController::ShowBannerBG() {
    if (isBackgroundShowed == 1) {
        return;
    }
    // Recorded even when the strip is switched off or has no animation: 1 means that a banner is
    // up, not that the strip is visible.
    isBackgroundShowed = 1;
    if (showBannerBackground && BGImageAnim) {
        BGImageAnim->Show();
    }
}

void BannerController::HideBannerBG() {
    // -1 differs from 0, so the first hide runs and later repeats do not restart the animation.
    if (isBackgroundShowed == 0) {
        return;
    }
    isBackgroundShowed = 0;
    if (BGImageAnim) {
        BGImageAnim->Hide();
    }
}
