#pragma once

#include "engine/Core/Component.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Transform2D.h"

namespace Mirefold::Engine {

class RenderSystem;
class Transform;

/// Base of every component that draws into the frame. It registers with the context's
/// `RenderSystem` when made and leaves it when deleted; each rendered frame the system asks every
/// active and enabled renderer, in creation order, to `Submit` (the draw list then sorts by layer,
/// order and depth). Renderers made without an engine, or never woken, never draw.
class RendererComponent : public Component {
public:
    /// Drawing layer and order within it; higher draws later (on top).
    int sortingLayer = 0;
    int sortingOrder = 0;
    /// Lit items are multiplied by the camera's ambient colour.
    bool lit = false;

    RendererComponent();
    ~RendererComponent() override;

    /// Adds this frame's drawing to `list`. Called only while active and enabled.
    virtual void Submit(DrawList& list, RenderSystem& system) = 0;

    /// The key of this renderer's items (world space, its layer, order and lighting).
    DrawKey GetDrawKey() const;
    /// The owning object's world transform as a flat affine map (identity without owner).
    Transform2D GetWorldTransform2D() const;
    /// `transform`'s world transform as a flat affine map: rotation, scale and the parents' shear.
    static Transform2D ToTransform2D(const Transform& transform);
};

}  // namespace Mirefold::Engine
