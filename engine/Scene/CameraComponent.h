#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"
#include "engine/Render/Camera.h"

namespace Mirefold::Engine {

/// The scene's perspective camera. It sits at its object's world position (the local z is the
/// zoom: the street is at z = 0, the camera at a negative z) rolled by the world rotation, and
/// projects at the context's current screen size (`RenderSystem::GetScreenWidth/Height`), so the
/// projections work headless as well. The first active and enabled camera marked main renders.
class CameraComponent : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor = Color::FromBytes(49, 77, 121);
    /// The scene's ambient light: multiplies lit items.
    Color ambient = Color::White();
    /// Whether this camera may be the main one.
    bool isMain = true;

    CameraComponent();
    ~CameraComponent() override;

    /// The context's main camera (see `RenderSystem::GetMainCamera`), or null.
    static CameraComponent* GetMain();

    /// This camera's view now, as a value.
    Camera GetCamera() const;
    float GetAspect() const { return GetCamera().GetAspect(); }
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    /// Screen points are pixels from the bottom-left corner, viewport points the same in [0, 1];
    /// z is the depth in front of the camera in world units.
    Vector3 WorldToScreenPoint(Vector3 world) const { return GetCamera().WorldToScreenPoint(world); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return GetCamera().WorldToViewportPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return GetCamera().ScreenToWorldPoint(screen); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const {
        return GetCamera().ViewportToWorldPoint(viewport);
    }
    /// The world point under `screen` on the plane z = `planeZ`.
    Vector3 ScreenToWorldOnPlane(Vector2 screen, float planeZ = 0.0f) const {
        return GetCamera().ScreenToWorldOnPlane(screen, planeZ);
    }
};

}  // namespace Mirefold::Engine
