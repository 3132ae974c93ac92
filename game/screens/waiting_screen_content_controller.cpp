/*
 * Switches between two waiting contents by one global flag, each time the component is enabled.
 */
#include "game/screens/waiting_screen_content_controller.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"

ENGINE_TYPE(WaitingScreenContentController, Engine::Component,
            FIELDS(defaultWaitingScreenContent, interstitialWaitingScreenContent));

void WaitingScreenContentController::OnEnable() {
    // Read only here, so the flag must be set before this object is enabled; later changes wait
    // for the next enable.
    const bool interstitial = QSPluginsBinding::isInterstitialWaitingScreen;
    if (interstitialWaitingScreenContent) {
        interstitialWaitingScreenContent->SetActive(interstitial);
    }
    if (defaultWaitingScreenContent) {
        defaultWaitingScreenContent->SetActive(!interstitial);
    }
}
