#pragma once

#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Image.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Mirefold::Engine {

/// Draws a `DrawList` through an SDL renderer: a window's (made by the window backend) or an
/// offscreen software one. Uploads each texture on first use and releases uploads that no other
/// handle holds any more. Single-threaded; lives no longer than the window that made it.
class Renderer {
public:
    struct Impl;  // backend-private: see Platform/SdlRenderer.h

    /// A software renderer drawing into a `width` × `height` picture; needs no window. Null (with
    /// a logged error) when SDL cannot make one.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);

    explicit Renderer(std::unique_ptr<Impl> impl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The output's size in pixels (the window's drawable size for a window renderer).
    int GetWidth() const;
    int GetHeight() const;
    /// SDL's name of the renderer ("software", "opengl", ...).
    std::string GetName() const;

    /// What the last `Draw` did, for overlays and tests.
    struct FrameStats {
        int items = 0;                // items that reached the output
        int drawCalls = 0;            // batches handed to SDL (the kept picture's copy included)
        int itemsFromPicture = 0;     // items shown from the kept picture instead of drawn
        bool pictureRedrawn = false;  // the picture was taken anew this frame
    };

    /// Clears to the camera's clear colour and draws every item in drawing order. The camera's
    /// pixel size is taken from the output. The picture is the one drawing every item in turn,
    /// blended; to get there sooner, opaque items are drawn without blending, white textures are
    /// not sampled, items outside the output are skipped, an item joins an earlier batch of its
    /// texture when it overlaps nothing drawn in between, and items that have not changed for a few
    /// frames (a still camera) are kept in a picture of their own and shown from it, as long as no
    /// item drawn anew lies under them.
    void Draw(const DrawList& list, const Camera& camera);
    /// Draws every item in turn, blended, and keeps no picture: the reference the faster drawing
    /// must match pixel for pixel (tests and comparisons). Off by default.
    void SetPlainDrawing(bool plain);
    /// Whether painted textures give up their pixels once this renderer holds its copy (see
    /// `Texture::ReleasePixels`). A window's renderer does, for the whole session; offscreen ones
    /// draw a picture or two and go, and the next one would only have to paint them again.
    void SetReleasingPaintedPixels(bool release);
    const FrameStats& GetLastFrameStats() const { return _stats; }
    /// The output as it is now (after `Draw`, before a window presents it).
    Image ReadPixels() const;
    /// How many textures are uploaded right now.
    std::size_t GetUploadedTextureCount() const;

    Impl& GetImpl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    FrameStats _stats;
};

}  // namespace Mirefold::Engine
