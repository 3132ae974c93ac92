#pragma once
// Opens the tester overlay without a visible control: one drag that visits the screen's corners in the
// configured order. Only a run with the overlay turned on watches for it.

#include "engine/core/math.hpp"
#include "framework/core/core_service.hpp"
#include "framework/tester/configuration.hpp"

namespace Vantorel::TesterGUI::Launcher {

class TesterGUILauncherService : public CoreService {
public:
    void ShowTesterGUI();
    void HideTesterGUI();

    /// The corner zone a screen point (pixels from the bottom left) lies in.
    ScreenCorner GetCorner(Engine::Vec2 position) const;
    void CalculateScreenCorners();
    void TrackTouch(Engine::Vec2 position);
    void ResetTracking();
    bool IsTracking() const { return tracking_; }
    int CurrentSequenceIndex() const { return currentSequenceIndex_; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void OnCoreInitialized();
    void OnFrame();

    ScreenCorner lastCorner_ = ScreenCorner::None;
    Engine::Vec2Int orientation_{-1, -1};  ///< The screen's shape the zones were computed for.
    bool recomputePending_ = false;
    LauncherConfiguration configuration_;
    Engine::Vec2 vTopLeft_, vBottomLeft_, vTopRight_, vBottomRight_;
    int currentSequenceIndex_ = 0;
    ScreenCorner nextCorner_ = ScreenCorner::TopLeft;
    bool tracking_ = false;
};

}  // namespace Vantorel::TesterGUI::Launcher
