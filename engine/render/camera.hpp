#pragma once
// Cameras: perspective or orthographic, drawn in depth order, each into the window or a render texture,
// seeing the layers of its mask. A custom projection stays until it is reset; a projection factor (the mirrored
// picture) is applied after the automatic projection, which goes on following the field of view and the aspect.
// Screen positions are pixels from the bottom left; viewport positions run 0..1; z is metres from the camera.

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class RenderTexture;

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< Vertical, degrees.
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< Half the height seen, metres.
    float nearClip = 0.3f;          ///< Metres.
    float farClip = 1000.0f;        ///< Metres.
    float depth = 0;                ///< Lower draws first.
    uint32_t cullingMask = 0xffffffffu;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};  ///< The viewport, in fractions of the target.
    Ref<RenderTexture> targetTexture;

    /// The first enabled camera tagged "MainCamera", else null.
    static Camera* Main();
    /// Enabled cameras, by depth.
    static std::vector<Camera*> AllCameras();

    float Aspect() const;
    /// The pixel rectangle it draws into.
    Rect PixelRect() const;

    Mat4 ProjectionMatrix() const;
    /// Keeps `matrix` until `ResetProjectionMatrix`.
    void SetProjectionMatrix(const Mat4& matrix);
    /// Until `ResetProjectionMatrix`, the projection is the automatic one, worked out afresh from the field of
    /// view, the aspect and the clip planes, times `factor`.
    void SetProjectionFactor(const Mat4& factor);
    void ResetProjectionMatrix();
    bool HasCustomProjection() const { return customProjection_; }
    /// World to the camera's own frame (x right, y up, z forward), without scale.
    Mat4 WorldToCameraMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    /// Whether its picture is turned left to right: a projection that mirrors x, as the mirror view's factor does.
    bool PictureMirrored() const;
    /// The point of its unturned picture that the screen shows at `screen`: the point itself, or its reflection
    /// across the middle of the pixel rect while the picture is mirrored. A drag measured in these goes the way the
    /// world it moves over shows it going, so that a drag to the right steers toward what the screen's right shows.
    Vec2 ScreenToPicturePoint(Vec2 screen) const;
    /// The camera whose picture the player steers by: the main camera, or while none is on, the one on top of the
    /// screen; null without a camera drawing to the screen.
    static Camera* ShownCamera();
    /// `ScreenToPicturePoint` of `ShownCamera`; the point itself without one.
    static Vec2 MainPicturePoint(Vec2 screen);

    /// Draws this camera now, into its target (for a one-off picture into a render texture).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Mat4 AutomaticProjection() const;

    bool customProjection_ = false;
    bool projectionIsFactor_ = false;  ///< `projection_` follows the automatic projection.
    Mat4 projection_;
    /// The world-to-camera matrix, with the pose it was worked out for.
    mutable bool viewKnown_ = false;
    mutable Vec3 viewPosition_;
    mutable Quat viewRotation_;
    mutable Mat4 view_;
};

}  // namespace Engine
