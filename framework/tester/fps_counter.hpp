/*
 * Connects a ring of frame durations, a displayer that turns them into pixels and text, and a
 * service that owns both and can be shown or hidden. The displayer holds plain pointers to the
 * settings and the ring, so both must stay valid while it draws. The tester page is a separate
 * object that holds its slider without owning it.
 */
#pragma once
// The frame-time graph testers watch over the game: one column per recent frame, taller for a longer frame,
// red markers placed on demand, and two lines with the slowest and fastest frame and a running average.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "framework/core/core_service.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/contracts.hpp"
#include "framework/tester/output/buffer.hpp"

namespace Engine {
class SceneObject;
class Texture2D;
class Text;
class RawImage;
class RectTransform;
}  // namespace Engine

namespace Vantorel::TesterGUI::FpsCounter {

/// Frame durations in seconds; -1 is a marker.
class FrameTimeBuffer : public Output::Buffer<float> {
public:
    // The base class raises the size to at least one, so a count of 0 gives a ring with a single
    // slot.
    explicit FrameTimeBuffer(int32_t sampleCount) : Buffer(sampleCount) {}
};

class FpsGraphDisplayer {
public:
    // No real duration is negative, so this value cannot collide with a sample. Code that sums or
    // compares samples has to test for it first.
    static constexpr float specialMarkerValue = -1;

    FpsGraphDisplayer(Configuration::FPSCounterSettings& settings, FrameTimeBuffer& buffer);
    // Defined out of line because texture_ is a unique_ptr to a type that is merely
    // forward-declared here, and deleting it needs the complete type.
    ~FpsGraphDisplayer();

    float Opacity() const { return settings_->opacity; }
    void SetOpacity(float opacity);
    float XStart() const { return xStart_; }
    float XEnd() const { return xEnd_; }
    float YStart() const { return yStart_; }
    float YEnd() const { return yEnd_; }
    void SetXStart(float v);
    void SetXEnd(float v);
    void SetYStart(float v);
    void SetYEnd(float v);

    void SetRect(Engine::Rect rect, bool normalized);
    void RecaluclateRect();
    void PrepareTexture();
    void RedrawTexture();
    void DrawGraph();

    // Ownership stays with the displayer; the pointer must not be deleted or kept beyond it.
    Engine::Texture2D* Texture() const { return texture_.get(); }
    const Engine::Rect& CurrentRect() const { return currentRect_; }
    const std::array<std::string, 2>& Stats() const { return stats_; }
    const std::vector<Engine::Color32>& Pixels() const { return mPixels_; }
    /// Hides what the last drawing pass showed.
    void Conceal();

    static std::string Ms(float t);
    static std::string Fps(float t);

private:
    void PrepareStats();

    Configuration::FPSCounterSettings* settings_;
    FrameTimeBuffer* buffer_;
    std::unique_ptr<Engine::Texture2D> texture_;
    std::vector<Engine::Color32> mPixelsBg_;
    std::vector<Engine::Color32> mPixels_;
    double lastRefresh_ = 0;
    float timeToPixelRatio_ = 1;
    Engine::Rect currentRect_;
    float xStart_ = 0, xEnd_ = 1, yStart_ = 0, yEnd_ = 1;
    Engine::Color32 plotColor_, markerColor_;
    bool labelStyleMade_ = false;
    Engine::Color labelColor_;
    float averageTime_ = 0;
    float averageWeight_ = 0.1f;
    // Starting range: 0.1 s is 100 ms or 10 frames per second, and 1/90 s is about 11.1 ms.
    float maxFrameTime_ = 0.1f;
    float minFrameTime_ = 1.0f / 90;
    std::array<std::string, 2> stats_;
    Engine::Ref<Engine::SceneObject> view_;
    Engine::Ref<Engine::RawImage> image_;
    std::array<Engine::Ref<Engine::Text>, 2> lines_;
};

class FpsCounterService : public CoreService {
public:
    FpsCounterService();
    ~FpsCounterService() override;

    void SetVisbile(bool visible);
    void Show() { SetVisbile(true); }
    void Hide() { SetVisbile(false); }
    void PlaceFPSMarker(const std::string& description);
    void StartMeasurements();
    void StopMeasurements();
    bool IsVisible() const { return isVisible_; }
    // Dereferences displayer_ without a test, so call it only while one exists; texture() is the
    // accessor that copes with none.
    FpsGraphDisplayer& Displayer() { return *displayer_; }
    Engine::Texture2D* texture() const { return displayer_ ? displayer_->Texture() : nullptr; }
    FrameTimeBuffer& Samples() { return *samples_; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void OnFrame();
    void RedrawTextureIfVisible();
    void DrawGraph();

    std::unique_ptr<FpsGraphDisplayer> displayer_;
    bool isVisible_ = false;
    std::unique_ptr<FrameTimeBuffer> samples_;
    std::shared_ptr<Configuration::TesterGUIConfigNode> node_;
    Configuration::FPSCounterSettings* settings_ = nullptr;
    Configuration::FPSCounterSettings defaults_;
    bool isMeasuring_ = false;
};

/// The page "FPS Counter".
class FpsCounterFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "FPS Counter"; }
    void FillContent(IElementFactory& factory) override;

    // Weak, so the page does not keep the slider alive; lock it and check the result before use.
    std::weak_ptr<Engine::Elements::Slider> frameRateSlider;
};

}  // namespace Vantorel::TesterGUI::FpsCounter
