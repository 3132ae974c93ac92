/*
 * Shows one promoted square at a time, drawn into a texture that this component owns and lends to
 * the image. A screen change leads to Show or Hide; Show displays an ad that is ready or starts a
 * routine that polls for one and then calls Show again. currentAd marks a square as taken, and the
 * panel appears only when that square reports itself shown. Hide and OnDestroy both stop the wait
 * and release the square.
 */
#include "game/bindings/crosspromo_controller.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/embedded_square.hpp"
#include "game/bindings/cross_promo_widgets.hpp"
#include "game/economy/sounds.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(CrosspromoController, Engine::Component,
            FIELDS(contentAnim, boardsWithCrosspromoVideo, rawImage, hideInFirstAttemptPerLevel, disableAtAttemptsEnd),
            METHODS(Show, Hide, ClickedOnSelvo));

using Vantorel::CrossPromo::AdUnit;
using Vantorel::CrossPromo::EmbeddedSquare;

namespace {
std::string Upper(std::string text) {
    // toupper is undefined for negative values, hence the unsigned char parameter.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

// Defined here, like the destructor, because the header only declares RenderTexture and unique_ptr
// needs the complete type to delete it.
CrosspromoController::CrosspromoController() = default;

// A copy makes its own texture when it is created.
CrosspromoController::CrosspromoController(const CrosspromoController& other)
    : Engine::Component(other),
      contentAnim(other.contentAnim),
      boardsWithCrosspromoVideo(other.boardsWithCrosspromoVideo),
      rawImage(other.rawImage),
      hideInFirstAttemptPerLevel(other.hideInFirstAttemptPerLevel),
      disableAtAttemptsEnd(other.disableAtAttemptsEnd) {}

CrosspromoController::~CrosspromoController() = default;

void CrosspromoController::OnCreate() {
    videoTexture_ = std::make_unique<Engine::RenderTexture>(kTextureSide, kTextureSide);
    if (rawImage) {
        rawImage->texture = videoTexture_.get();
    }
}

void CrosspromoController::OnStart() {
    StartRoutine(StartUp());
}

Engine::Routine CrosspromoController::StartUp() {
    co_await Engine::While{[] { return !CrossPromoWidgets::GameStarted(); }};
    co_await Engine::NextFrame{};
    // Must come before the first HandleBoardShow, which already reads this flag.
    if (CrossPromoWidgets::UpgradesHiddenOnNewLevels()) {
        hideInFirstAttemptPerLevel = true;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &CrosspromoController::HandleBoardShow);
        // The current screen may have come up before the handler was added, so it is handled by
        // hand.
        HandleBoardShow(boards->CurrentBoard());
    }
}

void CrosspromoController::HandleBoardShow(BoardManager::Board board) {
    if (!GameTutorial::IsAnyTutorialEnabled && CanShowCrosspromo() &&
        std::ranges::find(boardsWithCrosspromoVideo, board) != boardsWithCrosspromoVideo.end()) {
        Show();
    } else {
        Hide();
    }
}

bool CrosspromoController::CanShowCrosspromo() const {
    if (!CrossPromoWidgets::PassesCommonTest(hideInFirstAttemptPerLevel, disableAtAttemptsEnd)) {
        return false;
    }
    const std::string disabled = Utils::RemoteValue::GetParameter(DISABLE_PARAMETER, "");
    // Upper-casing makes "true" and "True" work like "TRUE"; an empty or different value leaves
    // the square on.
    return disabled.empty() || Upper(disabled) != "TRUE";
}

void CrosspromoController::Show() {
    // The screen list is not consulted here, so a direct caller can show the square on a screen
    // that is not listed.
    if (!CanShowCrosspromo() || currentAd) {
        return;
    }
    auto* service = CrossPromoWidgets::Service();
    if (!service) {
        return;
    }
    if (service->IsAdAvailable(AdUnit::EmbeddedSquare)) {
        Display();
    } else if (!waitForAdRoutine.IsRunning()) {
        waitForAdRoutine = StartRoutine(WaitForAd(), "WaitForAd");
    }
}

Engine::Routine CrosspromoController::WaitForAd() {
    while (auto* service = CrossPromoWidgets::Service()) {
        co_await Engine::GameSeconds{CrossPromoWidgets::kPollSeconds};
        // Asked for again because the service may have changed or gone during the wait.
        service = CrossPromoWidgets::Service();
        if (service && service->IsAdAvailable(AdUnit::EmbeddedSquare)) {
            // Cleared before Show: this routine is still running, and a Show that finds the ad
            // gone again could not start a new wait while the handle says so.
            waitForAdRoutine = {};
            Show();
            co_return;
        }
    }
    waitForAdRoutine = {};
}

void CrosspromoController::Display() {
    auto* service = CrossPromoWidgets::Service();
    currentAd = service ? std::dynamic_pointer_cast<EmbeddedSquare>(service->GetAd(AdUnit::EmbeddedSquare)) : nullptr;
    if (!currentAd) {
        return;
    }
    // Added before Show, so a square that reports itself at once is not missed.
    currentAd->Shown().Add(*this, &CrosspromoController::OnSquareShown);
    // The square may outlive this component: its hide handler holds the component weakly.
    Engine::Ref<CrosspromoController> self(this);
    currentAd->Show(videoTexture_.get(), &object(), [self](EmbeddedSquare&) {
        if (auto* controller = self.Get(); controller && !controller->beingDestroyed_) {
            // Cleared before Hide, so that ForgetSquare finds nothing and does not hide the same
            // square again.
            controller->currentAd = nullptr;
            controller->Hide();
        }
    });
}

void CrosspromoController::OnSquareShown() {
    if (currentAd) {
        // One report is enough for the panel, so the handler removes itself.
        currentAd->Shown().RemoveAllOf(*this);
    }
    if (contentAnim) {
        contentAnim->Show();
    }
}

void CrosspromoController::Hide() {
    if (waitForAdRoutine.IsRunning()) {
        StopRoutine(waitForAdRoutine);
    }
    waitForAdRoutine = {};
    ForgetSquare();
    if (contentAnim) {
        contentAnim->Hide();
    }
}

void CrosspromoController::ForgetSquare() {
    if (!currentAd) {
        return;
    }
    // Moving the square out first empties currentAd, so a hide handler that calls back into Hide
    // ends at once. The local pointer keeps the square alive until its own Hide returns.
    auto square = std::move(currentAd);
    currentAd = nullptr;
    square->Shown().RemoveAllOf(*this);
    square->Hide();
}

void CrosspromoController::ClickedOnSelvo() {
    if (!currentAd) {
        return;
    }
    EconomySounds::Play(EconomySounds::Clip::buttonDown);
    currentAd->Click();
}

void CrosspromoController::OnDestroy() {
    // Set before ForgetSquare, whose Hide may run the square's handler; the flag keeps that
    // handler from touching a component that is being torn down.
    beingDestroyed_ = true;
    if (waitForAdRoutine.IsRunning()) {
        StopRoutine(waitForAdRoutine);
    }
    ForgetSquare();
    if (rawImage) {
        // The image holds a plain pointer, so it must let go before the texture is freed.
        rawImage->texture = nullptr;
    }
    videoTexture_.reset();
}
