#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"

namespace Mirefold::Engine {

/// A perspective camera as a plain value. It looks along +z from `position` (z is the zoom: the
/// street lies at z = 0, the camera at a negative z), rolled by `rotation` degrees about z.
/// Screen points are pixels from the bottom-left corner (y up); viewport points are the same
/// in [0, 1]; both carry the depth in world units in z.
struct Camera {
    Vector3 position{0, 0, -10};
    /// Roll about the view axis in degrees, counter-clockwise.
    float rotation = 0.0f;
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// The output's size in pixels; the aspect follows from it.
    int pixelWidth = 1280;
    int pixelHeight = 720;
    Color clearColor = Color::FromBytes(49, 77, 121);
    /// Multiplies every lit draw item (the scene's ambient light).
    Color ambient = Color::White();

    float GetAspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }

    /// The viewport point of a world point; z is its depth in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at `screen` (pixels, bottom-left origin) whose depth in front of the camera is
    /// `screen.z`.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// The world point under `screen` on the plane z = `planeZ` (the street is at 0).
    Vector3 ScreenToWorldOnPlane(Vector2 screen, float planeZ = 0.0f) const;
    /// The half width and half height in world units of what is visible at depth `distance`.
    Vector2 GetHalfExtentsAtDistance(float distance) const;
};

/// `Camera::WorldToScreenPoint` for many points in a row: the camera's trigonometry is worked out
/// once, and every point comes out exactly as the camera's own call gives it.
class ScreenProjector {
public:
    explicit ScreenProjector(const Camera& camera);
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    Vector3 _position;
    float _cos, _sin;   // of the roll taken back
    float _tanHalfFov;  // tangent of half the vertical field of view
    float _aspect;
    float _width, _height;
};

}  // namespace Mirefold::Engine
