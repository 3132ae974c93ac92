// What drawing costs: the lit, shadowed thousand-object scene with its HUD at 540x960 on the software
// rasteriser, and what an unchanged canvas costs.

#include <chrono>
#include <cstdlib>

#include "engine/core/time.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "tests/engine/render/cost_scene.hpp"
#include "tools/bench/bench_report.hpp"

namespace Bench {
namespace {

void RunFrame() {
    // The pointer cast gives null for any other time source, which is then left to move by itself.
    if (auto* clock = dynamic_cast<Engine::VirtualClock*>(&Engine::Time::Source())) {
        clock->Advance(1.0 / 60.0);
    }
    Engine::Frame::Run();
}

/// Real milliseconds a frame over `frames` frames, waiting for the picture to be finished each time.
template <class Move>
double FrameMilliseconds(int frames, Move move) {
    // `move` runs inside the timed span, so it should stay cheap. glFinish blocks until the queued
    // GL work is done; without it the clock could stop while frames were still being drawn.
    // `frames` must be above zero.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        move(i);
        RunFrame();
        glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

void BenchRender() {
    // Has to come before the window opens, since SDL picks its video driver when video starts; the
    // 1 replaces any value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Engine::Graphics::Open({.width = 540, .height = 960})) {
        fmt::print(stderr, "bench: no picture here ({}); the drawing figures are left out\n",
                   Engine::Graphics::Error());
        return;
    }
    Engine::Screen::SetSize(540, 960);
    Engine::Scenes::Register("BenchHud", [](Engine::Scene&) { Engine::Testing::BuildCostHud(); });
    Engine::Scenes::Load("BenchHud");
    // Loading and the first frames of the HUD happen before the count is taken.
    for (int i = 0; i < 3; ++i) {
        RunFrame();
    }
    const auto beforeHud = Allocations();
    constexpr int kUnchanged = 60;
    for (int i = 0; i < kUnchanged; ++i) {
        RunFrame();
    }
    // An average, so 30 allocations over 60 frames print as 0.5.
    Print("frame_unchanged_canvas_allocations", static_cast<double>(Allocations() - beforeHud) / kUnchanged,
          "per_frame");

    Engine::Scenes::Register("BenchDrawing", [](Engine::Scene&) {
        Engine::Testing::BuildCostWorld();
        Engine::Testing::BuildCostHud();
    });
    Engine::Scenes::Load("BenchDrawing");
    // Switched off before the warm-up, so that neither it nor the counted frames draw.
    Engine::Frame::SetDrawing(false);
    for (int i = 0; i < 3; ++i) {
        RunFrame();
    }
    const auto before = Allocations();
    for (int i = 0; i < kUnchanged; ++i) {
        RunFrame();
    }
    Print("frame_1000_objects_hud_undrawn_allocations", static_cast<double>(Allocations() - before) / kUnchanged,
          "per_frame");

    Engine::Frame::SetDrawing(true);
    // The first drawn frames are run and their time thrown away.
    FrameMilliseconds(5, [](int) {});
    const double still = FrameMilliseconds(120, [](int) {});
    // Turns milliseconds a frame into frames a second: 20 ms gives 50.
    Print("draw_1000_shadowed_objects_hud_540x960", 1000.0 / still, "fps");
    auto& camera = Engine::Camera::Main()->transform();
    // The camera slides along z from -18 to -12.05, so no two frames share a view.
    const double moving = FrameMilliseconds(
        120, [&](int i) { camera.SetPosition({0, 12, -18.0f + 0.05f * static_cast<float>(i)}); });
    Print("draw_1000_shadowed_objects_hud_540x960_moving_camera", 1000.0 / moving, "fps");
    Engine::Frame::SetDrawing(false);
}

}  // namespace Bench
