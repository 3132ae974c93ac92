/*
 * Measures the time of each frame and shows it as a graph with two lines of statistics.
 * FpsCounterService adds a sample per frame to a buffer that FpsGraphDisplayer reads; while the
 * graph is visible, the displayer turns the buffer into a texture at a limited rate. Placing the
 * graph on screen is a separate step, driven by the document handler's draw event. OnInitialize
 * has to run before the rest, since it creates both the buffer and the displayer. The page at the
 * end changes opacity, edges and frame rate through the service and the settings store.
 */
#include "framework/tester/fps_counter.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/document/controls.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI::FpsCounter {

namespace {

constexpr int kGraphSortingOrder = 32000;  ///< Above the overlay and the game.

// Multiplies the alpha only: 200 at opacity 0.5 becomes 100. The clamp comes before the narrowing,
// because 300 in a byte would turn into 44.
Engine::Color32 Scaled(Engine::Color32 c, float opacity) {
    c.a = static_cast<uint8_t>(std::clamp(static_cast<int>(opacity * c.a), 0, 255));
    return c;
}

// With anchor and pivot both in the top left corner, positions count from there, which is what
// Place relies on.
Engine::RectTransform& TopLeftBox(Engine::SceneObject& object) {
    auto* rect = Engine::RectTransform::Of(object);
    if (!rect) {
        rect = &object.AddComponent<Engine::RectTransform>();
    }
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    return *rect;
}

// The box has y growing downwards while the transform has it growing upwards, hence the sign: a
// box at 10, 20 lands at 10, -20. This runs at every draw, so fields that already match are left
// alone.
void Place(Engine::RectTransform& rect, const Engine::Rect& box) {
    const Engine::Vec2 position{box.x, -box.y};
    const Engine::Vec2 size{box.width, box.height};
    if (!(rect.anchoredPosition == position)) {
        rect.anchoredPosition = position;
    }
    if (!(rect.sizeDelta == size)) {
        rect.sizeDelta = size;
    }
}

}  // namespace

// Settings and buffer are borrowed and must outlive the displayer. The rectangle is kept as four
// edges, so that each can be moved alone: x 0.02 with width 0.96 gives the edges 0.02 and 0.98.
FpsGraphDisplayer::FpsGraphDisplayer(Configuration::FPSCounterSettings& settings, FrameTimeBuffer& buffer)
    : settings_(&settings), buffer_(&buffer) {
    const auto& r = settings.initialRectNormalized;
    xStart_ = r.x;
    yStart_ = r.y;
    xEnd_ = r.x + r.width;
    yEnd_ = r.y + r.height;
    RecaluclateRect();
    PrepareTexture();
}

FpsGraphDisplayer::~FpsGraphDisplayer() {
    // The view hangs under the document handler's object and would stay there without this. The
    // result is null when nothing was ever drawn or the view is already gone.
    if (auto* view = view_.Get()) {
        Engine::Destroy(*view);
    }
}

void FpsGraphDisplayer::SetOpacity(float opacity) {
    settings_->opacity = opacity;
    // The opacity is blended into the prepared colours, so they have to be made again; the texture
    // itself follows at the next RedrawTexture.
    PrepareTexture();
}

void FpsGraphDisplayer::SetXStart(float v) {
    xStart_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::SetXEnd(float v) {
    xEnd_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::SetYStart(float v) {
    yStart_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::SetYEnd(float v) {
    yEnd_ = v;
    RecaluclateRect();
}

// Accepts pixels or fractions of the screen and stores fractions: 192 pixels on a screen 1920 wide
// become 0.1. The lower limit of 1 avoids dividing by zero.
void FpsGraphDisplayer::SetRect(Engine::Rect rect, bool normalized) {
    if (!normalized) {
        const auto w = static_cast<float>(std::max(1, Engine::Screen::Width()));
        const auto h = static_cast<float>(std::max(1, Engine::Screen::Height()));
        rect = {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
    }
    xStart_ = rect.x;
    yStart_ = rect.y;
    xEnd_ = rect.x + rect.width;
    yEnd_ = rect.y + rect.height;
    RecaluclateRect();
}

void FpsGraphDisplayer::RecaluclateRect() {
    const auto w = static_cast<float>(Engine::Screen::Width());
    const auto h = static_cast<float>(Engine::Screen::Height());
    currentRect_ = {std::min(xStart_, xEnd_) * w, std::min(yStart_, yEnd_) * h, std::abs(xEnd_ - xStart_) * w,
                    std::abs(yEnd_ - yStart_) * h};
}

// Prepares what stays the same between redraws: the blended colours, the time scale and a finished
// background. The texture has one column per sample.
void FpsGraphDisplayer::PrepareTexture() {
    const int width = std::max(1, settings_->sampleCount);
    const int height = std::max(1, settings_->textureHeight);
    if (!texture_) {
        texture_ = std::make_unique<Engine::Texture2D>(width, height);
        texture_->SetFilter(Engine::FilterMode::Point);
    }
    mPixels_.assign(static_cast<size_t>(width * height), {});
    mPixelsBg_.assign(static_cast<size_t>(width * height), {});
    // Rows per second of frame time. With a height of 100 and a maxFrameTime_ of 0.05, the ratio
    // is 2000 and a frame of 10 ms is worth 20 rows.
    timeToPixelRatio_ = static_cast<float>(height) / maxFrameTime_;
    const float opacity = settings_->opacity;
    plotColor_ = Scaled(settings_->plotColor, opacity);
    markerColor_ = Scaled(settings_->markerColor, opacity);
    const auto at = [width](int x, int y) { return static_cast<size_t>(y * width + x); };
    // From here on later layers overwrite earlier ones: ground, stripes, grey column, guides.
    std::fill(mPixelsBg_.begin(), mPixelsBg_.end(), Scaled(settings_->bgColor, opacity));
    // A ring of fewer than 16 samples still gets stripes, one a column, instead of a step of 0.
    const int step = std::max(1, width / 16);
    // At a width of 128 the step is 8, which gives 16 stripes, each a single column wide.
    for (int x = 0; x < width; x += step) {
        for (int y = 0; y < height; ++y) {
            mPixelsBg_[at(x, y)] = Scaled(settings_->bgColorAlt, opacity);
        }
    }
    // The second to last column, in a fixed grey that ignores the opacity. A width of 1 has no
    // such column, and the index would be negative.
    if (width >= 2) {
        for (int y = 0; y < height; ++y) {
            mPixelsBg_[at(width - 2, y)] = Engine::Color32(128, 128, 128, 128);
        }
    }
    // For a height of 64 the guides lie in rows 19 and 38.
    for (const int row : {static_cast<int>(std::floor(0.3 * height)), static_cast<int>(std::floor(0.6 * height))}) {
        for (int x = 0; x < width && row < height; ++x) {
            mPixelsBg_[at(x, row)] = Scaled(settings_->guidesColor, opacity);
        }
    }
}

// Rounds up to whole milliseconds, so 0.0162 reads "17ms". Zero stands for "nothing measured".
std::string FpsGraphDisplayer::Ms(float t) {
    if (t == 0) {
        return "NaN";
    }
    return Engine::ToString(static_cast<int64_t>(std::ceil(t * 1000))) + "ms";
}

// Rounds to one decimal: 0.0167 gives 598.8, then 599, and reads "59.9 FPS". The test for zero
// also keeps the division valid.
std::string FpsGraphDisplayer::Fps(float t) {
    if (t == 0) {
        return "NaN";
    }
    return Engine::ToString(std::nearbyint(10.0 / t) / 10.0) + " FPS";
}

// Called once per redraw, not once per frame, so the average moves at the pace of the redraws.
void FpsGraphDisplayer::PrepareStats() {
    const float last = buffer_->lastAddeValue;
    // Zero means no average yet; starting from the last sample saves a slow climb from zero.
    if (averageTime_ == 0) {
        averageTime_ = last;
    }
    // A moving average: with a weight of 0.1, an average of 0.020 and a last time of 0.030 give
    // 0.021.
    averageTime_ = last * averageWeight_ + averageTime_ * (1 - averageWeight_);
    double low = 2147483648.0;
    double high = -2147483648.0;
    for (int i = 0; i < buffer_->Count(); ++i) {
        const float v = (*buffer_)[i];
        // Entries of zero or below are no frame times and would spoil the minimum.
        if (v > 0) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
    }
    // Before any frame was measured the extremes read "NaN", never the bounds the search starts from.
    const auto minTime = static_cast<float>(low > 1e9 ? 0 : low);
    const auto maxTime = static_cast<float>(high < -1e9 ? 0 : high);
    // Low and High speak of the rate, so the longest time belongs to Low: 0.04 seconds is the 25
    // FPS end.
    stats_[0] = "Low: " + Ms(maxTime) + "/" + Fps(maxTime) + " High: " + Ms(minTime) + "/" + Fps(minTime);
    stats_[1] = "Current average  " + Fps(averageTime_) + " last time " + Ms(last) + " ";
}

// Rebuilds the statistics and the texture, but only when textureRefreshInterval has passed since
// the last rebuild; earlier calls return without any change.
void FpsGraphDisplayer::RedrawTexture() {
    const double now = Engine::Time::RealTime();
    if (now - lastRefresh_ < settings_->textureRefreshInterval) {
        return;
    }
    if (mPixels_.empty()) {
        PrepareTexture();
    }
    PrepareStats();
    // Starting from the finished background wipes the previous bars and restores stripes and
    // guides in one copy.
    mPixels_ = mPixelsBg_;
    const int width = texture_->Width();
    const int height = texture_->Height();
    for (int i = 0; i < width; ++i) {
        const float v = (*buffer_)[i];
        int rows = 0;
        Engine::Color32 colour = plotColor_;
        // An exact comparison works because PlaceFPSMarker stores this very constant.
        if (v == specialMarkerValue) {
            rows = height - 1;
            colour = markerColor_;
        } else {
            // At a height of 100, a time worth 20 rows gives n = 21 and 23 coloured rows. From n =
            // 98 on, n is held at 98, so that longer frames fill all 100 rows and no more.
            int n = static_cast<int>(std::ceil((v - minFrameTime_) * timeToPixelRatio_)) + 1;
            if (n > height - 3) {
                n = height - 2;
            }
            rows = n + 2;
        }
        for (int y = 0; y < std::min(rows, height); ++y) {
            mPixels_[static_cast<size_t>(y * width + i)] = colour;
        }
    }
    texture_->SetPixels(mPixels_);
    texture_->Apply();
    lastRefresh_ = now;
}

// Deactivates the view but keeps it, so the next DrawGraph can show it again without building it.
void FpsGraphDisplayer::Conceal() {
    if (auto* view = view_.Get(); view && view->ActiveSelf()) {
        view->SetActive(false);
    }
}

// Builds the view at the first draw, and again whenever view_ no longer resolves; after that it
// only updates texture, texts and positions. It draws what RedrawTexture and PrepareStats left
// behind and computes no samples itself.
void FpsGraphDisplayer::DrawGraph() {
    auto* view = view_.Get();
    if (!view) {
        auto& host = TesterGUIDocumentHandler::Instance().object();
        view = &Engine::SceneObject::Create("FpsGraph", &host);
        view->AddComponent<Engine::RectTransform>();
        view->AddComponent<Engine::Canvas>().sortingOrder = kGraphSortingOrder;
        auto& graph = Engine::SceneObject::Create("Graph", view);
        TopLeftBox(graph);
        image_ = graph.AddComponent<Engine::RawImage>();
        // The graph and its texts lie above everything else, so they must not catch pointer input
        // meant for what is below.
        image_->raycastTarget = false;
        for (size_t i = 0; i < lines_.size(); ++i) {
            auto& line = Engine::SceneObject::Create(i == 0 ? "Extremes" : "Average", view);
            TopLeftBox(line);
            auto& text = line.AddComponent<Engine::Text>();
            text.raycastTarget = false;
            text.supportRichText = false;
            text.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
            lines_[i] = text;
        }
        view_ = *view;
    }
    if (!view->ActiveSelf()) {
        view->SetActive(true);
    }
    // The image only borrows the texture, which the displayer owns.
    image_->texture = texture_.get();
    image_->SetVerticesDirty();
    Place(*Engine::RectTransform::Of(image_->object()), currentRect_);
    // The text is more opaque than the graph: an opacity of 0.4 gives 0.6, and the result is
    // capped at 1.
    if (!labelStyleMade_) {
        // The text keeps the opacity of its first showing.
        labelColor_ = Engine::Color(1, 1, 1, std::min(1.0f, settings_->opacity * 1.5f));
        labelStyleMade_ = true;
    }
    const auto size = static_cast<float>(settings_->fontSize);
    // The lines start 5 pixels inside the graph. With font size 12, the first sits 5 and the
    // second 20 pixels below its top edge.
    Engine::Rect box{currentRect_.x + 5, currentRect_.y + 5, currentRect_.width, size + 5};
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto* text = lines_[i].Get();
        text->SetFontSize(settings_->fontSize);
        text->SetText(stats_[i]);
        if (!(text->color == labelColor_)) {
            text->SetColor(labelColor_);
        }
        Place(*Engine::RectTransform::Of(text->object()), box);
        box.y += size + 3;
    }
}

// ---------------------------------------------------------------------------------------------------------------

FpsCounterService::FpsCounterService() : settings_(&defaults_) {}

FpsCounterService::~FpsCounterService() = default;

// The order matters: the buffer takes its size from the settings, and the displayer borrows both.
// All of them are made even when the overlay is off, so Displayer() has something to return.
void FpsCounterService::OnInitialize() {
    node_ = Configuration::TesterGUIConfigNode::Get();
    settings_ = &node_->fpsCounterSettings;
    samples_ = std::make_unique<FrameTimeBuffer>(settings_->sampleCount);
    displayer_ = std::make_unique<FpsGraphDisplayer>(*settings_, *samples_);
    if (node_->IsOff()) {
        return;  // The overlay is off for this run: nothing to measure for.
    }
    if (settings_->captureInTheBackground) {
        StartMeasurements();
    } else if (auto* overlay = Core::GetService<ITesterGUIService>()) {
        // Measuring begins with the first showing of the overlay and is not ended by hiding it.
        // Later showings change nothing, as StartMeasurements ignores repeated calls.
        overlay->OnVisibilityChanged().Add(*this, [this](bool visible) {
            if (visible) {
                StartMeasurements();
            }
        });
    }
}

void FpsCounterService::OnDeinitialize() {
    StopMeasurements();
    SetVisbile(false);
}

void FpsCounterService::SetVisbile(bool visible) {
    // Besides saving work, this keeps the draw handler from being added twice.
    if (isVisible_ == visible) {
        return;
    }
    // The stored edges are read at every showing, so changes made to them while the graph was
    // hidden take effect.
    if (visible) {
        displayer_->SetXStart(Configuration::FloatParam("fpsXStart", 0.02f).Value());
        displayer_->SetXEnd(Configuration::FloatParam("fpsXEnd", 0.98f).Value());
        displayer_->SetYStart(Configuration::FloatParam("fpsYStart", 0.86f).Value());
        displayer_->SetYEnd(Configuration::FloatParam("fpsYEnd", 0.95f).Value());
    }
    isVisible_ = visible;
    auto& handler = TesterGUIDocumentHandler::Instance();
    if (visible) {
        handler.OnDrawEvent.Add(*this, &FpsCounterService::DrawGraph);
        // Covers the case where neither background capture nor the overlay has started the
        // measuring.
        StartMeasurements();
    } else {
        handler.OnDrawEvent.Remove(*this, &FpsCounterService::DrawGraph);
        // Without draw events nothing would update the view, yet it would stay on screen, so it is
        // hidden explicitly.
        displayer_->Conceal();
    }
}

void FpsCounterService::DrawGraph() {
    displayer_->DrawGraph();
}

// A marker is an ordinary entry of the buffer and takes up one column, which RedrawTexture paints
// in the marker colour.
void FpsCounterService::PlaceFPSMarker(const std::string& /*description*/) {
    samples_->Add(FpsGraphDisplayer::specialMarkerValue);
}

void FpsCounterService::StartMeasurements() {
    if (isMeasuring_) {
        return;
    }
    isMeasuring_ = true;
    if (auto* host = Core::FrameHost()) {
        host->FrameUpdate().Add(*this, &FpsCounterService::OnFrame);
        host->FrameUpdate().Add(*this, &FpsCounterService::RedrawTextureIfVisible);
    }
}

void FpsCounterService::StopMeasurements() {
    if (!isMeasuring_) {
        return;
    }
    isMeasuring_ = false;
    if (auto* host = Core::FrameHost()) {
        host->FrameUpdate().Remove(*this, &FpsCounterService::OnFrame);
        host->FrameUpdate().Remove(*this, &FpsCounterService::RedrawTextureIfVisible);
    }
}

void FpsCounterService::OnFrame() {
    // Unscaled, so that slowing or pausing the game's time does not distort the measurement.
    samples_->Add(Engine::Time::UnscaledDelta());
}

// Samples are collected while the graph is hidden too; only the costlier texture work waits until
// it is visible.
void FpsCounterService::RedrawTextureIfVisible() {
    if (isVisible_) {
        displayer_->RedrawTexture();
    }
}

// ---------------------------------------------------------------------------------------------------------------

void FpsCounterFoldout::FillContent(IElementFactory& factory) {
    using namespace Engine::Elements;
    // May be null; the controls are built all the same, and those that need the service then leave
    // the graph alone.
    auto* service = Core::GetService<FpsCounterService>();
    // Both buttons are made without a callback first, since each handler has to switch both of
    // them. The handlers hold raw pointers, because a shared pointer to the button inside its own
    // handler would never be released.
    auto show = factory.GetButton("Show Fps Counter", nullptr);
    auto hide = factory.GetButton("Hide Fps Counter", nullptr);
    Button* showButton = show.get();
    Button* hideButton = hide.get();
    show->clicked.Add(*show, [service, showButton, hideButton] {
        if (service) {
            service->Show();
        }
        showButton->SetEnabled(false);
        hideButton->SetEnabled(true);
    });
    hide->clicked.Add(*hide, [service, showButton, hideButton] {
        if (service) {
            service->Hide();
        }
        showButton->SetEnabled(true);
        hideButton->SetEnabled(false);
    });
    hide->SetEnabled(false);
    factory.Add(show);
    factory.Add(hide);

    auto opacity = factory.GetSlider("Opacity", "fpsOpacity", 0.8f, [service](float value) {
        if (service) {
            service->Displayer().SetOpacity(value);
        }
    });
    factory.Add(opacity);
    // The lower end of 0.2 keeps the slider from fading the graph out completely.
    opacity->SetLowValue(0.2f);

    auto positioning = factory.GetSubFoldout("Positioning");
    factory.Add(positioning);
    // Ties a slider to its settings key, its fallback and the setter of the edge it moves.
    struct Edge {
        const char* label;
        const char* key;
        float fallback;
        void (FpsGraphDisplayer::*set)(float);
    };
    const Edge edges[] = {{"X Start", "fpsXStart", 0.025f, &FpsGraphDisplayer::SetXStart},
                          {"X End", "fpsXEnd", 0.98f, &FpsGraphDisplayer::SetXEnd},
                          {"Y Start", "fpsYStart", 0.01f, &FpsGraphDisplayer::SetYStart},
                          {"Y End", "fpsYEnd", 0.12f, &FpsGraphDisplayer::SetYEnd}};
    std::vector<Slider*> sliders;
    for (const auto& edge : edges) {
        // The setter is captured by value, because the table is gone once FillContent returns.
        auto slider = factory.GetSlider(edge.label, edge.key, edge.fallback, [service, set = edge.set](float v) {
            if (service) {
                (service->Displayer().*set)(v);
            }
        });
        // GetSlider applies the stored value before it registers the callback, so the starting
        // value has to be passed on by hand.
        if (service) {
            (service->Displayer().*edge.set)(slider->Value());
        }
        sliders.push_back(slider.get());
        positioning->Add(slider);
    }
    // The values come in the order of the table: x start, x end, y start, y end. Going through
    // SetValue lets each slider's handler store its value and move the graph.
    const auto place = [sliders](std::array<float, 4> values) {
        for (size_t i = 0; i < sliders.size(); ++i) {
            sliders[i]->SetValue(values[i]);
        }
    };
    positioning->Add(factory.GetButton("Position on top", [place] { place({0.025f, 0.98f, 0.01f, 0.12f}); }));
    positioning->Add(factory.GetButton("Position on Bottom", [place] { place({0.02f, 0.98f, 0.86f, 0.95f}); }));

    auto frameRate = factory.GetSlider("Target Frame Rate", 5, 60, 60);
    Slider* rateSlider = frameRate.get();
    frameRate->RegisterValueChangedCallback([rateSlider](const ChangeEvent<float>& e) {
        // Cuts off the fraction: 47.8 becomes 47, and the slider is set back to 47 without
        // notifying, so this handler is not entered again.
        const int rate = static_cast<int>(e.newValue);
        Engine::Time::SetTargetFrameRate(rate);
        rateSlider->SetValueWithoutNotify(static_cast<float>(rate));
        if (auto* overlay = Core::GetService<TesterGUIService>()) {
            overlay->DisplayStatus("Set target frame rate = " + std::to_string(Engine::Time::TargetFrameRate()) + " ");
        }
    });
    frameRateSlider = frameRate;
    factory.Add(frameRate);
    // AddButton appends the button itself and also reports the click in the overlay's status.
    factory.AddButton("Place marker", [service] {
        if (service) {
            service->PlaceFPSMarker({});
        }
    });
}

}  // namespace Vantorel::TesterGUI::FpsCounter

using namespace Vantorel::TesterGUI::FpsCounter;
// Names the two services this one leans on: the overlay for its visibility event and the frame
// host for the update of every frame.
ENGINE_TYPE(FpsCounterService, Vantorel::CoreService,
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({"Vantorel.TesterGUI.ITesterGUIService",
                                                            "Vantorel.IFrameHostService"})));
ENGINE_TYPE(FpsCounterFoldout, Engine::Object, INTERFACES(Vantorel::TesterGUI::ITesterGUIFoldout));
