/*
 * Converts points between world, viewport and pixel space. World-to-screen calls on the camera
 * build a temporary ScreenProjector, so single and bulk projection share the same arithmetic. The
 * way back scales viewport offsets by the visible half extents at the point's depth, then applies
 * the roll and the camera position.
 */
#include "engine/Render/Camera.h"

#include <cmath>

namespace Mirefold::Engine {
namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * DegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float TanHalf(float fieldOfView) {
    return std::tan(fieldOfView * 0.5f * DegToRad);
}

}  // namespace

Vector2 Camera::GetHalfExtentsAtDistance(float distance) const {
    const float halfHeight = distance * TanHalf(fieldOfView);
    return {halfHeight * GetAspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenProjector(*this).WorldToViewportPoint(world);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ScreenProjector(*this).WorldToScreenPoint(world);
}

ScreenProjector::ScreenProjector(const Camera& camera)
    : _position(camera.position),
      _tanHalfFov(TanHalf(camera.fieldOfView)),
      _aspect(camera.GetAspect()),
      _width(static_cast<float>(camera.pixelWidth)),
      _height(static_cast<float>(camera.pixelHeight)) {
    // Negated because projecting undoes the roll that ViewportToWorldPoint applies; the two signs
    // must stay opposite for round trips to match.
    const float r = -camera.rotation * DegToRad;
    _cos = std::cos(r);
    _sin = std::sin(r);
}

Vector3 ScreenProjector::WorldToViewportPoint(Vector3 world) const {
    const Vector3 d = world - _position;
    const Vector2 local{_cos * d.x - _sin * d.y, _sin * d.x + _cos * d.y};
    const float depth = d.z;
    // A depth near zero is replaced only for the division, and the true depth is still returned.
    // Negative depths stay negative, so points behind the camera come out mirrored through the
    // centre.
    const float halfHeight = (std::abs(depth) > 1e-6f ? depth : 1e-6f) * _tanHalfFov;
    const Vector2 half{halfHeight * _aspect, halfHeight};
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, depth};
}

Vector3 ScreenProjector::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * _width, v.y * _height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // With the default 60 degree view, 1280x720 output and depth 10, the half extents are about
    // 10.26 by 5.77.
    const Vector2 half = GetHalfExtentsAtDistance(viewport.z);
    const Vector2 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y};
    const Vector2 world = Rotate(local, rotation);
    return {position.x + world.x, position.y + world.y, position.z + viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth, screen.y / pixelHeight, screen.z});
}

Vector3 Camera::ScreenToWorldOnPlane(Vector2 screen, float planeZ) const {
    // Depth is measured from the camera: at z = -10, the plane z = 0 lies at depth 10.
    return ScreenToWorldPoint({screen.x, screen.y, planeZ - position.z});
}

}  // namespace Mirefold::Engine
