/*
 * Rolls an operation for each gate, lets each row of gates change a running value once, and shows
 * that value on the canvas. Set-up runs downwards, from the controller to its rows to their gates;
 * a touch runs back up, from the gate to its row, which picks the gate that counts, and on to the
 * controller. Every change ends in SetValue, whose static event drives the display. The display
 * subscribes and publishes its speed setting in OnCreate, and the controller relies on both in
 * OnStart.
 */
#include "game/modes/math_multiplier_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/layout_helpers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_ENUM(MathMultiplierController::MathActionEnum, add, multiply, subtract, divide);
ENGINE_TYPE(MathMultiplierController, Engine::Component, FIELDS(matPositive, matNegative, minMaxPosDiffX));
ENGINE_TYPE(MathWall, Engine::Component, FIELDS(wallIndicator, rend));
ENGINE_TYPE(MathWallRow, Engine::Component, FIELDS());
ENGINE_TYPE(MathMultiplierIndicator, Engine::Component,
            FIELDS(mphString, useMph, useVehiclePosOnCanvas, contentShift, content));

namespace {
using Action = MathMultiplierController::MathActionEnum;
using Params = MathMultiplierController::MathActionParams;

constexpr int kMphStart = 20;             // The speed display starts at 20 mph.
constexpr float kHideAfterJump = 0.75f;   // Game seconds from the take-off until the display slides out.
constexpr float kFollowRate = 8;          // Share of the way to the vehicle's place per second.
}  // namespace

// The operations

Params::MathActionParams(bool itsFirstRow)
    : MathActionParams(RandomMathAction(itsFirstRow)) {
    // The delegated constructor has set the sign and already drawn a number; this draw replaces
    // it.
    mathValue = RandomMathValue(mathAction, itsFirstRow);
}

Params::MathActionParams(Action action) : MathActionParams(action, RandomMathValue(action, false)) {}

Params::MathActionParams(Action action, int value)
    : mathAction(action), mathValue(value), mathActionSign(GetMathActionSign(action)) {}

Action Params::RandomMathAction(bool itsFirstRow) {
    // The upper end is excluded, so 0 to 3 come out, which match the enumerators; a new operation
    // needs the bound raised. The first row only adds: on a value of 0 the other three would leave
    // 0.
    return itsFirstRow ? Action::add : static_cast<Action>(Engine::Random::Range(0, 4));
}

int Params::RandomMathValue(Action action, bool /*itsFirstRow*/) {
    switch (action) {
        case Action::add:
            return Engine::Random::Range(5, 21);
        case Action::multiply:
        case Action::divide:
            return Engine::Random::Range(1, 4);
        case Action::subtract:
            return Engine::Random::Range(3, 11);
    }
    // Reached only by a value outside the four enumerators.
    return 0;
}

std::string Params::GetMathActionSign(Action action) {
    switch (action) {
        case Action::add:
            return "+";
        case Action::multiply:
            return "x";
        case Action::subtract:
            return "-";
        case Action::divide:
            return "÷";
    }
    return "";
}

// The controller

void MathMultiplierController::OnCreate() {
    SceneSingleton::OnCreate();
    // Published as a static so that the vehicle can read the limit without finding the controller;
    // OnDestroy sets it back to 0.
    MinMaxPosDiffX = minMaxPosDiffX;
    multiplierValue = 0;
    wallRows.clear();
    std::vector<MathWallRow*> rows;
    object().FindAllInChildren<MathWallRow>(rows, true);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& row = *rows[i];
        wallRows.emplace_back(row);
        // Fills row.walls, so it has to come before the loop below, which would otherwise find no
        // gates.
        row.Init(*this);
        for (const auto& wall : row.walls) {
            if (wall) {
                // "First" means first in the order the rows were found, not nearest to the
                // vehicle. Each gate rolls for itself, so two in a row may match.
                const Params params(i == 0);
                wall->SetWall(params, MathMaterial(params.mathAction));
            }
        }
    }
}

void MathMultiplierController::OnStart() {
    if (MathMultiplierIndicator::UsingMph) {
        multiplierValue = kMphStart;
        // Announces 0 to 20 as a real change, which plays the display's animation. The raise after
        // it carries equal values, so it only writes the text; without a speed display it is the
        // only one and shows the starting value.
        MultiplierValueChangedEvent.Raise(0, kMphStart);
    }
    MultiplierValueChangedEvent.Raise(multiplierValue, multiplierValue);
}

void MathMultiplierController::OnDestroy() {
    MinMaxPosDiffX = 0;
}

int MathMultiplierController::MultiplierValue() {
    const auto* controller = Instance();
    return controller ? controller->multiplierValue : 0;
}

void MathMultiplierController::AddCustomValue(int value) {
    // Saturates instead of wrapping at the int limits, then SetValue lifts a negative sum to 0.
    SetValue(Engine::Math::AddSaturated(multiplierValue, value));
}

void MathMultiplierController::DoMath(const Params& params) {
    const int old = multiplierValue;
    int value = old;
    switch (params.mathAction) {
        case Action::add:
            value = Engine::Math::AddSaturated(old, params.mathValue);
            break;
        case Action::multiply:
            // The product of two ints fits in 64 bits, so it is clamped only afterwards:
            // 1,000,000,000 x3 becomes 2,147,483,647 instead of wrapping.
            value = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(old) * params.mathValue,
                                                         std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
            break;
        case Action::subtract:
            value = Engine::Math::AddSaturated(old, -params.mathValue);
            break;
        case Action::divide:
            // A divisor of 0 leaves the value as it was.
            if (params.mathValue != 0) {
                // Halves go to the even neighbour: 3.5 gives 4, 2.5 gives 2.
                value = Engine::Math::RoundToInt(static_cast<float>(old) / static_cast<float>(params.mathValue));
            }
            break;
    }
    SetValue(value);
}

void MathMultiplierController::SetValue(int value) {
    const int old = multiplierValue;
    // The floor is applied before the event, so listeners see the value really kept: 3 less 10
    // gives 0 and raises (3, 0). The event is raised even when nothing changed, as after x1.
    multiplierValue = std::max(value, 0);
    MultiplierValueChangedEvent.Raise(old, multiplierValue);
}

Engine::Material* MathMultiplierController::MathMaterial(Action action) const {
    return action == Action::add || action == Action::multiply ? matPositive.Get() : matNegative.Get();
}

// A gate and its row

void MathWall::Init(MathWallRow& row) {
    // The gate is set up once; a second call keeps its first row.
    if (isInited) {
        return;
    }
    isInited = true;
    mathActionMethod = row;
    trans = transform();
    // References set beforehand win; the searches only fill empty ones.
    if (!rend) {
        rend = GetComponent<Engine::Renderer>();
    }
    if (!wallIndicator) {
        wallIndicator = FindInChildren<Engine::TextMesh>(true);
    }
}

void MathWall::SetWall(const Params& params, Engine::Material* material) {
    // The gate keeps its own copy, which the row reads later when it chooses, even if there is no
    // text to write it on.
    mathActionParams = params;
    if (wallIndicator) {
        wallIndicator->text = Engine::Format("{0}{1}", params.mathActionSign, params.mathValue);
    }
    if (rend && material) {
        rend->material = material;
    }
}

Engine::Vec3 MathWall::Pos() const {
    return transform().Position();
}

void MathWall::OnTriggerEnter(Engine::Collider& other) {
    if (isTriggered) {
        return;
    }
    // Set before the layer test, so the first collider of whatever kind uses up the gate.
    isTriggered = true;
    if (other.object().Layer() != RearWheelDrive::CarLayerValue() || !mathActionMethod) {
        return;  // Debris or a rider spends the gate without counting.
    }
    const auto* body = other.AttachedBody();
    // The collider may sit on a part of the vehicle, so the position is taken from the body it
    // belongs to where there is one.
    const Engine::Transform& vehicle = body ? body->transform() : other.transform();
    mathActionMethod->DoMath(mathActionParams, vehicle);
}

void MathWallRow::Init(MathMultiplierController& controller) {
    if (isInited) {
        return;
    }
    isInited = true;
    mathActionMethod = controller;
    walls.clear();
    std::vector<MathWall*> found;
    object().FindAllInChildren<MathWall>(found, true);
    // Each gate gets this row as the place to report to; without that its touch would be dropped.
    for (auto* wall : found) {
        walls.emplace_back(wall);
        wall->Init(*this);
    }
}

void MathWallRow::DoMath(const Params& touched, const Engine::Transform& vehicle) {
    // A vehicle across two gates touches both; only the first report gets past this point.
    if (isTriggered) {
        return;
    }
    isTriggered = true;
    // The touched gate is just the fallback for a row with no gates left to measure.
    const Params* chosen = &touched;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& wall : walls) {
        if (!wall) {
            continue;
        }
        const float distance = Engine::Vec3::Distance(wall->Pos(), vehicle.Position());
        // With gates at x = -2 and x = 2 and the vehicle at 0.5, level with them, the distances
        // are 2.5 and 1.5, so the second applies even if the first was touched. On a tie the gate
        // earlier in the list stays.
        if (distance < nearest) {
            nearest = distance;
            chosen = &wall->mathActionParams;
        }
    }
    // Copied because the pointer leads into a gate of the row that is switched off next.
    const Params applied = *chosen;
    object().SetActive(false);
    if (mathActionMethod) {
        mathActionMethod->DoMath(applied);
    }
}

// The display

void MathMultiplierIndicator::OnCreate() {
    // Set in OnCreate because the controller reads it in OnStart to choose between a start of 0
    // and of 20.
    UsingMph = useMph;
    if (!indicator) {
        indicator = GetComponent<Engine::Text>();
    }
    if (!anim) {
        anim = GetComponent<AnimatedObject>();
    }
    if (!guiAnim) {
        guiAnim = FindInParents<GuiRectAnim>(true);
    }
    // Subscribed this early so that the controller's first raise, in OnStart, reaches the display.
    MathMultiplierController::MultiplierValueChangedEvent.Add(*this, &MathMultiplierIndicator::HandleValueChanged);
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add(*this, &MathMultiplierIndicator::HandleCarJump);
}

// Both events are static and outlive the display, so its handlers are removed with it.
void MathMultiplierIndicator::OnDestroy() {
    MathMultiplierController::MultiplierValueChangedEvent.Remove(*this, &MathMultiplierIndicator::HandleValueChanged);
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Remove(*this, &MathMultiplierIndicator::HandleCarJump);
}

void MathMultiplierIndicator::OnStart() {
    // The canvas and camera references serve only the following in OnFrame; a fixed display does
    // without them.
    if (!useVehiclePosOnCanvas) {
        return;
    }
    canvas = FindInParents<Engine::Canvas>(true);
    if (canvas) {
        canvasRect = canvas->GetComponent<Engine::RectTransform>();
    }
    if (auto* follow = CameraMove::Instance()) {
        cam3D = follow->cam;
    }
    if (!content) {
        content = GetComponent<Engine::RectTransform>();
    }
}

void MathMultiplierIndicator::HandleValueChanged(int oldValue, int newValue) {
    // Equal values refresh the text without replaying the animation.
    if (oldValue != newValue && anim) {
        anim->Enable();
    }
    if (indicator) {
        indicator->SetText(Engine::Format("{0:N0}", newValue) + (useMph ? mphString : ""));
    }
}

void MathMultiplierIndicator::HandleCarJump() {
    CallLater("HidePanel", kHideAfterJump, [this] {
        // Tested when the call fires, not when it is set, since the panel may be gone by then.
        if (guiAnim) {
            guiAnim->Hide();
        }
    });
}

void MathMultiplierIndicator::OnFrame() {
    if (!useVehiclePosOnCanvas || !canvas || !content) {
        return;
    }
    const auto* roster = NewCarCounterManager::Instance();
    const auto* vehicle = Engine::SceneObject::FindFirst<RearWheelDrive>();
    // Until the roster reports the car loaded and it has a body, the display stays where it is.
    if (!roster || !roster->IsCarLoaded() || !vehicle || !vehicle->rigid) {
        return;
    }
    const Engine::Vec2 p = CanvasExtensions::WorldToCanvas(*canvas, vehicle->rigid->transform().Position(),
                                                            cam3D.Get(), canvasRect.Get());
    // The shift's x and y are offsets from the vehicle's place, while its z is used directly as
    // the depth.
    const Engine::Vec3 target{p.x + contentShift.x, p.y + contentShift.y, contentShift.z};
    const Engine::Vec3 at = content->transform().LocalPosition();
    // At 60 frames a second the display covers about 0.13 of the remaining way each frame. A frame
    // longer than 0.125 s would give more than 1 and overshoot, so the clamp lands it on the
    // target instead.
    const float t = std::clamp(Engine::Time::Delta() * kFollowRate, 0.0f, 1.0f);
    content->transform().SetLocalPosition(at + (target - at) * t);
}
