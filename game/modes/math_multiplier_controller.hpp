#pragma once
// Math gates: rows of gates across the track, each with an operation and a number (+12, x3, -5, ÷2). The vehicle
// steers sideways into one gate of each row, whose operation is applied to a running value that starts at 0; a
// display on the canvas shows it as a number or as a speed.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Camera;
class Canvas;
class Collider;
class Material;
class RectTransform;
class Renderer;
class Text;
class TextMesh;
class Transform;
}  // namespace Engine
class AnimatedObject;
class GuiRectAnim;
class MathWallRow;

/// The scene's gate rows and the running value they change.
class MathMultiplierController : public SceneSingleton<MathMultiplierController> {
public:
    enum class MathActionEnum : int32_t { add = 0, multiply = 1, subtract = 2, divide = 3 };

    /// One gate's operation and number, and the sign it shows.
    struct MathActionParams {
        MathActionEnum mathAction = MathActionEnum::add;
        int mathValue = 0;
        std::string mathActionSign;

        MathActionParams() = default;
        /// A rolled operation (always add in the first row) and number.
        explicit MathActionParams(bool itsFirstRow);
        /// A rolled number.
        explicit MathActionParams(MathActionEnum action);
        MathActionParams(MathActionEnum action, int value);

        static MathActionEnum RandomMathAction(bool itsFirstRow);
        /// Add 5..20, multiply 1..3, subtract 3..10, divide 1..3, both ends included.
        static int RandomMathValue(MathActionEnum action, bool itsFirstRow);
        static std::string GetMathActionSign(MathActionEnum action);
    };

    using MultiplierValueDelegate = Engine::Event<int, int>;
    static inline MultiplierValueDelegate MultiplierValueChangedEvent;  ///< (old value, new value).
    /// The sideways half-range of the vehicle; the vehicle adds its own margin.
    static inline float MinMaxPosDiffX = 0;

    Engine::Ref<Engine::Material> matPositive;  ///< Add and multiply gates.
    Engine::Ref<Engine::Material> matNegative;  ///< Subtract and divide gates.
    float minMaxPosDiffX = 2.5f;                ///< Metres.
    int multiplierValue = 0;                    ///< Never below 0.
    std::vector<Engine::Ref<MathWallRow>> wallRows;

    /// The running value of the scene's controller; 0 without one.
    static int MultiplierValue();
    void AddCustomValue(int value);
    void DoMath(const MathActionParams& params);
    Engine::Material* MathMaterial(MathActionEnum action) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetValue(int value);
};

/// One gate: a trigger zone with its operation written on it.
class MathWall : public Engine::Component {
public:
    Engine::Ref<Engine::TextMesh> wallIndicator;
    Engine::Ref<Engine::Renderer> rend;
    MathMultiplierController::MathActionParams mathActionParams;
    bool isInited = false;
    bool isTriggered = false;
    Engine::Ref<MathWallRow> mathActionMethod;  ///< The row it reports to.
    Engine::Ref<Engine::Transform> trans;

    void Init(MathWallRow& row);
    void SetWall(const MathMultiplierController::MathActionParams& params, Engine::Material* material);
    Engine::Vec3 Pos() const;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// A row of gates across the track; the first gate the vehicle touches passes it, once.
class MathWallRow : public Engine::Component {
public:
    std::vector<Engine::Ref<MathWall>> walls;
    bool isInited = false;
    bool isTriggered = false;
    Engine::Ref<MathMultiplierController> mathActionMethod;  ///< The controller it applies operations on.

    void Init(MathMultiplierController& controller);
    /// The gate nearest the vehicle applies its operation, and the row goes.
    void DoMath(const MathMultiplierController::MathActionParams& touched, const Engine::Transform& vehicle);
};

/// The running value on the canvas, as a number or as a speed.
class MathMultiplierIndicator : public Engine::Component {
public:
    static inline bool UsingMph = false;
    std::string mphString = " mph";
    bool useMph = false;
    bool useVehiclePosOnCanvas = false;  ///< Follows the vehicle on the canvas.
    Engine::Vec3 contentShift{0, 375, 0};
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> canvasRect;
    Engine::Ref<Engine::Camera> cam3D;
    Engine::Vec3 contentPos;
    Engine::Ref<Engine::Text> indicator;
    Engine::Ref<AnimatedObject> anim;
    Engine::Ref<GuiRectAnim> guiAnim;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleValueChanged(int oldValue, int newValue);
    void HandleCarJump();
};
