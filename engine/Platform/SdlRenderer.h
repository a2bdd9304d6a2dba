#pragma once
// Backend-private: only backend sources include this header (it brings in SDL).

#include "engine/Render/Renderer.h"
#include "engine/Render/StaticDrawCache.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Mirefold::Engine {

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target, owned when set
    bool ownsRenderer = false;
    bool clipToOutput = false;   // software renderers: cut triangles to the output (see ClipTriangle)
    bool plain = false;          // see Renderer::SetPlainDrawing
    bool releasePixels = false;  // see Renderer::SetReleasingPaintedPixels
    /// The pixel layout textures are uploaded in: the renderer's own, so that sampling them
    /// reorders nothing (a software OpenGL driver sampled a full-screen picture in its own order
    /// with about a fifth less CPU, alone; within a whole frame it was lost in the noise).
    Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;

    struct Upload {
        Texture texture;  // keeps the pixels' identity while uploaded
        SDL_Texture* sdl = nullptr;
        bool opaque = false;  // every pixel has full alpha
        bool white = false;   // every pixel is opaque white: the texture changes nothing
    };
    std::unordered_map<std::uint64_t, Upload> uploads;

    /// One item of the frame, ready to draw: its vertices and its triangles (which index
    /// `vertices` directly) are runs of the frame's arrays.
    struct Prepared {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        /// Copied from its texture instead (software renderers, see AsPixelCopy): its triangles
        /// only say where it lands.
        bool copy = false;
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_Color modulation{255, 255, 255, 255};
    };
    // Frame scratch, kept between frames so that a steady frame allocates nothing.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Prepared> prepared;
    std::vector<StaticDrawCache::Draw> draws;  // per prepared item
    /// Items handed to SDL in one call, with their own vertices (SDL walks every vertex it is
    /// given); the arrays keep their capacity between frames.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        PixelBounds bounds;
        const Prepared* copy = nullptr;  // a copied item: a batch of its own
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;

    /// The picture of the frame's unchanging draws (see StaticDrawCache), output-sized.
    StaticDrawCache cache;
    SDL_Texture* picture = nullptr;
    bool pictureFailed = false;  // the renderer cannot keep one: stop trying (and logging)
    std::uint64_t frame = 0;

    ~Impl();
    const Upload* GetUpload(const Texture& texture);
    void ReleaseUnused();
};

/// Window backends: asks for a drawing surface without depth and stencil buffers before the window
/// and its renderer are made. Nothing draws with them, and without them a software OpenGL driver
/// skips whatever an opaque draw covers.
void PrepareWindowSurfaceAttributes();

}  // namespace Mirefold::Engine
