/*
 * Keeps the enabled cameras in RenderWorld's list and converts points between world, viewport,
 * screen pixels and rays. PixelRect() is the base of the pixel conversions: it feeds Aspect(),
 * which shapes the automatic projection. World points go through the view and projection to
 * viewport coordinates running from 0 to 1 across the picture, then to pixels; the way back builds
 * a ray from the inverted matrices. In the point conversions z carries the depth in world units
 * along the camera's own z axis, so a result can be fed to the opposite conversion.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/type.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_ENUM(CameraClear, Skybox, SolidColor, Depth, Nothing);
ENGINE_TYPE(Camera, Component,
            FIELDS(fieldOfView, orthographic, orthographicSize, nearClip, farClip, depth, cullingMask, clearFlags,
                   backgroundColor, rect, targetTexture));

void Camera::OnEnable() {
    // The list holds raw pointers in the order of enabling, which settles ties of depth in the
    // lookups below. OnDisable() must run before the camera goes away, or they would follow a
    // dangling pointer.
    RenderWorld::Cameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(RenderWorld::Cameras(), this);
}

Camera* Camera::Main() {
    // The first by depth, as AllCameras() orders them, without building that list.
    Camera* main = nullptr;
    for (Camera* camera : RenderWorld::Cameras()) {
        // Strictly less, so that of equal depths the first enabled stays, as in the stable sort of
        // AllCameras().
        if ((main == nullptr || camera->depth < main->depth) && camera->object().CompareTag("MainCamera")) {
            main = camera;
        }
    }
    return main;
}

std::vector<Camera*> Camera::AllCameras() {
    // A copy: sorting the shared list itself would lose the order of enabling.
    std::vector<Camera*> cameras = RenderWorld::Cameras();
    SortStable(cameras, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Rect Camera::PixelRect() const {
    float width = static_cast<float>(Screen::Width());
    float height = static_cast<float>(Screen::Height());
    if (RenderTexture* target = targetTexture.Get()) {
        width = static_cast<float>(target->Width());
        height = static_cast<float>(target->Height());
    }
    // rect is in fractions of the target: x 0.5 and width 0.5 on a target 1920 wide give pixels
    // 960 to 1920.
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Mat4 Camera::ProjectionMatrix() const {
    if (!customProjection_) {
        return AutomaticProjection();
    }
    // A factor acts on view space before the automatic projection, and so still follows later
    // changes of field of view, clip planes and aspect; a full matrix replaces them all.
    return projectionIsFactor_ ? AutomaticProjection() * projection_ : projection_;
}

Mat4 Camera::AutomaticProjection() const {
    if (orthographic) {
        const float halfWidth = orthographicSize * Aspect();
        return Mat4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
    }
    return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

void Camera::SetProjectionMatrix(const Mat4& matrix) {
    projection_ = matrix;
    customProjection_ = true;
    projectionIsFactor_ = false;
}

void Camera::SetProjectionFactor(const Mat4& factor) {
    projection_ = factor;
    customProjection_ = true;
    projectionIsFactor_ = true;
}

void Camera::ResetProjectionMatrix() {
    // The stored matrix and its kind may stay stale: they are read only while customProjection_ is
    // set, and both setters write all three.
    customProjection_ = false;
}

Mat4 Camera::WorldToCameraMatrix() const {
    // Asked for every point placed over the world (a billboard's marker, a label over a car) and twice for each:
    // the inverse is worked out again only when the camera has moved.
    const Vec3 position = transform().Position();
    const Quat rotation = transform().Rotation();
    if (!viewKnown_ || std::memcmp(&position, &viewPosition_, sizeof position) != 0 ||
        std::memcmp(&rotation, &viewRotation_, sizeof rotation) != 0) {
        // Unit scale keeps the object's own scale out of the view, so a change of scale need not
        // refresh the cache.
        view_ = Mat4::TRS(position, rotation, Vec3::One()).Inverse();
        viewPosition_ = position;
        viewRotation_ = rotation;
        viewKnown_ = true;
    }
    return view_;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 clip = ViewProjection() * Vec4(world, 1);
    // Keeps the division finite for a point in the camera's plane, where a perspective w is 0.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    const Vec3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    const Rect pixels = PixelRect();
    return {pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0,
            pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Mat4 inverse = ViewProjection().Inverse();
    const Vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
    // The ray starts on the near plane, not at the camera's position; ViewportToWorldPoint()
    // allows for that.
    const Vec3 nearPoint = inverse.MultiplyPoint({ndc.x, ndc.y, -1});
    const Vec3 farPoint = inverse.MultiplyPoint({ndc.x, ndc.y, 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 viewport = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({viewport.x, viewport.y});
}

bool Camera::PictureMirrored() const {
    // The mirror negates the x column of the projection; the picture is turned when x and y scale with opposite
    // signs.
    const Mat4 projection = ProjectionMatrix();
    return projection.m[0][0] * projection.m[1][1] < 0;
}

Vec2 Camera::ScreenToPicturePoint(Vec2 screen) const {
    if (!PictureMirrored()) {
        return screen;
    }
    const Rect pixels = PixelRect();
    // Reflects x about the middle of the camera's rectangle: with x 100 and width 800, 150 becomes
    // 850, and 850 becomes 150 again.
    return {2 * pixels.x + pixels.width - screen.x, screen.y};
}

Camera* Camera::ShownCamera() {
    if (Camera* main = Main()) {
        return main;
    }
    // The one on top: a helmet's view that switches the follow camera off while it shows has the screen to itself.
    Camera* shown = nullptr;
    for (Camera* camera : RenderWorld::Cameras()) {
        // Here the highest depth wins and a tie goes to the later enabled, the reverse of Main().
        // Cameras drawing into a texture are passed over.
        if (!camera->targetTexture.Get() && (shown == nullptr || camera->depth >= shown->depth)) {
            shown = camera;
        }
    }
    return shown;
}

Vec2 Camera::MainPicturePoint(Vec2 screen) {
    const Camera* shown = ShownCamera();
    return shown ? shown->ScreenToPicturePoint(screen) : screen;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    const Vec3 forward = transform().Forward();
    const float along = Vec3::Dot(ray.direction, forward);
    const float start = Vec3::Dot(ray.origin - transform().Position(), forward);
    if (std::abs(along) < 1e-12f) {
        return ray.origin;
    }
    // viewport.z is measured along the camera's forward, not along the slanted ray. With z 10, a
    // ray starting 0.3 ahead and along 0.8, the point lies 9.7 / 0.8 = 12.125 down the ray.
    return ray.GetPoint((viewport.z - start) / along);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (Graphics::IsOpen()) {
        RenderWorld::DrawCamera(*this);
    }
}

}  // namespace Engine
