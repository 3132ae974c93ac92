/*
 * Plays a queue's promotional videos one after another on a single player and handles taps,
 * impressions and the end of the display. `Show` checks and stores what the game gives, then
 * `ShowInternal` sets up the player on the main thread. The end of a video leads to `Next`, which
 * loads another creative into the same square, or to `Hide`. `Click` starts the store click, lets
 * `WaitForClick` follow it and carries on with the configured behaviour. `isDestroyed`, set once
 * in `Hide`, closes the square for good, and the other entry points check it.
 */
#include "framework/crosspromo/units/embedded_square.hpp"

#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/video/video_player.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/crosspromo/cross_promo_config_node.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

EmbeddedSquare::EmbeddedSquare(std::string assetUrl, DisplayedAdInfo info)
    : assetUrl(std::move(assetUrl)), currentlyDisplayedAdInfo(std::move(info)) {}

EmbeddedSquare::~EmbeddedSquare() = default;

Engine::VideoPlayer* EmbeddedSquare::VideoPlayer() const {
    return videoPlayer.Get();
}

void EmbeddedSquare::Show() {
    Exceptions::Throw(std::logic_error(
        "The embedded square needs a render texture and a host object: use EmbeddedSquare::Show(targetTexture, "
        "host, hideElementDisplayingAdHandler)."));
}

void EmbeddedSquare::Show(Engine::RenderTexture* targetTexture, Engine::SceneObject* host,
                          HideHandler hideElementDisplayingAdHandler) {
    // Only a destroyed square raises `showFailed_`; a bad argument is just reported. The return
    // after each `Throw` keeps the fields below untouched should `Throw` come back.
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        showFailed_.Raise();
        return;
    }
    if (!hideElementDisplayingAdHandler) {
        Exceptions::Throw(std::invalid_argument("hideElementDisplayingAdHandler"));
        return;
    }
    if (!host) {
        Exceptions::Throw(std::invalid_argument("host"));
        return;
    }
    if (!targetTexture) {
        Exceptions::Throw(std::invalid_argument("targetTexture"));
        return;
    }
    renderTexture = targetTexture;
    hostObject = host;
    hideElementDisplayingAd = std::move(hideElementDisplayingAdHandler);
    // The square may be hidden or gone before the main thread gets here, so both are checked
    // again.
    Units::OnMainThread([self = Engine::Ref<EmbeddedSquare>(this)] {
        if (EmbeddedSquare* square = self.Get(); square && !square->isDestroyed) {
            square->ShowInternal();
        }
    });
}

// Runs for the first creative and again for each one that `Next` brings, so every step here must
// bear repeating.
void EmbeddedSquare::ShowInternal() {
    Engine::SceneObject* host = hostObject.Get();
    if (!host) {
        Log::Warning("[CP] The embedded square's host object is gone.");
        return;
    }
    // Created once and then reused, so later creatives keep the same player and texture.
    if (!videoPlayer) {
        videoPlayer = &host->AddComponent<Engine::VideoPlayer>();
    }
    Engine::VideoPlayer& player = *videoPlayer;
    player.playOnAwake = false;
    player.targetTexture = renderTexture;
    player.audioOutputMode = Engine::VideoAudioOutputMode::None;
    // Removing first keeps a single subscription. `Next` can come in the middle of a video, after
    // a tap or a delay, while the old subscription still stands; a second one would make one video
    // end call `OnVideoEnded` twice.
    player.loopPointReached.Remove(*this, &EmbeddedSquare::OnVideoEnded);
    player.loopPointReached.Add(*this, &EmbeddedSquare::OnVideoEnded);
    // Looping needs automatic display off and looping on. With the defaults, both true, this gives
    // false: the video ends once and `OnVideoEnded` moves on to the next creative.
    player.isLooping = !autoDisplayNextCreation_ && loopCreationInManualMode_;
    player.SetUrl(assetUrl);
    player.Play();
    // Raised for each creative, not just the first, since `Next` also comes through here.
    shown_.Raise();
    Log::Info("[CP] Show embedded square with promoted app id " + currentlyDisplayedAdInfo.promotedAppId + ".");
    if (autoExecuteImpression_) {
        SendImpression();
    }
}

void EmbeddedSquare::SendImpression() {
    // Every creative shown counts once; a looping video counts no repeats.
    if (auto* service = Service()) {
        service->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo, true);
    }
}

void EmbeddedSquare::Impress() {
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        return;
    }
    // In automatic mode `ShowInternal` has already sent this creative's impression, so a call here
    // must not count it again.
    if (!autoExecuteImpression_) {
        SendImpression();
    }
}

void EmbeddedSquare::OnVideoEnded(Engine::VideoPlayer& player) {
    // Must come before `Next`, which subscribes anew through `ShowInternal`: removed afterwards,
    // the fresh subscription would go and the following video's end would pass unnoticed. A
    // looping video takes neither branch below and simply plays on.
    player.loopPointReached.Remove(*this, &EmbeddedSquare::OnVideoEnded);
    if (autoDisplayNextCreation_) {
        Next();
    } else if (!loopCreationInManualMode_) {
        NoAdAvailable();
    }
}

void EmbeddedSquare::Next() {
    Log::Info("[CP] Attempt to create the next ad in Embedded square.");
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        showFailed_.Raise();
        return;
    }
    auto* service = Service();
    // The service answers with another square, used here only as a carrier for its address and ad
    // info. The cast gives null both for no ad and for an ad of another type, and either one ends
    // the display.
    const auto next = service ? std::dynamic_pointer_cast<EmbeddedSquare>(service->GetAd(
                                    AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo.placementIdentifier))
                              : nullptr;
    if (!next) {
        NoAdAvailable();
        return;
    }
    // Only the creative changes: the player, the texture, the hide handler and the game's event
    // subscriptions stay with this square.
    assetUrl = next->assetUrl;
    currentlyDisplayedAdInfo = next->currentlyDisplayedAdInfo;
    ShowInternal();
}

void EmbeddedSquare::NoAdAvailable() {
    Log::Info("[CP] No ad is available for embedded square.");
    Hide();
}

void EmbeddedSquare::DelayedNext(float delayInSeconds) {
    if (delayInSeconds < 0) {
        Log::Warning("[CP] Delay has been set to be less than 0!");
    }
    // `denorm_min` is the smallest positive float, so zero and negative delays go on at once: -2
    // logs the warning above and still shows the next ad. 1.5 becomes 1500 ms, while 0.0005 is cut
    // to 0 ms but still goes through the task.
    if (delayInSeconds < std::numeric_limits<float>::denorm_min()) {
        Next();
        return;
    }
    NextAfter(Engine::Ref<EmbeddedSquare>(this), static_cast<int>(delayInSeconds * 1000.0f));
}

// Static and holding a `Ref`, so the wait never touches a raw `this`. `Hide` does not cancel it:
// if the square was hidden meanwhile, `Next` finds `isDestroyed` set and shows nothing.
Engine::Task<void> EmbeddedSquare::NextAfter(Engine::Ref<EmbeddedSquare> square, int milliseconds) {
    co_await Engine::Delay(milliseconds / 1000.0);
    EmbeddedSquare* self = square.Get();
    if (!self) {
        co_return;  // The square went while it waited.
    }
    try {
        self->Next();
    } catch (const std::exception& error) {
        // `DelayedNext` does not keep the task, so an error that left this coroutine would reach
        // no caller.
        Exceptions::Throw(std::runtime_error(error.what()));
    }
}

void EmbeddedSquare::Click() {
    try {
        if (isDestroyed) {
            Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
            return;
        }
        if (currentClickTask) {
            return;  // Taps during a running click are ignored.
        }
        CrossPromoService* service = Service();
        std::optional<Engine::Task<bool>> click;
        if (service) {
            click = service->ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo);
        }
        // While this holds a task, further taps are turned away; `WaitForClick` resets it on
        // success and on failure.
        currentClickTask = click;
        const auto node = service ? service->ConfigNode() : nullptr;
        if (!node) {
            Exceptions::Throw(std::runtime_error("The cross-promotion configuration is missing."));
        }
        WaitForClick(Engine::Ref<EmbeddedSquare>(this), click ? *click : Engine::Task<bool>());
        // Raised without waiting for the click's result, and before the switch: a handler that
        // `OnceOnNextClick` adds below must not hear the tap that added it.
        clicked_.Raise();
        if (!node) {
            return;
        }
        switch (node->embeddedSquareConfiguration.behaviourOnClick) {
            case EmbeddedSquareBehaviourOnClick::DoNothing:
                break;
            case EmbeddedSquareBehaviourOnClick::Hide:
                Hide();
                break;
            case EmbeddedSquareBehaviourOnClick::ShowNextVideo:
                OnceOnNextClick(node->embeddedSquareConfiguration.nextVideoDelay);
                break;
            default:
                Exceptions::Throw(std::out_of_range("behaviourOnClick"));
        }
    } catch (const std::exception& error) {
        Log::Info(std::string("[CP] Exception during click.\n") + typeid(error).name() + ": " + error.what());
    }
}

void EmbeddedSquare::OnceOnNextClick(float delay) {
    // Runs at the next tap on this square, not at the one that subscribes it.
    auto id = std::make_shared<Engine::SubscriptionId>(0);
    *id = clicked_.Add(*this, [this, id, delay] {
        clicked_.Remove(*id);
        DelayedNext(delay);
    });
}

Engine::Task<void> EmbeddedSquare::WaitForClick(Engine::Ref<EmbeddedSquare> square, Engine::Task<bool> click) {
    try {
        // An empty task, passed when no click was started, has nothing to await; it ends in the
        // warning below.
        if (!click.State()) {
            throw std::runtime_error("no click is running");
        }
        const bool clicked = co_await click;
        if (EmbeddedSquare* self = square.Get()) {
            self->currentlyDisplayedAdInfo.alreadyClicked = clicked;
            self->currentClickTask.reset();
        }
    } catch (const std::exception& error) {
        Log::WarningFormat("[CP] Waiting for click task failed: {0}.", error.what());
        if (EmbeddedSquare* self = square.Get()) {
            self->currentClickTask.reset();
        }
    }
}

void EmbeddedSquare::Hide() {
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        return;
    }
    // `weak_from_this` gives null for a square that no `shared_ptr` owns, where `shared_from_this`
    // would throw.
    const auto keepAlive = weak_from_this().lock();  // The game's handler may let go of the last owner.
    // Set before any outside code runs, so a `Hide` called from the game's handler stops at the
    // check above instead of tearing down twice.
    isDestroyed = true;
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
        Engine::Destroy(*player);
    }
    videoPlayer = nullptr;
    // Empty when the square is hidden without ever having been shown; calling an empty
    // `std::function` would throw.
    if (hideElementDisplayingAd) {
        hideElementDisplayingAd(*this);
    }
    hostObject = nullptr;
    renderTexture = nullptr;
    hidden_.Raise();
    // Cleared after the raise, as the square hides only once; dropping the handler below also
    // frees whatever it captured.
    hidden_.Clear();
    hideElementDisplayingAd = nullptr;
    Log::Info("[CP] Hiding embedded square.");
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::EmbeddedSquare, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAd));
