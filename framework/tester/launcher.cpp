/*
 * Follows the held pointer frame by frame and shows the tester overlay once it has passed through
 * the configured corner zones in order. Setup waits for the core, copies the configuration and
 * subscribes OnFrame if the sequence is long enough and the overlay is not off. OnFrame keeps the
 * zones in step with the screen size and feeds positions to TrackTouch, which holds the progress.
 * A separate button component opens the same overlay directly.
 */
#include "framework/tester/launcher.hpp"

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/tester/contracts.hpp"
#include "framework/tester/open_tester_gui_button.hpp"

namespace Vantorel::TesterGUI::Launcher {

// Covers both orders of startup: with the core already up the setup runs at once, otherwise it
// waits for the signal.
void TesterGUILauncherService::OnInitialize() {
    if (Core::IsInitialized()) {
        OnCoreInitialized();
    } else {
        Core::InitializationSucceeded().Add(*this, &TesterGUILauncherService::OnCoreInitialized);
    }
}

void TesterGUILauncherService::OnDeinitialize() {
    Core::InitializationSucceeded().Remove(*this, &TesterGUILauncherService::OnCoreInitialized);
    // tracking_ is set only along with a subscription, so it tells whether there is one to take
    // off; the host is looked up again because it may be null by now.
    if (tracking_) {
        if (auto* host = Core::FrameHost()) {
            host->FrameUpdate().Remove(*this, &TesterGUILauncherService::OnFrame);
        }
        tracking_ = false;
    }
}

void TesterGUILauncherService::OnCoreInitialized() {
    Core::InitializationSucceeded().Remove(*this, &TesterGUILauncherService::OnCoreInitialized);
    const auto node = Configuration::TesterGUIConfigNode::Get();
    configuration_ = node->launcherConfiguration;
    // Leaving here skips the subscription, so a sequence of two corners is never watched. It also
    // guarantees that front() below has an element.
    if (configuration_.sequence.size() < 3) {
        Log::InfoFormat("[{0}] Not starting, sequence too short", "TesterGUILauncherService");
        return;
    }
    if (!node->IsOff()) {
        if (auto* host = Core::FrameHost()) {
            host->FrameUpdate().Add(*this, &TesterGUILauncherService::OnFrame);
            tracking_ = true;
        }
    }
    nextCorner_ = configuration_.sequence.front();
}

void TesterGUILauncherService::ShowTesterGUI() {
    if (auto* service = Core::GetService<ITesterGUIService>()) {
        service->Show();
    }
}

void TesterGUILauncherService::HideTesterGUI() {
    if (auto* service = Core::GetService<ITesterGUIService>()) {
        service->Hide();
    }
}

// Stores the inner corner of each zone. With cornerSize 0.1 on a 1920 by 1080 screen, top left
// becomes (192, 972) and bottom right (1728, 108).
void TesterGUILauncherService::CalculateScreenCorners() {
    const float c = configuration_.cornerSize;
    const auto w = static_cast<float>(Engine::Screen::Width());
    const auto h = static_cast<float>(Engine::Screen::Height());
    vTopLeft_ = {c * w, (1 - c) * h};
    vBottomLeft_ = {c * w, c * h};
    vTopRight_ = {(1 - c) * w, (1 - c) * h};
    vBottomRight_ = {(1 - c) * w, c * h};
}

ScreenCorner TesterGUILauncherService::GetCorner(Engine::Vec2 p) const {
    if (p.x <= vTopLeft_.x && p.y >= vTopLeft_.y) {
        return ScreenCorner::TopLeft;
    }
    if (p.x <= vBottomLeft_.x && p.y <= vBottomLeft_.y) {
        return ScreenCorner::BottomLeft;
    }
    if (p.x >= vTopRight_.x && p.y >= vTopRight_.y) {
        return ScreenCorner::TopRight;
    }
    if (p.x >= vBottomRight_.x && p.y <= vBottomRight_.y) {
        return ScreenCorner::BottomRight;
    }
    return ScreenCorner::None;
}

void TesterGUILauncherService::ResetTracking() {
    currentSequenceIndex_ = 0;
    nextCorner_ = configuration_.sequence.empty() ? ScreenCorner::None : configuration_.sequence.front();
    lastCorner_ = ScreenCorner::None;
}

// With the sequence TopLeft, TopRight, BottomRight, the first zone raises the index to 1, the
// middle only sets lastCorner_ to None, TopRight gives 2 and BottomRight 3, which opens the
// overlay. A reset also clears lastCorner_, so a pointer still resting in the first corner begins
// a new sequence on the next frame.
void TesterGUILauncherService::TrackTouch(Engine::Vec2 position) {
    const ScreenCorner corner = GetCorner(position);
    if (currentSequenceIndex_ >= static_cast<int>(configuration_.sequence.size()) || corner == lastCorner_) {
        return;  // Resting in a zone counts once.
    }
    lastCorner_ = corner;
    if (corner == nextCorner_) {
        ++currentSequenceIndex_;
        if (currentSequenceIndex_ < static_cast<int>(configuration_.sequence.size())) {
            nextCorner_ = configuration_.sequence[static_cast<size_t>(currentSequenceIndex_)];
        } else {
            ShowTesterGUI();
            ResetTracking();
        }
    } else if (corner != ScreenCorner::None) {
        ResetTracking();  // A corner out of order; the middle of the screen is on the way.
    }
}

void TesterGUILauncherService::OnFrame() {
    const Engine::Vec2Int shape{Engine::Screen::Width(), Engine::Screen::Height()};
    // orientation_ starts at (-1, -1), so the first frame differs from any real size and the zones
    // are computed on the second.
    if (!(shape == orientation_)) {
        orientation_ = shape;
        recomputePending_ = true;  // The zones follow one frame later, when the new size has settled.
    } else if (recomputePending_) {
        recomputePending_ = false;
        CalculateScreenCorners();
    }
    // Each press starts from nothing, so the whole sequence has to fit in one drag. Tracking
    // begins on the frame after the press.
    if (Engine::Input::GetMouseButtonDown(0)) {
        ResetTracking();
        return;
    }
    if (Engine::Input::GetMouseButton(0)) {
        TrackTouch(Engine::Input::MousePosition());
    }
}

// ---------------------------------------------------------------------------------------------------------------

void OpenTesterGUIButton::OnCreate() {
    if (auto* label = object().FindInChildren<Engine::Text>(true); label && label->GetText().empty()) {
        label->SetText("Open Tester GUI");
    }
}

void OpenTesterGUIButton::OnStart() {
    if (auto* button = object().GetComponent<Engine::Button>()) {
        button->onClick.Handlers().Add(*this, [this] { Open(); });
    }
    if (openOnStart) {
        Open();
    }
}

void OpenTesterGUIButton::Open() {
    if (auto* service = Core::GetService<ITesterGUIService>()) {
        service->Show();
    }
}

}  // namespace Vantorel::TesterGUI::Launcher

using namespace Vantorel::TesterGUI::Launcher;
// The two names set the order of startup, while the required list stays empty: the code checks for
// a missing frame host or tester service.
ENGINE_TYPE(TesterGUILauncherService, Vantorel::CoreService,
            ATTRIBUTES(Vantorel::InitializeAfterServicesAttribute({"Vantorel.IFrameHostService",
                                                                   "Vantorel.TesterGUI.ITesterGUIService"}),
                       Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(OpenTesterGUIButton, Engine::Component, FIELDS(openOnStart));
