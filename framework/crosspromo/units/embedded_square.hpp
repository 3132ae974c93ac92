#pragma once
// A promoted game's video on a square in the game's own scene: the game gives a render texture (shown on a square
// of its interface) and a host object, and the square plays the creatives of its queue into the texture, one
// after another, without sound. A tap opens the promoted game's store page.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/ad_data.hpp"

namespace Engine {
class RenderTexture;
class SceneObject;
class VideoPlayer;
}  // namespace Engine

namespace Vantorel::CrossPromo {

class EmbeddedSquare : public Engine::Object, public IAd, public std::enable_shared_from_this<EmbeddedSquare> {
public:
    /// Called when the square hides, so that the game takes away whatever shows it.
    using HideHandler = std::function<void(EmbeddedSquare&)>;

    EmbeddedSquare(std::string assetUrl, DisplayedAdInfo info);
    ~EmbeddedSquare() override;

    Engine::Event<>& Shown() override { return shown_; }
    Engine::Event<>& Hidden() override { return hidden_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }

    /// Refused: the square needs a texture and a host; use the three-argument form.
    void Show() override;
    /// Plays the creative into `targetTexture` through a player on `host`; from any thread, the display itself
    /// runs on the main thread.
    void Show(Engine::RenderTexture* targetTexture, Engine::SceneObject* host,
              HideHandler hideElementDisplayingAdHandler);
    /// A tap: the click (one at a time), then the configured behaviour.
    void Click() override;
    /// Ends the display for good.
    void Hide() override;
    void Destroy() override { Hide(); }
    /// Sends the impression of the creative on screen, when the square does not send it by itself.
    void Impress() override;

    /// The next creative of the queue on the same player, now or after `delayInSeconds` of real time.
    void Next();
    void DelayedNext(float delayInSeconds);

    bool AutoExecuteImpression() const { return autoExecuteImpression_; }
    void SetAutoExecuteImpression(bool value) { autoExecuteImpression_ = value; }
    bool AutoDisplayNextCreation() const { return autoDisplayNextCreation_; }
    void SetAutoDisplayNextCreation(bool value) { autoDisplayNextCreation_ = value; }
    /// With `AutoDisplayNextCreation` off: loop the video (true) or hide when it ends (false).
    bool LoopCreationInManualMode() const { return loopCreationInManualMode_; }
    void SetLoopCreationInManualMode(bool value) { loopCreationInManualMode_ = value; }

    const std::string& AssetUrl() const { return assetUrl; }
    const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo; }
    bool IsDestroyed() const { return isDestroyed; }
    /// The player on the host object; null before the first display and after the hide.
    Engine::VideoPlayer* VideoPlayer() const;
    bool IsClickRunning() const { return currentClickTask.has_value(); }

private:
    void ShowInternal();
    void OnVideoEnded(Engine::VideoPlayer& player);
    void SendImpression();
    void NoAdAvailable();
    void OnceOnNextClick(float delay);
    static Engine::Task<void> WaitForClick(Engine::Ref<EmbeddedSquare> square, Engine::Task<bool> click);
    static Engine::Task<void> NextAfter(Engine::Ref<EmbeddedSquare> square, int milliseconds);

    std::string assetUrl;
    DisplayedAdInfo currentlyDisplayedAdInfo;
    bool isDestroyed = false;
    bool autoExecuteImpression_ = true;
    bool autoDisplayNextCreation_ = true;
    bool loopCreationInManualMode_ = true;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Engine::SceneObject> hostObject;
    Engine::Ref<Engine::RenderTexture> renderTexture;
    HideHandler hideElementDisplayingAd;
    std::optional<Engine::Task<bool>> currentClickTask;
    Engine::Event<> shown_;
    Engine::Event<> hidden_;
    Engine::Event<> showFailed_;
    Engine::Event<> clicked_;
};

}  // namespace Vantorel::CrossPromo
