/*
 * Runs a button panel that opens a page of other games, driven by the board the player is on.
 * Start-up waits for the game, then follows the board switcher; each board change leads to Show or
 * Hide. Show slides the panel in only when the service has a page ready, and otherwise polls until
 * one is. A tap takes the page, listens for its end and blocks further taps until shortly after it
 * closes. The held page and the open flag tie these steps together, and Hide resets both.
 */
#include "game/bindings/more_games_cross_promo.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/more_games_ad.hpp"
#include "game/bindings/cross_promo_widgets.hpp"
#include "game/economy/sounds.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(MoreGamesCrossPromo, Engine::Component,
            FIELDS(contentAnim, boardsWithMoreGames, hideInFirstAttemptPerLevel, disableAtAttemptsEnd),
            METHODS(Show, Hide, ClickedOnMoreGames));

using Vantorel::CrossPromo::AdUnit;
using Vantorel::CrossPromo::MoreGames;

namespace {
// One name for both scheduling and cancelling, so a new close replaces the pending unlock instead
// of adding a second one.
constexpr const char* kReopenCall = "MoreGamesReopen";

// The lambda takes unsigned char because std::toupper is undefined for negative char values, which
// bytes above 127 can be.
std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

void MoreGamesCrossPromo::OnStart() {
    StartRoutine(StartUp());
}

// Nothing is subscribed until the game has started and one more frame has passed.
Engine::Routine MoreGamesCrossPromo::StartUp() {
    co_await Engine::While{[] { return !CrossPromoWidgets::GameStarted(); }};
    co_await Engine::NextFrame{};
    // Can only switch the first-attempt hiding on; a value of true authored in the scene is never
    // cleared here.
    if (CrossPromoWidgets::UpgradesHiddenOnNewLevels()) {
        hideInFirstAttemptPerLevel = true;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &MoreGamesCrossPromo::HandleBoardShow);
        // The current board is handled by hand, because it was shown before this component began
        // to listen.
        HandleBoardShow(boards->CurrentBoard());
    }
}

// A board that is not in boardsWithMoreGames hides the panel, so an empty list means the button
// never appears this way.
void MoreGamesCrossPromo::HandleBoardShow(BoardManager::Board board) {
    if (!GameTutorial::IsAnyTutorialEnabled && CanShowMoreGames() &&
        std::ranges::find(boardsWithMoreGames, board) != boardsWithMoreGames.end()) {
        Show();
    } else {
        Hide();
    }
}

bool MoreGamesCrossPromo::CanShowMoreGames() const {
    if (!CrossPromoWidgets::PassesCommonTest(hideInFirstAttemptPerLevel, disableAtAttemptsEnd)) {
        return false;
    }
    // The remote value defaults to empty, which means off. "true", "True" and "1" pass; "yes" or
    // "0" do not.
    const std::string enabled = Utils::RemoteValue::GetParameter(EnableMoreGamesButtonKey, "");
    return !enabled.empty() && (Upper(enabled) == "TRUE" || enabled == "1");
}

void MoreGamesCrossPromo::Show() {
    // currentAd stays set after its page closes and is cleared by Hide, so until then a repeated
    // Show leaves the panel as it is.
    if (!CanShowMoreGames() || currentAd) {
        return;
    }
    auto* service = CrossPromoWidgets::Service();
    if (!service) {
        return;
    }
    if (service->IsAdAvailable(AdUnit::MoreGames)) {
        if (contentAnim) {
            moreGamesIsOpened = false;
            contentAnim->Show();
        }
    } else if (!waitForAdRoutine.IsRunning()) {
        waitForAdRoutine = StartRoutine(WaitForAd(), "WaitForAd");
    }
}

// Polls in game time and ends without showing anything once the service is gone. Hide stops it
// when the player moves to a board without the button.
Engine::Routine MoreGamesCrossPromo::WaitForAd() {
    while (CrossPromoWidgets::Service()) {
        co_await Engine::GameSeconds{CrossPromoWidgets::kPollSeconds};
        auto* service = CrossPromoWidgets::Service();
        if (service && service->IsAdAvailable(AdUnit::MoreGames)) {
            // The handle is dropped before Show, so that Show can start a fresh wait if it finds
            // no page after all.
            waitForAdRoutine = {};
            Show();
            co_return;
        }
    }
    waitForAdRoutine = {};
}

void MoreGamesCrossPromo::Hide() {
    moreGamesIsOpened = false;
    if (waitForAdRoutine.IsRunning()) {
        StopRoutine(waitForAdRoutine);
    }
    waitForAdRoutine = {};
    // Must come before currentAd is cleared, since the handlers are removed through that pointer.
    UnsubscribePage();
    currentAd = nullptr;  // The page closes itself.
    if (contentAnim) {
        contentAnim->Hide();
    }
}

void MoreGamesCrossPromo::ClickedOnMoreGames() {
    if (moreGamesIsOpened) {
        return;
    }
    // Set before the page is fetched, so a second tap is ignored; the path without a page clears
    // it again at once.
    moreGamesIsOpened = true;
    auto* service = CrossPromoWidgets::Service();
    // The cast also yields null when the service returns an ad of another type, and that is
    // treated like no page.
    auto page = service ? std::dynamic_pointer_cast<MoreGames>(service->GetAd(AdUnit::MoreGames)) : nullptr;
    if (!page) {
        currentAd = nullptr;
        moreGamesIsOpened = false;
        return;
    }
    // Detaches from the page of an earlier tap first; otherwise the same page object could call
    // OnPageClosed twice.
    UnsubscribePage();
    currentAd = page;
    EconomySounds::Play(EconomySounds::Clip::buttonDown);
    page->Hidden().Add(*this, &MoreGamesCrossPromo::OnPageClosed);
    page->ShowFailed().Add(*this, &MoreGamesCrossPromo::OnPageClosed);
    try {
        page->Show();
    } catch (const std::exception& error) {
        Engine::Console::Warning(std::string("[MoreGamesCrossPromo] The page did not open: ") + error.what());
        OnPageClosed();  // As a page that failed to show: the button is free again.
    }
}

// Serves a normal close, a failed show and an exception alike. Taps count again 0.25 game seconds
// later, not at once.
void MoreGamesCrossPromo::OnPageClosed() {
    UnsubscribePage();
    CancelCalls(kReopenCall);
    CallLater(kReopenCall, static_cast<float>(kReopenSeconds), [this] { moreGamesIsOpened = false; });
}

void MoreGamesCrossPromo::UnsubscribePage() {
    if (currentAd) {
        currentAd->Hidden().RemoveAllOf(*this);
        currentAd->ShowFailed().RemoveAllOf(*this);
    }
}

void MoreGamesCrossPromo::OnDestroy() {
    if (waitForAdRoutine.IsRunning()) {
        StopRoutine(waitForAdRoutine);
    }
    UnsubscribePage();
    currentAd = nullptr;
}
