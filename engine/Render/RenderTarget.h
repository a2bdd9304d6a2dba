#pragma once

#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"

namespace Mirefold::Engine {

/// Where the frames of a render system go: the platform's window, or its offscreen surface.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// Draws the frame.
    virtual void Render(const DrawList& list, const Camera& camera) = 0;
    /// Whether `Render` would draw this frame, so that callers can skip building a frame nobody
    /// sees.
    virtual bool WantsFrame() const { return true; }
    /// The output in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};

}  // namespace Mirefold::Engine
