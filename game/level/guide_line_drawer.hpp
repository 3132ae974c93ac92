#pragma once
// The guide line down the track, green while the vehicle keeps to the middle and red as it strays.

#include <string>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class LineRenderer;
class Material;
class Transform;
}  // namespace Engine

/// A line from a start mark to an end mark along the track, dipping by a height curve, that tells the player
/// whether the vehicle is on course: it turns from `correctColor` to `wrongColor` as the vehicle moves sideways
/// off the track's centre. The line is laid out when the level loads, unless the file already gives its points.
class LineRendererDrawer : public Engine::Component {
public:
    static constexpr const char* TintColor = "_TintColor";

    Engine::Ref<Engine::LineRenderer> line;  ///< The object's own when not set.
    Engine::Ref<Engine::Transform> startTransPos;
    Engine::Ref<Engine::Transform> endTransPos;
    bool addThisObjectPos = false;
    Engine::Vec3 fixPosOffset{0, 0.01f, 0};  ///< Added to odd points, taken off even ones.
    int linePoints = 50;
    Engine::Curve lineHeightCurve = Engine::Curve::EaseInOut(0, 0, 1, -150);  ///< Metres added to the start height.
    float simplifyTolerance = 0.5f;  ///< Metres.
    bool useMaterialColor = true;
    bool useTintColor = false;
    float correctTolerance = 5;  ///< Metres sideways at which the line is all `wrongColor`.
    Engine::Color correctColor{0, 1, 0, 1};
    Engine::Color wrongColor{1, 0, 0, 1};

    // Content tools.
    void Calculate();
    void Simplify();

    void SelectedCar(const NewCarCounterManager::CarSettings& car);

protected:
    void OnCreate() override;
    void OnContentBuilt() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Engine::LineRenderer* Line();

    Engine::Ref<Engine::Material> material;  ///< The line's own copy.
    std::string materialTintID;
    float toleranceFactor = 0;
    Engine::Ref<Engine::Transform> vehicle;
};
